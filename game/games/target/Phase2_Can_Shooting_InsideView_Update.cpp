// The per-frame rules: the step, then for every body with a sprite the hit, the sprite's
// sync and the ball or can rules, then the hint, the shadows and the end of the game.

#include <box2d/box2d.h>

#include <cstdint>

#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "games/target/Phase2_Can_Shooting_InsideView.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundAction.h"

using namespace canToss;

namespace {

constexpr float kRadToDeg = 57.29578f;
// The fall sound lasts 2.0 to 2.4 s, drawn at random, while further hits are blocked for a fixed
// 2.2 s.
constexpr double kFallSoundMin = 2.0;
constexpr double kFallSoundSpread = 0.4;
constexpr double kFallSoundBlock = 2.2;
constexpr double kFinishAfter = 3.0;
constexpr double kFadeOut = 1.0;
constexpr int kBehindTablesZ = 1;
constexpr int kLateWinTag = 10;
// Opacity doubles as the state of a ball or can: 255 untouched, 250 thrown or dropped, 249 hit.
// The differences are too small to see, but any other code that changes opacity also changes which
// rules apply.
constexpr uint8_t kHitCan = 249;
constexpr uint8_t kThrown = 250;  // a thrown ball, a can off the table

eng::Sprite* spriteOf(b2Body* body) {
    return reinterpret_cast<eng::Sprite*>(body->GetUserData().pointer);
}

bool isBall(const eng::Sprite* s) {
    return s->getTag() >= kFirstBallTag && s->getTag() <= kLastBallTag;
}

bool isCan(const eng::Sprite* s) {
    return s->getTag() >= kFirstCanTag && s->getTag() <= kLastCanTag;
}

// 10 - 20 r / (2^32 - 1) for a fresh 32-bit r: uniform over [-10, 10].
float kickComponent() {
    return float(10.0 - 20.0 * eng::arc4random() / 4294967295.0);
}

void setRestitution(b2Body* body, float restitution) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->SetRestitution(restitution);
}

}  // namespace

void Phase2_Can_Shooting_InsideView::update(float dt) {
    // Bodies are created and destroyed only outside this call, as Box2D locks the world during a
    // step.
    world->Step(dt, iterations.velocity, iterations.position);
    // Before the start the bodies already move and settle, but no rule runs and the sprites are
    // not synced here.
    if (!active) return;
    // A body may be destroyed on its visit: the next one is read first.
    for (b2Body* body = world->GetBodyList(); body;) {
        b2Body* next = body->GetNext();
        if (eng::Sprite* sprite = spriteOf(body)) visitBody(body, sprite);
        body = next;
    }
    afterVisit();
}

void Phase2_Can_Shooting_InsideView::visitBody(b2Body* body, eng::Sprite* sprite) {
    if (isBall(sprite)) {
        // The hit comes before the sync, so it is judged by the position the sprite holds on
        // entry, which the sync then overwrites with the body's. The rules come last because they
        // may destroy both body and sprite.
        hitTest(body, sprite);
        syncSprite(body, sprite);
        ballRules(body, sprite);
    } else {
        syncSprite(body, sprite);
        if (isCan(sprite)) canRules(body, sprite);
    }
}

// --- the hit -------------------------------------------------------------------------------

void Phase2_Can_Shooting_InsideView::hitTest(b2Body* ball, eng::Sprite* sprite) {
    // A ball can hit only once it has shrunk to 0.7 RX, so one that is full size, held or still
    // near the player passes in front of the cans.
    if (mouseJoint || fallSoundPlaying || sprite->getScaleX() > 0.7f * ScreenRatio::RX()) return;
    const eng::Rect box = sprite->getBoundingBox();
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        eng::Sprite* can = spriteOf(body);
        // A can already hit is skipped, while one that has merely dropped (250) can still be
        // struck.
        if (!can || !isCan(can) || can->getOpacity() <= kHitCan) continue;
        if (!box.intersectsRect(can->getBoundingBox())) continue;
        kick(ball, sprite, body, can);
        return;  // the fall sound blocks every further hit, in this frame too
    }
}

void Phase2_Can_Shooting_InsideView::kick(b2Body* ball, eng::Sprite* ballSprite, b2Body* can,
                                          eng::Sprite* canSprite) {
    // Restitution reaches new contacts only.
    setRestitution(ball, kHitRestitution);
    const eng::Vec2 at = ballSprite->getPosition();
    ball->SetTransform(b2Vec2(at.x / kPtmRatio, at.y / kPtmRatio), 0);

    // Besides barring a second hit, this keeps the can out of the drop rule, which wants exactly
    // 255; it goes straight to the "down" rule when it has fallen far enough.
    canSprite->setOpacity(kHitCan);
    setRestitution(can, kHitRestitution);
    can->SetLinearDamping(1);
    can->SetAngularDamping(1);
    can->SetAngularVelocity(kickComponent());
    // Drawn in two statements because C++ leaves the order of function arguments open; this way
    // the same random sequence gives the same kick.
    const float vx = kickComponent();
    const float vy = kickComponent();
    can->SetLinearVelocity(b2Vec2(vx, vy));

    // The throw has found its can, so shrinking past 0.6 RX no longer brings the miss voice.
    throwPending = false;
    fallSoundPlaying = true;
    const double length = kFallSoundMin + kFallSoundSpread * eng::arc4random() / 4294967295.0;
    runAction(SoundAction::create("Can Shoot Fall Down.mp3", float(length), 1));
    scheduleOnce(schedule_selector(Phase2_Can_Shooting_InsideView::reset_Can_Fall_Sound),
                 kFallSoundBlock);
}

// --- sprites follow bodies -------------------------------------------------------------------

void Phase2_Can_Shooting_InsideView::syncSprite(b2Body* body, eng::Sprite* sprite) {
    const b2Vec2 p = body->GetPosition();
    if (isBall(sprite)) {
        sprite->setPosition(p.x * kPtmRatio, p.y * kPtmRatio + kBallSpriteLift);
        // The height, in metres, above which a shrunken ball is drawn behind the tables: with RY 1
        // and I5_Height 0 it is 510 / 32, about 15.9.
        const float behind = (510 * ScreenRatio::RY() - float(I5_Height)) / kPtmRatio;
        if (p.y > behind && sprite->getScaleX() < 0.7f * ScreenRatio::RX())
            sprite->setLocalZOrder(kBehindTablesZ);
    } else {
        sprite->setPosition(p.x * kPtmRatio, p.y * kPtmRatio + kCanSpriteLift);
    }
    // Box2D counts radians anticlockwise and the sprite counts degrees clockwise, hence the minus:
    // a quarter turn of the body to the left becomes -90.
    sprite->setRotation(-body->GetAngle() * kRadToDeg);
}

// --- balls and cans ------------------------------------------------------------------------------

void Phase2_Can_Shooting_InsideView::ballRules(b2Body* body, eng::Sprite* sprite) {
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    const float y = sprite->getPositionY();
    const float scale = sprite->getScaleX();
    const bool held = mouseJoint != nullptr;

    // These three tests run in order and the last match holds. With RX and RY 1, a free ball at y
    // 500 is solid at scale 0.65 and gone at 0.55, and a low one at scale 0.55 is also gone.
    if (y > 420 * ry && scale > 0.6f * rx && scale < 0.7f * rx && !held)
        setFilter(body, Filter::Solid);
    if (y < 200 * ry + kBallSpriteLift && !held) setFilter(body, Filter::Solid);
    if (scale <= 0.6f * rx) setFilter(body, Filter::Gone);

    // Let go above 420 RY, the ball counts as thrown. The opacity set below makes this happen once
    // per ball.
    if (sprite->getOpacity() == 255 && y > 420 * ry && !held && !finished) {
        throwPending = true;
        sprite->setOpacity(kThrown);
        voiceAllowed = true;
        // Growing smaller is what times the hit. From scale 1 to 0.5 in 0.8 s, with RX 1, the ball
        // passes 0.7 after 0.48 s and 0.6 after 0.64 s, so it is solid for about 0.16 s.
        sprite->runAction(eng::Spawn::create(
            eng::JumpTo::create(1.0, eng::Vec2(sprite->getPositionX(), 300 * ry), 250 * ry, 1),
            eng::ScaleTo::create(0.8, ScreenRatio::R() / 2), nullptr));
        // Comes after the filter tests above and so overrides them for this frame; with category 0
        // the ball no longer touches solid bodies.
        setFilter(body, Filter::Flying);
    } else {
        // Two ways to lose a ball: one with lowered opacity sinks below 300 RY (9.375 m at RY 1),
        // or a free one drops under -100 RY, for instance past the open right side.
        const float bodyY = body->GetPosition().y;
        if ((sprite->getOpacity() <= kThrown && bodyY < 300 * ry / kPtmRatio) ||
            (bodyY < -100 * ry / kPtmRatio && !held)) {
            ++lostBalls;
            const int index = ballIndexOf(sprite);
            if (index >= 0) {
                // Both slots are cleared before the sprite goes, since the shadow is its child and
                // goes with it; afterVisit and the getters would otherwise use dead pointers.
                balls[index] = nullptr;
                shadows[index] = nullptr;
            }
            destroyBody(body);
            sprite->removeFromParent();
            // Body and sprite may no longer exist, so the miss test below must not be reached.
            return;
        }
    }

    // Still pending at this size means that no can was hit. Clearing the flag plays the miss voice
    // once per throw.
    if (throwPending && sprite->getScaleX() <= 0.6f * rx) {
        wrong_Apprecitaion_Vocal();
        throwPending = false;
    }
}

void Phase2_Can_Shooting_InsideView::canRules(b2Body* body, eng::Sprite* sprite) {
    const float ry = ScreenRatio::RY();
    const float bodyY = body->GetPosition().y;
    // Nothing drops while a ball is held or after the end; the can is then checked again on later
    // frames.
    if (sprite->getOpacity() == 255 && bodyY < 490 * ry / kPtmRatio && !mouseJoint && !finished) {
        // Off the table: it jumps behind it and passes through everything.
        sprite->setOpacity(kThrown);
        sprite->setLocalZOrder(kBehindTablesZ);
        sprite->runAction(eng::Spawn::create(eng::JumpBy::create(0.5, eng::Vec2(0, 0), 100 * ry, 1),
                                             eng::ScaleTo::create(0.5, ScreenRatio::R() / 2),
                                             nullptr));
        setFilter(body, Filter::Flying);
    } else if (sprite->getOpacity() <= kThrown && bodyY < 250 * ry / kPtmRatio) {
        // Down: counted while the body is still enabled, so only once.
        if (body->IsEnabled()) ++fallenCans;
        // The tables are drawn at 5 and 6, so a can at 4 or lower is behind them and is removed.
        // One in front keeps its picture, and its disabled body stays in the list, which is why
        // the count above asks IsEnabled.
        if (sprite->getLocalZOrder() <= 4) {
            for (eng::Sprite*& can : cans)
                if (can == sprite) can = nullptr;
            destroyBody(body);
            sprite->removeFromParent();
        } else {
            body->SetEnabled(false);
        }
    }
    // Uses the counters only, as body and sprite may be gone by now.
    if (fallenCans != fallenCansHeard) {
        fallenCansHeard = fallenCans;
        scheduleOnce(schedule_selector(Phase2_Can_Shooting_InsideView::apprecitaion_Vocal), 0);
    }
}

void Phase2_Can_Shooting_InsideView::destroyBody(b2Body* body) {
    // The world destroys the joints on the body with it.
    if (mouseJoint && (mouseJoint->GetBodyA() == body || mouseJoint->GetBodyB() == body))
        mouseJoint = nullptr;
    world->DestroyBody(body);
}

// --- after the visit -------------------------------------------------------------------------

void Phase2_Can_Shooting_InsideView::afterVisit() {
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    // Reads balls[i] without a test, so callers must check for null first. Home counts with a
    // margin of 20 RY above the resting height.
    const auto nearHome = [&](int i) {
        return balls[i]->getPositionY() <= ballHome(i + 1).y + 20 * ry;
    };
    bool atHome = true;
    for (int i = 0; i < kBalls; ++i) atHome = atHome && balls[i] && nearHome(i);

    // The action count keeps a running hint from being restarted every frame. atHome has already
    // shown that balls[0] is not null.
    if (lostBalls == 0 && !mouseJoint && atHome && hintHand->getNumberOfRunningActions() == 0 &&
        idleAfterRelease && balls[0]->getPositionX() < 768 * rx)
        startHint(balls[0]->getPosition() + eng::Vec2(50 * rx, -50 * ry));

    // Brings back the shadow hidden by the grab, once the ball is low again and nothing is held.
    for (int i = 0; i < kBalls; ++i)
        if (balls[i] && nearHome(i) && !mouseJoint) shadows[i]->setVisible(true);

    endCheck();
}

void Phase2_Can_Shooting_InsideView::endCheck() {
    const eng::Vec2 burstAt(512 * ScreenRatio::RX(), 384 * ScreenRatio::RY());
    // Tested before the loss, so the last can and the last ball going in the same frame make a
    // win. The finished flag lets just one of the two branches run, once.
    if (!finished && fallenCans >= kCans) {
        success = true;
        if (celebration) celebration->ResetParticle(true, burstAt, 1);
        scheduleOnce(schedule_selector(Phase2_Can_Shooting_InsideView::level_Finished),
                     kFinishAfter);
        // The fade takes the balls below opacity 255, which also ends grabbing during the 3 s
        // wait.
        for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
            if (eng::Sprite* sprite = spriteOf(body))
                sprite->runAction(eng::FadeOut::create(kFadeOut));
        finished = true;
    } else if (!finished && lostBalls >= kBalls) {
        success = false;
        scheduleOnce(schedule_selector(Phase2_Can_Shooting_InsideView::level_Finished),
                     kFinishAfter);
        for (eng::Sprite* ball : balls)
            if (ball) ball->runAction(eng::FadeOut::create(kFadeOut));
        finished = true;
    }
    // The last cans may still come down in the 3 s before the end: the loss becomes a win.
    if (fallenCans >= kCans && lostBalls >= kBalls && celebration &&
        celebration->getTag() != kLateWinTag) {
        success = true;
        // The tag marks this burst as done, since the condition stays true on later frames.
        // level_Finished is already scheduled, so changing success is enough.
        celebration->setTag(kLateWinTag);
        celebration->ResetParticle(true, burstAt, 1);
    }
}
