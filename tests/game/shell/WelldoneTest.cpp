/*
 * Runs the level-complete overlay on top of a host screen and follows it from its opening sounds
 * and praise to the two ways out, the level select and the replayed introduction. Each test goes
 * through showOverlay, which sets the global RunningLevel before the overlay is made. The host
 * counts the touches that get past the overlay, and recorded sounds and Java calls carry times
 * that are compared with the moment of the tap. Logs are cleared where a test must count just what
 * follows.
 */
#include <string>
#include <vector>

#include "IntroFixture.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/render/Label.h"
#include "shell/IntroductionScreen.h"
#include "shell/Level_screen.h"
#include "shell/welldone.h"

namespace {

using sh3::HostLayer;

class WelldoneTest : public sh3::IntroFixture {
protected:
    // The last scene of a cooking level that has just set RunningLevel and added the overlay.
    welldone* showOverlay(int level) {
        // A new host for each call, so a test can show several levels in a loop.
        host = runHost();
        // Must be set before create(), as the overlay's praise depends on it.
        RunningLevel = level;
        welldone* overlay = welldone::create();
        // EXPECT, because ASSERT can't be used in a function that returns a value.
        EXPECT_NE(overlay, nullptr);
        host->addChild(overlay, welldone::kOverlayZ);
        frames(1);
        return overlay;
    }
    // Not owned. Tests that leave the scene set it to null first, since the host goes away with
    // its scene.
    HostLayer* host = nullptr;
};

// The praise of each cooking level; the label's system-font size is the one it shows.
TEST_F(WelldoneTest, EachCookingLevelShowsItsTextAtItsSizeAndSpeaksItsVoice) {
    struct Case {
        int level;
        const char* text;
        float size;
        const char* voice;
        // Seconds from the voice's start to its stop.
        double length;
    };
    const Case cases[] = {
        {1, "Excellent!! Donuts are looking too good for the party. Well Done.", 28,
         "Excellent!! Donuts are looking too good for the party. Well Done.mp3", 5.19},
        {2, "Excellent! You have made a perfect snow cone for the party.", 37,
         "Excellent! You have made a perfect snow cone for the party.mp3", 3.99},
        {3, "Oh yummy!! You have made a perfect cotton candy for the nibble midway feast.", 35,
         "Oh yummy!! You have made a perfect cotton candy for the nibble midway feast.mp3", 5.32},
        {4, "Great job. Milk-shakes are ready for the guests of Nibble Midway Feast.", 28,
         "Great job. Milk-shakes are ready for the guests of Nibble Midway Feast.mp3", 4.8},
        {5, "Superb!! Flavored Pop corns are ready. You did a nice work.", 28,
         "Superb!! Flavored Pop corns are ready. You did a nice work.mp3", 5.3},
        {6, "Great!! You have made some tasty cup cakes. Keep it up.", 28,
         "Great!! You have made some tasty cup cakes. Keep it up.mp3", 4.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Drops the sounds of the previous round, so that exactly two plays are left: the jingle
        // at index 0 and the voice at index 1.
        audio()->clearEvents();
        const double t0 = now();
        welldone* overlay = showOverlay(c.level);
        eng::Label* label = overlay->getPraiseLabel();
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_FLOAT_EQ(label->getSystemFontSize(), c.size);
        EXPECT_FLOAT_EQ(label->getRenderingFontSize(), c.size);

        const auto p = plays();
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(p[0].file, "Well-done.mp3");
        EXPECT_EQ(p[1].file, c.voice);
        EXPECT_NEAR(p[0].time, t0, 1.5 / 60);
        EXPECT_NEAR(p[1].time, t0, 1.5 / 60);
        // Waits a little past the end so that the stop is on record: for level 1, 5.19 + 0.1 =
        // 5.29 s.
        advance(c.length + 0.1);
        EXPECT_NEAR(stopTimeOf(p[1].id) - p[1].time, c.length, 1.5 / 60);
        EXPECT_EQ(stopTimeOf(p[0].id), -1);  // the jingle is never cut
    }
}

TEST_F(WelldoneTest, OtherLevelsGetTheJingleAndAnEmptyLabel) {
    // One value below the six levels with praise, the one just above them, and a higher one.
    for (int level : {0, 7, 12}) {
        SCOPED_TRACE("level " + std::to_string(level));
        audio()->clearEvents();
        welldone* overlay = showOverlay(level);
        EXPECT_EQ(overlay->getPraiseLabel()->getString(), "");
        EXPECT_FLOAT_EQ(overlay->getPraiseLabel()->getSystemFontSize(), 50);
        EXPECT_EQ(playedFiles(), std::vector<std::string>{"Well-done.mp3"});
    }
}

TEST_F(WelldoneTest, SwallowsEveryTouchAndIgnoresTapsBesideTheButtons) {
    welldone* overlay = showOverlay(3);
    // Counted after the overlay's own opening sounds, so any growth comes from the taps.
    const size_t before = plays().size();
    tap(700, 100);
    tap(50, 1000);
    tapNode(overlay->getPanel());
    advance(1.0);
    EXPECT_EQ(host->touches, 0);
    EXPECT_EQ(plays().size(), before);
    EXPECT_EQ(director()->getNextScene(), nullptr);
    // The call log isn't cleared here, so this one report comes from showing the overlay itself.
    EXPECT_EQ(callsOf("sendScreen").size(), 1u);
    EXPECT_EQ(callsOf("sendScreen")[0].args, "[\"tinytumblecrechesroom : welldone\"]");

    // The rays turn a full circle every 15 s.
    const float r0 = overlay->getRays()->getRotation();
    // A quarter of the 15 s turn, hence 90 degrees.
    advance(3.75);
    EXPECT_NEAR(overlay->getRays()->getRotation() - r0, 90.0f, 1.0f);
}

// Levels: the praise stops, 0.3 s later the interstitial and a 0.1 s fade to the level
// select, which opens on the page the introduction stored. Until the scene goes, neither
// the overlay nor the scene below takes another tap.
TEST_F(WelldoneTest, LevelsShowsTheInterstitialThenTheLevelSelectOnTheStoredPage) {
    // Set before the tap, because the level select opened later takes its page from it; page 2 is
    // expected below.
    lvl_next[1] = true;
    welldone* overlay = showOverlay(6);
    advance(1.0);
    // Index 1 is the praise voice. Level 6 speaks for 4.05 s, so it is still playing after 1 s and
    // the tap has something to stop.
    const unsigned voice = plays()[1].id;
    ASSERT_TRUE(audio()->isEffectPlaying(voice));
    clearCalls();

    const double tTap = now();
    tapNode(overlay->getLevelsButton());
    // 254 marks a tap that was taken; an idle button stays at 255, as the replay test shows.
    EXPECT_EQ(overlay->getLevelsButton()->getOpacity(), 254);
    EXPECT_FALSE(audio()->isEffectPlaying(voice));
    EXPECT_EQ(playedFiles().back(), "other button.mp3");
    EXPECT_FALSE(overlay->getKeyListener()->isEnabled());
    // Sent while the exit is pending. The single button sound below shows that neither button
    // answered again.
    tapNode(overlay->getReplayButton());
    tapNode(overlay->getLevelsButton());
    tap(700, 100);
    EXPECT_EQ(host->touches, 0);
    EXPECT_EQ(effectsOf("other button.mp3").size(), 1u);

    const double tFade = untilTransition<eng::TransitionFade>(1.0);
    // One frame more slack than for the interstitial below: 2.5 frames against 1.5.
    EXPECT_NEAR(tFade - tTap, 0.3, 2.5 / 60);
    const auto ads = callsOf("showInterstitialAd");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_NEAR(ads[0].time - tTap, 0.3, 1.5 / 60);
    EXPECT_EQ(ads[0].classPath, "org/ludora/lib/ZOQActivity");
    EXPECT_DOUBLE_EQ(dynamic_cast<eng::TransitionFade*>(running())->getDuration(), 0.1);
    // Cleared before settle(), which finishes the fade and lets the old scene go.
    host = nullptr;
    ASSERT_TRUE(settle());
    Level_screen* levels = screen<Level_screen>();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->getPage(), 2);
    expectOnlyRunningSceneAlive();
}

// Replay: at once a 1.0 s fade into the introduction of the same level, whose narration
// starts again; only while the button is idle and the backdrop runs no action.
TEST_F(WelldoneTest, ReplayOpensTheSameLevelsIntroductionWithItsVoices) {
    welldone* overlay = showOverlay(5);
    advance(0.5);
    // An action without visible effect that makes the backdrop busy for 0.5 s, so the first tap
    // must be refused: opacity stays at 255 and no sound plays.
    overlay->getBackdrop()->runAction(eng::DelayTime::create(0.5));
    tapNode(overlay->getReplayButton());
    EXPECT_EQ(overlay->getReplayButton()->getOpacity(), 255);
    EXPECT_EQ(effectsOf("other button.mp3").size(), 0u);
    // Outlasts the 0.5 s delay, leaving the backdrop free again.
    advance(0.6);

    tapNode(overlay->getReplayButton());
    EXPECT_EQ(overlay->getReplayButton()->getOpacity(), 254);
    // The delay has ended, so this one action was started by the accepted tap; while it runs, the
    // backdrop counts as busy.
    EXPECT_EQ(overlay->getBackdrop()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(effectsOf("other button.mp3").size(), 1u);
    frames(1);
    ASSERT_TRUE(runningIs<eng::TransitionFade>());
    EXPECT_DOUBLE_EQ(dynamic_cast<eng::TransitionFade*>(running())->getDuration(), 1.0);
    EXPECT_TRUE(callsOf("showInterstitialAd").empty());

    host = nullptr;
    // Cleared after the button sound and before the introduction takes over, so the list at the
    // end holds just the narration.
    audio()->clearEvents();
    ASSERT_TRUE(settle());
    ASSERT_NE(screen<IntroductionScreen>(), nullptr);
    EXPECT_EQ(RunningLevel, 5);
    // 9.77 s in all, enough for the second narration file to have started; a third one would fail
    // the comparison.
    advance(1.0 + 8.67 + 0.1);
    EXPECT_EQ(playedFiles(),
              (std::vector<std::string>{"POPCORN_intro_1.mp3", "POPCORN_intro_2.mp3"}));
}

}  // namespace
