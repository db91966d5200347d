/*
 * Builds a scene with a freezer, an ice tray and a bowl, and routes touches and tilt to them. A
 * tap starts or stops the freezer, whose progress bar update reads on each frame to show or hide a
 * mark and to reset the ice when the bar is empty. Once the crusher popup is open, drags move the
 * tray or the jug or turn the crank, and releases drop what was held. The handlers share the
 * flags, the last touch point and the machine record, whose parts are fetched through small
 * accessors that depend on the machine's kind.
 */
#include "levels/snow_cone/Phase4_Part1.h"

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/core/input/Acceleration.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/ProgressTimer.h"
#include "levels/snow_cone/Phase4_Part1_Tables.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace snowcone;

namespace {

constexpr const char* kOpeningVoice =
    "Snow corns are the best coolers in summer carnival lets prepare one by icing your "
    "favopurite fruit juice.mp3";
constexpr int kLevelButtonZ = 5;
constexpr int kNextButtonZ = 100;
constexpr int kMarkZ = 1000;
constexpr int kHintRingZ = 5;
constexpr int kHintHandZ = 50;
constexpr int kTiltMarkZ = 100;

PartScene::Values sceneRow() {
    PartScene::Values v;
    v.className = "Phase4_Part1";
    v.levelButtonZ = kLevelButtonZ;
    v.openingVoice = kOpeningVoice;
    v.updateAtInit = true;
    v.fadeToNext = 0.8;
    v.backgroundScaleY = 1.3f;
    v.lock = BaseScreen::TouchLock::Dispatcher;
    return v;
}

eng::Size window() {
    return eng::Director::getInstance()->getWinSize();
}

}  // namespace

Phase4_Part1::Phase4_Part1() : PartScene(sceneRow()) {}

bool Phase4_Part1::init() {
    // Has to come first: the code below removes overlays and changes a button that belong to the
    // base class.
    if (!PartScene::init()) return false;
    // This scene draws its own hint sprites and never bursts: the skeleton's overlays go.
    for (eng::Node* overlay :
         {static_cast<eng::Node*>(PartScene::hint), static_cast<eng::Node*>(hintUpper),
          static_cast<eng::Node*>(celebration)}) {
        if (overlay) overlay->removeFromParent();
    }
    // Removing a node can free it, so the pointers must not outlive it. The base's name is spelled
    // out because this class has a method called hint, which hides the member.
    PartScene::hint = nullptr;
    hintUpper = nullptr;
    celebration = nullptr;

    // The next button waits at scale 0 (no box to hit) until the bowl is full.
    nextBtn->stopAllActions();
    nextBtn->setPosition(window().width - 60, 512);
    // Scaled after its actions were stopped, so a running one cannot bring the button back early.
    nextBtn->setScale(0);
    return true;
}

eng::Sprite* Phase4_Part1::createBackground() {
    const eng::Size win = window();
    return createSprite(this, "Bowl_view_Bg.png", eng::Vec2(win.width / 2, win.height / 2), 0);
}

void Phase4_Part1::Create_PlayArea() {
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    freezer.shadow = createSprite(this, "ph4_ownsadowshadow.png", eng::Vec2(347 * rx, 471 * ry), 0);
    freezer.shadow->setScale(1.2f);
    for (int i = 0; i < 4; ++i) {
        const FreezerPartRow& part = kFreezerParts[i];
        freezer.parts[i] = createSprite(this, numbered("P1_FridgePart%d_0.png", i + 1),
                                        part.position.scaled(), part.z);
        freezer.parts[i]->setScale(0.9f);
    }
    // Present from the start but transparent, so showing it needs only a change of opacity.
    freezer.parts[kOverlay]->setOpacity(0);

    tray = createSprite(this, "P4_trea.png", eng::Vec2(354 * rx, 541 * ry), 4);
    tray->setScale(0.8f);
    // Needs the tray to exist, since the cells become its children and so follow it when it is
    // dragged.
    buildCells();

    freezer.panel = eng::Sprite::create("P1_FridgeProgressPanel.png");
    freezer.panel->setPosition(675 * rx, 569 * ry);
    // Stretched by both ratios separately; the bar is a child and takes the same stretch, which is
    // why it gets no ratio of its own.
    freezer.panel->setScale(rx, ry);
    addChild(freezer.panel, 0);
    freezer.bar = eng::ProgressTimer::create(eng::Sprite::create("P1_FridgeProgressData.png"));
    freezer.bar->setType(eng::ProgressTimer::Type::BAR);
    // With a change rate of (0, 1) the bar keeps its full width and changes in height only,
    // growing upwards from the midpoint's y of 0.
    freezer.bar->setMidpoint(eng::Vec2(1, 0));
    freezer.bar->setBarChangeRate(eng::Vec2(0, 1));
    freezer.panel->addChild(freezer.bar);
    freezer.bar->setPercentage(0);
    const eng::Size panelSize = freezer.panel->getContentSize();
    // In the panel's own coordinates, so half its unscaled content size is the centre.
    freezer.bar->setPosition(panelSize.width / 2, panelSize.height / 2);

    const eng::Size win = window();
    freezer.doneMark =
        createSprite(this, "P1_RightSign.png", eng::Vec2(win.width / 2, win.height / 2), kMarkZ);
    // The marks are hidden by scale, not by visibility, so code that shows one has to set a scale,
    // as update does for the window mark.
    freezer.doneMark->setScale(0);
    freezer.windowMark =
        createSprite(this, "P1_RightSign.png", eng::Vec2(681 * rx, 609 * ry), kMarkZ);
    freezer.windowMark->setScale(0);
    buildBowl();
    buildHints();
}

void Phase4_Part1::buildCells() {
    for (int i = 0; i < kCells; ++i) {
        const int n = i + 1;
        const char* const names[3] = {"L4_Ice_%d.png", "L4_Ice_%d_%d.png", "L4_Ice_%d_%d_%d.png"};
        // The number is passed three times and a name uses as many as it has places: cell 3 gets
        // L4_Ice_3.png, L4_Ice_3_3.png and L4_Ice_3_3_3.png.
        for (int s = 0; s < 3; ++s)
            cells[i].stage[s] =
                createSprite(tray, numbered(names[s], n, n, n), kCellPositions[i], kCellZ);
        // Only the third stage is left as created; the first two start transparent.
        cells[i].stage[1]->setOpacity(0);
        cells[i].stage[0]->setOpacity(0);
        if (i < kRaisedStageOneCells) cells[i].stage[0]->setLocalZOrder(kRaisedCellZ);
    }
}

void Phase4_Part1::buildBowl() {
    bowl = createSprite(this, "p2_s1_bowl_1.png", DesignPoint{585, 481}.scaled(), 0);
    exitTool(bowl, true, 0, 0);
    // Shares order 100 with the second bowl picture, which is added after it and so is drawn over
    // the ice. Keep the two in this order.
    bowlIce = createSprite(bowl, "Bowl_ice1.png", DesignPoint{123, 128}.scaled(), 100);
    const eng::Size size = bowl->getContentSize();
    createSprite(bowl, "p2_s1_bowl_2.png", eng::Vec2(size.width / 2, size.height / 2), 100);
    createSprite(bowl, "Common_shedow.png", eng::Vec2(size.width / 2, 50), -1);
    bowlIce->setOpacity(2);
}

void Phase4_Part1::buildHints() {
    const eng::Vec2 at = DesignPoint{483, 377}.scaled();
    hintRing = createSprite(this, "Common_Indication_Round.png", at, kHintRingZ);
    hintRing->setVisible(false);
    hintRing->setOpacity(0);
    hintHand = createSprite(this, "Common_Indication_Hand.png", at, kHintHandZ);
    // Puts the picture's top left corner on the hinted point, so the hand hangs below and to the
    // right of it.
    hintHand->setAnchorPoint(eng::Vec2(0, 1));
    hintHand->setVisible(false);
    secondHand = createSprite(this, "Common_Indication_Hand.png", at, kHintHandZ);
    secondHand->setAnchorPoint(eng::Vec2(0, 1));
    secondHand->setVisible(false);
    // Runs from the start, even while the ring is invisible, so hint only has to place and show
    // it. A round lasts 0.6 s: a jump back to 0.9, 0.1 s to appear, 0.3 s to grow and fade, 0.2 s
    // of rest.
    hintRing->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(0, 0.9f), eng::FadeTo::create(0.1, 255),
        eng::Spawn::create(eng::ScaleTo::create(0.3, 1.0f), eng::FadeTo::create(0.3, 0), nullptr),
        eng::DelayTime::create(0.2), nullptr)));
    hintHand->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(0.3, 0.9f), eng::ScaleTo::create(0.3, 1.0f), nullptr)));

    tiltMark = createSprite(this, "Common_RotateIndication.png", DesignPoint{115, 781}.scaled(),
                            kTiltMarkZ);
    tiltMark->setOpacity(0);
    // The four turns add up to zero, so the mark rocks for good without drifting from its angle.
    tiltMark->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::RotateBy::create(0.1, -20), eng::RotateBy::create(0.1, 20),
        eng::RotateBy::create(0.1, -10), eng::RotateBy::create(0.1, 10), nullptr)));
}

void Phase4_Part1::Start_Vocal(float dt) {
    PartScene::Start_Vocal(dt);
    // The reminder hangs on the background, so without one there is nothing to run it.
    if (!background) return;
    // Switching the freezer on stops the background's actions, so the reminder is dropped.
    background->runAction(eng::Sequence::create(
        eng::DelayTime::create(kReminderDelay), eng::CallFunc::create([this]() {
            auto* audio = eng::SimpleAudioEngine::getInstance();
            // Ends the earlier voice first so that the two do not overlap. The new id replaces the
            // old one, which lets the level exit stop whichever is playing.
            audio->stopEffect(vocalId);
            vocalId = playToolkitEffect("switch it on.mp3", false);
        }),
        nullptr));
}

void Phase4_Part1::update(float) {
    const float p = freezer.bar->getPercentage();
    // The mark shows from kMarkShowFrom up to and including kMarkHideAbove. Below that range it is
    // left as it was, and only an empty bar clears it.
    if (p > kMarkHideAbove) {
        freezer.windowMark->stopAllActions();
        freezer.windowMark->setScale(0);
    } else if (p >= kMarkShowFrom) {
        freezer.windowMark->setScale(kWindowMarkScale);
    }
    // Tested apart from the range above. While the bar is empty this runs on every frame, so
    // restoreStageOne must bear being repeated.
    if (p == 0) {
        freezer.windowMark->stopAllActions();
        freezer.windowMark->setScale(0);
        restoreStageOne();
    }
}

// Hides both sprites at once, then shows the wanted ones after the delay. Their pulsing continues
// throughout, since no action is stopped here.
void Phase4_Part1::hint(bool show, const eng::Vec2& pos, bool hand, bool ring, int delay) {
    hintRing->setVisible(false);
    hintHand->setVisible(false);
    if (!show) return;
    // A null entry stands for a sprite that was not asked for and is skipped.
    for (eng::Sprite* sprite : {hand ? hintHand : nullptr, ring ? hintRing : nullptr}) {
        if (!sprite) continue;
        sprite->runAction(
            eng::Sequence::create(eng::DelayTime::create(delay), eng::Show::create(), nullptr));
        sprite->setPosition(pos);
    }
}

// The leading colons are needed: without them the method would call itself without end instead of
// the toolkit function.
void Phase4_Part1::playSFX(const std::string& file) {
    ::playSFX(file);
}

// --- touches -----------------------------------------------------------------------------

bool Phase4_Part1::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    // Comes before the tests because they work with the point it stores.
    readTouch(touch);
    if (flags.crusherPopup) crusherTouchBegan();
    // Not an else: one touch can serve both handlers, and popupLock is read only after the
    // crusher's has run.
    if (!flags.popupLock) frameTouchBegan();
    return true;
}

void Phase4_Part1::frameTouchBegan() {
    // A hit does not end the tests; the boxes do not overlap.
    LevelExit exit;
    exit.sounds = ExitSounds::StopIds;
    // Read at the time of the touch, so the exit stops the sounds that are current then.
    exit.stopIds = {flags.freezerSoundId, vocalId};
    exit.keyListenerOff = false;
    tryLevelButton(exit);
    tryNextButtonHere();
    // A switch that is partly faded does not react.
    const bool onSwitch =
        isTouched(freezer.parts[kSwitch]) && freezer.parts[kSwitch]->getOpacity() == 255;
    // The two cases exclude each other. As separate tests, a tap that switched the freezer on
    // could switch it straight off again once the running flag was set.
    if (onSwitch && !flags.freezerRunning)
        switchFreezerOn();
    else if (onSwitch && flags.freezerRunning)
        switchFreezerOff();
}

void Phase4_Part1::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (!flags.crusherPopup) return;
    if (flags.grab && hasMachine(kHandCranked)) crank();
    if (flags.trayDrag) tray->setPosition(touchPoint);
    if (flags.jugDrag && jug()) {
        // On the hand-cranked machine the ice cup travels with the jug, 7 units lower: a finger at
        // y 300 puts the cup at 293. The other kind moves the jug alone and first gives it order
        // 5.
        if (hasMachine(kHandCranked)) {
            jug()->setPosition(touchPoint);
            iceCup()->setPosition(touchPoint.x, touchPoint.y - 7);
        } else {
            jug()->setLocalZOrder(5);
            jug()->setPosition(touchPoint);
        }
    }
}

void Phase4_Part1::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // The drops come before grab is cleared. The tray is dropped whatever the popup's state, while
    // the jug needs the popup open.
    if (flags.trayDrag) dropTray();
    if (flags.crusherPopup && flags.jugDrag) dropJug();
    flags.grab = false;
    if (levelBtn) levelBtn->setVisible(true);
}

void Phase4_Part1::onAcceleration(eng::Acceleration* acc, eng::Event*) {
    // No machine built in this visit: nothing to tilt, whatever var_selectedOwn holds.
    if (!acc || !machine.kind) return;
    const float x = static_cast<float>(acc->x);
    tiltTray(x);
    tiltJug(x);
}

// --- machine parts by role -----------------------------------------------------------------

eng::Sprite* Phase4_Part1::slot(int kind, int index) const {
    // Gives null when the current machine is of another kind, because the same index may then hold
    // a different part. Callers need to check the kind or the result.
    return hasMachine(kind) ? machine.slots[index] : nullptr;
}

eng::Sprite* Phase4_Part1::lid() const {
    // The kind is tested first because row() is meaningful only with a machine; the lid's slot
    // differs from one machine to another.
    return machine.kind ? machine.slots[kLidSlot[row()]] : nullptr;
}
eng::Sprite* Phase4_Part1::jug() const {
    // Takes the same slot for either kind, so no kind is tested here; onTouchesMoved checks the
    // result for null.
    return machine.slots[kJugSlot];
}
eng::Sprite* Phase4_Part1::iceCup() const {
    return slot(kHandCranked, kIceCupSlot);
}
eng::Sprite* Phase4_Part1::hopper() const {
    return slot(kHandCranked, kHopperSlot);
}
eng::Sprite* Phase4_Part1::handle() const {
    return slot(kHandCranked, kHandleSlot);
}
eng::Sprite* Phase4_Part1::mixerSwitch() const {
    return slot(kAutomatic, kSwitchSlot);
}
eng::Sprite* Phase4_Part1::iceHolder() const {
    return slot(kAutomatic, kIceHolderSlot);
}
