// Phase4_Part5: eating and the photos of the decorated cone. The rest of the finish (the
// gift, the bites, the thumbnail's mask) is the chain finish's own.

#include "app/GameState.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/RenderTexture.h"
#include "levels/snow_cone/Phase4_Part5.h"
#include "levels/snow_cone/SnapshotMask.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"

namespace {

constexpr float kOutBy = -1500;
constexpr float kLabelFrom = -1000;  // left of its centre place
constexpr float kLabelY = 900;
constexpr float kLabelStep = 1000;
constexpr double kLabelIn = 0.8, kLabelWait = 1.5, kLabelOut = 0.7;

eng::MoveBy* outOfView(double seconds) {
    return eng::MoveBy::create(seconds, eng::Vec2(0, kOutBy));
}

}  // namespace

void Phase4_Part5::Eat() {
    const Finish& f = finish_;
    if (background) background->runAction(eng::DelayTime::create(f.eatGuard));
    eatBtn->runAction(outOfView(f.eatOutEat));
    popupBg->runAction(outOfView(f.eatOutPopup));
    giftBtn->runAction(outOfView(f.eatOutGift));
    endPopupShown = false;
    sceneMode = Eating;
    TapSound();
    nextBtn->setOpacity(0);
    Touch_Method(static_cast<float>(f.eatLock));
    TapEffect(eatBtn);
    disableStickers();

    // The label crosses into the middle, stays and leaves; eating starts 3 s after the tap.
    const float rx = ScreenRatio::RX();
    const eng::Vec2 step(kLabelStep * rx, 0);
    eatLabel->stopAllActions();
    eatLabel->setPosition(384 * rx + kLabelFrom, kLabelY * ScreenRatio::RY());
    playVocal(f.eatVoice, 0);
    eatLabel->runAction(eng::Sequence::create(
        eng::MoveBy::create(kLabelIn, step), eng::DelayTime::create(kLabelWait),
        eng::MoveBy::create(kLabelOut, step), eng::CallFunc::create([this]() { startEating(); }),
        nullptr));
}

void Phase4_Part5::beforeEatCapture() {
    sceneMode = Eating;
    nextBtn->setTag(finish_.biteStage);
    spoonSprite->setVisible(false);
}

void Phase4_Part5::afterEatCapture() {
    // The spoon lies above the eat picture and is never eaten.
    spoonSprite->setLocalZOrder(kSpoonEatingZ);
    spoonSprite->setVisible(true);
}

void Phase4_Part5::drawDecoratedLayer() {
    eng::Node* hidden[4] = {eatBtn, giftBtn, popupBg, levelBtn};
    if (background) background->setOpacity(0);
    if (cropTexture) cropTexture->setPosition(kParked, kParked);
    for (eng::Node* node : hidden)
        if (node) node->setVisible(false);
    visit();
    for (eng::Node* node : hidden)
        if (node) node->setVisible(true);
    if (background) background->setOpacity(255);
    if (cropTexture) cropTexture->setPosition(cropPosition());
}

void Phase4_Part5::drawFinalTreat() {
    snowcone::ScaleYFor scene(getParent(), 1);
    snowcone::ScaleYFor layer(this, 1);
    drawDecoratedLayer();
}

void Phase4_Part5::drawFullPicture() {
    // The chain finish has set the scene's vertical scale to 1; the layer keeps its own.
    drawDecoratedLayer();
}
