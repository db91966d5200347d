/*
 * Drives the stage where the jug is carried to the bowl, tipped and emptied, and the next button
 * then leads to Phase4_Part2. The order matters: upToTheJug brings the scene to a draggable jug,
 * dropJugAtBowl parks it, and a tilt or a tap then starts the pour. The pouring tests repeat this
 * for kHand and kAuto, because the two differ in clicks, layers and the parts that travel with the
 * jug. Results are read from the scene held in s, from the recorded sound events and from whether
 * the dispatcher takes touches. The last test checks the opposite state, where no machine has been
 * built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SnowConeTestKit.h"
#include "engine/render/ParticleSystem.h"
#include "levels/snow_cone/Phase4_Part2.h"

namespace {

using snow::kAuto;
using snow::kHand;
using snow::kNear;

using EmptyingTest = snow::SnowConeFixture;

// Both drops go through the same drag and part at the release: (601, 535) parks the jug and
// switches the accelerometer on, while (500, 300) sends it home with touches still enabled.
TEST_F(EmptyingTest, TheJugParksAtTheBowlOnlyWhenDroppedOnItsRectangle) {
    struct Case {
        int kind;
        bool hit;
        // The ring is checked while the finger is still down; jug and cup are resting places, read
        // 0.55 s after the release.
        eng::Vec2 ring, jug, cup;  // cup: hand-cranked only
    };
    // At rest the hand-cranked cup sits 1 left of and 7 below the jug: (373, 568) gives (372,
    // 561), and (204, 512) gives (203, 505). During the drag the offset is (0, 7) instead.
    const Case cases[] = {
        {kHand, true, {573, 518}, {373, 568}, {372, 561}},
        {kHand, false, {573, 518}, {204, 512}, {203, 505}},
        {kAuto, true, {576, 510}, {463, 688}, {}},
        {kAuto, false, {576, 510}, {254, 512}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.hit ? " hit" : " miss"));
        upToTheJug(c.kind);
        audio()->clearEvents();
        eng::Sprite* jug = s->jug();
        const eng::Vec2 to = c.hit ? eng::Vec2(601, 535) : eng::Vec2(500, 300);
        // The false leaves the finger down, so the state in mid-drag can be checked before
        // touchEnd releases it below.
        drag(jug, to, false);
        EXPECT_TRUE(s->getFlags().jugDrag);
        EXPECT_FALSE(s->getLevelButton()->isVisible());
        EXPECT_EQ(s->getHintRing()->getPosition(), c.ring);
        EXPECT_LT(jug->getPosition().distance(to), 1e-3);
        if (c.kind == kHand) {
            EXPECT_EQ(playsOf("Tap button.mp3"), 1u);
            EXPECT_EQ(jug->getLocalZOrder(), 6);
            EXPECT_LT(s->iceCup()->getPosition().distance(to - eng::Vec2(0, 7)), 1e-3);
            EXPECT_FALSE(s->getMachine().jugShadow->isVisible());
        } else {
            EXPECT_EQ(playsOf("Tap button.mp3"), 0u) << "the automatic jug makes no click";
            EXPECT_EQ(jug->getLocalZOrder(), 5);
            EXPECT_EQ(s->iceHolder()->getOpacity(), 0);
        }
        const eng::Vec2 end = viewAt(to);
        touchEnd(0, end.x, end.y);
        EXPECT_FALSE(s->getFlags().jugDrag);
        EXPECT_TRUE(s->getLevelButton()->isVisible());
        EXPECT_EQ(eng::Device::isAccelerometerEnabled(), c.hit);
        EXPECT_EQ(dispatcherOn(), !c.hit);
        EXPECT_EQ(playsOf("Tool back.mp3"), c.hit ? 0u : 1u);
        advance(0.55);
        EXPECT_EQ(jug->getPosition(), c.jug);
        if (c.kind == kHand) {
            EXPECT_EQ(s->iceCup()->getPosition(), c.cup);
        }
        // The layer at rest is 4 in three of the cases. Only the automatic jug keeps its drag
        // layer, 5, after a miss.
        EXPECT_EQ(jug->getLocalZOrder(), 4 + (c.kind == kAuto && !c.hit ? 1 : 0));
        if (c.hit) {
            EXPECT_EQ(jug->getOpacity(), 250);
            EXPECT_EQ(s->getTiltMark()->getPosition(), eng::Vec2(681, 690));
            EXPECT_EQ(s->getTiltMark()->getOpacity(), 255);
            // With the 0.55 s above this makes 1.05 s since the drop, just past the lock.
            advance(0.5);
            EXPECT_TRUE(dispatcherOn()) << "1 s lock";
        } else {
            EXPECT_EQ(jug->getOpacity(), 255);
            if (c.kind == kHand)
                EXPECT_TRUE(s->getMachine().jugShadow->isVisible());
            else
                EXPECT_EQ(s->iceHolder()->getOpacity(), 255);
        }
    }
}

// The parked jug turns by 2 x per sample, never below 0, and pours past 45 (set to 45); the
// ice pours for 2 s, the bowl fills and moves to the centre, the next button starts to pulse.
TEST_F(EmptyingTest, TiltPoursTheJugPastFortyFiveAndTheBowlFills) {
    for (int kind : {kHand, kAuto}) {
        SCOPED_TRACE(kind);
        upToTheJug(kind);
        dropJugAtBowl();
        audio()->clearEvents();
        eng::Sprite* jug = s->jug();
        const auto& m = s->getMachine();
        // Three samples of -1 would add up to -6 degrees without the clamp.
        tilt(-1, 3);
        EXPECT_FLOAT_EQ(jug->getRotation(), 0) << "the other way is clamped";
        // 22 samples of 2 degrees give 44, the last step below the limit; the next sample would
        // give 46, which passes 45 and is set back to it.
        tilt(1, 22);
        EXPECT_FLOAT_EQ(jug->getRotation(), 44);
        if (kind == kHand) {
            EXPECT_FLOAT_EQ(s->iceCup()->getRotation(), 44);
        }
        tilt(1);
        // Taken right after the sample that starts the pour, so the later waits can be measured
        // from it.
        const double t0 = now();
        EXPECT_FLOAT_EQ(jug->getRotation(), 45);
        if (kind == kHand) {
            EXPECT_FLOAT_EQ(s->iceCup()->getRotation(), 45);
        }
        EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
        EXPECT_EQ(s->getTiltMark()->getOpacity(), 0);

        advance(0.15);
        if (kind == kHand)
            EXPECT_EQ(s->iceCup()->getPosition(), eng::Vec2(366, 564));
        else
            EXPECT_EQ(m.pourStream->getPosition(), eng::Vec2(183, 140));
        EXPECT_FLOAT_EQ(m.pourStream->getScale(), 1);
        EXPECT_TRUE(m.pourStream->isActive());
        const auto pour = effectsOf("Ice Pour in Cup.mp3");
        ASSERT_EQ(pour.size(), 1u);
        EXPECT_TRUE(pour[0].loop);
        advance(2.0);
        EXPECT_FLOAT_EQ(m.pourStream->getScale(), 0);
        EXPECT_FALSE(m.pourStream->isActive());
        for (eng::Sprite* ice : m.ice) EXPECT_EQ(ice->getOpacity(), 0);
        // The looped sound is started a second time 1.04 s after the first, and the first stops at
        // that moment, so the two don't overlap.
        const auto pours = effectsOf("Ice Pour in Cup.mp3");
        ASSERT_EQ(pours.size(), 2u);
        EXPECT_NEAR(pours[1].time - pour[0].time, 1.04, kNear);
        EXPECT_NEAR(stopTimeOf(pour[0].id), pours[1].time, kNear);

        advance(0.9);
        EXPECT_EQ(s->getBowlIce()->getOpacity(), 255);
        advance(1.2);
        EXPECT_EQ(s->getBowl()->getPosition(), eng::Vec2(384, 462));
        EXPECT_FALSE(jug->isVisible()) << "gone to the left";
        if (kind == kHand) {
            EXPECT_FALSE(s->iceCup()->isVisible());
        }
        eng::Sprite* next = s->getNextButton();
        EXPECT_FLOAT_EQ(next->getScale(), 0) << "until 4.2 s";
        // The waits above add up to about 4.25 s, so this runs roughly another half second, to
        // 4.75 s after the pour began. By then the button has grown and is pulsing, hence a lower
        // bound on its scale instead of an exact value.
        advance(4.75 - (now() - t0));
        EXPECT_EQ(next->getOpacity(), 255);
        EXPECT_GT(next->getScale(), 0.9f);
        EXPECT_GT(next->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(EmptyingTest, ATapOnTheParkedJugPoursItWithAQuickTurn) {
    for (int kind : {kHand, kAuto}) {
        SCOPED_TRACE(kind);
        upToTheJug(kind);
        dropJugAtBowl();
        audio()->clearEvents();
        const double t0 = now();
        tapNode(s->jug());
        EXPECT_FALSE(dispatcherOn());
        EXPECT_EQ(playsOf("Tap button.mp3"), kind == kHand ? 1u : 0u);
        if (kind == kAuto) {
            EXPECT_EQ(s->getMachine().pourStream->getLocalZOrder(), 3);
            EXPECT_EQ(s->getMachine().pourStream->getPosition(), eng::Vec2(183, 140));
        }
        advance(0.1);
        EXPECT_EQ(playsOf("Ice Pour in Cup.mp3"), 0u);
        advance(0.15);
        EXPECT_FLOAT_EQ(s->jug()->getRotation(), 45);
        EXPECT_NEAR(playedAt("Ice Pour in Cup.mp3") - t0, 0.2, 2 * kNear);
        // 0.1 + 0.15 + 4.6 is 4.85 s, still inside the lock; the next 0.2 s reaches 5.05 s and
        // passes its end.
        advance(4.6);
        EXPECT_FALSE(dispatcherOn()) << "5 s lock";
        advance(0.2);
        EXPECT_TRUE(dispatcherOn());
    }
}

// After a tilt pour the automatic jug is busy as after a tap, so a tap during the emptying
// pours nothing a second time.
TEST_F(EmptyingTest, APouredJugTakesNoSecondPour) {
    for (int kind : {kHand, kAuto}) {
        SCOPED_TRACE(kind);
        upToTheJug(kind);
        dropJugAtBowl();
        audio()->clearEvents();
        // 23 samples of 2 degrees make 46, just enough to pour.
        tilt(1, 23);
        advance(0.5);
        tapNode(s->jug());
        EXPECT_TRUE(dispatcherOn()) << "no 5 s lock";
        advance(5.0);
        // A single pour already plays the sound twice, its start and its restart, so a second pour
        // would show as more than 2.
        EXPECT_EQ(playsOf("Ice Pour in Cup.mp3"), 2u);
        EXPECT_EQ(s->getBowl()->getPosition(), eng::Vec2(384, 462));
    }
}

// The same button is tapped twice: at scale 0 it has no area to hit and no scene is queued, and
// after the pour it starts the fade.
TEST_F(EmptyingTest, TheNextButtonOnceGrownOpensTheConeScene) {
    upToTheJug(kAuto);
    dropJugAtBowl();
    eng::Sprite* next = s->getNextButton();
    tapAt(next->getPosition());
    frames(2);
    EXPECT_EQ(director()->getNextScene(), nullptr) << "no box at scale 0";

    tapNode(s->jug());
    // Outlasts the 5 s lock set by the tap on the jug; a shorter wait would leave the button's tap
    // unheard.
    advance(5.1);
    ASSERT_TRUE(dispatcherOn());
    audio()->clearEvents();
    const double t0 = now();
    tapNode(next);
    EXPECT_FALSE(dispatcherOn());
    EXPECT_EQ(events(eng::AudioEvent::Kind::StopAllEffects).size(), 1u);
    EXPECT_NEAR(playedAt("other button.mp3"), t0, kNear);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    frames(1);
    auto* fade = dynamic_cast<eng::TransitionFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->getDuration(), 0.8);
    // The old scene is released once the fade ends, so the pointer is dropped before settle runs
    // it out.
    s = nullptr;
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Phase4_Part2>(), nullptr);
    EXPECT_TRUE(dispatcherOn()) << "the fade switches it on";
    expectOnlyRunningSceneAlive();
}

// A choice left from an earlier visit builds nothing: until this visit's machine stands,
// touches where its parts would be and tilts do nothing. A value outside 1-2 builds no
// machine at all.
TEST_F(EmptyingTest, NoMachineActsBeforeItIsBuiltInThisVisit) {
    var_selectedOwn = kAuto;
    open();
    freezeCubes();
    // Switched on by hand, since no jug has been parked to do it; otherwise the tilts below might
    // never reach the scene and the checks would prove nothing.
    eng::Device::setAccelerometerEnabled(true);
    audio()->clearEvents();
    // The automatic lid, switch and jug, clear of the popup's two buttons.
    for (const eng::Vec2 p : {eng::Vec2(300, 719), eng::Vec2(271, 632), eng::Vec2(300, 650)}) {
        tapAt(p);
        drag(s->getTray(), p);
    }
    tilt(-1, 20);
    tilt(1, 30);
    EXPECT_EQ(s->getMachine().kind, 0);
    EXPECT_FLOAT_EQ(s->getTray()->getRotation(), 0);
    EXPECT_TRUE(events(eng::AudioEvent::Kind::PlayEffect).empty());
    EXPECT_EQ(s->lid(), nullptr);
    EXPECT_EQ(s->jug(), nullptr);

    var_selectedOwn = 7;
    clearLog();
    // Called directly to try the out-of-range choice: kind stays 0 and the value is logged once.
    s->Crate_Tow_Michar();
    EXPECT_EQ(s->getMachine().kind, 0);
    EXPECT_EQ(logCount("var_selectedOwn is 7"), 1u);
    // The switch belongs to the device and not to the scene, so the test turns off what it turned
    // on.
    eng::Device::setAccelerometerEnabled(false);
}

}  // namespace
