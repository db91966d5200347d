/*
 * Covers the two stages before the oven: giving both cups a mould and filling them from the piping
 * bag. createPlateView builds the sprites, and setPlateView slides the tray and the mould panel
 * in. A touch goes through tryMouldCup and dragMould until dropMould has served both cups, which
 * brings in the bag; tryBag, dragBag and pipe then do the filling, and the second filled cup leads
 * to setOvanView. Progress is kept in the sprites themselves: a visible shadow means a cup has its
 * mould, the kFilled tag means a cake is piped, and the bag's opacity and tag tell whether it is
 * snapped and to which cup.
 */
#include "app/GameState.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "levels/popcorn_cupcake/CupCakeView.h"
#include "levels/popcorn_cupcake/CupCakeViewPlaces.h"
#include "levels/popcorn_cupcake/CupCakeViewTables.h"
#include "levels/popcorn_cupcake/CupCakeViewToppingTables.h"
#include "toolkit/AssetName.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace cupcake;

// --- the build -------------------------------------------------------------------------------

void CupCakeView::createPlateView() {
    tray = createSprite(this, kTrayPicture, plain(kTrayStart));
    // The negative order draws the base behind the tray, its parent.
    trayBase = createSprite(tray, kTrayBasePicture, centreOf(tray), -1);

    for (int c = 0; c < kCups; ++c) {
        // The shadow is the root of a whole cup: cake and mould are its children, so they stay
        // hidden with it until dropMould shows it.
        eng::Sprite* shadow = createSprite(tray, kShadowPicture, eng::Vec2(0, 0));
        shadow->setVisible(false);
        shadow->setPosition(plain(kShadowInTray[c]));
        const eng::Vec2 centre = centreOf(shadow);
        eng::Sprite* cake =
            createSprite(shadow, kRawCakePicture, centre + plain(kCakeInShadow), kCakeZ);
        // Has to be below 1: dragBag takes a cake at scale 1 or more as already filled, and pipe
        // grows it to exactly 1.
        cake->setScale(kRawCakeScale);
        // Mould 1 is just a starting picture for both halves; dropMould sets the chosen one before
        // the cup is shown.
        eng::Sprite* back = createSprite(shadow, assetName(kMouldPictureFormat, 1, 0),
                                         centre + plain(kMouldInShadow), kMouldBackZ);
        eng::Sprite* front = createSprite(shadow, assetName(kMouldPictureFormat, 1, 1),
                                          centre + plain(kMouldInShadow), kMouldFrontZ);
        cupParts[c] = {shadow, cake, back, front};
    }
    for (int c = 0; c < kCups; ++c) {
        eng::Sprite* cake = cup(c, kCake);
        const eng::Vec2 centre = centreOf(cake);
        // Icing, donut and fruit hang on the cake, so they move and grow with it when it is
        // filled.
        eng::Sprite* icing = createSprite(cake, kIcingLayerPicture, centre);
        icing->setAnchorPoint(plain(kIcingAnchor));
        eng::Sprite* donut =
            createSprite(cake, kDonutLayerPicture, centre + eng::Vec2(0, kDonutLayerLift));
        // Anchored at the middle of its bottom edge, so that the growth from scale 0 in putOnTop
        // rises from the cake instead of spreading around a centre.
        donut->setAnchorPoint(eng::Vec2(0.5f, 0));
        eng::Sprite* fruit =
            createSprite(cake, kFruitLayerPicture, centre + eng::Vec2(0, kFruitLayerLift));
        fruit->setAnchorPoint(eng::Vec2(0.5f, 0));
        // Opacity 0 also means that nothing has been put on yet; the topping stage reads it to
        // decide when both cups are done.
        for (eng::Sprite* layer : {icing, donut, fruit}) layer->setOpacity(0);
        icingLayers.emplace_back(icing);
        donutLayers.emplace_back(donut);
        fruitLayers.emplace_back(fruit);
    }

    bottomPanel = createSprite(this, kPanelPicture, eng::Vec2(kPanelParkedX, panelY()), kPanelZ);
    bottomPanel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Counts from 1 for the picture names, hence k - 1 for the place. The waits before and after
    // the pulse add up to six steps for any k, which keeps the cups in rhythm: cup 1 waits one
    // step and then five, cup 4 waits four and then two. More than six moulds would make the
    // second wait negative.
    for (int k = 1; k <= kMoulds; ++k) {
        eng::Sprite* mould =
            createSprite(bottomPanel, assetName(kMouldCupFormat, k), plain(kMouldHomes[k - 1]));
        // Each cup pulses a tenth of a second after the one above: a ripple once a second.
        mould->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::DelayTime::create(kRippleStep * k),
                                  eng::ScaleTo::create(kRipplePulse, kRippleScale),
                                  eng::ScaleTo::create(kRipplePulse, 1.0f),
                                  eng::DelayTime::create(kRippleStep * (6 - k)), nullptr)));
        mouldCups.emplace_back(mould);
    }

    eng::Sprite* bag = createSprite(this, kBagPictures[0], plain(kBagStart), kBagZ);
    bag->setRotation(kBagRotation);
    pipingBag.emplace_back(bag);
    // The other parts are children of part 0, so moving or turning that one carries the whole bag.
    // pipe reaches as far as part 4, so there must be at least five.
    for (int i = 1; i < kBagParts; ++i)
        pipingBag.emplace_back(createSprite(bag, kBagPictures[i], centreOf(bag)));
}

// --- the mould stage -------------------------------------------------------------------------

void CupCakeView::setPlateView() {
    Touch_Method(kPlateLock);
    // The bowl and the tray are moved by the same distance in the same time, so one leaves as the
    // other comes in.
    for (const auto& layer : bowlLayers)
        layer->runAction(eng::MoveBy::create(kPlateSlide, eng::Vec2(-kTraySlide, 0)));
    ToolExitSound();
    ToolEntrySound();
    ::playVocal(this, kMouldVoice);
    tray->runAction(eng::MoveBy::create(kPlateSlide, eng::Vec2(-kTraySlide, 0)));
    bottomPanel->runAction(eng::MoveTo::create(kPlateSlide, eng::Vec2(kPanelShownX, panelY())));
}

// Picks up the first mould whose box holds the finger. A mould already used is back on the panel
// by then, so both cups can get the same kind.
bool CupCakeView::tryMouldCup() {
    const eng::Vec2 p = fromLayer(bottomPanel, touchPoint);
    for (int m = 0; m < kMoulds; ++m) {
        eng::Sprite* mould = mouldCups[m].get();
        if (!mould->getBoundingBox().containsPoint(p)) continue;
        setIndication(kMouldHint);
        TapButtonSound();
        // Stays set during the drag and tells dragMould which cup to move; sendMouldHome clears
        // it.
        heldMould = m;
        mould->setLocalZOrder(kMouldHeldZ);
        mould->setTexture(assetName(kMouldCupHeldFormat, m + 1));
        return true;
    }
    return false;
}

bool CupCakeView::dragMould() {
    hideUI();
    eng::Sprite* mould = mouldCups[heldMould].get();
    mould->setPosition(fromLayer(bottomPanel, touchPoint));
    // The mould lives in the panel's space and the cups' shadows in the tray's, so the point goes
    // through world space before the boxes are tested.
    const eng::Vec2 p =
        tray->convertToNodeSpace(bottomPanel->convertToWorldSpace(mould->getPosition()));
    // Cup 0 first where the two overlap; a cup that has its mould takes no other.
    for (int c = 0; c < kCups; ++c) {
        eng::Sprite* shadow = cup(c, kShadow);
        if (shadow->isVisible() || !shadow->getBoundingBox().containsPoint(p)) continue;
        dropMould(heldMould, c);
        return true;
    }
    return false;
}

void CupCakeView::dropMould(int m, int c) {
    eng::Sprite* shadow = cup(c, kShadow);
    PutSound();
    Appriciation(this);
    toolBurst(shadow, centreOf(shadow));
    cup(c, kMouldBack)->setTexture(assetName(kMouldPictureFormat, m + 1, 0));
    cup(c, kMouldFront)->setTexture(assetName(kMouldPictureFormat, m + 1, 1));
    // Shown after both halves have their pictures. From here on dragMould passes over this cup.
    shadow->setVisible(true);
    // Transparent, it goes home without a sound and shows again on arrival.
    mouldCups[m]->setOpacity(0);
    toolTouchEnd();
    // The first mould ends here; the stage moves on when both cups have theirs.
    if (!cup(0, kShadow)->isVisible() || !cup(1, kShadow)->isVisible()) return;

    // Comes after toolTouchEnd, so that this lock is the last one set and not the shorter business
    // of a mould going home.
    Touch_Method(kBothMouldsLock);
    bottomPanel->runAction(eng::Sequence::create(
        eng::DelayTime::create(kBagComesAfter),
        eng::MoveBy::create(kPanelSink, eng::Vec2(0, -2.6f * I5_Height - kPanelSinkBy)), nullptr));
    // Waits as long as the panel does, so the bag comes in while the panel sinks.
    pipingBag[0]->runAction(
        eng::Sequence::create(eng::DelayTime::create(kBagComesAfter), eng::CallFunc::create([this] {
                                  ToolEntrySound();
                                  ::playVocal(this, kBagVoice);
                              }),
                              eng::MoveBy::create(kPlateSlide, eng::Vec2(-kTraySlide, 0)),
                              eng::CallFunc::create([this] { setIndication(kBagHint); }), nullptr));
}

void CupCakeView::sendMouldHome(int m) {
    eng::Sprite* mould = mouldCups[m].get();
    setIndication(kNoHint);
    Touch_Method(kHomeLock);
    mould->setLocalZOrder(kMouldHomeZ);
    if (mould->getOpacity() != 0) ToolBackSound();
    mould->runAction(eng::Sequence::create(
        eng::MoveTo::create(kHomeTime, plain(kMouldHomes[m])), eng::CallFunc::create([this, m] {
            // Opacity 0 marks a mould that was dropped on a cup. The sound is decided before the
            // opacity is restored, or every return would be heard.
            eng::Sprite* cupOnPanel = mouldCups[m].get();
            if (cupOnPanel->getOpacity() != 0) PutSound();
            cupOnPanel->setOpacity(255);
            cupOnPanel->setTexture(assetName(kMouldCupFormat, m + 1));
        }),
        nullptr));
    // Cleared at once and not on arrival; the callback carries its own m and does not need it.
    heldMould = -1;
}

// --- the piping bag --------------------------------------------------------------------------

bool CupCakeView::tryBag() {
    eng::Sprite* bag = pipingBag[0].get();
    if (!isTouched(bag)) return false;
    TapButtonSound();
    // Full opacity means the bag is free and can be dragged. Otherwise it is snapped, and its tag
    // holds the cup number plus 1: snapped to cup 1, the tag is 2 and pipe gets 1.
    if (bag->getOpacity() == 255) {
        setIndication(kUnfilledHint);
        bag->setTag(kBagHeld);
    } else {
        pipe(bag->getTag() - 1);
    }
    return true;
}

void CupCakeView::dragBag() {
    hideUI();
    eng::Sprite* bag = pipingBag[0].get();
    bag->setPosition(touchPoint);
    const eng::Size size = bag->getContentSize();
    for (int i = 0; i < kCups; ++i) {
        eng::Sprite* shadow = cup(i, kShadow);
        eng::Sprite* cake = cup(i, kCake);
        // The nozzle: the middle of the bag picture's bottom edge.
        const eng::Vec2 nozzle =
            shadow->convertToNodeSpace(bag->convertToWorldSpace(eng::Vec2(size.width / 2, 0)));
        // The cake's box is in the shadow's space, which is why the nozzle was converted to it. A
        // cake at full scale is filled and does not attract the bag again.
        if (!cake->getBoundingBox().containsPoint(nozzle) || cake->getScaleX() >= 1) continue;
        Touch_Method(kBagSnapLock);
        PutSound();
        bag->setTag(i + 1);
        const float h = size.height / 2;
        bag->setPosition(toLayer(shadow, cake->getPosition()) +
                         eng::Vec2(h + kBagSnapOffset.x, h + kBagSnapOffset.y));
        bag->setOpacity(kBagSnapped);
        setIndication(kPipeHint);
        // Snapped, it no longer follows the finger, and a lift leaves it there.
        return;
    }
}

void CupCakeView::pipe(int k) {
    // A tag that names no cup ends here without effect; a tag of 0, for example, arrives as -1.
    if (k < 0 || k >= kCups) return;
    Touch_Method(kPipingLock);
    setIndication(kNoHint);
    eng::Sprite* cake = cup(k, kCake);
    // Tagged before the animation, so that the bothFilled test below already counts this cup.
    cake->setTag(kFilled);
    cake->runAction(eng::Spawn::create(eng::ScaleTo::create(kPipingTime, 1.0f),
                                       eng::MoveBy::create(kPipingTime, eng::Vec2(0, kPipingRise)),
                                       nullptr));
    pipingBag[4]->runAction(eng::MoveBy::create(kPipingTime, eng::Vec2(0, kBagPressBy)));
    playSFX(kPipingSound);
    // Two parts of the bag are pressed together, but one carries the callback, so bagFilled runs
    // once per filling. The moves are relative and not undone here: the second cup presses on from
    // where the first one ended.
    pipingBag[2]->runAction(
        eng::Sequence::create(eng::MoveBy::create(kPipingTime, eng::Vec2(0, kBagPressBy)),
                              eng::CallFunc::create([this, k] { bagFilled(k); }), nullptr));
    if (!bothFilled()) {
        ::playVocal(this, kOtherCupVoice);
        return;
    }
    pipingBag[0]->runAction(
        eng::Sequence::create(eng::DelayTime::create(kLeaveDelay),
                              eng::MoveBy::create(kLeaveTime, eng::Vec2(kTraySlide, 0)), nullptr));
    // The oven stage begins when the tray has dropped away, since setOvanView takes the tray over
    // into the oven.
    tray->runAction(eng::Sequence::create(eng::DelayTime::create(kLeaveDelay),
                                          eng::MoveBy::create(kLeaveTime, eng::Vec2(0, kTrayDrop)),
                                          eng::CallFunc::create([this] { setOvanView(); }),
                                          nullptr));
}

void CupCakeView::bagFilled(int k) {
    eng::Sprite* shadow = cup(k, kShadow);
    toolBurst(shadow, centreOf(shadow));
    eng::Sprite* bag = pipingBag[0].get();
    // Freed before toolTouchEnd, because a bag that is still snapped would stay where it is on a
    // lift.
    bag->setOpacity(255);
    bag->setTag(kBagHeld);
    toolTouchEnd();
}

void CupCakeView::sendBagHome() {
    eng::Sprite* bag = pipingBag[0].get();
    Touch_Method(kHomeLock);
    ToolBackSound();
    setIndication(kNoHint);
    bag->setTag(kBagResting);
    bag->runAction(eng::Sequence::create(eng::MoveTo::create(kHomeTime, plain(kBagRest)),
                                         eng::CallFunc::create([this] {
                                             // Asked on arrival, so the hint to take the bag again
                                             // is not given once both cups are filled.
                                             if (!bothFilled()) setIndication(kBagHint);
                                         }),
                                         nullptr));
}

bool CupCakeView::bothFilled() const {
    return cup(0, kCake)->getTag() == kFilled && cup(1, kCake)->getTag() == kFilled;
}
