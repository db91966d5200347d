#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Random.h"
#include "levels/donut/Phase2_Part1.h"
#include "levels/donut/Phase2_Part2.h"
#include "levels/donut/Phase2_Part3.h"
#include "levels/donut/Phase2_Part4.h"
#include "tests/game/shell/BaseScreenTestKit.h"

namespace {

// No picture of the donut scenes and no sound file: every sprite is empty (nothing can be
// hit) and every sound plays until stopped.
using MissingArtTest = sh2::ScreenFixture;

TEST_F(MissingArtTest, EachSceneRunsOnWithoutItsPicturesAndSounds) {
    struct Case {
        std::function<eng::Scene*()> make;
        const char* voice;
    };
    const Case cases[] = {
        {Phase2_Part1::createScene,
         "Donuts are the best way to add smile on someones face have you ordered your one "
         "today.mp3"},
        {Phase2_Part2::createScene,
         "In order to make proper use of rolling pan drag it up and down.mp3"},
        {Phase2_Part3::createScene, "Select a donut mold to make nice shapes.mp3"},
        {Phase2_Part4::createScene, "To cook it quickly use the automatic frier.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voice);
        audio()->clearEvents();
        const double t0 = now();
        runScene(c.make());
        auto* s = screen<PartScene>();
        ASSERT_NE(s, nullptr);
        advance(1.05);
        const auto voice = effectsOf(c.voice);
        ASSERT_EQ(voice.size(), 1u);
        EXPECT_NEAR(voice[0].time - t0, 1.0, 1.5 / 60);
        // Touches everywhere but on the level button, drags and tilts for 20 s.
        eng::Random::seed(5);
        for (int i = 0; i < 200; ++i) {
            const float x = float(eng::arc4random() % 768);
            const float y = 150 + float(eng::arc4random() % 874);
            touchBegin(0, x, y);
            touchMove(0, 768 - x, 1024 - y);
            tilt(-2.0, 0, 0);
            touchEnd(0, 768 - x, 1024 - y);
            advance(0.1);
        }
        EXPECT_EQ(screen<PartScene>(), s) << "nothing led out of the scene";
    }
    expectOnlyRunningSceneAlive();
}

}  // namespace
