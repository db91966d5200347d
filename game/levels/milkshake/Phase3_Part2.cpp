/*
 * Lets the player drag three items from a scrolling fridge into a basket and records their ids in
 * SelectedFruit. A touch on a shelf item hides it and puts its larger copy, a child of the layer,
 * under the finger; draggedIndex names that item until the release, when dropItem either fills a
 * slot or sends the copy back. Scrolling is off during a drag and returns by a timer that is
 * restarted at each drop. The third pick brings up the next button, and pickCount then blocks
 * further grabs.
 */
#include "levels/milkshake/Phase3_Part2.h"

#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/core/input/Touch.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/ScrollView.h"
#include "levels/milkshake/MilkshakeState.h"
#include "levels/milkshake/Phase3_Part1.h"
#include "levels/milkshake/Phase3_Part3.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace milkshake;

namespace {

// By fruit id - 1, in the content layer's space (unscaled).
constexpr eng::Vec2 kShelfSpots[Phase3_Part2::kItems] = {
    {172.35f, 1476.95f}, {371.02f, 1485.94f}, {574.69f, 1475.96f}, {165.36f, 1296.25f},
    {365.03f, 1272.29f}, {574.69f, 1270.29f}, {164.36f, 1030.69f}, {350.06f, 1028.69f},
    {537.75f, 1047.66f}, {182.33f, 791.67f},  {358.04f, 799.66f},  {569.69f, 826.61f},
    {181.33f, 600.99f},  {371.02f, 594},      {568.7f, 595.99f},   {198.3f, 380.35f},
    {381, 372.36f},      {577.68f, 358.38f},
};
// Slots 1 to 3 in the basket's own space.
constexpr eng::Vec2 kSlotSpots[3] = {{217.58f, 114.53f}, {117.75f, 109.54f}, {181.64f, 143.49f}};
constexpr eng::Vec2 kBasketBackAt{166.66f, 86.58f};

constexpr float kContentHeight = 1881.0f;
// Half of the content height, so the fridge picture is centred in the scrolled area.
constexpr float kFridgeY = 940.5f;
constexpr float kCopyScale = 1.05f;
constexpr float kSlotScale = 0.7f;
constexpr int kShelfItemZ = 1, kGlassZ = 10, kCopyZ = 10, kBasketZ = 3, kBasketBackZ = -5;
constexpr int kArrowZ = 10, kCelebrationZ = 100;
constexpr float kGrabLift = 60.0f;  // the copy above the finger when taken
constexpr float kDragLift = 90.0f;  // while dragged (tall screens)
constexpr double kScrollAfter = 1.0;
constexpr double kOpeningLock = 1.0;
// Scrolling returns at 0.55 s, before the 0.6 s handed to Touch_Method are over, so no enable
// timer from the last drop is left to fire in the middle of the next drag. Keep the first value
// the larger one.
constexpr double kDropLock = 0.6, kDropScrollAfter = 0.55;
// Just under the 0.5 s flight of the copy, so the picture that stays behind appears before the
// copy is parked and the item never seems to blink out.
constexpr double kSlotShows = 0.49;
constexpr double kCopyJump = 0.5, kCopyBack = 0.5;
constexpr double kShelfBackAfter = 0.3, kShelfBackFade = 0.2;
constexpr double kBurstAfter = 0.45;
constexpr double kNextAfter = 0.6;
constexpr double kNextTapScrollOff = 100.0;

bool oneInFour() {
    // The two low bits give 0 to 3 with equal chance, and one of these four values counts.
    return (eng::arc4random() & 3u) == 1u;
}

}  // namespace

Phase3_Part2::Phase3_Part2()
    : MilkshakeScene([] {
          Values v = milkshakeRow("Phase3_Part2", 0.5);
          v.voiceDelay = 0.5;
          v.updateAtInit = true;
          v.tallScreenFit = false;  // the content layer and the top items take it instead
          return v;
      }()) {}

eng::Vec2 Phase3_Part2::shelfSpot(int k) {
    return k >= 0 && k < kItems ? kShelfSpots[k] : eng::Vec2();
}

eng::Sprite* Phase3_Part2::createBackground() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Sprite* bg = createSprite(this, "fridge_bg.png", win.width / 2, win.height / 2);
    levelBtn->setPosition(60, 950);
    addNavigationSprites(eng::Vec2(715, 10950), eng::Vec2(169, 10950), 100);
    return bg;
}

void Phase3_Part2::Create_PlayArea() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    scrollView = eng::ScrollView::create(eng::Size(win.width, win.height + 2.6f * I5_Height));
    addChild(scrollView);
    scrollView->setDirection(eng::ScrollView::Direction::VERTICAL);
    scrollView->setBounceable(false);
    scrollView->setContentSize(eng::Size(win.width, kContentHeight));
    scrollView->getContainer()->setPositionY(kContainerStartY);
    scrollView->setTouchEnabled(false);
    // The pending timer is removed before a new one is set, here and at the other places that
    // restart it, so an earlier request cannot switch scrolling on too soon.
    unschedule(schedule_selector(Phase3_Part2::scrollEnable));
    scheduleOnce(schedule_selector(Phase3_Part2::scrollEnable), kScrollAfter);
    // Touches must pass through the scroll view, since this layer's own handlers do the picking
    // and dragging.
    scrollView->setSwallowTouches(false);

    contentLayer = eng::Layer::create();
    scrollView->addChild(contentLayer);
    if (isIphone5) {
        contentLayer->setScaleY(0.8f);
        eng::Node* top[] = {levelBtn, navNext, navPrev};
        for (eng::Node* item : top) item->setScaleY(0.8f);
    }
    fridge = createSprite(contentLayer, "p2_s2_fridge.png", win.width / 2, kFridgeY);
    fridgeGlass =
        createSprite(contentLayer, "p2_s2_frige_GLASS.png", win.width / 2, kFridgeY, kGlassZ);

    for (int k = 0; k < kItems; ++k) {
        shelfItems[k] =
            createSprite(contentLayer, shelfPicture(k + 1), kShelfSpots[k], kShelfItemZ);
        // The copies belong to the layer and not to the scrolled content, so they can follow the
        // finger without conversion and pass over the basket, z 10 against 3.
        dragCopies[k] = createSprite(this, formatName("p2_s2_fridge_fruit_used_%d.png", k + 1),
                                     parked(), kCopyZ);
        dragCopies[k]->setScale(kCopyScale);
    }
    // The loop used the plain ids 3 and 5 in the names; these two copies have pictures with other
    // numbers.
    dragCopies[2]->setTexture(dragPicture(3));
    dragCopies[4]->setTexture(dragPicture(5));
    draggedIndex = -1;
    pickCount = 0;

    basket = createSprite(this, "p2_s2_basket_2.png", win.width - 180 - I5_Width, 120, kBasketZ);
    for (int j = 0; j < 3; ++j) {
        // Clears the picks of an earlier visit each time the scene is built; elements 3 to 9 are
        // left as they are.
        SelectedFruit[j] = 0;
        // The z values -1, -2 and -3 put the slots behind the basket's own picture and in front of
        // its back at -5. The picture given here is a filler: opacity 0 means an empty slot, and
        // dropItem sets the real picture.
        basketSlots[j] = createSprite(basket, "p2_s2_fridge_fruit_2.png", kSlotSpots[j], -1 - j);
        basketSlots[j]->setScale(kSlotScale);
        basketSlots[j]->setOpacity(0);
    }
    basketBack = createSprite(basket, "p2_s2_basket_1.png", kBasketBackAt, kBasketBackZ);

    arrow = createSprite(this, "p2_s2_arrow.png", 60, win.height - 280, kArrowZ);
    arrow->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(0.3, eng::Vec2(0, 15)),
                              eng::MoveBy::create(0.3, eng::Vec2(0, -15)), nullptr)));

    addHiddenMenu(eng::Vec2(60, win.height - 60 + 2.6f * I5_Height));
    addHiddenBackArrow(eng::Vec2(160, win.height - 60 + 2.6f * I5_Height));
}

eng::Scene* Phase3_Part2::nextPartScene() {
    return Phase3_Part3::createScene();
}

eng::Scene* Phase3_Part2::previousPartScene() {
    return Phase3_Part1::createScene();
}

void Phase3_Part2::Start_Vocal(float) {
    playLockedOpening("mix up the fruits and vegies as per your choice.mp3", kOpeningLock);
}

void Phase3_Part2::scrollEnable(float) {
    if (scrollView) scrollView->setTouchEnabled(true);
}

void Phase3_Part2::scrollDisable() {
    if (scrollView) scrollView->setTouchEnabled(false);
}

void Phase3_Part2::update(float) {
    // Covers a call that comes before Create_PlayArea has built both nodes.
    if (!scrollView || !arrow) return;
    arrow->setScaleY(scrollView->getContainer()->getPositionY() < kArrowFlipY ? 1.0f : -1.0f);
}

void Phase3_Part2::hideTop() {
    hideUI();
    arrow->setVisible(false);
}

void Phase3_Part2::showTop() {
    showUI();
    arrow->setVisible(true);
}

bool Phase3_Part2::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (isTouched(levelBtn)) {
        const float r = ScreenRatio::R();
        levelBtn->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2, 0.65f * r),
                                                  eng::ScaleTo::create(0.2, 0.8f * r), nullptr));
        tryLevelExit();
    }
    tryShelfItem();
    tryNext();
    return true;
}

bool Phase3_Part2::tryShelfItem() {
    // At most three picks, which also keeps the index into SelectedFruit within 0 to 2. The second
    // test stops another finger from taking an item while one is being dragged.
    if (pickCount > 2 || draggedIndex != -1) return false;
    // Going through world space takes in the scroll offset and the 0.8 height scale of tall
    // screens, so the point can be compared with the items' boxes.
    const eng::Vec2 inContent = contentLayer->convertToNodeSpace(convertToWorldSpace(touchPoint));
    for (int k = 0; k < kItems; ++k) {
        eng::Sprite* item = shelfItems[k];
        // An item with a running action is still coming back to its shelf after a drop and cannot
        // be taken yet.
        if (!item->getBoundingBox().containsPoint(inContent) ||
            item->getNumberOfRunningActions() > 0)
            continue;
        TapSound();
        scrollDisable();
        hideTop();
        draggedIndex = k;
        item->setOpacity(0);
        dragCopies[k]->setPosition(touchPoint + eng::Vec2(0, kGrabLift));
        const int id = k + 1;
        // Ids 2 and 6 speak at every grab. Ids 7 to 12 share one line and the remaining ids
        // another, each played for about one grab in four.
        if (id == 2)
            playVocal("i love it.mp3", 3);
        else if (id == 6)
            playVocal("Nice.mp3", 2);
        else if (id >= 7 && id <= 12) {
            if (oneInFour()) playVocal("hmm tempting.mp3", 0);
        } else if (oneInFour()) {
            playVocal("oh thats really nice.mp3", 0);
        }
        return true;
    }
    return false;
}

bool Phase3_Part2::tryNext() {
    // The button counts only at full opacity, so a tap during its 0.2 s fade in does nothing.
    if (!nextBtn->isVisible() || nextBtn->getOpacity() != 255 || !isTouched(nextBtn)) return false;
    TapSound();
    scrollDisable();
    unschedule(schedule_selector(Phase3_Part2::scrollEnable));
    // The 100 s delay keeps the fridge still while the scene is being left.
    scheduleOnce(schedule_selector(Phase3_Part2::scrollEnable), kNextTapScrollOff);
    Touch_Method(static_cast<float>(kNextTapLock));
    // Ends the endless pulse first, as it would otherwise change the scale at the same time as the
    // press effect.
    nextBtn->stopAllActions();
    nextBtn->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0.1, 0.8f, 0.6f), eng::ScaleTo::create(0.1, 1.0f, 0.8f),
        eng::CallFunc::create([this]() { UINevigate(2); }), nullptr));
    return true;
}

void Phase3_Part2::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (draggedIndex == -1) return;
    const float lift = isIphone5 ? kDragLift : kGrabLift;
    dragCopies[draggedIndex]->setPosition(touchPoint + eng::Vec2(0, lift));
}

void Phase3_Part2::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (draggedIndex == -1) return;
    Touch_Method(static_cast<float>(kDropLock));
    scrollDisable();
    unschedule(schedule_selector(Phase3_Part2::scrollEnable));
    scheduleOnce(schedule_selector(Phase3_Part2::scrollEnable), kDropScrollAfter);
    showTop();
    // dropItem reads draggedIndex, so the index may be cleared only afterwards.
    dropItem();
    draggedIndex = -1;
}

void Phase3_Part2::dropItem() {
    eng::Sprite* copy = dragCopies[draggedIndex];
    eng::Sprite* item = shelfItems[draggedIndex];
    // The copy hangs 60 or 90 units above the finger, so both points are tested and a drop counts
    // when either lies in a slot.
    const eng::Vec2 byCopy = basket->convertToNodeSpace(convertToWorldSpace(copy->getPosition()));
    const eng::Vec2 byFinger = basket->convertToNodeSpace(convertToWorldSpace(touchPoint));
    for (eng::Sprite* slot : basketSlots) {
        const eng::Rect box = slot->getBoundingBox();
        // Full opacity marks a slot as filled. That state is reached 0.49 s after a drop, within
        // the 0.6 s handed to Touch_Method.
        if (slot->getOpacity() == 255 ||
            !(box.containsPoint(byCopy) || box.containsPoint(byFinger)))
            continue;
        if (oneInFour()) playVocal("Some more.mp3", 0);
        const int id = draggedIndex + 1;
        // Stored by order of drops, not by slot: if id 14 goes first into the third slot,
        // SelectedFruit[0] becomes 14 while basketSlots[2] shows it. The same id may be picked
        // again, because its shelf item returns.
        SelectedFruit[pickCount] = id;
        ++pickCount;
        slot->setTexture(basketPicture(id));
        slot->runAction(eng::Sequence::create(eng::DelayTime::create(kSlotShows),
                                              eng::FadeTo::create(0, 255), nullptr));
        // The copy is a child of the layer, so the slot's place is needed in layer space.
        const eng::Vec2 target = positionIn(slot, this);
        playSFX("Fruit put.mp3");
        copy->runAction(eng::Sequence::create(eng::JumpTo::create(kCopyJump, target, 30, 1),
                                              eng::Place::create(parked()), nullptr));
        // The item is back after 0.3 + 0.2 = 0.5 s, and this action blocks a new grab of it until
        // then.
        item->runAction(eng::Sequence::create(eng::DelayTime::create(kShelfBackAfter),
                                              eng::FadeTo::create(kShelfBackFade, 255), nullptr));
        if (ParticleSetup* burst = ParticleSetup::create()) {
            addChild(burst, kCelebrationZ);
            burst->ResetParticle(false, target, kBurstAfter);
        }
        if (pickCount == kPicks) {
            nextBtn->stopAllActions();
            nextBtn->runAction(eng::Sequence::create(
                eng::DelayTime::create(kNextAfter), eng::FadeTo::create(0.2, 255),
                eng::Repeat::create(
                    eng::Sequence::create(eng::ScaleTo::create(0.3, 0.9f, 0.7f),
                                          eng::ScaleTo::create(0.3, 1.0f, 0.8f), nullptr),
                    4294967295u),
                nullptr));
        }
        return;
    }
    const eng::Vec2 shelf = positionIn(item, this);
    copy->runAction(eng::Sequence::create(eng::MoveTo::create(kCopyBack, shelf),
                                          playStep("put tap.mp3"), eng::Place::create(parked()),
                                          nullptr));
    item->runAction(eng::Sequence::create(eng::DelayTime::create(kSlotShows),
                                          eng::FadeTo::create(0, 255), nullptr));
}
