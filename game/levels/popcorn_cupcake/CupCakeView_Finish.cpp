#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/actions/Actions.h"
#include "engine/image/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "levels/gift_box/BoxView.h"
#include "levels/popcorn_cupcake/EatingView.h"
#include "levels/popcorn_cupcake/CupCakeView.h"
#include "levels/popcorn_cupcake/CupCakeViewToppingTables.h"
#include "toolkit/AssetName.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundCues.h"

using namespace cupcake;

namespace {

constexpr const char* kTag = "CupCakeView";

eng::FiniteTimeAction* rise() {
    return eng::Sequence::create(eng::ScaleTo::create(0, 1.0f),
                                 eng::MoveBy::create(kButtonsRise, eng::Vec2(0, kButtonsRiseBy)),
                                 nullptr);
}

}  // namespace

// --- the photos ------------------------------------------------------------------------------

void CupCakeView::TakePhoto() {
    eng::RenderTexture* photo = eng::RenderTexture::create(kPhotoWidth, kPhotoHeight);
    // The photos are drawn at the scene's natural size.
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    const float scaleX = scene ? scene->getScaleX() : 1.0f;
    const float scaleY = scene ? scene->getScaleY() : 1.0f;
    if (scene) scene->setScale(1.0f);
    for (int k = 0; k < kCups; ++k) photographCup(k, photo);
    if (scene) scene->setScale(scaleX, scaleY);
    photo->clear(0, 0, 0, 0);
}

void CupCakeView::photographCup(int k, eng::RenderTexture* photo) {
    // The cup's base carries the cake, the mould and the toppings as its children.
    eng::Sprite* base = cup(k, kShadow);
    const eng::Vec2 onScreen = inLayer(base);
    reparent(base, this, kPhotoCupZ);
    const eng::Vec2 anchor = base->getAnchorPoint();
    base->setAnchorPoint(eng::Vec2(0, 0));
    base->setPosition(kPhotoBase.x, kPhotoBase.y);
    photo->beginWithClear(0, 0, 0, 0);
    base->visit();
    photo->end();
    // Back where it was seen; it stays a child of the layer.
    base->setOpacity(255);
    base->setAnchorPoint(anchor);
    base->setPosition(onScreen);

    const std::string path =
        eng::FileUtils::getInstance()->getWritablePath() + assetName(kPhotoFormat, k + 1);
    eng::Image* image = photo->newImage();
    // The finish goes on without the file; the eating scene then shows an empty picture.
    if (!image->saveToFile(path, true))
        eng::logWrite(eng::LogPriority::Error, kTag, "the photo could not be written: " + path);
    image->release();
}

// --- the finish ------------------------------------------------------------------------------

void CupCakeView::startFinish() {
    isFinishing = true;
    TakePhoto();
    // The fourth panel stays where it is: the popup covers it.
    eatButton->runAction(rise());
    completePopup->runAction(eng::ScaleTo::create(0, kPopupScale));
    giftButton->runAction(rise());
}

bool CupCakeView::tryEat() {
    // The background's delay keeps the other choice from answering while one leaves.
    if (!isTouched(eatButton) || background->getNumberOfRunningActions() > 0 ||
        eatButton->getScale() != 1.0f)
        return false;
    background->runAction(eng::DelayTime::create(kChoiceBusy));
    setParticle(this, eng::Vec2(0, 0), static_cast<float>(kPhaseBurstDelay), true);
    ::playVocal(this, kEatVoice);
    setDecorationPanel(0);
    TakePhoto();
    TapSound();
    TapEffect(eatButton);
    runAction(eng::Sequence::create(eng::DelayTime::create(kEatAfter), eng::CallFunc::create([] {
                                        eng::Director::getInstance()->replaceScene(
                                            EatingView::createScene(EatingView::kCupcakes));
                                    }),
                                    nullptr));
    return true;
}

bool CupCakeView::tryGift() {
    if (!isTouched(giftButton) || background->getNumberOfRunningActions() > 0 ||
        giftButton->getScale() != 1.0f)
        return false;
    background->runAction(eng::DelayTime::create(kChoiceBusy));
    eatButton->runAction(eng::MoveBy::create(kGiftButtonsAway, eng::Vec2(0, kGiftButtonsAwayBy)));
    completePopup->runAction(eng::MoveBy::create(kGiftPopupAway, eng::Vec2(0, kGiftPopupAwayBy)));
    TapEffect(giftButton);
    // The photos of the finish are the ones the gift box packs.
    giftButton->runAction(eng::Sequence::create(
        eng::MoveBy::create(kGiftButtonsAway, eng::Vec2(0, kGiftButtonsAwayBy)),
        eng::CallFunc::create([] {
            eng::Director::getInstance()->replaceScene(
                eng::TransitionFade::create(kGiftFade, BoxView::createScene()));
        }),
        nullptr));
    // The layer's own actions stop; its children's go on.
    stopAllActions();
    TapSound();
    return true;
}
