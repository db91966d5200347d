#include <string>
#include <vector>

#include "DartsKit.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "shell/IntroductionScreen.h"
#include "shell/Level_screen.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"

namespace {

using tg::DartsFixture;

class DartsStageTest : public DartsFixture {
protected:
    bool timerRuns() const {
        return game->isScheduled(schedule_selector(phase6_hitview::TimerMethod));
    }
    bool checkPending() const {
        return game->isScheduled(schedule_selector(phase6_hitview::checkScore));
    }
    // The stage label of the darts scene running now; "" for another scene.
    std::string runningStage() const {
        auto* g = screen<phase6_hitview>();
        return g ? g->getStageLabel()->getString() : "";
    }
};

// Under a full bar at the check: the popup grows in 0.5 s, every sound stops for the
// failure voice, the game stops; the replay rebuilds the same stage through a 1.5 s fade.
TEST_F(DartsStageTest, ALostStageShowsThePopupAndItsReplayRebuildsTheSameStage) {
    open(3);
    throwAll({0, 0, 0});  // three hits: 90
    advance(21.0 + kTol - (now() - opened));
    EXPECT_FLOAT_EQ(percentage(), 90);
    ASSERT_TRUE(game->isStageDecided());
    eng::Node* popup = game->getFailPopup().layer;
    EXPECT_TRUE(MiniGameShell::isFailPopupShown(popup));
    EXPECT_LT(popup->getScaleX(), 1);
    EXPECT_FALSE(game->getAimHint()->isVisible());
    EXPECT_FALSE(timerRuns());
    EXPECT_FALSE(game->isScheduled(schedule_selector(phase6_hitview::moveDarts)));
    const auto all = audio()->getEvents();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[all.size() - 2].kind, eng::AudioEvent::Kind::StopAllEffects);
    EXPECT_EQ(all.back().file, "aw level failed try again .mp3");
    advance(0.5);
    EXPECT_FLOAT_EQ(popup->getScaleX(), 1);
    EXPECT_EQ(p6_levelNo, 3);

    const double t = now();
    tapNode(game->getFailPopup().replay);
    tapNode(game->getFailPopup().replay);  // one replay
    EXPECT_EQ(playedFiles(t), std::vector<std::string>{"other button.mp3"});
    const double tFade = untilFade(1.0);
    EXPECT_NEAR(tFade - t, 2.0 / 60, kTol);
    EXPECT_DOUBLE_EQ(fadeDuration(), 1.5);
    game = nullptr;
    ASSERT_TRUE(settle());
    EXPECT_EQ(runningStage(), "3");
    expectOnlyRunningSceneAlive();
}

// The popup takes one choice. Its levels item tapped just after the replay (in the same
// gap between frames, or in the next one, before the replay's fade is asked for) does
// nothing: the same stage comes back, the level select never shows, no interstitial.
TEST_F(DartsStageTest, TheLevelsItemJustAfterTheReplayLeavesTheReplayAlone) {
    for (int framesBetween : {0, 1}) {
        SCOPED_TRACE(framesBetween);
        open(3);
        throwAll({0, 0, 0});
        advance(21.5 + kTol - (now() - opened));
        ASSERT_TRUE(MiniGameShell::isFailPopupShown(game->getFailPopup().layer));
        const double t = now();
        tapNode(game->getFailPopup().replay);
        frames(framesBetween);
        tapNode(game->getFailPopup().levels);
        EXPECT_EQ(playedFiles(t), std::vector<std::string>{"other button.mp3"});
        untilFade(1.0);
        EXPECT_DOUBLE_EQ(fadeDuration(), 1.5);
        game = nullptr;
        ASSERT_TRUE(settle());
        EXPECT_EQ(screen<Level_screen>(), nullptr);
        EXPECT_EQ(runningStage(), "3");
        advance(3.0);
        EXPECT_EQ(runningStage(), "3") << "still the replayed stage";
        expectOnlyRunningSceneAlive();
    }
}

// After a time-out the stage is judged once, so swipes under the popup do nothing.
TEST_F(DartsStageTest, AfterATimeOutSwipesUnderThePopupDoNothing) {
    open(1);
    throwAll({0, 0, 0});
    advance(21.0 + kTol - (now() - opened));
    ASSERT_TRUE(MiniGameShell::isFailPopupShown(game->getFailPopup().layer));
    eng::Sprite* dart = game->getDart(4);
    const eng::Vec2 held = dart->getPosition();
    const double t = now();
    swipe();
    advance(3.0);
    swipe();
    advance(3.0);
    EXPECT_TRUE(playedFiles(t).empty());
    EXPECT_EQ(dart->getPosition(), held);
    EXPECT_EQ(dart->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(checkPending());
    EXPECT_EQ(director()->getNextScene(), nullptr);
    EXPECT_NE(screen<phase6_hitview>(), nullptr);
    EXPECT_EQ(p6_levelNo, 1);
}

// Stage 5 won at the time-out: a later fifth dart neither judges again nor sends the
// game to a darts stage; the one scene change goes to level 11's introduction.
TEST_F(DartsStageTest, AfterTheLastStageIsWonALateDartChangesNothing) {
    open(5);
    throwAll({0, 0, 0, 0});  // 90 before the fourth swipe, full after it
    advance(21.0 + kTol - (now() - opened));
    ASSERT_TRUE(game->isStageDecided());
    EXPECT_EQ(p6_levelNo, 1);
    advance(1.0);
    throwWith(0);  // dart 5, with the bar full
    EXPECT_FALSE(checkPending());
    EXPECT_EQ(game->getDartCursor(), 5);

    std::vector<std::string> switches;
    const double end = now() + 8.0;
    eng::Scene* seen = running();
    while (now() < end) {
        frames(1);
        if (running() != seen) {
            seen = running();
            switches.push_back(runningIs<eng::TransitionFade>() ? "fade" : "scene");
        }
    }
    EXPECT_EQ(switches, (std::vector<std::string>{"fade", "scene"}));
    EXPECT_NE(screen<IntroductionScreen>(), nullptr);
    EXPECT_EQ(RunningLevel, 11);
    EXPECT_EQ(p6_levelNo, 1);
}

// A full bar does not end stages 1 to 4 early; the fifth dart does, 2 s after its swipe:
// the burst, the stage raised, and the next stage's scene through a 1.5 s fade.
TEST_F(DartsStageTest, AWonStageLeadsToTheNextStageAfterTheFifthDart) {
    open(2);
    throwAll({0, 0, 0, 0});
    advance(2.0);
    EXPECT_FLOAT_EQ(percentage(), 100);
    EXPECT_FALSE(checkPending());
    EXPECT_FALSE(game->isStageDecided());
    advance(0.4);
    const double t = now();
    throwWith(29);  // over the top: a miss
    EXPECT_TRUE(checkPending());
    advance(2.0 - kTol);
    EXPECT_FALSE(game->isStageDecided());
    frames(2);
    ASSERT_TRUE(game->isStageDecided());
    EXPECT_FALSE(timerRuns());
    EXPECT_EQ(playedFiles(t + 2.0 - kTol).front(), "particle.mp3");
    eng::Node* burst = nullptr;
    for (eng::Node* child : game->getChildren())
        if (dynamic_cast<eng::ParticleSystem*>(child) && child->getLocalZOrder() == 100)
            burst = child;
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), eng::Vec2(1024, 800));
    EXPECT_EQ(p6_levelNo, 3);
    frames(1);
    EXPECT_DOUBLE_EQ(fadeDuration(), 1.5);
    game = nullptr;
    ASSERT_TRUE(settle());
    EXPECT_EQ(runningStage(), "3");
    expectOnlyRunningSceneAlive();
}

// Stage 5: a swipe made above 90 stops the clock and ends the stage 2 s later whatever the
// dart does; the win raises "levelNoSeq" (a stored text reads as 0), bursts, and leaves for
// level 11's introduction after 5 s. The stage counter starts again at 1.
TEST_F(DartsStageTest, TheLastStageWonEndsTheGameForTheNextOnesIntroduction) {
    store()->setValueForKey("levelNoSeq", "abc");
    open(5);
    throwAll({0, 0, 0, 15});  // 30, 30, 30, then 25 (marker 16)
    advance(2.4);
    EXPECT_FLOAT_EQ(percentage(), 100);
    const std::string shown = game->getCountdown().text->getString();
    const double t = now();
    swipe(60);  // sideways
    EXPECT_FALSE(timerRuns());
    advance(1.5);
    EXPECT_EQ(game->getCountdown().text->getString(), shown);
    advance(0.5 + kTol);
    ASSERT_TRUE(game->isStageDecided());
    EXPECT_EQ(p6_levelNo, 1);
    EXPECT_TRUE(IsWellDonePopup);
    EXPECT_EQ(store()->getIntegerForKey("levelNoSeq"), 6);
    eng::UserDefault::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("levelNoSeq"), 6);
    frames(2);
    EXPECT_EQ(playedFiles(t + 2.0 - kTol), std::vector<std::string>{"PARTICLE.mp3"});
    EXPECT_EQ(game->getLevelButton()->getActionByTag(kScaleInOutEffectTag), nullptr);

    const double tFade = untilFade(6.0);
    EXPECT_NEAR(tFade - t, 7.0, 2 * kTol);
    EXPECT_DOUBLE_EQ(fadeDuration(), 0.1);
    EXPECT_EQ(RunningLevel, 11);
    game = nullptr;
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<IntroductionScreen>(), nullptr);
}

// Leaving through the level button keeps the stage for the next visit.
TEST_F(DartsStageTest, LeavingAtStageThreeComesBackAtStageThree) {
    open(3);
    advance(1.0);
    tapNode(game->getLevelButton());
    game = nullptr;
    advance(0.5);
    ASSERT_TRUE(settle());
    ASSERT_NE(screen<Level_screen>(), nullptr);
    EXPECT_EQ(p6_levelNo, 3);
    runScene(phase6_hitview::createScene());
    EXPECT_EQ(runningStage(), "3");
}

// Between the stage check's scene change and the switch, touches do nothing.
TEST_F(DartsStageTest, TouchesWhileTheNextStageIsPendingDoNothing) {
    open(1);
    throwAll({0, 0, 0, 0, 0});
    ASSERT_TRUE(stepUntil([&] { return game->isStageDecided(); }, 3.0));
    ASSERT_NE(director()->getNextScene(), nullptr);
    const double t = now();
    tapNode(game->getLevelButton());
    swipe();
    EXPECT_TRUE(playedFiles(t + 1e-6).empty());
    EXPECT_TRUE(callsOf("showInterstitialAd").empty());
    EXPECT_FALSE(game->isLeaving());
}

TEST_F(DartsStageTest, TheStageCountersAreResetWithTheGameState) {
    p6_levelNo = 4;
    Phase10_Level_Count = 3;
    IsWellDonePopup = true;
    resetGameState();
    EXPECT_EQ(p6_levelNo, 1);
    EXPECT_EQ(Phase10_Level_Count, 0);
    EXPECT_FALSE(IsWellDonePopup);
}

}  // namespace
