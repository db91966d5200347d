#include "engine/image/DeflateWriter.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

constexpr int kLitLenCodes = 286;
constexpr int kDistCodes = 30;
constexpr int kLengthCodes = 19;
constexpr int kMaxBits = 15;        // litlen and distance codes
constexpr int kMaxLengthBits = 7;   // the code that codes the code lengths
constexpr int kEndOfBlock = 256;
constexpr size_t kMinMatch = 4;     // shorter repeats are not worth a length and a distance
constexpr size_t kMaxMatch = 258;
constexpr uint32_t kMaxDistance = 32768;

// The tables of RFC 1951, section 3.2.5.
const uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code lengths of the code-length code are sent (section 3.2.7).
const uint8_t kLengthOrder[kLengthCodes] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The length code (0..28, sent as 257 + code) of every match length.
struct LengthCodes {
    uint8_t code[kMaxMatch + 1] = {};
    LengthCodes() {
        for (int c = 0; c < 29; ++c) {
            const int end = c + 1 < 29 ? kLengthBase[c + 1] : int(kMaxMatch) + 1;
            for (int len = kLengthBase[c]; len < end; ++len) code[len] = uint8_t(c);
        }
        code[kMaxMatch] = 28;  // 258 has a code of its own
    }
};

int distanceCode(uint32_t d) {
    int c = 29;
    while (kDistBase[c] > d) --c;
    return c;
}

inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// How many bytes from a and b agree, up to limit.
inline size_t agree(const uint8_t* a, const uint8_t* b, size_t limit) {
    size_t n = 0;
#if defined(__SSE2__)
    // Matches in image rows are mostly long runs: sixteen bytes a step.
    while (n + 16 <= limit) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + n));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + n));
        const unsigned differ = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & 0xFFFFu;
        if (differ) return n + size_t(__builtin_ctz(differ));
        n += 16;
    }
    // The last sixteen, overlapping what already agrees.
    if (limit >= 16 && n < limit) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + limit - 16));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + limit - 16));
        const unsigned differ = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & 0xFFFFu;
        return differ ? limit - 16 + size_t(__builtin_ctz(differ)) : limit;
    }
#endif
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    while (n + 8 <= limit) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) return n + size_t(__builtin_ctzll(x ^ y)) / 8;
        n += 8;
    }
#endif
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

}  // namespace

// Sixteen bytes at a time where the CPU allows it: a window of filtered rows is a few
// megabytes, and zlib's own loop takes a byte at a time.
void Adler32::update(const uint8_t* p, size_t n) {
    constexpr uint32_t kBase = 65521;
    constexpr size_t kMaxRun = 5552;  // the most bytes before the sums may pass 2^32
    uint32_t s1 = s1_, s2 = s2_;
    while (n > 0) {
        size_t run = std::min(n, kMaxRun);
        n -= run;
#if defined(__SSE2__)
        const size_t chunks = run / 16;
        if (chunks) {
            // Per lane: the bytes' sum, the sum of the sums before each chunk, and the
            // bytes weighted 16 ... 1 by their place in the chunk.
            const __m128i zero = _mm_setzero_si128();
            const __m128i weightsHi = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
            const __m128i weightsLo = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
            __m128i sum = zero, before = zero, weighted = zero;
            for (size_t c = 0; c < chunks; ++c, p += 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                before = _mm_add_epi32(before, sum);
                sum = _mm_add_epi32(sum, _mm_sad_epu8(bytes, zero));
                weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weightsHi));
                weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weightsLo));
            }
            alignas(16) uint32_t lanes[3][4];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes[0]), sum);
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes[1]), before);
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes[2]), weighted);
            const uint64_t bytesSum = uint64_t(lanes[0][0]) + lanes[0][2];
            const uint64_t beforeSum = uint64_t(lanes[1][0]) + lanes[1][2];
            const uint64_t weightedSum = uint64_t(lanes[2][0]) + lanes[2][1] + lanes[2][2] + lanes[2][3];
            s2 = uint32_t((s2 + uint64_t(s1) * chunks * 16 + 16 * beforeSum + weightedSum) % kBase);
            s1 = uint32_t((s1 + bytesSum) % kBase);
            run -= chunks * 16;
        }
#endif
        for (; run > 0; --run) {
            s1 += *p++;
            s2 += s1;
        }
        s1 %= kBase;
        s2 %= kBase;
    }
    s1_ = s1;
    s2_ = s2;
}

namespace {

// Makes sure at least two symbols are used, so that the code is complete (decoders refuse
// most incomplete codes); the extra ones are simply never sent.
void useTwo(uint32_t* freq, int n) {
    int used = 0;
    for (int s = 0; s < n; ++s) used += freq[s] != 0;
    for (int s = 0; s < n && used < 2; ++s) {
        if (freq[s] == 0) {
            freq[s] = 1;
            ++used;
        }
    }
}

// Huffman code lengths of at most maxBits for symbols used at least once (two or more).
void codeLengths(const uint32_t* freq, int n, int maxBits, uint8_t* lengths) {
    std::fill(lengths, lengths + n, 0);
    std::vector<int> leaves;
    for (int s = 0; s < n; ++s)
        if (freq[s]) leaves.push_back(s);
    std::sort(leaves.begin(), leaves.end(),
              [&](int a, int b) { return freq[a] != freq[b] ? freq[a] < freq[b] : a < b; });
    const int m = int(leaves.size());
    // The tree by the two-queue method: leaves in order, then the merged nodes in the order
    // they were made, whose weights never decrease.
    std::vector<uint64_t> weight(size_t(2 * m));
    std::vector<int> parent(size_t(2 * m), 0);
    for (int i = 0; i < m; ++i) weight[size_t(i)] = freq[leaves[size_t(i)]];
    int leaf = 0, node = m;
    for (int next = m; next < 2 * m - 1; ++next) {
        auto take = [&] { return leaf < m && (node == next || weight[size_t(leaf)] <= weight[size_t(node)]) ? leaf++ : node++; };
        const int a = take(), b = take();
        weight[size_t(next)] = weight[size_t(a)] + weight[size_t(b)];
        parent[size_t(a)] = parent[size_t(b)] = next;
    }
    std::vector<int> depth(size_t(2 * m - 1), 0);
    for (int i = 2 * m - 3; i >= 0; --i) depth[size_t(i)] = depth[size_t(parent[size_t(i)])] + 1;

    // Deeper leaves are lifted to maxBits, then the code is made complete again: each round
    // takes one code off the longest length and splits a shorter one, which keeps the
    // number of codes and lowers the Kraft sum by one unit of 2^-maxBits.
    int count[kMaxBits + 1] = {};
    for (int i = 0; i < m; ++i) ++count[std::min(depth[size_t(i)], maxBits)];
    uint64_t kraft = 0;
    for (int len = 1; len <= maxBits; ++len) kraft += uint64_t(count[len]) << (maxBits - len);
    while (kraft > (uint64_t(1) << maxBits)) {
        --count[maxBits];
        for (int len = maxBits - 1; len > 0; --len) {
            if (count[len]) {
                --count[len];
                count[len + 1] += 2;
                break;
            }
        }
        --kraft;
    }
    // The longest codes go to the rarest symbols.
    int i = 0;
    for (int len = maxBits; len >= 1; --len)
        for (int k = 0; k < count[len]; ++k) lengths[leaves[size_t(i++)]] = uint8_t(len);
}

// Canonical codes for the lengths (section 3.2.2), bit-reversed: deflate sends codes from
// their most significant bit into a stream that is filled from the least significant one.
void canonicalCodes(const uint8_t* lengths, int n, uint16_t* codes) {
    int count[kMaxBits + 1] = {};
    for (int s = 0; s < n; ++s) ++count[lengths[s]];
    count[0] = 0;
    uint32_t next[kMaxBits + 1] = {};
    uint32_t code = 0;
    for (int bits = 1; bits <= kMaxBits; ++bits) {
        code = (code + uint32_t(count[bits - 1])) << 1;
        next[bits] = code;
    }
    for (int s = 0; s < n; ++s) {
        const int len = lengths[s];
        if (!len) continue;
        uint32_t c = next[len]++, r = 0;
        for (int b = 0; b < len; ++b, c >>= 1) r = (r << 1) | (c & 1);
        codes[s] = uint16_t(r);
    }
}

}  // namespace

// One literal or one match, packed in 32 bits: the literal byte or 257 + the length code
// (9 bits), the length's extra bits (5), the distance code (5), its extra bits (13).
struct DeflateWriter::Symbol {
    uint32_t packed;

    // n literals of bytes into symbols, sixteen at a time where the CPU allows it (bytes
    // may alias anything, so the compiler leaves a plain loop as it is).
    static void widenLiterals(const uint8_t* bytes, size_t n, Symbol* symbols) {
        static_assert(sizeof(Symbol) == 4, "sixteen symbols are four registers");
        size_t k = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; k + 16 <= n; k += 16) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k));
            const __m128i lo = _mm_unpacklo_epi8(b, zero), hi = _mm_unpackhi_epi8(b, zero);
            __m128i* s = reinterpret_cast<__m128i*>(symbols + k);
            _mm_storeu_si128(s, _mm_unpacklo_epi16(lo, zero));
            _mm_storeu_si128(s + 1, _mm_unpackhi_epi16(lo, zero));
            _mm_storeu_si128(s + 2, _mm_unpacklo_epi16(hi, zero));
            _mm_storeu_si128(s + 3, _mm_unpackhi_epi16(hi, zero));
        }
#endif
        for (; k < n; ++k) symbols[k] = literal(bytes[k]);
    }

    static Symbol literal(uint8_t byte) { return Symbol{byte}; }
    static Symbol match(int lengthCode, uint32_t lengthExtra, uint32_t distCode, uint32_t distExtra) {
        return Symbol{uint32_t(257 + lengthCode) | lengthExtra << 9 | distCode << 14 | distExtra << 19};
    }
    uint32_t litLen() const { return packed & 0x1FF; }
    uint32_t lenExtra() const { return (packed >> 9) & 0x1F; }
    uint32_t dist() const { return (packed >> 14) & 0x1F; }
    uint32_t distExtra() const { return packed >> 19; }
};

// Bits into bytes, least significant first, straight into the output vector. Writing goes
// through a Sink held in local variables, so that the byte stores cannot be taken to
// overwrite the writer's own state.
class DeflateWriter::Bits {
public:
    struct Sink {
        uint64_t acc;
        int used;
        uint8_t* p;

        // At most 32 bits at a time (fewer than 8 wait in the accumulator between calls).
        // Every call stores eight bytes and moves on by the whole ones, so that no branch
        // depends on the codes' lengths; the bytes past those are written again later.
        void put(uint32_t value, int count) {
            acc |= uint64_t(value) << used;
            used += count;
            const uint8_t b[8] = {uint8_t(acc),       uint8_t(acc >> 8),  uint8_t(acc >> 16),
                                  uint8_t(acc >> 24), uint8_t(acc >> 32), uint8_t(acc >> 40),
                                  uint8_t(acc >> 48), uint8_t(acc >> 56)};
            std::memcpy(p, b, 8);
            p += used >> 3;
            acc >>= used & ~7;
            used &= 7;
        }
    };

    explicit Bits(std::vector<uint8_t>& out) : out_(out), pos_(out.size()) {}
    // A sink with room for `bytes` more bytes (and the eight a store may run ahead); hand it
    // back with close().
    Sink open(size_t bytes) {
        if (out_.size() < pos_ + bytes + 8) out_.resize(std::max(pos_ + bytes + 8, out_.size() * 3 / 2));
        return Sink{acc_, used_, out_.data() + pos_};
    }
    void close(const Sink& sink) {
        acc_ = sink.acc;
        used_ = sink.used;
        pos_ = size_t(sink.p - out_.data());
    }
    // Pads the last byte with zeros and trims the vector to what was written.
    void finish() {
        open(8);
        for (; used_ > 0; used_ -= 8, acc_ >>= 8) out_[pos_++] = uint8_t(acc_);
        used_ = 0;
        acc_ = 0;
        out_.resize(pos_);
    }

private:
    std::vector<uint8_t>& out_;
    size_t pos_;
    uint64_t acc_ = 0;
    int used_ = 0;
};

DeflateWriter::DeflateWriter(std::vector<uint32_t> distances) {
    for (uint32_t d : distances)
        if (d >= 1 && d <= kMaxDistance) distances_.push_back(d);
}

void DeflateWriter::write(const uint8_t* data, size_t size, std::vector<uint8_t>& out,
                          const Adler32* checksum) {
    static const LengthCodes lengthCodes;
    // CM 8 (deflate), CINFO 7 (32 KiB window), FLEVEL 0 (fastest); 0x7801 is a multiple of 31.
    out.push_back(0x78);
    out.push_back(0x01);
    Bits bits(out);

    struct Candidate {
        uint32_t distance;
        uint8_t code;
        uint16_t extra;
    };
    std::vector<Candidate> candidates;
    for (uint32_t d : distances_) {
        const int c = distanceCode(d);
        candidates.push_back(Candidate{d, uint8_t(c), uint16_t(d - kDistBase[c])});
    }
    uint32_t farthest = 0;
    for (const Candidate& c : candidates) farthest = std::max(farthest, c.distance);

    // Whether some candidate repeats kMinMatch bytes at i.
    auto repeats = [&](size_t i) {
        const uint32_t head = load32(data + i);
        for (const Candidate& c : candidates)
            if (c.distance <= i && load32(data + i - c.distance) == head) return true;
        return false;
    };
    // The first position from i on where a repeat starts, or size: all before it are
    // literals. Sixteen positions at a time where the CPU allows it.
    auto nextRepeat = [&](size_t i) {
#if defined(__SSE2__)
        while (i >= farthest && i + 32 <= size) {
            const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16));
            uint32_t starts = 0;
            for (const Candidate& c : candidates) {
                const uint8_t* b = data + i - c.distance;
                const uint32_t lo = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)))));
                const uint32_t hi = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16)))));
                const uint32_t eq = lo | hi << 16;
                starts |= eq & eq >> 1 & eq >> 2 & eq >> 3;
            }
            starts &= 0xFFFF;  // starts 0..15, whose four bytes all lie in the 32 compared
            if (starts) return i + size_t(__builtin_ctz(starts));
            i += 16;
        }
#endif
        for (; i + kMinMatch <= size; ++i)
            if (repeats(i)) return i;
        return size;
    };

    // Never more symbols than bytes, so room for one more than the bytes never fills before
    // the end (and one block's worth at most); kept with the thread for the next stream.
    thread_local std::vector<Symbol> symbolBuffer;
    symbolBuffer.resize(std::min(size + 1, DeflateWriter::kBlockSymbols));
    Symbol* const symbols = symbolBuffer.data();
    const size_t blockSymbols = symbolBuffer.size();
    size_t count = 0;
    auto add = [&](Symbol s) {
        symbols[count++] = s;
        if (count == blockSymbols) {
            writeBlock(symbols, count, false, bits);
            count = 0;
        }
    };
    // The bytes up to `end` as literals, a block's room at a time.
    auto addLiterals = [&](size_t from, size_t end) {
        while (from < end) {
            const size_t n = std::min(end - from, blockSymbols - count);
            Symbol::widenLiterals(data + from, n, symbols + count);
            count += n;
            from += n;
            if (count == blockSymbols) {
                writeBlock(symbols, count, false, bits);
                count = 0;
            }
        }
    };
    size_t i = 0;
    while (i < size) {
        const size_t next = nextRepeat(i);
        addLiterals(i, next);
        i = next;
        if (i == size) break;
        const size_t room = std::min(size - i, kMaxMatch);
        size_t best = 0;
        const Candidate* bestAt = nullptr;
        for (const Candidate& c : candidates) {
            if (c.distance > i || load32(data + i - c.distance) != load32(data + i)) continue;
            const size_t len = kMinMatch + agree(data + i + kMinMatch, data + i - c.distance + kMinMatch, room - kMinMatch);
            if (len > best) {
                best = len;
                bestAt = &c;
                if (len == room) break;  // no later distance can do better
            }
        }
        const int lc = lengthCodes.code[best];
        add(Symbol::match(lc, uint32_t(best - kLengthBase[lc]), bestAt->code, bestAt->extra));
        i += best;
    }
    // The final block, empty when the last one filled up exactly at the end.
    writeBlock(symbols, count, true, bits);
    bits.finish();

    uint32_t adler = 0;
    if (checksum) {
        adler = checksum->value();
    } else {
        Adler32 sum;
        sum.update(data, size);
        adler = sum.value();
    }
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(adler >> shift));
}

void DeflateWriter::writeBlock(const Symbol* symbols, size_t count, bool last, Bits& bits) {
    // Four counts per symbol, summed afterwards: runs of one symbol would otherwise make
    // every increment wait for the one before.
    uint32_t counts[4][kLitLenCodes] = {};
    uint32_t litFreq[kLitLenCodes] = {}, distFreq[kDistCodes] = {};
    // A literal's distance field is 0: every symbol counts in the distance table too, and
    // the literals' share of distance code 0 is taken off afterwards.
    uint32_t distCounts[4][kDistCodes] = {};
    size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        for (int j = 0; j < 4; ++j) {
            const Symbol s = symbols[k + size_t(j)];
            ++counts[j][s.litLen()];
            ++distCounts[j][s.dist()];
        }
    }
    for (; k < count; ++k) {
        ++counts[0][symbols[k].litLen()];
        ++distCounts[0][symbols[k].dist()];
    }
    uint32_t literals = 0;
    for (int c = 0; c < kLitLenCodes; ++c) {
        litFreq[c] = counts[0][c] + counts[1][c] + counts[2][c] + counts[3][c];
        if (c < kEndOfBlock) literals += litFreq[c];
    }
    for (int c = 0; c < kDistCodes; ++c)
        distFreq[c] = distCounts[0][c] + distCounts[1][c] + distCounts[2][c] + distCounts[3][c];
    distFreq[0] -= literals;
    litFreq[kEndOfBlock] = 1;
    useTwo(litFreq, kLitLenCodes);
    useTwo(distFreq, kDistCodes);
    uint8_t litLen[kLitLenCodes], distLen[kDistCodes];
    uint16_t litCode[kLitLenCodes] = {}, distCode[kDistCodes] = {};
    codeLengths(litFreq, kLitLenCodes, kMaxBits, litLen);
    codeLengths(distFreq, kDistCodes, kMaxBits, distLen);
    canonicalCodes(litLen, kLitLenCodes, litCode);
    canonicalCodes(distLen, kDistCodes, distCode);

    int hlit = kLitLenCodes, hdist = kDistCodes;
    while (hlit > 257 && litLen[hlit - 1] == 0) --hlit;
    while (hdist > 1 && distLen[hdist - 1] == 0) --hdist;

    // Both length lists as one sequence, run-length coded with 16 (repeat the previous 3-6
    // times), 17 (3-10 zeros) and 18 (11-138 zeros).
    std::vector<uint8_t> sequence(litLen, litLen + hlit);
    sequence.insert(sequence.end(), distLen, distLen + hdist);
    std::vector<std::pair<uint8_t, uint8_t>> runs;  // symbol, extra bits' value
    for (size_t k = 0; k < sequence.size();) {
        const uint8_t len = sequence[k];
        size_t run = 1;
        while (k + run < sequence.size() && sequence[k + run] == len) ++run;
        k += run;
        if (len == 0) {
            for (; run >= 11; run -= std::min<size_t>(run, 138)) runs.emplace_back(18, uint8_t(std::min<size_t>(run, 138) - 11));
            if (run >= 3) {
                runs.emplace_back(17, uint8_t(run - 3));
                run = 0;
            }
        } else {
            runs.emplace_back(len, 0);
            --run;
            for (; run >= 3; run -= std::min<size_t>(run, 6)) runs.emplace_back(16, uint8_t(std::min<size_t>(run, 6) - 3));
        }
        for (; run > 0; --run) runs.emplace_back(len, 0);
    }
    uint32_t lenFreq[kLengthCodes] = {};
    for (const auto& r : runs) ++lenFreq[r.first];
    useTwo(lenFreq, kLengthCodes);
    uint8_t lenLen[kLengthCodes];
    uint16_t lenCode[kLengthCodes] = {};
    codeLengths(lenFreq, kLengthCodes, kMaxLengthBits, lenLen);
    canonicalCodes(lenLen, kLengthCodes, lenCode);
    int hclen = kLengthCodes;
    while (hclen > 4 && lenLen[kLengthOrder[hclen - 1]] == 0) --hclen;

    // At most 15 + 5 + 15 + 13 bits a symbol; the header takes 3 × 19 bits and at most
    // 7 + 7 bits for each of 316 lengths.
    Bits::Sink out = bits.open(count * 6 + 1024);
    out.put(last ? 1 : 0, 1);
    out.put(2, 2);  // dynamic Huffman codes
    out.put(uint32_t(hlit - 257), 5);
    out.put(uint32_t(hdist - 1), 5);
    out.put(uint32_t(hclen - 4), 4);
    for (int k = 0; k < hclen; ++k) out.put(lenLen[kLengthOrder[k]], 3);
    for (const auto& [symbol, extra] : runs) {
        out.put(lenCode[symbol], lenLen[symbol]);
        if (symbol == 16) out.put(extra, 2);
        if (symbol == 17) out.put(extra, 3);
        if (symbol == 18) out.put(extra, 7);
    }

    // A match goes out in two pieces of at most 20 and 28 bits: its length's code with the
    // extra bits, and its distance's code with the extra bits.
    uint8_t lenBits[kLitLenCodes], distBits[kDistCodes];
    for (int c = 0; c < kLitLenCodes; ++c) lenBits[c] = uint8_t(litLen[c] + (c > kEndOfBlock ? kLengthExtra[c - 257] : 0));
    for (int c = 0; c < kDistCodes; ++c) distBits[c] = uint8_t(distLen[c] + kDistExtra[c]);
    for (size_t k = 0; k < count; ++k) {
        const Symbol s = symbols[k];
        const uint32_t ll = s.litLen();
        if (ll < kEndOfBlock) {
            // Two literals in a row (at most 30 bits) go out together.
            const uint32_t next = k + 1 < count ? symbols[k + 1].litLen() : kEndOfBlock;
            if (next < kEndOfBlock) {
                out.put(litCode[ll] | uint32_t(litCode[next]) << litLen[ll], litLen[ll] + litLen[next]);
                ++k;
            } else {
                out.put(litCode[ll], litLen[ll]);
            }
            continue;
        }
        const uint32_t dc = s.dist();
        out.put(litCode[ll] | s.lenExtra() << litLen[ll], lenBits[ll]);
        out.put(distCode[dc] | s.distExtra() << distLen[dc], distBits[dc]);
    }
    out.put(litCode[kEndOfBlock], litLen[kEndOfBlock]);
    bits.close(out);
}

}  // namespace eng
