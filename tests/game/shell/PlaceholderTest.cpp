#include <functional>
#include <string>
#include <vector>

#include "IntroFixture.h"
#include "engine/core/Sprite.h"
#include "levels/snow_cone/Phase4_Part2.h"
#include "shell/Level_screen.h"

namespace {

using PlaceholderTest = sh3::IntroFixture;

struct FirstScene {
    const char* name;
    std::function<eng::Scene*()> make;
};

const std::vector<FirstScene>& firstScenes() {
    static const std::vector<FirstScene> scenes = {
        {"Phase4_Part2", Phase4_Part2::createScene},
    };
    return scenes;
}

// Each scene not built yet stands empty but for its level button, whose tap shows the interstitial
// and returns to the level select through a 0.1 s fade.
TEST_F(PlaceholderTest, EachFirstSceneOffersOnlyTheLevelButtonBackToTheLevelSelect) {
    for (const FirstScene& s : firstScenes()) {
        SCOPED_TRACE(s.name);
        audio()->clearEvents();
        clearCalls();
        runScene(s.make());
        auto* layer = screen<BaseScreen>();
        ASSERT_NE(layer, nullptr);
        eng::Sprite* button = layer->getLevelButton();
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->getParent(), layer);
        const eng::Vec2 view = viewPointOf(button);
        EXPECT_NEAR(view.x, 60, 0.5);
        EXPECT_GT(view.y, 0);  // on screen thanks to the tall-screen fit
        advance(2.0);
        EXPECT_TRUE(plays().empty());
        EXPECT_TRUE(callsOf("sendScreen").empty());

        const double tTap = now();
        tapNode(button);
        EXPECT_EQ(playedFiles(), std::vector<std::string>{"other button.mp3"});
        const double tFade = untilTransition<eng::TransitionFade>(1.0);
        EXPECT_NEAR(tFade - tTap, 0.3, 2.5 / 60);
        const auto ads = callsOf("showInterstitialAd");
        ASSERT_EQ(ads.size(), 1u);
        EXPECT_NEAR(ads[0].time - tTap, 0.3, 1.5 / 60);
        ASSERT_TRUE(settle());
        EXPECT_NE(screen<Level_screen>(), nullptr);
    }
    expectOnlyRunningSceneAlive();
}

}  // namespace
