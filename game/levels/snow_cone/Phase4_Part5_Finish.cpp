// Phase4_Part5: eating and the photos of the decorated cone. The rest of the finish (the
// gift, the bites, the thumbnail's mask) is the chain finish's own.

#include "app/GameState.h"
#include "engine/core/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "levels/snow_cone/Phase4_Part5.h"
#include "levels/snow_cone/SnapshotMask.h"

void Phase4_Part5::Eat() {
    // The label crosses at once; eating starts 3 s after the tap.
    FinalPart::Eat();
    sceneMode = Eating;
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
