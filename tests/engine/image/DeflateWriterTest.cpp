#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/image/DeflateWriter.h"

using eng::DeflateWriter;

namespace {

// zlib's own reading of the stream (header, blocks and Adler-32): the bytes it gives when
// it reads the whole stream and nothing after it; "" with zlib's code otherwise.
std::string inflated(const std::vector<uint8_t>& stream, size_t expected) {
    std::vector<uint8_t> back(expected + 1);
    uLongf length = back.size();
    uLong used = stream.size();
    const int rc = uncompress2(back.data(), &length, stream.data(), &used);
    if (rc != Z_OK || used != stream.size()) return "zlib: " + std::to_string(rc);
    return std::string(back.begin(), back.begin() + long(length));
}

std::vector<uint8_t> written(const std::vector<uint32_t>& distances,
                             const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out = {0xAB};  // appended to, never replaced
    DeflateWriter(distances).write(data.data(), data.size(), out);
    EXPECT_EQ(out[0], 0xAB);
    return std::vector<uint8_t>(out.begin() + 1, out.end());
}

// Bytes in which no four repeat at distance 1 or 4: every one is a literal.
std::vector<uint8_t> counting(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i);
    return v;
}

// Rows of w pixels with c channels, filtered "up" as the PNG writer does: flat areas,
// runs along a row and repeats of the row above, with some noise.
std::vector<uint8_t> imageRows(int w, int h, int c) {
    eng::Random::seed(5);
    std::vector<uint8_t> v;
    for (int y = 0; y < h; ++y) {
        v.push_back(2);
        for (int x = 0; x < w * c; ++x) {
            const bool noise = eng::Random::next32() % 11 == 0;
            v.push_back(noise ? uint8_t(eng::Random::next32()) : uint8_t((x / (c * 7)) % 3));
        }
    }
    return v;
}

std::vector<uint8_t> random(size_t n) {
    eng::Random::seed(9);
    std::vector<uint8_t> v(n);
    for (uint8_t& b : v) b = uint8_t(eng::Random::next32());
    return v;
}

}  // namespace

TEST(DeflateWriterTest, ZlibReadsBackEveryKindOfInput) {
    const size_t block = DeflateWriter::kBlockSymbols;
    const struct {
        const char* what;
        std::vector<uint32_t> distances;
        std::vector<uint8_t> data;
    } cases[] = {
        {"nothing", {4, 3073}, {}},
        {"one byte", {4, 3073}, {7}},
        {"four equal bytes", {1}, {9, 9, 9, 9}},
        {"one long run", {1}, std::vector<uint8_t>(100000, 0)},
        {"literals exactly filling one block", {1, 4}, counting(block)},
        {"one literal past a block", {1, 4}, counting(block + 1)},
        {"literals over several blocks", {1, 4}, counting(3 * block + 17)},
        {"RGBA rows", {4, 4 * 300 + 1}, imageRows(300, 200, 4)},
        {"RGB rows", {3, 3 * 301 + 1}, imageRows(301, 199, 3)},
        {"noise", {4, 3073}, random(200000)},
        {"no distances", {}, imageRows(64, 64, 4)},
        {"far and out-of-range distances", {0, 32768, 40000, 7}, imageRows(3000, 30, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> stream = written(c.distances, c.data);
        EXPECT_TRUE(inflated(stream, c.data.size()) == std::string(c.data.begin(), c.data.end()));
    }
}

// The last block is full right at the end of the data: an empty final block follows, and
// so it does when a match, not a literal, fills the block.
TEST(DeflateWriterTest, AStreamEndingExactlyAtABlockBoundaryEndsWithAnEmptyFinalBlock) {
    const size_t block = DeflateWriter::kBlockSymbols;
    // block - 1 literals (the first zero among them), then one match of the last 258 zeros.
    std::vector<uint8_t> endsWithMatch = counting(block - 2);
    endsWithMatch.insert(endsWithMatch.end(), 1 + 258, 0);
    for (const auto& data : {counting(block), counting(2 * block), endsWithMatch}) {
        SCOPED_TRACE(data.size());
        const std::vector<uint8_t> stream = written({1, 4}, data);
        EXPECT_TRUE(inflated(stream, data.size()) == std::string(data.begin(), data.end()));
    }
}

namespace {

// The checksum is zlib's own over the whole, however the bytes are split up: from one byte
// at a time (with empty pieces between) to pieces longer than its run between reductions.
TEST(DeflateWriterTest, AChecksumSummedPieceByPieceIsZlibsAdler32) {
    const std::vector<uint8_t> noise = random(300000), ones(70000, 0xFF);
    for (const std::vector<uint8_t>* bytes : {&noise, &ones}) {
        const uint32_t want =
            uint32_t(adler32(adler32(0, nullptr, 0), bytes->data(), uInt(bytes->size())));
        for (size_t piece : {size_t(1), size_t(15), size_t(16), size_t(3073), size_t(5552),
                             size_t(70000), bytes->size()}) {
            SCOPED_TRACE(piece);
            eng::Adler32 sum;
            for (size_t at = 0; at < bytes->size(); at += piece) {
                sum.update(bytes->data() + at, std::min(piece, bytes->size() - at));
                sum.update(bytes->data() + at, 0);
            }
            EXPECT_EQ(sum.value(), want);
        }
    }
}

// A checksum given by the caller ends the stream as the one the writer would have summed.
TEST(DeflateWriterTest, AGivenChecksumEndsTheSameStream) {
    const std::vector<uint8_t> data = imageRows(300, 40, 4);
    eng::Adler32 sum;
    sum.update(data.data(), data.size());
    std::vector<uint8_t> given;
    DeflateWriter({4, 1201}).write(data.data(), data.size(), given, &sum);
    EXPECT_EQ(given, written({4, 1201}, data));
}

}  // namespace
