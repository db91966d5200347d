/*
 * Builds the gift-packing scene and leaves it waiting at its first step. The build first makes the
 * box with its lid and wrap, then the bottom panel of designs, and then turns the caller's food
 * flags and finished-item counter into a picture number and placement values for the treat. Those
 * values must exist before the treat's sprite and home position are computed, since both read
 * them. Decorations, hints and buttons are created up front but kept transparent or parked far
 * away, so later steps reveal and move existing nodes. A delayed start then enters step 1, which
 * slides the box and treat into view.
 */
#include "levels/gift_box/BoxView.h"

#include <string>

#include "app/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/image/Texture2D.h"
#include "engine/image/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "levels/gift_box/BoxViewTables.h"
#include "toolkit/FinishedItemStore.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SpriteFactory.h"

using namespace giftbox;

namespace {

constexpr const char* kTag = "BoxView";

// How each caller's treat is read and scaled: the cupcake scene writes its pictures one
// number above the counter; the popcorn picture is shown larger and higher.
struct TreatRow {
    // Added to the counter to get the picture number: with counter 3, the cupcake row reads
    // itemImage_4.png and the other rows itemImage_3.png.
    int numberOffset;
    float home, held, packed, lift;
};
constexpr TreatRow kChainTreat{0, 0.3f, 0.35f, 0.4f, 0};
constexpr TreatRow kCupcakeTreat{1, 0.3f, 0.35f, 0.4f, 0};
constexpr TreatRow kPopcornTreat{0, 0.7f, 0.5f, 0.5f, 50};

// A sprite drawing nothing, of the treat picture's size, so it can still be packed.
eng::Sprite* standInTreat() {
    eng::Sprite* sprite = eng::Sprite::create();
    sprite->setTextureRect(eng::Rect(0, 0, BoxView::kTreatWidth, BoxView::kTreatHeight));
    return sprite;
}

}  // namespace

BoxView::Treat BoxView::treatFor(int cupcakeFlag, int popcornFlag, int counter) {
    const TreatRow& row = cupcakeFlag == 2   ? kCupcakeTreat
                          : popcornFlag == 2 ? kPopcornTreat
                                             : kChainTreat;
    Treat t;
    // Only the counter's own slots name a picture; the sum cannot overflow inside them.
    t.number = counter >= 0 && counter < kItemDoneSlots ? counter + row.numberOffset : -1;
    t.homeScale = row.home;
    t.heldScale = row.held;
    t.packedScale = row.packed;
    t.lift = row.lift;
    return t;
}

bool BoxView::init() {
    if (!BaseScreen::init()) return false;
    reportScreen("NibbleMidwayFeast : BoxView");
    hidePromotion();

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();

    background = createSprite(this, kBackground, win.width / 2, win.height / 2, 0);
    addLevelButton();
    applyTallScreenFit(background, kBackgroundScaleY);

    // Starts 1000 to the right of its place, while the treat starts 1000 to the left of its own;
    // both offsets must match the distance of the step 1 slide.
    box = createSprite(this, pictureName(kBoxPictureFormat, 1, 1), kBoxStart.x * rx + kBoxSlide,
                       kBoxStart.y * ry, 0);
    box->setScale(kBoxStartScale);
    // The content size ignores the box's scale, and children are placed in the box's own space, so
    // the lid stays centred at any box scale.
    const eng::Size boxSize = box->getContentSize();
    lid = createSprite(box, pictureName(kBoxPictureFormat, 1, 2), boxSize.width / 2,
                       boxSize.height / 2, kLidZ);
    wrap =
        createSprite(box, pictureName(kBoxPictureFormat, 1, 3), kWrapInBox.x, kWrapInBox.y, kWrapZ);
    wrap->setTag(kWrapUnarmed);

    createBottomPanel();

    // Must come before createTreat and treatHome, which take the picture number and the lift from
    // here.
    treatValues = treatFor(cupcake_flag, popcorn_flag, itemDoneCTR);
    treat = createTreat();
    const eng::Vec2 home = treatHome();
    treat->setPosition(home.x - kBoxSlide, home.y);
    treat->setScale(treatValues.homeScale);
    treat->setTag(kTagPlain);
    addChild(treat, kTreatZ);

    bow = createSprite(this, pictureName(kBowPictureFormat, 1), kBowPlace.x * rx, kBowPlace.y * ry,
                       kDecorationZ);
    bow->setOpacity(0);
    clipArt = createSprite(this, pictureName(kClipArtPictureFormat, 1), kClipArtPlace.x * rx,
                           kClipArtPlace.y * ry + kClipArtLift, kDecorationZ);
    clipArt->setOpacity(0);

    hand = createSprite(this, kHandPicture, parkedPosition(), kHintZ);
    // Anchored near its top left corner, so that part of the picture, not its centre, lands on the
    // position it is given.
    hand->setAnchorPoint(eng::Vec2(0.1f, 0.9f));
    arrow = createSprite(this, kArrowPicture, parkedPosition(), kHintZ);
    // Anchored at the bottom centre, so the pulse below shrinks and grows the arrow without moving
    // its lower end.
    arrow->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    arrow->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(kPulse, kPulseLow), eng::ScaleTo::create(kPulse, 1.0f), nullptr)));
    ring = createSprite(this, kRingPicture, parkedPosition(), kRingZ);

    nextBtn =
        createSprite(this, kNextPicture, win.width - kNextFromRight, win.height / 2, kButtonZ);
    nextBtn->setOpacity(0);
    levelDoneBtn = eng::Sprite::create(kLevelDonePicture);
    levelDoneBtn->setPosition(kLevelDonePlace.x, kLevelDonePlace.y + 2.6f * I5_Height);
    levelDoneBtn->setOpacity(0);
    addChild(levelDoneBtn, kButtonZ);

    // The delayed Start_Vocal enters the step held here, so it has to be the packing step before
    // the timer fires.
    toolStep = kStepPack;
    boxDesign = 0;
    giftComplete = false;
    likedVoicePlayed = false;
    scheduleStartVocal(kStartVocalDelay);
    scheduleEnabledKeyBack(kKeyBackDelay);
    addTouchListener(false, CancelledTouch::AsEnded);
    return true;
}

void BoxView::createBottomPanel() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Below the screen's bottom edge; a panel move brings the whole row up when designs are to be
    // chosen.
    const float y = kPanelY - 2.6f * I5_Height;
    panel = createSprite(this, kPanelPicture, kPanelX, y, 0);
    backArrow = createSprite(this, kBackArrowPicture, kArrowFromEdge, y, 0);
    // The panel opens on page 1, so there is no earlier page to go back to.
    disableButton(backArrow);
    // A fresh forward arrow carries no tag and counts as enabled.
    forwardArrow = createSprite(this, kForwardArrowPicture, win.width - kArrowFromEdge, y, 0);

    for (int i = 1; i <= kDesigns; ++i) {
        // The two pages share the same four places: designs 1 and 5 both stand at x 160, designs 4
        // and 8 at 610.
        const float x = kFirstDesignX + kDesignStep * ((i - 1) % kDesignsPerPage);
        eng::Sprite* design = createSprite(this, pictureName(kBoxPictureFormat, i, 1), x, y, 0);
        design->setScale(kDesignScale);
        const eng::Size size = design->getContentSize();
        // Both overlays are children of the design, so they shrink with its 0.2 scale and their
        // positions are in the unscaled picture's units.
        overlaysA[i - 1] = createSprite(design, pictureName(kBoxPictureFormat, i, 2),
                                        size.width / 2, size.height / 2, 0);
        overlaysB[i - 1] = createSprite(design, pictureName(kBoxPictureFormat, i, 6),
                                        kOverlayBInDesign.x, kOverlayBInDesign.y, 0);
        designs[i - 1] = design;
        // Page 2 is hidden by opacity alone, since its designs lie exactly over those of page 1.
        // This comes after the design and its overlays are stored, because it changes all three.
        if (i > kDesignsPerPage) setDesignOpacity(i, 0);
    }
}

// The lift is added after the screen ratio and is not scaled by it: popcorn rests at 395 * RY +
// 50, the other treats at 395 * RY.
eng::Vec2 BoxView::treatHome() const {
    return eng::Vec2(kTreatHome.x * ScreenRatio::RX(),
                     kTreatHome.y * ScreenRatio::RY() + treatValues.lift);
}

eng::Sprite* BoxView::createTreat() {
    if (treatValues.number < 0) {
        eng::logPrint(eng::LogPriority::Error, kTag,
                      "finished-item counter %d is outside its slots: no treat picture",
                      itemDoneCTR);
        return standInTreat();
    }
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() +
                             pictureName(kTreatPictureFormat, treatValues.number);
    if (!eng::FileUtils::getInstance()->isFileExist(path)) {
        eng::logWrite(eng::LogPriority::Error, kTag, "no treat picture: " + path);
        return standInTreat();
    }
    // The photo was just written under a name used before: drop what the cache holds for it,
    // so the picture is read from the file again.
    eng::TextureCache::getInstance()->removeTextureForKey(path);
    eng::Sprite* sprite = eng::Sprite::create(path);
    // The file can exist and still give no usable image, which shows only once the texture has
    // been loaded.
    if (sprite->getTexture()->isEmpty()) {
        eng::logWrite(eng::LogPriority::Error, kTag, "unreadable treat picture: " + path);
        return standInTreat();
    }
    return sprite;
}
