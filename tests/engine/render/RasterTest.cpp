/*
 * Pins down the software renderer's drawing rules: which pixels a quad covers, which texel each
 * shows, how tint, opacity and blending combine, and which target is current. Early tests use
 * small targets with results worked out by hand, then a randomised test recomputes pixels
 * independently and compares. Textures hold premultiplied colour with row 0 at the top, whereas
 * positions count from the bottom left. That is why two readers appear: getPixel counts rows from
 * the top and getPixelAt from the bottom.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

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

// Premultiplied pixels, row 0 at the top.
eng::RefPtr<Texture2D> texture(int w, int h, const std::vector<Color4B>& pixels) {
    // The vector must hold w x h colours in rows from the top; they are flattened to bytes in the
    // order red, green, blue, alpha.
    std::vector<uint8_t> data;
    for (const Color4B& c : pixels) data.insert(data.end(), {c.r, c.g, c.b, c.a});
    eng::RefPtr<Texture2D> t(Texture2D::newWithData(std::move(data), w, h));
    t->release();  // the RefPtr's reference is the only one
    return t;
}

// The colour is stored unchanged, so the caller premultiplies: half-opaque blue is (0, 0, 128,
// 128), not (0, 0, 255, 128).
eng::RefPtr<Texture2D> solid(int w, int h, Color4B premultiplied) {
    return texture(w, h, std::vector<Color4B>(size_t(w) * size_t(h), premultiplied));
}

AffineTransform rotation(float degreesClockwise) {
    float r = eng::degreesToRadians(degreesClockwise);
    // The first pair is where the x axis goes and the second where the y axis goes. At 90 degrees,
    // (1, 0) lands on (0, -1): with y pointing up, right turns to down, which is clockwise.
    return {std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
}

// Covered pixels, as a picture of 'x' and '.', top row first.
std::string coverage(const Renderer& r) {
    std::string out;
    for (int row = 0; row < r.height(); ++row) {
        // Coverage is judged by alpha alone, so a pixel given colour but no alpha counts as empty.
        for (int x = 0; x < r.width(); ++x) out += r.getPixel(x, row).a ? 'x' : '.';
        out += '\n';
    }
    return out;
}

TEST(RasterTest, QuadCoversThePixelsWhoseCentresItHoldsWithOriginBottomLeft) {
    Renderer r(8, 6);
    auto red = solid(4, 2, Color4B(255, 0, 0, 255));
    // The quad spans x 2 to 6 and y 3 to 5 from the bottom. With 6 rows, y = 4 and y = 3 are rows
    // 1 and 2 of the picture, since row = 5 - y.
    r.drawTexture(red.get(), AffineTransform::translation(2, 3));
    EXPECT_EQ(coverage(r),
              "........\n"
              "..xxxx..\n"
              "..xxxx..\n"
              "........\n"
              "........\n"
              "........\n");
    EXPECT_EQ(r.getPixelAt(2, 3), Color4B(255, 0, 0, 255));
    EXPECT_EQ(r.getPixel(2, 2), Color4B(255, 0, 0, 255));  // the same pixel, counted from the top
}

// Neighbouring quads at a fractional offset share no pixel, so nothing blends twice.
TEST(RasterTest, AdjacentQuadsNeitherOverlapNorLeaveGaps) {
    Renderer r(6, 1);
    auto half = solid(1, 1, Color4B(0, 0, 128, 128));
    // The quads span 0.3 to 1.8, 1.8 to 3.3 and 3.3 to 4.8, and hold the centres 0.5 and 1.5, then
    // 2.5, then 3.5 and 4.5.
    for (float x : {0.3f, 1.8f, 3.3f}) {
        // 1.5 pixels wide, 1 high, side by side.
        r.drawTexture(half.get(), Rect(0, 0, 1, 1),
                      AffineTransform::translation(x, 0).concat(AffineTransform::scale(1.5f, 1)),
                      Color3B::WHITE, 255, BlendFunc::ALPHA_PREMULTIPLIED, false, false);
    }
    // Half-transparent colour makes an overlap visible: a second blend would raise 128 to 128 +
    // 128 x 127 / 255, about 192.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(r.getPixelAt(x, 0), Color4B(0, 0, 128, 128)) << x;
    EXPECT_EQ(r.getPixelAt(4, 0), Color4B(0, 0, 128, 128));  // centre 4.5 < 4.8
    // Its centre, 5.5, lies beyond the last edge at 4.8, so the pixel keeps the clear value of a
    // new target.
    EXPECT_EQ(r.getPixelAt(5, 0), Color4B());
}

TEST(RasterTest, FlipsAndTextureRectsPickTheRightTexels) {
    const Color4B R(255, 0, 0, 255), G(0, 255, 0, 255), B(0, 0, 255, 255), W(255, 255, 255, 255);
    auto quad = texture(2, 2, {R, G, B, W});  // top row red, green; bottom row blue, white
    struct Case {
        const char* name;
        Rect rect;
        bool flipX, flipY;
        std::vector<Color4B> topRowFirst;
    };
    // Rects count texels from the top left of the picture, so (1, 0, 1, 1) is green and (0, 1, 2,
    // 1) the blue and white row. A flip mirrors the chosen part: flipping x turns R, G over B, W
    // into G, R over W, B.
    const Case cases[] = {
        {"plain", Rect(0, 0, 2, 2), false, false, {R, G, B, W}},
        {"flip x", Rect(0, 0, 2, 2), true, false, {G, R, W, B}},
        {"flip y", Rect(0, 0, 2, 2), false, true, {B, W, R, G}},
        {"flip both", Rect(0, 0, 2, 2), true, true, {W, B, G, R}},
        {"top-right texel", Rect(1, 0, 1, 1), false, false, {G}},
        {"bottom row", Rect(0, 1, 2, 1), false, false, {B, W}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = int(c.rect.size.width), h = int(c.rect.size.height);
        // The target is as large as the rect, so each texel lands on one pixel and the comparison
        // covers the whole output.
        Renderer r(w, h);
        r.drawTexture(quad.get(), c.rect, AffineTransform::IDENTITY, Color3B::WHITE, 255,
                      BlendFunc::DISABLE, c.flipX, c.flipY);
        std::vector<Color4B> got;
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x) got.push_back(r.getPixel(x, row));
        EXPECT_EQ(got, c.topRowFirst);
    }
}

// A 10 × 10 opaque red picture, scaled 2 and turned 45° about its centre, at half opacity
// over white: a diamond of half-diagonal 14.1 around (20, 20).
TEST(RasterTest, RotatedScaledHalfTransparentSprite) {
    Renderer r(40, 40);
    r.clear(eng::Color4F(1, 1, 1, 1));
    auto red = solid(10, 10, Color4B(255, 0, 0, 255));
    // The last transform in the chain acts first: the centre moves to the origin, then scaling,
    // turning and placing follow. Leaving out the shift by -5 would turn the picture about its
    // corner.
    AffineTransform t = AffineTransform::translation(20, 20)
                            .concat(rotation(45))
                            .concat(AffineTransform::scale(2, 2))
                            .concat(AffineTransform::translation(-5, -5));
    r.drawTexture(red.get(), Rect(0, 0, 10, 10), t, Color3B::WHITE, 128,
                  BlendFunc::ALPHA_PREMULTIPLIED, false, false);

    // At opacity 128 the source is (128, 0, 0, 128), and white keeps 127 / 255 of itself. Red adds
    // up to 128 + 127 = 255, the other colours stay at 127, and alpha is full again.
    const Color4B blended(255, 127, 127, 255), white(255, 255, 255, 255);
    struct Probe {
        int x, y;
        Color4B want;
    };
    // The tip probes are tight. Pixel (20, 33) has its centre at (20.5, 33.5), so |dx| + |dy| =
    // 14, just under 14.14. On the sides, 33 and 6 are a mirrored pair, as their centres 33.5 and
    // 6.5 are both 13.5 from 20.
    const Probe probes[] = {
        {20, 20, blended}, {20, 33, blended},  // 13 up from the centre: inside the tip
        {20, 35, white},                       // 15 up: beyond it
        {33, 20, blended}, {6, 20, blended},   // the side tips
        {29, 29, white}, {10, 10, white},      // the bounding box's corners are not covered
        {25, 25, blended},                     // |dx| + |dy| = 10 < 14.1
    };
    for (const Probe& p : probes) EXPECT_EQ(r.getPixelAt(p.x, p.y), p.want) << p.x << "," << p.y;
}

TEST(RasterTest, ColourMultipliesRgbAndOpacityScalesAllFourChannels) {
    auto pixel = solid(1, 1, Color4B(200, 100, 50, 200));  // premultiplied
    struct Case {
        Color3B color;
        uint8_t opacity;
        Color4B want;
    };
    // Tint leaves alpha alone: red becomes 200 x 128 / 255 = 100 while alpha stays 200. Opacity
    // 128 halves the four channels to 100, 50, 25 and 100, which keeps colour within alpha.
    const Case cases[] = {
        {Color3B::WHITE, 255, Color4B(200, 100, 50, 200)},
        {Color3B(128, 255, 0), 255, Color4B(100, 100, 0, 200)},
        {Color3B::WHITE, 128, Color4B(100, 50, 25, 100)},
        {Color3B(100, 100, 100), 0, Color4B(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        Renderer r(1, 1);
        // DISABLE writes the tinted source itself, so the pixel read back shows the modulation
        // without any blending on top.
        r.drawTexture(pixel.get(), Rect(0, 0, 1, 1), AffineTransform::IDENTITY, c.color, c.opacity,
                      BlendFunc::DISABLE, false, false);
        EXPECT_EQ(r.getPixel(0, 0), c.want) << int(c.opacity);
    }
}

// result = src × sf + dst × df on all four channels, premultiplied.
TEST(RasterTest, BlendFunctionsOnKnownPixels) {
    using F = BlendFactor;
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B dst, src, want;
    };
    const Color4B blueOpaque(0, 0, 255, 255), halfRed(128, 0, 0, 128);
    // Each product is divided by 255 and rounded, and the sum is clamped. For "additive", red is
    // 100 x 128 / 255 = 50 plus 100, while alpha would be 64 + 255 and stops at 255. For "under
    // the destination", the source is weighted by 255 - 128 = 127, so it fills just what the
    // destination leaves open.
    const Case cases[] = {
        {"default over opaque", {F::ONE, F::ONE_MINUS_SRC_ALPHA}, blueOpaque, halfRed, Color4B(128, 0, 127, 255)},
        {"default over clear", {F::ONE, F::ONE_MINUS_SRC_ALPHA}, Color4B(), halfRed, halfRed},
        {"copy", {F::ONE, F::ZERO}, blueOpaque, halfRed, halfRed},
        {"copy of clear", {F::ONE, F::ZERO}, blueOpaque, Color4B(), Color4B()},
        {"mask multiplies all four", {F::DST_COLOR, F::ZERO}, Color4B(200, 100, 50, 200),
         Color4B(128, 255, 0, 128), Color4B(100, 100, 0, 100)},
        {"mask where clear", {F::DST_COLOR, F::ZERO}, Color4B(200, 100, 50, 200), Color4B(), Color4B()},
        {"erase by alpha, opaque brush", {F::ZERO, F::ONE_MINUS_SRC_ALPHA}, Color4B(200, 100, 50, 200),
         Color4B(0, 0, 0, 255), Color4B()},
        {"erase by alpha, half brush", {F::ZERO, F::ONE_MINUS_SRC_ALPHA}, Color4B(200, 100, 50, 200),
         Color4B(0, 0, 0, 128), Color4B(100, 50, 25, 100)},
        {"erase by colour, white brush", {F::ZERO, F::ONE_MINUS_SRC_COLOR}, blueOpaque,
         Color4B(255, 255, 255, 255), Color4B(0, 0, 0, 0)},
        {"erase by colour, clear brush", {F::ZERO, F::ONE_MINUS_SRC_COLOR}, blueOpaque, Color4B(), blueOpaque},
        // The colour factors use alpha on the alpha channel: a black opaque brush clears
        // alpha only.
        {"erase by colour, black brush", {F::ZERO, F::ONE_MINUS_SRC_COLOR}, blueOpaque,
         Color4B(0, 0, 0, 255), Color4B(0, 0, 255, 0)},
        {"additive", {F::SRC_ALPHA, F::ONE}, Color4B(100, 100, 100, 255), Color4B(100, 0, 0, 128),
         Color4B(150, 100, 100, 255)},
        {"under the destination", {F::ONE_MINUS_DST_ALPHA, F::ONE}, Color4B(0, 0, 128, 128),
         Color4B(255, 0, 0, 255), Color4B(127, 0, 128, 255)},
        {"src colour times dst alpha", {F::SRC_COLOR, F::DST_ALPHA}, Color4B(0, 0, 0, 51),
         Color4B(255, 51, 0, 255), Color4B(255, 10, 0, 255)},
        {"inverted destination", {F::ONE_MINUS_DST_COLOR, F::ZERO}, Color4B(255, 0, 51, 255),
         Color4B(255, 255, 255, 255), Color4B(0, 255, 204, 0)},
        {"dst alpha gated copy", {F::DST_ALPHA, F::ONE_MINUS_DST_ALPHA}, Color4B(0, 0, 0, 0),
         Color4B(90, 90, 90, 90), Color4B(0, 0, 0, 0)},
        {"src alpha over", {F::SRC_ALPHA, F::ONE_MINUS_SRC_ALPHA}, Color4B(0, 0, 0, 0),
         Color4B(255, 255, 255, 255), Color4B(255, 255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer r(1, 1);
        // The first draw plants the destination by plain copy and the second applies the blend
        // under test. The temporary RefPtr lives until the end of the statement, so the texture
        // outlasts the call.
        r.drawTexture(solid(1, 1, c.dst).get(), Rect(0, 0, 1, 1), AffineTransform::IDENTITY,
                      Color3B::WHITE, 255, BlendFunc::DISABLE, false, false);
        r.drawTexture(solid(1, 1, c.src).get(), Rect(0, 0, 1, 1), AffineTransform::IDENTITY,
                      Color3B::WHITE, 255, c.blend, false, false);
        EXPECT_EQ(r.getPixel(0, 0), c.want);
    }
}

// A sprite at opacity 0 is a source of zeros: the blends that keep the destination for it
// leave the pixel, the others still clear or scale it.
TEST(RasterTest, ATransparentSpriteBlendsAsASourceOfZeros) {
    using F = BlendFactor;
    struct Case {
        BlendFunc blend;
        Color4B want;
    };
    const Color4B dst(200, 100, 50, 200);
    // Leaving early at opacity 0 would satisfy the first three cases and break the rest. The last
    // one scales the destination by its own alpha: 200 x 200 / 255 = 157, 100 x 200 / 255 = 78 and
    // 50 x 200 / 255 = 39.
    const Case cases[] = {
        {{F::ONE, F::ONE_MINUS_SRC_ALPHA}, dst},
        {{F::SRC_ALPHA, F::ONE}, dst},
        {{F::ZERO, F::ONE_MINUS_SRC_COLOR}, dst},
        {{F::ONE, F::ZERO}, Color4B()},
        {{F::DST_COLOR, F::ZERO}, Color4B()},
        {{F::ZERO, F::DST_ALPHA}, Color4B(157, 78, 39, 157)},
    };
    for (const Case& c : cases) {
        Renderer r(1, 1);
        r.drawTexture(solid(1, 1, dst).get(), Rect(0, 0, 1, 1), AffineTransform::IDENTITY,
                      Color3B::WHITE, 255, BlendFunc::DISABLE, false, false);
        // The texture is opaque white, so a channel that escaped the zero opacity would stand out.
        r.drawTexture(solid(1, 1, Color4B(255, 255, 255, 255)).get(), Rect(0, 0, 1, 1),
                      AffineTransform::IDENTITY, Color3B::WHITE, 0, c.blend, false, false);
        EXPECT_EQ(r.getPixel(0, 0), c.want) << int(c.blend.src) << ", " << int(c.blend.dst);
    }
}

// Solid quads take straight colour; a clear writes its values as they are, like a GL clear.
TEST(RasterTest, SolidQuadsPremultiplyTheirColourAndClearsDoNot) {
    Renderer r(2, 1);
    // Straight red at alpha 128 is stored as 255 x 128 / 255 = 128; over a clear pixel the default
    // blend then leaves it unchanged.
    r.drawSolid(eng::Size(1, 1), AffineTransform::IDENTITY, Color4B(255, 0, 0, 128));
    r.drawSolid(eng::Size(1, 1), AffineTransform::translation(1, 0), Color4B(0, 255, 0, 255),
                BlendFunc::DISABLE);
    EXPECT_EQ(r.getPixel(0, 0), Color4B(128, 0, 0, 128));
    EXPECT_EQ(r.getPixel(1, 0), Color4B(0, 255, 0, 255));

    // Half of full scale becomes 128 in both channels. If the clear premultiplied, blue would come
    // out near 64.
    r.clear(eng::Color4F(0, 0, 0.5f, 0.5f));
    EXPECT_EQ(r.getPixel(0, 0), Color4B(0, 0, 128, 128));
    EXPECT_EQ(r.getPixel(1, 0), Color4B(0, 0, 128, 128));
}

TEST(RasterTest, DrawsNothingForDegenerateOrSkippedInput) {
    auto red = solid(4, 4, Color4B(255, 0, 0, 255));
    auto empty = Texture2D::createEmpty("gone.png");
    // Runs one draw on a clear target of its own and reports whether any pixel gained alpha, so no
    // case sees the output of another.
    auto draws = [&](auto&& draw) {
        Renderer r(8, 8);
        draw(r);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (r.getPixel(x, y).a) return true;
        return false;
    };
    EXPECT_FALSE(draws([&](Renderer& r) { r.drawTexture(nullptr, AffineTransform::IDENTITY); }));
    EXPECT_FALSE(draws([&](Renderer& r) { r.drawTexture(empty, AffineTransform::IDENTITY); }));
    // A zero scale makes the determinant 0, so pixels cannot be mapped back into the quad.
    EXPECT_FALSE(draws([&](Renderer& r) { r.drawTexture(red.get(), AffineTransform::scale(0, 1)); }));
    // Four pixels wide from x = -20, the quad ends at -16, left of the target.
    EXPECT_FALSE(draws([&](Renderer& r) { r.drawTexture(red.get(), AffineTransform::translation(-20, 3)); }));
    EXPECT_FALSE(draws([&](Renderer& r) { r.drawTexture(red.get(), AffineTransform::translation(NAN, 0)); }));
    EXPECT_FALSE(draws([&](Renderer& r) { r.drawTexture(red.get(), AffineTransform::translation(100000, 100000)); }));
    EXPECT_FALSE(draws([&](Renderer& r) {
        // The skip is set on the target and before the draw, and it is matched by texture: the
        // same picture would otherwise cover 16 pixels.
        r.setSkippedTexture(red.get());
        r.drawTexture(red.get(), AffineTransform::IDENTITY);
    }));
    // Partly outside, or vast: clipped, not refused.
    EXPECT_TRUE(draws([&](Renderer& r) { r.drawTexture(red.get(), AffineTransform::translation(-2, 6)); }));
    // The determinant here is about 1e60, beyond the range of a float, yet the sheared quad does
    // cover the target and has to be drawn.
    EXPECT_TRUE(draws([&](Renderer& r) { r.drawTexture(red.get(), AffineTransform{1e30f, 0, -1e30f, 1e30f, 0, 0}); }));
    // This stays after the draws: an autoreleased object with no other owner dies here, and the
    // lambdas above use a raw pointer.
    eng::AutoreleasePool::current().drain();
}

// The drawing rule on random draws over a random background: a pixel is covered when its
// centre, mapped back into the quad, lies inside; it then shows the nearest texel, tinted,
// blended by result = src × sf + dst × df. Quads are turned (also by exact right angles),
// scaled, mirrored and placed at fractional offsets, some wider than a row is gathered at
// once; texture rects may reach past the texture. Pixels whose centre lies within a hair
// of an edge or of a texel border are left out, since there rounding decides.
TEST(RasterTest, EveryPixelShowsTheTexelUnderItsCentre) {
    using F = BlendFactor;
    // A fixed seed repeats the same draws on each run with a given standard library; another
    // library's distributions may yield other values. Adding or moving a random call changes the
    // draws after it.
    std::mt19937 rng(1234567);
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const BlendFunc blends[] = {BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::DISABLE, BlendFunc::ADDITIVE,
                                {F::ZERO, F::ONE_MINUS_SRC_ALPHA}};
    auto factor = [](F f, const int* s) {
        switch (f) {
            case F::ZERO: return 0;
            case F::ONE: return 255;
            case F::SRC_ALPHA: return s[3];
            case F::ONE_MINUS_SRC_ALPHA: return 255 - s[3];
            // Adding a blend with another factor to the list above fails loudly here until this
            // function can calculate it.
            default: ADD_FAILURE() << "factor not used here"; return 0;
        }
    };
    int checked = 0;
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE("draw " + std::to_string(n));
        const int tw = whole(1, 12), th = whole(1, 12);
        std::vector<Color4B> texels;
        for (int i = 0; i < tw * th; ++i) {
            // Clear, opaque and partly transparent texels are equally likely. Colours are drawn
            // from 0 to a, so they stay premultiplied.
            const int pick = whole(0, 2);
            const uint8_t a = pick == 0 ? 0 : pick == 1 ? 255 : uint8_t(whole(1, 254));
            texels.push_back(Color4B(uint8_t(whole(0, a)), uint8_t(whole(0, a)), uint8_t(whole(0, a)), a));
        }
        auto tex = texture(tw, th, texels);
        // One draw in ten uses a 700 x 3 target to get long rows; the others stay within 48 x 48.
        const bool wide = n % 10 == 0;
        Renderer r(wide ? 700 : whole(1, 48), wide ? 3 : whole(1, 48));
        std::vector<Color4B> background;
        uint8_t* px = r.getMutableData();
        for (int i = 0; i < r.width() * r.height(); ++i) {
            for (int ch = 0; ch < 4; ++ch) px[i * 4 + ch] = uint8_t(whole(0, 255));
            // Read back after the four bytes of the pixel are written. Index i counts from the top
            // row in both the raw data and getPixel, which fixes the order of background.
            background.push_back(r.getPixel(i % r.width(), i / r.width()));
        }

        Rect rect(0, 0, float(tw), float(th));
        // About a third of the draws take a part of the texture. The origin may be -2 and the
        // width as large as tw, so the rect can hang over on either side.
        if (whole(0, 2) == 0) rect = Rect(float(whole(-2, tw - 1)), float(whole(-2, th - 1)), float(whole(1, tw)), float(whole(1, th)));
        const int turn = whole(0, 3);
        const double angle = turn == 0 ? 0 : turn == 1 ? 90.0 * whole(1, 3) : real(0, 360);
        // A negative factor mirrors. Sizes of at least 0.3 keep the determinant, which equals sx
        // times sy, away from 0, as the inverse below divides by it.
        double sx = real(0.3, 3) * (whole(0, 1) ? 1 : -1), sy = real(0.3, 3) * (whole(0, 1) ? 1 : -1);
        // Stretches the rect to 690 pixels; without a turn it then runs from x = 2 to x = 692 in
        // the 700 wide target.
        if (wide) sx = 690.0 / rect.size.width;
        // Rounding gives exact 0 and 1 for right angles. The cosine of 90 degrees comes out as a
        // tiny nonzero number otherwise, and the quad would be very slightly skewed.
        const float cs = turn == 1 ? float(std::lround(std::cos(angle * M_PI / 180))) : float(std::cos(angle * M_PI / 180));
        const float sn = turn == 1 ? float(std::lround(std::sin(angle * M_PI / 180))) : float(std::sin(angle * M_PI / 180));
        const AffineTransform m{float(cs * sx), float(-sn * sx), float(sn * sy), float(cs * sy),
                                float(wide ? 2 : real(-10, 40)), float(wide ? 0.3 : real(-10, 40))};
        const Color3B color = whole(0, 2) ? Color3B::WHITE : Color3B(uint8_t(whole(0, 255)), uint8_t(whole(0, 255)), uint8_t(whole(0, 255)));
        const uint8_t opacity = whole(0, 2) ? 255 : uint8_t(whole(0, 255));
        const BlendFunc blend = blends[whole(0, 3)];
        const bool flipX = whole(0, 1), flipY = whole(0, 1);
        r.drawTexture(tex.get(), rect, m, color, opacity, blend, flipX, flipY);

        const double w = rect.size.width, h = rect.size.height;
        // Calculated in double from the float values the renderer was given, so the reference adds
        // little rounding of its own.
        const double det = double(m.a) * m.d - double(m.b) * m.c;
        const int cols = std::max(1, int(std::ceil(w))), rows = std::max(1, int(std::ceil(h)));
        const int left = int(std::floor(rect.origin.x)), top = int(std::floor(rect.origin.y));
        auto nearInteger = [](double v) { return std::abs(v - std::round(v)) < 1e-7; };
        for (int y = 0; y < r.height(); ++y) {
            for (int x = 0; x < r.width(); ++x) {
                const double px0 = x + 0.5 - m.tx, py0 = y + 0.5 - m.ty;
                // Inverts the transform at the pixel's centre. With a plain scale of 2, the
                // determinant is 4, and an offset of 3 from the origin gives u = 2 x 3 / 4 = 1.5.
                const double u = (m.d * px0 - m.c * py0) / det, v = (-m.b * px0 + m.a * py0) / det;
                // v grows upwards while texel rows grow downwards, hence h - v: in a quad 2 high,
                // v = 0.5 gives 1.5, the lower row. Flipping y cancels that reversal.
                const double tu = flipX ? w - u : u, tv = flipY ? v : h - v;
                if (nearInteger(u) || nearInteger(v) || nearInteger(u - w) || nearInteger(v - h) || nearInteger(tu) ||
                    nearInteger(tv))
                    continue;
                // background starts at the top row and y at the bottom, so y = 0 reads the last
                // row stored.
                const Color4B before = background[size_t((r.height() - 1 - y) * r.width() + x)];
                Color4B want = before;
                // The lower edges belong to the quad and the upper ones do not, the rule that lets
                // neighbours meet without sharing a pixel.
                if (u >= 0 && v >= 0 && u < w && v < h) {
                    const int col = std::clamp(int(tu), 0, cols - 1) + left, row = std::clamp(int(tv), 0, rows - 1) + top;
                    // A texel outside the texture is clear but still takes part in the blend:
                    // under DISABLE it wipes the pixel instead of leaving it alone.
                    const Color4B t = col < 0 || row < 0 || col >= tw || row >= th ? Color4B() : texels[size_t(row * tw + col)];
                    const int tint[3] = {color.r, color.g, color.b};
                    int s[4], d[4] = {before.r, before.g, before.b, before.a};
                    const uint8_t tc[4] = {t.r, t.g, t.b, t.a};
                    // Tint and opacity are applied with a single rounding; 65025 is 255 x 255. A
                    // channel of 1 with both at 128 gives 0.25 and so 0, while rounding after each
                    // step would give 1.
                    for (int ch = 0; ch < 3; ++ch) s[ch] = int(std::lround(tc[ch] * tint[ch] * opacity / 65025.0));
                    // Tint has no part in alpha, so one division by 255 is enough.
                    s[3] = int(std::lround(t.a * opacity / 255.0));
                    uint8_t out[4];
                    for (int ch = 0; ch < 4; ++ch) {
                        const int sum = s[ch] * factor(blend.src, s) + d[ch] * factor(blend.dst, s);
                        out[ch] = uint8_t(std::min(255L, std::lround(sum / 255.0)));
                    }
                    want = Color4B(out[0], out[1], out[2], out[3]);
                }
                // Pixels outside the quad are counted and compared too, which catches drawing
                // beyond the edges.
                ++checked;
                ASSERT_EQ(r.getPixelAt(x, y), want) << "pixel " << x << "," << y;
            }
        }
    }
    // Guards against a test that passes by skipping. The 30 wide targets hold just 63000 pixels,
    // so the smaller ones have to contribute as well.
    EXPECT_GT(checked, 100000) << "the draws must cover a fair sample";
}

TEST(RasterTest, CurrentTargetIsTheInnermostLiveOne) {
    // The stack of targets is shared by the whole process, so the test empties it before relying
    // on its contents.
    Renderer::resetCurrent();
    Renderer outer(1, 1);
    {
        Renderer inner(1, 1);
        Renderer::pushCurrent(&outer);
        Renderer::pushCurrent(&inner);
        EXPECT_EQ(Renderer::getCurrent(), &inner);
        Renderer::removeCurrent(&outer);  // ended out of order
        EXPECT_EQ(Renderer::getCurrent(), &inner);
        // The stack is now inner, then outer on top, so the destruction at the closing brace has
        // to take out an entry from underneath.
        Renderer::pushCurrent(&outer);
    }
    // The inner target left the stack when it was destroyed.
    EXPECT_EQ(Renderer::getCurrent(), &outer);
    // Only outer was left, so the null that follows also shows that no stale entry for the
    // destroyed inner target stayed below it.
    Renderer::popCurrent();
    EXPECT_EQ(Renderer::getCurrent(), nullptr);
    Renderer::popCurrent();  // harmless
}

}  // namespace
