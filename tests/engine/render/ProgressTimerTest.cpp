/*
 * Checks the progress timer as a value, as the target of actions and as a picture. The fixture's
 * bar() puts a timer in a running scene, the tests then set its percentage directly or let an
 * action do so frame by frame, and pixels() draws the timer into a small target of its own to be
 * compared with text built by rows(). Timing rests on the first frame of an action counting as
 * elapsed 0, so a span of n frames needs n + 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/draw/Renderer.h"
#include "engine/render/ProgressFromTo.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/ProgressTo.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"

namespace eng {
namespace {

class ProgressTimerTest : public EngineFixture {
protected:
    // A bar over a 10 x 20 red picture, in a running scene.
    ProgressTimer* bar() {
        writePng(assetDir() + "bar.png", 10, 20, Color4B(255, 0, 0, 255));
        Scene* scene = Scene::create();
        runScene(scene);
        ProgressTimer* timer = ProgressTimer::create(Sprite::create("bar.png"));
        timer->setType(ProgressTimer::Type::BAR);
        timer->setMidpoint(Vec2(0, 0));
        // With the midpoint at the bottom left and change along y alone, the bar keeps its full
        // width and grows upwards. The position below is the centre of a 10 x 20 target, which a
        // full bar therefore fills exactly.
        timer->setBarChangeRate(Vec2(0, 1));
        timer->setPosition(Vec2(5, 10));
        scene->addChild(timer);
        return timer;
    }

    // The drawn pixels, as rows from the top of a 10 x 20 target: 'r' red, '.' empty.
    static std::string pixels(ProgressTimer* timer) {
        // A new target for each call keeps an earlier, fuller bar from showing through an emptier
        // one.
        Renderer target(10, 20);
        timer->visit(target, AffineTransform::IDENTITY);
        std::string out;
        for (int row = 0; row < 20; ++row) {
            for (int x = 0; x < 10; ++x) out += target.getPixel(x, row).a ? 'r' : '.';
            out += '\n';
        }
        return out;
    }

    static std::string rows(int empty, int filled, const std::string& emptyRow = "..........",
                            const std::string& filledRow = "rrrrrrrrrr") {
        std::string out;
        for (int i = 0; i < empty; ++i) out += emptyRow + "\n";
        for (int i = 0; i < filled; ++i) out += filledRow + "\n";
        return out;
    }
};

TEST_F(ProgressTimerTest, PercentageIsClamped) {
    ProgressTimer* timer = ProgressTimer::create(Sprite::create());
    // NaN needs its own case: comparisons with it are false, so a plain pair of range checks could
    // let it through.
    const std::pair<float, float> cases[] = {
        {-5, 0}, {0, 0}, {42.5f, 42.5f}, {100, 100}, {150, 100}, {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 100},
    };
    for (auto [in, out] : cases) {
        timer->setPercentage(in);
        EXPECT_EQ(timer->getPercentage(), out) << in;
    }
}

TEST_F(ProgressTimerTest, ProgressFromToRunsOverItsDurationAndEndsOnItsValue) {
    ProgressTimer* timer = bar();
    timer->runAction(ProgressFromTo::create(0.5, 20, 70));
    frames(1);  // first step: elapsed 0
    EXPECT_EQ(timer->getPercentage(), 20);
    // Fifteen frames of 1/60 s are 0.25 s, half the duration, hence 20 + 50 / 2 = 45.
    frames(15);
    EXPECT_NEAR(timer->getPercentage(), 45, 1e-3);
    frames(15);
    EXPECT_EQ(timer->getPercentage(), 70);
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);
}

TEST_F(ProgressTimerTest, ProgressActionsEndExactlyOnTheirEndValues) {
    struct Case {
        double duration;
        float from, to, end;
    };
    // The third case guards against rounding, as from + (to - from) need not give exactly 0.3f.
    // The fourth overshoots and is clamped to 100; the last has no duration and must still reach
    // 90.
    const Case cases[] = {{5, 0, 100, 100}, {0.3, 100, 0, 0}, {0.5, 0.1f, 0.3f, 0.3f}, {1, 60, 130, 100}, {0, 10, 90, 90}};
    for (const Case& c : cases) {
        ProgressTimer* timer = bar();
        timer->runAction(ProgressFromTo::create(c.duration, c.from, c.to));
        // The extra 0.05 s makes room for the first step, which adds no elapsed time.
        advance(c.duration + 0.05);
        EXPECT_EQ(timer->getPercentage(), c.end) << c.from << " -> " << c.to;
    }
}

TEST_F(ProgressTimerTest, ProgressToStartsFromTheCurrentPercentage) {
    ProgressTimer* timer = bar();
    timer->setPercentage(40);
    timer->runAction(ProgressTo::create(1, 90));
    // Elapsed is 30 frames, or 0.5 s, and the start is the 40 set above: 40 + 50 / 2 = 65.
    frames(31);
    EXPECT_NEAR(timer->getPercentage(), 65, 1e-3);
    frames(30);
    EXPECT_EQ(timer->getPercentage(), 90);

    // A plain sprite has no percentage, so the action must tolerate a target of another type; the
    // test passes by getting through the frames.
    Sprite* notATimer = Sprite::create("bar.png");
    timer->getParent()->addChild(notATimer);
    notATimer->runAction(ProgressTo::create(0.1, 50));  // harmless
    advance(0.2);

    auto* reversed = ProgressFromTo::create(2, 10, 80)->reverse();
    EXPECT_EQ(reversed->getFrom(), 80);
    EXPECT_EQ(reversed->getTo(), 10);
    EXPECT_EQ(reversed->getDuration(), 2);
}

TEST_F(ProgressTimerTest, ABarDrawsItsSpriteCroppedByThePercentage) {
    ProgressTimer* timer = bar();
    timer->setPercentage(25);  // from the bottom up: 5 of 20 rows
    EXPECT_EQ(pixels(timer), rows(15, 5));
    timer->setPercentage(0);
    EXPECT_EQ(pixels(timer), rows(20, 0));
    timer->setPercentage(100);
    EXPECT_EQ(pixels(timer), rows(0, 20));

    timer->setMidpoint(Vec2(1, 0));
    // 30 percent of 10 columns is 3, counted from the right edge because the midpoint's x is 1.
    timer->setBarChangeRate(Vec2(1, 0));  // from the right, full height
    timer->setPercentage(30);
    EXPECT_EQ(pixels(timer), rows(0, 20, "", ".......rrr"));

    timer->setType(ProgressTimer::Type::RADIAL);  // drawn whole while above 0
    EXPECT_EQ(pixels(timer), rows(0, 20));
}

}  // namespace
}  // namespace eng
