/*
 * Takes the gift box level through its steps: pack the treat, choose a box design, wrap, choose a
 * bow, choose clip art, finish. setTool locks touch and stages the step named by toolStep. From
 * the box design on, progress brings up the next button, whose tap ends in UINevigate(2): that
 * raises toolStep and calls setTool again. One panel of designs serves three of the steps, so its
 * tags, colours, pictures and opacities are reset between them. In the clip art step the next
 * button carries kTagHeld, which turns its tap into finishGift.
 */
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "levels/gift_box/BoxView.h"
#include "levels/gift_box/BoxViewTables.h"
#include "toolkit/ImageChangeAction.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"

using namespace giftbox;

namespace {

constexpr const char* kTag = "BoxView";

// Scales to `first`, then back to `then`, `half` s each, for ever.
eng::Action* pulseForever(float first, float then, double half) {
    // The loop leaves the node at `then` at the end of a round, so callers pass the resting scale
    // second; stopping it part way leaves an in-between scale.
    return eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(half, first), eng::ScaleTo::create(half, then), nullptr));
}

}  // namespace

void BoxView::Start_Vocal(float) {
    setTool();
}

void BoxView::setTool() {
    // The switch below has no default, so an unknown step has to leave here, before touch is
    // locked for a step that would show nothing.
    if (toolStep < kStepPack || toolStep > kStepClipArt) {
        eng::logPrint(eng::LogPriority::Error, kTag, "no step %d", toolStep);
        return;
    }
    Touch_Method(kStepLock);
    ToolEntrySound();
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();

    switch (toolStep) {
        case kStepPack:
            playSFX(kPackVoice);
            // Relative moves: box and treat slide the same distance in opposite directions from
            // where the scene put them, so staging this step a second time would shift them again.
            box->runAction(eng::MoveBy::create(kSlide, eng::Vec2(-kBoxSlide, 0)));
            treat->runAction(eng::MoveBy::create(kSlide, eng::Vec2(kBoxSlide, 0)));
            // setIndication copies the positions of treat and box at the moment it is called.
            // Calling it after the delay, not here, gives the hint the places reached by then and
            // not the ones before the slide.
            runAction(eng::Sequence::create(eng::DelayTime::create(kHintDelay),
                                            eng::CallFunc::create([this] { setIndication(1); }),
                                            nullptr));
            break;

        case kStepBoxDesign:
            box->runAction(eng::Spawn::create(
                eng::MoveTo::create(kSlide,
                                    eng::Vec2(kBoxDesignPlace.x * rx, kBoxDesignPlace.y * ry)),
                eng::ScaleTo::create(kSlide, kBoxDesignScale), nullptr));
            movePanel(kPanelRise);
            break;

        case kStepWrap:
            playSFX(kWrapVoice);
            runAction(eng::Sequence::create(eng::DelayTime::create(kHintDelay),
                                            eng::CallFunc::create([this] { setIndication(2); }),
                                            nullptr));
            // The wrap's tag is also its tap counter: tryWrap counts up from the value set here
            // and picks the picture for the tap from it.
            wrap->setTag(kTagPlain);
            movePanel(-kPanelRise);
            break;

        case kStepBow:
            movePanel(kPanelRise);
            disableButton(backArrow);
            enableButton(forwardArrow);
            // The panel went down in the wrap step, so pictures and marks can be swapped at once,
            // before it rises. Tag and colour undo what markChosen left from the box design, and
            // opacity puts page 1 in front.
            for (int i = 1; i <= kDesigns; ++i) {
                eng::Sprite* design = designs[i - 1];
                overlaysA[i - 1]->setVisible(false);
                overlaysB[i - 1]->setVisible(false);
                design->setTag(kTagPlain);
                design->setColor(eng::Color3B::WHITE);
                design->setTexture(pictureName(kBowPictureFormat, i));
                design->setScale(kBowOnPanelScale);
                setDesignOpacity(i, i <= kDesignsPerPage ? 255 : 0);
            }
            break;

        case kStepClipArt: {
            // On this button kTagHeld has nothing to do with dragging: it marks the last step, and
            // UINevigate reads it to finish the gift instead of raising toolStep again.
            nextBtn->setTag(kTagHeld);
            // Down and up again; the arrows change state while the panel is down.
            panel->runAction(eng::Sequence::create(panelMove(-kPanelRise),
                                                   eng::CallFunc::create([this] {
                                                       disableButton(backArrow);
                                                       enableButton(forwardArrow);
                                                   }),
                                                   panelMove(kPanelRise), nullptr));
            // The arrows and designs are moved apart from the panel, so they get the same fall and
            // rise with the same timing and stay in line with it.
            for (eng::Sprite* pageArrow : {backArrow, forwardArrow})
                pageArrow->runAction(
                    eng::Sequence::create(panelMove(-kPanelRise), panelMove(kPanelRise), nullptr));
            for (int i = 1; i <= kDesigns; ++i) {
                eng::Sprite* design = designs[i - 1];
                design->setTag(kTagPlain);
                design->setColor(eng::Color3B::WHITE);
                // The order matters: opacity and picture change between the fall and the rise, so
                // the bow pictures travel down and the clip art comes up.
                design->runAction(eng::Sequence::create(
                    panelMove(-kPanelRise),
                    eng::CallFunc::create([this, i] { setDesignOpacity(i, 255); }),
                    ImageChangeAction::create(pictureName(kClipArtPictureFormat, i)),
                    panelMove(kPanelRise), nullptr));
                // Run after the drop's own step on the same node, in the same frame: page 1
                // is what shows when the panel comes back.
                if (i > kDesignsPerPage) {
                    design->runAction(eng::Sequence::create(
                        eng::DelayTime::create(kPageHideDelay),
                        eng::CallFunc::create([this, i] { setDesignOpacity(i, 0); }), nullptr));
                }
            }
            break;
        }
    }
}

// Moves are relative and nothing records where the panel stands, so calls must balance. Over the
// level it goes up for the box design, down for the wrap, up for the bow, down and up again for
// the clip art, and down in finishGift, which ends at the starting height.
void BoxView::movePanel(float dy) {
    panel->runAction(panelMove(dy));
    backArrow->runAction(panelMove(dy));
    forwardArrow->runAction(panelMove(dy));
    for (eng::Sprite* design : designs) design->runAction(panelMove(dy));
}

eng::FiniteTimeAction* BoxView::panelMove(float dy) const {
    return eng::MoveBy::create(kSlide, eng::Vec2(0, dy));
}

// Opacity is what decides the page: tryDesign accepts a design at 255 and passes over the others.
// The two overlays follow their design so that they turn the page with it. An index refused by
// inRange is ignored.
void BoxView::setDesignOpacity(int i, uint8_t opacity) {
    if (!inRange(i)) return;
    designs[i - 1]->setOpacity(opacity);
    overlaysA[i - 1]->setOpacity(opacity);
    overlaysB[i - 1]->setOpacity(opacity);
}

// Rewrites all designs, so the earlier choice is freed in the same pass and at most one stays
// grey. kTagChosen makes tryDesign skip the current choice; an `n` that matches no design, such as
// 0, would clear the marks.
void BoxView::markChosen(int n) {
    for (int i = 1; i <= kDesigns; ++i) {
        const bool chosen = i == n;
        const int tag = chosen ? kTagChosen : kTagPlain;
        const eng::Color3B colour =
            chosen ? eng::Color3B(kGrey, kGrey, kGrey) : eng::Color3B::WHITE;
        for (eng::Sprite* node : {designs[i - 1], overlaysA[i - 1], overlaysB[i - 1]}) {
            node->setTag(tag);
            node->setColor(colour);
        }
    }
}

void BoxView::enableButton(eng::Sprite* pageArrow) {
    if (!pageArrow) return;
    pageArrow->setTag(kTagPlain);
    pageArrow->setColor(eng::Color3B::WHITE);
}

// A disabled arrow borrows kTagChosen, the mark of a chosen design; tryPageArrows ignores an arrow
// that has it. enableButton reverses both tag and colour.
void BoxView::disableButton(eng::Sprite* pageArrow) {
    if (!pageArrow) return;
    pageArrow->setTag(kTagChosen);
    pageArrow->setColor(eng::Color3B(kGrey, kGrey, kGrey));
}

// Hides all designs before showing page 1, so the result doesn't depend on the page shown before.
// The marks of markChosen stay, and a chosen design is still grey when its page returns.
void BoxView::prevAction() {
    Touch_Method(kTapLock);
    for (int i = 1; i <= kDesigns; ++i) setDesignOpacity(i, 0);
    for (int i = 1; i <= kDesignsPerPage; ++i) setDesignOpacity(i, 255);
    disableButton(backArrow);
    enableButton(forwardArrow);
    backArrow->runAction(eng::Sequence::create(eng::ScaleTo::create(kArrowPulse, kPulseLow),
                                               eng::ScaleTo::create(kArrowPulse, 1.0f), nullptr));
}

void BoxView::nextAction() {
    Touch_Method(kTapLock);
    for (int i = 1; i <= kDesigns; ++i) setDesignOpacity(i, 0);
    // All designs past the first page belong to the second, so there are two pages, and turning
    // forward always ends at the last one.
    for (int i = kDesignsPerPage + 1; i <= kDesigns; ++i) setDesignOpacity(i, 255);
    disableButton(forwardArrow);
    enableButton(backArrow);
    forwardArrow->runAction(eng::Sequence::create(eng::ScaleTo::create(kArrowPulse, kPulseLow),
                                                  eng::ScaleTo::create(kArrowPulse, 1.0f),
                                                  nullptr));
}

// The hand's loop has to be stopped, because in hint 1 it places the hand back on the treat each
// round. The ring's loop changes opacity and scale but not position, so parking it is enough. The
// scale is reset because a pulse may be cut off half way.
void BoxView::clearHint() {
    ring->setPosition(parkedPosition());
    hand->stopAllActions();
    hand->setScale(1.0f);
    hand->setPosition(parkedPosition());
}

void BoxView::setIndication(int kind) {
    clearHint();
    if (kind == 1) {
        // Zero-length fades switch the hand on at the treat and off at the box, so the way back is
        // not seen.
        hand->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::Place::create(treat->getPosition()), eng::FadeTo::create(0, 255),
            eng::JumpTo::create(kHandJump, box->getPosition(), kHandJumpHeight, 1),
            eng::FadeTo::create(0, 0), eng::DelayTime::create(kHandRest), nullptr)));
    } else if (kind == 2) {
        // The wrap is a child of the box, while hand and ring are placed in this layer, so its
        // position goes through world space first.
        const eng::Vec2 place = convertToNodeSpace(box->convertToWorldSpace(wrap->getPosition()));
        hand->setPosition(place);
        ring->setPosition(place);
        hand->runAction(pulseForever(kPulseLow, 1.0f, kPulse));
        ring->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(kRingWait), eng::FadeTo::create(0, 255),
            eng::ScaleTo::create(0, kRingStartScale),
            eng::Spawn::create(eng::FadeTo::create(kRingFade, 0),
                               eng::ScaleTo::create(kRingFade, 1.0f), nullptr),
            nullptr)));
    }
}

void BoxView::offerNextButton() {
    // Fade and pulse run side by side. tryNextStep wants full opacity, so the button can't be
    // tapped until the fade is done.
    nextBtn->runAction(eng::FadeTo::create(kNextFade, 255));
    nextBtn->runAction(pulseForever(kPulseLow, 1.0f, kPulse));
}

void BoxView::toolBurst(const eng::Vec2& position, float delay) {
    ParticleSetup* layer = ParticleSetup::create();
    if (!layer) return;
    addChild(layer, kCelebrationZ);
    layer->ResetParticle(false, position, delay);
}

// Code 2 is the next button's tap and code 3 ends the gift; other codes do nothing.
void BoxView::UINevigate(int code) {
    if (code == 3) {
        finishGift();
        return;
    }
    if (code != 2) return;
    if (nextBtn->getTag() == kTagHeld) {
        UINevigate(3);
        return;
    }
    // Besides hiding the button, this brings its count of running actions to zero, which tryDesign
    // needs to see before it offers the button again in the new step.
    nextBtn->stopAllActions();
    nextBtn->setOpacity(0);
    ++toolStep;
    setTool();
}

void BoxView::finishGift() {
    eng::SimpleAudioEngine::getInstance()->stopAllEffects();
    Touch_Method(0);
    // Packed where they were left: the same place on screen, now inside the wrap. A piece
    // still under another finger is let go, so no later move drags it in the wrap's space.
    for (eng::Sprite* piece : {bow, clipArt}) {
        if (piece->getTag() == kTagHeld) piece->setTag(kTagPlain);
        // A piece already in the wrap has its position in the wrap's space; converting it again
        // would move it.
        if (piece->getParent() == wrap) continue;
        const eng::Vec2 place = wrap->convertToNodeSpace(convertToWorldSpace(piece->getPosition()));
        const int z = piece->getLocalZOrder();
        // The extra reference keeps the piece alive between the two parents, and removal without
        // cleanup keeps its actions.
        piece->retain();
        piece->removeFromParentAndCleanup(false);
        piece->setPosition(place);
        wrap->addChild(piece, z);
        piece->release();
    }
    movePanel(-kPanelRise);
    // From here onTouchesBegan stops before the picking rules, and full opacity on the level-done
    // button is what tryLevelDoneButton waits for.
    giftComplete = true;
    levelDoneBtn->setOpacity(255);
    levelDoneBtn->runAction(pulseForever(kLevelDonePulseHigh, 1.0f, kLevelDonePulse));
    nextBtn->setPosition(parkedPosition());
}
