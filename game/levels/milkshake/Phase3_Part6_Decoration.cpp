// The serving scene's decoration: the paged bottom panel of fruit, toppings, straws and
// stickers, the items placed over the glass, and the final photo.

#include <algorithm>
#include <vector>

#include "app/demoClass.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/image/Texture2D.h"
#include "engine/image/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "levels/chain/FinishPieces.h"
#include "levels/milkshake/MilkshakeScene.h"
#include "levels/milkshake/MilkshakeState.h"
#include "levels/milkshake/Phase3_Part6.h"
#include "toolkit/AssetName.h"
#include "toolkit/FinishedItemStore.h"
#include "toolkit/ScaleRotSprite.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace serving;

namespace {

constexpr const char* kTag = "Phase3_Part6";
// The highlight's -1 counts within its slot, as it is a child, so the mark draws behind the item
// picture; the others are orders in the scene, where slots (16) must stay above the panel (15).
constexpr int kSlotZ = 16, kHighlightZ = -1, kStrawZ = 4, kPieceZ = 9, kStickerZ = 12;
constexpr int kPanelZ = 15;
constexpr double kPanelLock = 1.0, kPanelMove = 0.3, kPageLock = 0.5, kSlotLock = 0.3;
constexpr double kNextAfterPlacing = 1.0;
const eng::Color3B kGrey(100, 100, 100);
const eng::Color3B kWhite(255, 255, 255);

// Uniform in [0, 1] from one 32-bit draw.
double unit() {
    return eng::arc4random() / 4294967296.0;
}

// Half the unscaled content size, which is the centre in the node's own coordinates and so fits a
// child's position.
eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    return eng::Vec2(s.width / 2, s.height / 2);
}

}  // namespace

// All slots are made once and parked; setBottomPanel() later only gives them new pictures and
// places, so no kind may have more than kSlots items.
void Phase3_Part6::createBottomPanel() {
    for (int k = 0; k < kSlots; ++k) {
        panelSlots[k] = createSprite(this, "brush1.png", MilkshakeScene::parked(), kSlotZ);
        slotHighlights[k] =
            createSprite(panelSlots[k], "Indication1.png", centreOf(panelSlots[k]), kHighlightZ);
        // The mark exists from the start and stays invisible until trySlot() raises its opacity.
        slotHighlights[k]->setOpacity(0);
    }
    straw = createSprite(this, "Pipe_1.png", MilkshakeScene::parked(), kStrawZ);
}

// Kinds count from 1 and the table from 0, so kind 1 reads entry 0. Any other value, such as the 0
// that trySlot() takes for no panel, gives null, which callers must check.
const PanelKind* Phase3_Part6::kindShown() const {
    return panelKind >= 1 && panelKind <= 4 ? &kPanelKinds[panelKind - 1] : nullptr;
}

// Switches the panel to another kind and brings it in at its first page. A kind outside 1 to 4 is
// ignored before anything changes.
void Phase3_Part6::setBottomPanel(int kind) {
    if (kind < 1 || kind > 4) return;
    const PanelKind& k = kPanelKinds[kind - 1];
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float rx = ScreenRatio::RX(), y = kPanelY * ScreenRatio::RY();
    Touch_Method(static_cast<float>(kPanelLock));
    panelBack->setTag(kDecorationPanel);
    setArrow(panelPrev, false);
    setArrow(panelNext, true);
    const eng::Vec2 places[3] = {eng::Vec2(win.width / 2, y), eng::Vec2(kArrowInset * rx, y),
                                 eng::Vec2(win.width - kArrowInset * rx, y)};
    eng::Sprite* parts[3] = {panelBack, panelPrev, panelNext};
    // The panel and both arrows dip together and then go to absolute places, so they end up right
    // wherever they started. The two moves take 0.6 s, within the 1.0 s given to Touch_Method.
    for (int p = 0; p < 3; ++p) {
        parts[p]->setLocalZOrder(kPanelZ);
        parts[p]->runAction(
            eng::Sequence::create(eng::MoveBy::create(kPanelMove, eng::Vec2(0, -kPanelDip)),
                                  eng::MoveTo::create(kPanelMove, places[p]), nullptr));
    }
    // Both are set before the slots are filled, because kindShown() and the page search work from
    // them.
    panelKind = kind;
    itemCount = k.items;
    // The reset covers every slot and not just itemCount, since the kind shown before may have had
    // more items; the surplus ones stay parked.
    for (int s = 0; s < kSlots; ++s) {
        panelSlots[s]->setPosition(MilkshakeScene::parked());
        panelSlots[s]->setOpacity(255);
        slotHighlights[s]->setOpacity(0);
        slotHighlights[s]->setScale(1);
    }
    const bool straws = kind == kStrawPanel;
    for (int i = 1; i <= itemCount; ++i) {
        eng::Sprite* slot = panelSlots[i - 1];
        // Column within the page, from 1. With four items a page, item 5 gives (5 - 1) % 4 + 1 = 1
        // and lands on the same spot as item 1, so pages overlap and opacity decides which one is
        // seen.
        const int column = (i - 1) % k.aPage + 1;
        // A move left from an earlier call would otherwise go on shifting the slot after it is
        // placed.
        slot->stopAllActions();
        slot->setTexture(milkshake::formatName(k.item, i));
        slot->setPosition((straws ? kStrawStep : kSlotStep) * column, kSlotStartY);
        // Tag and colour undo what a straw choice leaves behind; a slot still tagged kOff would
        // refuse taps in the new kind.
        slot->setTag(1);
        slot->setColor(kWhite);
        slot->setScale(straws ? kStrawSlotScale : 1.0f);
        // The slot waits out the panel's dip and then moves while the panel comes to its place.
        slot->runAction(eng::Sequence::create(
            eng::DelayTime::create(kPanelMove),
            eng::MoveBy::create(kPanelMove, eng::Vec2(0, kSlotRise)), nullptr));
        // Centred again after the texture change, because the new picture may differ in size.
        slotHighlights[i - 1]->setPosition(centreOf(slot));
        // Items after the first page start hidden. This opacity is also the record of the current
        // page, which the two searches below read back.
        if (i > k.aPage) slot->setOpacity(0);
    }
}

// Finds the current page without a stored page number: a slot is on it when its opacity is exactly
// 255. Fading a slot even slightly would break paging and tapping. 0 means that no slot is shown.
int Phase3_Part6::firstShownSlot() const {
    for (int i = 1; i <= itemCount; ++i)
        if (panelSlots[i - 1]->getOpacity() == 255) return i;
    return 0;
}

int Phase3_Part6::lastShownSlot() const {
    for (int i = itemCount; i >= 1; --i)
        if (panelSlots[i - 1]->getOpacity() == 255) return i;
    return 0;
}

// Shows the items first to last, counted from 1 and both included, and hides the rest. The bounds
// are not checked here, so callers keep them between 1 and itemCount.
void Phase3_Part6::showSlotPage(int first, int last) {
    for (int s = 0; s < kSlots; ++s) {
        panelSlots[s]->setOpacity(0);
        // A highlight keeps its own opacity: a marked item shows its mark again on return.
        slotHighlights[s]->setScale(0);
    }
    for (int i = first; i <= last; ++i) {
        panelSlots[i - 1]->setOpacity(255);
        slotHighlights[i - 1]->setScale(1);
    }
}

// Steps back by the kind's page size, ending just before the first item now shown. With four a
// page and 9 to 10 shown, newFirst is 5 and items 5 to 8 appear.
void Phase3_Part6::prevBottomPanelAction() {
    const PanelKind* k = kindShown();
    const int first = firstShownSlot();
    if (!k || first <= 1) return;
    Touch_Method(static_cast<float>(kPageLock));
    const int newFirst = std::max(1, first - k->aPage);
    showSlotPage(newFirst, first - 1);
    // Both arrows come on first, as leaving one end makes the other direction possible again; the
    // one at an end just reached is then switched off.
    setArrow(panelPrev, true);
    setArrow(panelNext, true);
    pressArrow(panelPrev);
    if (newFirst == 1) setArrow(panelPrev, false);
}

// Steps forward from the last item shown; the last page may be short. With ten items, four a page,
// 5 to 8 is followed by 9 to min(10, 12) = 10, and the next arrow goes off.
void Phase3_Part6::nextBottomPanelAction() {
    const PanelKind* k = kindShown();
    const int last = lastShownSlot();
    if (!k || last < 1 || last >= itemCount) return;
    Touch_Method(static_cast<float>(kPageLock));
    const int newLast = std::min(itemCount, last + k->aPage);
    showSlotPage(last + 1, newLast);
    setArrow(panelPrev, true);
    setArrow(panelNext, true);
    pressArrow(panelNext);
    if (newLast == itemCount) setArrow(panelNext, false);
}

// Offers the touch to the slots and returns true when one took it. The opacity test is essential:
// slots of other pages lie on the same spots, and without it a hidden item could be picked.
bool Phase3_Part6::trySlot() {
    if (panelKind == 0) return false;
    for (int i = 1; i <= itemCount; ++i) {
        eng::Sprite* slot = panelSlots[i - 1];
        if (!isTouched(slot) || slot->getOpacity() != 255 || slot->getTag() == kOff) continue;
        TapButtonSound();
        Touch_Method(static_cast<float>(kSlotLock));
        if (step == 5) {
            // One straw at a time; another may be chosen in its place.
            for (int m = 1; m <= itemCount; ++m) {
                // The chosen straw turns grey and is tagged kOff, so a second tap on it is
                // skipped, while the straw chosen before becomes available again.
                panelSlots[m - 1]->setTag(m == i ? kOff : 1);
                panelSlots[m - 1]->setColor(m == i ? kGrey : kWhite);
            }
        } else {
            // One mark at most across all pages. These slots keep their tag, so tapping the same
            // item again places another piece.
            for (int m = 1; m <= itemCount; ++m)
                slotHighlights[m - 1]->setOpacity(m == i ? 255 : 0);
        }
        setObjectSprite(i);
        return true;
    }
    return false;
}

// Picks a point across the glass's width, between its bottom and the top of the cream. With the
// glass at y 400 and 300 high, and the cream at y 600 and 100 high, y runs from 250 to 650. Sizes
// are unscaled and positions are taken as centres. Without a glass the cream's position is used.
eng::Vec2 Phase3_Part6::randomPointOverGlass() const {
    const eng::Sprite* glass = chosenGlass();
    if (!glass) return creamSprite->getPosition();
    const eng::Vec2 g = glass->getPosition();
    const eng::Size gs = glass->getContentSize();
    const float bottom = g.y - gs.height / 2;
    const float top = creamSprite->getPositionY() + creamSprite->getContentSize().height / 2;
    const float x = float(g.x - gs.width / 2 + unit() * gs.width);
    const float y = float(bottom + unit() * (top - bottom));
    return eng::Vec2(x, y);
}

// Puts item number `item` of the current kind on the drink. A straw reuses the one straw sprite
// and returns early; the other kinds add a new node at a random point.
void Phase3_Part6::setObjectSprite(int item) {
    const PanelKind* k = kindShown();
    if (!k || item < 1 || item > itemCount) return;
    milkshake::pulse(nextBtn, kNextAfterPlacing);
    // The chance voices cut the voice before them but are never spent.
    if (k->voiceSlot != 0)
        playVocal(k->voice, k->voiceSlot);
    else if ((eng::arc4random() & 3u) == 1u)
        playVocal(k->voice, 0);

    const std::string picture = milkshake::formatName(k->onGlass, item);
    if (panelKind == kStrawPanel) {
        straw->setTexture(picture);
        float x = creamSprite->getPositionX() + kStrawRight * ScreenRatio::RX();
        // These two glasses get the sideways offset twice.
        if (selectedGlass == 3 || selectedGlass == 6) x += kStrawRight * ScreenRatio::RX();
        straw->setPosition(x, creamSprite->getPositionY());
        celebrate(straw->getPosition(), 0);
        // Kept for createTapToEat(), which loads the straw's picture again from this number.
        selectedStraw = item;
        return;
    }
    const eng::Vec2 at = randomPointOverGlass();
    demoClass::Hide_Banner();
    if (panelKind == kStickerPanel) {
        addSticker(picture, at, kStickerZ);
    } else {
        // Raised before use, so each piece is created with a number of its own.
        ++pieceCounter;
        createScaleRotateSprite(this, picture, at, kPieceZ, pieceCounter);
    }
    celebrate(at, 0);
}

// --- the photo -----------------------------------------------------------------------------

eng::RenderTexture* Phase3_Part6::fullSizedShot() const {
    // Hands out the current capture if it is exactly 768 x 1024 pixels; null tells
    // FinalMaskedSprite() to draw the full picture itself.
    return stepShot && stepShot->getPixelsWide() == 768 && stepShot->getPixelsHigh() == 1024
               ? stepShot
               : nullptr;
}

// Captures the drink, has it cut to the glass's shape, swaps the live drink for the cut, then
// draws the finished item into the same capture. The order matters, as the cut may read the
// capture that the last drawing overwrites. Without a chosen glass it returns before changing
// anything, so selectedGlass - 1 is not used as an index.
void Phase3_Part6::TakeFinalPhoto() {
    eng::Sprite* glass = chosenGlass();
    if (!glass) return;
    eng::Sprite* shadow = glassShadows[selectedGlass - 1];
    // The earlier state is remembered, so a shadow that was already hidden stays hidden
    // afterwards.
    const bool shadowShown = shadow->isVisible();
    shadow->setVisible(false);

    emptyTextureCache();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::RenderTexture* shot = eng::RenderTexture::create(int(win.width), int(win.height));
    shot->begin();
    glassJuice->visit();
    overlayTexture->visit();
    shot->end();
    // These two members pass the capture to FinalMaskedSprite(), which finds it through
    // fullSizedShot(), so they must be set before that call.
    stepShotSaved = shot->saveToFile("FinalsavedIMG.png");
    stepShot = shot;
    eng::Sprite* photo = eng::Sprite::createWithTexture(shot->getTexture());
    // A render texture's rows run bottom to top, so the sprite showing it is flipped upright.
    photo->setFlippedY(true);
    photo->setPosition(win.width / 2, win.height / 2);
    eng::Sprite* mask = eng::Sprite::create(milkshake::formatName("Glass_%d_3.png", selectedGlass));
    mask->setPosition(glass->getPosition());
    FinalMaskedSprite(photo, mask, 0, 0);

    // From now on the drink is one glass-shaped picture; a cut that was not saved keeps the
    // live drink and the overlay that shapes it.
    const std::string maskedPath =
        eng::FileUtils::getInstance()->getWritablePath() + "FinalMaskedIMG.png";
    // The file is loaded only if this cut was written; otherwise a picture left from an earlier
    // photo could be taken for this one.
    eng::Texture2D* masked =
        cutWritten ? eng::TextureCache::getInstance()->addImage(maskedPath) : nullptr;
    if (masked && !masked->isEmpty()) {
        glassJuice->setTexture(masked);
        glassJuice->setPosition(glass->getPosition());
        // The picture already has the glass's shape, so the overlay is emptied and moved away.
        overlayTexture->clear(0, 0, 0, 0);
        overlayTexture->setPosition(MilkshakeScene::parked());
    } else {
        eng::logWrite(eng::LogPriority::Error, kTag,
                      "FinalMaskedIMG.png not saved; the drink stays");
    }

    // The finished item, drawn into the capture again (its pictures are written and cut): the
    // glass with the drink, the straw, the cream, then the fruit and toppings and the stickers
    // without their controls.
    emptyTextureCache();
    shot->beginWithClear(0, 0, 0, 0);
    // The list is the drawing order from back to front; the nodes' own z orders play no part here.
    for (eng::Node* node : {static_cast<eng::Node*>(chosenFront()),
                            static_cast<eng::Node*>(glassJuice), static_cast<eng::Node*>(straw),
                            static_cast<eng::Node*>(glass), static_cast<eng::Node*>(creamSprite)})
        node->visit();
    forEachPiece([](eng::Node* piece) {
        if (auto* widget = dynamic_cast<ScaleRotSprite*>(piece)) widget->visitStiker();
    });
    forEachSticker([](ScaleRotSprite* sticker) { sticker->visitStiker(); });
    shot->end();
    shot->saveToFile(assetName("itemImage_%d.png", itemDoneCTR));
    // The capture is not part of the scene, so the member must not go on pointing at it after this
    // method.
    stepShot = nullptr;
    shadow->setVisible(shadowShown);
}

// Writes the full picture and then the glass-shaped cut, and reports through cutWritten. The flag
// is cleared first, so the early return also counts as a failed cut.
void Phase3_Part6::FinalMaskedSprite(eng::Sprite* photo, eng::Sprite* mask, float, float) {
    cutWritten = false;
    if (!photo || !mask) return;
    const eng::Vec2 photoAt = photo->getPosition();
    const eng::Vec2 maskAt = mask->getPosition();
    // With a 768 x 1024 window the full picture is the photo's own drawing: its file is copied,
    // or the capture saved once more.
    eng::RenderTexture* full = fullSizedShot();
    if (full) {
        if (!stepShotSaved ||
            !finish::copyWritablePicture("FinalsavedIMG.png", "FinalfullImage.png"))
            full->saveToFile("FinalfullImage.png");
    } else {
        // The helper object lives to the end of this block, so it is in force during both visits.
        full = eng::RenderTexture::create(768, 1024);
        finish::UnitSceneScale unit;
        full->begin();
        glassJuice->visit();
        overlayTexture->visit();
        full->end();
        full->saveToFile("FinalfullImage.png");
    }
    cutWritten = finish::cutAlongMask(full, mask, "FinalMaskedIMG.png");
    // Neither sprite is in the scene, so they go back at once, not by an action.
    photo->setPosition(photoAt);
    // Both positions are put back, so the cutting leaves the caller's sprites where they were.
    mask->setPosition(maskAt);
}
