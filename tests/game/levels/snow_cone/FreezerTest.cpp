#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SnowConeTestKit.h"
#include "engine/core/Scheduler.h"
#include "engine/core/input/EventListenerKeyboard.h"
#include "shell/Level_screen.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"

namespace {

using snow::kNear;

class FreezerTest : public snow::SnowConeFixture {
protected:
    // The freezer switched on with its bar held at `p` for one check.
    void holdBarAt(float p) {
        s->getFreezer().bar->stopAllActions();
        s->getFreezer().bar->setPercentage(p);
        frames(1);
    }
    // Every cell shows only `stage`. While the bar stands at 0 a new fade starts each frame
    // from the value the last one reached, so the restored look settles a step short of
    // 255 / 0; the stage fades of a run end exactly.
    bool cellsLook(int stage) const {
        for (int i = 0; i < 12; ++i) {
            for (int k = 0; k < 3; ++k) {
                const int opacity = s->getCell(i).stage[k]->getOpacity();
                if (k + 1 == stage ? opacity < 250 : opacity > 5) return false;
            }
        }
        return true;
    }
};

TEST_F(FreezerTest, TheSceneIsBuiltWithItsOwnNodesAndNoneOfTheSkeletonsOverlays) {
    eng::Device::setAccelerometerEnabled(true);  // left on by an earlier scene
    open();
    ASSERT_NE(s, nullptr);
    const auto screens = callsOf("sendScreen");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].args, "[\"NibbleMidwayFeast : Phase4_Part1\"]");
    EXPECT_EQ(callsOf("mainScreenFalse").size(), 1u);
    EXPECT_FALSE(eng::Device::isAccelerometerEnabled());

    struct Row {
        const char* what;
        const eng::Node* node;
        int z;
        eng::Vec2 position;
        float scale;
    };
    const auto& f = s->getFreezer();
    const Row rows[] = {
        {"level button", s->getLevelButton(), 5, {60, 950 + 2.6f * 44}, 1},
        {"next button", s->getNextButton(), 100, {708, 512}, 0},
        {"shadow", f.shadow, 0, {347, 471}, 1.2f},
        {"body", f.parts[0], 2, {348, 576}, 0.9f},
        {"overlay", f.parts[1], 4, {340, 581}, 0.9f},
        {"front", f.parts[2], 6, {347, 578}, 0.9f},
        {"switch", f.parts[3], 8, {530, 418}, 0.9f},
        {"tray", s->getTray(), 4, {354, 541}, 0.8f},
        {"panel", f.panel, 0, {675, 569}, 1},
        {"done mark", f.doneMark, 1000, {384, 512}, 0},
        {"window mark", f.windowMark, 1000, {681, 609}, 0},
        {"hint ring", s->getHintRing(), 5, {483, 377}, 0.9f},
        {"hint hand", s->getHintHand(), 50, {483, 377}, 1},
        {"tilt mark", s->getTiltMark(), 100, {115, 781}, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NE(r.node, nullptr);
        EXPECT_EQ(r.node->getParent(), s);
        EXPECT_EQ(r.node->getLocalZOrder(), r.z);
        EXPECT_FLOAT_EQ(r.node->getPositionX(), r.position.x);
        EXPECT_FLOAT_EQ(r.node->getPositionY(), r.position.y);
        EXPECT_NEAR(r.node->getScaleX(), r.scale, 1e-6);
    }
    EXPECT_EQ(f.parts[1]->getOpacity(), 0);
    EXPECT_EQ(f.parts[3]->getOpacity(), 255);
    EXPECT_EQ(s->getTiltMark()->getOpacity(), 0);
    EXPECT_FALSE(s->getHintRing()->isVisible());
    EXPECT_FALSE(s->getHintHand()->isVisible());
    EXPECT_FALSE(s->getSecondHand()->isVisible());
    EXPECT_EQ(f.bar->getParent(), f.panel);
    EXPECT_EQ(f.bar->getType(), eng::ProgressTimer::Type::BAR);
    EXPECT_EQ(f.bar->getMidpoint(), eng::Vec2(1, 0));
    EXPECT_EQ(f.bar->getBarChangeRate(), eng::Vec2(0, 1));
    EXPECT_FLOAT_EQ(f.bar->getPercentage(), 0);

    // The bowl has left to the right at once; its ice is all but transparent.
    EXPECT_GT(s->getBowl()->getPositionX(), 768);
    EXPECT_FALSE(s->getBowl()->isVisible());
    EXPECT_EQ(s->getBowlIce()->getOpacity(), 2);
    EXPECT_EQ(s->getBowlIce()->getParent(), s->getBowl());

    // The tray's 36 pictures, stage 1 of cells 1 to 4 raised.
    EXPECT_EQ(s->getTray()->getChildrenCount(), 36u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(s->getCell(i).stage[0]->getLocalZOrder(), i < 4 ? 4 : 2) << i;
        EXPECT_EQ(s->getCell(i).stage[2]->getLocalZOrder(), 2) << i;
    }
    EXPECT_EQ(s->getCell(0).stage[2]->getPosition(), eng::Vec2(52, 57));
    EXPECT_EQ(s->getCell(11).stage[0]->getPosition(), eng::Vec2(300, 83));

    // No hint overlay, no celebration layer.
    for (const eng::Node* child : s->getChildren()) {
        EXPECT_EQ(dynamic_cast<const HintAnimation*>(child), nullptr);
        EXPECT_EQ(dynamic_cast<const ParticleSetup*>(child), nullptr);
    }
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(s->getBackground()->getScaleY(), 1.3f);
    EXPECT_EQ(s->getTouchLock(), BaseScreen::TouchLock::Dispatcher);

    // The back key does nothing.
    advance(1.5);
    ASSERT_TRUE(s->getKeyListener()->isEnabled());
    backKey();
    frames(2);
    EXPECT_EQ(director()->getNextScene(), nullptr);
    EXPECT_EQ(screen<Phase4_Part1>(), s);
}

// At 0 % every frame restarts the restore, each fade taking over from the last: the look
// turns within about half a second, and it outlasts a run's pending stage fades.
TEST_F(FreezerTest, TheCellsTurnToStageOneAtZeroAndFollowTheBarsRun) {
    open();
    EXPECT_TRUE(cellsLook(3)) << "as built";
    advance(0.25);
    EXPECT_GT(s->getCell(0).stage[0]->getOpacity(), 128);
    EXPECT_LT(s->getCell(0).stage[2]->getOpacity(), 128);
    advance(0.35);
    EXPECT_TRUE(cellsLook(1));

    tapNode(freezerSwitch());
    advance(1.15);
    EXPECT_TRUE(cellsLook(2));
    advance(1.0);
    EXPECT_TRUE(cellsLook(3));

    // An early stop: the bar drains and the stage-1 look wins over the pending fades.
    tapNode(freezerSwitch());  // stopped at about 43 %
    advance(0.3);
    EXPECT_TRUE(cellsLook(3)) << "still draining";
    advance(0.8);
    EXPECT_FLOAT_EQ(percent(), 0);
    EXPECT_TRUE(cellsLook(1));

    tapNode(freezerSwitch());
    advance(1.5);
    tapNode(freezerSwitch());  // stage 3 still due at 2 s
    advance(1.5);
    EXPECT_TRUE(cellsLook(1));
}

// The window is strict at both ends; the switch-on clears what an earlier run left.
TEST_F(FreezerTest, AStopSucceedsOnlyAfterTheCheckSawTheBarInsideTheWindow) {
    struct Case {
        float seen;
        bool success;
    };
    const Case cases[] = {{50, false},   {55, false}, {55.5f, true}, {64, true},
                          {71.9f, true}, {72, false}, {80, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen);
        audio()->clearEvents();
        open();
        advance(0.5);
        tapNode(freezerSwitch());
        holdBarAt(c.seen);
        EXPECT_EQ(s->getFlags().windowFlag, c.success);
        const double tStop = now();
        tapNode(freezerSwitch());
        EXPECT_EQ(playsOf("cotton machine on off.mp3"), 2u);
        EXPECT_FALSE(audio()->isEffectPlaying(s->getFlags().freezerSoundId));
        EXPECT_FALSE(s->getFlags().freezerRunning);
        if (c.success) {
            EXPECT_NEAR(playedAt("Great Job.mp3"), tStop, kNear);
            EXPECT_NEAR(playedAt("particle.mp3"), tStop, kNear);
            EXPECT_EQ(freezerSwitch()->getOpacity(), 254);
            EXPECT_FALSE(dispatcherOn());
            advance(3.9);
            EXPECT_FALSE(dispatcherOn()) << "4 s lock";
            advance(0.2);
            EXPECT_TRUE(dispatcherOn());
            EXPECT_NEAR(s->getFreezer().doneMark->getScale(), 0.7f, 1e-5);
        } else {
            EXPECT_EQ(playsOf("Great Job.mp3"), 0u);
            EXPECT_EQ(freezerSwitch()->getOpacity(), 255);
            EXPECT_TRUE(dispatcherOn());
            EXPECT_EQ(s->getFreezer().parts[1]->getOpacity(), 0);
            advance(0.55);
            EXPECT_FLOAT_EQ(percent(), 0) << "drained in 0.5 s";
        }
    }
}

// As specified, a late stop's drain passes through the window and sets the flag; the next
// run must not inherit it, or a stop at once would count as frozen.
TEST_F(FreezerTest, AWindowSeenWhileDrainingDoesNotCountForTheNextRun) {
    open();
    runFreezer(4.0);
    EXPECT_EQ(playsOf("Great Job.mp3"), 0u);
    advance(0.6);
    EXPECT_FLOAT_EQ(percent(), 0);
    EXPECT_TRUE(s->getFlags().windowFlag) << "the drain went through 55-72 %";

    runFreezer(0.1);
    EXPECT_EQ(playsOf("Great Job.mp3"), 0u);
    EXPECT_EQ(freezerSwitch()->getOpacity(), 255);
    advance(0.6);
    EXPECT_FLOAT_EQ(percent(), 0);
}

TEST_F(FreezerTest, AnOverrunWarnsOnceAndTheFullBarResetsWithoutAVoice) {
    open();
    tapNode(freezerSwitch());
    const double tOn = now();
    const unsigned loop = s->getFlags().freezerSoundId;
    ASSERT_TRUE(audio()->isEffectPlaying(loop));
    EXPECT_EQ(effectsOf("Freezer Timer Bar.mp3")[0].loop, true);

    advance(3.0);
    EXPECT_EQ(playsOf("switch it off.mp3"), 1u);
    EXPECT_NEAR(playedAt("switch it off.mp3") - tOn, 2.75, 3 * snow::kFrame);
    advance(1.0);
    const double tOver = playedAt("Oh no it has gone beyond the limit lets try it again.mp3");
    EXPECT_NEAR(tOver - tOn, 3.6, 3 * snow::kFrame);
    EXPECT_EQ(s->getVoiceId(),
              effectsOf("Oh no it has gone beyond the limit lets try it again.mp3")[0].id);
    EXPECT_NEAR(stopTimeOf(loop), tOver, kNear) << "the loop stops, the bar goes on";
    const auto crack = effectsOf("ice crack.mp3");
    ASSERT_EQ(crack.size(), 1u);
    EXPECT_NEAR(crack[0].time - tOver, 0.1, kNear);
    EXPECT_TRUE(s->getFlags().freezerRunning);

    advance(1.1);  // past 100 %
    EXPECT_NEAR(stopTimeOf(crack[0].id) - crack[0].time, 1.3, kNear);
    EXPECT_FALSE(s->getFlags().freezerRunning);
    EXPECT_FALSE(s->isScheduled(schedule_selector(Phase4_Part1::CheckCompletion)));
    EXPECT_EQ(s->getFreezer().parts[1]->getOpacity(), 0);
    advance(0.35);
    EXPECT_FLOAT_EQ(percent(), 0) << "drained in 0.3 s";

    // A second full run warns again, but the window voice is not heard again.
    tapNode(freezerSwitch());
    advance(5.5);
    EXPECT_EQ(playsOf("switch it off.mp3"), 1u);
    EXPECT_EQ(playsOf("Oh no it has gone beyond the limit lets try it again.mp3"), 2u)
        << "each pass over 72 % after the window";
}

// The mark shows in the per-frame update while 56 <= p <= 75 and goes at 0 and above 75.
TEST_F(FreezerTest, TheWindowMarkFollowsTheBarInTheUpdate) {
    open();
    const float steps[][2] = {{0, 0},     {30, 0},    {56, 0.1f}, {75, 0.1f},
                              {75.5f, 0}, {60, 0.1f}, {40, 0.1f}, {0, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step[0]);
        s->getFreezer().bar->setPercentage(step[0]);
        frames(1);
        EXPECT_FLOAT_EQ(s->getFreezer().windowMark->getScale(), step[1]);
    }
}

TEST_F(FreezerTest, TheOpeningVoiceAndTheReminderUnlessTheFreezerRuns) {
    const char* opening =
        "Snow corns are the best coolers in summer carnival lets prepare one by icing your "
        "favopurite fruit juice.mp3";
    open();
    const double t0 = now();
    advance(1.05);
    ASSERT_EQ(playsOf(opening), 1u);
    EXPECT_NEAR(playedAt(opening) - t0, 1.0, kNear);
    advance(8.0);
    EXPECT_NEAR(playedAt("switch it on.mp3") - t0, 9.0, kNear);
    EXPECT_NEAR(stopTimeOf(effectsOf(opening)[0].id) - t0, 9.0, kNear);
    EXPECT_EQ(s->getVoiceId(), effectsOf("switch it on.mp3")[0].id);

    audio()->clearEvents();
    open();
    advance(5.0);
    tapNode(freezerSwitch());
    advance(5.0);
    EXPECT_EQ(playsOf("switch it on.mp3"), 0u);
}

// Only the freezer's loop and the last voice stop; the interstitial, then the level select.
TEST_F(FreezerTest, TheLevelButtonStopsOnlyTheFreezerLoopAndTheVoice) {
    open();
    advance(1.1);
    tapNode(freezerSwitch());
    advance(0.5);
    const unsigned loop = s->getFlags().freezerSoundId;
    const unsigned voice = s->getVoiceId();
    const unsigned click = effectsOf("cotton machine on off.mp3")[0].id;
    ASSERT_TRUE(audio()->isEffectPlaying(voice));
    clearCalls();

    const double tTap = now();
    tapNode(s->getLevelButton());
    EXPECT_FALSE(audio()->isEffectPlaying(loop));
    EXPECT_FALSE(audio()->isEffectPlaying(voice));
    EXPECT_TRUE(audio()->isEffectPlaying(click));
    EXPECT_TRUE(events(eng::AudioEvent::Kind::StopAllEffects).empty());
    EXPECT_NEAR(playedAt("other button.mp3"), tTap, kNear);
    EXPECT_FALSE(dispatcherOn());
    EXPECT_FALSE(s->isScheduled(schedule_selector(Phase4_Part1::CheckCompletion)));

    advance(0.35);
    const auto ads = callsOf("showInterstitialAd");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_NEAR(ads[0].time - tTap, 0.3, kNear);
    auto* fade = dynamic_cast<eng::TransitionFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->getDuration(), 0.1);
    s = nullptr;
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Level_screen>(), nullptr);
    expectOnlyRunningSceneAlive();
}

// One second after the stop the freezer leaves and the tray drops; one more and the popup
// opens, under which the level button and the switch take no tap.
TEST_F(FreezerTest, TheFrozenTrayComesForwardAndThePopupLocksTheFrame) {
    open();
    runFreezer(3.2);
    const double tStop = now();
    const eng::Vec2 shadow = s->getFreezer().shadow->getPosition();
    const eng::Vec2 tray = s->getTray()->getPosition();
    advance(1.0 + 0.55);
    EXPECT_FLOAT_EQ(s->getFreezer().shadow->getPositionX(), shadow.x + 1000);
    EXPECT_FLOAT_EQ(s->getFreezer().panel->getPositionX(), 675 + 1000);
    EXPECT_FLOAT_EQ(s->getFreezer().windowMark->getPositionX(), 681 + 1000);
    EXPECT_EQ(s->getTray()->getLocalZOrder(), 10);
    advance(0.5);
    EXPECT_FLOAT_EQ(s->getTray()->getPositionY(), tray.y - 100);
    EXPECT_TRUE(s->getFlags().crusherPopup);
    EXPECT_TRUE(s->getFlags().popupLock);
    EXPECT_NEAR(playedAt("Let's speed up by using automatic ice cruher.mp3") - tStop, 2.0, kNear);

    advance(2.1);  // the 4 s lock is over
    ASSERT_TRUE(dispatcherOn());
    audio()->clearEvents();
    tapNode(s->getLevelButton());
    advance(0.5);
    EXPECT_TRUE(events(eng::AudioEvent::Kind::PlayEffect).empty());
    EXPECT_TRUE(callsOf("showInterstitialAd").empty());
    EXPECT_EQ(screen<Phase4_Part1>(), s);
}

}  // namespace
