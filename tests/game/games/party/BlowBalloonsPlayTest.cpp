// Playing blow balloons: lids, picking, the six groups' inflation and hanging, the touch
// lock and the busy guard, the balloons that depart from their group, and the win.

#include <string>
#include <vector>

#include "BalloonsTestKit.h"
#include "engine/render/ParticleSystem.h"
#include "toolkit/MotionEffects.h"

namespace {

using party::BalloonsFixture;
using namespace phase2;

class BlowBalloonsPlay : public BalloonsFixture {};

// Blue lid: parked for good, the lid hand out of sight, the path hand runs to the nozzle
// and back every 2 s; a tap where the lid was does nothing. A tap on the purple lid over a
// balloon opens the lid and picks the balloon.
TEST_F(BlowBalloonsPlay, LidsOpenOnceAndTheBlueOneStartsThePathHand) {
    open();
    const eng::Vec2 blue = s->getLid(0)->getPosition();
    tapAt(s, blue);
    const double tLid = now();
    EXPECT_EQ(playsOf("other button.mp3"), 1u);
    EXPECT_EQ(s->getLid(0)->getPosition(), eng::Vec2(100000, 100000));
    EXPECT_EQ(s->getHand(kLidHand)->getPosition(), eng::Vec2(10000, 10000));
    eng::Sprite* path = s->getHand(kPathHand);
    EXPECT_TRUE(path->isVisible());
    EXPECT_EQ(s->getSelectedBalloon(), -1);

    // At the nozzle after 1.5 s, still there for 0.5 s, then from the start again.
    for (double at : {1.5, 1.9, 3.5, 3.9}) {
        SCOPED_TRACE("at " + std::to_string(at));
        advance(at + 2 * frame() - (now() - tLid));
        EXPECT_NEAR(path->getPositionX(), 159, 0.5);
        EXPECT_NEAR(path->getPositionY(), 462, 0.5);
    }
    advance(4.0 + frame() - (now() - tLid));
    EXPECT_NEAR(path->getPositionX(), 439, 3);
    EXPECT_NEAR(path->getPositionY(), 180 - 114.4, 3);

    tapAt(s, blue);
    EXPECT_EQ(playsOf("other button.mp3"), 1u);

    // Balloon 13 (826..874 across) lies under the purple lid's left half.
    tapAt(s, eng::Vec2(850, 60));
    EXPECT_EQ(s->getLid(2)->getPosition(), eng::Vec2(100000, 100000));
    EXPECT_EQ(s->getSelectedBalloon(), 13);
    EXPECT_EQ(playsOf("other button.mp3"), 3u);
    EXPECT_FALSE(path->isVisible());
    EXPECT_EQ(path->getNumberOfRunningActions(), 1u);  // hidden, still running
    EXPECT_NE(s->getLid(1)->getPosition(), eng::Vec2(100000, 100000));
}

// Where the entries of a group overlap, the lowest-numbered one is picked; once one is in
// hand no other can be, lids still open, and a lifted balloon stays in hand.
TEST_F(BlowBalloonsPlay, PickingTakesTheLowestBalloonAndOnlyOne) {
    open();
    downAt(s, centreOf(s->getBalloon(3)));
    EXPECT_EQ(s->getSelectedBalloon(), 1);
    EXPECT_EQ(s->getBalloon(1)->getLocalZOrder(), 5);
    EXPECT_EQ(s->getHintGroup(), 1);
    EXPECT_EQ(s->getHand(kHookHand)->getPosition(), eng::Vec2(579, 395));
    EXPECT_FALSE(s->getHand(kHookHand)->isVisible());
    upAt(s, centreOf(s->getBalloon(3)));
    const eng::Vec2 lifted = s->getBalloon(1)->getPosition();

    tapAt(s, centreOf(s->getBalloon(10)));
    EXPECT_EQ(s->getSelectedBalloon(), 1);
    EXPECT_EQ(s->getBalloon(10)->getLocalZOrder(), 2);
    tapAt(s, s->getLid(1)->getPosition());
    EXPECT_EQ(s->getLid(1)->getPosition(), eng::Vec2(100000, 100000));
    EXPECT_EQ(s->getBalloon(1)->getPosition(), lifted);

    // The next move, wherever its touch began, brings the balloon to the finger and shows
    // the nozzle hand.
    downAt(s, eng::Vec2(500, 500));
    moveAt(s, eng::Vec2(480, 520));
    EXPECT_NEAR(s->getBalloon(1)->getPositionX(), 480, 0.01);
    EXPECT_NEAR(s->getBalloon(1)->getPositionY(), 520, 0.01);
    EXPECT_TRUE(s->getHand(kNozzleHand)->isVisible());
    EXPECT_EQ(s->getInflated(), 0);
}

// Every group from its row: the blown-up place and frames, the turn while dragged, the hung
// place, turn and anchor, the burst by its wire. One balloon of each group wins.
TEST_F(BlowBalloonsPlay, EachGroupBlowsUpAndHangsByItsRow) {
    struct Case {
        int balloon;
        eng::Vec2 blown;
        float draggedRotation;
        eng::Vec2 hung;
        float hungRotation;
        eng::Vec2 burst;
    };
    const Case cases[] = {
        {1, {187, 391}, -90, {653, 340}, -90, {650, 384}},
        {4, {191, 405}, -90, {717, 295}, -90, {650, 384}},
        {7, {275, 438}, 0, {675, 397}, 0, {800, 384}},
        {10, {192, 405}, -90, {856, 295}, -90, {800, 384}},
        {13, {183, 402}, -90, {924, 330}, -90, {900, 384}},
        {16, {169, 427}, 0, {853, 387}, 0, {900, 384}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE("balloon " + std::to_string(c.balloon));
        const Group& g = rowOf(c.balloon);
        eng::Sprite* b = s->getBalloon(c.balloon);
        const size_t airBefore = playsOf("balloon air.mp3");
        blowUp(c.balloon);
        const double t0 = now();
        EXPECT_EQ(playsOf("balloon air.mp3"), airBefore + 1);
        EXPECT_EQ(s->getInflated(), 1);
        EXPECT_EQ(b->getPosition(), c.blown);
        EXPECT_FLOAT_EQ(b->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(b->getScaleY(), 1.0f);
        EXPECT_FLOAT_EQ(b->getRotation(), 0);
        EXPECT_FALSE(s->getHand(kNozzleHand)->isVisible());
        EXPECT_FALSE(listenerOn());
        ASSERT_NE(s->getInflateParticle(), nullptr);
        EXPECT_EQ(s->getInflateParticle()->getPosition(), eng::Vec2(300, 388));
        EXPECT_EQ(s->getInflateParticle()->getLocalZOrder(), 100);

        // The frames, 0.14 s each; the last one shows from its start and stays.
        const double frames = g.frameCount * 0.14;
        advance(frames - 0.2);
        EXPECT_EQ(pictureOf(b), frameName(g, g.frameCount - 1));
        advance(0.2 + 2 * frame());
        EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(pictureOf(b), frameName(g, g.frameCount));
        advance(std::max(0.0, phase_2::kBusyTime - (now() - t0)) + 2 * frame());

        moveAt(s, eng::Vec2(300, 600));
        EXPECT_FLOAT_EQ(b->getRotation(), c.draggedRotation);
        EXPECT_TRUE(s->getHand(kHookHand)->isVisible());
        const size_t hangsBefore = playsOf("Partical.m4a");
        hangUp(c.balloon);
        EXPECT_EQ(playsOf("Partical.m4a"), hangsBefore + 1);
        EXPECT_EQ(s->getSelectedBalloon(), -1);
        EXPECT_EQ(s->getInflated(), 0);
        EXPECT_TRUE(s->isBalloonHung(c.balloon));
        EXPECT_TRUE(s->isGroupDone(phase_2::groupOf(c.balloon)));
        EXPECT_EQ(b->getPosition(), c.hung);
        EXPECT_FLOAT_EQ(b->getRotation(), c.hungRotation);
        // Group 3 turns its anchor from the centre to the left edge; every hung balloon
        // is anchored there.
        EXPECT_EQ(b->getAnchorPoint(), eng::Vec2(0, 0.5f));
        EXPECT_FALSE(s->getHand(kHookHand)->isVisible());
        ASSERT_NE(s->getHangParticle(), nullptr);
        EXPECT_EQ(s->getHangParticle()->getPosition(), c.burst);
        EXPECT_EQ(s->getHangParticle()->getLocalZOrder(), 200);
        EXPECT_EQ(s->getHangWire(), g.hangWire);
        EXPECT_EQ(s->getConfetti(), nullptr);  // the check runs in the next frame
    }
    frames(2);
    EXPECT_EQ(playsOf("PARTICLE.mp3"), 1u);
    ASSERT_NE(s->getConfetti(), nullptr);
    EXPECT_EQ(s->getConfetti()->getPosition(), eng::Vec2(384, 1024));
    EXPECT_EQ(s->getConfetti()->getLocalZOrder(), 100);
    const auto bursts = particlesOf(s, "PhaseCompleteParticle.plist");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->getPosition(), eng::Vec2(384, 1024));
    EXPECT_EQ(bursts[0]->getLocalZOrder(), 9990);
}

// For 1.8 s after an inflation starts no touch reaches the scene; until 2 s moves leave
// the balloon where the inflation put it; groups 1 and 2 animate 0.1 s beyond. Dragged
// back over the nozzle, a blown-up balloon is not blown up again.
TEST_F(BlowBalloonsPlay, TheTouchLockAndTheBusyGuard) {
    open();
    blowUp(1);
    const double t0 = now();
    eng::Sprite* b = s->getBalloon(1);
    const eng::Vec2 blown = b->getPosition();
    const size_t clicks = playsOf("other button.mp3");

    advance(1.0);
    moveAt(s, eng::Vec2(500, 500));
    EXPECT_EQ(b->getPosition(), blown);
    tapNode(s->getLevelButton(), 1);
    tapAt(s, s->getLid(1)->getPosition(), 1);
    EXPECT_EQ(playsOf("other button.mp3"), clicks);
    EXPECT_TRUE(dispatcherOn());
    EXPECT_NE(s->getLid(1)->getPosition(), eng::Vec2(100000, 100000));

    advance(phase_2::kTouchLock - (now() - t0) + 2 * frame());
    EXPECT_TRUE(listenerOn());
    moveAt(s, eng::Vec2(520, 500));
    EXPECT_EQ(b->getPosition(), blown);
    EXPECT_NEAR(s->getTouchPoint().x, 520, 0.01);

    advance(phase_2::kBusyTime - (now() - t0) + 2 * frame());
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);  // 2.1 s of frames
    moveAt(s, eng::Vec2(540, 500));
    EXPECT_NEAR(b->getPositionX(), 540, 0.01);
    EXPECT_FLOAT_EQ(b->getRotation(), -90);
    advance(0.1);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(pictureOf(b), frameName(rowOf(1), 15));

    const eng::Rect nozzle = phase_2::nozzleRect(1);
    moveAt(s, eng::Vec2(nozzle.getMidX(), nozzle.getMidY()));
    EXPECT_EQ(playsOf("balloon air.mp3"), 1u);
    EXPECT_EQ(s->getBackground()->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(b->getPositionX(), nozzle.getMidX(), 0.01);
}

// Balloon 7 is held 30 right and 10 above the finger, balloon 8 at it; balloon 15's nozzle
// rectangle reaches 10 further right than balloon 13's.
TEST_F(BlowBalloonsPlay, BalloonsThatDepartFromTheirGroupWhileDragged) {
    struct Case {
        int balloon;
        eng::Vec2 offset;
    };
    for (const Case& c : {Case{7, {30, 10}}, Case{8, {0, 0}}}) {
        SCOPED_TRACE("balloon " + std::to_string(c.balloon));
        open();
        downAt(s, pickPoint(c.balloon));
        ASSERT_EQ(s->getSelectedBalloon(), c.balloon);
        moveAt(s, eng::Vec2(500, 600));
        EXPECT_NEAR(s->getBalloon(c.balloon)->getPositionX(), 500 + c.offset.x, 0.01);
        EXPECT_NEAR(s->getBalloon(c.balloon)->getPositionY(), 600 + c.offset.y, 0.01);
        upAt(s, eng::Vec2(500, 600));
    }
    // The balloon's left edge at x 263: inside 143..268 (s 25), beyond 143..258 (s 15).
    for (const auto& [balloon, inflates] : {std::pair{15, true}, std::pair{13, false}}) {
        SCOPED_TRACE("balloon " + std::to_string(balloon));
        open();
        downAt(s, pickPoint(balloon));
        moveAt(s, eng::Vec2(263, 430));
        EXPECT_EQ(s->getInflated(), inflates ? 1 : 0);
        upAt(s, eng::Vec2(263, 430));
    }
}

// A further balloon of a done group hangs where the first one did (balloon 6 two units
// right of 4 and 5), with the hang sound and burst again; hanging all three balloons of
// five groups does not win; the sixth group does, once; then the level button pulses
// between 1.1 R and R, and play goes on.
TEST_F(BlowBalloonsPlay, TheWinComesOnceAndPlayGoesOn) {
    open();
    for (int k = 1; k <= 15; ++k) {
        SCOPED_TRACE("balloon " + std::to_string(k));
        hangBalloon(k);
        ASSERT_TRUE(s->isBalloonHung(k));
    }
    EXPECT_EQ(s->getBalloon(4)->getPosition(), eng::Vec2(717, 295));
    EXPECT_EQ(s->getBalloon(5)->getPosition(), eng::Vec2(717, 295));
    EXPECT_EQ(s->getBalloon(6)->getPosition(), eng::Vec2(718, 295));
    EXPECT_EQ(playsOf("Partical.m4a"), 15u);
    frames(2);
    EXPECT_EQ(playsOf("PARTICLE.mp3"), 0u);
    EXPECT_EQ(s->getConfetti(), nullptr);

    hangBalloon(18);
    frames(1);
    EXPECT_EQ(playsOf("PARTICLE.mp3"), 1u);
    eng::ParticleSystem* confetti = s->getConfetti();
    ASSERT_NE(confetti, nullptr);
    EXPECT_FALSE(s->isScheduled(schedule_selector(phase_2::check_last_parti)));
    EXPECT_NE(s->getLevelButton()->getActionByTag(kScaleInOutEffectTag), nullptr);
    advance(1.0);  // down from its framed 1.26 first
    float lo = 10, hi = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        lo = std::min(lo, s->getLevelButton()->getScaleX());
        hi = std::max(hi, s->getLevelButton()->getScaleX());
    }
    EXPECT_NEAR(lo, 1.0f, 0.02);
    EXPECT_NEAR(hi, 1.1f, 0.02);

    hangBalloon(16);
    hangBalloon(17);
    frames(2);
    EXPECT_TRUE(s->isBalloonHung(17));
    EXPECT_EQ(playsOf("Partical.m4a"), 18u);
    EXPECT_EQ(playsOf("PARTICLE.mp3"), 1u);
    EXPECT_EQ(s->getConfetti(), confetti);
}

}  // namespace
