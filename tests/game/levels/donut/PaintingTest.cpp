#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DecorationFixture.h"
#include "engine/render/RenderTexture.h"

using eng::AudioEvent;
using eng::Color4B;
using eng::Vec2;

namespace {

class PaintingTest : public donut::DecorationFixture {
protected:
    // The scene at `stage` (1 icing, 2 toppings) with item 1 picked.
    Phase2_Part6* painting(int stage) {
        Phase2_Part6* s = open6();
        toStage(s, stage);
        tapNode(item(s, 1));
        return s;
    }
    // The painted pixels, premultiplied, row by row from the bottom.
    std::vector<Color4B> pixels(Phase2_Part6* s) const {
        const eng::RenderTexture* rt = s->getPaintedLayer();
        std::vector<Color4B> out;
        for (int y = 0; y < rt->getPixelsHigh(); ++y)
            for (int x = 0; x < rt->getPixelsWide(); ++x) out.push_back(rt->getPixel(x, y));
        return out;
    }
    // Every pixel that differs between two pictures lies in the 18 x 18 square around `at`
    // and every pixel of that square differs; the count of differing pixels.
    int changedOnlyUnder(const std::vector<Color4B>& before, const std::vector<Color4B>& after,
                         const Vec2& at) const {
        int changed = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i] == before[i]) continue;
            ++changed;
            const int x = int(i % 768), y = int(i / 768);
            EXPECT_LE(std::abs(x + 0.5f - at.x), 9) << x << "," << y;
            EXPECT_LE(std::abs(y + 0.5f - at.y), 9) << x << "," << y;
        }
        return changed;
    }
};

// One tap stamps the brush once: exactly the 18 x 18 pixels under it change, to the result of
// {ONE, ONE_MINUS_SRC_ALPHA}: over nothing the brush's own premultiplied colour, over that
// colour again src + dst * (1 - src alpha).
TEST_F(PaintingTest, AStampChangesExactlyThePixelsUnderItWithTheBlendResult) {
    Phase2_Part6* s = painting(1);
    const Vec2 at(300, 600);
    auto before = pixels(s);
    tapAt(s, at);
    auto after = pixels(s);
    EXPECT_EQ(changedOnlyUnder(before, after, at), 18 * 18);
    const Color4B once = s->getPaintedLayer()->getPixel(300, 600);
    EXPECT_EQ(once, Color4B(128, 0, 0, 128)) << "(255, 0, 0, 128) premultiplied";

    before = after;
    tapAt(s, at);
    after = pixels(s);
    EXPECT_EQ(changedOnlyUnder(before, after, at), 18 * 18);
    const Color4B twice = s->getPaintedLayer()->getPixel(300, 600);
    const float expected = 128 + 128 * (1 - 128 / 255.0f);  // 191.75
    EXPECT_NEAR(twice.r, expected, 1);
    EXPECT_NEAR(twice.a, expected, 1);
    EXPECT_EQ(twice.g, 0);
}

// An icing swipe stamps once per unit of the way, a continuous line; a topping swipe stamps
// only where the last stamp lies more than 30 away.
TEST_F(PaintingTest, IcingSwipesAreContinuousAndToppingsStampEveryThirtyOne) {
    struct Case {
        int stage;
        std::vector<int> paintedX, emptyX;  // along y 600
        float lastStampX;
    };
    const Case cases[] = {
        {1, {191, 200, 215, 250, 290, 307}, {189, 309}, 200},
        {2, {191, 208, 222, 239, 253, 270, 284, 301}, {189, 215, 245, 277, 305}, 293},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        Phase2_Part6* s = painting(c.stage);
        downAt(s, Vec2(200, 600));
        moveAt(s, Vec2(300, 600));
        upAt(s, Vec2(300, 600));
        const eng::RenderTexture* rt = s->getPaintedLayer();
        for (int x : c.paintedX) EXPECT_NE(rt->getPixel(x, 600).a, 0) << x;
        for (int x : c.emptyX) EXPECT_EQ(rt->getPixel(x, 600).a, 0) << x;
        EXPECT_FLOAT_EQ(s->getLastStamp().x, c.lastStampX);
        EXPECT_EQ(s->getLastPoint(), Vec2(300, 600));
    }
}

// Over the panel (below y 209) nothing is painted and the last point stays, so coming back up
// within the touch joins the stroke there; a later touch never joins an earlier stroke, also
// when it begins on the panel.
TEST_F(PaintingTest, PaintingStaysAboveThePanelAndStrokesBelongToOneTouch) {
    Phase2_Part6* s = painting(1);
    downAt(s, Vec2(300, 400));
    moveAt(s, Vec2(300, 150));
    EXPECT_EQ(s->getLastPoint(), Vec2(300, 400));
    const auto before = pixels(s);
    moveAt(s, Vec2(300, 208));
    EXPECT_EQ(pixels(s), before) << "y 208 is still the panel";
    moveAt(s, Vec2(300, 260));
    EXPECT_NE(s->getPaintedLayer()->getPixel(300, 300).a, 0) << "joined from (300, 400)";
    upAt(s, Vec2(300, 260));
    for (int y = 0; y < 209 - 9; ++y) EXPECT_EQ(s->getPaintedLayer()->getPixel(300, y).a, 0) << y;

    // A new touch begun on the panel (on item 2) and dragged up starts where it comes above.
    const auto previous = pixels(s);
    eng::Sprite* second = item(s, 2);
    touchNode(second);
    EXPECT_EQ(s->getSelectedItem(), 2);
    moveAt(s, Vec2(600, 700));
    upAt(s, Vec2(600, 700));
    EXPECT_EQ(changedOnlyUnder(previous, pixels(s), Vec2(600, 700)), 18 * 18);

    // At the pieces stage a drag paints nothing.
    toStage(s, 3);
    tapNode(item(s, 1));
    const auto atPieces = pixels(s);
    downAt(s, Vec2(100, 800));
    moveAt(s, Vec2(200, 800));
    upAt(s, Vec2(200, 800));
    EXPECT_EQ(pixels(s), atPieces);
}

// While painting the rub sound plays at most once in 0.73 s, the level button hides, and the
// lift stops the sound and shows the button.
TEST_F(PaintingTest, TheRubSoundKeepsItsGate) {
    Phase2_Part6* s = painting(1);
    audio()->clearEvents();
    downAt(s, Vec2(200, 600));
    const double t0 = now();
    for (int i = 1; i <= 100; ++i) {
        moveAt(s, Vec2(200.0f + float(i % 2) * 3, 600));
        frames(1);
    }
    const auto rubs = effectsOf("Icing cream Put rub.mp3");
    ASSERT_EQ(rubs.size(), 3u);
    EXPECT_NEAR(rubs[0].time - t0, 0, 1e-9);
    EXPECT_NEAR(rubs[1].time - t0, 0.75, 1.5 * frame());
    EXPECT_NEAR(rubs[2].time - t0, 1.5, 2.5 * frame());
    EXPECT_TRUE(s->isRubGateClosed());
    EXPECT_FALSE(s->getLevelButton()->isVisible());
    upAt(s, Vec2(200, 600));
    EXPECT_NEAR(stopTimeOf(rubs[2].id), now(), 1e-9);
    EXPECT_TRUE(s->getLevelButton()->isVisible());
}

}  // namespace
