/*
 * Runs the decoration stages of a chain's last scene and opens the end popup after them. A touch
 * is converted once into the space of every panel, then goes through a fixed list of rules where
 * the first to claim it ends the walk. The next button's tag holds the stage; panelIndex moves
 * along with it until the last stage and picks the panel that arrows and items act on. Chains fill
 * the panels through addPanel, one per stage in stage order. Stickers and pieces are found again
 * by tag, from the first tag up to a counter.
 */
#include "levels/chain/FinalPart.h"

#include <algorithm>

#include "app/GameState.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "levels/chain/FinishPieces.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ScaleRotSprite.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

namespace {

constexpr float kSlotX[FinalPart::kItemsPerPage] = {196, 366, 522, 680};
constexpr float kSlotShift = -53;
constexpr int kPanelChildZ = 3;
constexpr float kStageLock = 0.5f;
constexpr float kArrowLock = 0.5f;
constexpr double kToolEntryDelay = 0.25;
constexpr double kPanelRise = 0.5;

// The next button counts stages from 1, opaque from the start.
PartScene::Values finishRow(PartScene::Values values) {
    values.nextAtStart = PartScene::NextButton::ShownTagged;
    return values;
}

eng::Sprite* plainSprite(eng::Node* parent, const char* file, const eng::Vec2& at, int z) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

// The counters start one below the first tag because addSticker and addPiece count up before they
// use the number: with a first tag of 1001 the counter starts at 1000 and the first sticker gets
// 1001.
FinalPart::FinalPart(const Values& values, const Finish& finish)
    : PartScene(finishRow(values)),
      finish_(finish),
      stickerCounter(finish.firstStickerTag - 1),
      pieceCounter(finish.firstPieceTag - 1) {}

bool FinalPart::init() {
    // A sticker flag left set by an earlier scene (the confetti sets one) must not eat the
    // first sticker touch here.
    isStikerInUse = false;
    // While this is false update() returns at once and leaves the UI as it is.
    isStikerTap = false;
    if (!PartScene::init()) return false;

    const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
    eatLabel = finish::addEatLabel(this, kEatLabelZ);

    // Only y gets biteYOffset, added after the ratio and so not scaled: at ratios of 1 and an
    // offset of 180, (100, 200) is stored as (100, 380). Without points in Finish the list stays
    // empty.
    bitePoints.clear();
    if (finish_.bitePoints) {
        for (int k = 0; k < kBitePoints; ++k) {
            const eng::Vec2& p = finish_.bitePoints[k];
            bitePoints.emplace_back(p.x * rx, p.y * ry + finish_.biteYOffset);
        }
    }

    eatBtn = plainSprite(this, "img_eat.png", eng::Vec2(198, 12), kPopupButtonZ);
    giftBtn = plainSprite(this, "img_gift.png", eng::Vec2(551, 12), kPopupButtonZ);
    popupBg = plainSprite(this, "Complete_PopupBg.png", eng::Vec2(384, 512), kPopupZ);
    // Scale 0 hides the buttons and also fails the scale test in tryEndPopup, so they cannot be
    // used before the popup opens.
    eatBtn->setScale(0);
    giftBtn->setScale(0);
    popupBg->setScale(0);
    endPopupShown = false;
    return true;
}

// Gives 0 while there is no next button; panel(0) is null, so callers need no test of their own.
int FinalPart::stage() const {
    return nextBtn ? nextBtn->getTag() : 0;
}

FinalPart::Panel* FinalPart::panel(int s) {
    if (s < 1 || s > int(panels.size())) return nullptr;
    return &panels[s - 1];
}

// --- touches -------------------------------------------------------------------------------

void FinalPart::readFinalTouch(eng::Touch* touch) {
    // Panels move and get parked, so each keeps the touch in its own space; the boxes of its
    // arrows and items are in that space too.
    readTouch(touch);
    const eng::Vec2 world = convertToWorldSpace(touchPoint);
    for (Panel& p : panels) p.touch = p.layer->convertToNodeSpace(world);
}

bool FinalPart::tryEndPopup() {
    // Eat and gift do not end the walk; the guard they start does.
    if (isTouched(eatBtn) && guardIdle() && eatBtn->getScale() == 1.0f) Eat();
    if (isTouched(giftBtn) && guardIdle() && giftBtn->getScale() == 1.0f) Gift();
    // The open popup ends the walk before the level button is tried, so that button takes no taps
    // while endPopupShown is set.
    return endPopupShown || tryLevelButton(finish_.levelExit);
}

bool FinalPart::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readFinalTouch(touch);
    if (tryEndPopup()) return true;
    // The last stage still passes: with lastStage 5 a tap at 5 moves the tag to 6 and opens the
    // popup, and at 6 the button is refused. Any opacity below 255 refuses the tap as well.
    if (stage() <= finish_.lastStage && nextBtn && nextBtn->isVisible() &&
        nextBtn->getOpacity() == 255 && isTouched(nextBtn)) {
        advanceStage();
        return true;
    }
    // Placed after the next button, so a busy guard does not hold up a stage change. It does stop
    // everything below, the class's taps and the eating taps included.
    if (finish_.guardBlocksPanels && !guardIdle()) return true;
    if (tryPageArrows()) return true;
    if (tryPanelItems()) return true;
    if (classTap()) return true;
    tryEatingTap();
    return true;
}

bool FinalPart::guardIdle() const {
    // A scene without a background counts as idle.
    return !background || background->getNumberOfRunningActions() == 0;
}

bool FinalPart::tryPageArrows() {
    Panel* p = currentPanel();
    if (!p) return false;
    // An arrow's opacity doubles as its enabled state, set by showPage; an arrow with a running
    // action is refused too.
    auto usable = [p](eng::Sprite* arrow) {
        return arrow->getOpacity() == kArrowOn && arrow->getNumberOfRunningActions() == 0 &&
               arrow->getBoundingBox().containsPoint(p->touch);
    };
    const bool next = usable(p->nextArrow);
    if (!next && !usable(p->prevArrow)) return false;
    TapEffect(next ? p->nextArrow : p->prevArrow);
    Touch_Method(kArrowLock);
    if (next)
        NextBtnAction();
    else
        PrevBtnAction();
    if (finish_.arrowCue) finish_.arrowCue();
    return true;
}

bool FinalPart::tryPanelItems() {
    Panel* p = currentPanel();
    if (!p) return false;
    const int n = hitPanelItem(*p, false);
    if (n == 0) return false;
    // Set before PanelTapAction, which takes no argument and reads the pick from here. The item
    // already marked can be picked again, since skipMarked is false.
    selectedItem = n;
    PanelTapAction();
    playSFX("tap selection from panel.mp3");
    return true;
}

void FinalPart::update(float) {
    if (!isStikerTap) return;
    if (isStikerInUse)
        hideUI();
    else
        showUI();
}

// --- stages --------------------------------------------------------------------------------

void FinalPart::advanceStage() {
    // The pick belongs to the stage being left and must not carry over to the next panel.
    selectedItem = 0;
    const int leaving = stage();
    // stageVoices may be shorter than the number of stages; stages past its end are left silently.
    if (leaving >= 1 && leaving <= int(finish_.stageVoices.size())) {
        const char* voice = finish_.stageVoices[leaving - 1];
        if (voice && *voice) playVocal(voice, 0);
    }
    const int entered = leaving + 1;
    nextBtn->setTag(entered);
    TapSound();
    TapEffect(nextBtn);
    Touch_Method(kStageLock);
    if (Panel* left = panel(leaving)) left->layer->setPosition(kParked, kParked);
    // panelIndex is not raised here, so currentPanel() still returns the last stage's panel, now
    // parked far outside the reach of taps.
    if (entered > finish_.lastStage) {
        openEndPopup();
    } else {
        scheduleOnce([](float) { ToolEntry(); }, kToolEntryDelay, "FinalPart.ToolEntry");
        // The panel waits exactly `drop` below the shown height, so moving up by `drop` lands it
        // where panel 1 stood. A stage without a panel still raises panelIndex, which keeps it in
        // step with the stage.
        if (Panel* shown = panel(entered))
            shown->layer->runAction(
                eng::MoveBy::create(kPanelRise, eng::Vec2(0, finish_.panels.drop)));
        ++panelIndex;
    }
    onStageEntered(entered);
}

void FinalPart::openEndPopup() {
    endPopupShown = true;
    if (finish_.stickersOffAtPopup) disableStickers();
    for (eng::Sprite* button : {eatBtn, giftBtn}) finish::riseIntoView(button);
    popupBg->runAction(eng::ScaleTo::create(0, finish_.popupScale));
}

// --- panels --------------------------------------------------------------------------------

FinalPart::Panel& FinalPart::addPanel(const std::vector<std::string>& itemFiles, float itemY) {
    const PanelLayout& layout = finish_.panels;
    Panel p;
    p.layer = eng::Layer::create();
    const float shown = layout.shownY * float(I5_Height);
    // Tested before the push at the end: only the first panel finds the list empty and starts on
    // screen.
    p.layer->setPosition(0, panels.empty() ? shown : shown - layout.drop);
    addChild(p.layer, layout.z);
    p.back = createSprite(p.layer, "CommonPanel.png", layout.back, kPanelChildZ);
    p.nextArrow = createSprite(p.layer, "CommonPanel_Next.png", layout.nextArrow, kPanelChildZ);
    p.prevArrow = createSprite(p.layer, "CommonPanel_Previous.png", layout.prevArrow, kPanelChildZ);
    p.nextArrow->setOpacity(kArrowOn);
    p.prevArrow->setOpacity(kArrowOff);
    p.marker =
        createSprite(p.layer, "CommonSelectedItem.png", eng::Vec2(kParked, kParked), kPanelChildZ);
    for (size_t i = 0; i < itemFiles.size(); ++i) {
        // Slots repeat on each page: item 5 (i = 4) gets x = 196 - 53 = 143, the same as item 1.
        // Scale 0 keeps the later page from covering the first and from taking its taps.
        const float x = kSlotX[i % kItemsPerPage] + kSlotShift;
        eng::Sprite* item = createSprite(p.layer, itemFiles[i], eng::Vec2(x, itemY), kPanelChildZ);
        item->setTag(0);
        if (i >= size_t(kItemsPerPage)) item->setScale(0);
        p.items.push_back(item);
    }
    panels.push_back(p);
    return panels.back();
}

void FinalPart::showPage(Panel& p, int page) {
    // 9 items make (9 + 3) / 4 = 3 pages, so last is 2. An empty panel has 0 pages, and max keeps
    // last at 0.
    const int last = std::max(0, p.pages() - 1);
    p.page = std::min(std::max(page, 0), last);
    // Parked first, so the marker stays away when the picked item is on another page; the loop
    // brings it back if that item is shown.
    p.marker->setPosition(kParked, kParked);
    for (size_t i = 0; i < p.items.size(); ++i) {
        eng::Sprite* item = p.items[i];
        const bool shown = int(i) / kItemsPerPage == p.page;
        item->setScale(shown ? 1.0f : 0.0f);
        if (shown && item->getTag() == 1) p.marker->setPosition(item->getPosition());
    }
    // With a single page both conditions hold and both arrows are off, which also makes them
    // refuse taps.
    p.nextArrow->setOpacity(p.page == last ? kArrowOff : kArrowOn);
    p.prevArrow->setOpacity(p.page == 0 ? kArrowOff : kArrowOn);
}

void FinalPart::NextBtnAction() {
    if (Panel* p = currentPanel()) showPage(*p, p->page + 1);
}

void FinalPart::PrevBtnAction() {
    if (Panel* p = currentPanel()) showPage(*p, p->page - 1);
}

// An n outside the items, such as 0, clears every tag but leaves the marker where it is; showPage
// then parks it.
void FinalPart::markItem(Panel& p, int n) {
    for (size_t i = 0; i < p.items.size(); ++i) p.items[i]->setTag(int(i) + 1 == n ? 1 : 0);
    if (n >= 1 && n <= int(p.items.size())) p.marker->setPosition(p.items[n - 1]->getPosition());
}

int FinalPart::hitPanelItem(const Panel& p, bool skipMarked) const {
    // The marker's box is tested before the items, so a point inside it gives 0 even where another
    // item's box overlaps.
    if (skipMarked && p.marker->getBoundingBox().containsPoint(p.touch)) return 0;
    for (size_t i = 0; i < p.items.size(); ++i)
        if (p.items[i]->getBoundingBox().containsPoint(p.touch)) return int(i) + 1;
    return 0;
}

// --- stickers and pieces -------------------------------------------------------------------

ScaleRotSprite* FinalPart::addSticker(const std::string& file, const eng::Vec2& position, int z) {
    // Numbers are not reused after a sticker closes, so the range up to the counter can have gaps.
    ++stickerCounter;
    return createScaleRotateSprite(this, file, position, z, stickerCounter);
}

eng::Sprite* FinalPart::addPiece(const std::string& file, const eng::Vec2& position, int z) {
    ++pieceCounter;
    eng::Sprite* piece = eng::Sprite::create(file);
    piece->setPosition(position);
    addChild(piece, z, pieceCounter);
    return piece;
}

void FinalPart::forEachSticker(const std::function<void(ScaleRotSprite*)>& fn) const {
    // A sticker closed by its own button has left: its tag finds nothing.
    for (int tag = finish_.firstStickerTag; tag <= stickerCounter; ++tag)
        if (auto* sticker = dynamic_cast<ScaleRotSprite*>(getChildByTag(tag))) fn(sticker);
}

void FinalPart::forEachPiece(const std::function<void(eng::Node*)>& fn) const {
    // There is no type check here: any child of the layer tagged within the range is passed to fn.
    for (int tag = finish_.firstPieceTag; tag <= pieceCounter; ++tag)
        if (eng::Node* piece = getChildByTag(tag)) fn(piece);
}

// Reaches only the stickers present at the call; one added later is not covered.
void FinalPart::disableStickers() {
    forEachSticker([](ScaleRotSprite* sticker) { sticker->StikerTouchDisable(); });
}
