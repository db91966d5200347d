// The throw: the swipe's release, where the dart flies, and the voices after it.

#include <cmath>

#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/render/ProgressTimer.h"
#include "games/target/phase6_hitview.h"
#include "games/target/phase6_hitview_Data.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"

namespace {

// Taken off the touch's x when isIphone5 is set, before the release point is compared with
// startPoint.
constexpr float kTallShift = 44.0f;
constexpr float kStraightBand = 30.0f;  // a straight swipe ends less than this to the side
constexpr float kEarlyCheckAbove = 90.0f;
constexpr double kCheckAfterThrow = 2.0;
constexpr double kVoiceAfter = 0.5;
constexpr double kParticlesAfter = 1.0;
constexpr double kPutAwayAfter = 1.5;
constexpr double kReadyAfter = 2.3;
constexpr double kFlight = 0.5;
constexpr float kHitDrop = 20.0f;  // a hit dart sticks this far under its marker (times RY)

constexpr const char* kMissVoices[4] = {"take a aim .mp3", "try hard .mp3",
                                        "you need to focus .mp3", "you need to focus more .mp3"};
constexpr const char* kPraiseVoices[3] = {"fantastic.mp3", "great .mp3", "wow .mp3"};

using dartsData::scaled;

}  // namespace

// Stages 1 and 2 draw 1 to 30, stages 3 and 4 reach 31, later ones 32; 0 is never drawn. For r =
// 61 the three cases give 2, 31 and 30.
int phase6_hitview::landingIndexFor(int stage, uint32_t r) {
    if (stage <= 2) return static_cast<int>(r % 30) + 1;
    if (stage <= 4) return static_cast<int>(r % 31) + 1;
    return static_cast<int>(r & 31) + 1;
}

// Each early return leaves the dart unthrown. A release that passes them all hands the dart to
// straightThrow or sidewaysThrow, then arms the timers that clear up and allow the next throw.
void phase6_hitview::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    if (MiniGameShell::sceneChangePending()) return;
    readTouch(touch);
    if (isIphone5) touchPoint.x -= kTallShift;
    const eng::Vec2 end = touchPoint;
    // Once judged, the stage takes no more darts: a late one would judge it again.
    if (stageDecided) return;
    eng::Sprite* dart = dartInPlay();
    if (!dart || !throwReady || !swipedOverHand) return;

    // Asking again while the check is pending moves it to the new time.
    if (dartCursor == 5)
        scheduleOnce(schedule_selector(phase6_hitview::checkScore), kCheckAfterThrow);
    // On stage 5 a bar above 90 stops TimerMethod here, so the stage is judged 2 s after this
    // release.
    if (p6_levelNo == 5 && scoreBar->getPercentage() > kEarlyCheckAbove) {
        unschedule(schedule_selector(phase6_hitview::TimerMethod));
        scheduleOnce(schedule_selector(phase6_hitview::checkScore), kCheckAfterThrow);
    }
    // A release level with the start point or below it is no throw; throwReady stays set, so the
    // dart can still be thrown by a later swipe.
    if (!touchedHand || !(end.y > startPoint.y)) return;

    releaseHand();
    throwReady = false;
    // With a start x of 400, an end x of 429 is straight, while 430 is already a throw to the
    // right and 370 one to the left.
    if (std::fabs(end.x - startPoint.x) < kStraightBand) {
        straightThrow(dart);
    } else {
        sidewaysThrow(dart, end.x > startPoint.x);
    }
    swipedOverHand = false;
    // All delays count from the release: flight over at 0.5 s, particles at 1.0, makeHitDartFalse
    // at 1.5, a pending checkScore at 2.0 and touchOn at 2.3, so the check comes before touchOn.
    scheduleOnce(schedule_selector(phase6_hitview::makeHitDartFalse), kPutAwayAfter);
    scheduleOnce(schedule_selector(phase6_hitview::touchOn), kReadyAfter);
}

// The open hand rises and returns to its place in 0.2 s, while both other hand pictures disappear
// at once.
void phase6_hitview::releaseHand() {
    openHand->setVisible(true);
    openHand->runAction(
        eng::Sequence::create(eng::MoveTo::create(0.1, scaled(dartsData::kOpenHandRaised)),
                              eng::MoveTo::create(0.1, scaled(dartsData::kOpenHand)), nullptr));
    closedHand->setVisible(false);
    extraHand->setVisible(false);
}

// The landing spot comes from a random number, not from where the swipe ended; the swipe only
// decides that the throw is straight.
void phase6_hitview::straightThrow(eng::Sprite* dart) {
    dart->stopAllActions();
    dart->runAction(eng::RotateTo::create(0.1, dartsData::kDartThrownRotation));
    // The miss slots must be filled before landingIndex is used below, since the index may point
    // at one of them.
    for (int i = 0; i < 3; ++i)
        landingPoints[dartsData::kMissOverTop + i] = scaled(dartsData::kMissPoints[i]);

    landingIndex = landingIndexFor(p6_levelNo, eng::arc4random());
    const float shrink = dartsData::kDartScale[p6_levelNo - 1] * ScreenRatio::R();
    const eng::Vec2 at = landingPoints[landingIndex];
    // Indices below kMissOverTop are hits; from there on they are misses.
    if (landingIndex < dartsData::kMissOverTop) {
        dart->runAction(eng::Spawn::create(
            eng::MoveTo::create(kFlight, eng::Vec2(at.x, at.y - kHitDrop * ScreenRatio::RY())),
            eng::ScaleTo::create(kFlight, shrink), nullptr));
        // Run on the layer rather than the dart, with a delay equal to the flight, so the sound
        // falls on the landing.
        runAction(eng::Sequence::create(eng::DelayTime::create(0.5),
                                        SoundAction::create("hit sound.mp3", 0.5f, 0), nullptr));
        scheduleOnce(schedule_selector(phase6_hitview::displayParticles), kParticlesAfter);
        if (dartCursor == 2 || dartCursor == 4)
            scheduleOnce(schedule_selector(phase6_hitview::appreciation_Sound), kVoiceAfter);
        return;
    }
    // The spawn lasts as long as its longer part, the 0.5 s scaling, so the dart waits 0.2 s at
    // the top before decreaseOrder and the 0.2 s fall.
    if (landingIndex == dartsData::kMissOverTop) {
        // Over the top it passes behind the target on its way down.
        dart->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::MoveTo::create(0.3, at), eng::ScaleTo::create(kFlight, shrink),
                               nullptr),
            eng::CallFunc::create([this]() { decreaseOrder(); }),
            eng::MoveTo::create(0.2, scaled(dartsData::kFallPoint)), nullptr));
    } else {
        dart->runAction(eng::Spawn::create(eng::MoveTo::create(kFlight, at),
                                           eng::ScaleTo::create(kFlight, shrink), nullptr));
    }
    scheduleOnce(schedule_selector(phase6_hitview::incorrect_Sound), kVoiceAfter);
}

// The side alone picks the target here: a fixed point, with no random landing index.
void phase6_hitview::sidewaysThrow(eng::Sprite* dart, bool toTheRight) {
    const eng::Vec2 off = scaled(toTheRight ? dartsData::kOffRight : dartsData::kOffLeft);
    dart->runAction(eng::Spawn::create(
        eng::MoveTo::create(kFlight, off),
        eng::ScaleTo::create(kFlight, dartsData::kOffScale * ScreenRatio::R()), nullptr));
    scheduleOnce(schedule_selector(phase6_hitview::incorrect_Sound), kVoiceAfter);
}

// Runs half a second after the throw, so the dart is looked up again and may be gone by then.
void phase6_hitview::decreaseOrder() {
    if (eng::Sprite* dart = dartInPlay()) dart->setLocalZOrder(1);
}

// The mask gives 0 to 3, matching four voices; it works only for a power of two, so another count
// needs a remainder as in appreciation_Sound.
void phase6_hitview::incorrect_Sound(float) {
    playSFX(kMissVoices[eng::arc4random() & 3]);
}

void phase6_hitview::appreciation_Sound(float) {
    playSFX(kPraiseVoices[eng::arc4random() % 3]);
}
