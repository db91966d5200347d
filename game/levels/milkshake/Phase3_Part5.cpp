/*
 * Builds the blender scene and drives its step machine. The tools are created up front, many of
 * them transparent or out of play, and setTool brings on what the current step needs. advanceStep
 * stores the next step and schedules setTool after a delay; steps 6 and 9 wait instead for the
 * next button, whose tag tells UINevigate where to go. The touch handlers store the point with
 * readTouch and then run one test or drop per tool. All of this shares step, the next button's
 * tag, heldTool and the held flags, so step must be set before setTool fires.
 */
#include "levels/milkshake/Phase3_Part5.h"

#include <algorithm>

#include "app/GameState.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/RenderTexture.h"
#include "levels/milkshake/MilkshakeState.h"
#include "levels/milkshake/Phase3_Part4.h"
#include "levels/milkshake/Phase3_Part5Tables.h"
#include "levels/milkshake/Phase3_Part6.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SpriteFactory.h"

using namespace blender;
using namespace milkshake;

namespace {

constexpr const char* kReader = "Phase3_Part5";
constexpr double kStartViewAfter = 1.0, kFirstStepAfter = 0.5;
constexpr double kEntryAfter = 0.2, kSpoonEntry = 2.0;
// Equal on purpose of use: step 6 passes the first to Touch_Method while the panel rises for the
// second, so a longer move needs a longer lock.
constexpr double kPanelLock = 0.5, kPanelMove = 0.5;
constexpr double kJarMove = 0.4;
// The lock spans the whole veil: 0.4 s in, 0.2 s held and 0.4 s out make 1.0 s. Change one and the
// sum no longer matches.
constexpr double kVeilLock = 1.0, kVeilFade = 0.4, kVeilHold = 0.2;
constexpr double kNextUseLock = 1.0, kDoneLock = 0.3;
constexpr int kVeilZ = 10001, kCelebrationZ = 10001, kTiltHintZ = 100, kBrushZ = -100;
constexpr float kBowlScale = 0.5f, kIceCreamBowlScale = 0.8f;
constexpr float kStripScaleX = 1.25f;

// Scales x and y separately, for table positions that follow the screen's proportions. Positions
// already worked out from a node's or the window's size are not passed through it.
eng::Vec2 ratio(const eng::Vec2& p) {
    return eng::Vec2(p.x * ScreenRatio::RX(), p.y * ScreenRatio::RY());
}

// Takes the position as it stands, in the parent's own space, so a caller that wants the screen
// ratios applies ratio first.
eng::Sprite* plainSprite(eng::Node* parent, const std::string& file, const eng::Vec2& at,
                         int z = 0) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

// The centre in the node's own space, which is where a child must stand to lie in its middle. The
// node's scale plays no part, so it also serves for the bowls, which are scaled before their
// fronts are added.
eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    return eng::Vec2(s.width / 2, s.height / 2);
}

}  // namespace

Phase3_Part5::Phase3_Part5()
    : MilkshakeScene([] {
          // The base takes its values at construction, before any member of this class exists, so
          // they are put together in a lambda that captures nothing.
          Values v = milkshakeRow("Phase3_Part5", 0.8, 19);
          v.nextAtStart = NextButton::HiddenTagged;
          v.backgroundScaleY = 1.26f;
          return v;
      }()) {}

eng::Sprite* Phase3_Part5::getFruitPiece(int item, int part) const {
    return item >= 0 && item < 3 && part >= 0 && part < kPieceColumns ? fruitPieces[item][part]
                                                                      : nullptr;
}

// Capped at the ten columns of fruitPieces, so loops over the result stay inside the array; an
// item out of range has no pieces. The int() makes a temporary, since std::min takes references
// and would otherwise need a definition of the constant.
int Phase3_Part5::piecesOfItem(int item) const {
    return item >= 0 && item < kPicks ? std::min(piecesOf(SelectedFruit[item]), int(kPieceColumns))
                                      : 0;
}

eng::Sprite* Phase3_Part5::createBackground() {
    mixerSoundArmed = true;
    return addBowlViewBackground();
}

void Phase3_Part5::Create_PlayArea() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    createJar();
    // A reference to the pointer, so that the new sprite is stored in the array and not in a loop
    // copy.
    for (eng::Sprite*& strip : liquidStrips) {
        strip = createSprite(this, "Bowl_view_Bg.png", parked());
        if (isIphone5) strip->setScaleX(kStripScaleX);
    }
    crushedIce = createSprite(this, "crashed_ice.png", parked());
    crushedMilk = createSprite(this, "crashed_milk.png", parked());
    createBowl();
    createBottomPanel();
    createYoghourt();
    createMilk();
    createMixerSelection();

    // As large as the window and centred on it, so texture and layer coordinates agree.
    overlayTexture = eng::RenderTexture::create(int(win.width), int(win.height));
    overlayTexture->setPosition(win.width / 2, win.height / 2);
    addChild(overlayTexture);
    jarBrush = createSprite(this, "Jug_Brush.png", parked(), kBrushZ);
    // Keeps nothing of the brush's own colour: what lies under it is multiplied by one minus the
    // brush. White wipes to zero, black changes nothing, and a source of 0.25 over 0.8 leaves 0.6.
    jarBrush->setBlendFunc({eng::BlendFactor::ZERO, eng::BlendFactor::ONE_MINUS_SRC_COLOR});
    jarBrush->setScale(0.9f);
    // Only the table position follows the screen ratio; the drop is taken off afterwards,
    // unscaled.
    tiltHint = addTiltHint(this,
                           eng::Vec2(kTiltHintAt.x * ScreenRatio::RX(),
                                     kTiltHintAt.y * ScreenRatio::RY() - kTiltHintDrop),
                           kTiltHintZ);

    addHiddenMenu(eng::Vec2(60, win.height - 60 + 2.6f * I5_Height));
    addHiddenBackArrow(eng::Vec2(160, win.height - 60 + 2.6f * I5_Height));
    heldTool = 0;
    nextAddInTag = kFirstAddInTag;
    // Step 1 is set up 1.5 s after this: 1 s to startView, then 0.5 s to setTool.
    scheduleOnce(schedule_selector(Phase3_Part5::startView), kStartViewAfter);
}

void Phase3_Part5::createJar() {
    jarBack = createSprite(this, "p2_s5_Jar_1.png", kJarAt);
    jarFront = plainSprite(jarBack, "p2_s5_Jar_2.png", centreOf(jarBack), kJarFrontZ);
    jarShadow = plainSprite(jarBack, "Common_shedow.png", ratio(kJarShadowAt), -1);
    milkLevel = plainSprite(jarBack, "Yellow_Milk_6.png", ratio(kMilkLevelAt), kMilkLevelZ);
    milkLevel->setScale(0);
    // With the anchor at the middle of the bottom edge, the position marks the foot of the milk,
    // and scaling it up from 0 raises the surface while the foot stays put.
    milkLevel->setAnchorPoint(eng::Vec2(0.5f, 0));
    jarLid = plainSprite(jarBack, "p2_s5_opener.png", ratio(kJarLidAt), kJarLidZ);
    jarLid->setOpacity(0);
    jarLid->setScale(0.7f);
}

void Phase3_Part5::createBowl() {
    bowlBack = createSprite(this, "phase3_bowl_1.png", kBowlHome);
    bowlBack->setScale(kBowlScale);
    // Out of play at once, with zero times. The flag is the same one setTool gives enterTool for
    // this tool, here and for the other tools; keep the two calls in step.
    exitTool(bowlBack, false, 0, 0);
    bowlFront = plainSprite(bowlBack, "phase3_bowl_2.png", centreOf(bowlBack), 100);
    bowlShadow = plainSprite(bowlBack, "Common_shedow.png",
                             eng::Vec2(bowlBack->getContentSize().width / 2, 40), -1);
    for (int k = 0; k < kCubes; ++k)
        cubes[k] = plainSprite(bowlBack, "p2_s1_ice_cube.png", kCubesInBowl[k]);
    // All three items' pieces lie in the one bowl from the start, transparent, until steps 3 to 5
    // show one item each.
    for (int i = 0; i < kPicks; ++i) {
        const int id = SelectedFruit[i];
        // A rejected id leaves its row of fruitPieces null, which is why setTool tests each
        // pointer.
        if (!checkFruitId(id, kReader)) continue;
        for (int j = 0; j < piecesOfItem(i); ++j) {
            // Pictures are numbered from 1, columns from 0. Each piece is turned 70 degrees
            // further than the last: 70, 140, 210 and so on.
            eng::Sprite* piece = plainSprite(bowlBack, piecePicture(id, j + 1),
                                             bowlFront->getPosition() + eng::Vec2(0, 30));
            piece->setRotation(70.0f + 70.0f * j);
            piece->setScale(0.6f);
            piece->setOpacity(0);
            fruitPieces[i][j] = piece;
        }
    }
    iceCreamBowl = createSprite(this, "p2_s4_bowl_1.png", ratio(kIceCreamBowlAt));
    iceCreamBowl->setScale(kIceCreamBowlScale);
    exitTool(iceCreamBowl, true, 0, 0);
    for (int k = 0; k < kPicks; ++k) {
        const int flavour = SelectedIceCream[k];
        // A rejected flavour still gets a sprite, one without a picture, so the position and
        // addChild below have something to work on and no slot stays null.
        bowlScoops[k] = checkFlavour(flavour, kReader) ? eng::Sprite::create(scoopPicture(flavour))
                                                       : eng::Sprite::create();
        bowlScoops[k]->setPosition(kBowlSlots[k]);
        iceCreamBowl->addChild(bowlScoops[k]);
    }
    iceCreamBowlFront = plainSprite(iceCreamBowl, "p2_s4_bowl_2.png", centreOf(iceCreamBowl));
    iceCreamBowlShadow = plainSprite(iceCreamBowl, "Common_shedow.png", kIceCreamBowlShadowAt, -1);
    iceCreamBowlShadow->setScale(0.8f);
    spoon = createSprite(this, "p2_s4_spoon.png", ratio(kSpoonBuiltAt), 10);
    exitTool(spoon, false, 0, 0);
    spoonScoop = plainSprite(spoon, "p2_s4_use_1.png", kScoopOnSpoon);
    spoonScoop->setOpacity(0);
    scoopsTaken = 0;
    // The first setTool, scheduled from startView, reads this.
    step = 1;
}

void Phase3_Part5::createBottomPanel() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    panelBack = createSprite(this, "CommonPanel.png", win.width / 2, kPanelY);
    panelPrev = createSprite(this, "CommonPanel_Previous.png", kPanelArrowInset, kPanelArrowY);
    // The panel opens on its first page, so the way back starts disabled: tagged off and greyed.
    panelPrev->setTag(kArrowOff);
    panelPrev->setColor(eng::Color3B(100, 100, 100));
    panelNext =
        createSprite(this, "CommonPanel_Next.png", win.width - kPanelArrowInset, kPanelArrowY);
    for (int k = 0; k < kAddIns; ++k) addInNames[k] = kAddInNames[k];
    addInCopy = createSprite(this, addInNames[0], parked(), 50);
    // Three pages of three share the same three slots, picked by k % 3: item 4 stands in the
    // middle slot, right over item 1. Items 3 to 8 start transparent, so only the first page
    // shows.
    for (int k = 0; k < kAddIns; ++k) {
        addInItems[k] =
            createSprite(this, addInNames[k], win.width / 2 + kPanelSlotDx[k % 3], kPanelY);
        if (k >= 3) addInItems[k]->setOpacity(0);
    }
}

void Phase3_Part5::createYoghourt() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    yoghurt = createSprite(this, "p2_s5_yoghart.png", 170, win.height / 2 - 50, 10);
    exitTool(yoghurt, false, 0, 0);
    yoghurtShadow = plainSprite(yoghurt, "Common_shedow.png",
                                eng::Vec2(yoghurt->getContentSize().width / 2, 15), -1);
}

void Phase3_Part5::createMilk() {
    // The scaled homes are the same ones onTouchesEnded hands to dropCarton, so both places must
    // change together.
    milkCarton1 = createSprite(this, "p2_s5_milk_1.png", ratio(kCarton1Home), 1);
    exitTool(milkCarton1, false, 0, 0);
    milkCarton2 = createSprite(this, "p2_s5_milk_2.png", ratio(kCarton2Home), 1);
    exitTool(milkCarton2, true, 0, 0);
    milkShadow1 = plainSprite(milkCarton1, "Common_shedow.png",
                              eng::Vec2(milkCarton1->getContentSize().width / 2, 15), -1);
    milkShadow2 = plainSprite(milkCarton2, "Common_shedow.png",
                              eng::Vec2(milkCarton2->getContentSize().width / 2, 15), -1);
}

eng::Scene* Phase3_Part5::nextPartScene() {
    return Phase3_Part6::createScene();
}

eng::Scene* Phase3_Part5::previousPartScene() {
    return Phase3_Part4::createScene();
}

// --- the step machine --------------------------------------------------------------------

void Phase3_Part5::startView(float) {
    playVocal(kOpeningVoice.file, kOpeningVoice.slot);
    scheduleOnce(schedule_selector(Phase3_Part5::setTool), kFirstStepAfter);
}

void Phase3_Part5::advanceStep(int next) {
    // Read before step changes: the delay belongs to the step being left, not to the one coming.
    const double after = advanceAfter(step);
    step = next;
    scheduleOnce(schedule_selector(Phase3_Part5::setTool), after);
}

// Sets up whatever step holds when the timer fires, and does not move it on. A number outside 1 to
// 10 does nothing.
void Phase3_Part5::setTool(float) {
    switch (step) {
        case 1:
            // The bowl serves the ice first and the fruit later, so each use puts back its
            // rotation and full opacity; at 254 it would count as used and could not be grabbed.
            for (eng::Sprite* cube : cubes) cube->setOpacity(255);
            bowlBack->setRotation(0);
            bowlBack->setOpacity(255);
            enterTool(bowlBack, false, static_cast<float>(kEntryAfter), 0);
            break;
        case 2:
            enterTool(iceCreamBowl, true, static_cast<float>(kEntryAfter), 0);
            enterTool(spoon, false, 0, static_cast<float>(kSpoonEntry));
            bowlShadow->setScale(1);
            break;
        case 3:
        case 4:
        case 5:
            // Steps 3, 4 and 5 stand for items 0, 1 and 2: step 4 shows the pieces of item 1.
            for (int j = 0; j < piecesOfItem(step - 3); ++j)
                if (fruitPieces[step - 3][j]) fruitPieces[step - 3][j]->setOpacity(255);
            bowlBack->setRotation(0);
            bowlBack->setOpacity(255);
            bowlShadow->setOpacity(255);
            bowlBack->setPosition(kBowlPiecesStart);
            enterTool(bowlBack, false, static_cast<float>(kEntryAfter), 0);
            bowlShadow->setScale(1);
            break;
        case 6:
            playVocal(kAddInsVoice.file, kAddInsVoice.slot);
            // The next button is offered at once, so the player may go on without choosing an
            // add-in.
            pulseNext();
            Touch_Method(static_cast<float>(kPanelLock));
            movePanel(kPanelRise);
            break;
        case 7:
            enterTool(yoghurt, false, static_cast<float>(kEntryAfter), 0);
            break;
        case 8:
            playVocal(kMilkChoiceVoice.file, kMilkChoiceVoice.slot);
            enterTool(milkCarton1, false, static_cast<float>(kEntryAfter), 0);
            enterTool(milkCarton2, true, static_cast<float>(kEntryAfter), 0);
            // The cartons were built at z 1, so the jar now draws in front of them.
            jarBack->setLocalZOrder(2);
            jarBack->runAction(eng::MoveTo::create(kJarMove, ratio(kJarForMilk)));
            break;
        case 9:
            pulseNext();
            break;
        case 10:
            openMixerSelection();
            break;
        default:
            break;
    }
}

void Phase3_Part5::pulseNext() {
    pulseNextButton(0);
}

// Relative moves, so the rise in step 6 and the equal fall in UINevigate cancel out. Items of
// hidden pages move too, or they would be left behind when their page is shown. Each sprite gets
// an action of its own, since a running action serves one target.
void Phase3_Part5::movePanel(float dy) {
    for (eng::Sprite* part : {panelBack, panelPrev, panelNext})
        part->runAction(eng::MoveBy::create(kPanelMove, eng::Vec2(0, dy)));
    for (eng::Sprite* item : addInItems)
        item->runAction(eng::MoveBy::create(kPanelMove, eng::Vec2(0, dy)));
}

void Phase3_Part5::changeView() {
    Touch_Method(static_cast<float>(kVeilLock));
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Sprite* veil = createSprite(this, "PopUp_Bg.png", win.width / 2, win.height / 2, kVeilZ);
    veil->setOpacity(0);
    veil->runAction(eng::Sequence::create(
        eng::FadeTo::create(kVeilFade, 255), eng::DelayTime::create(kVeilHold),
        eng::FadeTo::create(kVeilFade, 0), eng::RemoveSelf::create(), nullptr));
    // Unlike advanceStep, this looks up the delay under the new step. At 0.5 s it falls while the
    // veil is opaque, from 0.4 to 0.6 s, so the popup opens unseen.
    step = 10;
    scheduleOnce(schedule_selector(Phase3_Part5::setTool), advanceAfter(10));
}

void Phase3_Part5::ViewComplete(float) {
    Touch_Method(static_cast<float>(kDoneLock));
    pulseNext();
}

void Phase3_Part5::UINevigate(int code) {
    Touch_Method(0);
    if (code == 1) {
        eng::SimpleAudioEngine::getInstance()->stopAllEffects();
        return;
    }
    if (code != 2) {
        PartScene::UINevigate(code);
        return;
    }
    // One button does three jobs in turn: each use raises the tag, and from 3 on the base class
    // handles the press.
    switch (nextBtn->getTag()) {
        case 1:
            Touch_Method(static_cast<float>(kNextUseLock));
            nextBtn->setTag(2);
            // The pulse is stopped before the button is hidden, so that no running action goes on
            // changing it.
            nextBtn->stopAllActions();
            nextBtn->setOpacity(0);
            movePanel(-kPanelRise);
            advanceStep(7);
            break;
        case 2:
            Touch_Method(static_cast<float>(kNextUseLock));
            nextBtn->setTag(3);
            nextBtn->stopAllActions();
            nextBtn->setOpacity(0);
            changeView();
            break;
        default:
            PartScene::UINevigate(2);
            break;
    }
}

void Phase3_Part5::jarCelebration(double delay) {
    ParticleSetup* burst = ParticleSetup::create();
    // Without a burst only the effect is missing; mixing and pouring do not depend on it.
    if (!burst) return;
    jarBack->addChild(burst, kCelebrationZ);
    burst->ResetParticle(false, centreOf(jarBack), static_cast<float>(delay));
}

// --- touches -----------------------------------------------------------------------------

bool Phase3_Part5::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    // Must come first: the tests below take no argument and work from the stored point.
    readTouch(touch);
    const bool popupOpen = getChildByTag(kPopupOpen) != nullptr;
    // The level cannot be left while the mixer popup is open.
    if (mixerLayer->getTag() != kPopupOpen) tryLevelExit();
    // Whether the popup is open was noted before the exit test ran. Its buttons answer only once
    // both are at rest, not while they are still moving.
    if (popupOpen && mixerButton1->getNumberOfRunningActions() == 0 &&
        mixerButton2->getNumberOfRunningActions() == 0)
        tryMixerChoice();
    // The results are ignored, so one touch goes through every test and each must turn down what
    // is not its own. Pouring is tried before grabbing for both the cartons and the bowl.
    tryHandle();
    tryLooseLid();
    tryCartonPour();
    tryCarton();
    tryYoghurt();
    tryAddIn();
    tryPanelArrows();
    tryBowlPour();
    tryBowl();
    trySpoon();
    tryNextButton();
    // Claims the touch, so that its moves and its end are delivered too.
    return true;
}

void Phase3_Part5::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    crank();
    dragLid();
    dragTools();
}

void Phase3_Part5::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // Lifting the finger silences the mixer and arms its sound again for the next turn of the
    // handle.
    mixerSoundArmed = true;
    eng::SimpleAudioEngine::getInstance()->stopEffect(mixerSoundId);
    showUI();
    releaseHandle();
    dropLid();
    if (carton1Held) dropCarton(milkCarton1, milkCarton2, ratio(kCarton1Home));
    if (carton2Held) dropCarton(milkCarton2, milkCarton1, ratio(kCarton2Home));
    dropYoghurt();
    dropAddIn();
    dropBowl();
    dropSpoon();
    // Cleared last, after the drops of the bowl and the spoon have run.
    heldTool = 0;
}
