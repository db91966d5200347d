// The popcorn scene's second half: the box panel, the spoon scooping popcorn out of the
// machine and pouring it into the box, the photo of the box, and eat or gift.

#include "app/GameState.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/RenderTexture.h"
#include "levels/chain/FinishPieces.h"
#include "levels/gift_box/BoxView.h"
#include "levels/popcorn_cupcake/EatingView.h"
#include "levels/popcorn_cupcake/PopCorn_View.h"
#include "toolkit/AssetName.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/LocalZOrderAction.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"

using namespace popcorn_tables;

namespace {

// Ends together with the box and panel moves of chooseBox (1 s wait, 1 s slide). The spoon is
// still sliding then, until 2.5 s.
constexpr float kChoiceLock = 2.0f;
// Longer than both the 1.2 s before the finish appears and the 2 s before the celebration, so
// neither can be disturbed by a touch.
constexpr float kPourLock = 3.0f;
constexpr double kLandDelay = 1.0;
constexpr double kLand = 1.0;
constexpr double kSpoonDelay = 1.5;
constexpr double kSpoonSlide = 1.0;
constexpr double kSpoonPause = 1.0;
constexpr double kMirrorSlide = 0.5;
constexpr double kSpoonReturn = 0.5;
constexpr double kMoundGrow = 0.5;
constexpr double kCelebrationAfter = 2.0;
constexpr int kHintOverlayZ = 1000;
constexpr int kCelebrationZ = 1000;
constexpr int kPhotoPartZ = 10;
constexpr double kBusyGuard = 8.0;
constexpr float kOutBy = -1500;
constexpr double kEatLabelSlide = 0.8;
constexpr float kEatLabelFrom = 1000;
constexpr double kEatAfter = 2.0;
constexpr double kGiftFade = 0.5;

// A new hint overlay on the layer at the hints' z with `tag`; null if it cannot be made.
HintAnimation* addHintOverlay(eng::Node* layer, int tag) {
    // The layer owns the overlay; callers find it again by its tag, to hide or remove it.
    HintAnimation* hint = HintAnimation::create();
    if (hint) layer->addChild(hint, kHintOverlayZ, tag);
    return hint;
}

}  // namespace

// --- box -----------------------------------------------------------------------------------

int PopCorn_View::hitBox() const {
    // Choices count from 1 so that 0 can mean none; the array counts from 0. A box with an action
    // still running is passed over, and where two overlap the lower number wins.
    for (int k = 1; k <= kBoxes; ++k) {
        const eng::Sprite* choice = panelBoxes[k - 1];
        if (isTouched(choice) && choice->getNumberOfRunningActions() == 0) return k;
    }
    return 0;
}

// k must be 1 to kBoxes, as it indexes the panel's array without a check; a 0 from hitBox must not
// get here.
void PopCorn_View::chooseBox(int k) {
    TapButtonSound();
    popcornStep = kBoxChosen;
    Touch_Method(kChoiceLock);
    wiggle(panelBoxes[k - 1]);
    selectedBox = k;
    // The pictures are changed before the holder starts to move, so the box comes in already
    // looking as chosen.
    popcornBox->setTexture(assetName("PV_PopcornBox_%d.png", k));
    boxTop->setTexture(assetName("PV_PopcornBox_Up_%d.png", k));
    boxPanelShown = false;

    boxHolder->runAction(eng::Sequence::create(
        eng::DelayTime::create(kLandDelay),
        eng::EaseBounceIn::create(eng::MoveTo::create(kLand, at(kBoxHolderHome))), nullptr));
    boxPanel->runAction(eng::Sequence::create(
        eng::DelayTime::create(kLandDelay), SoundAction::create("Panel Exit.mp3", 0.39f, 0),
        eng::EaseBackOut::create(eng::MoveTo::create(kLand, at(kBoxPanelGone))), nullptr));
    // The spoon sets off 0.5 s after the box, arrives at 2.5 s, and the hint blinks at 3.5 s.
    spoon->runAction(eng::Sequence::create(
        eng::DelayTime::create(kSpoonDelay),
        eng::EaseBackOut::create(eng::MoveTo::create(kSpoonSlide, at(kSpoonHome))),
        eng::DelayTime::create(kSpoonPause), eng::CallFunc::create([this]() {
            if (HintAnimation* hint = addHintOverlay(this, kSpoonHintTag))
                hint->BlinkHint(at(kSpoonHint));
        }),
        nullptr));
}

// --- spoon ---------------------------------------------------------------------------------

void PopCorn_View::pickUpSpoon() {
    TapSound();
    popcornStep = kSpoonInHand;
    // The overlay may not exist, since addHintOverlay can fail, so the lookup is tested for null.
    if (eng::Node* marker = getChildByTag(kSpoonHintTag)) marker->setVisible(false);
    spoon->setLocalZOrder(kCarriedZ);
    // The shutting slide of an earlier release may still be running; two moves at once would pull
    // the mirror both ways.
    frontMirror->stopAllActions();
    frontMirror->runAction(eng::MoveTo::create(kMirrorSlide, at(kFrontMirrorOpen)));
}

void PopCorn_View::scoop() {
    hideUI();
    // The tip is a sprite of its own, not a child of the spoon, so both must be placed from the
    // finger on each move.
    spoon->setPosition(touchPoint + at(kSpoonFromFinger));
    spoonTip->setPosition(touchPoint + at(kTipFromFinger));
    // Kernels are tested in machineLayer's own space, which stays at the scene's origin but
    // for its shake.
    const eng::Vec2 tip = spoonTip->getPosition();
    for (eng::Sprite* kernel : kernels) {
        if (!kernel->getBoundingBox().containsPoint(tip)) continue;
        // Counts hits, not kernels: one that stays under the tip counts again on every move. The
        // old value is compared, so the first kLoadFromCount hits only count, and the next one
        // fills the spoon.
        if (scoopCount++ < kLoadFromCount) continue;
        // Several kernels can lie under the tip in one move; the flag keeps voice and hint to once
        // per grab.
        if (!scoopVoicePlayed) {
            scoopVoicePlayed = true;
            playSFX("pop corn take in bucket.mp3");
            if (HintAnimation* hint = addHintOverlay(this, kBoxHintTag))
                hint->RoundHint(
                    eng::Vec2(kBoxHint.x * ScreenRatio::RX(), kBoxHint.y * ScreenRatio::RY()), 0);
        }
        spoonLoad->setVisible(true);
        spoonLoad->setScale(1.0f);
    }
    const eng::Rect target(kPourTarget.x, kPourTarget.y, kPourSide, kPourSide);
    // The count runs over all grabs, but the load is hidden at each release, so a new grab must
    // hit a kernel before it can pour. The step test stops a second pour, as pour moves the step
    // on.
    if (popcornStep == kSpoonInHand && spoonTip->getBoundingBox().intersectsRect(target) &&
        spoonLoad->isVisible() && scoopCount >= kPourCount)
        pour();
}

void PopCorn_View::pour() {
    showUI();
    popcornStep = kPoured;
    // Each mound grows from its present scale to its own entry in kMoundScale, all in the same
    // half second.
    for (int m = 0; m < kMounds; ++m) {
        popcornMounds[m]->setVisible(true);
        popcornMounds[m]->runAction(eng::ScaleTo::create(kMoundGrow, kMoundScale[m]));
    }
    frontMirror->runAction(eng::MoveTo::create(kMirrorSlide, at(kFrontMirrorShut)));
    Touch_Method(kPourLock);
    spoonLoad->setPosition(at(kParked));
    spoon->setPosition(at(kParked));
    removeChildByTag(kBoxHintTag);
    // Fires 0.8 s after showFinish, which the box's sequence below calls at 1.2 s.
    scheduleOnce(schedule_selector(PopCorn_View::levelCompleted), kCelebrationAfter);
    // The turns are by 0: the box stands still for 1.2 s, then the finish.
    popcornBox->runAction(
        eng::Sequence::create(eng::ScaleTo::create(0.2, 1.0f), eng::RotateBy::create(0.2, 0),
                              eng::RotateBy::create(0.4, 0), eng::RotateBy::create(0.2, 0),
                              eng::ScaleTo::create(0.2, 1.0f),
                              eng::CallFunc::create([this]() { showFinish(); }), nullptr));
}

void PopCorn_View::releaseSpoon() {
    removeChildByTag(kBoxHintTag);
    if (hintLayer) hintLayer->HideRoundHint();
    // The count stays: the next grab's first hit shows the load and the voice again.
    scoopVoicePlayed = false;
    // Back to the step in which the spoon may be taken, so the player can try again as often as
    // needed.
    popcornStep = kBoxChosen;
    // The z-order drops to 0 only at the end of the sequence, so the spoon stays in front on its
    // way home.
    spoon->runAction(eng::Sequence::create(
        eng::EaseBackOut::create(eng::MoveTo::create(kSpoonReturn, at(kSpoonHome))),
        LocalZOrderAction::create(0u), nullptr));
    spoonLoad->setVisible(false);
    // After a short grab the opening slide may still be running and would work against the
    // shutting one.
    frontMirror->stopAllActions();
    frontMirror->runAction(eng::MoveTo::create(kMirrorSlide, at(kFrontMirrorShut)));
}

void PopCorn_View::levelCompleted(float) {
    playSFX("PARTICLE.mp3");
    AddParticle(this, "PhaseCompleteParticle.plist", at(kCelebration), false, false, kCelebrationZ);
}

// --- finish --------------------------------------------------------------------------------

void PopCorn_View::showFinish() {
    finishShown = true;
    // Done before the eat button rises, because the eating scene loads the file written here.
    take_photo();
    finish::riseIntoView(eatButton);
    // Both scalings take no time and run in the order added, so on the tall screen the second one
    // is what remains.
    completePopup->runAction(eng::ScaleTo::create(0, 1.0f));
    if (isIphone5) completePopup->runAction(eng::ScaleTo::create(0, kTallPopupScale));
    finish::riseIntoView(giftButton);
}

void PopCorn_View::take_photo() {
    // Listed from back to front. The order serves for the drawing into the picture and for adding
    // to the layer, where all get the same z, so the top stays over the popcorn and the popcorn
    // over the box.
    eng::Sprite* parts[] = {popcornBox, popcornMounds[0], popcornMounds[1], popcornMounds[2],
                            boxTop};
    eng::Vec2 onScreen[std::size(parts)];
    // All places are worked out before any part is moved: the mounds and the top hang on the box,
    // so taking the box out of its holder first would change their results.
    for (size_t i = 0; i < std::size(parts); ++i)
        onScreen[i] =
            convertToNodeSpace(parts[i]->getParent()->convertToWorldSpace(parts[i]->getPosition()));
    for (eng::Sprite* part : parts) {
        // The parent may hold the last reference, so this one keeps the part alive until the layer
        // has taken its own. Removal goes without cleanup because the box is at this moment
        // running the sequence that called showFinish, and cleanup would stop it.
        part->retain();
        part->removeFromParentAndCleanup(false);
        addChild(part, kPhotoPartZ);
        part->release();
    }

    // Still placed as in their former parents: the box sits where it sat in its holder, the
    // popcorn and the top where they sat in the box, all from the picture's lower left.
    eng::RenderTexture* shot = eng::RenderTexture::create(kPhotoWidth, kPhotoHeight);
    shot->beginWithClear(0, 0, 0, 0);
    for (eng::Sprite* part : parts) part->visit();
    shot->end();
    // A failed write is logged by the engine; the eating scene reads whatever file is there.
    shot->saveToFile(kPhotoFile);
    shot->clear(0, 0, 0, 0);

    // Only after the drawing: at their screen places the parts could fall outside the small
    // picture.
    for (size_t i = 0; i < std::size(parts); ++i) {
        parts[i]->setOpacity(255);
        parts[i]->setPosition(onScreen[i]);
    }
}

void PopCorn_View::eat() {
    // The delay changes nothing to be seen; it keeps an action running on the background for 8 s,
    // well past the 2 s until the scene is replaced, so a second tap finds it busy.
    background->runAction(eng::DelayTime::create(kBusyGuard));
    eatButton->runAction(eng::MoveBy::create(2.0, eng::Vec2(0, kOutBy)));
    giftButton->runAction(eng::MoveBy::create(2.0, eng::Vec2(0, kOutBy)));
    // Goes further down than the buttons by 2.6 times I5_Height: a value of 100 would give -260 -
    // 1500 = -1760.
    completePopup->runAction(eng::MoveBy::create(2.0, eng::Vec2(0, -2.6f * I5_Height + kOutBy)));
    finishShown = false;
    TapSound();
    TapEffect(eatButton);

    const float rx = ScreenRatio::RX();
    tapToEatLabel->stopAllActions();
    tapToEatLabel->setPosition(rx * kEatLabel.x - kEatLabelFrom, ScreenRatio::RY() * kEatLabel.y);
    tapToEatLabel->runAction(eng::MoveBy::create(kEatLabelSlide, eng::Vec2(rx * kEatLabelFrom, 0)));
    ToolEntry();
    // The wait matches the 2 s in which the buttons and the popup leave. The eating scene is
    // created only when it is over, so the photo is loaded then and not at the tap.
    runAction(eng::Sequence::create(eng::DelayTime::create(kEatAfter), eng::CallFunc::create([]() {
                                        eng::Director::getInstance()->replaceScene(
                                            EatingView::createScene(EatingView::kPopcorn));
                                    }),
                                    nullptr));
}

void PopCorn_View::gift() {
    background->runAction(eng::DelayTime::create(kBusyGuard));
    eatButton->runAction(eng::MoveBy::create(1.0, eng::Vec2(0, kOutBy)));
    completePopup->runAction(eng::MoveBy::create(2.0, eng::Vec2(0, -2.6f * I5_Height + kOutBy)));
    TapEffect(giftButton);
    // Runs on the button, not on the layer, so the stopAllActions below, which ends only the
    // layer's own actions, leaves the way to the gift scene intact. The fade starts when the
    // button has gone, after 1 s.
    giftButton->runAction(eng::Sequence::create(
        eng::MoveBy::create(1.0, eng::Vec2(0, kOutBy)), eng::CallFunc::create([]() {
            eng::Director::getInstance()->replaceScene(
                eng::TransitionFade::create(kGiftFade, BoxView::createScene()));
        }),
        nullptr));
    // A pending voice sequence among them.
    stopAllActions();
    TapSound();
}
