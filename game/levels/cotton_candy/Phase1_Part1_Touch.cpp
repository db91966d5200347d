// The machine scene's touches: machine choice, switch, flavour pick, spoon and pour, the
// next button's stages, the stick panel and stirring.

#include <algorithm>
#include <vector>

#include "app/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScrollView.h"
#include "levels/cotton_candy/CottonCandyChoices.h"
#include "levels/cotton_candy/Phase1_Part1.h"
#include "levels/cotton_candy/Phase1_Part1_Machines.h"
#include "toolkit/AssetName.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"

namespace {

constexpr const char* kTag = "Phase1_Part1";
constexpr float kParked = 100000.0f;
constexpr float kStageLock = 2.0f;
constexpr float kPanelLock = 0.5f;
constexpr double kSquash = 0.3;
constexpr double kFrame = 0.1;
constexpr float kPickTolerance = 10;
constexpr float kListLeft = 105;
constexpr float kListRight = 677;
constexpr uint8_t kLayerDone = 250;

eng::SimpleAudioEngine* audio() {
    return eng::SimpleAudioEngine::getInstance();
}

// A frame animation of `count` pictures that runs forever.
eng::Action* framesForever(const char* format, int picture, int count, bool twoNumbers) {
    // With twoNumbers the format takes the picture and then the frame: picture 3 and count 6 give
    // names ending in 3_1 to 3_6. Otherwise only the frame is filled in and the picture is
    // ignored.
    std::vector<std::string> files;
    for (int f = 1; f <= count; ++f)
        files.push_back(twoNumbers ? assetName(format, picture, f) : assetName(format, f));
    return eng::RepeatForever::create(
        eng::Animate::create(eng::Animation::createWithFiles(files, kFrame)));
}

}  // namespace

// --- touch began ---------------------------------------------------------------------------

bool Phase1_Part1::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    pressPoint = touchPoint;
    // tryMachineChoice clears choosingMachine when it succeeds; the second test swallows touches
    // that miss both buttons while the popup is up.
    if (tryMachineChoice() || choosingMachine) return true;
    if (tryLevelButton()) return true;
    if (tryStageButton()) return true;
    if (trySwitch()) return true;
    if (trySpoonPickUp()) return true;
    if (tryStickPanel()) return true;
    // The result doesn't matter, since the touch is claimed either way. A press that hits nothing
    // here may still become a flavour pick, which happens on release.
    tryStickGrab();
    return true;
}

bool Phase1_Part1::tryMachineChoice() {
    if (!choosingMachine) return false;
    for (int i = 0; i < 2; ++i) {
        eng::Sprite* button = machineButtons[i];
        if (!isTouched(button) || button->getNumberOfRunningActions() > 0) continue;
        TapEffect(button);
        TapButtonSound();
        MachineCreate(i + 1);
        choosingMachine = false;
        Touch_Method(2.0f);
        const float away[2] = {-800, 800};
        // Both buttons leave, chosen or not, and are gone 0.5 + 0.7 = 1.2 seconds after the tap,
        // the moment at which the backdrop is parked.
        for (int b = 0; b < 2; ++b)
            machineButtons[b]->runAction(eng::Sequence::create(
                eng::DelayTime::create(0.5),
                eng::EaseBackIn::create(eng::MoveBy::create(0.7, eng::Vec2(away[b], 0))), nullptr));
        popupBackdrop->runAction(eng::Sequence::create(
            eng::DelayTime::create(1.2), eng::Place::create(eng::Vec2(kParked, kParked)), nullptr));
        runAction(eng::Sequence::create(eng::DelayTime::create(0.6),
                                        SoundAction::create("pop up Window close.mp3", 0.63f, 0),
                                        nullptr));
        playVocal(
            "A delicious cotton candy can make your day lets start it by adding sparkling "
            "sugar.mp3",
            0);
        scheduleOnce(schedule_selector(Phase1_Part1::Entry_Sound), 6.5);
        return true;
    }
    return false;
}

bool Phase1_Part1::trySwitch() {
    if (!machineSwitch || machineSwitch->getOpacity() != 255 ||
        !isObjectIntersect(touchPoint, machineSwitch, this))
        return false;
    const cotton_candy::Machine& m = cotton_candy::kMachines[machineKind - 1];
    ++switchCount;
    machineSwitch->setTexture(m.switchOff);
    audio()->playEffect("cotton machine on off.mp3", false, 1.0f, 0.0f, 1.0f);
    machineSoundId = audio()->playEffect("Cotton candy machine.mp3", true, 1.0f, 0.0f, 1.0f);
    switch (switchCount) {
        case 1:
            // The reminder was set for 6.5 seconds after the machine choice; a quicker player must
            // not hear it once the switch is on.
            unschedule(schedule_selector(Phase1_Part1::Entry_Sound));
            playVocal("Wow so many amazing flavours which one will you prefer to go first.mp3", 0);
            break;
        case 2:
            playVocal("Add another flavour into machine.mp3", 0);
            break;
        case 3:
            unschedule(schedule_selector(Phase1_Part1::Entry_Sound));
            playVocal("Now choose the last flavour for the cotton candy.mp3", 0);
            break;
        default:
            break;
    }
    // 254 looks the same as 255 but fails the test above, so the machine can't be switched on
    // twice in a round.
    machineSwitch->setOpacity(254);
    if (hintUpper) hintUpper->HideHint();
    Touch_Method(1.6f);
    scheduleOnce(schedule_selector(Phase1_Part1::ScorllEntry), 0.6);
    if (spinner) spinner->runAction(framesForever(m.spinnerFrames, 0, 4, false));
    return true;
}

bool Phase1_Part1::trySpoonPickUp() {
    if (listSpoon->getTag() != 1 || !listSpoon->isVisible() ||
        !isObjectIntersect(touchPoint, listSpoon, this))
        return false;
    if (switchCount == 3) {
        // The count of rounds ends at 3, and the field then marks voices already played: 3 becomes
        // 4 here, and tryStickGrab turns 4 into 5. Lifting the spoon again after a missed pour
        // therefore doesn't repeat this one.
        switchCount = 4;
        playVocal("Pour it into the machine.mp3", 0);
    }
    TapButtonSound();
    hideUI();
    listSpoon->setVisible(false);
    carriedSpoonInside->setOpacity(255);
    carriedSpoon->setPosition(touchPoint);
    carriedSpoon->setLocalZOrder(20);
    carryingSpoon = true;
    grabPoint = touchPoint;
    return true;
}

bool Phase1_Part1::tryStickPanel() {
    const bool next =
        stickNextArrow->getOpacity() == 255 && isObjectIntersect(touchPoint, stickNextArrow, this);
    const bool prev = !next && stickPrevArrow->getOpacity() == 255 &&
                      isObjectIntersect(touchPoint, stickPrevArrow, this);
    if (next || prev) {
        TapSound();
        // showStickPage only dims an arrow at either end. The opposite arrow is lit below, since a
        // step one way leaves a page to return to: going from page 1 to 2 dims next and lights
        // previous.
        showStickPage(stickPage + (next ? 1 : -1));
        TapEffect(next ? stickNextArrow : stickPrevArrow);
        (next ? stickPrevArrow : stickNextArrow)->setOpacity(255);
        Touch_Method(kPanelLock);
        return true;
    }
    const eng::Vec2 inPanel = stickPanel->convertToNodeSpace(convertToWorldSpace(touchPoint));
    if (stickMarker->getBoundingBox().containsPoint(inPanel)) return false;
    for (int n = 1; n <= kSticks; ++n) {
        eng::Sprite* thumb = stickThumbs[n - 1];
        if (!thumb->getBoundingBox().containsPoint(inPanel)) continue;
        playSFX("tap selection from panel.mp3");
        var_ph1_SelectedStick = n;
        Appreciation_Vocal();
        // The button faded to 0 after the stage 1 tap, so the first pick moves the counter from 1
        // to 2 and offers it again. A change of mind finds it at 255 and leaves the counter alone;
        // counting twice would skip stage 2.
        if (nextBtn->getOpacity() != 255) {
            ++stageCounter;
            nextBtn->setOpacity(255);
        }
        for (eng::Sprite* other : stickThumbs) other->setTag(0);
        thumb->setTag(1);
        stickMarker->setPosition(thumb->getPosition());
        stick->setTexture(assetName("Ph1_Part1_StickUse_%d.png", n));
        stick->setVisible(true);
        return true;
    }
    return false;
}

// A page holds five thumbs: (7 - 1) / 5 = 1 puts thumb 7 on the second page. The marker is parked
// first and returns only if the chosen thumb, known by its tag 1, is on the new page.
void Phase1_Part1::showStickPage(int page) {
    stickMarker->setPosition(kParked, kParked);
    stickPage = std::min(std::max(page, 0), 2);
    if (stickPage == 2) stickNextArrow->setOpacity(150);
    if (stickPage == 0) stickPrevArrow->setOpacity(150);
    for (int n = 1; n <= kSticks; ++n) {
        eng::Sprite* thumb = stickThumbs[n - 1];
        const bool shown = (n - 1) / 5 == stickPage;
        thumb->setScale(shown ? 1.0f : 0.0f);
        if (shown && thumb->getTag() == 1) stickMarker->setPosition(thumb->getPosition());
    }
}

// The tag opens the stick at stage 2, and the action count keeps it from being grabbed while it is
// still moving to or from the bowl.
bool Phase1_Part1::tryStickGrab() {
    if (stick->getTag() != 1 || stick->getNumberOfRunningActions() > 0) return false;
    bool hit = isTouched(stick);
    // Once the first layer shows well enough, the candy is a handle too. That one opacity opens
    // the test for all three layers, even those still transparent.
    if (!hit && cottonLayers[0]->getOpacity() >= 100)
        for (eng::Sprite* layer : cottonLayers)
            hit = hit || isObjectIntersect(touchPoint, layer, this);
    if (!hit) return false;
    // A grab resumes what the last release left: StickIdle leads to stirring, DonePutDown only to
    // carrying a stick whose layer is finished. The other two states mean it is already held.
    if (stirState == StickIdle) {
        if (!firstStirPrompt) {
            firstStirPrompt = true;
            playVocal("Keep stiring the stick till its nice and smooth.mp3", 0);
        } else if (switchCount == 4) {
            switchCount = 5;
            playVocal("stir it again till its completely made.mp3", 0);
        }
        stirState = Stirring;
    } else if (stirState == DonePutDown) {
        stirState = CarryingDone;
    } else {
        return false;
    }
    TapButtonSound();
    grabPoint = stick->getPosition();
    // Keeps the stick from jumping to the finger: onTouchesMoved adds this distance to each new
    // point.
    dragOffset = stick->getPosition() - touchPoint;
    hideUI();
    return true;
}

// --- the next button -----------------------------------------------------------------------

bool Phase1_Part1::tryStageButton() {
    if (nextBtn->getTag() > 9) return tryNextButton();
    if (!nextBtn->isVisible() || nextBtn->getOpacity() != 255 || !isTouched(nextBtn)) return false;
    Touch_Method(kStageLock);
    TapSound();
    // The closing fade takes effect after 0.6 seconds and leaves opacity 0, which marks the step
    // as used until a stick pick, a pour or a finished layer offers the button again.
    nextBtn->runAction(eng::Sequence::create(eng::ScaleTo::create(kSquash, 0.95f),
                                             eng::ScaleTo::create(kSquash, 1.0f),
                                             eng::FadeTo::create(0, 0), nullptr));
    actOnStage();
    return true;
}

// Reacts to the step just finished, which has already raised the counter: first pour 1, stick pick
// 2, layer done 3, pour 4, layer done 5, pour 6. The third layer makes it 7, which needs no case
// because stage 6 has changed the button's tag and the tap goes to tryNextButton.
void Phase1_Part1::actOnStage() {
    const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
    const eng::Vec2 overBowl(590 * rx, 600 * ry);
    switch (stageCounter) {
        case 1:
            stickPanel->runAction(eng::MoveBy::create(0.7, eng::Vec2(0, 900)));
            playVocal("choose a nice stick.mp3", 0);
            break;
        case 2:
            stick->setTag(1);
            flavourSpinning->runAction(eng::Sequence::create(
                eng::DelayTime::create(0.5), eng::FadeTo::create(0.5, 255), nullptr));
            stick->runAction(eng::Spawn::create(eng::RotateBy::create(0.7, -90.0f),
                                                eng::MoveTo::create(0.7, overBowl), nullptr));
            // Two slides at once take the panel 1800 down, well out of view.
            stickPanel->runAction(eng::MoveBy::create(0.7, eng::Vec2(0, -900)));
            stickPanel->runAction(eng::MoveBy::create(0.7, eng::Vec2(0, -900)));
            parkList();
            break;
        case 3:
        case 5:
            stick->runAction(eng::MoveBy::create(1.0, eng::Vec2(1500, 0)));
            ResetView();
            break;
        case 4:
        case 6:
            parkList();
            if (stageCounter == 4) playVocal("Stir it again.mp3", 0);
            stick->runAction(eng::MoveTo::create(1.0, overBowl));
            flavourSpinning->runAction(eng::Sequence::create(
                eng::DelayTime::create(0.7), eng::FadeTo::create(0.6, 255), nullptr));
            // The finished layer left DonePutDown, in which the stick can be carried but not
            // stirred. StickIdle lets the next grab work on the layer that layerIndex now names.
            stirState = StickIdle;
            stick->setTag(1);
            if (stageCounter == 6) nextBtn->setTag(20);
            break;
        default:
            break;
    }
}

// --- moves ---------------------------------------------------------------------------------

void Phase1_Part1::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (carryingSpoon) {
        // The spoon hangs 100 left of and below the finger, while onTouchesEnded tests the
        // finger's own position against the pouring target.
        carriedSpoon->setPosition(touchPoint - eng::Vec2(100, 100));
        return;
    }
    if (stirState != Stirring && stirState != CarryingDone) return;
    stick->setPosition(touchPoint + dragOffset);
    if (stirState == Stirring) stirLayer();
}

// Each move event in the bowl adds 2 to the layer's opacity, so progress depends on movement, not
// time. From 0, 125 events reach 250 and one more gives 252, which still fits uint8_t; the next
// event sets 255 and closes the layer. At 250 an event outside the bowl closes it too.
void Phase1_Part1::stirLayer() {
    if (layerIndex < 0 || layerIndex >= kLayers) {
        eng::logPrint(eng::LogPriority::Warn, kTag, "no cotton layer %d to stir", layerIndex + 1);
        return;
    }
    eng::Sprite* layer = cottonLayers[layerIndex];
    const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
    const eng::Rect bowl(167 * rx, 411 * ry + 75, 442, 210);
    if (stick->getBoundingBox().intersectsRect(bowl) && layer->getOpacity() < 251) {
        layer->setOpacity(uint8_t(layer->getOpacity() + 2));
    } else if (layer->getOpacity() >= kLayerDone) {
        layer->setOpacity(255);
        // The finger still holds the stick, so it can be carried on, but this state stops further
        // moves from stirring the next layer, which layerIndex names from here on.
        stirState = CarryingDone;
        ++layerIndex;
        ++stageCounter;
        nextBtn->setOpacity(255);
    }
}

// --- touch ended ---------------------------------------------------------------------------

void Phase1_Part1::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (carryingSpoon) {
        carryingSpoon = false;
        showUI();
        const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
        pour(eng::Rect(500 * rx, 680 * ry + 95, 100, 100).containsPoint(touchPoint));
    } else {
        const float dx = touchPoint.x - pressPoint.x;
        // Less than 10 of horizontal travel counts as a tap, more as a scroll; only x is compared
        // because the list moves sideways. Tag 0 limits a round to one pick.
        if (dx > -kPickTolerance && dx < kPickTolerance && touchPoint.x > kListLeft &&
            touchPoint.x < kListRight && listSpoon->getTag() == 0) {
            for (int i = 0; i < kFlavours; ++i) {
                if (isObjectIntersect(touchPoint, slotItems[i], this) ||
                    isObjectIntersect(touchPoint, slotIcons[i], this)) {
                    pickFlavour(i);
                    break;
                }
            }
        }
    }
    if (stirState == CarryingDone || stirState == Stirring) {
        // An unfinished layer goes back to StickIdle and keeps its opacity, so the next grab
        // continues where this one stopped.
        stirState = stirState == CarryingDone ? DonePutDown : StickIdle;
        showUI();
    }
}

void Phase1_Part1::pickFlavour(int slot) {
    // File names count from 1, the stored choice from 0: slot 4 picked in the second round
    // (layerIndex 1) puts 4 in element 2 and uses pictures numbered 5.
    const int f = slot + 1;
    playSFX("open box.mp3");
    slotParticles[slot]->resetSystem();
    // Ends the last round's frame loop, which would otherwise keep changing the picture alongside
    // the new one.
    flavourSpinning->stopAllActions();
    flavourSpinning->runAction(framesForever("ph1_part1_FlavourAni_%d_%d.png", f, 6, true));
    flavourStill->setTexture(assetName("ph1_part1_FlavourAni_%d_1.png", f));
    if (layerIndex >= 0 && layerIndex < kLayers) {
        var_ph1_SelectedCotton[1 + layerIndex] = slot;
        cottonLayers[layerIndex]->setTexture(assetName("ph1_part1_cottoncon_onstick_%d.png", f));
    } else {
        eng::logPrint(eng::LogPriority::Warn, kTag, "no cotton layer %d for a flavour",
                      layerIndex + 1);
    }
    slotLids[slot]->setTexture("ph1_panel_Open.png");
    // The spoon lies in the list's content and would scroll away with it. Scrolling comes back
    // after the next ScorllEntry.
    flavourList->setTouchEnabled(false);
    listSpoonInside->setTexture(assetName("Ph1_Part1_SpoonInside_%d.png", f));
    carriedSpoonInside->setTexture(assetName("Ph1_Part1_SpoonInside_%d.png", f));
    listSpoonInside->runAction(
        eng::Sequence::create(eng::DelayTime::create(1.2), eng::FadeTo::create(0.7, 255), nullptr));
    const eng::Vec2 item = slotItems[slot]->getPosition();
    // Starts 1000 to the right of its resting place: for slot 0 it slides from x 1149 to 149. It
    // arrives after 0.5 + 0.7 = 1.2 seconds, when the filling and the scoop sound start.
    listSpoon->setPosition(item.x + 60 + 1000, item.y + 50);
    listSpoon->runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::Show::create(),
                                               eng::MoveBy::create(0.7, eng::Vec2(-1000, 0)),
                                               nullptr));
    runAction(eng::Sequence::create(eng::DelayTime::create(1.2),
                                    SoundAction::create("spoon scoop.mp3", 1.09f, 0),
                                    eng::CallFunc::create([this]() {
                                        // Only the scene's first scoop cuts the voice.
                                        if (voiceCut) return;
                                        voiceCut = true;
                                        stopVoice();
                                    }),
                                    nullptr));
    Touch_Method(2.0f);
    listSpoon->setTag(1);
}

void Phase1_Part1::pour(bool inside) {
    if (!inside) {
        ToolBackAction(carriedSpoon, grabPoint, 0);
        scheduleOnce(
            [this](float) {
                // The way home ends in this frame too: it must not put the spoon back.
                carriedSpoon->stopAllActions();
                carriedSpoon->setPosition(kParked, kParked);
                listSpoon->setVisible(true);
            },
            0.45, "Phase1_Part1.spoonBack");
        return;
    }
    const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
    // 2 shuts out both another lift, which needs 1, and another pick, which needs 0, until
    // ResetView.
    listSpoon->setTag(2);
    // The spoon is in place at 0.5 seconds, tilted at 0.8, upright at 2.5 and gone at 3.1. Its
    // filling fades from 0.8 to 1.8, the particles show from 1.0 to 2.3 and the flavour appears in
    // the machine from 1.0 to 2.0, so these delays have to change together.
    carriedSpoon->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.5, eng::Vec2(500 * rx, 680 * ry + 185)),
        eng::RotateBy::create(0.3, -30.0f), eng::DelayTime::create(1.4),
        eng::RotateBy::create(0.3, 30.0f), eng::MoveBy::create(0.6, eng::Vec2(900, 0)), nullptr));
    spoonParticle->runAction(eng::Sequence::create(eng::DelayTime::create(1.0), eng::Show::create(),
                                                   eng::DelayTime::create(1.3), eng::Hide::create(),
                                                   nullptr));
    carriedSpoonInside->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.8), eng::FadeTo::create(1.0, 0), nullptr));
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                    SoundAction::create("flavour add in machine.mp3", 1.4f, 0),
                                    nullptr));
    flavourStill->runAction(
        eng::Sequence::create(eng::DelayTime::create(1.0), eng::FadeTo::create(1.0, 255), nullptr));
    ++stageCounter;
    showNextButton(0.2, 2.5);
    Touch_Method(2.5f);
}
