#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/image/PngWriter.h"
#include "tests/engine/image/ImageFixture.h"

using eng::Color4B;
using eng::PngWriter;

namespace {

class PngWriterTest : public ImageFixture {};

// round(p × 255 / a), clamped; a clear pixel keeps no colour.
uint8_t straightValue(unsigned p, unsigned a) {
    if (a == 0) return 0;
    const unsigned c = (p * 255 + a / 2) / a;
    return uint8_t(c > 255 ? 255 : c);
}

// Premultiplied pixels whose neighbours are alike in the ways drawn art is: runs of one
// value (semi-transparent ones too), opaque and clear stretches, lone pixels, and colour on
// clear pixels that additive blends leave. Every alpha meets every value once at least.
std::vector<uint8_t> mixedPixels(int w, int h) {
    eng::Random::seed(17);
    std::vector<uint8_t> px;
    uint32_t run = 0, a = 0, p = 0, kind = 0;
    for (int i = 0; i < w * h; ++i) {
        if (run == 0) {
            run = 1 + eng::Random::next32() % 9;
            kind = eng::Random::next32() % 4;
            const uint32_t k = uint32_t(i) % 65536;
            a = k >> 8;
            p = k & 255;
        }
        --run;
        switch (kind) {
            case 0:
                px.insert(px.end(), {uint8_t(p), uint8_t(p ^ 0x5A), uint8_t(255 - p), uint8_t(a)});
                break;
            case 1:
                px.insert(px.end(), {uint8_t(p), uint8_t(a), uint8_t(p / 2), 255});
                break;
            case 2:
                px.insert(px.end(), {0, 0, 0, 0});
                break;
            default:
                px.insert(px.end(), {uint8_t(eng::Random::next32()), uint8_t(p), 7, uint8_t(a)});
                break;
        }
    }
    return px;
}

// The rows of the PNG's one IDAT chunk, inflated by zlib; each starts with its filter byte.
std::vector<uint8_t> inflatedRows(const std::vector<uint8_t>& png, size_t expected) {
    size_t at = 8;
    std::vector<uint8_t> idat;
    while (at + 8 <= png.size()) {
        const size_t len = size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 |
                           size_t(png[at + 2]) << 8 | png[at + 3];
        const std::string type(png.begin() + long(at + 4), png.begin() + long(at + 8));
        if (type == "IDAT")
            idat.insert(idat.end(), png.begin() + long(at + 8), png.begin() + long(at + 8 + len));
        at += len + 12;
    }
    std::vector<uint8_t> rows(expected + 1);
    uLongf length = rows.size();
    if (uncompress(rows.data(), &length, idat.data(), idat.size()) != Z_OK) return {};
    rows.resize(length);
    return rows;
}

// Every stored byte is the straight value of its premultiplied pixel, minus the byte above
// it (the "up" filter), on rows of every width around the writer's groups of pixels.
TEST_F(PngWriterTest, RowsHoldTheUpFilteredStraightValuesOfEveryPixel) {
    for (int w : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 255, 256, 257}) {
        SCOPED_TRACE("width " + std::to_string(w));
        const int h = 65536 / w + 2;
        const std::vector<uint8_t> px = mixedPixels(w, h);
        for (bool rgba : {true, false}) {
            SCOPED_TRACE(rgba ? "RGBA" : "RGB");
            std::vector<uint8_t> png;
            PngWriter::encode(px.data(), w, h, rgba, png);
            const size_t channels = rgba ? 4 : 3, rowBytes = size_t(w) * channels;
            const std::vector<uint8_t> rows = inflatedRows(png, (rowBytes + 1) * size_t(h));
            ASSERT_EQ(rows.size(), (rowBytes + 1) * size_t(h));
            std::vector<uint8_t> above(rowBytes, 0), row(rowBytes);
            int wrong = 0;
            for (int y = 0; y < h; ++y) {
                const uint8_t* f = rows.data() + size_t(y) * (rowBytes + 1);
                ASSERT_EQ(f[0], 2);
                for (int x = 0; x < w; ++x) {
                    const uint8_t* s = px.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
                    for (size_t c = 0; c < channels; ++c)
                        row[size_t(x) * channels + c] = !rgba    ? s[c]
                                                        : c == 3 ? s[3]
                                                                 : straightValue(s[c], s[3]);
                }
                for (size_t i = 0; i < rowBytes; ++i)
                    wrong += f[i + 1] != uint8_t(row[i] - above[i]);
                std::swap(above, row);
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// The writer's output for a few pictures, byte for byte as it has been since these sums
// were taken: a faster writer must still give the same files.
TEST_F(PngWriterTest, OutputStaysByteForByte) {
    struct Case {
        const char* name;
        int w, h;
        bool rgba, flat;
        uint32_t size, crc;
    };
    const Case cases[] = {
        {"mixed 257 wide", 257, 300, true, false, 139366, 0xABECB018u},
        {"mixed 768 wide, RGB", 768, 40, false, false, 60062, 0x50AF9199u},
        {"mixed 1024 wide", 1024, 90, true, false, 166383, 0xA18BAD47u},
        {"flat half-transparent", 300, 250, true, true, 666, 0xB8711DDFu},
        {"one pixel", 1, 1, true, false, 77, 0x5444CD89u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> px =
            c.flat ? std::vector<uint8_t>(size_t(c.w) * size_t(c.h) * 4, 200)
                   : mixedPixels(c.w, c.h);
        std::vector<uint8_t> png;
        PngWriter::encode(px.data(), c.w, c.h, c.rgba, png);
        EXPECT_EQ(png.size(), c.size);
        EXPECT_EQ(crc32(0, png.data(), uInt(png.size())), c.crc);
    }
}

}  // namespace
