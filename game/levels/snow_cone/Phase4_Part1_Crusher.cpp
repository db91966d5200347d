// Phase4_Part1: the crusher popup and the two machines (build, lid, crank, switch).

#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/ParticleSystem.h"
#include "levels/snow_cone/Phase4_Part1.h"
#include "levels/snow_cone/Phase4_Part1_Tables.h"
#include "levels/snow_cone/SnowConeState.h"
#include "toolkit/ImageChangeAction.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/TagChangeAction.h"

using namespace snowcone;

namespace {

constexpr const char* kBurstFile = "makeice_Particl.plist";
constexpr int kPopupZ = 30;
constexpr float kSlideIn = 600;  // the parts start this far left of their place
constexpr float kStepLock = 3.0f;
constexpr float kCrankLock = 1.0f;
constexpr int kJugReady = 768;
constexpr float kDegreesPerRadian = 57.2957795f;

eng::SimpleAudioEngine* audio() {
    return eng::SimpleAudioEngine::getInstance();
}

eng::Size window() {
    return eng::Director::getInstance()->getWinSize();
}

eng::Action* busyForever() {
    return eng::RepeatForever::create(eng::DelayTime::create(kBusy));
}

}  // namespace

void Phase4_Part1::MixChar_Popup(float) {
    flags.crusherPopup = true;
    flags.popupLock = true;

    popup.panel = createSprite(this, "Complete_PopupBg.png", eng::Vec2(384, 512), kPopupZ);
    audio()->stopEffect(vocalId);
    vocalId = playToolkitEffect("Let's speed up by using automatic ice cruher.mp3", false);

    const eng::Size win = window();
    for (int i = 0; i < 2; ++i) {
        eng::Sprite* button =
            createSprite(this, "Common_KniefButton.png", eng::Vec2(371, 478), kPopupZ);
        const float side = i == 0 ? -1.0f : 1.0f;
        button->setPosition(win.width / 2 + side * 700, win.height / 2);
        const eng::Size size = button->getContentSize();
        popup.pictures[i] = createSprite(button, "MixChar_" + std::to_string(i + 1) + ".png",
                                         eng::Vec2(size.width / 2, size.height / 2));
        button->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.5),
            eng::EaseBackOut::create(eng::MoveBy::create(0.7, eng::Vec2(-side * 500, 0))),
            nullptr));
        popup.buttons[i] = button;
    }
    // The automatic crusher wiggles; the wiggle does not block a choice.
    popup.pictures[1]->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.2),
        eng::Repeat::create(eng::Sequence::create(eng::RotateTo::create(0.2, -5),
                                                  eng::RotateTo::create(0.2, 5), nullptr),
                            3),
        eng::RotateTo::create(0.2, 0), nullptr));
    runAction(eng::Sequence::create(eng::DelayTime::create(0.6),
                                    SoundAction::create("pop up Window open.mp3", 0.39f, 0),
                                    nullptr));
}

void Phase4_Part1::crusherTouchBegan() {
    if (tryPopupButtons()) return;
    if (!machine.kind) return;
    // The automatic lid lets the touch go on to the tray; the hand-cranked one does not.
    if (tryLid() && hasMachine(kHandCranked)) return;
    if (tryTrayDragStart() || tryTrayTap()) return;
    if (hasMachine(kHandCranked) ? tryHandleGrab() : trySwitch()) return;
    tryJug();
}

bool Phase4_Part1::tryPopupButtons() {
    // Chosen once: the buttons slide away, and a second machine is never built.
    if (machine.kind || !popup.panel) return false;
    for (int i = 0; i < 2; ++i) {
        eng::Sprite* button = popup.buttons[i];
        if (!isTouched(button) || button->getNumberOfRunningActions() > 0) continue;
        var_selectedOwn = i + 1;
        TapEffect(button);
        TapButtonSound();
        for (int b = 0; b < 2; ++b) {
            const float side = b == 0 ? -1.0f : 1.0f;
            popup.buttons[b]->runAction(eng::Sequence::create(
                eng::DelayTime::create(0.5),
                eng::EaseBackIn::create(eng::MoveBy::create(0.7, eng::Vec2(side * 800, 0))),
                eng::DelayTime::create(2.0), nullptr));
        }
        popup.panel->runAction(
            eng::Sequence::create(eng::DelayTime::create(1.2),
                                  eng::MoveTo::create(0, eng::Vec2(100000, 100000)), nullptr));
        flags.popupLock = false;
        runAction(eng::Sequence::create(eng::DelayTime::create(0.6),
                                        SoundAction::create("pop up Window close.mp3", 0.63f, 0),
                                        nullptr));
        tray->runAction(eng::MoveTo::create(1.0, kTrayRest.scaled()));
        Crate_Tow_Michar();
        return true;
    }
    return false;
}

void Phase4_Part1::Crate_Tow_Michar() {
    const int kind = checkedSelectedOwn();
    if (!kind || machine.kind) return;
    runAction(eng::Sequence::create(
        eng::DelayTime::create(0.5),
        eng::CallFunc::create([]() { playToolkitEffect("Tool back.mp3", false); }), nullptr));
    audio()->stopEffect(vocalId);
    runAction(eng::Sequence::create(eng::DelayTime::create(2.0), eng::CallFunc::create([this]() {
                                        vocalId = playToolkitEffect("Open the lid.mp3", false);
                                    }),
                                    nullptr));
    hintHand->setVisible(false);
    hintRing->setVisible(false);

    machine.kind = kind;
    hint(true, kBuildHint[row()].scaled(), true, true, 2);
    buildMachineParts();
    buildCrushedIce();

    machine.pourStream = AddParticle(jug(), kBurstFile, kPourStream.scaled(), true, false, 1);
    machine.pourStream->setRotation(-80);
    machine.pourStream->setScale(0);
    Touch_Method(kStepLock);
}

void Phase4_Part1::buildMachineParts() {
    const SlotRow* rows = kSlotTable[row()];
    for (int i = 0; i < kSlots; ++i) {
        const SlotRow& r = rows[i];
        if (!r.picture) continue;
        const eng::Vec2 target = r.position.scaled();
        if (r.parent >= 0) {
            machine.slots[i] = createSprite(machine.slots[r.parent], r.picture, target, -1);
            continue;
        }
        eng::Sprite* part = createSprite(this, r.picture, target, kPartsZ[row()]);
        part->setPositionX(target.x - kSlideIn);
        part->runAction(eng::Sequence::create(eng::DelayTime::create(0.5),
                                              eng::MoveTo::create(0.5, target), nullptr));
        machine.slots[i] = part;
    }
    lid()->setAnchorPoint(kLidAnchor[row()]);
    lid()->setTag(0);  // closed, not yet opened
    if (hasMachine(kHandCranked)) {
        machine.jugShadow =
            createSprite(iceCup(), "Common_shedow.png", DesignPoint{115, 25}.scaled(), -1);
        handle()->setLocalZOrder(1);
        handle()->setAnchorPoint(eng::Vec2(0, 0.9f));
        handle()->setTag(1);
        for (int i = 0; i < kCells; ++i) machine.cubeTargets[i] = kHopperTargets[i];
    } else {
        for (int i = 0; i < kCells; ++i) machine.cubeTargets[i] = kAutomaticCubeTarget.scaled();
    }
}

void Phase4_Part1::buildCrushedIce() {
    eng::Sprite* holder = machine.slots[kIceParentSlot[row()]];
    for (int i = 0; i < kCrushedIce; ++i) {
        machine.ice[i] = createSprite(holder, "Mixer_inner_ice4.png",
                                      kIcePositions[row()][i].scaled(), kIceZ[row()]);
        machine.ice[i]->setScale(0);
    }
    // The second picture's tag counts the cranks' pairs.
    if (hasMachine(kHandCranked)) machine.ice[1]->setTag(1);
    machine.burst = AddParticle(holder, kBurstFile, kBurst[row()].scaled(), false, false, 0);
    machine.burst->setScale(0);
}

bool Phase4_Part1::tryLid() {
    eng::Sprite* lidNode = lid();
    if (!isTouched(lidNode)) return false;
    if (hasMachine(kHandCranked) && lidNode->getNumberOfRunningActions() > 0) return false;
    // Only a closed lid (0) opens and only a loaded one (20) closes.
    const int tag = lidNode->getTag();
    if (tag != 0 && tag != 20) return false;
    hintHand->setVisible(false);
    hintRing->setVisible(false);
    TapButtonSound();

    if (tag == 20) {
        lidNode->runAction(eng::RotateTo::create(0.5, 0));
        lidNode->setTag(10);
        if (hasMachine(kHandCranked)) {
            lidNode->runAction(busyForever());
            runAction(eng::Sequence::create(eng::DelayTime::create(0.7),
                                            eng::CallFunc::create([this]() { crankReady(); }),
                                            nullptr));
        } else {
            hint(true, kSwitchHint.scaled(), true, true, 2);
            runAction(eng::Sequence::create(
                eng::DelayTime::create(2.3),
                eng::CallFunc::create([]() { playToolkitEffect("Switch it on 2.mp3", false); }),
                nullptr));
            runAction(eng::Sequence::create(eng::DelayTime::create(0.7),
                                            eng::CallFunc::create([this]() { switchReady(); }),
                                            nullptr));
        }
        return true;
    }

    hintHand->setPosition(kLidHint.scaled());
    if (hasMachine(kHandCranked)) {
        audio()->stopEffect(vocalId);
        runAction(eng::Sequence::create(
            eng::DelayTime::create(1.0), eng::CallFunc::create([this]() {
                vocalId = playToolkitEffect("Pour the ice cube into the ice crusher.mp3", false);
            }),
            nullptr));
        hintHand->runAction(
            eng::Sequence::create(eng::DelayTime::create(1.0), eng::Show::create(), nullptr));
    } else {
        hintHand->runAction(
            eng::Sequence::create(eng::DelayTime::create(0), eng::Show::create(), nullptr));
    }
    lidNode->runAction(eng::RotateTo::create(0.5, kLidOpen[row()]));
    lidNode->setTag(10);
    return true;
}

void Phase4_Part1::crankReady() {
    for (eng::Sprite* part : machine.slots)
        if (part) part->runAction(eng::MoveBy::create(0.5, eng::Vec2(200, 130)));
    const eng::Vec2 from = kCrankHintFrom.scaled();
    secondHand->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(0.5), eng::Show::create(), eng::MoveTo::create(0, from),
        eng::MoveTo::create(0.5, kCrankHintTo.scaled()), eng::Hide::create(), nullptr)));
    Touch_Method(kStepLock);
    lid()->setTag(30);
}

bool Phase4_Part1::tryHandleGrab() {
    eng::Sprite* h = handle();
    if (!isTouched(h) || lid()->getTag() != 30 || h->getOpacity() != 255) return false;
    TapButtonSound();
    flags.grabPosition = h->getPosition();
    flags.grab = true;
    return true;
}

void Phase4_Part1::crank() {
    if (!(flags.grabPosition.y - touchPoint.y > kCrankMinDrag)) return;
    eng::Sprite* h = handle();
    // The eye distance of the default projection over the layer's centre offset, in float
    // after the integer difference.
    const float zEye = eng::Director::getInstance()->getZEye();
    const int d =
        static_cast<int>(getContentSize().width * 0.5f) - static_cast<int>(getPositionX());
    const float a = std::atan(zEye / static_cast<float>(d)) * kDegreesPerRadian + 120;
    h->runAction(eng::Sequence::create(eng::RotateBy::create3DX(0.5, a),
                                       eng::RotateBy::create3DX(0.5, a), nullptr));
    playToolkitEffect("Ice crush with Handle Machine.mp3", false);
    Touch_Method(kCrankLock);

    h->setTag(h->getTag() + 1);
    eng::Sprite* counter = machine.ice[1];
    const int n = counter->getTag();
    if (n >= 1 && n < kCrushedIce) {
        machine.ice[n - 1]->runAction(eng::ScaleTo::create(0.1, 1.0f));
        machine.ice[n]->runAction(eng::ScaleTo::create(0.1, 1.0f));
    }
    counter->setTag(n + 2);
    secondHand->setScale(0);

    machine.burst->stopAllActions();
    machine.burst->runAction(
        eng::Sequence::create(eng::ScaleTo::create(0.1, 1.0f), eng::DelayTime::create(0.5),
                              eng::ScaleTo::create(0.1, 0), eng::DelayTime::create(2.0),
                              eng::CallFunc::create([this]() { handCrankedDone(); }), nullptr));
    flags.grab = false;
    if (h->getTag() == kHandleDone) h->setOpacity(250);
}

void Phase4_Part1::handCrankedDone() {
    if (handle()->getOpacity() == 255) return;  // not the third crank yet
    for (int i : {1, 3, 4, 5, 6})
        machine.slots[i]->runAction(eng::MoveBy::create(0.5, eng::Vec2(-800, 0)));
    jug()->runAction(eng::Sequence::create(eng::DelayTime::create(2.0),
                                           eng::MoveTo::create(0.5, kJugRest[row()].scaled()),
                                           TagChangeAction::create(kJugReady), nullptr));
    iceCup()->runAction(eng::Sequence::create(
        eng::DelayTime::create(2.0), eng::MoveTo::create(0.5, kCupRest.scaled()), nullptr));
    playToolkitEffect("Empty it into the bowl.mp3", false);
    enterTool(bowl, true, 2.0f, 0.5f);
}

void Phase4_Part1::switchReady() {
    for (int i : {0, 1, 2, 4})
        machine.slots[i]->runAction(eng::MoveBy::create(0.5, eng::Vec2(100, 0)));
    Touch_Method(kStepLock);
    mixerSwitch()->setTag(30);
}

bool Phase4_Part1::trySwitch() {
    eng::Sprite* s = mixerSwitch();
    if (!isTouched(s) || s->getTag() != 30) return false;
    TapButtonSound();
    s->setTag(10);
    s->runAction(ImageChangeAction::create("Mixer_Used_2_5.png", 0));
    hintHand->setVisible(false);
    hintRing->setVisible(false);
    runAction(SoundAction::create("Ice crusher Machine.mp3", 3.44f, 1));
    machine.burst->runAction(eng::Sequence::create(
        eng::Repeat::create(
            eng::Sequence::create(eng::ScaleTo::create(0.1, 1.0f), eng::DelayTime::create(0.5),
                                  eng::ScaleTo::create(0.1, 0), nullptr),
            3),
        eng::DelayTime::create(1.0), eng::CallFunc::create([this]() { automaticDone(); }),
        nullptr));
    for (int i = 0; i < kCrushedIce; ++i) {
        machine.ice[i]->runAction(
            eng::Sequence::create(eng::DelayTime::create(kAutomaticIceDelays[i]),
                                  eng::ScaleTo::create(0.1, kIceGrown[row()]), nullptr));
    }
    return true;
}

void Phase4_Part1::automaticDone() {
    mixerSwitch()->runAction(ImageChangeAction::create("Mixer_Used_2_4.png", 0));
    for (int i : {1, 4, 2})
        machine.slots[i]->runAction(eng::MoveBy::create(0.5, eng::Vec2(-800, 0)));
    Touch_Method(kStepLock);
    enterTool(bowl, true, 0.7f, 0.5f);
    jug()->runAction(eng::Sequence::create(eng::DelayTime::create(0.7),
                                           eng::MoveTo::create(0.5, kJugRest[row()].scaled()),
                                           TagChangeAction::create(kJugReady), nullptr));
    playToolkitEffect("Empty it into the bowl.mp3", false);
}
