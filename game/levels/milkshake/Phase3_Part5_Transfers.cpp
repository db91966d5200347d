// The blender's transfers: the bowl of ice and of pieces, the spoon with the scoops, the
// add-ins, the yoghurt and the milk, with the tilt pour.

#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/core/input/Acceleration.h"
#include "engine/core/input/Device.h"
#include "engine/render/ParticleSystemQuad.h"
#include "levels/milkshake/MilkshakeState.h"
#include "levels/milkshake/Phase3_Part5.h"
#include "levels/milkshake/Phase3_Part5Tables.h"
#include "toolkit/LocalZOrderAction.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"

using namespace blender;
using namespace milkshake;

namespace {

// Carries what the player drags into the blender jar and plays the result. The try functions mark
// a touched tool as held, dragTools moves it with the finger, and the drop functions test it
// against the jar or send it home. The bowl and the cartons do not empty on the drop: placeForPour
// sets pourPending, and a tilt or a tap then runs BowlAction or milkAction, which clears it.
// Sprite tags and opacities hold much of the state, so changing either for looks alone can change
// what a touch does. Transfers that complete a step call advanceStep.
constexpr const char* kReader = "Phase3_Part5";
constexpr const char* kPutTap = "put tap.mp3";
constexpr double kPlace = 0.3, kHintAfter = 0.2, kHintFade = 0.1, kTiltOnAfter = 0.4;
constexpr double kTapPourLock = 2.0, kTip = 1.0;
constexpr float kTipAngle = -60;
constexpr double kHomeShadowAfter = 0.45, kHomeShadowScaleAfter = 0.4;
constexpr double kPourWait = 0.3, kPourSpread = 0.6, kPourMove = 0.3, kLand = 0.5;
constexpr double kLandedAfter = 0.9, kBowlLeavesAfter = 1.0;
constexpr double kVoiceAfterLanding = 1.6;
constexpr double kDropLock = 0.6, kReturn = 0.45, kItemBackAfter = 0.49;
constexpr double kSpoonToJarLock = 1.2, kSpoonScoopLock = 0.7, kScoopStep = 0.29;
constexpr double kArrowLock = 0.5;
constexpr double kYoghurtLock = 1.5;
constexpr double kMilkPour = 2.0, kCartonLeavesAfter = 2.2;

// Scales x and y separately, since the two screen ratios can differ. Offsets added after this call
// stay the same on every screen.
eng::Vec2 ratio(const eng::Vec2& p) {
    return eng::Vec2(p.x * ScreenRatio::RX(), p.y * ScreenRatio::RY());
}
// Uniform in [0, 1] and in [0, 1).
double closedUnit() {
    return eng::arc4random() / 4294967295.0;
}
// The divisor is one more than the largest random value, so the result stays below 1.
double openUnit() {
    return eng::arc4random() / 4294967296.0;
}

eng::FiniteTimeAction* after(double seconds, eng::FiniteTimeAction* step) {
    return eng::Sequence::create(eng::DelayTime::create(seconds), step, nullptr);
}

}  // namespace

// Full opacity doubles as the sign that a tool may be taken. A sprite faded to 0, such as an
// add-in on another page, is refused even when the finger is over it.
bool Phase3_Part5::isGrabbable(const eng::Node* tool) const {
    return isTouched(tool) && tool->getOpacity() == 255;
}

// The remembered rotation goes back to 0 before readings start, so the first one of a new
// placement is not compared with the angle left by the pour before.
void Phase3_Part5::EnableAcceleration(float) {
    lastTiltRotation = 0;
    eng::Device::setAccelerometerEnabled(true);
}

// A bowl or carton dropped on the jar: it stands ready, the tilt hint shows, the sensor
// comes on 0.4 s later.
void Phase3_Part5::placeForPour(eng::Sprite* tool, const eng::Vec2& place, double soundAfter) {
    // Any opacity other than 255 makes isGrabbable refuse the tool, which is how a placed tool is
    // kept from being picked up again. The tap that pours it tests the hint's opacity instead.
    tool->setOpacity(kUsed);
    tool->runAction(eng::MoveTo::create(kPlace, place));
    // BowlAction and milkAction clear this flag on entry and return at once when it is not set, so
    // each placement yields one pour at most.
    pourPending = true;
    // Both branches play the sound as the tool arrives. The carton passes 0.3 s and gets its own
    // timer; the bowl passes 0 and the sound follows the hint's 0.2 s wait and 0.1 s fade, which
    // is also 0.3 s.
    if (soundAfter > 0) {
        scheduleOnce([](float) { playSFX(kPutTap); }, soundAfter, "placedSound");
        tiltHint->runAction(eng::Sequence::create(eng::DelayTime::create(kHintAfter),
                                                  eng::FadeTo::create(kHintFade, 255), nullptr));
    } else {
        tiltHint->runAction(eng::Sequence::create(eng::DelayTime::create(kHintAfter),
                                                  eng::FadeTo::create(kHintFade, 255),
                                                  playStep(kPutTap), nullptr));
    }
    // The 0.4 s wait is longer than the 0.3 s move, so the tool has arrived before a reading can
    // turn it. The hint is already full at 0.3 s, so a tap can come while this switch is still
    // pending.
    scheduleOnce(schedule_selector(Phase3_Part5::EnableAcceleration), kTiltOnAfter);
}

// A tap on the ready tool pours it at once. The pending sensor switch is dropped: with it a
// tap just before it would let a later tilt pour the same placement again.
void Phase3_Part5::tapPour(eng::Sprite* tool, bool bowlPour) {
    // The shadow is shrunk away for the pour. dropBowl scales it back to 1 when the bowl is next
    // sent home.
    if (bowlPour) bowlShadow->setScale(0);
    // The 2 s lock outlasts the 1 s tip. The hint stays at full opacity until the pour starts, so
    // without the lock a second tap would add another turn to the one still running.
    Touch_Method(static_cast<float>(kTapPourLock));
    TapButtonSound();
    eng::Device::setAccelerometerEnabled(false);
    unschedule(schedule_selector(Phase3_Part5::EnableAcceleration));
    // The turn is relative: a bowl already tilted to -20 ends at -80, not at -60. The pour starts
    // only when the turn is over.
    tool->runAction(eng::Sequence::create(eng::RotateBy::create(kTip, kTipAngle),
                                          eng::CallFunc::create([this, bowlPour]() {
                                              if (bowlPour)
                                                  BowlAction();
                                              else
                                                  milkAction();
                                          }),
                                          nullptr));
}

void Phase3_Part5::onAcceleration(eng::Acceleration* acc, eng::Event*) {
    if (!acc) return;
    // The tool being tilted is found by its tag: a carton is tagged kDone when dropped on the jar,
    // and with neither carton tagged it is the bowl.
    eng::Sprite* tilted = milkCarton1->getTag() == kDone   ? milkCarton1
                          : milkCarton2->getTag() == kDone ? milkCarton2
                                                           : bowlBack;
    const float r = tilted->getRotation();
    const float previous = lastTiltRotation;
    lastTiltRotation = r;
    const float a = static_cast<float>(acc->x);
    // A tool that turned further down at the last reading moves on gently, otherwise the reading
    // counts five times as much. With acc->x held at -0.5 the angle goes 0, -5, -6, -7. If it then
    // changes to +0.5 the tool goes to -6, then -1, then stops at 0.
    float turned = r >= previous ? r + a * 10 : r + a * 2;
    // The tool leans only towards the jar, so an opposite tilt brings it no further than upright.
    if (turned > 0) turned = 0;
    // The pour needs an angle below -60; exactly -60 keeps waiting. The angle is then set to -60,
    // so a large last reading does not overshoot, and the sensor is switched off because the
    // placement is used up.
    if (turned < kTipAngle) {
        tilted->setRotation(kTipAngle);
        if (tilted == bowlBack)
            BowlAction();
        else
            milkAction();
        eng::Device::setAccelerometerEnabled(false);
        return;
    }
    tilted->setRotation(turned);
}

// --- the bowl ----------------------------------------------------------------------------

bool Phase3_Part5::tryBowlPour() {
    // The hint at 255 means that a tool stands ready, from 0.3 s after the drop until the pour
    // starts. The bowl's own opacity is not asked, because placeForPour has changed it.
    if (!isTouched(bowlBack) || tiltHint->getOpacity() != 255) return false;
    tapPour(bowlBack, true);
    return true;
}

bool Phase3_Part5::tryBowl() {
    if (!isGrabbable(bowlBack)) return false;
    TapButtonSound();
    // heldTool is 1 for the bowl and 2 for the spoon; 0 means that neither is held.
    heldTool = 1;
    // Step 5 pours the third item, index 2 of SelectedFruit, and the line spoken depends on
    // whether that is a vegetable.
    if (step == 5) {
        const Voice& v = isVegetable(SelectedFruit[2]) ? kThirdVegetableVoice : kThirdItemVoice;
        playVocal(v.file, v.slot);
    }
    return true;
}

void Phase3_Part5::dropBowl() {
    if (heldTool != 1) return;
    // The bowl's whole box is tested, so touching the edge of the drop area is enough. The area is
    // taken from the jar's current position and follows it if it moves.
    if (kBowlDrop.at(jarBack->getPosition()).intersectsRect(bowlBack->getBoundingBox())) {
        // The lift is added after scaling, so it has the same size on every screen. The final 0
        // asks for the placing sound at the end of the hint's fade.
        placeForPour(bowlBack,
                     eng::Vec2(kBowlPourAt.x * ScreenRatio::RX(),
                               kBowlPourAt.y * ScreenRatio::RY() + kBowlPourLift),
                     0);
        return;
    }
    // The shadow shows again after 0.45 s, together with the sound. Its scale is restored at 0.4
    // s, just before, so it is never seen at the zero size that tapPour may have left.
    bowlShadow->runAction(eng::Sequence::create(eng::DelayTime::create(kHomeShadowAfter),
                                                playStep(kPutTap), eng::FadeTo::create(0, 255),
                                                nullptr));
    bowlShadow->runAction(after(kHomeShadowScaleAfter, eng::ScaleTo::create(0, 1)));
    Touch_End_MovingSprite(bowlBack, kBowlHome);
}

void Phase3_Part5::BowlAction() {
    // One pour per placement, whether it came by tilt or by tap.
    if (!pourPending) return;
    // Cleared before any piece moves, so a tilt and a tap that both arrive cannot empty the bowl
    // twice.
    pourPending = false;
    tiltHint->setOpacity(0);
    // Steps 1 and 3 to 5 have something in the bowl. In any other step the placement is used up
    // without pouring.
    if (step == 1) {
        for (int k = 0; k < kCubes; ++k) {
            // Each cube waits 0.3 to 0.9 s at random and leaves in 0.3 s, so the landings are
            // spread between 0.6 and 1.2 s after the pour. The index is captured by value because
            // the callback runs long after the loop.
            cubes[k]->runAction(eng::Sequence::create(
                eng::DelayTime::create(kPourWait + kPourSpread * closedUnit()),
                eng::Spawn::create(eng::MoveBy::create(kPourMove, eng::Vec2(-70, 20)),
                                   eng::FadeTo::create(kPourMove, 0), nullptr),
                eng::CallFunc::create([this, k]() { BowlRemoveAddAction(k); }), nullptr));
        }
    } else if (step >= 3 && step <= 5) {
        // Steps 3, 4 and 5 pour items 0, 1 and 2.
        const int item = step - 3;
        const int count = piecesOfItem(item);
        for (int j = 0; j < count; ++j) {
            fruitPieces[item][j]->runAction(eng::Sequence::create(
                eng::DelayTime::create(kPourWait + kPourSpread * closedUnit()),
                eng::Spawn::create(eng::MoveBy::create(kPourMove, eng::Vec2(-70, 0)),
                                   eng::FadeTo::create(kPourMove, 0), nullptr),
                eng::CallFunc::create([this, j]() { BowlRemoveAddAction(j); }), nullptr));
        }
        // An item outside the tables has nothing to pour: it is done at once.
        if (count == 0) BowlRemoveAddAction(-1);
    }
}

// Runs once for each cube or piece as it leaves the bowl and drops it into the jar. The call that
// finds all of them tagged kDone ends the step, so the random order of arrival does not matter.
void Phase3_Part5::BowlRemoveAddAction(int k) {
    const float jarHeight = jarBack->getContentSize().height;
    if (step == 1) {
        // The -1 sent for an empty item has a meaning only in steps 3 to 5; here any index outside
        // the cubes is ignored.
        if (k < 0 || k >= kCubes) return;
        eng::Sprite* cube = cubes[k];
        // The cube becomes the jar's child before it is placed, since the target is in the jar's
        // coordinates. A random order from 90 to 95 varies which cubes overlap which.
        reparent(cube, jarBack, 90 + int(eng::arc4random() % 6));
        cube->setTag(kDone);
        const eng::Vec2 target = ratio(kCubeTargets[k]);
        // The fall starts above the target by the jar's height less 50, and the move below brings
        // the cube down in 0.5 s.
        cube->setPosition(target.x, target.y + jarHeight - 50);
        cube->runAction(
            eng::Sequence::create(eng::Spawn::create(eng::FadeTo::create(kLand, 255),
                                                     eng::MoveTo::create(kLand, target), nullptr),
                                  playStep("Ice cubs put.mp3"), nullptr));
        // The tag is set before the fall, so this passes when the last cube has left the bowl, not
        // when it has landed. The delays below leave room for its 0.5 s fall.
        for (eng::Sprite* c : cubes)
            if (c->getTag() != kDone) return;
        jarCelebration(kLandedAfter);
        exitTool(bowlBack, false, static_cast<float>(kBowlLeavesAfter), 0);
        scheduleOnce([this](float) { playVocal(kScoopsVoice.file, kScoopsVoice.slot); },
                     kVoiceAfterLanding, "scoopsVoice");
        advanceStep(2);
        return;
    }
    if (step < 3 || step > 5) return;
    const int item = step - 3;
    const int count = piecesOfItem(item);
    // An index of -1 skips the drop. With a count of 0 the loop further down then finds nothing
    // unfinished and the step still ends.
    if (k >= 0 && k < count) {
        eng::Sprite* piece = fruitPieces[item][k];
        // The first scoop moved into the jar during the spoon step, so its position is already in
        // the jar's coordinates. Pieces land 20 to its right and 20 to 50 above it.
        const eng::Vec2 first = bowlScoops[0]->getPosition();
        const eng::Vec2 target(first.x + 20, first.y + 20 + float(eng::arc4random() % 31));
        reparent(piece, jarBack, 10);
        piece->setTag(kDone);
        piece->setScale(0.35f);
        piece->setPosition(target.x, target.y + jarHeight - 50);
        // The final angle lies from 90 up to just under 270; a draw of 0.5 gives 180.
        const float angle = static_cast<float>(90 + 180 * openUnit());
        piece->runAction(eng::Spawn::create(
            eng::FadeTo::create(kLand, 255), eng::MoveTo::create(kLand, target),
            eng::RotateTo::create(kLand, angle), playStep("fruit put.mp3"), nullptr));
    }
    for (int j = 0; j < count; ++j)
        if (fruitPieces[item][j]->getTag() != kDone) return;
    jarCelebration(kLandedAfter);
    exitTool(bowlBack, false, static_cast<float>(kBowlLeavesAfter), 0);
    // Step 3 leads to 4, 4 to 5 and 5 to 6, so each item gets its own placement and pour.
    advanceStep(step + 1);
}

// --- the spoon ---------------------------------------------------------------------------

bool Phase3_Part5::trySpoon() {
    if (!isTouched(spoon)) return false;
    TapButtonSound();
    heldTool = 2;
    // scoopsTaken is the index of the scoop to fetch next. Once it reaches 3 there is no line left
    // to play.
    if (scoopsTaken >= 0 && scoopsTaken < 3)
        playVocal(kSpoonVoices[scoopsTaken].file, kSpoonVoices[scoopsTaken].slot);
    return true;
}

void Phase3_Part5::dropSpoon() {
    if (heldTool != 2) return;
    const eng::Vec2 home = ratio(kSpoonHome);
    const eng::Rect spoonBox = spoon->getBoundingBox();
    // The spoon's tag tells whether it is loaded: kDone after a visit to the ice cream bowl, 1
    // after unloading. A loaded spoon can only unload and an empty one can only load, so the two
    // trips must alternate.
    if (spoon->getTag() == kDone &&
        kSpoonDrop.at(jarBack->getPosition()).intersectsRect(spoonBox)) {
        spoon->setTag(1);
        Touch_Method(static_cast<float>(kSpoonToJarLock));
        spoonScoop->runAction(eng::Sequence::create(eng::DelayTime::create(kScoopStep),
                                                    playStep(kPutTap), eng::FadeTo::create(0, 0),
                                                    nullptr));
        // The two turns cancel out, so the spoon comes home at its old angle. The parts add up to
        // 0.3 + 0.3 + 0.05 + 0.45 = 1.1 s, within the 1.2 s lock.
        spoon->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::RotateBy::create(0.3, -45),
                               eng::MoveTo::create(0.3, ratio(kSpoonOverJar)), nullptr),
            eng::Spawn::create(eng::RotateBy::create(0.3, 45),
                               eng::MoveBy::create(0.3, eng::Vec2(10, 15)), nullptr),
            eng::DelayTime::create(0.05), eng::MoveTo::create(0.45, home), nullptr));
        // scoopsTaken was raised when the spoon was loaded, so the scoop on it has the index one
        // lower.
        const int s = scoopsTaken - 1;
        if (s >= 0 && s < 3) {
            eng::Sprite* scoop = bowlScoops[s];
            const eng::Size jar = jarBack->getContentSize();
            reparent(scoop, jarBack, scoop->getLocalZOrder());
            // The scoops start 30, 15 and 0 left of the jar's middle. Each starts 50 above the
            // middle and drops 110, ending 60 below it.
            scoop->setPosition(jar.width / 2 - 30 + 15 * s, jar.height / 2 + 50);
            scoop->runAction(eng::Sequence::create(eng::DelayTime::create(kScoopStep),
                                                   eng::FadeTo::create(0.1, 255),
                                                   eng::MoveBy::create(0.5, eng::Vec2(0, -110)),
                                                   playStep("Ice Cream Scoop.mp3"), nullptr));
        }
        jarCelebration(0.8);
        // The third unloading ends the step. Bowl and spoon leave after 1.2 s, when the spoon's
        // 1.1 s trip is over.
        if (scoopsTaken >= 3) {
            scheduleOnce([this](float) { playVocal(kPiecesVoice.file, kPiecesVoice.slot); },
                         kVoiceAfterLanding, "piecesVoice");
            exitTool(iceCreamBowl, true, 1.2f, 0);
            exitTool(spoon, true, 1.2f, 0);
            advanceStep(3);
        }
        return;
    }
    // Only the origin of this area is scaled; its size is the same on every screen.
    if (eng::Rect(kIceCreamBowlDrop.origin.x * ScreenRatio::RX(),
                  kIceCreamBowlDrop.origin.y * ScreenRatio::RY(), kIceCreamBowlDrop.size.width,
                  kIceCreamBowlDrop.size.height)
            .intersectsRect(spoonBox) &&
        spoon->getTag() != kDone && scoopsTaken < 3) {
        spoon->setTag(kDone);
        Touch_Method(static_cast<float>(kSpoonScoopLock));
        // s is the index before the increase: the first load uses scoop 0 and leaves scoopsTaken
        // at 1.
        const int s = scoopsTaken++;
        // A flavour that fails the check keeps the spoon's previous picture, while the rest of the
        // transfer goes on.
        if (checkFlavour(SelectedIceCream[s], kReader))
            spoonScoop->setTexture(scoopPicture(SelectedIceCream[s]));
        spoonScoop->runAction(eng::Sequence::create(eng::DelayTime::create(kScoopStep),
                                                    playStep(kPutTap), eng::FadeTo::create(0, 255),
                                                    nullptr));
        spoon->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::RotateBy::create(0.3, -45), playStep("Ice Cream Scoop.mp3"),
                               eng::MoveBy::create(0.3, eng::Vec2(-10, -15)), nullptr),
            eng::Spawn::create(eng::RotateBy::create(0.3, 45), eng::MoveTo::create(0.3, home),
                               nullptr),
            nullptr));
        // The scoop in the bowl vanishes after the same 0.29 s at which the one on the spoon
        // appears, so it seems to move across. It is only hidden here and is shown again when
        // dropSpoon puts it into the jar.
        bowlScoops[s]->runAction(eng::Sequence::create(eng::DelayTime::create(kScoopStep),
                                                       eng::FadeTo::create(0, 0), nullptr));
        return;
    }
    // A drop anywhere else sends the spoon home with its tag unchanged, so a loaded spoon stays
    // loaded.
    Touch_End_MovingSprite(spoon, home);
}

// --- the add-ins -------------------------------------------------------------------------

bool Phase3_Part5::tryPanelArrows() {
    if (isTouched(panelPrev) && panelPrev->getTag() != kArrowOff) {
        TapSound();
        prevBPanelAction();
        return true;
    }
    if (isTouched(panelNext) && panelNext->getTag() != kArrowOff) {
        TapSound();
        nextBPanelAction();
        return true;
    }
    return false;
}

namespace {

void pressArrow(eng::Sprite* arrow) {
    arrow->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2, 0.9f),
                                           eng::ScaleTo::create(0.2, 1.0f), nullptr));
}

// The range may reach past either end of the row, because only real indexes are tested against it.
// From -1 to 1, for example, shows items 0 and 1.
void showPage(eng::Sprite* const* items, int from, int to) {
    for (int k = 0; k < Phase3_Part5::kAddIns; ++k)
        items[k]->setOpacity(k >= from && k <= to ? 255 : 0);
}

}  // namespace

// The page is not stored; it is read from the opacities. With items 0 to 2 visible, c is 2 and
// items 3 to 5 come next. With 3 to 5 visible, c is 5, items 6 to 8 are shown and the next arrow
// goes off.
void Phase3_Part5::nextBPanelAction() {
    Touch_Method(static_cast<float>(kArrowLock));
    int c = 0;
    for (int k = 1; k < kAddIns; ++k)
        if (addInItems[k]->getOpacity() == 255) c = k;
    showPage(addInItems, c + 1, c + 3);
    // Both arrows are switched on first, since leaving a page may reopen the other direction; the
    // one at the end is switched off afterwards.
    for (eng::Sprite* arrow : {panelPrev, panelNext}) {
        arrow->setTag(1);
        arrow->setColor(eng::Color3B(255, 255, 255));
    }
    pressArrow(panelNext);
    if (c > 4) {
        panelNext->setTag(kArrowOff);
        panelNext->setColor(eng::Color3B(100, 100, 100));
    }
}

void Phase3_Part5::prevBPanelAction() {
    Touch_Method(static_cast<float>(kArrowLock));
    // c becomes the first visible item. From items 6 to 8 it is 6 and 3 to 5 are shown; from 3 to
    // 5 it is 3, so 0 to 2 are shown and this arrow goes off.
    int c = 0;
    while (c < kAddIns && addInItems[c]->getOpacity() != 255) ++c;
    showPage(addInItems, c - 3, c - 1);
    for (eng::Sprite* arrow : {panelPrev, panelNext}) {
        arrow->setTag(1);
        arrow->setColor(eng::Color3B(255, 255, 255));
    }
    pressArrow(panelPrev);
    if (c <= 3) {
        panelPrev->setTag(kArrowOff);
        panelPrev->setColor(eng::Color3B(100, 100, 100));
    }
}

bool Phase3_Part5::tryAddIn() {
    for (int k = 0; k < kAddIns; ++k) {
        if (!isGrabbable(addInItems[k])) continue;
        TapButtonSound();
        addInHeld = true;
        addInMoved = false;
        // The copy is what gets dragged, and its tag carries the item's index to dragTools and
        // dropAddIn. It moves under the finger only with the first drag.
        addInCopy->setTag(k);
        addInCopy->setTexture(addInNames[k]);
        return true;
    }
    return false;
}

void Phase3_Part5::dropAddIn() {
    if (!addInHeld) return;
    // The 0.6 s lock outlasts the 0.49 s after which the item shows again, so the paging functions
    // do not read the opacities while one is missing.
    Touch_Method(static_cast<float>(kDropLock));
    const int k = addInCopy->getTag();
    if (k < 0 || k >= kAddIns) {
        addInHeld = false;
        return;
    }
    eng::Sprite* item = addInItems[k];
    if (kAddInDrop.at(jarBack->getPosition()).intersectsRect(addInCopy->getBoundingBox())) {
        const eng::Size jar = jarBack->getContentSize();
        // A new sprite stays in the jar and the copy is parked for the next use, so the same
        // add-in can be dropped any number of times.
        eng::Sprite* dropped = eng::Sprite::create(addInNames[k]);
        dropped->setPosition(jar.width / 2 - 10, jar.height / 2 + 100);
        dropped->setOpacity(0);
        jarBack->addChild(dropped);
        // The fall is 80 to just under 110 and the turn from -50 to just under 50, so repeated
        // add-ins do not lie exactly on each other.
        const double fall = 80 + 30 * openUnit();
        const double turn = 100 * openUnit() - 50;
        dropped->runAction(eng::Sequence::create(
            eng::FadeTo::create(0.1, 255),
            eng::Spawn::create(eng::MoveBy::create(0.5, eng::Vec2(0, -float(fall))),
                               eng::RotateBy::create(0.5, float(turn)), nullptr),
            nullptr));
        // The yoghurt takes its tag from the same counter, so everything added this way is
        // numbered in the order it went in.
        dropped->setTag(nextAddInTag++);
        jarCelebration(0.5);
        playSFX(kPutTap);
        addInCopy->setPosition(parked());
        item->runAction(after(kItemBackAfter, eng::FadeTo::create(0, 255)));
    } else if (addInMoved) {
        // The item shows again at 0.49 s and the copy is parked at 0.5 s, so there is no visible
        // gap. Without a drag neither had changed, and nothing needs to be undone.
        addInMoved = false;
        addInCopy->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, item->getPosition()),
                                                   playStep(kPutTap), eng::Place::create(parked()),
                                                   nullptr));
        item->runAction(after(kItemBackAfter, eng::FadeTo::create(0, 255)));
    }
    addInHeld = false;
}

// --- the yoghurt -------------------------------------------------------------------------

bool Phase3_Part5::tryYoghurt() {
    if (!isGrabbable(yoghurt)) return false;
    // The yoghurt takes two touches: the first carries it to the jar, where the drop tags it
    // kDone, and a later tap on it there pours.
    if (yoghurt->getTag() != kDone) {
        TapButtonSound();
        yoghurtHeld = true;
        return true;
    }
    playVocal(kYoghurtVoice.file, kYoghurtVoice.slot);
    YoghourtAction();
    yoghurt->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1, 0.98f),
                                             eng::ScaleTo::create(0.1, 1.0f), nullptr));
    return true;
}

void Phase3_Part5::dropYoghurt() {
    if (!yoghurtHeld) return;
    Touch_Method(static_cast<float>(kDropLock));
    // The finger's position decides here, not the sprite's box, which is drawn 40 above the
    // finger.
    if (kYoghurtDrop.at(jarBack->getPosition()).containsPoint(touchPoint)) {
        yoghurt->setTag(kDone);
        yoghurt->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::MoveTo::create(0.5, ratio(kYoghurtPlaced)),
                               eng::RotateTo::create(0.5, -120), nullptr),
            playStep(kPutTap), nullptr));
    } else {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        yoghurtShadow->runAction(eng::Sequence::create(eng::DelayTime::create(kHomeShadowAfter),
                                                       playStep(kPutTap),
                                                       eng::FadeTo::create(0, 255), nullptr));
        // The way home takes 0.45 s, the same as the shadow's delay, so the shadow appears as the
        // cup lands.
        yoghurt->runAction(eng::MoveTo::create(kReturn, eng::Vec2(170, win.height / 2 - 50)));
    }
    yoghurtHeld = false;
}

void Phase3_Part5::YoghourtAction() {
    exitTool(yoghurt, false, 0.5f, 0);
    Touch_Method(static_cast<float>(kYoghurtLock));
    const eng::Size jar = jarBack->getContentSize();
    eng::Sprite* dollop = eng::Sprite::create("p2_s5_yoghart_Use.png");
    dollop->setPosition(jar.width / 2 - 10, jar.height / 2 + 200);
    dollop->setOpacity(0);
    dollop->setRotation(90);
    dollop->setScale(0.5f);
    jarBack->addChild(dollop);
    // The dollop drops 300, then settles another 15 while it turns upright and grows to full size.
    // The parts take 0.1 + 0.5 + 0.3 = 0.9 s, the delay given to the celebration.
    dollop->runAction(eng::Sequence::create(
        eng::FadeTo::create(0.1, 255), eng::MoveBy::create(0.5, eng::Vec2(0, -300)),
        eng::Spawn::create(eng::MoveBy::create(0.3, eng::Vec2(0, -15)),
                           eng::RotateTo::create(0.3, 0), playStep("Yougurt Put.mp3"),
                           eng::ScaleTo::create(0.3, 1.0f), nullptr),
        nullptr));
    dollop->setTag(nextAddInTag++);
    jarCelebration(0.9);
    advanceStep(8);
}

// --- the milk ----------------------------------------------------------------------------

bool Phase3_Part5::tryCartonPour() {
    if (tiltHint->getOpacity() != 255) return false;
    for (eng::Sprite* carton : {milkCarton1, milkCarton2}) {
        if (!isTouched(carton)) continue;
        tapPour(carton, false);
        return true;
    }
    return false;
}

bool Phase3_Part5::tryCarton() {
    if (isGrabbable(milkCarton1)) {
        playVocal(kMilkVoice.file, kMilkVoice.slot);
        TapButtonSound();
        carton1Held = true;
        return true;
    }
    if (isGrabbable(milkCarton2)) {
        TapButtonSound();
        carton2Held = true;
        return true;
    }
    return false;
}

void Phase3_Part5::dropCarton(eng::Sprite* carton, eng::Sprite* other, const eng::Vec2& home) {
    Touch_Method(static_cast<float>(kDropLock));
    eng::Sprite* shadow = carton == milkCarton1 ? milkShadow1 : milkShadow2;
    if (kYoghurtDrop.at(jarBack->getPosition()).containsPoint(touchPoint)) {
        // The other carton is sent off as soon as one is chosen, so only one kind of milk can be
        // poured.
        exitTool(other, true, 0.2f, 0);
        // The tag must be set before the pour, since onAcceleration and milkAction find the chosen
        // carton by it.
        carton->setTag(kDone);
        placeForPour(carton,
                     eng::Vec2(kCartonPourAt.x * ScreenRatio::RX(),
                               kCartonPourAt.y * ScreenRatio::RY() + kCartonPourLift),
                     kPlace);
    } else {
        shadow->runAction(eng::Sequence::create(eng::DelayTime::create(kHomeShadowAfter),
                                                playStep(kPutTap), eng::FadeTo::create(0, 255),
                                                nullptr));
        // dragTools raised the carton to order 3; it goes back to 1 only after the trip, so it
        // stays in front on its way.
        carton->runAction(eng::Sequence::create(eng::MoveTo::create(kReturn, home),
                                                LocalZOrderAction::create(1u), nullptr));
    }
    (carton == milkCarton1 ? carton1Held : carton2Held) = false;
}

void Phase3_Part5::milkAction() {
    if (!pourPending) return;
    pourPending = false;
    tiltHint->setOpacity(0);
    eng::Sprite* carton = milkCarton1->getTag() == kDone   ? milkCarton1
                          : milkCarton2->getTag() == kDone ? milkCarton2
                                                           : nullptr;
    // Picture, stream and exit need a carton; the level still rises and the step still ends
    // without one.
    if (carton) {
        milkLevel->setTexture(carton == milkCarton1 ? "Yellow_Milk_6.png" : "Milk_Animation_6.png");
        eng::ParticleSystem* stream = eng::ParticleSystemQuad::create("JuicePar.plist");
        // The stream is a child of the carton and turns with it, so 60 here cancels the carton's
        // -60.
        stream->setRotation(60);
        stream->setDuration(static_cast<float>(kMilkPour));
        const eng::Size size = carton->getContentSize();
        stream->setPosition(size.width / 2 - 30, size.height - 30);
        carton->addChild(stream);
        playSFX("Mixture pour.mp3");
        // The carton leaves at 2.2 s, after the 2 s stream has ended, since the stream would go
        // with it.
        exitTool(carton, true, static_cast<float>(kCartonLeavesAfter), 0);
    }
    // The level is first set to zero height without delay, then grows for the same 2 s as the
    // stream runs.
    milkLevel->runAction(eng::Sequence::create(eng::ScaleTo::create(0, 0.75f, 0),
                                               eng::ScaleTo::create(kMilkPour, 0.96f), nullptr));
    jarCelebration(kMilkPour);
    advanceStep(9);
}

// --- dragging ----------------------------------------------------------------------------

void Phase3_Part5::dragTools() {
    const bool dragging = carton1Held || carton2Held || yoghurtHeld || addInHeld || heldTool != 0;
    if (!dragging) return;
    hideUI();
    for (eng::Sprite* carton : {milkCarton1, milkCarton2}) {
        if (!(carton == milkCarton1 ? carton1Held : carton2Held)) continue;
        carton->setLocalZOrder(3);
        carton->setPosition(touchPoint + eng::Vec2(0, 40));
        (carton == milkCarton1 ? milkShadow1 : milkShadow2)->setOpacity(0);
    }
    if (yoghurtHeld) {
        yoghurt->setPosition(touchPoint + eng::Vec2(0, 40));
        yoghurtShadow->setOpacity(0);
    }
    if (addInHeld) {
        // Set only by a real drag. dropAddIn uses it to tell a carried copy from a mere tap, which
        // leaves nothing to send back.
        addInMoved = true;
        addInCopy->setPosition(touchPoint + eng::Vec2(0, 100));
        const int k = addInCopy->getTag();
        if (k >= 0 && k < kAddIns) addInItems[k]->setOpacity(0);
    }
    if (heldTool == 1) {
        bowlBack->setPosition(touchPoint + eng::Vec2(0, 40));
        bowlShadow->setOpacity(0);
    } else if (heldTool == 2) {
        spoon->setPosition(touchPoint + eng::Vec2(-70, -10));
    }
}
