// Aiming, shooting and hits.

#include <cmath>

#include "app/GameState.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/core/Action.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/render/ParticleSystemQuad.h"
#include "engine/render/ProgressTimer.h"
#include "games/target/Phase10_ShootView.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"

namespace {

// Design units subtracted on the isIphone5 layout, so that touches and the scene share one x
// scale; aim takes the same amount off y for the gun's angle.
constexpr float kTallShift = 44.0f;  // what the tall-screen fit takes off a touch's x
// Seconds from a touch to the gun being armed again, and so the shortest pause between two shots.
constexpr double kArmAfter = 0.5;
constexpr double kVoiceGate = 1.5;
constexpr double kShotSoundGap = 0.2;
constexpr float kHitGain = 15;
constexpr double kHitFillTime = 0.3;
constexpr float kWinFrom = 95;  // a hit that finds the bar here or higher wins

constexpr const char* kPraiseVoices[6] = {"amazing 1 .mp3",   "correct .mp3",    "nice target .mp3",
                                          "doing great .mp3", "great shot .mp3", "fantastic .mp3"};
constexpr const char* kWrongVoices[3] = {"bingo .mp3", "nice target .mp3", "doing great .mp3"};

}  // namespace

bool Phase10_ShootView::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    if (MiniGameShell::sceneChangePending()) return false;
    readTouch(touch);
    if (isIphone5) touchPoint.x -= kTallShift;
    // The button is hit-tested with the shifted x too; its touch is not claimed.
    if (tryLevelButton(MiniGameShell::levelExit())) return false;

    // Asked for on every touch that gets this far, armed or not, so the very first touch fires
    // nothing but still starts the arming.
    scheduleOnce(schedule_selector(Phase10_ShootView::EnableTouch), kArmAfter);
    if (!gunArmed) return true;
    // Dropped before the loop, so a second touch within kArmAfter re-arms but cannot fire.
    gunArmed = false;
    // The shot goes where the crosshair stands before this touch re-aims it.
    for (int i = 0; i < kDishes; ++i) {
        // Up to ten passes run within one touch, yet they look like one shot: each recoil restarts
        // the same jump, and the sound gap lets "shoot.mp3" through once at most.
        recoil();
        const eng::Rect cross = crosshair->getBoundingBox();
        if (stageLive && cross.intersectsRect(leftDishes[i]->getBoundingBox())) {
            leftHit(leftDishes[i]);
            break;
        }
        // Reached once left dish i is missed, before right dish i is tested. The flag falls at
        // once, so later passes stay silent and a left hit on a later pass finds the praise gated.
        if (voiceAllowed) {
            wrong_Vocal();
            voiceAllowed = false;
            scheduleOnce(schedule_selector(Phase10_ShootView::SFX_Vocal_Enable_Method), kVoiceGate);
        }
        if (stageLive && cross.intersectsRect(rightDishes[i]->getBoundingBox())) {
            rightHit(rightDishes[i]);
            break;
        }
    }
    // Stored before aim moves anything, so that later drags keep the crosshair's height relative
    // to the finger: with the touch at 300 and the crosshair at 500, a drag to 320 puts it at 520.
    aimTouchY = static_cast<int>(touchPoint.y);
    aimCrossY = static_cast<int>(crosshair->getPositionY());
    // A new touch aims in a narrower band than a drag, which accepts 200 to 950.
    aim(touchPoint, 300 * ScreenRatio::RX(), 700 * ScreenRatio::RX());
    return true;
}

void Phase10_ShootView::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    if (MiniGameShell::sceneChangePending()) return;
    readTouch(touch);
    if (isIphone5) touchPoint.x -= kTallShift;
    aim(touchPoint, 200 * ScreenRatio::RX(), 950 * ScreenRatio::RX());
}

void Phase10_ShootView::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (isIphone5) touchPoint.x -= kTallShift;
}

void Phase10_ShootView::aim(const eng::Vec2& touch, float minX, float maxX) {
    const float ry = ScreenRatio::RY();
    const float lowest = 0.6f * ry;
    const float scaleY = gun->getScaleY();
    // Outside the band, or with a stretch outside 0.6 RY to RY, the gun and the crosshair both
    // keep their last pose.
    if (!(touch.x > minX && touch.x < maxX) || scaleY < lowest || scaleY > ry) return;

    const eng::Vec2 g = gun->getPosition();
    const float lift = isIphone5 ? kTallShift : 0;
    // With dx as the first argument the angle is measured from straight up: a touch directly above
    // the gun gives 0, one 100 right and 100 up gives 45.
    gun->setRotation(std::atan2(touch.x - g.x, touch.y - g.y - lift) * 180.0f / float(M_PI));
    // The stretch that brings the muzzle to the finger. With RY 1 and a picture 630 high, a touch
    // 480 away gives 480 / 600 = 0.8.
    const float s = g.distance(touch) / (gun->getContentSize().height - 30 * ry);
    // The crosshair lies twice as far sideways from the gun as the finger: gun at 384, touch at
    // 434, crosshair at 484.
    const float crossX = 2 * touch.x - g.x;
    // A gun picture that cannot stretch (missing, or too short) reads as stretched full.
    if (!(s < ry)) {
        gun->setScaleY(ry);
        crosshair->setPosition(crossX, 605 * ry);
    } else if (s <= lowest) {
        gun->setScaleY(lowest);
        crosshair->setPosition(crossX, 450 * ry);
    } else {
        gun->setScaleY(s);
        crosshair->setPosition(crossX, touch.y - float(aimTouchY - aimCrossY));
    }
}

void Phase10_ShootView::recoil() {
    const eng::Vec2 home(384 * ScreenRatio::RX(), -136 * ScreenRatio::RY());
    gun->stopAllActions();
    // Set after the stop, because a jump cut off halfway would leave the gun raised and each shot
    // would add to the drift. The jump itself has no net offset, so it ends here too.
    gun->setPosition(home);
    gun->runAction(eng::JumpBy::create(0.2, eng::Vec2(0, 0), 20 * ScreenRatio::RY(), 1));
    const double now = eng::Clock::now();
    // The epsilon lets a shot exactly 0.2 s after the last one sound despite rounding.
    if (now - lastShotSound + eng::kTimeEpsilon >= kShotSoundGap) {
        lastShotSound = now;
        playSFX("shoot.mp3");
    }
    muzzleFlash->resetSystem();
}

void Phase10_ShootView::crack(eng::Sprite* dish) {
    eng::ParticleSystem* burst = eng::ParticleSystemQuad::create("prtcl_dish_crack.plist");
    burst->setScale(ScreenRatio::R());
    burst->setTotalParticles(50);
    // The burst takes the dish's place now, so leftHit and rightHit must call this before they
    // move the dish away.
    burst->setPosition(dish->getPosition());
    addChild(burst, 1000);
    // Ends the flight, which would otherwise fight the new position set by the caller.
    dish->stopAllActions();
}

void Phase10_ShootView::leftHit(eng::Sprite* dish) {
    crack(dish);
    // Read before the raise, since the win depends on what the hit found: 90 does not win although
    // 15 more would pass 100.
    const float before = bar.fill->getPercentage();
    MiniGameShell::raiseBar(bar.fill, kHitGain, kHitFillTime);
    if (eng::arc4random() % 3 == 1 && voiceAllowed) {
        appreciation_Vocal();
        voiceAllowed = false;
        scheduleOnce(schedule_selector(Phase10_ShootView::SFX_Vocal_Enable_Method), kVoiceGate);
    }
    // Off screen to the left: its next flight starts from there.
    const double u = eng::arc4random() / 4294967296.0;
    // u lies in 0 to 1, so x falls between -300 and -500 times RX.
    dish->setPosition(ScreenRatio::RX() * float(-300 - 200 * u), 550 * ScreenRatio::RY());
    if (before >= kWinFrom) stageWon(true);
}

void Phase10_ShootView::rightHit(eng::Sprite* dish) {
    crack(dish);
    const float before = bar.fill->getPercentage();
    MiniGameShell::raiseBar(bar.fill, kHitGain, kHitFillTime);
    // Not gated, unlike a left hit: it plays on every right hit and leaves voiceAllowed alone.
    appreciation_Vocal();
    dish->setPosition(ScreenRatio::RX() * float(1300 + eng::arc4random() % 51),
                      100 * ScreenRatio::RY());
    if (before >= kWinFrom) stageWon(false);
}

void Phase10_ShootView::appreciation_Vocal() {
    playSFX(kPraiseVoices[eng::arc4random() % 6]);
}

// Its phrases are the praise ones; they were always so.
void Phase10_ShootView::wrong_Vocal() {
    playSFX(kWrongVoices[eng::arc4random() % 3]);
}
