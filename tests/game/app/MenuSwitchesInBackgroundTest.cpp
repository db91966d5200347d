/*
 * Turns one sound switch off by tapping it in the real main menu, sends the game to the background
 * and back, and checks that only the other channel gets its volume back. Each round launches the
 * game anew and lets the splash run out to reach the menu.
 */
#include <string>

#include "AppFixture.h"
#include "engine/core/Sprite.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "shell/MainScreen.h"
#include "tests/support/PngFixture.h"

namespace {

// A switch turned off in the main menu stays silent through the background and back; the
// other comes back on.
class MenuSwitchesInBackground : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        for (const char* file : {"mainscreen_sound_on.png", "mainscreen_sound_off.png",
                                 "mainscreen_vocal_on.png", "mainscreen_vocal_off.png"}) {
            ASSERT_TRUE(writePng(assetDir() + file, 80, 80, eng::Color4B(20, 20, 200, 255)));
        }
        writeFile("main screen.mp3", "");
    }
};

TEST_F(MenuSwitchesInBackground, TheSwitchTurnedOffInTheMenuKeepsItsVolumeAtZero) {
    const struct {
        const char* what;
        // A pointer to the getter of the switch, so that one loop body can tap either button.
        eng::Sprite* (MainScreen::*button)() const;
        float musicVolume, effectsVolume;
    } cases[] = {
        {"music off", &MainScreen::getMusicSwitch, 0.0f, 1.0f},
        {"voice off", &MainScreen::getVoiceSwitch, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The round before left a switch turned off; without this reset the second case would
        // start with the music still off.
        resetGameState();
        ASSERT_TRUE(startGame());
        // The splash lasts 1.0 s; the two frames after it complete the change to the menu.
        advance(1.0);
        frames(2);
        MainScreen* menu = runningScreen<MainScreen>();
        ASSERT_NE(menu, nullptr);
        advance(2.0);  // the switches have dropped in
        tapNode((menu->*c.button)());

        enterBackground();
        // Both volumes are zero in the background whichever switch was tapped, so the difference
        // can show only after the return.
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);
        advance(5.0);
        enterForeground();
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), c.musicVolume);
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.effectsVolume);
        EXPECT_TRUE(audio()->isBackgroundMusicPlaying()) << "the menu music ran on, silent or not";
        EXPECT_EQ(runningScreen<MainScreen>(), menu);
        freshDirector();
    }
}

}  // namespace
