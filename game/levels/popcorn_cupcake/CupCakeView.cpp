/*
 * Assembles the cupcake scene once in init and then runs it from two sides: timers that bring in
 * tools and hints, and touches that pick up, drag and release things. A touch is first stored by
 * readTouch, and the begin, move and end handlers then hand it to the stage methods, which find it
 * there instead of taking it as an argument. What a move or a lift does depends on the held-item
 * fields and on the piping bag's tag. The coordinate helpers at the end let nodes with different
 * parents be compared and moved in the layer's space.
 */
#include "levels/popcorn_cupcake/CupCakeView.h"

#include "app/GameState.h"
#include "app/demoClass.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "levels/popcorn_cupcake/CupCakeViewOvenTables.h"
#include "levels/popcorn_cupcake/CupCakeViewPlaces.h"
#include "levels/popcorn_cupcake/CupCakeViewTables.h"
#include "levels/popcorn_cupcake/CupCakeViewToppingTables.h"
#include "shell/FramedLayout.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace cupcake;

namespace {

// Makes a new action at each call, because a running action belongs to one node and cannot be
// shared by the three hints.
eng::Action* hintPulse(float low) {
    return eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(kHintPulse, low), eng::ScaleTo::create(kHintPulse, 1.0f), nullptr));
}

// The scene's level button keeps every sound and the keyboard listener: the dispatcher,
// switched off at the tap, holds back the keys as well.
const BaseScreen::LevelExit kLevelExit{BaseScreen::ExitSounds::Keep, {}, false, false};

}  // namespace

// Defined where Sprite.h is included, so the reference lists release their sprites with the full
// type known.
CupCakeView::~CupCakeView() = default;

// The cup index is checked here because std::array does not check its subscript; `part` is checked
// by at() against the list's size, which also gives null while the list is still empty.
eng::Sprite* CupCakeView::getCupPart(int k, int part) const {
    if (k < 0 || k >= kCups) return nullptr;
    return at(cupParts[k], part);
}

eng::Sprite* CupCakeView::getPanelItem(int p, int i) const {
    return p >= 0 && p < kPanels ? at(panelItems[p], i) : nullptr;
}

eng::Sprite* CupCakeView::getToppingCopy(int p, int i) const {
    return p >= 0 && p < kPanels ? at(toppingCopies[p], i) : nullptr;
}

// --- the build -------------------------------------------------------------------------------

bool CupCakeView::init() {
    // A failed base init leaves before any node or timer of this scene is made.
    if (!BaseScreen::init()) return false;
    reportScreen(kScreenName);
    hidePromotion();
    demoClass::ZOQPromotion_HideMoreButton();

    cupcake_flag = 2;
    popcorn_flag = 0;
    bowlOffsetX = kBowlOffsetX;

    addLevelButton(FramedLayout::levelButtonPosition(), kTopButtonZ);
    background = createSprite(this, kBackgroundPicture, plain(kBackground));
    createBowl();
    createBatterPictures();
    createTools();
    createPlateView();
    createOvanView();
    createDecorationView();
    createHints();

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Placed from the window's right and top edges, so its parked place follows the window's size.
    toppingNextButton = createSprite(this, kTopNextPicture, win.width + kTopNextParkedX,
                                     win.height - kTopNextFromTop, kTopButtonZ);

    heldTool = -1;
    heldMould = -1;
    toppingItem = -1;
    decorationPanel = -1;
    scheduleStartVocal(kStartVocalDelay);
    scheduleEnabledKeyBack(kKeyBackDelay);
    // Touch is on from the start: nothing can be taken before the first tool arrives.
    addTouchListener(false, CancelledTouch::AsEnded);

    createFinishSprites();
    // Runs after the build because it uses the pointers to the background, the top buttons and the
    // oven background.
    applyFramedLayout();
    return true;
}

void CupCakeView::createHints() {
    const eng::Vec2 parked = plain(kParking);
    hintHand = createSprite(this, kHandPicture, parked, kHintHandZ);
    // The anchor is near the picture's upper left corner, so that spot of the hand, not its
    // middle, lands on each hint position.
    hintHand->setAnchorPoint(eng::Vec2(0.1f, 0.9f));
    hintMarker1 = createSprite(this, kMarkerPicture, parked, kHintMarkerZ);
    hintMarker2 = createSprite(this, kMarkerPicture, parked, kHintMarkerZ);
    for (eng::Sprite* hint : {hintHand, hintMarker1, hintMarker2})
        hint->runAction(hintPulse(kHintPulseLow));
}

// These three wait in the tree at scale 0, where nothing of them is drawn, until the finish needs
// them.
void CupCakeView::createFinishSprites() {
    auto make = [this](const char* file, const Point& place, int z) {
        eng::Sprite* sprite = eng::Sprite::create(file);
        sprite->setPosition(plain(place));
        sprite->setScale(0);
        addChild(sprite, z);
        return sprite;
    };
    eatButton = make(kEatPicture, kEatStart, kFinishButtonZ);
    giftButton = make(kGiftPicture, kGiftStart, kFinishButtonZ);
    completePopup = make(kPopupPicture, kPopupPlace, kPopupZ);
}

// The scale for the tall screen is set after apply, which also handles the oven background, so it
// is the last one written.
void CupCakeView::applyFramedLayout() {
    FramedLayout::apply(this, {background}, {levelBtn, toppingNextButton, ovenBackground});
    // The oven's own background grows on both axes with the tall screen.
    if (isIphone5) ovenBackground->setScale(kOvenBackgroundTallScale);
}

void CupCakeView::Start_Vocal(float) {
    ::playVocal(this, kOpeningVoice);
    scheduleOnce([this](float) { setTool(1); }, kFirstToolDelay, kFirstToolKey);
}

// --- the step driver -------------------------------------------------------------------------

void CupCakeView::setTool(int tool) {
    // Tools count from 1 here and from 0 in the lists: setTool(3) slides tools[2] in and tools[1]
    // out. Both slides are relative, so the new tool must stand at its parked place and the old
    // one at its home; a second call for the same tool would shift it twice.
    if (tool < 1 || tool > kTools) return;
    const int i = tool - 1;
    Touch_Method(kToolLock);
    // A motion still running would add to the relative slide and leave the tool at the wrong
    // place.
    tools[i]->stopAllActions();
    ToolEntrySound();
    tools[i]->runAction(eng::MoveBy::create(kToolSlideTime, eng::Vec2(-kToolSlide, 0)));
    // The first tool has none before it, and tools[i - 1] would be index -1.
    if (tool > 1) {
        ToolExitSound();
        // Stopping its actions also drops the call at the end of its way home.
        tools[i - 1]->stopAllActions();
        tools[i - 1]->runAction(eng::MoveBy::create(kToolSlideTime, eng::Vec2(kToolSlide, 0)));
    }
    // A row with a null voice brings its tool in without speech.
    if (kToolRows[i].voice) ::playVocal(this, kToolRows[i].voice);
    scheduleOnce([this](float) { setIndication(kToolHint); }, kToolHintDelay, kToolHintKey);
}

void CupCakeView::parkHints() {
    // Their running motions go on; only the place changes.
    for (eng::Sprite* hint : {hintHand, hintMarker1, hintMarker2})
        hint->setPosition(plain(kParking));
}

void CupCakeView::setIndication(int hint) {
    // Clearing first lets each case place just what it needs, with no marker left over from the
    // hint before.
    parkHints();
    // The hints that give the hand a motion of its own stop its actions first; the hand
    // keeps that motion wherever it is placed next, until another of them replaces it.
    auto moveHand = [this](const eng::Vec2& at, eng::ActionInterval* motion) {
        // This also ends the endless pulse given in createHints, which would otherwise run along
        // with the new motion.
        hintHand->stopAllActions();
        hintHand->setPosition(at);
        hintHand->runAction(eng::RepeatForever::create(motion));
    };
    switch (hint) {
        case kDropHint:
            hintMarker1->setPosition(ratio(kDropPoint));
            break;
        case kToolHint:
            // The tools' fixed home point is used, not a tool's current position, so a slide still
            // under way does not matter.
            hintHand->setPosition(ratio(kToolHome));
            break;
        case kEggHint:
            hintHand->setPosition(eggPicture->getPosition());
            break;
        case kStirHint:
            // The three moves add up to zero: from x the hand goes to x - swing, then x + swing,
            // then back to x, in 2 seconds. Any remainder would make the hand drift a little
            // further with every repeat.
            moveHand(stirringMixer->getPosition() + eng::Vec2(0, kHintLift),
                     eng::Sequence::create(
                         eng::MoveBy::create(0.5, eng::Vec2(-kStirHintSwing, 0)),
                         eng::MoveBy::create(1.0, eng::Vec2(2 * kStirHintSwing, 0)),
                         eng::MoveBy::create(0.5, eng::Vec2(-kStirHintSwing, 0)), nullptr));
            break;
        case kMouldHint:
            // Cups whose shadow already shows are skipped, so one, both or neither of the markers
            // may appear. The cake's position is in the shadow's space and has to be converted
            // before a marker can use it.
            for (int k = 0; k < kCups; ++k) {
                if (cup(k, kShadow)->isVisible()) continue;
                (k == 0 ? hintMarker1 : hintMarker2)
                    ->setPosition(toLayer(cup(k, kShadow), cup(k, kCake)->getPosition()));
            }
            break;
        // The start is the middle of the bag's top edge, taken once, so the hand does not follow a
        // bag that moves later. It begins one step from there, glides to two steps in 1 second,
        // and a move of zero duration puts it back for the next round.
        case kPipeHint: {
            eng::Sprite* bag = pipingBag[0].get();
            const eng::Size s = bag->getContentSize();
            const eng::Vec2 top = toLayer(bag, eng::Vec2(s.width / 2, s.height));
            moveHand(top + plain(kPipeHintStep),
                     eng::Sequence::create(eng::MoveBy::create(1.0, plain(kPipeHintStep)),
                                           eng::MoveBy::create(0, -plain(kPipeHintStep)), nullptr));
            break;
        }
        case kToppingHint:
            showToppingMarkers();
            break;
        case kOpenHint:
            // The button's position is in the oven group's space and the marker's in the layer's.
            // They agree only while the group stands at the layer's origin; with the group away at
            // x 1500, the marker would miss the button by 1500.
            hintMarker1->setPosition(ovenParts[kOpenButton]->getPosition());
            break;
        case kTrayHint:
            // The tray is inside the oven group during that stage, so this too counts on the group
            // standing at the origin. The rise is undone at once, which keeps the loop from
            // climbing.
            moveHand(tray->getPosition() + eng::Vec2(0, kHintLift),
                     eng::Sequence::create(eng::MoveBy::create(1.0, eng::Vec2(0, kTrayHintRise)),
                                           eng::MoveBy::create(0, eng::Vec2(0, -kTrayHintRise)),
                                           nullptr));
            break;
        case kCloseHint:
            hintMarker1->setPosition(ovenParts[kCloseButton]->getPosition());
            break;
        case kTemperatureHint:
            hintMarker1->setPosition(ovenParts[kTemperatureKnob]->getPosition());
            break;
        case kTimerHint:
            hintMarker1->setPosition(ovenParts[kTimerKnob]->getPosition());
            break;
        case kBagHint:
            // Here the hand stays in place and only its scale changes, which gives it a pulse
            // again after a hint that made it travel.
            moveHand(ratio(kBagRest),
                     eng::Sequence::create(eng::ScaleTo::create(kHintPulse, kBagHintPulseLow),
                                           eng::ScaleTo::create(kHintPulse, 1.0f), nullptr));
            break;
        // A cake whose x scale has reached 1 counts as filled and gets no marker; any smaller
        // scale still asks for icing.
        case kUnfilledHint:
            for (int k = 0; k < kCups; ++k) {
                if (cup(k, kCake)->getScaleX() >= 1) continue;
                (k == 0 ? hintMarker1 : hintMarker2)
                    ->setPosition(ratio(kUnfilledMarkers[k]) + eng::Vec2(0, kUnfilledMarkerLift));
            }
            break;
        default:
            break;  // 0 and anything unknown: all three stay parked
    }
}

// --- touches ---------------------------------------------------------------------------------

bool CupCakeView::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    // Must come first, as the tests below take no arguments and work on the stored touch.
    readTouch(touch);
    tryEat();
    tryGift();
    // Once the finish has begun, a touch reaches the eat and gift tests and nothing after them.
    if (isFinishing) return true;
    // Every later branch still sees the touch, as the level button does not end it.
    tryLevelButton(kLevelExit);
    // The results of these tests are ignored, so one touch passes through all of them in this
    // order. The two guards see what earlier tests set during the same touch, so a tool or mould
    // already taken is not replaced by another.
    tryPanelItem();
    tryOven();
    tryBag();
    if (heldMould == -1) tryMouldCup();
    tryMixer();
    tryEgg();
    if (heldTool == -1) tryTools();
    tryTopNextButton();
    return true;
}

void CupCakeView::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // A topping needs both values, since an open panel alone does not mean that something is being
    // dragged.
    if (decorationPanel != -1 && toppingItem != -1) dragTopping();
    if (pipingBag[0]->getTag() == kBagHeld) dragBag();
    // A held mould colour goes before any tool. Stirring is tested before the general tool drag
    // because its value also differs from -1 and would otherwise end up there.
    if (heldMould != -1) {
        if (dragMould()) return;
    } else if (heldTool == kStirring) {
        stir();
    } else if (heldTool != -1) {
        dragTool();
    }
}

void CupCakeView::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    toolTouchEnd();
}

// Can also be called with nothing held: it then calls showUI and changes nothing else.
void CupCakeView::toolTouchEnd() {
    showUI();
    if (heldTool == kStirring) {
        // The mixer stays in the bowl; it must be taken again to go on stirring.
        setIndication(kStirHint);
        // Later moves no longer stir once this is cleared. The return keeps the mixer out of the
        // way-home code below.
        heldTool = -1;
        return;
    }
    // Only one thing can be held at a time; each step acts only on what still is.
    if (heldTool >= 0 && heldTool < kTools) sendToolHome(heldTool);
    if (heldMould >= 0 && heldMould < kMoulds) sendMouldHome(heldMould);
    if (pipingBag[0]->getTag() == kBagHeld) sendBagHome();
    if (decorationPanel != -1 && toppingItem != -1) sendCopyHome();
}

// --- helpers ---------------------------------------------------------------------------------

eng::Vec2 CupCakeView::toLayer(const eng::Node* node, const eng::Vec2& point) const {
    // Going through world space takes in every parent's position, scale and rotation. For an
    // unrotated node directly in the layer, with its origin at (100, 50) and scale 0.5, the point
    // (20, 10) becomes (110, 55).
    return convertToNodeSpace(node->convertToWorldSpace(point));
}

// Undoes toLayer: with the same node, (110, 55) gives (20, 10) again. The node's scale must not be
// 0, as such a transform cannot be reversed.
eng::Vec2 CupCakeView::fromLayer(const eng::Node* node, const eng::Vec2& layerPoint) const {
    return node->convertToNodeSpace(convertToWorldSpace(layerPoint));
}

eng::Vec2 CupCakeView::inLayer(const eng::Node* node) const {
    // A position is measured in the parent's space, so the parent is the node to convert from, and
    // `node` must have one.
    return toLayer(node->getParent(), node->getPosition());
}

// The position is not converted: the same numbers now count in the new parent's space. A caller
// that wants the node to stay put on screen has to work out its new position with the helpers
// above.
void CupCakeView::reparent(eng::Node* node, eng::Node* parent, int z) {
    if (node->getParent() == parent) {
        node->setLocalZOrder(z);
        return;
    }
    // The old parent may hold the last reference, and removal would then destroy the node before
    // the new parent takes it.
    node->retain();
    // Passing false keeps the node's actions and timers, which a cleanup would drop.
    node->removeFromParentAndCleanup(false);
    parent->addChild(node, z);
    node->release();
}

void CupCakeView::toolBurst(eng::Node* node, const eng::Vec2& position, double delay) {
    setParticle(node, position, static_cast<float>(delay), false);
}

// Read from the director at each call; a window of 1024 by 768 gives (512, 384).
eng::Vec2 CupCakeView::windowCentre() const {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return eng::Vec2(win.width / 2, win.height / 2);
}
