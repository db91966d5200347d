#include <gtest/gtest.h>

#include "DonutTestKit.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "levels/donut/Phase2_Part2.h"
#include "levels/donut/Phase2_Part3.h"
#include "toolkit/HintAnimation.h"

using eng::Vec2;

namespace {

constexpr Vec2 kCentre(384, 512);
constexpr double kCycle = 1.2;

class RollingTest : public donut::DonutFixture {
  protected:
    // The pin in place, grabbed at its centre (so it sits exactly under the finger).
    Phase2_Part2* grabbed() {
        Phase2_Part2* s = open<Phase2_Part2>();
        advance(1.0);
        touchNode(s->getPin());
        return s;
    }
};

TEST_F(RollingTest, ThePinSlidesInUnderAMovingHintHand) {
    Phase2_Part2* s = open<Phase2_Part2>();
    EXPECT_FLOAT_EQ(s->getPin()->getPositionY(), 1100);
    EXPECT_EQ(s->getDough()->getTag(), 1);
    advance(0.35);
    EXPECT_EQ(effectsOf("object entry.mp3").size(), 1u);
    advance(0.5);
    EXPECT_FLOAT_EQ(s->getPin()->getPositionX(), kCentre.x);
    EXPECT_FLOAT_EQ(s->getPin()->getPositionY(), kCentre.y);
    advance(0.2);
    EXPECT_TRUE(s->getHintUpper()->hand->isVisible());
    touchNode(s->getPin());
    EXPECT_TRUE(s->isDragging());
    EXPECT_GE(s->getHintUpper()->hand->getPositionX(), 10000) << "the hint is parked at the grab";
    EXPECT_FALSE(s->getLevelButton()->isVisible());
}

// Inside [200, 468] x [100, 924] the pin follows both ways; beyond the sides only up and
// down (tested first); beyond the top or bottom only sideways.
TEST_F(RollingTest, ThePinFollowsTheFingerWithinItsLimits) {
    struct Case {
        Vec2 finger;
        Vec2 pin;  // from a pin at the centre
    };
    const Case cases[] = {
        {{300, 300}, {300, 300}}, {{200, 100}, {200, 100}}, {{468, 924}, {468, 924}},
        {{150, 300}, {384, 300}}, {{500, 700}, {384, 700}}, {{300, 950}, {300, 512}},
        {{300, 50}, {300, 512}},  {{150, 50}, {384, 50}},
    };
    Phase2_Part2* s = grabbed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finger.x * 10000 + c.finger.y);
        moveAt(s, kCentre);
        moveAt(s, c.finger);
        EXPECT_NEAR(s->getPin()->getPositionX(), c.pin.x, 0.01);
        EXPECT_NEAR(s->getPin()->getPositionY(), c.pin.y, 0.05);
    }
}

// Held over the dough, the pin squashes it cycle after cycle without moving; moving only
// sounds the roll, at most once per 1.82 s.
TEST_F(RollingTest, HoldingThePinStillKeepsTheCyclesGoing) {
    Phase2_Part2* s = grabbed();
    eng::Sprite* dough = s->getDough();
    frames(2);
    EXPECT_GT(dough->getNumberOfRunningActions(), 0u);
    advance(0.15);
    EXPECT_NEAR(dough->getScaleX(), 0.9f, 0.02f);
    EXPECT_NEAR(dough->getScaleY(), 1.1f, 0.02f);
    advance(kCycle * 3);
    EXPECT_EQ(dough->getTag(), 4);
    EXPECT_TRUE(effectsOf("Rollor Move.mp3").empty()) << "no move, no sound";

    for (int i = 0; i < 60; ++i) {
        moveAt(s, kCentre + Vec2(0, i % 2 ? 3.0f : -3.0f));
        frames(1);
    }
    EXPECT_EQ(effectsOf("Rollor Move.mp3").size(), 1u);
    for (int i = 0; i < 60; ++i) {
        moveAt(s, kCentre);
        frames(1);
    }
    EXPECT_EQ(effectsOf("Rollor Move.mp3").size(), 2u);
}

// The cycle needs the pin over the last touch point: a finger out beside a pin held by the
// limits starts none.
TEST_F(RollingTest, NoCycleWhileThePinIsNotUnderTheFinger) {
    Phase2_Part2* s = grabbed();
    moveAt(s, Vec2(100, 512));  // beyond the side: the pin keeps x 384
    advance(2.0);
    EXPECT_EQ(s->getDough()->getTag(), 1);
    EXPECT_EQ(s->getDough()->getNumberOfRunningActions(), 0u);
}

// A lift in mid-cycle drops that cycle: the stage stays, the dough springs back to 1 in
// 0.1 s and keeps the cycle's picture.
TEST_F(RollingTest, LiftingCancelsTheCycleUnderWay) {
    Phase2_Part2* s = grabbed();
    eng::Sprite* dough = s->getDough();
    advance(kCycle + 0.05);
    ASSERT_EQ(dough->getTag(), 2);
    advance(0.5);
    EXPECT_EQ(pictureOf(dough), "ph2_Part2_Shap_2.png");
    EXPECT_EQ(pictureOf(s->getFlour()), "ph2_part5_flour_2.png");
    upAt(s, kCentre);
    EXPECT_FALSE(s->isDragging());
    EXPECT_FALSE(s->getTouchListener()->isEnabled());
    advance(0.15);
    EXPECT_FLOAT_EQ(dough->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(dough->getScaleY(), 1.0f);
    EXPECT_TRUE(s->getTouchListener()->isEnabled());
    advance(2.0);
    EXPECT_EQ(dough->getTag(), 2);
    EXPECT_EQ(pictureOf(dough), "ph2_Part2_Shap_2.png");
}

// Seven cycles roll the dough flat, each showing its stage's pictures (the first shows the
// starting one again); then the pin is put aside and the next button leads to the moulds.
TEST_F(RollingTest, SevenCyclesRollTheDoughAndOfferTheNextScene) {
    Phase2_Part2* s = grabbed();
    eng::Sprite* dough = s->getDough();
    frames(1);
    for (int cycle = 1; cycle <= 7; ++cycle) {
        SCOPED_TRACE(cycle);
        EXPECT_EQ(pictureOf(dough), "ph2_Part2_Shap_" + std::to_string(cycle) + ".png");
        EXPECT_EQ(pictureOf(s->getFlour()), "ph2_part5_flour_" + std::to_string(cycle) + ".png");
        advance(kCycle);
        frames(1);
    }
    EXPECT_EQ(dough->getTag(), Phase2_Part2::kRolled);
    EXPECT_FALSE(s->isDragging());
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    advance(0.55);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    upAt(s, kCentre);
    touchNode(s->getPin());
    EXPECT_FALSE(s->isDragging()) << "a rolled dough takes the pin no more";
    touchEnd(0, 0, 0);

    tapNode(s->getNextButton());
    EXPECT_DOUBLE_EQ(untilFade(), 0.6);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Phase2_Part3>(), nullptr);
    expectOnlyRunningSceneAlive();
}

}  // namespace
