// A render texture keeps one buffer: its texture is the drawing target itself, stored
// upright and read bottom up. Seen from outside it is the texture a copy of the drawing,
// flipped, would be.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/BlendFunc.h"
#include "engine/core/Sprite.h"
#include "engine/core/draw/Renderer.h"
#include "engine/image/Texture2D.h"
#include "engine/render/RenderTexture.h"
#include "tests/support/EngineFixture.h"

using namespace eng;

namespace {

class RenderTextureStoreTest : public EngineFixture {
protected:
    // A render texture of w x h holding random premultiplied pixels, drawn by a copy blend.
    RenderTexture* randomPicture(int w, int h, std::mt19937& rng) {
        std::vector<uint8_t> px;
        for (int i = 0; i < w * h; ++i) {
            const uint8_t a = uint8_t(rng() % 3 == 0 ? 255 : rng());
            px.insert(px.end(), {uint8_t(rng() % (a + 1u)), uint8_t(rng() % (a + 1u)),
                                 uint8_t(rng() % (a + 1u)), a});
        }
        RefPtr<Texture2D> source(Texture2D::createWithData(px, w, h));
        Sprite* sprite = Sprite::createWithTexture(source.get());
        sprite->setPosition(w / 2.0f, h / 2.0f);
        sprite->setBlendFunc(BlendFunc::DISABLE);
        RenderTexture* rt = RenderTexture::create(w, h);
        rt->begin();
        sprite->visit();
        rt->end();
        return rt;
    }

    // A plain texture (stored top row first) of the render texture's texture, pixel by
    // pixel as it reports them.
    static RefPtr<Texture2D> plainCopy(const Texture2D* t) {
        std::vector<uint8_t> px;
        for (int row = 0; row < t->getPixelsHigh(); ++row)
            for (int x = 0; x < t->getPixelsWide(); ++x) {
                const Color4B c = t->getPixel(x, row);
                px.insert(px.end(), {c.r, c.g, c.b, c.a});
            }
        return RefPtr<Texture2D>(
            Texture2D::createWithData(px, t->getPixelsWide(), t->getPixelsHigh()));
    }
};

// The texture's rows run bottom first: texture row r is the drawing's row r from the bottom.
TEST_F(RenderTextureStoreTest, TheTextureHoldsTheDrawingBottomRowFirst) {
    std::mt19937 rng(11);
    RenderTexture* rt = randomPicture(7, 5, rng);
    ASSERT_TRUE(rt->getTexture()->isStoredBottomUp());
    int wrong = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) wrong += rt->getTexture()->getPixel(x, y) != rt->getPixel(x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(rt->getTexture()->getPixel(7, 0), Color4B());
    EXPECT_EQ(rt->getTexture()->getPixel(0, -1), Color4B());
}

// Drawn anywhere, under any turn, scale, mirror, tint, blend or texture rect (some reaching
// past the picture), the render texture's texture gives the same pixels as a plain texture
// of the same picture.
TEST_F(RenderTextureStoreTest, ItsTextureDrawsAsAPlainTextureOfThePictureWould) {
    std::mt19937 rng(2024);
    auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const BlendFunc blends[] = {BlendFunc::ALPHA_PREMULTIPLIED,
                                BlendFunc::DISABLE,
                                {BlendFactor::DST_COLOR, BlendFactor::ZERO}};
    for (int n = 0; n < 120; ++n) {
        SCOPED_TRACE("draw " + std::to_string(n));
        const int tw = whole(1, 40), th = whole(1, 40);
        RenderTexture* rt = randomPicture(tw, th, rng);
        const RefPtr<Texture2D> plain = plainCopy(rt->getTexture());

        Rect rect(0, 0, float(tw), float(th));
        if (whole(0, 2) == 0)
            rect = Rect(float(whole(-3, tw - 1)), float(whole(-3, th - 1)), float(whole(1, tw)),
                        float(whole(1, th)));
        const double angle = whole(0, 1) ? 0 : real(0, 360);
        const double sx = real(0.4, 2.5) * (whole(0, 1) ? 1 : -1),
                     sy = real(0.4, 2.5) * (whole(0, 1) ? 1 : -1);
        const float cs = float(std::cos(angle * M_PI / 180)),
                    sn = float(std::sin(angle * M_PI / 180));
        const AffineTransform m{float(cs * sx), float(-sn * sx),     float(sn * sy),
                                float(cs * sy), float(real(-5, 40)), float(real(-5, 40))};
        const Color3B color =
            whole(0, 1) ? Color3B::WHITE : Color3B(uint8_t(whole(0, 255)), 200, 90);
        const uint8_t opacity = whole(0, 1) ? 255 : uint8_t(whole(1, 255));
        const BlendFunc blend = blends[whole(0, 2)];
        const bool flipX = whole(0, 1), flipY = whole(0, 1);

        Renderer fromRt(48, 48), fromPlain(48, 48);
        for (Renderer* r : {&fromRt, &fromPlain}) r->clear(Color4F(0.2f, 0.4f, 0.6f, 0.8f));
        fromRt.drawTexture(rt->getTexture(), rect, m, color, opacity, blend, flipX, flipY);
        fromPlain.drawTexture(plain.get(), rect, m, color, opacity, blend, flipX, flipY);
        EXPECT_EQ(fromRt.pixels(), fromPlain.pixels());
    }
}

// One buffer: what is drawn shows in the texture at once, before end(), and a clear too.
TEST_F(RenderTextureStoreTest, TheTextureShowsTheDrawingAsItIsMade) {
    RenderTexture* rt = RenderTexture::create(2, 2);
    rt->beginWithClear(0, 0, 1, 1);
    EXPECT_EQ(rt->getTexture()->getPixel(1, 1), Color4B(0, 0, 255, 255));
    rt->end();
    rt->clear(1, 0, 0, 1);
    EXPECT_EQ(rt->getTexture()->getPixel(0, 0), Color4B(255, 0, 0, 255));
}

// A copy of the drawing target owns its pixels: later drawing does not reach it.
TEST_F(RenderTextureStoreTest, ACopyOfTheTargetKeepsItsOwnPixels) {
    RenderTexture* rt = RenderTexture::create(3, 2);
    rt->clear(0, 1, 0, 1);
    Renderer copy = rt->getRenderer();
    rt->clear(0, 0, 0, 0);
    EXPECT_EQ(copy.getPixel(2, 1), Color4B(0, 255, 0, 255));
    EXPECT_EQ(rt->getPixel(2, 1), Color4B());
    copy.clear(Color4F(1, 1, 1, 1));
    EXPECT_EQ(rt->getPixel(0, 0), Color4B());
}

// A target drawing into a store draws nothing once the store no longer has its size.
TEST_F(RenderTextureStoreTest, ATargetWhoseStoreChangedSizeDrawsNothing) {
    std::vector<uint8_t> store(4 * 4 * 4, 0);
    Renderer target(store, 4, 4);
    target.clear(Color4F(1, 0, 0, 1));
    EXPECT_EQ(target.getPixel(3, 3), Color4B(255, 0, 0, 255));
    store.assign(4, 7);
    target.clear(Color4F(0, 1, 0, 1));
    target.drawSolid(Size(4, 4), AffineTransform::IDENTITY, Color4B(0, 0, 255, 255));
    EXPECT_EQ(store, std::vector<uint8_t>(4, 7));
    EXPECT_EQ(target.getData(), nullptr);
    EXPECT_EQ(target.getPixel(0, 0), Color4B());
}

}  // namespace
