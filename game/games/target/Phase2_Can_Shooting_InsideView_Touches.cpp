// Grab, drag and release through the mouse joint.

#include <box2d/box2d.h>

#include "engine/core/Sprite.h"
#include "games/target/Phase2_Can_Shooting_InsideView.h"
#include "toolkit/SoundCues.h"

using namespace canToss;

namespace {

// Far outside the layer: the hint hand is hidden by position and stays a child, ready for the next
// hint.
constexpr float kParked = 100000;
constexpr int kHeldZ = 100;
constexpr float kMaxForcePerKg = 1000;
constexpr float kJointFrequency = 5;  // Hz
constexpr float kJointDampingRatio = 0.7f;
constexpr float kReleaseLock = 0.5f;
constexpr double kIdleAfter = 1.0;

b2Vec2 metres(const eng::Vec2& p) {
    return b2Vec2(p.x / kPtmRatio, p.y / kPtmRatio);
}

}  // namespace

bool Phase2_Can_Shooting_InsideView::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (tryLevelButton(MiniGameShell::levelExit())) return true;
    // The most recently created body comes first; the static bodies carry no sprite.
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        auto* sprite = reinterpret_cast<eng::Sprite*>(body->GetUserData().pointer);
        if (!sprite || sprite->getTag() < kFirstBallTag || sprite->getTag() > kLastBallTag)
            continue;
        // A throw lowers the opacity to 250, so a ball in flight or fading out cannot be grabbed
        // again.
        if (sprite->getOpacity() != 255 || !sprite->getBoundingBox().containsPoint(touchPoint))
            continue;
        grab(body, sprite);
        break;
    }
    return true;
}

void Phase2_Can_Shooting_InsideView::grab(b2Body* body, eng::Sprite* ball) {
    // At most one joint exists, because the update rules read a non-null mouseJoint as "a ball is
    // held".
    if (mouseJoint) {
        world->DestroyJoint(mouseJoint);
        mouseJoint = nullptr;
    }
    b2MouseJointDef def;
    def.bodyA = groundBody;
    def.bodyB = body;
    def.collideConnected = true;
    // Box2D pins the body at this point, so the ball does not leap to the finger. The picture is
    // drawn 160 units above the body, so a touch on its middle pins a point 5 m above the body's
    // centre.
    def.target = metres(touchPoint);
    // Scaled by mass, the pull can reach 1000 m/s² for a ball of any weight, well over the gravity
    // of 40.
    def.maxForce = kMaxForcePerKg * body->GetMass();
    b2LinearStiffness(def.stiffness, def.damping, kJointFrequency, kJointDampingRatio, groundBody,
                      body);
    mouseJoint = static_cast<b2MouseJoint*>(world->CreateJoint(&def));

    setFilter(body, Filter::Held);
    TapSound();
    hintHand->stopAllActions();
    hintHand->setPosition(kParked, kParked);
    const int index = ballIndexOf(ball);
    if (index >= 0 && shadows[index]) shadows[index]->setVisible(false);

    // Saved before the ball is raised to kHeldZ; the release puts it back.
    grabbedZ = ball->getLocalZOrder();
    grabbedBall = ball->getTag() - 100;
    ball->setLocalZOrder(kHeldZ);
    // A touch_End still pending from the last release would mark the game idle in the middle of
    // this drag.
    unschedule(schedule_selector(Phase2_Can_Shooting_InsideView::touch_End));
    idleAfterRelease = false;
}

void Phase2_Can_Shooting_InsideView::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    if (!mouseJoint) return;
    readTouch(touch);
    // Only the target moves here; the body is pulled after it by the next world step.
    mouseJoint->SetTarget(metres(touchPoint));
}

void Phase2_Can_Shooting_InsideView::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (!mouseJoint) return;
    Touch_Method(kReleaseLock);
    // Null if the ball was lost while held, so the z-order is restored only for one that still
    // exists.
    if (eng::Sprite* ball = getBall(grabbedBall)) ball->setLocalZOrder(grabbedZ);
    world->DestroyJoint(mouseJoint);
    mouseJoint = nullptr;
    // Starts the idle second after which the update may show the hint again; a new grab cancels
    // it.
    scheduleOnce(schedule_selector(Phase2_Can_Shooting_InsideView::touch_End), kIdleAfter);
}
