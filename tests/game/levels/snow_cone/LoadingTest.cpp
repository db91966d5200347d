/*
 * Drives the loading of the ice cubes: the tray is dropped on the machine, then tilted or tapped
 * so that its twelve cubes fly over. Both machines, kHand and kAuto, go through the main checks,
 * since their parking points, cube parents and draw orders differ. The steps build on each other:
 * cubes frozen, a machine chosen, its lid opened, the tray parked, and only then a pour. Parking
 * switches the accelerometer on and the pour switches it off again, so many checks read that
 * sensor as well as the tray.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SnowConeTestKit.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/image/Texture2D.h"

namespace {

using snow::kAuto;
using snow::kHand;
using snow::kNear;

// Sound counts in these tests start from an emptied event list, so the sounds of freezing,
// choosing and opening the lid are not in them.
class LoadingTest : public snow::SnowConeFixture {
protected:
    // The chosen machine's lid opened, the tray at rest beside it.
    void toTheOpenLid(int kind) {
        open();
        freezeCubes();
        choose(kind);
        openLid();
        audio()->clearEvents();
    }
    // A node's position is in its parent's space. World space makes places comparable before and
    // after a cube changes parent.
    eng::Vec2 worldOf(const eng::Node* node) const {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
};

// Each case first tries the right drop point with the lid closed, then drags again with it open
// and holds the finger down to look at the state in mid-drag. The lift decides: a hit parks the
// tray, a miss sends it home.
TEST_F(LoadingTest, TheTrayParksOnTheMachineOnlyWhenDroppedOnItsRectangle) {
    struct Case {
        int kind;
        bool hit;
        eng::Vec2 parked, ring;
    };
    const Case cases[] = {
        {kHand, true, {457, 820}, {218, 714}},
        {kHand, false, {}, {218, 714}},
        {kAuto, true, {474, 806}, {273, 706}},
        {kAuto, false, {}, {273, 706}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.hit ? " hit" : " miss"));
        open();
        freezeCubes();
        choose(c.kind);
        eng::Sprite* tray = s->getTray();
        drag(tray, trayDropPoint());
        // Read right after the drag, without the 1.05 s that a missed drop with the open lid is
        // given to bring the tray home.
        EXPECT_EQ(tray->getPosition(), eng::Vec2(544, 442)) << "the lid is still closed";
        openLid();
        audio()->clearEvents();

        // The false leaves the finger down, so the touch must be ended by hand below, at the same
        // point turned into view coordinates.
        drag(tray, c.hit ? trayDropPoint() : eng::Vec2(600, 300), false);
        EXPECT_TRUE(s->getFlags().trayDrag);
        EXPECT_FALSE(s->getLevelButton()->isVisible());
        EXPECT_EQ(s->getHintRing()->getPosition(), c.ring);
        EXPECT_EQ(playsOf("Tap button.mp3"), 1u);
        frames(1);
        EXPECT_TRUE(s->getHintRing()->isVisible());
        const eng::Vec2 end = viewAt(c.hit ? trayDropPoint() : eng::Vec2(600, 300));
        touchEnd(0, end.x, end.y);
        EXPECT_FALSE(s->getFlags().trayDrag);
        EXPECT_TRUE(s->getLevelButton()->isVisible());
        EXPECT_FALSE(s->getHintRing()->isVisible());
        // Only a parked tray needs tilt, so a miss must leave the sensor off.
        EXPECT_EQ(eng::Device::isAccelerometerEnabled(), c.hit);
        if (c.hit) {
            // Tag 10 marks the tray as parked from the lift on, before the short move to the
            // parking point has ended.
            EXPECT_EQ(tray->getTag(), 10);
            EXPECT_EQ(s->getTiltMark()->getOpacity(), 255);
            advance(0.25);
            EXPECT_EQ(tray->getPosition(), c.parked);
            EXPECT_EQ(playsOf("Tool back.mp3"), 0u);
        } else {
            EXPECT_NE(tray->getTag(), 10);
            EXPECT_EQ(playsOf("Tool back.mp3"), 1u);
            advance(1.05);
            EXPECT_EQ(tray->getPosition(), eng::Vec2(544, 442));
            EXPECT_TRUE(s->getHintHand()->isVisible());
            EXPECT_EQ(s->getHintHand()->getPosition(), eng::Vec2(525, 438));
        }
    }
}

// Tilt turns the parked tray by 2 x per sample, never above 0; past -30 it pours, at
// exactly -30, and the sensor goes off.
TEST_F(LoadingTest, TiltTurnsOnlyTheParkedTrayAndPoursPastMinusThirty) {
    for (int kind : {kHand, kAuto}) {
        SCOPED_TRACE(kind);
        toTheOpenLid(kind);
        eng::Sprite* tray = s->getTray();
        // With the sensor on, the 20 samples would turn the tray if parking were not required, so
        // a rotation of 0 proves that condition and not just a silent sensor.
        eng::Device::setAccelerometerEnabled(true);  // as if left on: still not parked
        tilt(-1, 20);
        EXPECT_FLOAT_EQ(tray->getRotation(), 0);
        // Off again, so that the tilts below can work only because the drop itself turned the
        // sensor on.
        eng::Device::setAccelerometerEnabled(false);

        dropTrayOnMachine();
        const eng::Vec2 parked = tray->getPosition();
        tilt(0.5, 3);
        EXPECT_FLOAT_EQ(tray->getRotation(), 0) << "the other way is clamped";
        // 15 samples of -1 at 2 degrees each give exactly -30, which does not pour yet. The 16th
        // would give -32, which is past the limit: the pour starts and the angle is set back to
        // -30. The clamped samples before must leave nothing behind, or this count would shift.
        tilt(-1, 15);
        EXPECT_FLOAT_EQ(tray->getRotation(), -30) << "not past -30 yet";
        EXPECT_EQ(playsOf("ice cube pour.mp3"), 0u);
        tilt(-1);
        EXPECT_FLOAT_EQ(tray->getRotation(), -30);
        EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
        EXPECT_EQ(s->getTiltMark()->getOpacity(), 0);
        tilt(-1, 5);  // the sensor is off
        EXPECT_FLOAT_EQ(tray->getRotation(), -30);
        advance(0.8);
        // This lift belongs to the pour by tilt; a pour by tap moves the tray by other amounts.
        const eng::Vec2 lift = kind == kHand ? eng::Vec2(20, 60) : eng::Vec2(0, 60);
        EXPECT_EQ(tray->getPosition(), parked + lift);
        EXPECT_GT(tray->getNumberOfRunningActions(), 0u) << "busy for good";
        EXPECT_EQ(playsOf("ice cube pour.mp3"), 12u);
    }
}

// The twelve cubes leave two by two; the twelfth's start (0.75 s) asks for the lid.
TEST_F(LoadingTest, TheCubesFlyIntoTheMachineInPairsAndTheLastAsksForTheLid) {
    for (int kind : {kHand, kAuto}) {
        SCOPED_TRACE(kind);
        toTheOpenLid(kind);
        dropTrayOnMachine();
        const double t0 = now();
        tapNode(s->getTray());
        EXPECT_FALSE(dispatcherOn());
        // Runs to one frame past the twelfth cube's start: 0.2 + 0.05 x 11 = 0.75 s after the tap.
        advance(0.2 + 0.05 * 11 + snow::kFrame);

        const auto pours = effectsOf("ice cube pour.mp3");
        ASSERT_EQ(pours.size(), 12u);
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(pours[k].time - t0, 0.2 + 0.05 * k, kNear) << k;
        eng::Node* parent = kind == kHand ? static_cast<eng::Node*>(s->hopper()) : s;
        // The hand machine's cubes go into the hopper and so move with it; the automatic machine's
        // go straight into the scene.
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            eng::Sprite* cube = s->getCell(i).stage[2];
            EXPECT_EQ(cube->getParent(), parent);
            EXPECT_EQ(cube->getLocalZOrder(), kind == kHand ? -1 : 15);
            EXPECT_EQ(cube->getTag(), 10);
            EXPECT_FLOAT_EQ(cube->getScale(), 0.8f);
            const std::string& path = cube->getTexture()->getPath();
            EXPECT_EQ(path.substr(path.rfind('/') + 1), "p2_s1_ice_cube.png");
        }
        // Only the stage[2] sprites of the twelve cells leave; the 24 other children must stay in
        // the tray.
        EXPECT_EQ(s->getTray()->getChildrenCount(), 24u);
        EXPECT_EQ(s->lid()->getTag(), 20);
        const eng::Vec2 hint = kind == kHand ? eng::Vec2(69, 787) : eng::Vec2(156, 742);
        EXPECT_EQ(s->getHintHand()->getPosition(), hint);
        if (kind == kHand) {
            EXPECT_EQ(s->getTray()->getLocalZOrder(), 4);
            EXPECT_EQ(s->hopper()->getLocalZOrder(), 5);
            EXPECT_EQ(s->lid()->getLocalZOrder(), 7);
        }

        advance(0.25);
        // The lid is ready and the hint placed at 0.75 s, but the voice comes 0.2 s later, at 0.95
        // s.
        EXPECT_NEAR(playedAt("Close the lid.mp3") - t0, 0.95, kNear);
        EXPECT_EQ(s->getVoiceId(), effectsOf("Close the lid.mp3")[0].id);
        advance(0.9);
        const auto puts = effectsOf("Ice cube put.mp3");
        ASSERT_EQ(puts.size(), 12u);
        // The last cube starts at 0.75 s and flies for 0.8 s, so it lands at 1.55 s; the clock
        // here is at about 1.9 s.
        EXPECT_NEAR(puts.back().time - t0, 0.75 + 0.8, kNear);
        for (int i = 0; i < 12; ++i) {
            eng::Sprite* cube = s->getCell(i).stage[2];
            EXPECT_EQ(cube->getPosition(), s->getMachine().cubeTargets[i]) << i;
            // The hand-cranked cubes stay in sight in the hopper; the automatic ones vanish.
            EXPECT_EQ(cube->getOpacity(), kind == kHand ? 255 : 0) << i;
        }
        EXPECT_FALSE(s->getTray()->isVisible()) << "gone to the right";
        EXPECT_GT(s->getTray()->getPositionX(), 768);
        // Brings the clock to about 3.4 s, past the 3 s lock set by the tap.
        advance(1.5);
        EXPECT_TRUE(dispatcherOn()) << "the tap's 3 s lock";
    }
}

TEST_F(LoadingTest, ATapOnTheParkedTrayPoursWithoutTilt) {
    for (int kind : {kHand, kAuto}) {
        SCOPED_TRACE(kind);
        toTheOpenLid(kind);
        dropTrayOnMachine();
        eng::Sprite* tray = s->getTray();
        const eng::Vec2 parked = tray->getPosition();
        tapNode(tray);
        EXPECT_EQ(playsOf("Tap button.mp3"), 2u);  // the drag and the tap
        // The tap does not switch the sensor off by itself; the start of the pour does, which is
        // why it is read again after 0.52 s.
        EXPECT_TRUE(eng::Device::isAccelerometerEnabled()) << "on until the first cube";
        advance(0.52);
        EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
        EXPECT_FLOAT_EQ(tray->getRotation(), -30);
        const eng::Vec2 move = kind == kHand ? eng::Vec2(0, 0) : eng::Vec2(0, 50);
        EXPECT_EQ(tray->getPosition(), parked + move);
        // A second tap during the pour must not start a second one; the unchanged sound count
        // shows that it was not taken.
        tapNode(tray);
        EXPECT_EQ(playsOf("Tap button.mp3"), 2u) << "the dispatcher is off, the tray busy";
    }
}

// The cube is taken out of the tray by its own sequence; it lives on in its new parent at
// the same place in the world and flies on.
TEST_F(LoadingTest, ACubeMovedFromInsideItsOwnSequenceStaysAliveInPlace) {
    toTheOpenLid(kHand);
    dropTrayOnMachine();
    eng::Sprite* cube = s->getCell(4).stage[2];
    const eng::Vec2 before = worldOf(cube);
    // The call runs as an action of the very cube it moves, so taking the cube out of the tray
    // must neither free it nor break the step in progress.
    cube->runAction(eng::CallFunc::create([this]() { s->iceAction(4); }));
    // One frame is enough to run the call, and the flight has not yet shifted the cube, so both
    // world places must agree up to float rounding.
    frames(1);
    ASSERT_EQ(cube->getParent(), s->hopper());
    EXPECT_NEAR(worldOf(cube).x, before.x, 1e-3);
    EXPECT_NEAR(worldOf(cube).y, before.y, 1e-3);
    EXPECT_EQ(cube->getNumberOfRunningActions(), 1u);
    // A repeated flight would show as a second running action, and later as a second landing
    // sound.
    s->iceAction(4);  // a second call for the same cube changes nothing
    EXPECT_EQ(cube->getParent(), s->hopper());
    EXPECT_EQ(cube->getNumberOfRunningActions(), 1u);
    advance(0.85);
    // The target is in the hopper's space, the cube's new parent, not in the tray's.
    EXPECT_EQ(cube->getPosition(), eng::Vec2(153, 127));
    EXPECT_EQ(playsOf("Ice cube put.mp3"), 1u);
    EXPECT_NE(s->lid()->getTag(), 20) << "eleven still in the tray";
}

}  // namespace
