// The rules of duck counting: the touch handlers, catching and dropping, the stars and the
// stored star score, the countdown with its hurry voices, and the time-out.

#include <climits>

#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "games/party/Boat_collectView_inside.h"
#include "games/target/MiniGameShell.h"
#include "skeleton/SkeletonAnimation.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"

using namespace boat;

namespace {

// Must stay at 1 or more: dropDuck reads a carried picture scaled below 1 in X as an empty picker.
constexpr float kCarriedScale = 1.2f;
constexpr double kBoardDuckGrow = 0.5;
constexpr double kPickerHomeTime = 0.5;
constexpr double kPickerExitTime = 2.0;
constexpr float kPickerExitX = 3000, kPickerExitY = 630;
constexpr double kLevelButtonPulseDelay = 0.5;

// The catch test of a colour: the picker's end (end × end) against the duck's centre
// (centre × centre), design units.
struct Catch {
    float end, centre;
};
constexpr Catch kYellowCatch = {50, 10};
constexpr Catch kRedCatch = {100, 20};

// Ids 1 to 4. Zero and other ids are false, so callers use this as the bounds check before
// indexing ducks with a last-caught id.
bool isYellow(int id) {
    return id >= 1 && id < kFirstRedDuck;
}
bool isRed(int id) {
    return id >= kFirstRedDuck && id <= kDucks;
}

}  // namespace

// --- hit rectangles ----------------------------------------------------------------------

eng::Rect Boat_collectView_inside::pickerProbe(const eng::Node* picker, float w, float h) {
    // The rectangle starts at the lower-left corner of the picker's box and reaches right and up
    // by the given size; the picker's own width and height play no part.
    const eng::Rect box = picker->getBoundingBox();
    return eng::Rect(box.getMinX(), box.getMinY(), w * ScreenRatio::RX(), h * ScreenRatio::RY());
}

eng::Rect Boat_collectView_inside::duckProbe(const eng::Node* duck, float s) {
    // The box's centre is the probe's lower-left corner, not its middle: for s = 10 the square
    // runs from the centre 10 × RX right and 10 × RY up.
    const eng::Rect box = duck->getBoundingBox();
    return eng::Rect(box.getMidX(), box.getMidY(), s * ScreenRatio::RX(), s * ScreenRatio::RY());
}

eng::Rect Boat_collectView_inside::tableProbe(const eng::Node* dropTable) {
    const eng::Rect box = dropTable->getBoundingBox();
    return eng::Rect(box.getMidX(), box.getMinY(), 50 * ScreenRatio::RX(), 50 * ScreenRatio::RY());
}

// --- touches -----------------------------------------------------------------------------

bool Boat_collectView_inside::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (isTouched(picker)) {
        isPickerHeld = true;
        playSFX("tap button.mp3");
    }
    // Hit whether or not the button is shown; the touch goes on to the ducks.
    tryLevelButton(MiniGameShell::levelExit());
    tapDuck();
    return true;
}

void Boat_collectView_inside::tapDuck() {
    if (!canTapDuck) return;
    for (int id = 1; id <= kDucks; ++id) {
        skel::SkeletonAnimation* duck = ducks[id];
        // Of overlapping ducks the lowest id wins, since the loop ends at its first hit. A tap
        // sets the opacity to 254, which looks the same as 255 but makes this test pass over the
        // duck until it is back at 255.
        if (duck->getOpacity() != 255 || !isTouched(duck)) continue;
        canTapDuck = false;
        unschedule(schedule_selector(Boat_collectView_inside::Idle_Animation_duck));
        duck->setOpacity(254);
        duck->clearTracks();
        duck->addAnimation(1, "Catch", false);
        playSFX("Yellow Duck_Catch.mp3");
        scheduleOnce(schedule_selector(Boat_collectView_inside::Idle_Animation_duck),
                     kIdleAfterTap);
        return;
    }
}

void Boat_collectView_inside::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // The running-action test keeps a drag from fighting the 0.5 s way home when the player grabs
    // the picker again right after a drop. At a full board the picker no longer follows the finger
    // at all.
    if (!isPickerHeld || duckCount == kSlots || picker->getNumberOfRunningActions() > 0) return;
    levelBtn->setVisible(false);
    hintHand->setVisible(false);
    picker->setPosition(touchPoint.x, touchPoint.y + kPickerLift);
    picker->setLocalZOrder(15);
    // Yellow is tried before red, so yellow wins when both are in reach: a catch clears canCatch
    // and the second call then looks at no duck. dropDuck comes last and can already place a duck
    // caught in this same move.
    catchDuck(1, kFirstRedDuck - 1);
    catchDuck(kFirstRedDuck, kDucks);
    dropDuck();
}

// The first duck of ids first..last under the picker's end, while the picker is empty.
void Boat_collectView_inside::catchDuck(int first, int last) {
    const bool yellow = isYellow(first);
    const Catch& size = yellow ? kYellowCatch : kRedCatch;
    const eng::Rect end = pickerProbe(picker, size.end, size.end);
    for (int id = first; id <= last && canCatch; ++id) {
        skel::SkeletonAnimation* duck = ducks[id];
        // The Y scale is tested because the X scale is negative on a duck facing left. A swimming
        // duck has 0.8 × RY and passes the 0.3 × RY limit; one hidden at scale 0 fails and cannot
        // be caught while hidden.
        if (!end.intersectsRect(duckProbe(duck, size.centre)) ||
            duck->getScaleY() < kCatchableScale * ScreenRatio::RY())
            continue;
        canCatch = false;
        canDrop = true;
        // Hidden, not removed: the duck swims on, and the turn at the start of its next lap scales
        // it up again. This reuse is what lets seven ducks fill nine slots.
        duck->setScale(0);
        (yellow ? pickerYellowDuck : pickerRedDuck)->setScale(kCarriedScale);
        playSFX("put object.mp3");
        (yellow ? lastYellowDuck : lastRedDuck) = id;
        hasCaught = true;
        // The last id of each colour is kept after a drop, so these two flags are needed to tell
        // which colour is in hand now.
        carryingYellow = yellow;
        carryingRed = !yellow;
    }
}

void Boat_collectView_inside::dropDuck() {
    if (!canDrop || duckCount == kSlots ||
        !pickerProbe(picker, 100, 200).intersectsRect(tableProbe(dropTable)))
        return;
    // A carried duck has scale 1.2, an empty picker 0. Letting go with a duck in hand hides its
    // picture but leaves canDrop set, so this test is what keeps an empty picker from filling a
    // slot.
    if (pickerYellowDuck->getScaleX() < 1 && pickerRedDuck->getScaleX() < 1) return;
    ++duckCount;
    const int k = duckCount - 1;
    canDrop = false;
    hintHand->setVisible(false);
    hintHand->stopAllActions();
    hintHand->setPosition(eng::Vec2(kParked, kParked));

    const float r = ScreenRatio::R();
    if (isRed(lastRedDuck) && carryingRed)
        boardRedDucks[k]->runAction(eng::ScaleTo::create(kBoardDuckGrow, r));
    if (isYellow(lastYellowDuck) && carryingYellow)
        boardYellowDucks[k]->runAction(eng::ScaleTo::create(kBoardDuckGrow, r));
    boardSlots[k]->setScale(0);
    playSFX("put object.mp3");
    toolParticle->setPosition(boardSlots[k]->getPosition());
    toolParticle->resetSystem();
    playSFX("particle 1.mp3");

    pickerYellowDuck->setScale(0);
    pickerRedDuck->setScale(0);
    if (isYellow(lastYellowDuck)) ducks[lastYellowDuck]->setScale(0);
    if (isRed(lastRedDuck)) ducks[lastRedDuck]->setScale(0);

    // The hold ends with the drop: the picker must be touched again for the next duck, and the
    // finger-up that follows leaves onTouchesEnded early instead of cutting the way home short.
    isPickerHeld = false;
    picker->runAction(eng::MoveTo::create(kPickerHomeTime, at(kPickerHomeX, kPickerHomeY)));
    scheduleOnce(schedule_selector(Boat_collectView_inside::reset_intersect_duck), kDropReset);

    // duckCount rises by one per drop, so each of 2, 5 and 9 is met once and no star is won twice.
    for (int star = 0; star < kStars; ++star)
        if (duckCount == kStarCounts[star]) winStar(star);
}

void Boat_collectView_inside::reset_intersect_duck(float) {
    canCatch = true;
    if (duckCount != kSlots) return;
    picker->runAction(eng::EaseBackInOut::create(
        eng::MoveTo::create(kPickerExitTime, at(kPickerExitX, kPickerExitY))));
}

void Boat_collectView_inside::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // These come before the held test because a drop clears isPickerHeld while the drag still has
    // both hidden; returning first would leave them hidden.
    levelBtn->setVisible(true);
    hintHand->setVisible(true);
    if (!isPickerHeld) return;
    isPickerHeld = false;
    picker->setPosition(at(kPickerHomeX, kPickerHomeY));
    pickerYellowDuck->setScale(0);
    pickerRedDuck->setScale(0);
    canCatch = true;
    putBackDucks();
}

// The ducks caught last reappear where they are on their lap, facing their way; also one
// that is on the board (the board keeps its picture).
void Boat_collectView_inside::putBackDucks() {
    if (!hasCaught) return;
    const float ry = ScreenRatio::RY();
    if (isYellow(lastYellowDuck))
        ducks[lastYellowDuck]->setScale(facingScale(lastYellowDuck), kDuckScale * ry);
    if (isRed(lastRedDuck)) ducks[lastRedDuck]->setScale(facingScale(lastRedDuck), kDuckScale * ry);
}

// --- stars -------------------------------------------------------------------------------

// Reads the stored score again (a text that is not a number reads as 0), adds 1 short of
// the int range's end, keeps and writes it, and flushes at once.
void Boat_collectView_inside::addToStarScore() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    const int stored = store->getIntegerForKey(kStarScoreKey, 0);
    Counting_Star_Toys = stored < INT_MAX ? stored + 1 : stored;
    store->setIntegerForKey(kStarScoreKey, Counting_Star_Toys);
    store->flush();
}

void Boat_collectView_inside::winStar(int star) {
    addToStarScore();
    if (star == kStars - 1) {
        winGame();
        return;
    }
    const float r = ScreenRatio::R();
    starsOn[star]->runAction(eng::Sequence::create(eng::ScaleTo::create(0.3, 1.1f * r),
                                                   eng::ScaleTo::create(0.3, r), nullptr));
    starsOff[star]->runAction(eng::ScaleTo::create(0.5, 0));
    // Stopping and scheduling again starts a fresh interval, so a full kHurryEvery passes after
    // the praise begins before a hurry voice can follow.
    unschedule(schedule_selector(Boat_collectView_inside::appreciation_random));
    playSFX(star == 0 ? "wow you gping good.mp3" : "welldone bravo.mp3");
    schedule(schedule_selector(Boat_collectView_inside::appreciation_random), kHurryEvery);
}

void Boat_collectView_inside::winGame() {
    starsOff[kStars - 1]->runAction(eng::ScaleTo::create(0.5, 0));
    gatherStars(0.3, 0.3, 0.3);
    unschedule(schedule_selector(Boat_collectView_inside::appreciation_random));
    playSFX("Rabbit_Clapping.mp3");
    playSFX("particle 2.mp3");
    phaseParticle->resetSystem();
    // Both timers have to stop: a further start_timer tick would schedule the hurry voices again
    // and count on to timeOut after the win.
    unschedule(schedule_selector(Boat_collectView_inside::start_timer));
    eng::Sprite* button = levelBtn;
    levelBtn->runAction(eng::Sequence::create(
        eng::DelayTime::create(kLevelButtonPulseDelay),
        eng::CallFunc::create([button]() { ScaleInOutEffect(button); }), nullptr));
}

// The stars fly into the big star, which grows, flashes and goes: star i (0 to 2) waits
// first + i × step and moves there in `flight` s while it hops once in 1 s. Stars not won
// fly at scale 0.
void Boat_collectView_inside::gatherStars(double first, double step, double flight) {
    const float r = ScreenRatio::R();
    bigStar->runAction(eng::ScaleTo::create(0.5, 1.3f * r));
    for (int i = 0; i < kStars; ++i) {
        // The hop outlasts the flight or equals it, so a star vanishes at first + i × step + 1 s.
        // From winGame that is 1.3, 1.6 and 1.9 s, from timeOut 2.0 s for all three, each before
        // the big star flashes at 2.2 s. Longer waits would need a later flash.
        starsOn[i]->runAction(eng::Sequence::create(
            eng::DelayTime::create(first + i * step),
            eng::Spawn::create(eng::MoveTo::create(flight, bigStar->getPosition()),
                               eng::JumpBy::create(1.0, eng::Vec2(0, 0), 20 * ScreenRatio::RY(), 1),
                               nullptr),
            eng::ScaleTo::create(0, 0), nullptr));
    }
    bigStar->runAction(eng::Sequence::create(eng::DelayTime::create(2.2),
                                             eng::ScaleTo::create(0.2, 1.5f * r),
                                             eng::ScaleTo::create(0.2, 0), nullptr));
}

// --- countdown ---------------------------------------------------------------------------

void Boat_collectView_inside::start_timer(float) {
    // A running hurry timer keeps its count.
    if (!isScheduled(schedule_selector(Boat_collectView_inside::appreciation_random)))
        schedule(schedule_selector(Boat_collectView_inside::appreciation_random), kHurryEvery);
    --secondsLeft;
    timerLabel->setString(std::to_string(secondsLeft));
    if (secondsLeft <= 0) timeOut();
}

void Boat_collectView_inside::appreciation_random(float) {
    const char* voice = kHurryVoices[eng::arc4random() % 10];
    if (voice) playSFX(voice);
}

void Boat_collectView_inside::timeOut() {
    isPickerHeld = false;
    hintHand->setPosition(eng::Vec2(kParked, kParked));
    // Has to come before the scheduleOnce below, which it would otherwise cancel. It also ends the
    // countdown, so no later tick calls timeOut again.
    unscheduleAllCallbacks();
    DisableTouch();
    // Nothing reads it before the level select sets it again.
    ++RunningLevel;
    scheduleOnce(schedule_selector(Boat_collectView_inside::redirect_view_playArea), kPopupDelay);
    picker->runAction(eng::EaseBackInOut::create(
        eng::MoveTo::create(kPickerExitTime, at(kPickerExitX, kPickerExitY))));
    if (duckCount != kStarCounts[0] && duckCount != kStarCounts[1]) return;
    gatherStars(1.0, 0, 1.0);
    playSFX(duckCount == kStarCounts[0] ? "you missed it.mp3" : "welldone bravo.mp3");
}
