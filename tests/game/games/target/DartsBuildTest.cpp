/*
 * Checks how a darts stage stands right after it is opened and what its clock then does by itself,
 * with no dart thrown. Each test opens the scene through the fixture, which sets the global
 * `p6_levelNo` and records the opening time in `opened`, then steps frames and reads the game's
 * getters and the recorded audio events. Expected times count from that opening and allow 1.5
 * frames of tolerance. A test may open several scenes in a row on one audio log, so earlier events
 * must be cleared or filtered out by time.
 */
#include <string>
#include <vector>

#include "DartsKit.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "toolkit/ParticleSetup.h"

namespace {

using tg::DartsFixture;
using DartsBuildTest = DartsFixture;

TEST_F(DartsBuildTest, TheSceneIsBuiltWithTheFrameAndEverythingInItsPlace) {
    // Started before the scene exists, so that the check after open() proves that opening the
    // stage cuts a sound left over from an earlier screen.
    const unsigned before = audio()->playEffect("intro.mp3", false, 1, 0, 1);
    phase6_hitview* g = open(1);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(audio()->isEffectPlaying(before));
    EXPECT_TRUE(callsOf("sendScreen").empty());
    EXPECT_TRUE(dispatcherOn());

    EXPECT_EQ(g->getCelebration()->getLocalZOrder(), 1000000);
    EXPECT_EQ(g->getLevelButton()->getPosition(), eng::Vec2(60, 950 + 2.6f * 44));
    EXPECT_EQ(g->getLevelButton()->getLocalZOrder(), 100);
    EXPECT_EQ(g->getCountdown().text->getString(), "20");
    EXPECT_EQ(g->getCountdown().face->getLocalZOrder(), 0);
    EXPECT_EQ(g->getScoreBar()->getMidpoint(), eng::Vec2(0, 0));
    EXPECT_FALSE(MiniGameShell::isFailPopupShown(g->getFailPopup().layer));
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(g->getFailPopup().background->getNormalImage())
                  ->getContentSize(),
              eng::Size(500, 400));  // "PopUp_Bg.png"
    EXPECT_FLOAT_EQ(g->getFailPopup().text->getTTFConfig().fontSize, 50);

    EXPECT_FLOAT_EQ(g->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(g->getBackground()->getScaleY(), 1.26f);
    EXPECT_EQ(g->getBackground()->getPosition(), eng::Vec2(384, 512));
    EXPECT_TRUE(g->getBoard(1)->isFlippedX());
    EXPECT_FALSE(g->getBoard(2)->isFlippedX());
    EXPECT_EQ(g->getTarget()->getLocalZOrder(), 2);

    // The darts wait turned -40; the fourth and fifth hidden on the first two places.
    const eng::Vec2 places[5] = {{89, 264}, {124, 259}, {153, 250}, {89, 264}, {124, 259}};
    // Darts count from 1 and `places` from 0, so dart 4 is compared with places[3], the same point
    // as dart 1's. Dart 1 is the first to be handed over; its resting place is checked in the next
    // test, up to the moment it leaves.
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(g->getDart(i)->getRotation(), -40);
        EXPECT_EQ(g->getDart(i)->getLocalZOrder(), 3);
        EXPECT_EQ(g->getDart(i)->isVisible(), i <= 3);
        if (i > 1) {
            EXPECT_EQ(g->getDart(i)->getPosition(), places[i - 1]);
        }
    }
    // The getter takes 1 to 5; an index on either side gives null instead of reading past the
    // darts.
    EXPECT_EQ(g->getDart(0), nullptr);
    EXPECT_EQ(g->getDart(6), nullptr);
    // The markers ride on the target, hidden.
    for (int i = 1; i <= 29; ++i) {
        // As children of the target, the markers take their place and size from it: at stage 5 the
        // target's 0.6 makes a marker's 0.5 an effective 0.3 within the scene.
        EXPECT_EQ(g->getMarker(i)->getParent(), g->getTarget());
        EXPECT_FALSE(g->getMarker(i)->isVisible());
        EXPECT_FLOAT_EQ(g->getMarker(i)->getScale(), 0.5f);
        EXPECT_EQ(g->getMarker(i)->getLocalZOrder(), 100);
    }
    EXPECT_EQ(g->getMarker(1)->getPosition(), eng::Vec2(268, 313));
    EXPECT_EQ(g->getMarker(29)->getPosition(), eng::Vec2(308, 322));

    EXPECT_TRUE(g->getOpenHand()->isVisible());
    EXPECT_EQ(g->getOpenHand()->getPosition(), eng::Vec2(512, 40));
    EXPECT_FALSE(g->getClosedHand()->isVisible());
    EXPECT_FALSE(g->getExtraHand()->isVisible());
    EXPECT_EQ(g->getExtraHand()->getPosition(), eng::Vec2(552.400024f + 45, -77.295799f));
    EXPECT_EQ(g->getAimHint()->getOpacity(), 0);
    EXPECT_TRUE(g->getAimHint()->isFlippedX());
    EXPECT_EQ(g->getDartsLeftLabel()->getString(), "5");
    ASSERT_NE(g->getPauseButton(), nullptr);
    EXPECT_FALSE(g->getPauseButton()->isVisible());
    EXPECT_FALSE(g->isThrowReady());
    EXPECT_EQ(g->getDartCursor(), 1);

    // The swipe hint shows itself every 4.2 s: 3 s of rest, then a 1 s rise.
    advance(3.05);
    // 0.05 s into the rise, so the hint has begun to show.
    EXPECT_GT(g->getAimHint()->getOpacity(), 0);
    advance(1.2);
    // Now at 4.25 s, just past one 4.2 s cycle: the hint is hidden again and back at its starting
    // point, ready for the next rise.
    EXPECT_EQ(g->getAimHint()->getOpacity(), 0);
    EXPECT_EQ(g->getAimHint()->getPosition(), eng::Vec2(350, 259));
}

// Each stage's boards, labels, target and voice; the first dart comes after the hand-over
// delay and the hand closes on it 0.5 s later; throws are possible from 2 s.
TEST_F(DartsBuildTest, EachStageSetsItsTargetBoardsLabelsVoiceAndFirstDart) {
    // `factor` is the common scale of target and boards, `distance` the text of both distance
    // labels, and `handOver` the seconds from opening until dart 1 leaves its place.
    struct Case {
        int stage;
        float factor;
        eng::Vec2 target, board1, board2;
        const char* distance;
        const char* voice;
        double handOver;
    };
    // Each stage takes 0.1 off the scale and adds 5 to the distance: stage 3 has 0.8 and "15". The
    // target moves up while the boards close in on it, from x 229 and 578 at stage 1 to 288 and
    // 512 at stage 5.
    const Case cases[] = {
        {1,
         1.0f,
         {397, 407},
         {229, 410},
         {578, 407},
         "5",
         "let's play the bulls eye game.mp3",
         0.2},
        {2,
         0.9f,
         {397, 417},
         {229, 420},
         {578, 417},
         "10",
         "difficulty level has increased you need to focus more .mp3",
         1.5},
        {3,
         0.8f,
         {397, 447},
         {255, 450},
         {545, 447},
         "15",
         "the level of difficulty has increased .mp3",
         1.5},
        {4,
         0.7f,
         {397, 457},
         {266, 460},
         {534, 457},
         "20",
         "look the distance has increased .mp3",
         1.5},
        {5,
         0.6f,
         {397, 477},
         {288, 480},
         {512, 477},
         "25",
         "difficulty level has increased you need to focus more .mp3",
         1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        // Without this, plays()[0] would still be the voice of the first stage in the loop.
        audio()->clearEvents();
        phase6_hitview* g = open(c.stage);
        EXPECT_EQ(g->getStageLabel()->getString(), std::to_string(c.stage));
        EXPECT_EQ(g->getDistanceLabel(1)->getString(), c.distance);
        EXPECT_EQ(g->getDistanceLabel(2)->getString(), c.distance);
        EXPECT_EQ(g->getDistanceLabel(1)->getPosition(), eng::Vec2(58, 121));
        EXPECT_EQ(g->getDistanceLabel(2)->getPosition(), eng::Vec2(90, 122));
        for (eng::Sprite* s : {g->getTarget(), g->getBoard(1), g->getBoard(2)}) {
            EXPECT_FLOAT_EQ(s->getScaleX(), c.factor);
            EXPECT_FLOAT_EQ(s->getScaleY(), c.factor);
        }
        EXPECT_EQ(g->getTarget()->getPosition(), c.target);
        EXPECT_EQ(g->getBoard(1)->getPosition(), c.board1);
        EXPECT_EQ(g->getBoard(2)->getPosition(), c.board2);
        frames(1);
        ASSERT_FALSE(plays().empty());
        EXPECT_EQ(plays()[0].file, c.voice);

        eng::Sprite* dart = g->getDart(1);
        // One frame has already passed since opening, so this stops at `handOver` itself, 0.2 s
        // for stage 1, with the dart still in place. Two frames later it must have turned from -40
        // to 70.
        advance(c.handOver - 1.0 / 60);
        EXPECT_EQ(dart->getPosition(), eng::Vec2(89, 264));
        advance(2.0 / 60);
        EXPECT_FLOAT_EQ(dart->getRotation(), 70);
        advance(0.5 + kTol);
        EXPECT_EQ(dart->getPosition(), eng::Vec2(411.953674f, 194));
        EXPECT_TRUE(g->getClosedHand()->isVisible());
        EXPECT_TRUE(g->getExtraHand()->isVisible());
        EXPECT_FALSE(g->getOpenHand()->isVisible());
        EXPECT_EQ(g->getDartsLeftLabel()->getString(), "5");
        // Only stage 1 gets here early enough, at about 0.76 s. The others are already at about
        // 2.06 s, so the "not ready yet" side is checked by stage 1 alone.
        if (now() < opened + 1.98) {
            advance(opened + 1.98 - now());
            EXPECT_FALSE(g->isThrowReady());
        }
        advance(opened + 2.0 + kTol - now());
        EXPECT_TRUE(g->isThrowReady());
    }
}

// Stage 1 narrates in two 2 s steps with a 0.5 s pause; the others say their line once.
TEST_F(DartsBuildTest, StageOneSpeaksItsTwoVoicesEachCutAfterTwoSeconds) {
    open(1);
    advance(5.0);
    const auto p = plays();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].file, "hit the dart on the target .mp3");
    // 2 s of speech before the cut plus the 0.5 s pause.
    EXPECT_NEAR(p[1].time - p[0].time, 2.5, kTol);
    EXPECT_NEAR(stopTimeOf(p[0].id) - p[0].time, 2.0, kTol);
    EXPECT_NEAR(stopTimeOf(p[1].id) - p[1].time, 2.0, kTol);

    open(2);
    advance(5.0);
    // The log still holds stage 1's voices. The window covers the 5 s just stepped and 0.1 s more,
    // which takes in stage 2's line but not stage 1's second voice, begun about 2.5 s before the
    // reopening.
    EXPECT_EQ(playedFiles(now() - 5.1).size(), 1u);
}

TEST_F(DartsBuildTest, AStageOutsideOneToFiveIsPlayedAsStageOne) {
    for (int stage : {-1, 0, 6}) {
        SCOPED_TRACE(stage);
        phase6_hitview* g = open(stage);
        // The global itself must read 1 afterwards, not just the label, because it outlives the
        // scene and decides which stage is opened next.
        EXPECT_EQ(p6_levelNo, 1);
        EXPECT_EQ(g->getStageLabel()->getString(), "1");
    }
}

// The countdown shows each second from 20; at 0 it stops, and 1 s later the stage is judged.
TEST_F(DartsBuildTest, TheCountdownRunsFromTwentyAndAsksForTheCheckAtZero) {
    phase6_hitview* g = open(1);
    // The extra 1.5 frames carry through the later steps, so each reading falls just after a tick:
    // 1.025 s shows 19, 19.025 s shows 1 and 20.025 s shows 0.
    advance(1.0 + kTol);
    EXPECT_EQ(g->getCountdown().text->getString(), "19");
    advance(18.0);
    EXPECT_EQ(g->getCountdown().text->getString(), "1");
    advance(1.0);
    EXPECT_EQ(g->getCountdown().text->getString(), "0");
    EXPECT_FALSE(g->isStageDecided());
    advance(0.9);
    // At about 20.93 s the clock has run out but the check is still waiting; the next step passes
    // 21 s, where the stage is judged. With nothing thrown it is lost, hence the popup.
    EXPECT_FALSE(g->isStageDecided());
    advance(0.1 + kTol);
    EXPECT_TRUE(g->isStageDecided());
    EXPECT_TRUE(MiniGameShell::isFailPopupShown(g->getFailPopup().layer));
    advance(3.0);
    // Three more seconds must not take the count below 0.
    EXPECT_EQ(g->getCountdown().text->getString(), "0");
    EXPECT_EQ(g->getSecondsLeft(), 0);
}

// Without one of its pictures, sounds, particles or fonts the game plays on the same clock.
TEST_F(DartsBuildTest, MissingAssetsChangeNothingOfTheTimeline) {
    // The pictures have to go before open(), since the scene is built there.
    std::remove((assetDir() + "phase6_close-hand.png").c_str());
    std::remove((assetDir() + "phase6_target.png").c_str());
    std::remove((assetDir() + "Common_Timer.png").c_str());
    std::remove((assetDir() + "common_progress-bar-in.png").c_str());
    std::remove((assetDir() + "PopUp_Bg.png").c_str());
    phase6_hitview* g = open(1);
    // Past the 2 s from which throws are possible, so the swipe fails for want of the hand and not
    // because it came too early.
    advance(2.1);
    swipe();  // no closed hand to touch: nothing is thrown
    EXPECT_EQ(g->getDartCursor(), 1);
    // 21.1 s in all, just after the usual judging time of 21 s: the missing pictures neither delay
    // the check nor keep the popup and its voice away.
    advance(19.0);
    EXPECT_TRUE(g->isStageDecided());
    EXPECT_TRUE(MiniGameShell::isFailPopupShown(g->getFailPopup().layer));
    EXPECT_EQ(playedFiles().back(), "aw level failed try again .mp3");
}

}  // namespace
