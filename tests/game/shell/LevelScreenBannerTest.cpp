/*
 * Opens the level select three times, leaves it a different way each time and counts the banner
 * calls. leave() turns a Way into the matching tap or key press. The adshow and adhide records are
 * cleared before each entry, so one show and no hide must hold for each way out by itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Sprite.h"
#include "shell/IntroductionScreen.h"
#include "shell/Level_screen.h"
#include "shell/MainScreen.h"
#include "tests/game/shell/BaseScreenTestKit.h"

namespace {

enum class Way { Home, Level, BackKey };

class LevelScreenBannerTest : public sh2::ScreenFixture {
  protected:
    void leave(Way way, Level_screen* s) {
        switch (way) {
            case Way::Home:
                tapNode(s->getHomeButton());
                break;
            case Way::Level:
                tapNode(s->getLevelButton(3));
                // Level 3 is on the first page, so its button can be tapped only while both page
                // flags are false.
                break;
            case Way::BackKey:
                backKey();
                break;
        }
    }
};

// The banner comes up 1 s after entry and stays up whichever way the screen is left.
TEST_F(LevelScreenBannerTest, TheBannerShownAtOneSecondIsNotHiddenOnTheWayOut) {
    const struct {
        const char* name;
        Way way;
    } cases[] = {{"home", Way::Home}, {"a level", Way::Level}, {"back key", Way::BackKey}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearCalls();
        runScene(Level_screen::createScene());
        Level_screen* s = screen<Level_screen>();
        ASSERT_NE(s, nullptr);
        // Past the banner at 1 s and also past the first 2 s, during which the screen takes no
        // taps.
        advance(2.1);
        ASSERT_EQ(callsOf("adshow").size(), 1u);
        leave(c.way, s);
        advance(0.5);
        ASSERT_TRUE(settle());
        EXPECT_EQ(screen<Level_screen>(), nullptr) << "the screen was left";
        // Gives the next screen a second in which a late show or hide would still be recorded.
        advance(1.0);
        EXPECT_EQ(callsOf("adshow").size(), 1u);
        EXPECT_TRUE(callsOf("adhide").empty());
    }
}

}  // namespace
