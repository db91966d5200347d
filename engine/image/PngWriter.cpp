#include "engine/image/PngWriter.h"

#include <zlib.h>

#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/image/DeflateWriter.h"

namespace eng {

namespace {

// round(p × 255 / a), clamped, for every alpha and value: saves a division per channel.
struct UnpremultiplyTable {
    uint8_t value[256][256];
    UnpremultiplyTable() {
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned p = 0; p < 256; ++p) {
                unsigned c = a ? (p * 255 + a / 2) / a : 0;
                value[a][p] = uint8_t(c > 255 ? 255 : c);
            }
    }
};

// One row of straight pixels: RGBA, or RGB as the premultiplied values are (over black).
// Drawn art is mostly opaque, clear, or one colour repeated, so four pixels at a time are
// taken as they are, as zeros, or as the last pixel converted; the table does the rest.
void straightRow(const uint8_t* src, int w, bool isRGBA, uint8_t* out) {
    static const UnpremultiplyTable table;
    if (!isRGBA) {
        for (int x = 0; x < w; ++x, src += 4, out += 3) std::memcpy(out, src, 3);
        return;
    }
    // The last pixel looked up and its straight value; a clear pixel of zeros gives zeros.
    uint32_t lastIn = 0, lastOut = 0;
    auto convert = [&](const uint8_t* s, uint8_t* o) {
        uint32_t in;
        std::memcpy(&in, s, 4);
        const unsigned a = s[3];
        if (a == 255) {
            std::memcpy(o, s, 4);
            return;
        }
        if (in != lastIn) {
            const uint8_t* t = table.value[a];
            const uint8_t v[4] = {t[s[0]], t[s[1]], t[s[2]], uint8_t(a)};
            std::memcpy(&lastOut, v, 4);
            lastIn = in;
        }
        std::memcpy(o, &lastOut, 4);
    };
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBytes = _mm_set1_epi32(int(0xFF000000u));
    for (; x + 4 <= w; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x * 4));
        __m128i* o = reinterpret_cast<__m128i*>(out + x * 4);
        const __m128i alpha = _mm_and_si128(v, alphaBytes);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(alpha, alphaBytes)) == 0xFFFF) {
            _mm_storeu_si128(o, v);  // opaque: as they are
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_set1_epi32(int(lastIn)))) == 0xFFFF) {
            _mm_storeu_si128(o, _mm_set1_epi32(int(lastOut)));
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi8(alpha, zero)) == 0xFFFF) {
            _mm_storeu_si128(o, zero);  // clear: any colour they hold is dropped
        } else {
            for (int k = 0; k < 4; ++k) convert(src + (x + k) * 4, out + (x + k) * 4);
        }
    }
#endif
    for (; x < w; ++x) convert(src + x * 4, out + x * 4);
}

// What one save fills and the next one reuses.
struct Scratch {
    std::vector<uint8_t> filtered;  // the filtered rows, each with its filter byte
    std::vector<uint8_t> rows;      // the row above and the row being filtered
};

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// Closes the chunk whose length field starts at `start`: length and CRC of type and data.
void closeChunk(std::vector<uint8_t>& out, size_t start) {
    const size_t length = out.size() - start - 8;
    for (int k = 0; k < 4; ++k) out[start + size_t(k)] = uint8_t(length >> (24 - 8 * k));
    put32(out, uint32_t(crc32_z(crc32_z(0, nullptr, 0), out.data() + start + 4, length + 4)));
}

size_t openChunk(std::vector<uint8_t>& out, const char* type) {
    const size_t start = out.size();
    put32(out, 0);
    out.insert(out.end(), type, type + 4);
    return start;
}

}  // namespace

void PngWriter::encode(const uint8_t* rgba, int w, int h, bool isRGBA, std::vector<uint8_t>& png) {
    const size_t channels = isRGBA ? 4 : 3;
    const size_t rowBytes = size_t(w) * channels;
    const size_t stride = rowBytes + 1;  // each row starts with its filter type

    // Filtered rows: 2 ("up"), then each byte minus the byte above it (0 above the first row).
    // The buffers stay with the thread: a fresh window-sized one at every save costs more
    // in page faults than its filling does.
    thread_local Scratch scratch;
    std::vector<uint8_t>& filtered = scratch.filtered;
    filtered.resize(stride * size_t(h));
    scratch.rows.assign(2 * rowBytes, 0);
    uint8_t* above = scratch.rows.data();
    uint8_t* row = above + rowBytes;
    // Summed while each row is at hand, rather than in a pass of its own over megabytes.
    Adler32 checksum;
    for (int y = 0; y < h; ++y) {
        straightRow(rgba + size_t(y) * size_t(w) * 4, w, isRGBA, row);
        uint8_t* f = filtered.data() + size_t(y) * stride;
        f[0] = 2;
        for (size_t i = 0; i < rowBytes; ++i) f[i + 1] = uint8_t(row[i] - above[i]);
        checksum.update(f, stride);
        std::swap(above, row);
    }

    png.clear();
    png.reserve(filtered.size() / 4 + 1024);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.insert(png.end(), signature, signature + 8);
    size_t chunk = openChunk(png, "IHDR");
    put32(png, uint32_t(w));
    put32(png, uint32_t(h));
    const uint8_t format[5] = {8, uint8_t(isRGBA ? 6 : 2), 0, 0, 0};  // depth, colour type, deflate, filters, no interlace
    png.insert(png.end(), format, format + 5);
    closeChunk(png, chunk);
    // The repeats of filtered rows: the pixel before, and the same place one row up.
    chunk = openChunk(png, "IDAT");
    DeflateWriter({uint32_t(channels), uint32_t(stride)})
        .write(filtered.data(), filtered.size(), png, &checksum);
    closeChunk(png, chunk);
    closeChunk(png, openChunk(png, "IEND"));
}

}  // namespace eng
