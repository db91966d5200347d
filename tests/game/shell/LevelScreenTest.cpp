/*
 * Tests Level_screen from entry to its three ways out, with times measured from entry or from the
 * tap. open() runs a new scene and notes the time, until() advances to a moment counted from
 * there, and openIdle() goes past the busy time so that taps are taken. The page is held in
 * lvl_next[1] and lvl_next[2], so tests set these flags before opening and read them after each
 * page turn. Leaving is checked by the kind and length of the transition and by the screen that
 * follows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/core/Transition.h"
#include "engine/core/TransitionFade.h"
#include "engine/render/ParticleSystem.h"
#include "engine_ext/RoundFadeTransition.h"
#include "shell/IntroductionScreen.h"
#include "shell/Level_screen.h"
#include "shell/MainScreen.h"
#include "tests/game/shell/BaseScreenTestKit.h"
#include "toolkit/ParticleSetup.h"

using eng::AudioEvent;

namespace {

constexpr const char* kTapSound = "other button.mp3";

class LevelScreenTest : public sh2::ScreenFixture {
protected:
    Level_screen* open() {
        // Noted before the scene is built, so that until() counts from the start of entry.
        enteredAt_ = now();
        runScene(Level_screen::createScene());
        Level_screen* s = screen<Level_screen>();
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Takes an absolute time since entry, not a step: until(2.05) after until(1.5) advances 0.55
    // s. Calls within a test must therefore go forward.
    void until(double t) { advance(t - (now() - enteredAt_)); }
    // Past the entry's busy time.
    Level_screen* openIdle() {
        Level_screen* s = open();
        until(2.05);
        return s;
    }

    // Checks all the level buttons, not just those of the page: the others must be at scale 0.
    static void expectPage(Level_screen* s, int page) {
        EXPECT_EQ(s->getPage(), page);
        for (int level = 1; level <= Level_screen::kLevels; ++level) {
            // Four levels to a page by integer division: level 4 gives 3 / 4 + 1 = 1, level 5
            // gives 4 / 4 + 1 = 2 and level 12 gives 11 / 4 + 1 = 3.
            const bool onPage = (level - 1) / 4 + 1 == page;
            EXPECT_FLOAT_EQ(s->getLevelButton(level)->getScale(), onPage ? 1.0f : 0.0f) << level;
        }
    }
    static void expectArrows(Level_screen* s, int prev, int next) {
        EXPECT_EQ(s->getPrevArrow()->getOpacity(), prev);
        EXPECT_EQ(s->getNextArrow()->getOpacity(), next);
    }

    double enteredAt_ = 0;
};

TEST_F(LevelScreenTest, EntryOpensThePageHeldInTheFlags) {
    struct Case {
        bool element1, element2;
        int page, prev, next;
    };
    // With both flags set the first one wins and page 2 opens. An arrow with no page to turn to is
    // dimmed to 150.
    const Case cases[] = {
        {false, false, 1, 150, 255},
        {true, false, 2, 255, 255},
        {false, true, 3, 255, 150},
        {true, true, 2, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.element1 << c.element2);
        lvl_next[1] = c.element1;
        lvl_next[2] = c.element2;
        Level_screen* s = open();
        expectPage(s, c.page);
        expectArrows(s, c.prev, c.next);
    }
}

TEST_F(LevelScreenTest, EntryRestartsInputMusicAnalyticsAndTheBanner) {
    // Arrives with input off, as after a tap that left another screen, to show that entry itself
    // switches it on.
    director()->getEventDispatcher()->setEnabled(false);
    Level_screen* s = open();
    EXPECT_TRUE(dispatcherOn()) << "the level buttons leave with input off";
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(s->getBackground()->getScaleY(), 1.26f);
    auto stopAll = events(AudioEvent::Kind::StopAllEffects);
    auto music = events(AudioEvent::Kind::PlayMusic);
    ASSERT_EQ(stopAll.size(), 1u);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "level screen.mp3");
    EXPECT_TRUE(music[0].loop);
    auto screens = callsOf("sendScreen");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].args, "[\"NibbleMidwayFeast : Level_screen\"]");

    // The two checks, at 0.95 s and 1.05 s, bracket the banner's 1 s delay.
    until(0.95);
    EXPECT_TRUE(callsOf("adshow").empty());
    until(1.05);
    auto banner = callsOf("adshow");
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0].classPath, "org/ludora/game/AppActivity");
}

TEST_F(LevelScreenTest, ArrowsPageThroughWithBusyWindowsAndOpacities) {
    Level_screen* s = open();
    // Inside the first 2 s, so the tap must neither turn the page nor click.
    until(1.5);
    tapNode(s->getNextArrow());
    EXPECT_EQ(s->getPage(), 1) << "no tap in the first 2 s";
    EXPECT_TRUE(effectsOf(kTapSound).empty());

    until(2.05);
    tapNode(s->getNextArrow());
    EXPECT_EQ(s->getPage(), 2);
    EXPECT_TRUE(lvl_next[1]);
    EXPECT_FALSE(lvl_next[2]);
    expectArrows(s, 255, 255);
    EXPECT_EQ(effectsOf(kTapSound).size(), 1u);
    // Right after the turn no button is shown, neither of the old page nor of the new one.
    for (int level = 1; level <= 12; ++level) EXPECT_FLOAT_EQ(s->getLevelButton(level)->getScale(), 0);
    advance(0.95);
    EXPECT_FLOAT_EQ(s->getLevelButton(5)->getScale(), 0) << "the new page waits 1 s";
    // Now 1.55 s after the turn: the new page's buttons are at full size, but the 2 s busy window
    // is still open.
    advance(0.6);
    expectPage(s, 2);

    tapNode(s->getNextArrow());  // 1.55 s after the first turn: still busy
    EXPECT_EQ(s->getPage(), 2);
    // 2.05 s after the first turn, just past its busy window.
    advance(0.5);
    tapNode(s->getNextArrow());
    EXPECT_EQ(s->getPage(), 3);
    EXPECT_FALSE(lvl_next[1]);
    EXPECT_TRUE(lvl_next[2]);
    // Turning to the last page leaves its next arrow at 155, while opening directly on that page
    // gives 150.
    expectArrows(s, 255, 155);

    advance(2.05);
    tapNode(s->getNextArrow());
    EXPECT_EQ(s->getPage(), 3) << "the last page's next arrow is inactive";
    // Works straight after the tap on the inactive arrow, so that tap did not start a busy window.
    tapNode(s->getPrevArrow());
    EXPECT_EQ(s->getPage(), 2);
    expectArrows(s, 255, 255);
    EXPECT_TRUE(lvl_next[1]);
    advance(2.05);
    tapNode(s->getPrevArrow());
    EXPECT_EQ(s->getPage(), 1);
    expectArrows(s, 150, 255);
    EXPECT_FALSE(lvl_next[1]);
    EXPECT_FALSE(lvl_next[2]);
    // Waits out the busy window, so that the ignored tap below can only be due to the arrow being
    // inactive.
    advance(2.05);
    expectPage(s, 1);
    // Counted beforehand because earlier turns have clicked too; the inactive arrow must add
    // nothing.
    const size_t taps = effectsOf(kTapSound).size();
    tapNode(s->getPrevArrow());
    EXPECT_EQ(s->getPage(), 1);
    EXPECT_EQ(effectsOf(kTapSound).size(), taps);
}

TEST_F(LevelScreenTest, EachLevelButtonOpensItsIntroductionThroughTheIris) {
    for (int level = 1; level <= Level_screen::kLevels; ++level) {
        SCOPED_TRACE(level);
        const int page = (level - 1) / 4 + 1;
        // Opens the page the level is on, since buttons of other pages have scale 0 and could not
        // be hit.
        lvl_next[1] = page == 2;
        lvl_next[2] = page == 3;
        // Set to a value other than 0 so that the reset by the tap can be seen.
        cupcake_flag = 2;
        popcorn_flag = 2;
        Level_screen* s = openIdle();
        audio()->clearEvents();
        eng::Sprite* button = s->getLevelButton(level);
        const double tapTime = now();
        tapNode(button);

        EXPECT_EQ(RunningLevel, level);
        EXPECT_EQ(cupcake_flag, 0);
        EXPECT_EQ(popcorn_flag, 0);
        EXPECT_FALSE(s->getTouchListener()->isEnabled());
        EXPECT_FALSE(s->getKeyListener()->isEnabled());
        EXPECT_EQ(effectsOf(kTapSound).size(), 1u);
        ParticleSetup* celebration = s->getCelebration();
        ASSERT_NE(celebration, nullptr);

        double wipeLength = -1, wipeAt = -1;
        // Looks at each frame for up to 60 frames and stops at the first wipe. A wipeLength still
        // at -1 makes the checks below fail.
        for (int i = 0; i < 60 && wipeLength < 0; ++i) {
            frames(1);
            if (auto* wipe = dynamic_cast<RoundFadeTransition*>(running())) {
                wipeLength = wipe->getDuration();
                wipeAt = now();
            }
        }
        EXPECT_DOUBLE_EQ(wipeLength, 1.0);
        EXPECT_NEAR(wipeAt - tapTime, 0.3, 2 * frame() + 1e-9);
        // The tool-complete burst, 0.2 s after the tap, on the button.
        const std::vector<AudioEvent> burstSounds = effectsOf("PARTICLE 1.mp3");
        ASSERT_EQ(burstSounds.size(), 1u);
        EXPECT_NEAR(burstSounds[0].time - tapTime, 0.2, 1.5 * frame());
        // The celebration node may have other children, so only the particle systems among them
        // are collected; there must be exactly one.
        std::vector<eng::ParticleSystem*> bursts;
        for (eng::Node* child : celebration->getChildren())
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(child)) bursts.push_back(p);
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(bursts[0]->getPlistFile(), "ToolCompleteParticle.plist");
        EXPECT_EQ(bursts[0]->getPosition(), button->getPosition());
        EXPECT_EQ(bursts[0]->getLocalZOrder(), 10000);
        ASSERT_TRUE(settle());
        EXPECT_NE(screen<IntroductionScreen>(), nullptr);
        expectOnlyRunningSceneAlive();
    }
}

TEST_F(LevelScreenTest, HomeFadesToTheMainMenu) {
    Level_screen* s = openIdle();
    audio()->clearEvents();
    tapNode(s->getHomeButton());
    EXPECT_EQ(effectsOf(kTapSound).size(), 1u);
    // Tapped without a frame in between, while the fade is not yet running: the home tap alone
    // must already block the arrow.
    tapNode(s->getNextArrow());
    EXPECT_EQ(s->getPage(), 1) << "busy and switched off after home";
    // One frame is enough, as the home button starts its fade without a delay.
    frames(1);
    auto* fade = dynamic_cast<eng::TransitionFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->getDuration(), 0.5);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<MainScreen>(), nullptr);
    expectOnlyRunningSceneAlive();
}

TEST_F(LevelScreenTest, TheBackKeyReturnsToTheMainMenuWithoutTransition) {
    open();
    until(0.9);
    backKey();
    frames(1);
    EXPECT_NE(screen<Level_screen>(), nullptr) << "the back key waits for 1 s";
    until(1.05);
    // Puts an effect in play so that the back key has something to stop.
    audio()->playEffect("narration.mp3");
    backKey();
    // The first of the two comes from the screen's entry, the second from the back key.
    EXPECT_EQ(events(AudioEvent::Kind::StopAllEffects).size(), 2u);
    // After a single frame the main menu is itself the running scene; with a transition, that
    // would still be running here.
    frames(1);
    EXPECT_NE(screen<MainScreen>(), nullptr) << "straight to the menu, no transition";
    EXPECT_TRUE(dispatcherOn()) << "the main menu switches input on again";
    expectOnlyRunningSceneAlive();
}

}  // namespace
