/*
 * Compares the renderer's blending with a plain reference calculation for each pairing of the ten
 * factors. Two seeded pixel sets become textures; one is copied into a new target as the
 * destination, the other is blended over it, and the outcome is checked channel by channel against
 * factor() applied to the same bytes. Textures and targets are both read from the top row, so one
 * index serves the source, the destination and the result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/BlendFunc.h"
#include "engine/core/draw/Renderer.h"
#include "engine/image/Texture2D.h"

using eng::AffineTransform;
using eng::BlendFactor;
using eng::BlendFunc;
using eng::Color3B;
using eng::Color4B;
using eng::Rect;
using eng::Renderer;
using eng::Texture2D;

namespace {

constexpr BlendFactor kFactors[] = {
    BlendFactor::ZERO,      BlendFactor::ONE,
    BlendFactor::SRC_COLOR, BlendFactor::ONE_MINUS_SRC_COLOR,
    BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA,
    BlendFactor::DST_ALPHA, BlendFactor::ONE_MINUS_DST_ALPHA,
    BlendFactor::DST_COLOR, BlendFactor::ONE_MINUS_DST_COLOR,
};

// Premultiplied pixels of every kind a blend meets, in runs and alone: clear, opaque,
// half-transparent, colour on a clear pixel, and noise.
std::vector<uint8_t> pixels(int n, uint32_t seed) {
    // Seeding here makes the pixels depend on the arguments alone, not on what drew random numbers
    // before.
    eng::Random::seed(seed);
    std::vector<uint8_t> v;
    while (int(v.size()) < n * 4) {
        // Runs of 1 to 6 equal kinds let neighbouring pixels share a shortcut or differ within one
        // group.
        const uint32_t kind = eng::Random::next32() % 5, run = 1 + eng::Random::next32() % 6;
        const uint8_t a = uint8_t(eng::Random::next32());
        // Keeps c at or below a, as premultiplied colour requires; in case 2, a - c then stays
        // within 0 to a as well.
        const uint8_t c = uint8_t(eng::Random::next32() % (unsigned(a) + 1));
        for (uint32_t k = 0; k < run && int(v.size()) < n * 4; ++k) {
            switch (kind) {
                case 0:
                    v.insert(v.end(), {0, 0, 0, 0});
                    break;
                case 1:
                    v.insert(v.end(), {c, uint8_t(255 - c), 40, 255});
                    break;
                case 2:
                    v.insert(v.end(), {c, uint8_t(c / 2), uint8_t(a - c), a});
                    break;
                case 3:
                    v.insert(v.end(), {c, 9, 0, 0});
                    break;
                default:
                    // Channels here ignore alpha, so a colour may exceed it and sums can pass 255,
                    // which exercises the clamp.
                    for (int ch = 0; ch < 4; ++ch) v.push_back(uint8_t(eng::Random::next32()));
                    break;
            }
        }
    }
    return v;
}

// Returns the weight on a scale where 255 means one. The colour factors follow ch, so on channel 3
// they give the alpha of that pixel.
int factor(BlendFactor f, int ch, const uint8_t* s, const uint8_t* d) {
    switch (f) {
        case BlendFactor::ZERO:
            return 0;
        case BlendFactor::ONE:
            return 255;
        case BlendFactor::SRC_COLOR:
            return s[ch];
        case BlendFactor::ONE_MINUS_SRC_COLOR:
            return 255 - s[ch];
        case BlendFactor::SRC_ALPHA:
            return s[3];
        case BlendFactor::ONE_MINUS_SRC_ALPHA:
            return 255 - s[3];
        case BlendFactor::DST_ALPHA:
            return d[3];
        case BlendFactor::ONE_MINUS_DST_ALPHA:
            return 255 - d[3];
        case BlendFactor::DST_COLOR:
            return d[ch];
        case BlendFactor::ONE_MINUS_DST_COLOR:
            return 255 - d[ch];
    }
    return 0;
}

eng::RefPtr<Texture2D> texture(std::vector<uint8_t> data, int w, int h) {
    // The new texture arrives with a reference that the caller owns and the RefPtr adds another;
    // the release drops the first, leaving t as sole owner.
    eng::RefPtr<Texture2D> t(Texture2D::newWithData(std::move(data), w, h));
    t->release();
    return t;
}

// Every pair of factors on rows long enough for the blends' wide paths and their tails:
// each pixel is src × sf + dst × df per channel, over 255 rounded to nearest, clamped.
TEST(RasterBlendTest, EveryFactorPairOnRowsOfMixedPixels) {
    // 37 is 4 x 8 + 5, so groups of 2, 4, 8 or 16 pixels all leave a remainder at the end of a
    // row.
    constexpr int kW = 37, kH = 6;
    // Different seeds keep source and destination from lining up kind for kind.
    const std::vector<uint8_t> src = pixels(kW * kH, 3), dst = pixels(kW * kH, 4);
    const auto srcTexture = texture(src, kW, kH), dstTexture = texture(dst, kW, kH);
    for (BlendFactor sf : kFactors) {
        for (BlendFactor df : kFactors) {
            SCOPED_TRACE(std::to_string(int(sf)) + ", " + std::to_string(int(df)));
            Renderer r(kW, kH);
            // DISABLE copies the destination as it is, and the new target keeps the previous
            // pair's result out.
            r.drawTexture(dstTexture.get(), AffineTransform::IDENTITY, BlendFunc::DISABLE);
            r.drawTexture(srcTexture.get(), AffineTransform::IDENTITY, {sf, df});
            int wrong = 0;
            for (int i = 0; i < kW * kH; ++i) {
                const uint8_t* s = &src[size_t(i) * 4];
                const uint8_t* d = &dst[size_t(i) * 4];
                const Color4B got = r.getPixel(i % kW, i / kW);
                const uint8_t have[4] = {got.r, got.g, got.b, got.a};
                for (int ch = 0; ch < 4; ++ch) {
                    const int x = s[ch] * factor(sf, ch, s, d) + d[ch] * factor(df, ch, s, d);
                    // Adding 127 rounds to nearest: 201 x 128 = 25728 gives 101, where bare
                    // division gives 100. Ties cannot occur because 255 is odd. Two full products
                    // sum to 510, hence the limit.
                    const int want = std::min(255, (x + 127) / 255);
                    // Mismatches are counted so that a broken pair reports one failure instead of
                    // up to 888.
                    wrong += have[ch] != want;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

}  // namespace
