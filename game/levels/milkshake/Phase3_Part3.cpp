/*
 * Drives the cutting step as a chain of timed callbacks. Create_PlayArea builds everything hidden
 * and schedules setTools(1); enterItem then brings in the bowl, a drag over its rim ends in
 * liftOntoBoard, and setTools(2) swaps the lifted item for pieces on the board. From there the
 * knife code counts the strokes and calls setNextTool, which brings the next item or finishes the
 * scene. currentItem ties the steps together: currentId reads the pick through it, and the cut
 * positions, pieces and voices follow from that id. Opacity doubles as state, since only a bowl
 * item or knife at exactly 255 can be grabbed.
 */
#include "levels/milkshake/Phase3_Part3.h"

#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "levels/milkshake/KnifePaths.h"
#include "levels/milkshake/MilkshakeState.h"
#include "levels/milkshake/Phase3_Part2.h"
#include "levels/milkshake/Phase3_Part4.h"
#include "shell/FramedLayout.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace milkshake;

namespace {

constexpr const char* kReader = "Phase3_Part3";

struct ShadowWidth {
    int id;
    float scaleX;
};
// Grouped by width rather than by id, so shadowWidthOf has to search it instead of indexing.
constexpr ShadowWidth kShadowWidths[] = {
    {1, 1.25f}, {3, 1.25f}, {5, 1.25f}, {15, 1.25f}, {2, 2},     {8, 2}, {13, 2}, {16, 2}, {17, 2},
    {18, 2},    {4, 2.2f},  {7, 2.7f},  {9, 2.7f},   {12, 2.7f}, {6, 3}, {10, 3}, {11, 3}, {14, 3},
};

constexpr eng::Vec2 kBackgroundAt{544, 378.25f};
constexpr eng::Vec2 kBoardAt{549, 318.25f};
constexpr eng::Vec2 kBowlAt{542, 141};
constexpr eng::Vec2 kBowlFrontAt{200, 10};
constexpr int kTopZ = 5, kBowlFrontZ = 5, kKnifeZ = 10, kNextZ = 100;
constexpr float kBackgroundScale = 1.3f, kTallBackgroundScaleY = 1.6f;
constexpr float kBoardScaleX = 1.25f, kBoardScaleY = 1.17f;
constexpr float kBowlShadowScale = 1.3f;
constexpr double kFirstStepAfter = 1.0;
constexpr double kOpeningLock = 2.0;
constexpr double kBowlEntryAfter = 0.5, kBowlEntry = 0.7;
constexpr double kHintAfterBoard = 0.2;
// Both are measured in the bowl's own space. With the front at (200, 10), a drag is valid for x
// from 150 to 250 and y from -40 up; above y 60 the item leaves the bowl. The picture is held 60
// above the finger so that it stays visible.
constexpr float kGrabLift = 60, kRim = 50;
// The move onto the board and the wait before setTools(2) both last 0.5 s, so the pieces appear
// just as the lifted picture is parked. Change them together.
constexpr double kLiftLock = 0.5, kOntoBoard = 0.5, kToolsAfterLift = 0.5;
// The sound at 0.49 s falls on the landing at 0.5 s, and the 0.6 s lock covers both.
constexpr double kBackLock = 0.6, kBackSoundAfter = 0.49, kBackToBowl = 0.5;

const char* cutVoiceFor(int id) {
    return isVegetable(id) ? "cut the vegetab;es.mp3" : "Cut the fruit in the even Slices.mp3";
}

}  // namespace

Phase3_Part3::Phase3_Part3()
    : MilkshakeScene([] {
          // The base class takes its settings in its constructor, so the row has to be altered on
          // a copy before it is passed on.
          Values v = milkshakeRow("Phase3_Part3", 0.6, kTopZ);
          v.tallScreenFit = false;  // the framed layout instead
          return v;
      }()) {}

float Phase3_Part3::shadowWidthOf(int id) {
    for (const ShadowWidth& row : kShadowWidths)
        if (row.id == id) return row.scaleX;
    return 1.25f;
}

eng::Sprite* Phase3_Part3::getPiece(int item, int part) const {
    return item >= 0 && item < 3 && part >= 0 && part < kPieceColumns ? pieces[item][part]
                                                                      : nullptr;
}

bool Phase3_Part3::init() {
    // Clears the stored knife before the scene is built; tryKnifeChoice stores the new one.
    setCuttingKnife(0);
    if (!PartScene::init()) return false;
    FramedLayout::apply(this, {}, {levelBtn, navNext, navPrev});
    // background and board are filled while the base init runs, so scaling has to wait until it
    // has succeeded. On a tall screen only the vertical scale goes from 1.3 to 1.6.
    background->setScale(kBackgroundScale);
    if (isIphone5) background->setScaleY(kTallBackgroundScaleY);
    board->setScale(kBoardScaleX, kBoardScaleY);
    return true;
}

eng::Sprite* Phase3_Part3::createBackground() {
    eng::Sprite* bg = createSprite(this, "Bowl_view_Bg.png", kBackgroundAt);
    board = createSprite(this, "Ph_3_Plate.png", kBoardAt);
    const float topRow = 950.0f + 2.6f * I5_Height;
    levelBtn->setPosition(FramedLayout::kLevelButtonX, topRow);
    // Both sprites start 10000 above the top row, far out of view: with I5_Height at 0 the row is
    // y 950 and they sit at y 10950.
    addNavigationSprites(eng::Vec2(958, topRow + 10000), eng::Vec2(244, topRow + 10000), kTopZ);
    return bg;
}

void Phase3_Part3::Create_PlayArea() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    bowl[0] = createSprite(this, "p2_s3_bowl_1.png", kBowlAt);
    // Zero delay and zero duration put the bowl out of view at once, ready for the first enterItem
    // to slide it in.
    exitTool(bowl[0], true, 0, 0);
    const eng::Size bowlSize = bowl[0]->getContentSize();
    for (int i = 0; i < kPicks; ++i) {
        const int id = SelectedFruit[i];
        // An id that fails the check still gets an empty sprite, because tryBowlItem reads bowl[1]
        // to bowl[3] without testing for null.
        eng::Sprite* item = checkFruitId(id, kReader) ? eng::Sprite::create(basketPicture(id))
                                                      : eng::Sprite::create();
        item->setPosition(bowlSize.width / 2, bowlSize.height / 2 - 50);
        // All three items wait at the same spot in the bowl. Opacity 0 hides an item and also
        // keeps it from being grabbed until its turn.
        item->setOpacity(0);
        bowl[0]->addChild(item, i + 1);
        bowl[i + 1] = item;
    }
    bowl[4] = createSprite(bowl[0], "p2_s3_bowl_2.png", kBowlFrontAt, kBowlFrontZ);
    bowlShadow = createSprite(bowl[0], "Common_shedow.png", bowlSize.width / 2, 30, -1);
    bowlShadow->setScale(kBowlShadowScale);

    draggedBowlItem = 0;
    createKniefSelection();
    knifeInUse = eng::Sprite::create("Common_KnifeUse1.png");
    knifeInUse->setPosition(win.width / 2 - 128, win.height / 2 + 128);
    // setPosition places this point of the picture, a fifth from the left and three fifths up, so
    // it is the point that rests on a cut's start and end.
    knifeInUse->setAnchorPoint(eng::Vec2(0.2f, 0.6f));
    knifeInUse->setOpacity(0);
    addChild(knifeInUse, kKnifeZ);
    createHint();

    addHiddenMenu(eng::Vec2(140, win.height - 80 + 2.6f * I5_Height));
    addHiddenBackArrow(eng::Vec2(240, win.height - 80 + 2.6f * I5_Height));
    nextBtn->setPosition(win.width + 150, win.height / 2);
    nextBtn->setLocalZOrder(kNextZ);

    currentItem = 0;
    knifeChoice = 0;
    scheduleOnce([this](float) { setTools(1); }, kFirstStepAfter, "toolSet");
}

eng::Scene* Phase3_Part3::nextPartScene() {
    return Phase3_Part4::createScene();
}

eng::Scene* Phase3_Part3::previousPartScene() {
    return Phase3_Part2::createScene();
}

void Phase3_Part3::Start_Vocal(float) {
    playLockedOpening("hmmm add some pieces of fruits.mp3", kOpeningLock);
}

// currentItem counts from 1 and the array from 0. Before the first item the result is 0.
int Phase3_Part3::currentId() const {
    return currentItem >= 1 && currentItem <= kPicks ? SelectedFruit[currentItem - 1] : 0;
}

// --- step driver -------------------------------------------------------------------------

void Phase3_Part3::setTools(int step) {
    // The numbers name actions and don't run in time order: step 2 follows the lifting of each
    // item, whichever one it is.
    switch (step) {
        case 1:
            enterItem(1);
            break;
        case 3:
            enterItem(2);
            break;
        case 4:
            enterItem(3);
            break;
        case 2:
            setFruit();
            scheduleOnce(
                [this](float) {
                    // knifeChoice is 0 only until the first choice, so the popup opens for the
                    // first item cut and later items go straight to the guides.
                    if (knifeChoice != 0)
                        setHint();
                    else
                        openKniefSelection();
                },
                kHintAfterBoard, "hintSet");
            break;
        default:
            break;
    }
}

// A failing id is passed over by a mutual call with setNextTool. It ends because currentItem is
// raised first: with bad ids in places 1 and 2 the calls run 1, 2, 3, and if the third fails as
// well the scene completes.
void Phase3_Part3::enterItem(int n) {
    currentItem = n;
    if (!checkFruitId(currentId(), kReader)) {
        setNextTool();
        return;
    }
    enterTool(bowl[0], true, static_cast<float>(kBowlEntryAfter), static_cast<float>(kBowlEntry));
    bowl[n]->setOpacity(255);
}

void Phase3_Part3::setNextTool() {
    if (currentItem < kPicks)
        enterItem(currentItem + 1);
    else
        ViewCompelete();
}

void Phase3_Part3::setFruit() {
    const int id = currentId();
    cutsDone = 0;
    wholeItems = wholeItemsOf(id);
    // The count has two meanings. Several whole items need one cut each, so three items give 3. A
    // single item stores its number of pieces, which is one more than its cuts: 5 pieces give 5
    // but are done after 4 strokes. setHint and completeCut take off that one.
    cutsNeeded = wholeItems != 1 ? wholeItems : piecesOf(id);
    if (eng::arc4random() % 5 == 1) playVocal(cutVoiceFor(id), 0);
    const int parts = piecesOf(id);
    for (int i = 0; i < wholeItems && i < 3; ++i) {
        const eng::Vec2 place = getPositionOnWood(id, i + 1);
        for (int j = 0; j < parts && j < kPieceColumns; ++j) {
            // Pieces that slid off stay in the array until their place is filled again. An item
            // with fewer rows or columns leaves older pointers behind, so loops must go by
            // wholeItems and parts, not by a null test.
            if (pieces[i][j]) pieces[i][j]->removeFromParent();
            pieces[i][j] = createSprite(this, piecePicture(id, j + 1), place);
            pieces[i][j]->setAnchorPoint(eng::Vec2(0.5f, 0));
        }
        eng::Sprite* first = pieces[i][0];
        // As a child of the first piece, the shadow slides off the board with it and needs no
        // clean-up of its own.
        eng::Sprite* shadow =
            createSprite(first, "Common_shedow.png", first->getContentSize().width / 2, 20, -1);
        shadow->setOpacity(100);
        shadow->setScaleX(shadowWidthOf(id));
        if (id == 14) shadow->setScaleY(2);
    }
}

void Phase3_Part3::ViewCompelete() {
    eng::SimpleAudioEngine::getInstance()->stopEffect(vocalId);
    vocalPlayed[0] = true;
    Touch_Method(0);
    pulseNextButton(0);
}

// --- touches -----------------------------------------------------------------------------

bool Phase3_Part3::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // The items and the bowl's front are children of the bowl, so hits are tested in its space and
    // stay right wherever the bowl stands.
    bowlTouch = bowl[0]->convertToNodeSpace(convertToWorldSpace(touchPoint));
    tryKnifeChoice();
    if (knifePopupOpen) return true;
    tryLevelExit();
    if (isTouched(knifeInUse) && knifeInUse->getOpacity() == 255) {
        knifeHeld = true;
        strokeStart = touchPoint;
    }
    tryBowlItem();
    tryNextButton();
    return true;
}

void Phase3_Part3::onTouchesMoved(eng::Touch* touch, eng::Event* event) {
    readTouch(touch);
    bowlTouch = bowl[0]->convertToNodeSpace(convertToWorldSpace(touchPoint));
    if (knifeHeld) {
        // Only downward movement cuts. From a start at y 400, y 395 is too little and waits; y 388
        // runs one step and becomes the new start; moving on to y 389 gives -1, which ends the
        // stroke until the knife is touched again.
        const float d = strokeStart.y - touchPoint.y;
        if (d < 1) {
            onTouchesEnded(touch, event);
        } else if (d > 10) {
            strokeStart = touchPoint;
            kniefAction();
        }
    }
    if (draggedBowlItem != 0) dragBowlItem();
}

// Also called early, from onTouchesMoved. Knife and item are both released here, so the real lift
// of the finger afterwards finds nothing left to do.
void Phase3_Part3::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    bowlTouch = bowl[0]->convertToNodeSpace(convertToWorldSpace(touchPoint));
    if (knifeHeld) {
        knifeHeld = false;
        strokeStart = noStroke();
    }
    if (draggedBowlItem != 0) bowlFruitTouchEnd();
}

bool Phase3_Part3::tryBowlItem() {
    if (draggedBowlItem != 0) return false;
    for (int n = 1; n <= kPicks; ++n) {
        eng::Sprite* item = bowl[n];
        // Items not yet shown (0) and already used (254) are skipped. A used item looks solid but
        // has left the bowl, so its box is no longer in the space of bowlTouch.
        if (item->getOpacity() != 255 || !item->getBoundingBox().containsPoint(bowlTouch)) continue;
        TapButtonSound();
        draggedBowlItem = n;
        item->setPosition(bowlTouch + eng::Vec2(0, kGrabLift));
        return true;
    }
    return false;
}

void Phase3_Part3::dragBowlItem() {
    const eng::Vec2 front = bowl[4]->getPosition();
    const eng::Vec2 p = bowlTouch;
    // Leaving at the sides or the bottom is tested first, so a finger that is high but more than
    // 50 to one side returns the item instead of lifting it.
    if (p.y < front.y - kRim || p.x < front.x - kRim || p.x > front.x + kRim) {
        bowlFruitTouchEnd();
    } else if (p.y <= front.y + kRim) {
        bowl[draggedBowlItem]->setPosition(p + eng::Vec2(0, kGrabLift));
    } else {
        liftOntoBoard();
    }
}

void Phase3_Part3::liftOntoBoard() {
    Touch_Method(static_cast<float>(kLiftLock));
    eng::Sprite* item = bowl[draggedBowlItem];
    // The item joins the layer before it moves: the target is the board's position in layer
    // coordinates, and the leaving bowl must not carry the item along.
    reparentInPlace(item, this, item->getLocalZOrder());
    item->runAction(eng::Sequence::create(eng::MoveTo::create(kOntoBoard, board->getPosition()),
                                          eng::Place::create(parked()), nullptr));
    item->setOpacity(kUsed);
    playSFX("Fruit put.mp3");
    exitTool(bowl[0], true, 0, 0);
    scheduleOnce([this](float) { setTools(2); }, kToolsAfterLift, "toolSet");
    draggedBowlItem = 0;
}

void Phase3_Part3::bowlFruitTouchEnd() {
    Touch_Method(static_cast<float>(kBackLock));
    scheduleOnce([](float) { playSFX("put tap.mp3"); }, kBackSoundAfter, "fds");
    bowl[draggedBowlItem]->runAction(
        eng::MoveTo::create(kBackToBowl, bowl[4]->getPosition() + eng::Vec2(0, 10)));
    draggedBowlItem = 0;
}
