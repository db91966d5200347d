#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ConeChainKit.h"
#include "levels/snow_cone/Phase4_Part2.h"
#include "levels/snow_cone/Phase4_Part3.h"
#include "levels/snow_cone/Phase4_Part4.h"

namespace {

constexpr double kNear = 1.5 / 60;

using ChainExitTest = cone::ChainFixture;

// The level button of the cone, shape and juice scenes: the opening voice plays on, the
// click, the dispatcher off, 0.3 s later the interstitial (no banner) and a 0.1 s fade to the
// level select.
TEST_F(ChainExitTest, TheLevelButtonKeepsSoundsAndLeavesForTheLevelSelect) {
    struct Case {
        const char* name;
        std::function<BaseScreen*()> open;
        const char* voice;
    };
    const Case cases[] = {
        {"Phase4_Part2", [this] { return open<Phase4_Part2>(); }, "Select a nice cone.mp3"},
        {"Phase4_Part3", [this] { return open<Phase4_Part3>(); },
         "Select your favourite shape.mp3"},
        {"Phase4_Part4", [this] { return open<Phase4_Part4>(); },
         "Make your cone more intresting by adding varities of juice.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseScreen* s = c.open();
        ASSERT_NE(s, nullptr);
        advance(1.1);
        const unsigned voice = lastIdOf(c.voice);
        ASSERT_TRUE(audio()->isEffectPlaying(voice));
        // The voice's lock would keep the tap from the scene: the button is tested as such.
        s->EnableTouch();
        clearCalls();
        audio()->clearEvents();
        const double t = now();
        tapAt(s->getLevelButton()->getPosition());
        EXPECT_TRUE(audio()->isEffectPlaying(voice));
        EXPECT_TRUE(events(eng::AudioEvent::Kind::StopAllEffects).empty());
        EXPECT_NEAR(playedAt("other button.mp3", t), t, kNear);
        EXPECT_FALSE(dispatcherOn());
        expectLevelSelectAfter(t, false);
    }
}

}  // namespace
