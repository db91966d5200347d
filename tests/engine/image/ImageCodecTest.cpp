/*
 * Checks how Image decodes and saves PNG, against values worked out here rather than taken from
 * the engine. For decoding, bytes come from encodePng or are assembled chunk by chunk with
 * handMadePng, and the pixels must match the premultiplied form of the stored colour. For saving,
 * premultiplied pixels go out and the file is read back with readPng as straight colour. The
 * failure tests pin down what is left behind: an empty image, one log line, no stray file. Tests
 * that count log lines clear the log first, since it also collects earlier lines.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "engine/image/Image.h"
#include "tests/engine/image/ImageFixture.h"

using eng::Color4B;
using eng::Image;

namespace {

// Straight RGBA of a 3 × 2 picture with opaque, half, nearly clear and clear pixels.
const std::vector<uint8_t> kPattern = {
    255, 0,   0,   255, /**/ 0,  255, 0,  128, /**/ 255, 255, 255, 0,
    100, 100, 100, 255, /**/ 10, 20,  30, 200, /**/ 200, 40,  90,  1,
};

// Adding 127 before dividing by 255 rounds to the nearest value; no tie can occur because 255 is
// odd. For v = 10 and alpha 200 this is (2000 + 127) / 255 = 8, where plain division would give 7.
Color4B premultiplied(Color4B c) {
    auto mul = [&](int v) { return uint8_t((v * c.a + 127) / 255); };
    return Color4B(mul(c.r), mul(c.g), mul(c.b), c.a);
}

// What each stored layout keeps of a straight pixel.
Color4B stored(PngLayout layout, Color4B c) {
    // The grey layouts take the red channel as the grey value, so pure green becomes black.
    // Layouts without alpha come back opaque.
    switch (layout) {
        case PngLayout::Rgb8: return Color4B(c.r, c.g, c.b, 255);
        case PngLayout::Gray8: return Color4B(c.r, c.r, c.r, 255);
        case PngLayout::GrayAlpha8: return Color4B(c.r, c.r, c.r, c.a);
        // One bit per pixel leaves black or white, split at 128: red 100 gives 0 and red 200 gives
        // 255.
        case PngLayout::Gray1: {
            uint8_t v = c.r >= 128 ? 255 : 0;
            return Color4B(v, v, v, 255);
        }
        // A layout that reaches this branch is taken to lose nothing, so a new lossy layout needs
        // its own case above.
        default: return c;
    }
}

class ImageCodecTest : public ImageFixture {};

class ImageLayoutTest : public ImageFixture, public ::testing::WithParamInterface<PngLayout> {};

// The expected colour is first reduced to what the layout can hold and then premultiplied, in that
// order. The last pixel, (200, 40, 90, 1), becomes (1, 0, 0, 1) as Rgba8, but stays (200, 40, 90)
// with alpha 255 as Rgb8, because its alpha is gone before the multiplication.
TEST_P(ImageLayoutTest, DecodesEveryLayoutToPremultipliedRgba8) {
    clearLog();
    std::vector<uint8_t> png = encodePng(3, 2, kPattern, GetParam());
    ASSERT_FALSE(png.empty());
    eng::RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithImageData(png.data(), png.size()));
    ASSERT_EQ(image->getWidth(), 3);
    ASSERT_EQ(image->getHeight(), 2);
    // 24 bytes, so rows are packed without padding. The loop below relies on this when it steps
    // four bytes per pixel.
    ASSERT_EQ(image->getDataLen(), 3u * 2u * 4u);
    for (int i = 0; i < 6; ++i) {
        const uint8_t* s = &kPattern[size_t(i) * 4];
        Color4B want = premultiplied(stored(GetParam(), Color4B(s[0], s[1], s[2], s[3])));
        const uint8_t* p = image->getData() + i * 4;
        EXPECT_EQ(Color4B(p[0], p[1], p[2], p[3]), want) << "pixel " << i;
    }
    EXPECT_TRUE(logLines().empty());
}

// The parameterised test runs just for the layouts listed here, so a new PngLayout value has to be
// added to be covered.
INSTANTIATE_TEST_SUITE_P(Layouts, ImageLayoutTest,
                         ::testing::Values(PngLayout::Rgba8, PngLayout::Rgb8, PngLayout::Gray8,
                                           PngLayout::GrayAlpha8, PngLayout::Palette8,
                                           PngLayout::Gray1, PngLayout::Rgba16,
                                           PngLayout::Rgba8Interlaced));

// Most significant byte first, as PNG stores its integers: 8193 becomes 00 00 20 01.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// A chunk is length, type, body and CRC. The length counts the body alone while the CRC covers
// type and body, hence the joined copy. The framing adds 12 bytes, which the offsets in
// badInputs() depend on. `type` must have at least four characters.
void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    putU32(out, uint32_t(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putU32(out, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// A well-formed file claiming w × h RGBA8, with `rows` rows of image data.
std::vector<uint8_t> handMadePng(uint32_t w, uint32_t h, uint32_t rows) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    putU32(ihdr, w);
    putU32(ihdr, h);
    // Bit depth 8 and colour type 6 (RGBA), then compression, filter and interlace methods 0. With
    // the two sizes this makes a 13-byte body and a 25-byte chunk.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    putChunk(out, "IHDR", ihdr);
    // Each row is a filter byte, 0 for no filter, followed by 4 bytes per pixel, so everything is
    // clear black. `rows` may be smaller than the height in the header, which gives a file that is
    // sound chunk by chunk but short of pixels.
    std::vector<uint8_t> raw(size_t(rows) * (size_t(w) * 4 + 1), 0);
    // compressBound gives the worst case. compress then overwrites packedSize with the real
    // length, and the buffer is cut to it so that no padding ends up in the chunk.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
    packed.resize(packedSize);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

struct BadInput {
    const char* name;
    std::vector<uint8_t> bytes;
};

// Damaged variants of two sound files: `good` for cuts and a broken checksum, a hand-made one
// where the exact chunk offsets must be known.
std::vector<BadInput> badInputs() {
    std::vector<uint8_t> good = encodePng(3, 2, kPattern);
    std::vector<uint8_t> corrupt = good;
    corrupt[good.size() / 2] ^= 0x5a;  // inside the image data: its checksum no longer holds
    std::vector<uint8_t> badZlib = handMadePng(4, 4, 4);
    badZlib[8 + 25 + 8] ^= 0xff;  // the zlib header of the first IDAT, checksum redone below
    {
        // Re-sign the IDAT so that only its content is wrong.
        size_t at = 8 + 25;
        // The IDAT chunk starts at 33, after the 8-byte signature and the 25-byte IHDR chunk. Its
        // length is read back because the compressed size is not known in advance.
        uint32_t len = uint32_t(badZlib[at]) << 24 | uint32_t(badZlib[at + 1]) << 16 |
                       uint32_t(badZlib[at + 2]) << 8 | badZlib[at + 3];
        // Covers the 4 type bytes and the body, as in putChunk. With the CRC valid again, the
        // decoder gets past the chunk check and has to notice the broken stream itself.
        uint32_t crc = uint32_t(crc32(0, &badZlib[at + 4], uInt(len + 4)));
        for (int i = 0; i < 4; ++i) badZlib[at + 8 + len + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    }
    // Cuts and sizes are chosen to stop at different stages. 20 bytes end after the width and
    // before the height; dropping 12 bytes removes exactly the IEND chunk, so a file with all its
    // pixels must still be refused. 8192 × 8192 passes the side limit and would need 256 MiB of
    // pixels, yet brings two rows.
    return {
        {"empty", {}},
        {"not a picture", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"truncated in the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"truncated in the data", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size()) - 20)},
        {"missing its end", std::vector<uint8_t>(good.begin(), good.end() - 12)},
        {"corrupt data checksum", corrupt},
        {"corrupt compressed stream", badZlib},
        {"zero width", handMadePng(0, 4, 0)},
        {"zero height", handMadePng(4, 0, 0)},
        {"wider than 8192", handMadePng(8193, 1, 1)},
        {"higher than 8192", handMadePng(1, 8193, 1)},
        {"huge with little data", handMadePng(8192, 8192, 2)},
    };
}

// The image is new and the log cleared for every input, so state from one failure cannot hide
// another. The count is exact: a silent failure and one reported twice both fail the test.
TEST_F(ImageCodecTest, BadInputGivesAnEmptyImageAndOneLogLine) {
    for (const BadInput& input : badInputs()) {
        SCOPED_TRACE(input.name);
        clearLog();
        eng::RefPtr<Image> image(Image::create());
        EXPECT_FALSE(image->initWithImageData(input.bytes.data(), input.bytes.size()));
        EXPECT_TRUE(image->isEmpty());
        EXPECT_EQ(image->getData(), nullptr);
        EXPECT_EQ(image->getDataLen(), 0u);
        EXPECT_EQ(logLines().size(), 1u);
    }
}

// The other side of the limit in badInputs(): 8192 is accepted where 8193 is refused.
TEST_F(ImageCodecTest, TheLargestAllowedSideDecodes) {
    std::vector<uint8_t> png = handMadePng(8192, 1, 1);
    eng::RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithImageData(png.data(), png.size()));
    EXPECT_EQ(image->getWidth(), 8192);
    EXPECT_EQ(image->getHeight(), 1);
}

TEST_F(ImageCodecTest, SavedFileIsUprightStraightRgba) {
    // Premultiplied in memory: (128, 0, 0, 128) is half-transparent pure red.
    std::vector<uint8_t> top = {128, 0, 0, 128, /**/ 0, 0, 255, 255};
    // The second row is unlike the first, so a file written upside down would fail. Clear and
    // opaque pixels pass through the division by alpha unchanged.
    std::vector<uint8_t> bottom = {0, 0, 0, 0, /**/ 10, 20, 30, 255};
    std::vector<uint8_t> pixels = top;
    pixels.insert(pixels.end(), bottom.begin(), bottom.end());
    eng::RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithRawData(pixels.data(), 2, 2));
    ASSERT_TRUE(image->saveToFile("upright.png"));

    // The relative name given to saveToFile ends up in the writable folder.
    PngPixels file = readPng(writableDir() + "upright.png");
    ASSERT_TRUE(file.ok);
    // Dividing by alpha restores the full red: 128 × 255 / 128 = 255.
    EXPECT_EQ(file.at(0, 0), Color4B(255, 0, 0, 128));
    EXPECT_EQ(file.at(1, 0), Color4B(0, 0, 255, 255));
    EXPECT_EQ(file.at(0, 1), Color4B(0, 0, 0, 0));
    EXPECT_EQ(file.at(1, 1), Color4B(10, 20, 30, 255));
}

// Premultiplied values survive a save and a reload exactly, for every alpha. Straight
// colours do not in general (several straight values share one premultiplied value, and
// a clear pixel keeps no colour); they do when opaque.
TEST_F(ImageCodecTest, PremultipliedPixelsRoundTripExactly) {
    // No channel exceeds its alpha, as premultiplied colour requires. Rounding to nearest both
    // ways is then exact: the straight value is off by at most a half, and multiplying by a / 255
    // cannot enlarge that. For p = 7 and a = 16 the straight value is 112, and 112 × 16 / 255
    // rounds back to 7.
    std::vector<uint8_t> pixels;
    for (int a = 0; a < 256; ++a)
        for (int p = 0; p <= a; p += (a < 16 ? 1 : 7)) pixels.insert(pixels.end(), {uint8_t(p), uint8_t(a - p), uint8_t(a), uint8_t(a)});
    // All pixels go into a single row, which has to stay within the 8192 limit. Stepping by 7 from
    // alpha 16 on gives 4919 pixels; stepping by 1 throughout would give 32896.
    const int w = int(pixels.size() / 4);
    std::vector<uint8_t> png;
    ASSERT_TRUE(Image::encodePng(pixels.data(), w, 1, true, png, nullptr));
    std::vector<uint8_t> back;
    int bw = 0, bh = 0;
    ASSERT_TRUE(Image::decodePng(png.data(), png.size(), back, bw, bh, nullptr));
    ASSERT_EQ(bw, w);
    EXPECT_EQ(back, pixels);
}

// Saved files read back through libpng's own reader, whatever the picture gives the
// compressor: noise (no repeats, several blocks), flat colour and stripes (long repeats at
// the pixel and the row distance), rows wider than the longest repeat distance, one pixel.
TEST_F(ImageCodecTest, SavedPicturesOfEveryKindReadBackThroughLibpng) {
    struct Case {
        const char* name;
        int w, h;
        std::function<Color4B(int x, int y, std::mt19937& rng)> straight;
    };
    // In the 8192-wide case a row takes 32769 bytes with its filter byte, one more than the 32768
    // that deflate can reach back, so the same spot in the row above is out of range.
    const Case cases[] = {
        {"noise", 300, 300,
         [](int, int, std::mt19937& rng) { return Color4B(uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())); }},
        {"flat", 640, 480, [](int, int, std::mt19937&) { return Color4B(30, 60, 90, 255); }},
        {"stripes and clear holes", 257, 129,
         [](int x, int y, std::mt19937&) {
             return (x / 3 + y / 5) % 4 == 0 ? Color4B(0, 0, 0, 0) : Color4B(uint8_t(x % 7 * 30), uint8_t(y % 3 * 80), 200, 255);
         }},
        {"gradients", 123, 77,
         [](int x, int y, std::mt19937&) { return Color4B(uint8_t(x * 2), uint8_t(y * 3), uint8_t(x + y), 255); }},
        {"wider than the repeat window", 8192, 3,
         [](int x, int y, std::mt19937&) { return Color4B(uint8_t(x >> 5), uint8_t(y * 90), uint8_t(x), 255); }},
        {"one pixel", 1, 1, [](int, int, std::mt19937&) { return Color4B(1, 2, 3, 4); }},
    };
    // The seed is fixed so that the noise is the same on every run. The generator is shared by all
    // cases, so a case that draws from it ahead of the noise would change the noise.
    std::mt19937 rng(20240601);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> premultipliedRgba;
        std::vector<Color4B> want;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // The premultiplied colour is kept for comparison because the straight one may not
                // survive: (1, 2, 3, 4) premultiplies to (0, 0, 0, 4).
                const Color4B p = premultiplied(c.straight(x, y, rng));
                premultipliedRgba.insert(premultipliedRgba.end(), {p.r, p.g, p.b, p.a});
                want.push_back(p);
            }
        std::vector<uint8_t> png;
        ASSERT_TRUE(Image::encodePng(premultipliedRgba.data(), c.w, c.h, true, png, nullptr));
        ASSERT_TRUE(writeBytes(writableDir() + "kind.png", png));
        PngPixels file = readPng(writableDir() + "kind.png");
        ASSERT_TRUE(file.ok);
        ASSERT_EQ(file.width, c.w);
        ASSERT_EQ(file.height, c.h);
        int wrong = 0;
        // Mismatches are counted and checked once, so a broken encoder gives one failure per
        // picture instead of thousands.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                wrong += premultiplied(file.at(x, y)) != want[size_t(y) * size_t(c.w) + size_t(x)];
        EXPECT_EQ(wrong, 0);
        if (std::string(c.name) == "flat") {
            // The raw picture has 1228800 bytes, so this asks for a ratio of more than 150 to 1.
            EXPECT_LT(png.size(), 8000u) << "a flat picture is mostly repeats";
        }
    }
}

// Every pixel of a larger picture is premultiplied on its own terms, whatever its
// neighbours: runs of one colour, opaque and clear stretches (a clear pixel keeps no
// colour), lone pixels; on rows of widths around the decoder's groups of four.
TEST_F(ImageCodecTest, DecodedPixelsArePremultipliedOneByOne) {
    std::mt19937 rng(77);
    // The height is set so that every width gets more than 4096 pixels: 4099 rows at width 1, 16
    // rows at width 301.
    for (int w : {1, 3, 4, 5, 8, 13, 64, 301}) {
        SCOPED_TRACE("width " + std::to_string(w));
        const int h = 4096 / w + 3;
        std::vector<uint8_t> straight;
        while (straight.size() < size_t(w) * size_t(h) * 4) {
            // Kind 0 is an opaque run, 1 a clear one with colour left in it, 2 a run with one
            // random alpha, and 3 changes red and alpha from pixel to pixel. Runs of 1 to 7 pixels
            // ignore row ends, so they start and stop at varying places within a group of four.
            const unsigned kind = rng() % 4, run = 1 + rng() % 7;
            const uint8_t a = kind == 0 ? 255 : kind == 1 ? 0 : uint8_t(rng());
            const uint8_t c[3] = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
            // The size is tested here too, because a run begun near the end would otherwise
            // overshoot the picture.
            for (unsigned k = 0; k < run && straight.size() < size_t(w) * size_t(h) * 4; ++k) {
                if (kind == 3)
                    straight.insert(straight.end(), {uint8_t(rng()), c[1], c[2], uint8_t(rng())});
                else
                    straight.insert(straight.end(), {c[0], c[1], c[2], a});
            }
        }
        const std::vector<uint8_t> png = encodePng(w, h, straight);
        std::vector<uint8_t> back;
        int bw = 0, bh = 0;
        ASSERT_TRUE(Image::decodePng(png.data(), png.size(), back, bw, bh, nullptr));
        // Must hold before the loop, which indexes `back` by the size of `straight`.
        ASSERT_EQ(back.size(), straight.size());
        int wrong = 0;
        for (size_t i = 0; i < straight.size(); i += 4) {
            const Color4B want =
                premultiplied(Color4B(straight[i], straight[i + 1], straight[i + 2], straight[i + 3]));
            wrong += Color4B(back[i], back[i + 1], back[i + 2], back[i + 3]) != want;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Goes through files both ways: the picture is read by name from the asset folder and saved to the
// writable one. At alpha 255 both conversions change nothing; at alpha 0 the multiplication leaves
// 0 and the colour cannot be recovered.
TEST_F(ImageCodecTest, OpaqueStraightColoursRoundTripAndClearOnesLoseTheirColour) {
    std::vector<uint8_t> straight = {12, 34, 56, 255, /**/ 200, 100, 50, 0};
    ASSERT_TRUE(writePng(asset("in.png"), 2, 1, straight));
    eng::RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithImageFile("in.png"));
    ASSERT_TRUE(image->saveToFile("out.png"));
    PngPixels file = readPng(writableDir() + "out.png");
    ASSERT_TRUE(file.ok);
    EXPECT_EQ(file.at(0, 0), Color4B(12, 34, 56, 255));
    EXPECT_EQ(file.at(1, 0), Color4B(0, 0, 0, 0));
}

// Without alpha the premultiplied bytes are written as they are, which equals blending over black.
// Red therefore stays 128 and is not divided back up to 255.
TEST_F(ImageCodecTest, RgbSaveDropsAlphaOverBlack) {
    std::vector<uint8_t> pixels = {128, 0, 0, 128};
    eng::RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithRawData(pixels.data(), 1, 1));
    ASSERT_TRUE(image->saveToFile("rgb.png", false));
    PngPixels file = readPng(writableDir() + "rgb.png");
    ASSERT_TRUE(file.ok);
    EXPECT_EQ(file.at(0, 0), Color4B(128, 0, 0, 255));
}

TEST_F(ImageCodecTest, FailedSaveReportsFailureAndLeavesNothing) {
    std::vector<uint8_t> pixels = {1, 2, 3, 255};
    eng::RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithRawData(pixels.data(), 1, 1));
    // Serves as the false folder below and as the one entry the writable folder may hold at the
    // end.
    ASSERT_TRUE(writeBytes(writableDir() + "plainfile", {1}));
    const std::string targets[] = {
        writableDir() + "missing/photo.png",    // folder does not exist
        writableDir() + "plainfile/photo.png",  // "folder" is a file
        "/proc/photo.png",                      // a folder nobody can write, root included
    };
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(image->saveToFile(target));
        // exists() answers false, without throwing, for a path that leads through a missing folder
        // or a plain file.
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    // Nothing partial or temporary next to the files that could be written.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(writableDir()))
        left.push_back(entry.path().filename().string());
    // Also fails if the save creates the missing folder on its own.
    EXPECT_EQ(left, std::vector<std::string>{"plainfile"});

    // An image that was never filled has no pixels to write, so the save must fail before a file
    // appears.
    eng::RefPtr<Image> empty(Image::create());
    EXPECT_FALSE(empty->saveToFile("empty.png"));
    EXPECT_FALSE(std::filesystem::exists(writableDir() + "empty.png"));
}

// A missing file ends in the same state as undecodable bytes, with a single line for the whole
// attempt.
TEST_F(ImageCodecTest, MissingFileGivesAnEmptyImageAndOneLogLine) {
    clearLog();
    eng::RefPtr<Image> image(Image::create());
    EXPECT_FALSE(image->initWithImageFile("nowhere.png"));
    EXPECT_TRUE(image->isEmpty());
    EXPECT_EQ(logLines().size(), 1u);
}

}  // namespace
