#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CanTossKit.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"

namespace {

using tg::CanTossFixture;

class CanTossGrabTest : public CanTossFixture {
protected:
    bool touchOn() const { return game->getTouchListener()->isEnabled(); }
};

// The first ball in the body list (the newest first) whose box holds the point and whose
// opacity is 255: ball 3 over ball 2 takes the touch, unless it is used up.
TEST_F(CanTossGrabTest, TheNewestUsableBallUnderTheTouchIsGrabbed) {
    const struct {
        uint8_t ball3Opacity;
        int grabbed;
    } cases[] = {{255, 3}, {254, 2}, {250, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.ball3Opacity));
        openActive();
        // Ball 3 held still 30 units right of ball 2, their boxes overlapping.
        b2Body* three = ballBody(3);
        three->SetEnabled(false);
        three->SetTransform(ballBody(2)->GetPosition() + b2Vec2(30 / kPtm, 0), 0);
        frames(1);
        game->getBall(3)->setOpacity(c.ball3Opacity);
        downAt(game, ballAt(2) + eng::Vec2(40, 0));
        ASSERT_NE(game->getMouseJoint(), nullptr);
        EXPECT_EQ(game->getMouseJoint()->GetBodyB(), ballBody(c.grabbed));
        EXPECT_EQ(game->getGrabbedBall(), c.grabbed);
        upAt(game, ballAt(2));
    }
}

// The joint: from the ground body to the ball, connected bodies colliding, a force of 1000
// times the ball's mass, 5 Hz at a damping ratio of 0.7; the ball is held in front of
// everything, passes through everything, and follows the finger.
TEST_F(CanTossGrabTest, AGrabHoldsTheBallOnAMouseJointThatFollowsTheFinger) {
    openActive();
    const double t = now();
    ASSERT_NE(game->getHintHand()->getNumberOfRunningActions(), 0u);
    game->getBall(2)->setLocalZOrder(7);
    const eng::Vec2 at = ballAt(2) + eng::Vec2(10, -20);
    downAt(game, at);

    b2MouseJoint* joint = game->getMouseJoint();
    ASSERT_NE(joint, nullptr);
    b2Body* ball = ballBody(2);
    EXPECT_EQ(joint->GetBodyA(), game->getGroundBody());
    EXPECT_EQ(joint->GetBodyB(), ball);
    EXPECT_TRUE(joint->GetCollideConnected());
    EXPECT_NEAR(joint->GetTarget().x, at.x / kPtm, 1e-4);
    EXPECT_NEAR(joint->GetTarget().y, at.y / kPtm, 1e-4);
    const float mass = ball->GetMass();
    EXPECT_NEAR(mass, 30 * b2_pi * 1.7f * 1.7f, 0.01);
    EXPECT_FLOAT_EQ(joint->GetMaxForce(), 1000 * mass);
    const float omega = 2 * b2_pi * 5;
    EXPECT_NEAR(joint->GetStiffness(), mass * omega * omega, 1);
    EXPECT_NEAR(joint->GetDamping(), 2 * mass * 0.7f * omega, 0.1);

    EXPECT_TRUE(hasFilter(ball, Filter::Held));
    EXPECT_EQ(playedFiles(t), std::vector<std::string>{"other button.mp3"});
    EXPECT_EQ(game->getHintHand()->getPosition(), eng::Vec2(100000, 100000));
    EXPECT_EQ(game->getHintHand()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(game->getShadow(2)->isVisible());
    EXPECT_EQ(game->getBall(2)->getLocalZOrder(), 100);
    EXPECT_FALSE(game->isIdleAfterRelease());

    // Dragged over the cans and held there, it passes through them and follows the finger.
    const eng::Vec2 to(460, 560);
    moveAt(game, to + eng::Vec2(10, -20));
    EXPECT_NEAR(joint->GetTarget().x, (to.x + 10) / kPtm, 1e-4);
    advance(1.0);
    EXPECT_NEAR(ballAt(2).x, to.x, 3);
    EXPECT_NEAR(ballAt(2).y, to.y, 3);
    EXPECT_FALSE(game->getShadow(2)->isVisible());
    EXPECT_EQ(game->getFallenCans(), 0);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(game->getCan(n)->getOpacity(), 255);
}

// Let go low (or cancelled): the joint goes, the z-order comes back, touch is off for 0.5 s;
// the ball is not thrown, falls through as it was held, turns solid below 360 and lands; 1 s
// later the hint hand returns from ball 1 and the shadows show again.
TEST_F(CanTossGrabTest, AReleaseOrACancelLetsTheBallFallBackAndLocksTouchBriefly) {
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "ended");
        openActive();
        game->getBall(2)->setLocalZOrder(7);
        const eng::Vec2 low(384, 410);
        grabAndDrag(2, low, 10, 1.0);
        const double t = now();
        if (cancel) {
            const eng::Vec2 v = viewOf(game, low);
            touchCancel(0, v.x, v.y);
        } else {
            upAt(game, low);
        }
        EXPECT_EQ(game->getMouseJoint(), nullptr);
        EXPECT_EQ(game->getBall(2)->getLocalZOrder(), 7);
        EXPECT_FALSE(touchOn());

        std::vector<std::string> filters;
        for (int i = 0; i < 59; ++i) {  // until just before 1 s
            frames(1);
            const std::string f = filterName(ballBody(2));
            if (filters.empty() || filters.back() != f) {
                filters.push_back(f);
                if (f == "solid") {
                    EXPECT_LT(ballAt(2).y, 360);
                }
            }
            if (i == 28) {
                EXPECT_FALSE(touchOn());  // the frame before 0.5 s
            } else if (i == 30) {
                EXPECT_TRUE(touchOn());
            }
        }
        EXPECT_EQ(filters, (std::vector<std::string>{"held", "solid"}));
        EXPECT_EQ(game->getBall(2)->getOpacity(), 255);
        EXPECT_FALSE(game->isThrowPending());
        EXPECT_NEAR(ballAt(2).y, 284.7, 1.5);
        EXPECT_FALSE(game->isIdleAfterRelease());
        EXPECT_EQ(game->getHintHand()->getNumberOfRunningActions(), 0u);

        const double back =
            frameWhen([&] { return game->getHintHand()->getNumberOfRunningActions() > 0; }, 0.5);
        EXPECT_NEAR(back - t, 1.0, kTol);
        EXPECT_TRUE(game->isIdleAfterRelease());
        EXPECT_TRUE(game->getShadow(2)->isVisible());
        EXPECT_EQ(game->getHintHand()->getPosition(), ballAt(1) + eng::Vec2(50, -50));
        EXPECT_EQ(game->getLostBalls(), 0);
    }
}

// In the 0.5 s after a release a touch grabs nothing; then it grabs again.
TEST_F(CanTossGrabTest, TouchesWaitHalfASecondAfterARelease) {
    openActive();
    grabAndDrag(2, {384, 380}, 5, 0.2);
    upAt(game, {384, 380});
    advance(0.4);
    downAt(game, ballAt(3));
    EXPECT_EQ(game->getMouseJoint(), nullptr);
    upAt(game, ballAt(3));
    advance(0.1 + kTol);
    downAt(game, ballAt(3));
    ASSERT_NE(game->getMouseJoint(), nullptr);
    EXPECT_EQ(game->getMouseJoint()->GetBodyB(), ballBody(3));
}

// A touch on a can, on the table or on empty sky holds nothing and plays nothing.
TEST_F(CanTossGrabTest, ATouchOnNoBallDoesNothing) {
    openActive();
    const double t = now();
    for (const eng::Vec2& p :
         {canAt(1), canAt(3), eng::Vec2(384, 440), eng::Vec2(700, 900), eng::Vec2(384, 69)}) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        downAt(game, p);
        moveAt(game, p + eng::Vec2(0, 200));
        EXPECT_EQ(game->getMouseJoint(), nullptr);
        upAt(game, p + eng::Vec2(0, 200));
        EXPECT_TRUE(touchOn());
        frames(1);
    }
    EXPECT_TRUE(playedFiles(t).empty());
    EXPECT_NE(game->getHintHand()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(game->isThrowPending());
}

// Flicked down as hard as the joint can, the ball is let go on its way; once solid it meets
// the ground at full speed and bounces off it (the step moves it at most 2 m, less than the
// 2.36 m between the solid line and the ground, and the world is continuous). A bounce that
// rises above 420 is a throw like any other.
TEST_F(CanTossGrabTest, AFlickOfAnySpeedBouncesOffTheGroundAndNeverPassesIt) {
    const struct {
        eng::Vec2 from;  // held here first
        eng::Vec2 to;    // then the finger jumps here
    } flicks[] = {
        {{384, 400}, {384, 300}}, {{384, 600}, {384, 300}}, {{384, 950}, {384, 300}},
        {{384, 950}, {600, 290}}, {{640, 950}, {100, 290}},
    };
    float fastest = 0;
    for (const auto& f : flicks) {
        SCOPED_TRACE(std::to_string(f.from.y) + " -> " + std::to_string(f.to.x));
        openActive();
        grabAndDrag(2, f.from, 10, 1.0);
        moveAt(game, f.to);
        // Let go as soon as it is low enough not to be thrown.
        ASSERT_GE(frameWhen([&] { return ballAt(2).y <= 420; }, 2.0), 0);
        upAt(game, f.to);
        b2Body* ball = ballBody(2);
        float speed = 0;
        float lowest = 1e9f;
        bool bounced = false;
        for (int i = 0; i < 60; ++i) {
            frames(1);
            if (!game->getBall(2) || game->getBall(2)->getOpacity() != 255) break;  // thrown
            const b2Vec2 v = ball->GetLinearVelocity();
            if (hasFilter(ball, Filter::Solid)) {
                lowest = std::min(lowest, ball->GetPosition().y);
                bounced = bounced || v.y > 0;
            }
            if (!bounced) speed = std::max(speed, v.Length());
        }
        fastest = std::max(fastest, speed);
        EXPECT_TRUE(bounced);
        EXPECT_GE(lowest, (70 / kPtm) + 1.7f - 0.02f);  // the ground plus the radius
    }
    EXPECT_GT(fastest, 60);  // m/s: the flicks are real
}

}  // namespace
