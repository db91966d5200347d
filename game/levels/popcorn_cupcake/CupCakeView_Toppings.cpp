/*
 * Decorates the cakes panel by panel. setDecorationView turns the tray into the plate and shows
 * the first panel; tryPanelItem picks an item, dragTopping moves its copy and passes a contact
 * point to putIcing, shake or putOnTop, and sendCopyHome returns it. When both cups are served the
 * next button appears, and UINevigate goes on to the following panel or, after the donuts, to
 * startFinish. decorationPanel and toppingItem, both counted from 0, say what is in hand, with -1
 * for nothing. The tags and opacities of the layers record what each cake carries.
 */
#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "levels/popcorn_cupcake/CupCakeView.h"
#include "levels/popcorn_cupcake/CupCakeViewOvenTables.h"
#include "levels/popcorn_cupcake/CupCakeViewPlaces.h"
#include "levels/popcorn_cupcake/CupCakeViewToppingTables.h"
#include "toolkit/AssetName.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace cupcake;

namespace {

// Used both to place the button and to test whether it is in place, so the two results match
// exactly.
eng::Vec2 topNextShown() {
    return eng::Vec2(kTopNextShown.x, kTopNextShown.y + 2.6f * I5_Height);
}

// A drop area of the cake's space, measured from the icing layer's position.
eng::Rect areaAt(const eng::Vec2& at, const DropArea& area) {
    // The area is shifted sideways by dx and reaches upward from the icing's own height. With the
    // icing at (100, 80), a dx of -40, a width of 80 and a height of 60, it covers x from 60 to
    // 140 and y from 80 to 140.
    return eng::Rect(at.x + area.dx, at.y, area.width, area.height);
}

}  // namespace

// --- the build -------------------------------------------------------------------------------

void CupCakeView::createDecorationView() {
    for (int p = 0; p < kPanels; ++p) {
        const PanelRow& row = kPanelRows[p];
        eng::Sprite* panel =
            createSprite(this, kPanelPicture, eng::Vec2(kPanelParkedX, panelY()), kPanelZ);
        panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        toppingPanels.emplace_back(panel);
        for (int i = 0; i < kItems; ++i) {
            eng::Sprite* item =
                createSprite(panel, assetName(row.item, i + 1), plain(row.places[i]));
            item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            panelItems[p].emplace_back(item);
            // Each item has a copy under the same indexes. The copy belongs to the layer, so it
            // can take the touch point as its position and travel beyond the panel.
            toppingCopies[p].emplace_back(
                createSprite(this, assetName(row.copy, i + 1), plain(kParking), kCopyZ));
        }
    }
}

// --- the stage -------------------------------------------------------------------------------

void CupCakeView::setDecorationView() {
    Touch_Method(kPanelSwitchLock);
    // Besides clearing the view, this makes tryOven refuse further touches.
    ovenGroup->setPositionX(kOvenAway);
    // The offset is added to the present position, so a second call would shift the cups again.
    for (int k = 0; k < kCups; ++k)
        cup(k, kShadow)->setPosition(cup(k, kShadow)->getPosition() + plain(kShadowOnPlate));
    ToolEntrySound();
    tray->setLocalZOrder(kPlateZ);
    // The tray's sprite itself becomes the plate, so the cups stay on it as its children.
    tray->setTexture(kPlatePicture);
    tray->runAction(eng::MoveTo::create(kPlateRise, plain(kPlate)));
    ::playVocal(this, kToppingsVoice);
    setDecorationPanel(1);
}

// Takes the panel number from 1. Any number outside 1 to kPanels, such as the 0 passed by tryEat,
// just parks the panels and leaves decorationPanel as it was.
void CupCakeView::setDecorationPanel(int n) {
    Touch_Method(kPanelSwitchLock);
    for (const auto& panel : toppingPanels)
        panel->runAction(eng::MoveTo::create(kPanelMove, eng::Vec2(kPanelParkedX, panelY())));
    if (n >= 1 && n <= kPanels) {
        const PanelRow& row = kPanelRows[n - 1];
        if (row.voice) ::playVocal(this, row.voice);
        ToolEntrySound();
        decorationPanel = n - 1;
        // The wanted panel has been sent to its parking place as well. The delay lets that move
        // end first, or two moves would pull on the same sprite at once.
        toppingPanels[n - 1]->runAction(eng::Sequence::create(
            eng::DelayTime::create(kPanelMove),
            eng::MoveTo::create(kPanelMove, eng::Vec2(kPanelShownX, panelY())), nullptr));
    }
    toppingItem = -1;
}

// --- picking and dragging --------------------------------------------------------------------

bool CupCakeView::tryPanelItem() {
    // No panel has been shown yet, so there is no valid index to look up.
    if (decorationPanel == -1) return false;
    const eng::Vec2 p = fromLayer(toppingPanels[decorationPanel].get(), touchPoint);
    for (int i = 0; i < kItems; ++i) {
        eng::Sprite* item = panelItems[decorationPanel][i].get();
        if (!item->getBoundingBox().containsPoint(p)) continue;
        TapButtonSound();
        toppingItem = i;
        // On screen it leaves the panel with the finger.
        item->setOpacity(0);
        toppingCopies[decorationPanel][i]->setPosition(touchPoint);
        setIndication(kToppingHint);
        // The first shake over a cup after this pick-up celebrates.
        if (decorationPanel == kSprinkles) bottomPanel->stopAllActions();
        return true;
    }
    return false;
}

void CupCakeView::dragTopping() {
    hideUI();
    eng::Sprite* copy = toppingCopies[decorationPanel][toppingItem].get();
    copy->setPosition(touchPoint);
    const eng::Size s = copy->getContentSize();
    // The point that touches the cake, in the layer's space. With a copy of 100 by 120 and the
    // finger at (300, 400), the icing cone works at its lower left corner, (250, 340); the
    // sprinkle shaker works at x 350, and at y 340 less kSprinkleDrop.
    eng::Vec2 q;
    switch (decorationPanel) {
        case kIcing:
            q = touchPoint - eng::Vec2(s.width / 2, s.height / 2);
            break;
        case kSprinkles:
            q = touchPoint + eng::Vec2(s.width / 2, -(s.height / 2 + kSprinkleDrop));
            break;
        default:
            // Fruit and donuts are held above the finger, and the raised place is also the one
            // tested.
            copy->setPositionY(touchPoint.y + kFruitCopyLift);
            q = copy->getPosition();
            break;
    }
    // A point over both cups serves cup 0, then cup 1, in the same event.
    for (int k = 0; k < kCups; ++k) {
        switch (decorationPanel) {
            case kIcing:
                putIcing(k, q);
                break;
            case kSprinkles:
                shake(k, q);
                break;
            default:
                // A put ends the drag: cup 1 is not tried with the item let go.
                if (putOnTop(k, q)) return;
                break;
        }
    }
}

// Puts the held icing on cup k if q lies over it. This runs for every movement of the drag, so the
// tag remembers which cone was used and keeps the same icing from being put on again and again.
void CupCakeView::putIcing(int k, const eng::Vec2& q) {
    eng::Sprite* icing = icingLayers[k].get();
    if (!areaAt(icing->getPosition(), kIcingArea).containsPoint(fromLayer(cup(k, kCake), q)))
        return;
    setIndication(kNoHint);
    // The cone stays in the hand; another cone on an iced cup replaces the icing.
    if (icing->getTag() != toppingItem) {
        Appriciation(this);
        playSFX(kIcingSound);
        icing->setTag(toppingItem);
        icing->setScale(0);
        icing->setTexture(assetName(kPanelRows[kIcing].layer, toppingItem + 1));
        toolBurst(icing, centreOf(icing), kIcingBurstDelay);
        PutSound();
        icing->setOpacity(255);
        icing->runAction(eng::ScaleTo::create(kIcingGrow, 1.0f));
    }
    // Tested even when nothing new was put on; showTopNextButton ignores the repeats.
    if (icingLayers[0]->getOpacity() != 0 && icingLayers[1]->getOpacity() != 0) showTopNextButton();
}

bool CupCakeView::shake(int k, const eng::Vec2& q) {
    eng::Sprite* icing = icingLayers[k].get();
    eng::Sprite* shaker = toppingCopies[kSprinkles][toppingItem].get();
    if (!areaAt(icing->getPosition(), kSprinkleArea).containsPoint(fromLayer(cup(k, kCake), q)))
        return false;
    // The running shake is the only guard against over-fast sprinkling.
    if (shaker->getNumberOfRunningActions() > 0) return false;
    Appriciation(this);
    playSFX(kShakeSound);
    setIndication(kNoHint);
    // Out and back by the same amount, so the shake itself leaves the shaker where it was.
    shaker->runAction(eng::Sequence::create(eng::MoveBy::create(kShakeOut, plain(kShakeNudge)),
                                            eng::MoveBy::create(kShakeBack, -plain(kShakeNudge)),
                                            nullptr));
    for (int n = 0; n < kSprinklesPerShake; ++n) throwSprinkle(k, q + plain(kSprinkleStart));
    // Replaces the cone number that putIcing kept in this tag. The panels advance in one
    // direction, so that number is no longer needed.
    icing->setTag(kShakeStarted);
    // The mould panel, long out of view, times the celebration: once per pick-up.
    if (bottomPanel->getNumberOfRunningActions() == 0) {
        // This wait on the panel blocks another burst while it runs; tryPanelItem stops it, so the
        // next pick-up can have its own.
        bottomPanel->runAction(eng::DelayTime::create(kCelebrationGuard));
        toolBurst(icing, centreOf(icing), kIcingBurstDelay);
    }
    if (icingLayers[0]->getTag() == kShakeStarted && icingLayers[1]->getTag() == kShakeStarted)
        showTopNextButton();
    return true;
}

void CupCakeView::throwSprinkle(int k, const eng::Vec2& start) {
    eng::Sprite* icing = icingLayers[k].get();
    const int spot = static_cast<int>(eng::arc4random() % kSprinkleSpots);
    // The first shaker has two pictures for its sprinkles, picked at random; the others have
    // variant 0.
    const int variant = toppingItem == 0 ? static_cast<int>(eng::arc4random() % 2) : 0;
    const int z = toppingCopies[kSprinkles][toppingItem]->getLocalZOrder() + 1;
    eng::Sprite* sprinkle =
        createSprite(this, assetName(kSprinkleFormat, toppingItem + 1, variant), start, z);
    const eng::Vec2 landing = plain(kSprinkleSpotTable[spot]);
    // The divisor equals the largest draw, so both ends can occur: a draw of 0 gives the shortest
    // flight, the largest draw the shortest plus the whole span.
    const double flight =
        kSprinkleMinFlight + kSprinkleFlightSpan * (eng::arc4random() / 4294967295.0);
    // Each landing only moves its own sprite into the icing, in whatever order they land.
    sprinkle->runAction(
        eng::Sequence::create(eng::JumpTo::create(flight, toLayer(icing, landing), 0, 1),
                              eng::CallFunc::create([sprinkle, icing, landing] {
                                  PutSound();
                                  // As a child of the icing, the sprinkle belongs to the cup and
                                  // is drawn with it when photographCup visits the cup's base. The
                                  // landing place is in the icing's space, so it is set after the
                                  // change of parent.
                                  reparent(sprinkle, icing, sprinkle->getLocalZOrder());
                                  sprinkle->setPosition(landing);
                              }),
                              nullptr));
}

// Puts the held fruit or donut on cup k. Returns true if it was put there, and false if q misses
// the icing or the cup already has this very item; the drag then goes on.
bool CupCakeView::putOnTop(int k, const eng::Vec2& q) {
    const eng::Sprite* icing = icingLayers[k].get();
    if (!icing->getBoundingBox().containsPoint(fromLayer(cup(k, kCake), q))) return false;
    const bool fruit = decorationPanel == kFruit;
    SpriteList& layers = fruit ? fruitLayers : donutLayers;
    eng::Sprite* layer = layers[k].get();
    Appriciation(this);
    setIndication(kNoHint);
    // Kept in a variable because the layer's tag is about to change, and letting go of the item
    // clears toppingItem before the return.
    const bool put = layer->getTag() != toppingItem;
    if (put) {
        playSFX(kFruitSound);
        layer->setTag(toppingItem);
        layer->setScale(0);
        layer->setTexture(assetName(kPanelRows[decorationPanel].layer, toppingItem + 1));
        toolBurst(layer, centreOf(layer), kFruitBurstDelay);
        layer->setOpacity(255);
        layer->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::ScaleTo::create(kFruitGrow, 1.0f),
                               eng::JumpBy::create(kFruitGrow, eng::Vec2(0, 0), kFruitJump, 1),
                               nullptr),
            eng::CallFunc::create([] { PutSound(); }), nullptr));
        eng::Sprite* copy = toppingCopies[decorationPanel][toppingItem].get();
        // Transparent, the copy travels back unseen and without sound. The delay before it shows
        // again has to outlast kHomeTime, or sendCopyHome would find it visible and play the sound
        // of an arrival.
        copy->setOpacity(0);
        copy->runAction(eng::Sequence::create(eng::DelayTime::create(kCopyBack),
                                              eng::FadeTo::create(0, 255), nullptr));
        // The put lets go of the item: it goes back to the panel.
        toolTouchEnd();
    }
    if (layers[0]->getOpacity() != 0 && layers[1]->getOpacity() != 0) showTopNextButton();
    return put;
}

void CupCakeView::sendCopyHome() {
    setIndication(kNoHint);
    Touch_Method(kHomeLock);
    // Both sprites are looked up first, as toppingItem is cleared at the end while their actions
    // are still running.
    eng::Sprite* item = panelItems[decorationPanel][toppingItem].get();
    eng::Sprite* copy = toppingCopies[decorationPanel][toppingItem].get();
    if (copy->getOpacity() != 0) ToolBackSound();
    copy->runAction(eng::Sequence::create(eng::MoveTo::create(kHomeTime, inLayer(item)),
                                          eng::MoveTo::create(0, plain(kParking)), nullptr));
    // The item shows again just when the copy reaches it and jumps to its parking place, so the
    // two look like one thing.
    item->runAction(eng::Sequence::create(eng::DelayTime::create(kHomeTime),
                                          eng::FadeTo::create(0, 255),
                                          eng::CallFunc::create([copy] {
                                              if (copy->getOpacity() != 0) PutSound();
                                          }),
                                          nullptr));
    toppingItem = -1;
}

// Moves a hint marker over each cup that still lacks what the current panel offers. The marker of
// a cup already served is not touched here.
void CupCakeView::showToppingMarkers() {
    for (int k = 0; k < kCups; ++k) {
        const eng::Sprite* icing = icingLayers[k].get();
        eng::Vec2 at = toLayer(cup(k, kCake), centreOf(icing));
        bool lacking = false;
        switch (decorationPanel) {
            case kIcing:
                lacking = icing->getOpacity() != 255;
                break;
            case kSprinkles:
                lacking = icing->getTag() != kShakeStarted;
                break;
            case kFruit:
                at.y += kFruitMarkerLift;
                lacking = fruitLayers[k]->getOpacity() != 255;
                break;
            default:
                break;  // the donut panel shows no marker
        }
        if (lacking) (k == 0 ? hintMarker1 : hintMarker2)->setPosition(at);
    }
}

// --- the next button -------------------------------------------------------------------------

bool CupCakeView::isTopNextButtonShown() const {
    // Shown means standing in its place; UINevigate parks it, so each panel offers it anew.
    return toppingNextButton->getPosition() == topNextShown();
}

void CupCakeView::showTopNextButton() {
    // The callers ask again during a drag; without this test, each call would add another endless
    // pulse to the button.
    if (isTopNextButtonShown()) return;
    toppingNextButton->setPosition(topNextShown());
    toppingNextButton->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(kTopNextPulse, kTopNextPulseLow),
                              eng::ScaleTo::create(kTopNextPulse, 1.26f), nullptr)));
}

bool CupCakeView::tryTopNextButton() {
    eng::Sprite* next = toppingNextButton;
    if (!isTouched(next) || !next->isVisible() || next->getOpacity() != 255) return false;
    TapSound();
    Touch_Method(kTopNextTapLock);
    // Ends the endless pulse, which would otherwise work against the squash on the same scale.
    next->stopAllActions();
    next->runAction(eng::Sequence::create(
        eng::ScaleTo::create(kTopNextSquash, kTopNextSquashScale, kTopNextSquashScale),
        eng::ScaleTo::create(kTopNextSquash, 1.0f, 1.0f),
        eng::CallFunc::create([this] { UINevigate(2); }), nullptr));
    return true;
}

void CupCakeView::UINevigate(int code) {
    // Comes before the panel change, so that the sounds started there are not cut off.
    eng::SimpleAudioEngine::getInstance()->stopAllEffects();
    // Touch back at the next frame, in place of the next button's long lock.
    Touch_Method(0);
    // Any other code merely stops the effects and gives touch back.
    if (code != 2) return;
    toppingNextButton->setPosition(plain(kParking));
    // One is added to reach the next panel and one because setDecorationPanel counts from 1: from
    // panel 0 it gets 2, which it stores as 1. The donut panel is the last and leads to the
    // finish.
    if (decorationPanel >= kIcing && decorationPanel < kDonut)
        setDecorationPanel(decorationPanel + 2);
    else if (decorationPanel == kDonut)
        startFinish();
}
