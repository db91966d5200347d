/*
 * Rebuilds the chosen candy, lets the player decorate it from four panels, and supplies FinalPart
 * with what it draws for the photo and for eating. Create_PlayArea builds the stick, the wrap and
 * the panels; half a second later cropebackground makes the mask. Taps go through tryPanelItems,
 * classTap and tryEatingTap, which work from panelIndex, selectedItem and the stage, set here as
 * nextBtn's tag. For the eat picture, beforeEatCapture has to run before drawFinalTreat and
 * afterEatCapture after it, because the first hides the wrap and the second shows it again.
 */
#include "levels/cotton_candy/Phase1_Part2.h"

#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/demoClass.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/render/RenderTexture.h"
#include "levels/cotton_candy/CottonCandyChoices.h"
#include "toolkit/AssetName.h"
#include "toolkit/ScaleRotSprite.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

namespace {

// Has to equal the size of cottonLayers, since Create_PlayArea fills that many entries.
constexpr int kLayers = 3;
constexpr const char* kOutline = "ph1_part1_cottoncon_onstick_1111.png";
// The source colour is dropped and the target is multiplied by 1 - source alpha: an opaque pixel
// leaves a hole, while one with alpha 0.25 leaves three quarters of what was there.
constexpr const eng::BlendFunc kErase{eng::BlendFactor::ZERO,
                                      eng::BlendFactor::ONE_MINUS_SRC_ALPHA};

// Bite points of the candy, in design units.
constexpr eng::Vec2 kBitePoints[FinalPart::kBitePoints] = {
    {290, 376}, {277, 455}, {271, 523}, {277, 614}, {330, 672}, {421, 690}, {477, 653},
    {504, 600}, {509, 518}, {513, 440}, {468, 411}, {383, 394}, {334, 445}, {341, 609},
    {401, 617}, {437, 568}, {434, 497}, {388, 484}, {409, 426}, {471, 524},
};

// The panels: stage, item count and picture format (panel number, item number).
struct PanelRow {
    int items;
    const char* format;
    int number;
};
// The order matters: the tap code takes panelIndex 1 as sprinkles, 2 as stickers, 3 as the bag and
// 4 as the bow. The picture number is separate from that index, so the sprinkles at index 1 use
// pictures numbered 3.
constexpr PanelRow kPanels[4] = {
    {8, "ph2_part6_DecorationPanel%d_%d.png", 3},  // sprinkles
    {8, "ph2_part6_DecorationPanel%d_%d.png", 4},  // stickers
    {12, "ph1_part2_panelitem_%d_%d.png", 3},      // bag
    {12, "ph1_part2_panelitem_%d_%d.png", 4},      // bow
};

PartScene::Values row() {
    PartScene::Values v;
    v.className = "Phase1_Part2";
    v.lowerHintZ = 10;
    v.levelButtonZ = 100;
    v.openingVoice = "To make it more intresting add some sprinklers.mp3";
    v.voiceDelay = 0.65;
    v.updateAtInit = true;
    return v;
}

FinalPart::Finish finish() {
    FinalPart::Finish f;
    f.lastStage = 4;
    f.wellDoneLevel = 3;
    f.stageVoices = {"customers wants candy select your favourite candy.mp3",
                     "choose a beautiful bag.mp3",
                     "Can you pick a nice bow which goes with this.mp3", nullptr};
    f.panels.back = eng::Vec2(384, 274);
    f.panels.nextArrow = eng::Vec2(733, 287);
    f.panels.prevArrow = eng::Vec2(35, 287);
    f.panels.itemY = 296;
    f.panels.z = 6;
    f.panels.shownY = -1.0f;
    f.popupScale = 1.0f;
    f.stickersOffAtPopup = false;
    f.guardBlocksPanels = false;
    f.eatForm = FinalPart::EatForm::LabelAtOnce;
    f.eatGuard = 4.0;
    f.eatOutEat = f.eatOutPopup = f.eatOutGift = 2.0;
    f.eatLock = 3.1;
    f.eatStopsSounds = true;
    f.giftGuard = 4.0;
    // The same number that tryEatingTap puts on nextBtn once the wrap is off.
    f.biteStage = 7;
    f.eatParticlesZ = 7;
    f.bitePoints = kBitePoints;
    f.biteYOffset = 130;
    f.maskFile = "phase2_cuttingpart.png";
    f.maskPosition = eng::Vec2(386, 479);
    f.maskYOffset = 160;
    f.photoSize = eng::Size(768, 1024);
    return f;
}

}  // namespace

Phase1_Part2::Phase1_Part2() : FinalPart(row(), finish()) {}

eng::Sprite* Phase1_Part2::createBackground() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return createSprite(this, "ph1_bg.png", win.width / 2, win.height / 2);
}

void Phase1_Part2::Create_PlayArea() {
    const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
    stick = createSprite(this, assetName("Ph1_Part1_StickUse_%d.png", var_ph1_SelectedStick),
                         388 * rx, 516 * ry, 0);
    const eng::Size s = stick->getContentSize();
    // Height of each layer's bottom edge relative to the stick's top. With a stick picture 400
    // high the layers start at 280, 340 and 400 in the stick's own space.
    const float rise[kLayers] = {-120, -60, 0};
    for (int k = 0; k < kLayers; ++k) {
        // Slots 1 to 3 of the choice are read, never slot 0. The stored number is one below the
        // picture's, so a stored 0 loads picture 1.
        cottonLayers[k] = createSprite(
            stick,
            assetName("ph1_part1_cottoncon_onstick_%d.png", var_ph1_SelectedCotton[k + 1] + 1),
            s.width / 2, s.height + rise[k]);
        cottonLayers[k]->setAnchorPoint(eng::Vec2(0.5f, 0));
        cottonLayers[k]->setScale(1.0f);
    }
    productNodes.push_back(stick);
    scheduleOnce(schedule_selector(Phase1_Part2::cropebackground), 0.5);

    // The first picture merely gives the sprite a texture; tryPanelItems swaps in the picked one
    // and makes the sprite visible.
    bag = createSprite(this, "ph1_part2_Useitem_3_1.png", 392 * rx, 670 * ry, kWrapZ);
    bag->setScale(1.0f);
    bag->setVisible(false);
    bow = createSprite(this, "ph1_part2_Useitem_4_1.png", 389 * rx, 452 * ry, kWrapZ);
    bow->setVisible(false);

    for (const PanelRow& p : kPanels) {
        std::vector<std::string> files;
        for (int n = 1; n <= p.items; ++n) files.push_back(assetName(p.format, p.number, n));
        addPanel(files, finish_.panels.itemY);
    }
}

void Phase1_Part2::cropebackground(float) {
    const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // The scene may carry a vertical scale of its own. Scene and layer both stand at 1 while the
    // copy is drawn, so that the cuts are placed in unscaled coordinates; the scene's value is
    // kept to be put back.
    const float sceneScaleY = scene ? scene->getScaleY() : 1.0f;
    if (scene) scene->setScaleY(1.0f);
    setScaleY(1.0f);

    maskingCopy = eng::RenderTexture::create(int(1024 * rx), int(768 * ry));
    maskingCopy->setPosition(512 * rx, 384 * ry);
    addChild(maskingCopy, kMaskZ);
    maskingCopy->begin();
    if (background) background->visit();
    // Cut the stick and the full outline of every layer out of the copy.
    eng::Sprite* stickCut =
        eng::Sprite::create(assetName("Ph1_Part1_StickUse_%d.png", var_ph1_SelectedStick));
    // The cut sprites exist for this drawing alone and never join the layer. They must be visited
    // after the background and before end(), or there is nothing to erase.
    stickCut->setPosition(stick->getPosition());
    stickCut->setBlendFunc(kErase);
    stickCut->visit();
    for (eng::Sprite* layer : cottonLayers) {
        eng::Sprite* cut = eng::Sprite::create(kOutline);
        cut->setAnchorPoint(eng::Vec2(0.5f, 0));
        // The layer's position is in the stick's space but the cut is drawn in this layer's, hence
        // the way through world space. Its bottom-centre anchor matches the real layer's.
        cut->setPosition(convertToNodeSpace(stick->convertToWorldSpace(layer->getPosition())));
        cut->setBlendFunc(kErase);
        cut->visit();
    }
    maskingCopy->end();

    if (scene) scene->setScaleY(sceneScaleY);
    // Unlike the scene, the layer does not get its earlier scale back: it stays at 1, or goes to
    // 0.8 when isIphone5 is set.
    if (isIphone5) setScaleY(0.8f);
}

// --- stages and picks ----------------------------------------------------------------------

void Phase1_Part2::onStageEntered(int stage) {
    // The bag and bow stages need a pick before the next button returns.
    if (stage == 3 || stage == 4)
        nextBtn->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.3), eng::FadeTo::create(0, 0), nullptr));
}

bool Phase1_Part2::tryPanelItems() {
    Panel* p = currentPanel();
    if (!p) return false;
    const bool wrap = panelIndex == 3 || panelIndex == 4;
    // Items count from 1; 0 means the touch hit none, and the tap is left to the other handlers.
    const int n = hitPanelItem(*p, wrap);
    if (n == 0) return false;
    playSFX("tap selection from panel.mp3");
    if (wrap) {
        nextBtn->setOpacity(255);
        Appreciation_Vocal();
        markItem(*p, n);
        // A new pick replaces the old one on the same sprite: item 5 of panel 3 puts
        // "ph1_part2_Useitem_3_5.png" on the bag.
        eng::Sprite* item = panelIndex == 3 ? bag : bow;
        item->setTexture(assetName("ph1_part2_Useitem_%d_%d.png", panelIndex, n));
        item->setVisible(true);
        return true;
    }
    selectedItem = n;
    markItem(*p, n);
    // A sticker goes onto the candy at once, above the mask. A sprinkle is just remembered in
    // selectedItem until classTap drops it.
    if (panelIndex == 2) {
        demoClass::Hide_Banner();
        addSticker(assetName("ph2_part6_DecorationPanel%d_%d.png", 4, n), eng::Vec2(384, 512),
                   kStickerZ);
        Appreciation_Vocal();
    }
    return true;
}

bool Phase1_Part2::classTap() {
    // A sprinkle dropped on the candy.
    Panel* p = currentPanel();
    if (panelIndex != 1 || !p || selectedItem == 0) return false;
    // A tap on the panel's back drops nothing, even where the panel overlaps the candy's
    // rectangle.
    if (p->back->getBoundingBox().containsPoint(p->touch)) return false;
    const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
    // Only the origin follows the screen ratio. At ratio 1 the area runs from x 233 to 534 and
    // from y 520 to 914. It is larger than the candy's outline, and the mask covers what falls
    // outside.
    if (!eng::Rect(233 * rx, 339 * ry + 181, 301, 394).containsPoint(touchPoint)) return false;
    Appreciation_Vocal();
    playSFX("Decoration put.mp3");
    eng::Sprite* sprinkle = addPiece(
        assetName("ph2_part6_DecorationPanel%d_%d.png", 3, selectedItem), touchPoint, kSprinkleZ);
    sprinkle->setScale(0.4f);
    // Spreads the 32-bit random number over 1 to 360 degrees: 2147483648, half the range, gives
    // 180.5.
    sprinkle->setRotation(float(1 + 359 * (eng::arc4random() / 4294967296.0)));
    return true;
}

bool Phase1_Part2::tryEatingTap() {
    // Bites need the eat picture, bites still left and an eat button at exactly scale 1; otherwise
    // the tap can just reach the bow.
    if (eatPicture && eatenCount < kBitesToFinish && eatBtn->getScale() == 1.0f) {
        if (stage() == 6) {
            // The first tap takes the wrap off; nothing is bitten.
            Touch_Method(0.3f);
            playSFX("Remove Plastic bag tap.mp3");
            nextBtn->setTag(7);
            for (eng::Sprite* wrap : {bag, bow}) {
                wrap->setPosition(kParked, kParked);
                wrap->setVisible(false);
            }
            return true;
        }
        if (tryBite()) return true;
    }
    // The bow may be picked up and dragged until eating starts.
    if (!bow->isVisible() || bowDrag != BowFree || !isTouched(bow)) return false;
    TapButtonSound();
    hideUI();
    bowDrag = BowHeld;
    bow->setPosition(touchPoint);
    return true;
}

void Phase1_Part2::onTouchesMoved(eng::Touch* touch, eng::Event* event) {
    // The base handler goes first because nothing here refreshes touchPoint, which the bow then
    // takes as its position.
    FinalPart::onTouchesMoved(touch, event);
    if (bowDrag == BowHeld) bow->setPosition(touchPoint);
}

void Phase1_Part2::onTouchesEnded(eng::Touch* touch, eng::Event* event) {
    FinalPart::onTouchesEnded(touch, event);
    showUI();
    // Only a held bow is let go. BowEating survives the lift, which keeps the bow from being
    // dragged again.
    if (bowDrag == BowHeld) bowDrag = BowFree;
}

// --- photo and eat picture -----------------------------------------------------------------

void Phase1_Part2::drawFinalTreat() {
    // The order of the visits decides what covers what, whatever the z orders are. The cotton
    // layers come along as the stick's children.
    stick->visit();
    forEachSticker([](ScaleRotSprite* sticker) { sticker->visitStiker(); });
    forEachPiece([](eng::Node* sprinkle) { sprinkle->visit(); });
    bag->visit();
    bow->visit();
}

// Takes the wrap out of the picture about to be drawn, so the bites eat into bare candy. A bow
// still held at this moment stops following the finger.
void Phase1_Part2::beforeEatCapture() {
    bowDrag = BowEating;
    nextBtn->setTag(6);
    bag->setVisible(false);
    bow->setVisible(false);
}

void Phase1_Part2::afterEatCapture() {
    // The wrap lies above the eat picture until the first eating tap takes it off.
    for (eng::Sprite* wrap : {bag, bow}) {
        wrap->setLocalZOrder(kWrapEatingZ);
        wrap->setVisible(true);
    }
}

// The stick itself stays visible, so it remains when the candy is gone.
void Phase1_Part2::hideEatenTreat() {
    for (eng::Sprite* layer : cottonLayers) layer->setVisible(false);
    forEachSticker([](ScaleRotSprite* sticker) { sticker->setVisible(false); });
    forEachPiece([](eng::Node* sprinkle) { sprinkle->setVisible(false); });
}
