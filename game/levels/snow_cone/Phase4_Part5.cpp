/*
 * Builds the decorating scene and turns taps into stamps, stickers and a movable spoon, on top of
 * the stage flow that FinalPart runs from the values given to its constructor. The play area sets
 * up the cone, its ice, a hidden spoon and four item panels; a timer then lays the cut-out copy of
 * the scene over the stamps' level. A panel tap stores its item in selectedItem, which a later tap
 * on the ice uses for a stamp, while stickers and spoon designs take effect at once. sceneMode
 * carries the spoon's state between the tap, move and end handlers.
 */
#include "levels/snow_cone/Phase4_Part5.h"

#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/demoClass.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "levels/snow_cone/Phase4_Part4.h"
#include "levels/snow_cone/SnowConeState.h"
#include "toolkit/AssetName.h"
#include "toolkit/ScaleRotSprite.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace snowcone;

namespace {

constexpr const char* kTag = "Phase4_Part5";
constexpr const char* kPhotoFile = "Final_photo.png";
constexpr int kFallbackShape = 2;
constexpr double kCropAfter = 0.5;
constexpr float kStampScale = 0.65f;
constexpr int kFirstPageItems = 8;
constexpr int kSpoonItems = 16;
// The drawn picture adds no colour; it scales what is there by 1 - its alpha. Alpha 1 leaves
// nothing, 0.25 leaves three quarters, 0 leaves the pixel as it was.
const eng::BlendFunc kErase{eng::BlendFactor::ZERO, eng::BlendFactor::ONE_MINUS_SRC_ALPHA};

constexpr eng::Vec2 kCone = {383, 581};  // not ratio-scaled
constexpr DesignPoint kSpoon = {493, 626};
constexpr DesignPoint kSticker = {380, 589};
constexpr DesignPoint kStampOrigin = {204, 460, 0, 181};
constexpr eng::Size kStampSize = {341, 315};
constexpr DesignPoint kCrop = {384, 512};

// Bite points of the cone, in design units, in the order they are tested.
constexpr eng::Vec2 kBitePoints[FinalPart::kBitePoints] = {
    {248, 544}, {259, 621}, {288, 657}, {330, 680}, {381, 694}, {428, 682}, {459, 657},
    {490, 626}, {507, 572}, {511, 522}, {466, 500}, {414, 483}, {349, 477}, {293, 479},
    {290, 528}, {307, 565}, {330, 600}, {366, 623}, {411, 605}, {427, 541},
};

// The voice when stage n opens; the sprinkles' is the opening voice.
const char* const kStageVoices[5] = {
    nullptr,
    nullptr,
    "Choose your favourite candy to make it look intresting.mp3",
    "select your favourite one.mp3",
    "Select your favourite design of spoon.mp3",
};

PartScene::Values row() {
    PartScene::Values v;
    v.className = "Phase4_Part5";
    v.lowerHintZ = 10;
    v.levelButtonZ = 100;
    v.openingVoice = "Lets decorate it with your favourite sprinklers.mp3";
    v.updateAtInit = true;
    v.fadeToNext = 0.8;
    return v;
}

// lastStage has to match both kSpoonStage and the number of panels Create_PlayArea adds.
FinalPart::Finish finish() {
    FinalPart::Finish f;
    f.lastStage = 4;
    f.wellDoneLevel = 2;
    f.panels.back = eng::Vec2(384, 251);
    f.panels.nextArrow = eng::Vec2(733, 264);
    f.panels.prevArrow = eng::Vec2(35, 264);
    f.panels.itemY = 273;
    f.panels.z = 6;
    f.popupScale = 1.0f;
    f.stickersOffAtPopup = false;
    f.guardBlocksPanels = false;
    f.eatForm = FinalPart::EatForm::LabelAtOnce;
    f.eatGuard = 5.0;
    f.eatOutEat = 1.0;
    f.eatOutPopup = 2.0;
    f.eatOutGift = 1.0;
    f.eatLock = 3.1;
    f.eatVoice = "Are you hungry than tap to eat.mp3";
    f.giftGuard = 5.0;
    f.giftFade = 2.5;
    // beforeEatCapture puts this number on the next button as its tag; it lies above the four
    // panel stages.
    f.biteStage = 6;
    f.eatParticlesZ = 7;
    f.bitePoints = kBitePoints;
    f.biteYOffset = 160;
    f.maskFile = "phase4_croppart.png";
    f.maskPosition = eng::Vec2(384, 487);
    f.maskYOffset = 160;
    // The full picture keeps the layer's own vertical scale; the photo is drawn at 1.
    f.fullPictureIsPhoto = false;
    f.arrowCue = TapButtonSound;
    f.eatLabelCues = false;
    return f;
}

}  // namespace

Phase4_Part5::Phase4_Part5() : FinalPart(row(), finish()) {}

eng::Sprite* Phase4_Part5::createBackground() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return createSprite(this, "ph4_part5_bg.png", eng::Vec2(win.width / 2, win.height / 2), 0);
}

eng::Scene* Phase4_Part5::previousPartScene() {
    return Phase4_Part4::createScene();
}

eng::Rect Phase4_Part5::stampRect() {
    // Only the origin follows the screen ratio; the size stays 341 by 315 on every window.
    return eng::Rect(kStampOrigin.scaled(), kStampSize);
}

eng::Vec2 Phase4_Part5::cropPosition() {
    return kCrop.scaled();
}

void Phase4_Part5::Create_PlayArea() {
    // Filled before addIce, which takes the ice's position from this table.
    shapePoints = shapePointsOf(checkedCorn());
    const int cone = Choise_Corn;
    coneSprite = createSprite(this, assetName("Choise_Cones_%d.png", cone), kCone, 0);
    const eng::Size size = coneSprite->getContentSize();
    // The front is a child of the cone, so its place is given in the cone's own space: half the
    // content size is the middle. Cone 7 loads Choise_Part_7_7.png.
    conePartSprite = createSprite(coneSprite, assetName("Choise_Part_%d_%d.png", cone, cone),
                                  eng::Vec2(size.width / 2, size.height / 2), 2);
    addIce();
    productNodes.push_back(iceSprite);

    spoonSprite =
        createSprite(this, "ph2_part6_DecorationPanelUseItem6_1.png", kSpoon.scaled(), kSpoonZ);
    // Stays hidden until a design is tapped in tryPanelItems; classTap tests visibility before it
    // lets the spoon be picked up.
    spoonSprite->setVisible(false);
    scheduleOnce(schedule_selector(Phase4_Part5::cropebackground), kCropAfter);

    // Panel files are numbered two above their stage: stage 1 lists DecorationPanel3_1 to 3_8,
    // stage 4 lists DecorationPanel6_1 to 6_16. The tap handlers rely on the same offset.
    for (int s = 1; s <= 4; ++s) {
        std::vector<std::string> files;
        const int items = s == kSpoonStage ? kSpoonItems : kFirstPageItems;
        for (int i = 1; i <= items; ++i)
            files.push_back(assetName("ph2_part6_DecorationPanel%d_%d.png", s + 2, i));
        addPanel(files, finish_.panels.itemY);
    }
}

void Phase4_Part5::addIce() {
    const std::string photo = eng::FileUtils::getInstance()->getWritablePath() + kPhotoFile;
    if (eng::FileUtils::getInstance()->isFileExist(photo)) {
        const int shape = checkedCornPatten();
        // Shapes 1 to 5 use entries 0 to 4. A shape of 0, the checked reader's answer to a value
        // out of range, would give index -1, so a default point is used instead.
        iceSprite = createSprite(coneSprite, photo, shape ? shapePoints[shape - 1] : eng::Vec2());
        if (iceSprite->getContentSize().width > 0) return;
        // A damaged photo would leave the cone without ice: it counts as missing.
        eng::logPrint(eng::LogPriority::Error, kTag, "%s cannot be read; the plain ice stands in",
                      kPhotoFile);
        // Taken off the cone before the pointer is reused below, so that the cone never carries
        // two ice sprites.
        iceSprite->removeFromParent();
    }
    // Reached both without a photo and after an unreadable one. The shape is then 2 at
    // shapePoints[1], whatever shape was picked.
    iceSprite = createSprite(coneSprite, assetName("Choise_ice_%d_1.png", kFallbackShape),
                             shapePoints[kFallbackShape - 1]);
}

void Phase4_Part5::cropebackground(float) {
    const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
    // The 768 by 1024 design size times the screen ratios, cut to whole units: ratios of 1.25 give
    // 960 by 1280.
    cropTexture = eng::RenderTexture::create(int(768 * rx), int(1024 * ry));
    cropTexture->setPosition(cropPosition());
    addChild(cropTexture, kCropZ);
    cropTexture->begin();
    // Background first, cone over it, mask last: the mask can erase only what has already been
    // drawn.
    if (background) background->visit();
    coneSprite->visit();
    // Where the mask is opaque the copy becomes transparent: the ice's shape, on the ice.
    eng::Sprite* mask =
        eng::Sprite::create(assetName("Choise_Ice_Masking_%d.png", Choise_Corn_Patten));
    // The ice's position is in the cone's space, but the mask is visited without a parent, so the
    // point is first carried into the layer's space.
    mask->setPosition(coneSprite->getNodeToParentTransform().apply(iceSprite->getPosition()));
    mask->setBlendFunc(kErase);
    mask->visit();
    cropTexture->end();
    // Set after the copy is drawn, so the squeeze does not go into the texture. drawFinalTreat
    // later overrides this scale for its photo, while drawFullPicture keeps it.
    if (isIphone5) setScaleY(0.8f);
}

// --- stages and taps -----------------------------------------------------------------------

void Phase4_Part5::onStageEntered(int stage) {
    // tryPanelItems brings the button back to 255 once a design is tapped.
    if (stage == kSpoonStage) nextBtn->setOpacity(0);
    // The bounds keep the index within the five entries and skip the two null ones.
    if (stage >= 2 && stage <= kSpoonStage) playVocal(kStageVoices[stage], 0);
}

// Returns true only when an item was hit. Stage 1 merely remembers the item, stages 2 and 3 also
// place a sticker, and stage 4 changes the spoon's picture.
bool Phase4_Part5::tryPanelItems() {
    Panel* p = currentPanel();
    if (!p) return false;
    if (panelIndex == kSpoonStage) {
        // The design already chosen lies under the mark: tapping it again does nothing.
        const int n = hitPanelItem(*p, true);
        if (n == 0) return false;
        nextBtn->setOpacity(255);
        selectedItem = n;
        markItem(*p, n);
        spoonSprite->setTexture(assetName("ph2_part6_DecorationPanelUseItem6_%d.png", n));
        spoonSprite->setVisible(true);
        // Makes the spoon ready for classTap, which picks it up only in this mode.
        sceneMode = SpoonLying;
        playSFX("tap selection from panel.mp3");
        Appreciation_Vocal();
        return true;
    }
    const int n = hitPanelItem(*p, false);
    if (n == 0) return false;
    selectedItem = n;
    markItem(*p, n);
    // Stage 2, item 5 places ph2_part6_DecorationPanel4_5.png.
    if (panelIndex == 2 || panelIndex == 3) {
        demoClass::Hide_Banner();
        addSticker(assetName("ph2_part6_DecorationPanel%d_%d.png", panelIndex + 2, n),
                   kSticker.scaled(), kStickerZ);
        Appreciation_Vocal();
    }
    playSFX("tap selection from panel.mp3");
    return true;
}

bool Phase4_Part5::classTap() {
    Panel* first = panel(1);
    // A stamp needs a chosen item and a tap inside the stamp rectangle but off the panel's back,
    // which is tested with the panel's own touch point.
    if (panelIndex == 1 && first && selectedItem != 0 &&
        !first->back->getBoundingBox().containsPoint(first->touch) &&
        stampRect().containsPoint(touchPoint)) {
        playSFX("Decoration put.mp3");
        eng::Sprite* stamp = addPiece(
            assetName("ph2_part6_DecorationPanel%d_%d.png", 3, selectedItem), touchPoint, kStampZ);
        stamp->setScale(kStampScale);
        // The random number over 2^32 is a fraction from 0 to just under 1, giving angles from 1
        // to about 360 degrees: a draw of 2147483648 gives 1 + 359 x 0.5 = 180.5.
        stamp->setRotation(float(1 + 359 * (eng::arc4random() / 4294967296.0)));
        Appreciation_Vocal();
    }
    // Once the scene is in Eating mode the spoon can no longer be picked up. The interface hidden
    // here comes back in onTouchesEnded.
    if (spoonSprite->isVisible() && isTouched(spoonSprite) && sceneMode == SpoonLying) {
        TapButtonSound();
        sceneMode = SpoonHeld;
        hideUI();
    }
    // The bite test follows.
    return false;
}

void Phase4_Part5::onTouchesMoved(eng::Touch* touch, eng::Event* event) {
    FinalPart::onTouchesMoved(touch, event);
    if (sceneMode == SpoonHeld) spoonSprite->setPosition(touchPoint);
}

void Phase4_Part5::onTouchesEnded(eng::Touch* touch, eng::Event* event) {
    FinalPart::onTouchesEnded(touch, event);
    showUI();
    // Only a held spoon changes mode, so Eating survives the end of a touch.
    if (sceneMode == SpoonHeld) sceneMode = SpoonLying;
}
