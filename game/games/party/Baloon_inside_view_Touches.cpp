// The touch rules of the balloon stall: floor balloons, picking a bowl balloon, the fit at
// the nozzle, pumping, the burst and its reset, the hand-over and the end.

#include <cstdio>

#include "engine/base/Random.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/ParticleSystemQuad.h"
#include "engine_ext/SkeletonHelpers.h"
#include "games/party/Baloon_inside_view.h"
#include "skeleton/SkeletonAnimation.h"
#include "toolkit/ImageChangeAction.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundAction.h"

using namespace stall;

namespace {

constexpr const char* kTap = "tap button.mp3";
constexpr const char* kBlast = "balloon blast.mp3";
constexpr const char* kPumpSound = "knob on.mp3";
// Degrees added for each touch move on the knob, so 120 such moves make one full turn.
constexpr float kKnobTurn = 3;
constexpr float kFitBox = 10;  // the two centres' boxes, 10 x 10 (× RX, RY)
const eng::Vec2 kParking(100000, 100000);

eng::SimpleAudioEngine* audio() {
    return eng::SimpleAudioEngine::getInstance();
}

// Returns the engine's effect id. pump() keeps it in pumpSoundId, because a looping effect goes on
// until it is stopped by that id.
unsigned playEffect(const char* file, bool loop = false) {
    return audio()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

// The bounding box is in the space of the node's parent, so two centres can be compared only when
// both parents share one space.
eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Rect box = node->getBoundingBox();
    return eng::Vec2(box.getMidX(), box.getMidY());
}

// A node runs something: it is busy.
bool busy(const eng::Node* node) {
    return node->getNumberOfRunningActions() > 0;
}

// A busy timer of `seconds` that moves nothing.
eng::FiniteTimeAction* busyFor(double seconds) {
    // Used as a lock together with busy(): while it runs, the node counts as busy. It locks the
    // back table for 2 s after a floor burst and a bowl balloon for 1 s after a pick.
    return eng::MoveBy::create(seconds, eng::Vec2::ZERO);
}

// Rocks for ever between −5° and +5°, 1.5 s each way.
eng::Action* rocking() {
    return eng::RepeatForever::create(eng::Sequence::create(
        eng::RotateTo::create(1.5, -5), eng::RotateTo::create(1.5, 5), nullptr));
}

}  // namespace

// --- touch began -------------------------------------------------------------------------

bool Baloon_inside_view::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // The burst puts a 2 s busy action on the back table at once, so after the first hit busy()
    // fails for the higher k. One touch therefore bursts at most one floor balloon, the lowest
    // numbered one under the finger.
    for (int k = 1; k <= kFloorBalloons; ++k)
        if (isTouched(floorBalloons[k]) && !busy(backTableSprite)) burstFloorBalloon(k);
    for (int k = 1; k <= kColours && balloonPickOpen; ++k)
        if (isTouched(bowlBalloons[k]) && !busy(bowlBalloons[k])) pickBowlBalloon(k);
    // onTouchesEnded() sets regrabPending when it ends an open hand-over drag. From then on the
    // full balloon follows the finger again only after a touch that starts on it.
    if (regrabPending && colourValid() && isTouched(fullBalloons[chosenColour])) {
        handOverLive = true;
        playEffect(kTap);
    }
    return true;
}

void Baloon_inside_view::burstFloorBalloon(int k) {
    const float r = ScreenRatio::R();
    const int family = kFloorRows[k - 1].burstFamily;
    char floor[64];
    std::snprintf(floor, sizeof floor, "Baloon_inside_view_floorBaloon_%d.png", k);
    playEffect(kBlast);
    backTableSprite->runAction(busyFor(2));
    eng::Sprite* balloon = floorBalloons[k];
    balloon->setScale(0);
    // The frames 9 to 12 show at 0.3 r with 0.04 s between them. The balloon gets its floor
    // picture back while its scale is 0, so the change is not seen, and it returns at full size 2
    // s later.
    balloon->runAction(eng::Sequence::create(
        ImageChangeAction::create(balloonPicture(family, 9), 0), eng::ScaleTo::create(0, 0.3f * r),
        eng::DelayTime::create(0.04), ImageChangeAction::create(balloonPicture(family, 10), 0),
        eng::DelayTime::create(0.04), ImageChangeAction::create(balloonPicture(family, 11), 0),
        eng::DelayTime::create(0.04), ImageChangeAction::create(balloonPicture(family, 12), 0),
        eng::ScaleTo::create(0, 0), ImageChangeAction::create(floor), eng::DelayTime::create(2),
        eng::ScaleTo::create(0, r), nullptr));
    // A second sprite plays the pop beside the balloon's own frames: 3 × 0.06 s between pictures
    // plus 0.3 s on the last one, so it is gone after about 0.5 s.
    popSprites[k]->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0, r), ImageChangeAction::create("baloon_blast_1.png", 0),
        eng::DelayTime::create(0.06), ImageChangeAction::create("baloon_blast_2.png", 0),
        eng::DelayTime::create(0.06), ImageChangeAction::create("baloon_blast_3.png", 0),
        eng::DelayTime::create(0.06), ImageChangeAction::create("baloon_blast_4.png", 0),
        eng::DelayTime::create(0.3), eng::ScaleTo::create(0, 0), nullptr));
}

// Where bowl balloons overlap, each is picked in turn and the last one is the choice.
void Baloon_inside_view::pickBowlBalloon(int k) {
    eng::Sprite* balloon = bowlBalloons[k];
    balloon->runAction(busyFor(1));
    playEffect(kTap);
    // balloonHeld lets the following moves drag the balloon. chosenColour outlives the touch: it
    // also indexes the nozzle and full balloons through pumping and hand-over.
    balloonHeld = true;
    chosenColour = k;
    // Undoes what a release before the fit leaves behind: onTouchesEnded() turns the balloon to 90
    // degrees at its home place and hides it.
    balloon->runAction(
        eng::Sequence::create(eng::Show::create(), eng::RotateTo::create(0.2, 0), nullptr));
}

// --- touch moved -------------------------------------------------------------------------

void Baloon_inside_view::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = readTouch(touch);
    // chosenColour indexes the balloon arrays and, less one, the table rows, so none of the steps
    // below may run without a valid choice.
    if (!colourValid()) return;
    if (balloonHeld && balloonPickOpen) dragToNozzle(p);
    // The pump comes before the drag on purpose of order: a burst in this call clears
    // handOverLive, so the next line no longer moves the burst balloon. Both can run in one move,
    // since the pump stays open after the first full level until a release, a burst or the
    // hand-over closes it.
    if (pumpLive && !pumpClosed) pump(p);
    if (handOverLive) dragToAnimal(p);
}

void Baloon_inside_view::dragToNozzle(const eng::Vec2& p) {
    eng::Sprite* balloon = bowlBalloons[chosenColour];
    balloon->setPosition(p);
    // Lifts the dragged balloon over its neighbours; a release before the fit puts it back to 1.
    balloon->setLocalZOrder(100);
    pickHintHand->setVisible(false);
    // The fit: boxes of 10 x 10 from the two centres overlap.
    const eng::Size box(kFitBox * ScreenRatio::RX(), kFitBox * ScreenRatio::RY());
    // Each box starts at a centre and grows right and up. As both have the same size, they overlap
    // when the centres are less than 10 × RX apart across and 10 × RY apart in height. With both
    // ratios at 1, centres 8 and 9 apart fit, while 12 apart across does not.
    const eng::Rect nozzle(centreOf(nozzleProbe), box);
    const eng::Rect held(centreOf(balloon), box);
    if (nozzle.intersectsRect(held)) fitOnNozzle();
}

void Baloon_inside_view::fitOnNozzle() {
    const float r = ScreenRatio::R();
    const int c = chosenColour;
    // Closed first: later moves of the same touch would otherwise drag the balloon on and fit it
    // again, and the release would send it home to the bowl.
    balloonPickOpen = false;
    pickHintHand->stopAllActions();
    pickHintHand->setScale(0);
    playEffect("balloon  put sound.mp3");
    playEffect(kFitVoices[eng::arc4random() % 3]);
    spinIndicator->runAction(
        eng::Sequence::create(eng::DelayTime::create(1), eng::Show::create(), nullptr));
    // One full turn every 3 s: the engine's rotate-to takes the short way, so each turn is
    // a rotate-by of 360 from the angle brought back to 0.
    spinIndicator->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::RotateTo::create(0, 0), eng::RotateBy::create(3, 360), nullptr)));
    const eng::Vec2 mouth = at({584, 655});
    // The bowl balloon reaches the mouth and hides after 0.3 + 0.2 = 0.5 s. The nozzle balloon
    // takes its place at 0.6 s, so the two are not seen together.
    bowlBalloons[c]->runAction(eng::Sequence::create(eng::JumpTo::create(0.3, mouth, 20, 1),
                                                     eng::MoveTo::create(0.2, mouth),
                                                     eng::Hide::create(), nullptr));
    nozzleBalloons[c]->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.6), eng::ScaleTo::create(0, r), nullptr));
    nozzleBalloons[c]->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.6), eng::Show::create(), nullptr));
    // pumpLive stays false until this timer fires, so rubbing the knob in the first 3 s after the
    // fit adds no air.
    scheduleOnce(schedule_selector(Baloon_inside_view::start_var_tap_round), 3.0);
}

// Runs for each touch move while the pump is open. Moves inside the knob's box turn it and are
// counted in rubCount; the counted moves raise airLevel, which selects the picture, the full state
// or the burst.
void Baloon_inside_view::pump(const eng::Vec2& p) {
    spinIndicator->setVisible(false);
    if (!pumpKnob->getBoundingBox().containsPoint(p) || airLevel > kBurstLevel) return;
    pumpKnob->setRotation(pumpKnob->getRotation() + kKnobTurn);
    // Starts the loop at most once in 3 s, however many moves arrive; wheel_sound_on() clears the
    // flag.
    if (!pumpSoundBusy) {
        pumpSoundBusy = true;
        // One loop at a time: the one started last is the one the scene can stop.
        audio()->stopEffect(pumpSoundId);
        pumpSoundId = playEffect(kPumpSound, true);
        scheduleOnce(schedule_selector(Baloon_inside_view::wheel_sound_on), 3.0);
    }
    // The level rises by one at every kRubsPerLevel-th counted move. rubCount runs on across
    // releases and goes back to 0 in after_blast_reset().
    if (++rubCount % kRubsPerLevel == 0) ++airLevel;

    const int c = chosenColour;
    // The chain is checked on each counted move, not just when the level changes, so its branches
    // must bear repeated calls. The picture number is the level divided by kStageEvery: at twice
    // kStageEvery it is 2. Levels between full and burst change no picture.
    if (airLevel % kStageEvery == 0 && airLevel < kFullLevel) {
        nozzleBalloons[c]->runAction(
            ImageChangeAction::create(balloonPicture(c, airLevel / kStageEvery), 0));
    } else if (airLevel == kFullLevel) {
        showFull();
    } else if (airLevel == kBurstLevel) {
        burst();
    }
}

void Baloon_inside_view::showFull() {
    const float r = ScreenRatio::R();
    const int c = chosenColour;
    audio()->stopEffect(pumpSoundId);
    nozzleBalloons[c]->setTexture(balloonPicture(c, 8));
    fullBalloons[c]->runAction(rocking());
    // pump() comes here on each knob move while the level stays at full. The steps below, which
    // swap the sprites and start the hint, belong to the first call for a balloon;
    // after_blast_reset() arms them again.
    if (!firstFullPending) return;
    nozzleBalloons[c]->setVisible(false);
    fullBalloons[c]->setVisible(true);
    fullBalloons[c]->setScale(2 * r);
    pumpSoundBusy = true;
    firstFullPending = false;
    handOverHintHand->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.5), eng::ScaleTo::create(0, r), nullptr));
    handOverHintHand->runAction(hintTrip(at({657, 648}), at({140, 226}), 1.2));
    // The full balloon can be dragged 0.3 s from now, when counter_reset() sets handOverLive, even
    // if the finger has stayed down since pumping.
    scheduleOnce(schedule_selector(Baloon_inside_view::counter_reset), 0.3);
}

// A burst balloon can never be handed over: the drag, a waiting regrab and a pending
// hand-over all end here.
void Baloon_inside_view::burst() {
    const int c = chosenColour;
    // Takes effect at once, so the size test in dragToAnimal() already rejects this balloon before
    // the actions below have run.
    fullBalloons[c]->setScale(0);
    fullBalloons[c]->runAction(eng::Sequence::create(eng::DelayTime::create(0), eng::Hide::create(),
                                                     eng::ScaleTo::create(0, 0), nullptr));
    // The Show is needed because showFull() hid the nozzle sprite. It ends hidden with picture 1
    // loaded, ready for the next fit to show a small balloon.
    nozzleBalloons[c]->runAction(eng::Sequence::create(
        eng::Show::create(), ImageChangeAction::create(balloonPicture(c, 9), 0.3f),
        ImageChangeAction::create(balloonPicture(c, 10), 0.3f),
        ImageChangeAction::create(balloonPicture(c, 11), 0.3f),
        ImageChangeAction::create(balloonPicture(c, 12), 0.3f), eng::Hide::create(),
        ImageChangeAction::create(balloonPicture(c, 1), 0), nullptr));
    nozzleBalloons[c]->runAction(eng::Sequence::create(
        SoundAction::create(kBlast, 0.44f, 1), SoundAction::create(kBlast, 0.44f, 1),
        SoundAction::create(kBlast, 0.44f, 1), SoundAction::create(kBlast, 0.44f, 1), nullptr));
    pumpClosed = true;
    balloonHeld = false;
    handOverLive = false;
    regrabPending = false;
    // If the burst comes within 0.3 s of the first full level, the timer is still waiting and
    // would set handOverLive again after it was cleared here.
    unschedule(schedule_selector(Baloon_inside_view::counter_reset));
    handOverHintHand->setPosition(kParking);
    handOverHintHand->setVisible(false);
    handOverHintHand->stopAllActions();
    scheduleOnce(schedule_selector(Baloon_inside_view::after_blast_reset), 1.5);
    if (leaverSkeleton) leaverSkeleton->setAnimation(0, "Sad_EB", false);
    playEffect("Mouse_Sad.mp3");
    // Repeats every 2 s until handOver() or complete_part() unschedules it.
    schedule(schedule_selector(Baloon_inside_view::mouseFrontExp), 2.0);
}

void Baloon_inside_view::dragToAnimal(const eng::Vec2& p) {
    eng::Sprite* full = fullBalloons[chosenColour];
    // From the first drag step on, a release no longer goes through the "let go while full" branch
    // of onTouchesEnded(), which would show and resize the balloon again.
    handOverNotStarted = false;
    full->setPosition(p);
    handOverHintHand->setVisible(false);
    // Only a balloon that is there can be handed over (an empty box still overlaps).
    const bool there = full->isVisible() && full->getScaleX() != 0 && full->getScaleY() != 0;
    if (there && full->getBoundingBox().intersectsRect(handOverTarget->getBoundingBox()))
        handOver();
}

// After the hand-over nothing pumps or bursts again.
void Baloon_inside_view::handOver() {
    const int c = chosenColour;
    unschedule(schedule_selector(Baloon_inside_view::mouseFrontExp));
    handOverHintHand->stopAllActions();
    handOverHintHand->setScale(0);
    handOverLive = false;
    pumpLive = false;
    pumpClosed = true;
    fullBalloons[c]->setScale(0);
    // Both skeletons get the chosen balloon, as the greeter is swapped for the leaver 2 s later.
    // All balloon slots are hidden first, so exactly the one for this colour is left to show;
    // colours count from 1, the slot table from 0.
    for (skel::SkeletonAnimation* skeleton : {greeterSkeleton, leaverSkeleton}) {
        for (const char* slot : kBalloonSlots) HideSlot(skeleton, slot);
        ShowSlot(skeleton, kHandOverSlot[c - 1]);
    }
    playEffect("YES YOU DONE IT .mp3");
    if (const Animal* a = animal()) {
        greeterSkeleton->addAnimation(0, "Idle_Balloon_EB", true);
        // The swap happens at 2 s on both sides: the greeter shrinks to nothing and is parked,
        // while the leaver appears, mirrored by its negative X scale, and walks for 6 s.
        greeterSkeleton->runAction(
            eng::Sequence::create(eng::DelayTime::create(2), eng::ScaleTo::create(0, 0),
                                  eng::MoveTo::create(0, kParking), nullptr));
        leaverSkeleton->setAnimation(0, "Walk_Balloon_step_2_EB", true);
        leaverSkeleton->runAction(eng::Sequence::create(
            eng::DelayTime::create(2), eng::Show::create(),
            eng::ScaleTo::create(0, -a->grow * ScreenRatio::RX(), a->grow * ScreenRatio::RY()),
            eng::MoveTo::create(6, at({1000, 80})), nullptr));
    }
    // Scheduled with or without an animal. At 3.5 s the leaver is still walking, since its walk
    // lasts until 2 + 6 = 8 s.
    scheduleOnce(schedule_selector(Baloon_inside_view::complete_part), 3.5);
}

// --- touch ended -------------------------------------------------------------------------

void Baloon_inside_view::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    audio()->stopEffect(pumpSoundId);
    if (!colourValid()) return;
    const int c = chosenColour;
    const float r = ScreenRatio::R();
    // Let go before the fit: the balloon flies home, turns to 90 degrees and hides.
    // balloonPickOpen stays true, so another pick can follow at once.
    if (balloonHeld && balloonPickOpen) {
        balloonHeld = false;
        bowlBalloons[c]->runAction(
            eng::Sequence::create(eng::MoveTo::create(0.2, at(kBowlRows[c - 1].home)),
                                  eng::RotateTo::create(0.2, 90), eng::Hide::create(), nullptr));
        bowlBalloons[c]->setLocalZOrder(1);
        pickHintHand->setVisible(true);
    }
    if (pumpLive) {
        if (airLevel <= kQuietLevel) audio()->stopAllEffects();
        // The level stays at kBurstLevel for the 1.5 s until after_blast_reset(), so a release in
        // that time must not bring the full balloon back.
        if (airLevel >= kBurstLevel) {
            fullBalloons[c]->setScale(0);
            pumpClosed = true;
        } else if (airLevel >= kFullLevel && handOverNotStarted) {
            // Let go while full: pumping ends and this balloon can no longer burst.
            nozzleBalloons[c]->setTexture(balloonPicture(c, 8));
            nozzleBalloons[c]->setVisible(false);
            fullBalloons[c]->setVisible(true);
            fullBalloons[c]->setScale(2 * r);
            pumpClosed = true;
        }
    }
    // The balloon goes back to its place and pumping is over. handOverLive can be set without any
    // drag, as it comes 0.3 s after full; a plain release then also makes a new touch on the
    // balloon necessary.
    if (handOverLive) {
        pumpLive = false;
        regrabPending = true;
        handOverLive = false;
        fullBalloons[c]->setPosition(at({573, 520}));
        handOverHintHand->setVisible(true);
    }
}

// --- scheduled steps -----------------------------------------------------------------------

void Baloon_inside_view::start_var_tap_round(float) {
    // Opens the pump; onTouchesMoved() also needs pumpClosed to be false.
    pumpLive = true;
    playEffect("LET'S PUT SOME AIR IN THE BALLOONS .mp3");
}

void Baloon_inside_view::wheel_sound_on(float) {
    pumpSoundBusy = false;
}

void Baloon_inside_view::counter_reset(float) {
    // Needs no new touch on the balloon: if the finger was lifted before this ran, the next drag
    // moves the balloon wherever it starts.
    handOverLive = true;
}

// The next fit opens the pump again: until then the knob pumps nothing.
void Baloon_inside_view::after_blast_reset(float) {
    balloonPickOpen = true;
    pumpClosed = false;
    pumpLive = false;
    rubCount = 0;
    firstFullPending = true;
    airLevel = 1;
    handOverNotStarted = true;
    // The fitted balloon was left hidden at the nozzle's mouth, so it must go home before it can
    // be picked from the bowl again.
    for (int k = 1; k <= kColours; ++k) bowlBalloons[k]->setPosition(at(kBowlRows[k - 1].home));
}

void Baloon_inside_view::complete_part(float) {
    unschedule(schedule_selector(Baloon_inside_view::mouseFrontExp));
    eng::ParticleSystem* particle = eng::ParticleSystemQuad::create("PhaseCompleteParticle.plist");
    particle->setPosition(at({384, 512}));
    particle->setScale(ScreenRatio::RX(), ScreenRatio::RY());
    // The high z draws the burst over the stall, including the leaver that is still walking.
    addChild(particle, 100000);
    playEffect("particle 2.mp3");
    playEffect("IT;S GONNA BE FUN .mp3");
}
