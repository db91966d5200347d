// Phase4_Part1: the tray onto the machine and its cubes in, the jug to the bowl and the ice
// out, and the next button.

#include <climits>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/actions/Actions.h"
#include "engine/core/input/Device.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/ParticleSystem.h"
#include "levels/snow_cone/Phase4_Part1.h"
#include "levels/snow_cone/Phase4_Part1_Tables.h"
#include "levels/snow_cone/Phase4_Part2.h"
#include "toolkit/LocalZOrderAction.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"

using namespace snowcone;

namespace {

constexpr int kOnMachine = 10;  // tray tag once dropped, cube tag once out of the tray
constexpr int kJugReady = 768;
// The jug's opacity doubles as a state: dropJug sets 250 at the bowl, tryJug and tiltJug test for
// it. 250 of 255 is hardly visible, but a fade on the jug would lose the state.
constexpr uint8_t kJugAtBowl = 250;
constexpr float kTapPourLock = 3.0f;
constexpr float kJugDropLock = 1.0f;
// Covers a tapped pour to its end: the pour starts at 0.2 s, bowlDone follows at 3.2 s and the
// next button has faded in at 4.6 s.
constexpr float kJugTapLock = 5.0f;
constexpr double kNextFade = 0.8;

// A latch for idle(): the node running it counts as busy until its actions are stopped, which
// blocks a second pour.
eng::Action* busyForever() {
    return eng::RepeatForever::create(eng::DelayTime::create(kBusy));
}

bool idle(const eng::Node* node) {
    return node->getNumberOfRunningActions() == 0;
}

void accelerometer(bool on) {
    eng::Device::setAccelerometerEnabled(on);
}

}  // namespace

// --- the tray ------------------------------------------------------------------------------

bool Phase4_Part1::tryTrayDragStart() {
    // The lid's tag must be 10; iceAction changes it to 20 after the last cube. A tray gliding
    // back from a missed drop is not idle, so it cannot be grabbed during that second.
    if (!isTouched(tray) || lid()->getTag() != 10 || tray->getTag() == kOnMachine || !idle(tray))
        return false;
    if (levelBtn) levelBtn->setVisible(false);
    hintHand->setVisible(false);
    hintRing->setVisible(false);
    hintRing->setPosition(kTrayRing[row()].scaled());
    hintRing->runAction(
        eng::Sequence::create(eng::DelayTime::create(0), eng::Show::create(), nullptr));
    TapButtonSound();
    flags.trayDrag = true;
    return true;
}

void Phase4_Part1::dropTray() {
    flags.trayDrag = false;
    hintHand->setVisible(false);
    hintRing->setVisible(false);
    if (!machine.kind) return;
    if (tray->getBoundingBox().intersectsRect(dropRect(kTrayDrop[row()]))) {
        // The tag ends dragging and opens tiltTray and tryTrayTap, though both still wait for
        // idle(), that is for the 0.2 s move to finish.
        tray->setTag(kOnMachine);
        tiltMark->setOpacity(255);
        tray->runAction(eng::MoveTo::create(0.2, kTrayParked[row()].scaled()));
        accelerometer(true);
        return;
    }
    hintHand->setPosition(kLidHint.scaled());
    hintHand->runAction(
        eng::Sequence::create(eng::DelayTime::create(1.0), eng::Show::create(), nullptr));
    playToolkitEffect("Tool back.mp3", false);
    tray->runAction(eng::MoveTo::create(1.0, kTrayRest.scaled()));
}

// Adds 2 * x degrees per sample, held at 0 or below. With x = -0.5 the tray turns 1 degree a
// sample: after 30 samples it stands at -30, which is not yet below kTrayPour, and the 31st sample
// snaps it back to -30 and pours.
void Phase4_Part1::tiltTray(float x) {
    eng::Sprite* lidNode = lid();
    if (!lidNode || lidNode->getTag() != 10 || tray->getTag() != kOnMachine || !idle(tray)) return;
    float rotation = tray->getRotation() + kTiltGain * x;
    if (rotation > 0) rotation = 0;
    tray->setRotation(rotation);
    if (rotation < kTrayPour) {
        tray->setRotation(kTrayPour);
        tiltMark->setOpacity(0);
        accelerometer(false);
        tray->runAction(eng::MoveBy::create(0.5, kTrayLift[row()]));
        // Set before the pour, so later samples and taps fail idle() and the twelve cubes are sent
        // off once.
        tray->runAction(busyForever());
        pourTray();
    }
}

bool Phase4_Part1::tryTrayTap() {
    if (!isTouched(tray) || lid()->getTag() != 10 || tray->getTag() != kOnMachine || !idle(tray))
        return false;
    hintHand->setVisible(false);
    hintRing->setVisible(false);
    TapButtonSound();
    // The accelerometer stays on until the first cube leaves 0.2 s later; the latch keeps tiltTray
    // from starting a second pour in between.
    tray->runAction(busyForever());
    tray->runAction(eng::RotateBy::create(0.5, kTrayPour));
    tray->runAction(eng::MoveBy::create(0.5, kTrayTapMove[row()]));
    if (hasMachine(kAutomatic)) hint(true, kTapPourHint.scaled(), true, true, 2);
    Touch_Method(kTapPourLock);
    pourTray();
    return true;
}

// Gives each cube its own timer. Cells 0 and 6 leave at 0.2 and 0.25 s, cells 5 and 11 at 0.7 and
// 0.75 s. The index is captured by value, since the loop is over when iceAction runs.
void Phase4_Part1::pourTray() {
    // Two by two, front and back row, 0.05 s apart in a pair and 0.1 s between pairs.
    for (int i = 0; i < kFrontRow; ++i) {
        for (int back = 0; back < 2; ++back) {
            const int cell = i + back * kFrontRow;
            const float delay = static_cast<float>(0.1 * i + (back ? 0.25 : 0.2));
            cells[cell].stage[2]->runAction(eng::Sequence::create(
                eng::DelayTime::create(delay),
                eng::CallFunc::create([this]() { playSFX("ice cube pour.mp3"); }),
                eng::CallFunc::create([this, cell]() { iceAction(cell); }), nullptr));
        }
    }
}

// Moves cube i from the tray to the hopper (hand-cranked) or the layer (automatic) without a
// visible jump, then sends it to its target. The call that finds all twelve cubes gone hands over
// to the lid step.
void Phase4_Part1::iceAction(int i) {
    if (i < 0 || i >= kCells || !machine.kind) return;
    tiltMark->setOpacity(0);
    accelerometer(false);

    eng::Sprite* cube = cells[i].stage[2];
    eng::Node* from = cube->getParent();
    eng::Node* to = hasMachine(kHandCranked) ? static_cast<eng::Node*>(hopper()) : this;
    // A cube that already lives under its new parent is left alone, so a repeated call starts no
    // second flight.
    if (!from || from == to) return;
    // The cube's position counts from its parent's origin, so it goes through world space to keep
    // its place on screen.
    const eng::Vec2 world = from->convertToWorldSpace(cube->getPosition());
    const eng::Vec2 local = to->convertToNodeSpace(world);
    if (hasMachine(kHandCranked)) {
        // Layers tray 4, hopper 5, lid 7. Cubes enter the hopper at z -1 and are drawn behind its
        // picture, yet in front of the tray.
        tray->setLocalZOrder(4);
        hopper()->setLocalZOrder(5);
        lid()->setLocalZOrder(7);
    }
    // This runs inside the cube's own sequence, which the clean-up discards: hold the cube
    // until it has its new parent.
    cube->retain();
    cube->removeFromParentAndCleanup(true);
    to->addChild(cube, kCubeParentZ[row()]);
    cube->release();

    cube->setTag(kOnMachine);
    cube->setTexture("p2_s1_ice_cube.png");
    cube->setScale(0.8f);
    cube->setPosition(local);
    eng::FiniteTimeAction* flight = eng::JumpTo::create(0.8, machine.cubeTargets[i], 0, 1);
    if (hasMachine(kAutomatic))
        flight = eng::Spawn::create(flight, eng::FadeTo::create(0.8, 0), nullptr);
    cube->runAction(eng::Sequence::create(
        flight, eng::CallFunc::create([this]() { playSFX("Ice cube put.mp3"); }), nullptr));

    // Judges by the tags and not by i, so eleven of the twelve calls return here whatever the
    // order of departure.
    for (const Cell& cell : cells)
        if (cell.stage[2]->getTag() != kOnMachine) return;
    // The twelfth cube has just left: close the lid next.
    eng::SimpleAudioEngine::getInstance()->stopEffect(vocalId);
    runAction(eng::Sequence::create(eng::DelayTime::create(0.2), eng::CallFunc::create([this]() {
                                        vocalId = playToolkitEffect("Close the lid.mp3", false);
                                    }),
                                    nullptr));
    // Tag 20 shuts tryTrayDragStart, tiltTray and tryTrayTap, which ask for 10. The last cube is
    // still in the air at this point, with 0.8 s to go.
    lid()->setTag(20);
    hint(true, kLastCubeHint[row()].scaled(), true, true, 0);
    exitTool(tray, true, 0.5f, 0.5f);
}

// --- the jug -------------------------------------------------------------------------------

bool Phase4_Part1::tryJug() {
    // One touch handler for two steps, told apart by the jug's opacity: at the bowl a touch pours,
    // before that it starts a drag.
    eng::Sprite* j = jug();
    // The hand-cranked cup and jug are separate nodes that move as a pair, and the cup carries the
    // busy latch for both.
    eng::Sprite* idlePiece = hasMachine(kHandCranked) ? iceCup() : j;
    if (!isTouched(j) || j->getTag() != kJugReady || !idle(idlePiece)) return false;
    if (hasMachine(kHandCranked)) TapButtonSound();
    hintHand->setVisible(false);
    hintRing->setVisible(false);

    if (j->getOpacity() == kJugAtBowl) {
        j->runAction(eng::RotateTo::create(0.2, kJugPour));
        if (hasMachine(kHandCranked)) {
            iceCup()->runAction(eng::RotateTo::create(0.2, kJugPour));
            iceCup()->runAction(busyForever());
        } else {
            j->runAction(busyForever());
            machine.pourStream->setLocalZOrder(3);
            machine.pourStream->setPosition(kAutomaticStreamPouring.scaled());
        }
        // The delay equals the jug's turn to 45 degrees, so the ice flows once the tilt is
        // reached.
        scheduleOnce(schedule_selector(Phase4_Part1::mix_ice_go_bowl), 0.2);
        Touch_Method(kJugTapLock);
        return true;
    }
    if (hasMachine(kHandCranked)) {
        j->setLocalZOrder(6);
        iceCup()->setLocalZOrder(6);
    }
    if (levelBtn) levelBtn->setVisible(false);
    hintRing->setPosition(kJugRing[row()].scaled());
    hintRing->runAction(
        eng::Sequence::create(eng::DelayTime::create(0), eng::Show::create(), nullptr));
    // The shadow or the ice holder disappears while the jug is held; after a missed drop dropJug
    // brings it back at 0.5 s, when the jug has returned.
    if (hasMachine(kHandCranked))
        machine.jugShadow->setVisible(false);
    else
        iceHolder()->setOpacity(0);
    flags.jugDrag = true;
    return true;
}

void Phase4_Part1::dropJug() {
    flags.jugDrag = false;
    if (!machine.kind) return;
    eng::Sprite* j = jug();
    const bool hand = hasMachine(kHandCranked);
    if (j->getBoundingBox().intersectsRect(dropRect(kJugDrop))) {
        hintHand->setVisible(false);
        hintRing->setVisible(false);
        tiltMark->setPosition(kJugDoneTiltMark.scaled());
        tiltMark->setOpacity(255);
        j->setLocalZOrder(4);
        if (hand) iceCup()->setLocalZOrder(4);
        j->runAction(eng::MoveTo::create(0.5, kJugParked[row()].scaled()));
        if (hand) iceCup()->runAction(eng::MoveTo::create(0.5, kCupParked.scaled()));
        j->setOpacity(kJugAtBowl);
        Touch_Method(kJugDropLock);
        accelerometer(true);
        return;
    }
    playToolkitEffect("Tool back.mp3", false);
    hintHand->setVisible(false);
    hintRing->setVisible(false);
    if (hand) {
        iceCup()->runAction(eng::Sequence::create(eng::DelayTime::create(0),
                                                  eng::MoveTo::create(0.5, kCupRest.scaled()),
                                                  LocalZOrderAction::create(4u), nullptr));
        j->runAction(eng::Sequence::create(eng::DelayTime::create(0),
                                           eng::MoveTo::create(0.5, kJugRest[row()].scaled()),
                                           LocalZOrderAction::create(4u), nullptr));
        machine.jugShadow->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.5), eng::Show::create(), nullptr));
    } else {
        j->runAction(eng::Sequence::create(eng::DelayTime::create(0),
                                           eng::MoveTo::create(0.5, kJugRest[row()].scaled()),
                                           nullptr));
        iceHolder()->runAction(eng::Sequence::create(eng::DelayTime::create(0.5),
                                                     eng::FadeTo::create(0, 255), nullptr));
    }
}

// The tray's tilt mirrored: rotation is held at 0 or above and pours past 45. From 44 degrees, x =
// 0.8 gives 45.6, which is set back to 45 and starts the pour.
void Phase4_Part1::tiltJug(float x) {
    eng::Sprite* j = jug();
    if (!j || j->getTag() != kJugReady) return;
    const bool hand = hasMachine(kHandCranked);
    if (hand ? (j->getOpacity() != kJugAtBowl || !idle(iceCup())) : !idle(j)) return;
    float rotation = j->getRotation() + kTiltGain * x;
    if (hand) iceCup()->setRotation(iceCup()->getRotation() + kTiltGain * x);
    if (rotation < 0) {
        rotation = 0;
        if (hand) iceCup()->setRotation(0);
    }
    j->setRotation(rotation);
    if (rotation > kJugPour) {
        j->setRotation(kJugPour);
        if (hand) iceCup()->setRotation(kJugPour);
        tiltMark->setOpacity(0);
        accelerometer(false);
        // Busy like after a tap pour, so a tap on the tilted jug cannot pour it again.
        (hand ? iceCup() : j)->runAction(busyForever());
        scheduleOnce(schedule_selector(Phase4_Part1::mix_ice_go_bowl), 0);
    }
}

// --- the bowl --------------------------------------------------------------------------------

void Phase4_Part1::mix_ice_go_bowl(float) {
    // Tapped and tilted pours meet here. Stream and crushed ice go from 0.1 to 2.1 s, the bowl's
    // ice appears from 1.0 to 3.0 s, and its sequence then calls bowlDone.
    if (!machine.kind) return;
    hintHand->setVisible(false);
    hintRing->setVisible(false);
    if (hasMachine(kHandCranked)) iceCup()->setPosition(kCupPouring.scaled());
    tiltMark->setOpacity(0);
    accelerometer(false);
    eng::ParticleSystem* stream = machine.pourStream;
    if (hasMachine(kAutomatic)) stream->setPosition(kAutomaticStreamPouring.scaled());
    // stopSystem ends the emission but lets living particles finish, so the stream is first scaled
    // to 0 to hide them.
    stream->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.1), eng::ScaleTo::create(0, 1.0f),
        eng::CallFunc::create([stream]() { stream->resetSystem(); }), eng::DelayTime::create(2.0),
        eng::ScaleTo::create(0, 0), eng::CallFunc::create([stream]() { stream->stopSystem(); }),
        nullptr));
    for (eng::Sprite* ice : machine.ice) {
        ice->runAction(eng::Sequence::create(eng::DelayTime::create(0.1),
                                             eng::FadeTo::create(2.0, 0), nullptr));
    }
    runAction(eng::Sequence::create(SoundAction::create("Ice Pour in Cup.mp3", 1.04f, 1),
                                    SoundAction::create("Ice Pour in Cup.mp3", 1.04f, 1), nullptr));
    // bowlDone hangs on this sequence: stopping bowlIce's actions early would leave the next
    // button hidden.
    bowlIce->runAction(
        eng::Sequence::create(eng::DelayTime::create(1.0), eng::FadeTo::create(2.0, 255),
                              eng::CallFunc::create([this]() { bowlDone(); }), nullptr));
}

void Phase4_Part1::bowlDone() {
    exitTool(jug(), false, 0.5f, 0.5f);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    bowl->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.6),
        eng::MoveTo::create(0.5, eng::Vec2(win.width / 2, win.height / 2 - 50)), nullptr));
    // An endless action cannot sit inside a sequence, so the pulse is a Repeat with the largest
    // count. It begins at 1.4 s, after the fade.
    nextBtn->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.2), eng::FadeTo::create(0.2, 255),
        eng::Repeat::create(eng::Sequence::create(eng::ScaleTo::create(0.3, 0.95f),
                                                  eng::ScaleTo::create(0.3, 1.0f), nullptr),
                            UINT_MAX),
        nullptr));
    if (hasMachine(kHandCranked)) exitTool(iceCup(), false, 0.5f, 0.5f);
}

// --- the next button -------------------------------------------------------------------------

bool Phase4_Part1::tryNextButtonHere() {
    // No opacity test: until its first pulse its scale is 0 and its box holds nothing.
    if (!isTouched(nextBtn)) return false;
    // Comes first, so a second tap cannot replace the scene again during the fade.
    Touch_Disable();
    stopAllActions();
    // Has to precede TapSound, which it would otherwise cut off.
    eng::SimpleAudioEngine::getInstance()->stopAllEffects();
    TapSound();
    TapEffect(nextBtn);
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(kNextFade, Phase4_Part2::createScene()));
    return true;
}
