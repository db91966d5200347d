/*
 * Turns touches into play for the gift box level. A touch that begins is offered to a row of
 * rules, which test tags and opacities on the sprites to see what can be used now. A picked item
 * gets kTagHeld, the move handler drags whatever has that tag, and the end handler lets it go.
 * Choices and wrap taps bring up the next button, which hands over to UINevigate for the next
 * step; the treat leaves its step by being dropped on the box.
 */
#include "app/GameState.h"
#include "app/demoClass.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/actions/Actions.h"
#include "levels/gift_box/BoxView.h"
#include "levels/gift_box/BoxViewTables.h"
#include "shell/Level_screen.h"
#include "toolkit/LocalZOrderAction.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"

using namespace giftbox;

namespace {

// The gift box's level button keeps the sounds and the keyboard listener.
BaseScreen::LevelExit levelExit() {
    BaseScreen::LevelExit exit;
    exit.sounds = BaseScreen::ExitSounds::Keep;
    exit.keyListenerOff = false;
    return exit;
}

}  // namespace

bool BoxView::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // Every rule sees the touch in turn; only the level-done button and the finished gift
    // stop the ones after them.
    tryLevelButton(levelExit());
    // Tested before giftComplete, since finishGift makes this button opaque and sets that flag
    // together: the other way round the button could not be reached.
    if (tryLevelDoneButton()) return true;
    if (giftComplete) return true;
    tryPickClipArtOrBow();
    tryWrap();
    tryPickTreat();
    tryDesign();
    tryPageArrows();
    tryNextStep();
    return true;
}

void BoxView::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = readTouch(touch);
    bool dragging = false;
    for (eng::Sprite* piece : {clipArt, bow}) {
        if (!isHeld(piece)) continue;
        // The lift holds the piece above the finger, so it isn't covered while it is placed.
        piece->setPosition(p.x, p.y + kDragLift);
        dragging = true;
    }
    if (isHeld(treat)) {
        treat->setPosition(p.x, p.y + kTreatDragLift);
        dragging = true;
    }
    if (dragging) hideUI();
}

void BoxView::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    arrow->setPosition(parkedPosition());
    // Done for any touch that ends, dragged or not, as the counterpart of hideUI in the move
    // handler.
    showUI();
    // Bow and clip art stay where they are let go and can be picked up again; the treat has a
    // target and is judged in releaseTreat.
    for (eng::Sprite* piece : {clipArt, bow}) {
        if (!isHeld(piece)) continue;
        playSFX(kPutSound);
        piece->setTag(kTagPlain);
    }
    if (isHeld(treat)) releaseTreat();
}

bool BoxView::isHeld(const eng::Node* item) const {
    return item->getTag() == kTagHeld;
}

bool BoxView::tryLevelDoneButton() {
    // Opacity is the switch: finishGift sets 255 when the gift is complete.
    if (levelDoneBtn->getOpacity() != 255 || !isTouched(levelDoneBtn)) return false;
    stopAllActions();
    unscheduleUpdate();
    // The level select switches the dispatcher on as it is built: built first, so the lock
    // holds until the fade takes over and no second tap gets through in between.
    eng::Scene* levels = Level_screen::createScene();
    Touch_Disable();
    DisableKeyBack();
    demoClass::ShowFullScreenAd();
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(kLevelScreenFade, levels));
    return true;
}

bool BoxView::tryPickClipArtOrBow() {
    // The clip art first: it wins where the two overlap.
    for (eng::Sprite* piece : {clipArt, bow}) {
        // A piece becomes opaque when tryDesign gives it a picture, so before the first choice
        // there is nothing to pick up.
        if (piece->getOpacity() != 255 || !isTouched(piece)) continue;
        TapButtonSound();
        piece->setTag(kTagHeld);
        return true;
    }
    return false;
}

// Counts taps in the wrap's own tag. Tag 1 takes row 0 of the table and becomes 2; the tap at
// kWrapTaps takes the last row and leaves kWrapTaps + 1, which the range test refuses from then
// on. The same test keeps the row index inside the table.
bool BoxView::tryWrap() {
    const int tag = wrap->getTag();
    if (tag < 1 || tag > kWrapTaps) return false;
    // A bounding box is in the space of the node's parent, here the box, so the touch point is
    // converted from this layer before the test.
    const eng::Vec2 inBox = box->convertToNodeSpace(convertToWorldSpace(touchPoint));
    if (!wrap->getBoundingBox().containsPoint(inBox)) return false;

    TapButtonSound();
    Touch_Method(kTapLock);
    // Comes before the wrap is moved, so the burst appears where it was tapped and not at its next
    // place.
    toolBurst(convertToNodeSpace(box->convertToWorldSpace(wrap->getPosition())), 0);
    const WrapTap& row = kWrapTapRows[tag - 1];
    wrap->setTexture(pictureName(kBoxPictureFormat, boxDesign, row.picture));
    wrap->setPosition(row.place.x * ScreenRatio::RX(), row.place.y * ScreenRatio::RY());
    wrap->setTag(tag + 1);
    if (tag + 1 > kWrapTaps) {
        Touch_Method(kStepLock);
        clearHint();
        offerNextButton();
    }
    return true;
}

bool BoxView::tryPickTreat() {
    // The treat's opacity doubles as its state: kTreatFree can be picked up, and packTreat sets
    // kTreatPacked so that it stays in the box.
    if (treat->getOpacity() != kTreatFree || !isTouched(treat)) return false;
    TapButtonSound();
    arrow->setPosition(box->getPositionX(), box->getPositionY() + kArrowAboveBox);
    treat->setTag(kTagHeld);
    treat->setScale(treatValues.heldScale);
    treat->setLocalZOrder(kTreatHeldZ);
    return true;
}

bool BoxView::tryDesign() {
    int n = 0;
    // Stops at the first hit, so one touch chooses one design. Designs on the hidden page have
    // opacity 0 and fall out here, as does the one already chosen.
    for (int i = 1; i <= kDesigns && !n; ++i) {
        eng::Sprite* design = designs[i - 1];
        if (design->getOpacity() == 255 && design->getTag() != kTagChosen && isTouched(design))
            n = i;
    }
    if (!n) return false;

    TapButtonSound();
    markChosen(n);
    // A second choice in the same step finds the button already pulsing and leaves it alone, so
    // fades and pulses don't pile up.
    if (nextBtn->getNumberOfRunningActions() == 0) offerNextButton();
    switch (toolStep) {
        case kStepBoxDesign:
            toolBurst(box->getPosition(), 0);
            boxDesign = n;
            // A box design is a set of three pictures. Design 4, for example, gives picture 1 of
            // set 4 to the box, 2 to the lid and 3 to the wrap; boxDesign keeps the number for the
            // pictures tryWrap shows later.
            box->setTexture(pictureName(kBoxPictureFormat, n, 1));
            lid->setTexture(pictureName(kBoxPictureFormat, n, 2));
            wrap->setTexture(pictureName(kBoxPictureFormat, n, 3));
            break;
        case kStepBow:
            toolBurst(bow->getPosition(), 0);
            bow->setOpacity(255);
            bow->setTexture(pictureName(kBowPictureFormat, n));
            break;
        case kStepClipArt:
            if (!likedVoicePlayed) {
                playSFX(kLikedVoice);
                likedVoicePlayed = true;
            }
            toolBurst(clipArt->getPosition(), 0);
            clipArt->setOpacity(255);
            clipArt->setTexture(pictureName(kClipArtPictureFormat, n));
            break;
        default:
            break;  // the panel lies below the screen
    }
    return true;
}

bool BoxView::tryPageArrows() {
    bool turned = false;
    // kTagChosen on an arrow means there is no page on that side.
    if (backArrow->getTag() != kTagChosen && isTouched(backArrow)) {
        TapSound();
        prevAction();
        turned = true;
    }
    if (forwardArrow->getTag() != kTagChosen && isTouched(forwardArrow)) {
        TapSound();
        nextAction();
        turned = true;
    }
    return turned;
}

bool BoxView::tryNextStep() {
    if (!nextBtn->isVisible() || nextBtn->getOpacity() != 255 || !isTouched(nextBtn)) return false;
    TapSound();
    Touch_Method(kNextTapLock);
    // Ends the pulse so it doesn't fight the squash over the scale. It would also drop a squash
    // under way with its callback, so a further tap restarts the wait and does not advance two
    // steps.
    nextBtn->stopAllActions();
    nextBtn->runAction(eng::Sequence::create(eng::ScaleTo::create(kNextSquash, kNextSquashScale),
                                             eng::ScaleTo::create(kNextSquash, 1.0f),
                                             eng::CallFunc::create([this] { UINevigate(2); }),
                                             nullptr));
    return true;
}

void BoxView::releaseTreat() {
    Touch_Method(kTapLock);
    treat->setTag(kTagPlain);
    // Treat and box are both children of this layer here, so their boxes compare directly. A
    // slight overlap is enough to pack.
    if (treat->getBoundingBox().intersectsRect(box->getBoundingBox())) {
        packTreat();
        return;
    }
    playSFX(kPutSound);
    const unsigned z = kTreatZ;
    // Scale and z order change after the flight, so the treat stays in front of the others until
    // it is home.
    treat->runAction(eng::Sequence::create(eng::MoveTo::create(kFlyHome, treatHome()),
                                           eng::ScaleTo::create(0, treatValues.homeScale),
                                           LocalZOrderAction::create(z), nullptr));
}

void BoxView::packTreat() {
    clearHint();
    Touch_Method(kPackLock);
    toolBurst(box->getPosition(), static_cast<float>(kPackBurstDelay));

    // Worked out while the treat is still in the layer, so that it doesn't jump on the screen when
    // the box becomes its parent.
    const eng::Vec2 place = box->convertToNodeSpace(convertToWorldSpace(treat->getPosition()));
    treat->retain();
    treat->removeFromParentAndCleanup(false);
    treat->setPosition(place);
    box->addChild(treat, kTreatPackedZ);
    treat->release();
    treat->setOpacity(kTreatPacked);
    treat->setScale(treatValues.packedScale);
    playSFX(kPutSound);

    const eng::Size size = box->getContentSize();
    // In the box's own space: its centre plus a fixed offset, lowered by 2.6 times I5_Height.
    const eng::Vec2 inBox(size.width / 2 + kPackedJump.x,
                          size.height / 2 + kPackedJump.y - 2.6f * I5_Height);
    const unsigned underLid = kTreatUnderLidZ;
    // The z order changes during the jump: the treat starts above the lid and goes beneath it
    // after kUnderLidAfter.
    treat->runAction(
        eng::Spawn::create(eng::JumpTo::create(kPackJump, inBox, kPackJumpHeight, 1),
                           eng::Sequence::create(eng::DelayTime::create(kUnderLidAfter),
                                                 LocalZOrderAction::create(underLid), nullptr),
                           nullptr));

    // This step has no next button, so toolStep is set directly and setTool follows later, leaving
    // time for the jump to be seen.
    toolStep = kStepBoxDesign;
    scheduleOnce([this](float) { setTool(); }, kPackToStep2, "setTool");
}
