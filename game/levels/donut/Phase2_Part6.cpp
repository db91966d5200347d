/*
 * Runs the donut decorating scene: a bare donut with its frosting on top, a full-window paint
 * layer, and one item panel per stage. Picks go through PanelTapAction, which loads the brush,
 * marks an item or adds a sticker depending on panelIndex. Other taps go through classTap, which
 * switches topping tabs, paints strokes or places pieces using the current selectedItem. The stage
 * chain, bites and crop mask are set up by the values handed to FinalPart.
 */
#include "levels/donut/Phase2_Part6.h"

#include <string>
#include <vector>

#include "app/demoClass.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/RenderTexture.h"
#include "levels/donut/DonutChoices.h"
#include "toolkit/AssetName.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

namespace {

constexpr eng::Vec2 kDonutAt(381, 547);
constexpr float kIcingItemY = 283, kItemY = 253;
// A stage-1 pick lifts every item to 313; the picked one and the marker sit 50 lower.
constexpr float kIcingLifted = 313, kIcingPicked = 263;
constexpr eng::Vec2 kTabAt[Phase2_Part6::kTabs] = {{123, 226}, {246, 226}, {368, 226}};
constexpr float kTabLabelDrop = 6;
const eng::Vec2 kParkedAt(FinalPart::kParked, FinalPart::kParked);

// The items of each panel, by the topping tab where the panel has tabs (panel number and item
// number formatted in that order where two numbers appear).
constexpr const char* kIcingItem = "ph2_part6_DecorationPanel1_%d.png";
// The extra 1 before the number selects the picked look: item 3 goes from Panel1_3 to Panel1_13.
constexpr const char* kIcingPickedItem = "ph2_part6_DecorationPanel1_1%d.png";
// Indexed by tab minus 1. Item 5 is Panel2_5 on the first tab, Panel2_25 on the second and
// Panel2_35 on the third.
constexpr const char* kToppingItems[Phase2_Part6::kTabs] = {
    "ph2_part6_DecorationPanel2_%d.png",
    "ph2_part6_DecorationPanel2_2%d.png",
    "ph2_part6_DecorationPanel2_3%d.png",
};
constexpr const char* kPanelItem = "ph2_part6_DecorationPanel%d_%d.png";
constexpr const char* kTabPicture = "ph2_part6_panelBtn.png";
constexpr const char* kTabSelected = "ph2_part6_panelBtn_Selected.png";

// The points a bite has to cover, in design units.
constexpr eng::Vec2 kBitePoints[FinalPart::kBitePoints] = {
    {304, 491}, {251, 447}, {232, 393}, {267, 328}, {316, 311}, {362, 267}, {420, 278},
    {488, 301}, {541, 334}, {521, 412}, {508, 479}, {447, 495}, {363, 492}, {415, 459},
    {357, 425}, {295, 409}, {343, 360}, {409, 339}, {431, 386}, {490, 363},
};

PartScene::Values row() {
    PartScene::Values v;
    v.className = "Phase2_Part6";
    v.lowerHintZ = 10;
    v.levelButtonZ = 100;
    v.openingVoice = "Add your favourite icing on the donut.mp3";
    v.updateAtInit = true;
    return v;
}

// The donut's finish: the chain defaults, with its stage voices, bites and crop mask.
FinalPart::Finish finish() {
    FinalPart::Finish f;
    f.lastStage = Phase2_Part6::kStages;
    f.wellDoneLevel = 1;
    f.stageVoices = {"Choose your flavour.mp3", "Add your favourite toppings.mp3",
                     "You can make it more intresting.mp3", "You can make it more intresting.mp3",
                     nullptr};
    f.bitePoints = kBitePoints;
    f.biteYOffset = 180;
    // The mask is chosen by donut shape and placed at kDonutAt, the donut's own position, so the
    // two line up. Move them together.
    f.maskFile = assetName("ph2_part5_Maskincrop_%d.png", chosenDonutShape());
    f.maskPosition = kDonutAt;
    return f;
}

}  // namespace

Phase2_Part6::Phase2_Part6() : FinalPart(row(), finish()) {}

eng::Sprite* Phase2_Part6::createBackground() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return createSprite(this, "ph2_part6_bg.png", win.width / 2, win.height / 2);
}

void Phase2_Part6::Create_PlayArea() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const int shape = chosenDonutShape();
    // Colour 0 is the bare donut and the frosting uses the chosen cream: shape 2 with cream 3
    // loads mix_color_2_0 and mix_color_2_3.
    donut = createSprite(this, assetName("ph2_part5_mix_color_%d_0.png", shape), kDonutAt, kDonutZ);
    const eng::Size size = donut->getContentSize();
    // The frosting is a child centred on the donut, so it follows it, and productNodes needs just
    // the donut.
    frosting =
        createSprite(donut, assetName("ph2_part5_mix_color_%d_%d.png", shape, chosenDonutCream()),
                     size.width / 2, size.height / 2);
    productNodes.push_back(donut);

    // As large as the window and centred in it, so window positions and positions on the paint
    // layer agree.
    paintedLayer = eng::RenderTexture::create(int(win.width), int(win.height));
    paintedLayer->setPosition(win.width / 2, win.height / 2);
    addChild(paintedLayer, kPaintedZ);

    brush = eng::Sprite::create("ph2_part6_DecorationPanel2_111.png");
    brush->setPosition(-kParkedAt.x, kParkedAt.y);
    brush->setScale(0.45f * ScreenRatio::R());
    // This blend pair is the one for premultiplied alpha, where colour is already multiplied by
    // its opacity.
    brush->setBlendFunc({eng::BlendFactor::ONE, eng::BlendFactor::ONE_MINUS_SRC_ALPHA});
    addChild(brush, kBrushZ);

    // Panels are added in stage order so their numbers match panelIndex. Stage 2 starts with the
    // pictures of the first tab.
    for (int s = 1; s <= kStages; ++s) {
        std::vector<std::string> files;
        for (int n = 1; n <= 8; ++n)
            files.push_back(s == 1   ? assetName(kIcingItem, n)
                            : s == 2 ? assetName(kToppingItems[0], n)
                                     : assetName(kPanelItem, s, n));
        addPanel(files, s == 1 ? kIcingItemY : kItemY);
    }
    // The tabs live in the second panel's layer, so they share its movement and visibility.
    eng::Layer* toppings = panel(2)->layer;
    const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
    for (int n = 1; n <= kTabs; ++n) {
        eng::Sprite* tab = createSprite(toppings, n == 1 ? kTabSelected : kTabPicture,
                                        kTabAt[n - 1].x * rx, kTabAt[n - 1].y * ry, 1);
        const eng::Size t = tab->getContentSize();
        createSprite(tab, assetName("ph2_part6_panelBtn_%d.png", n), t.width / 2,
                     t.height / 2 - kTabLabelDrop);
        tabs[n - 1] = tab;
    }
}

// --- picks --------------------------------------------------------------------------------

void Phase2_Part6::PanelTapAction() {
    Panel* p = currentPanel();
    const int k = selectedItem;
    // selectedItem counts from 1 and 0 means nothing picked, so both ends are checked before
    // items[k - 1] is used.
    if (!p || k < 1 || k > int(p->items.size())) return;
    switch (panelIndex) {
        case 1:
            pickIcing(*p, k);
            break;
        case 2:
            markItem(*p, k);
            // The brush picture depends on tab and item: tab 2, item 5 loads BurnSprite_2_5.
            brush->setTexture(assetName("ph2_part6_BurnSprite_%d_%d.png", toppingTab, k));
            break;
        // This stage just marks the choice; placePiece puts it down at the next touch.
        case 3:
            markItem(*p, k);
            break;
        default:
            pickSticker(*p, k);
            break;
    }
}

void Phase2_Part6::pickIcing(Panel& p, int k) {
    // Reset the whole row first, so an earlier pick loses its tag, picture and lower position
    // before the new one is set.
    for (size_t i = 0; i < p.items.size(); ++i) {
        eng::Sprite* item = p.items[i];
        item->setTag(0);
        item->setTexture(assetName(kIcingItem, int(i) + 1));
        item->setPositionY(kIcingLifted);
    }
    eng::Sprite* picked = p.items[k - 1];
    picked->setTag(1);
    p.marker->setPosition(picked->getPositionX(), kIcingPicked);
    picked->setPositionY(kIcingPicked);
    picked->setTexture(assetName(kIcingPickedItem, k));
    // Icing uses 4 as the first number, where toppings use their tab number 1 to 3.
    brush->setTexture(assetName("ph2_part6_BurnSprite_4_%d.png", k));
}

void Phase2_Part6::pickSticker(Panel& p, int k) {
    markItem(p, k);
    // The remark plays once, for the first sticker of stage 4. Other effects are stopped first so
    // it does not talk over them.
    if (!firstSticker && panelIndex == 4) {
        firstSticker = true;
        auto* audio = eng::SimpleAudioEngine::getInstance();
        audio->stopAllEffects();
        vocalId = audio->playEffect("Hmm this looks yummy.mp3", false, 1.0f, 0.0f, 1.0f);
    }
    demoClass::Hide_Banner();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    addSticker(assetName(kPanelItem, panelIndex, k), eng::Vec2(win.width / 2, win.height / 2),
               kStickerZ);
    Appreciation_Vocal();
}

// --- taps that hit no item ----------------------------------------------------------------

bool Phase2_Part6::classTap() {
    Panel* p = currentPanel();
    if (!p) return false;
    // Tabs are tested before painting, or a touch on a tab would also start a stroke.
    if (panelIndex == 2 && tryTab(*p)) return true;
    if (panelIndex == 3) return placePiece(*p);
    // Painting needs a picked item, since the pick is what gives the brush its picture.
    if ((panelIndex == 1 || panelIndex == 2) && selectedItem != 0) {
        beginStroke();
        DrawMethod();
        return true;
    }
    return false;
}

// A new tab shows its flavours on the first page; the brush keeps its picture until one of
// them is picked.
bool Phase2_Part6::tryTab(Panel& p) {
    int chosen = 0;
    for (int n = 1; n <= kTabs && !chosen; ++n)
        if (tabs[n - 1]->getBoundingBox().containsPoint(p.touch)) chosen = n;
    if (!chosen) return false;
    toppingTab = chosen;
    TapButtonSound();
    for (int n = 1; n <= kTabs; ++n)
        tabs[n - 1]->setTexture(n == chosen ? kTabSelected : kTabPicture);
    // Reuses the same item sprites for the new tab. The first page gets scale 1 and the rest 0,
    // which must agree with page 0 and the arrow states set below.
    for (size_t i = 0; i < p.items.size(); ++i) {
        eng::Sprite* item = p.items[i];
        item->setTexture(assetName(kToppingItems[chosen - 1], int(i) + 1));
        item->setTag(0);
        item->setScale(int(i) < kItemsPerPage ? 1.0f : 0.0f);
    }
    p.marker->setPosition(kParkedAt);
    p.page = 0;
    p.nextArrow->setOpacity(kArrowOn);
    p.prevArrow->setOpacity(kArrowOff);
    return true;
}

bool Phase2_Part6::placePiece(Panel& p) {
    // A touch on the panel's background is reported as handled but places nothing, so pieces do
    // not land on the panel.
    if (p.back->getBoundingBox().containsPoint(p.touch)) return true;
    if (selectedItem == 0) return false;
    playSFX("Decoration put.mp3");
    Appreciation_Vocal();
    addPiece(assetName(kPanelItem, 3, selectedItem), touchPoint, kPieceZ);
    return true;
}
