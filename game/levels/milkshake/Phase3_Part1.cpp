/*
 * Runs a scene in two taps, with node tags and timed actions as its only record of progress. A tap
 * on the door starts parallel sequences that open it, lift the fridge away and bring the tray
 * forward; the tray is tagged kDone when it arrives, and that tag is what allows the second tap.
 * The tray tap then schedules iceAction once for each cube. The call that finds all eight cubes
 * tagged starts the burst, removes the tray and offers the next button.
 */
#include "levels/milkshake/Phase3_Part1.h"

#include "app/GameState.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "levels/milkshake/MilkshakeState.h"
#include "levels/milkshake/Phase3_Part2.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/TagChangeAction.h"

namespace {

// Cubes 1 to 4 are the lower row, 5 to 8 the upper one; in the tray's own space.
constexpr eng::Vec2 kCubeSpots[Phase3_Part1::kCubes] = {
    {126.66f, 78.55f}, {211.52f, 100.51f}, {289.39f, 117.48f}, {364.27f, 135.45f},
    {91.72f, 131.46f}, {174.58f, 149.43f}, {249.46f, 164.41f}, {318.34f, 179.38f},
};
// Where each cube ends in the bowl, in the layer's space (not ratio scaled).
constexpr eng::Vec2 kBowlTargets[Phase3_Part1::kCubes] = {
    {318, 448}, {490, 449}, {401, 424}, {357, 449}, {417, 466}, {461, 431}, {355, 426}, {435, 469},
};

constexpr eng::Vec2 kFridgeBodyAt{366, 541};
constexpr eng::Vec2 kFridgeShadowAt{310, 70};
constexpr eng::Vec2 kFridgeDoorAt{624, 541};
constexpr eng::Vec2 kBowlShadowAt{387, 413};
constexpr eng::Vec2 kBowlAt{389, 498};
constexpr eng::Vec2 kTrayAt{364, 481};
constexpr eng::Vec2 kTrayOnTable{641, 710};
constexpr eng::Vec2 kHintOnDoor{374, 525};
constexpr eng::Vec2 kHintOnTray{646, 725};

// Inside the tray the order is upper row 2, middle wall 3, lower row 4, front wall 5, so each wall
// covers only the row behind it. In the layer, a cube at 1 stays under the bowl front at 15 and
// appears to lie in the bowl.
constexpr int kLowerRowZ = 4, kUpperRowZ = 2, kTrayMiddleZ = 3, kTrayFrontZ = 5;
constexpr int kBowlFrontZ = 15, kGlidedCubeZ = 1, kHintZ = 50, kCelebrationZ = 100;

constexpr double kHintsAfter = 1.1;
// The door tap starts one shared timeline: the fridge is gone at 2.5 + 1.0 = 3.5 s, the tray
// arrives at 3.0 + 0.5 = 3.5 s, and startView runs at 3.5 s. Change these times together, or the
// hints will point at a tray that is not there yet.
constexpr double kFridgeLeavesAfter = 2.5, kFridgeLeaves = 1.0;
constexpr double kDoorSwingAfter = 0.3, kDoorSwing = 0.5;
constexpr double kTrayMovesAfter = 3.0, kTrayMoves = 0.5;
constexpr double kStartViewAfter = 3.5;
constexpr double kSecondVoiceAfter = 1.75;
constexpr double kBowlSlide = 0.7;
constexpr double kTrayTip = 0.5;
constexpr double kCubeGlide = 0.8;
constexpr double kBurstAfter = 1.0;
constexpr double kNextAfter = 1.2;

}  // namespace

Phase3_Part1::Phase3_Part1() : MilkshakeScene(milkshakeRow("Phase3_Part1", 0.5)) {}

eng::Vec2 Phase3_Part1::bowlTarget(int index) {
    return index >= 0 && index < kCubes ? kBowlTargets[index] : eng::Vec2();
}

eng::Sprite* Phase3_Part1::createBackground() {
    return addBowlViewBackground();
}

void Phase3_Part1::Create_PlayArea() {
    fridgeBody = createSprite(this, "FRIDGE-body.png", kFridgeBodyAt);
    fridgeShadow = createSprite(fridgeBody, "P3_Part_1_Shadow.png", kFridgeShadowAt);

    bowlShadow = eng::Sprite::create("Common_shedow.png");
    bowlShadow->setPosition(kBowlShadowAt);
    bowlShadow->setScale(2.3f, 2.2f);
    addChild(bowlShadow);
    exitTool(bowlShadow, false, 0, 0);

    tray = createSprite(this, "p2_s1_tray_1.png", kTrayAt);
    for (int k = 0; k < kCubes; ++k) {
        cubes[k] = createSprite(tray, milkshake::formatName("p2_s1_ice_tray_%d.png", k + 1),
                                kCubeSpots[k], kUpperRowZ);
    }
    // Each bowl part gets its place on the table first and is then taken out of view by exitTool;
    // startView brings the same parts back with enterTool.
    bowlBack = eng::Sprite::create("phase3_bowl_1.png");
    bowlFront = eng::Sprite::create("phase3_bowl_2.png");
    for (eng::Sprite* part : {bowlBack, bowlFront}) {
        part->setPosition(kBowlAt);
        part->setScale(0.8f);
        addChild(part);
        exitTool(part, false, 0, 0);
    }
    const eng::Size traySize = tray->getContentSize();
    const eng::Vec2 trayCentre(traySize.width / 2, traySize.height / 2);
    trayMiddle = createSprite(tray, "p2_s1_tray_2.png", trayCentre);
    trayFront = createSprite(tray, "p2_s1_tray_3.png", trayCentre);
    // All cubes were created at the upper row's z; the first four are raised here so that the
    // tray's middle wall falls between the rows.
    for (int k = 0; k < 4; ++k) cubes[k]->setLocalZOrder(kLowerRowZ);
    bowlFront->setLocalZOrder(kBowlFrontZ);
    trayMiddle->setLocalZOrder(kTrayMiddleZ);
    trayFront->setLocalZOrder(kTrayFrontZ);

    fridgeDoor = createSprite(this, "Fredge_DOOR.png", kFridgeDoorAt);
    // With the anchor on the right edge, the later change of x scale turns the door about its
    // hinge instead of about its centre.
    fridgeDoor->setAnchorPoint(eng::Vec2(1, 0.5f));

    hintRound = createSprite(this, "Common_Indication_Round.png", kHintOnDoor, kHintZ);
    hintHand = createSprite(this, "Common_Indication_Hand.png", kHintOnDoor, kHintZ);
    hintRound->setOpacity(0);
    hintHand->setAnchorPoint(eng::Vec2(0, 1));
    // Both hints stay hidden for 1.1 s. Their endless actions start at once and are not stopped
    // later; parkHints and startView only move the sprites.
    for (eng::Sprite* hint : {hintRound, hintHand}) {
        hint->setVisible(false);
        hint->runAction(eng::Sequence::create(eng::DelayTime::create(kHintsAfter),
                                              eng::Show::create(), nullptr));
    }
    // One pulse takes 0.6 s: the ring shrinks at once, appears in 0.1 s, grows while fading for
    // 0.3 s, then rests for 0.2 s.
    hintRound->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(0, 0.9f), eng::FadeTo::create(0.1, 255),
        eng::Spawn::create(eng::ScaleTo::create(0.3, 1.0f), eng::FadeTo::create(0.3, 0), nullptr),
        eng::DelayTime::create(0.2), nullptr)));
    hintHand->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(0.3, 0.9f), eng::ScaleTo::create(0.3, 1.0f), nullptr)));

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    addHiddenMenu(eng::Vec2(60, win.height - 60 + 2.6f * I5_Height));
}

eng::Scene* Phase3_Part1::nextPartScene() {
    return Phase3_Part2::createScene();
}

void Phase3_Part1::Start_Vocal(float) {
    playVocal("take out the ice try.mp3", 1);
}

bool Phase3_Part1::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    tryLevelExit();
    // The tag keeps the tray closed to taps until it has reached the table, and the action count
    // rejects a tap while it is moving or already tipping.
    if (isTouched(tray) && tray->getNumberOfRunningActions() == 0 && tray->getTag() == kDone)
        tapTray();
    tryNextButton();
    if (isTouched(fridgeDoor) && fridgeDoor->getTag() != kDone) tapDoor();
    return true;
}

void Phase3_Part1::parkHints() {
    hintRound->setPosition(parked());
    hintHand->setPosition(parked());
}

void Phase3_Part1::tapTray() {
    playSFX("Tap button.mp3");
    parkHints();
    // The endless wait keeps the tray busy, so no second tap counts.
    tray->runAction(eng::RepeatForever::create(eng::DelayTime::create(10)));
    tray->runAction(eng::Spawn::create(eng::RotateBy::create(kTrayTip, -30),
                                       eng::MoveBy::create(kTrayTip, eng::Vec2(50, 20)), nullptr));
    for (int i = 0; i < 4; ++i) {
        for (int index : {i, i + 4}) {
            // The cubes leave in pairs, lower before upper: cubes 0 and 4 at 0.2 and 0.25 s, cubes
            // 3 and 7 at 0.5 and 0.55 s. The first ones therefore go while the tray is still
            // tipping, which takes 0.5 s.
            const double after = (index < 4 ? 0.2 : 0.25) + 0.1 * i;
            cubes[index]->runAction(eng::Sequence::create(eng::DelayTime::create(after),
                                                          eng::CallFunc::create([this, index]() {
                                                              playRubSFX("Icing.mp3");
                                                              iceAction(index);
                                                          }),
                                                          nullptr));
        }
    }
}

void Phase3_Part1::tapDoor() {
    playSFX("Door Open.mp3");
    parkHints();
    for (eng::Sprite* leaving : {fridgeDoor, fridgeBody}) {
        leaving->runAction(
            eng::Sequence::create(eng::DelayTime::create(kFridgeLeavesAfter),
                                  eng::MoveBy::create(kFridgeLeaves, eng::Vec2(0, 1500)), nullptr));
    }
    // Tagged at once, so that further taps on the door cannot start the timeline again.
    fridgeDoor->setTag(kDone);
    const eng::Vec2 door = fridgeDoor->getPosition();
    // This runs beside the leaving sequence above. The x scale goes through zero to -0.8, which
    // mirrors the door to the other side of its hinge. The later MoveBy is relative, so it keeps
    // the 30 unit shift made here.
    fridgeDoor->runAction(eng::Sequence::create(
        eng::DelayTime::create(kDoorSwingAfter), eng::Place::create(eng::Vec2(door.x - 30, door.y)),
        eng::ScaleTo::create(kDoorSwing, -0.8f, 1.0f), nullptr));
    tray->runAction(eng::Sequence::create(eng::DelayTime::create(kTrayMovesAfter),
                                          eng::MoveTo::create(kTrayMoves, kTrayOnTable),
                                          TagChangeAction::create(unsigned(kDone)), nullptr));
    scheduleOnce(schedule_selector(Phase3_Part1::startView), kStartViewAfter);
}

void Phase3_Part1::startView(float) {
    // The second voice comes 3.5 + 1.75 = 5.25 s after the door tap, when the bowl has finished
    // its 0.7 s slide.
    scheduleOnce([this](float) { playVocal("take the ice cubs off.mp3", 2); }, kSecondVoiceAfter,
                 "fds");
    for (eng::Sprite* part : {bowlShadow, bowlBack, bowlFront})
        enterTool(part, false, 0, kBowlSlide);
    hintRound->setPosition(kHintOnTray);
    hintHand->setPosition(kHintOnTray);
}

void Phase3_Part1::iceAction(int index) {
    if (index < 0 || index >= kCubes) return;
    eng::Sprite* cube = cubes[index];
    // The position in the layer must be read while the cube still belongs to the tray, because it
    // depends on the tray's current tilt and shift. It is set again after the change of parent so
    // that the glide starts where the cube was seen.
    const eng::Vec2 at = milkshake::positionIn(cube, this);
    milkshake::reparent(cube, this, kGlidedCubeZ);
    cube->setTag(kDone);
    cube->setTexture("p2_s1_ice_cube.png");
    cube->setPosition(at);
    cube->runAction(
        eng::Sequence::create(eng::JumpTo::create(kCubeGlide, kBowlTargets[index], 0, 1),
                              milkshake::playStep("Ice cubs put.mp3"), nullptr));
    // The tag is set when a cube leaves, not when it lands, so the scene completes while the last
    // cube is still in its 0.8 s glide. Call this once for each cube: a further call after the
    // eighth would run the completion again.
    for (eng::Sprite* c : cubes)
        if (c->getTag() != kDone) return;

    if (ParticleSetup* burst = ParticleSetup::create()) {
        addChild(burst, kCelebrationZ);
        burst->ResetParticle(false, bowlBack->getPosition(), kBurstAfter);
    }
    exitTool(tray, true, 0.5f, 0.5f);
    pulseNextButton(kNextAfter);
}
