// Phase4_Part4: the band masks and the photo of the coloured ice. Every snapshot is drawn,
// read back and saved within the call; a save that fails is logged by the engine and the
// scene goes on with what it has.

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/image/TextureCache.h"
#include "engine/render/RenderTexture.h"
#include "levels/snow_cone/Phase4_Part4.h"
#include "levels/snow_cone/SnapshotMask.h"
#include "levels/snow_cone/SnowConeState.h"
#include "toolkit/AssetName.h"

using namespace snowcone;

namespace {

// The first stage of both masks: 1024 wide and 768 high, whatever the window.
constexpr int kStageWidth = 1024;
constexpr int kStageHeight = 768;
constexpr double kBlink = 0.25;

eng::RenderTexture* windowTexture() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
}

}  // namespace

// Draws the ice without the cone or its front part into whichever render texture is open, so it
// belongs between begin and end. The cone is made transparent rather than hidden because the visit
// starts at it. Afterwards the ice is hidden and both cone sprites are at 255, whatever they were
// before.
void Phase4_Part4::drawConeForMask() {
    colourIceSprite->setVisible(true);
    coneSprite->setOpacity(0);
    conePartSprite->setOpacity(0);
    coneSprite->visit();
    colourIceSprite->setVisible(false);
    coneSprite->setOpacity(255);
    conePartSprite->setOpacity(255);
}

// Visits the whole layer without background, shelf and cone. The end state is fixed, not saved: a
// shelf or background hidden before the call comes out visible.
void Phase4_Part4::drawLayerForPhoto() {
    if (background) background->setVisible(false);
    shelfLayer->setVisible(false);
    coneSprite->setOpacity(0);
    conePartSprite->setOpacity(0);
    visit();
    conePartSprite->setOpacity(255);
    coneSprite->setOpacity(255);
    shelfLayer->setVisible(true);
    if (background) background->setVisible(true);
}

void Phase4_Part4::MAsking() {
    const int n = getBandCounter();
    // Band n uses slot n - 1 (band 1 takes cut_shadow0.png and bandSprites[0]), so a counter
    // outside 1 to kBands returns here, before the cache is emptied or a file is written.
    if (n < 1 || n > kBands) return;
    // Pictures still on screen keep their textures; only the cache's copies go.
    eng::TextureCache::getInstance()->removeAllTextures();
    // Must come before the two drawings below, which both show this sprite. Shape 2 with bottle 3
    // loads Choise_Ice_Color_2_3.png.
    colourIceSprite->setTexture(
        assetName("Choise_Ice_Color_%d_%d.png", Choise_Corn_Patten, chosenBottle));

    eng::RenderTexture* cone = windowTexture();
    cone->begin();
    drawConeForMask();
    cone->end();
    cone->saveToFile("phase_4_ice.png");

    eng::Sprite* mask = eng::Sprite::create(assetName("cut_shadow%d.png", n - 1));
    mask->setPosition(icePointInLayer());
    eng::Sprite* masked = maskedSpriteWithSprite1(mask);
    eng::Sprite* band = bandSprites[n - 1];
    band->setTexture(masked->getTexture());
    // Only the texture passes to the band, so the flip already set on the masked sprite has to be
    // set again here.
    band->setFlippedY(true);
    // Two blinks of 0.25 s out and 0.25 s in, then a last fade out: 2 x 0.5 + 0.25 = 1.25 s,
    // ending at opacity 0.
    band->runAction(eng::Sequence::create(
        eng::DelayTime::create(0),
        eng::Repeat::create(eng::Sequence::create(eng::FadeTo::create(kBlink, 0),
                                                  eng::FadeTo::create(kBlink, 255), nullptr),
                            2),
        eng::FadeTo::create(kBlink, 0), nullptr));
}

eng::Sprite* Phase4_Part4::maskedSpriteWithSprite1(eng::Sprite* mask) {
    // Read first, because maskedStage moves the mask to the centre of its own picture.
    const eng::Vec2 at = mask->getPosition();
    eng::RenderTexture* first = eng::RenderTexture::create(kStageWidth, kStageHeight);
    {
        ScaleYFor scene(getParent(), 1);
        ScaleYFor layer(this, 1);
        first->begin();
        drawConeForMask();
        first->end();
    }
    eng::RenderTexture* second = maskedStage(first, mask, getParent());
    second->saveToFile("Photo_Candy.png");
    eng::Sprite* masked = eng::Sprite::createWithTexture(second->getTexture());
    masked->setFlippedY(true);
    masked->setPosition(at);
    return masked;
}

// Writes the layer twice: unmasked as fullImage.png, then cut by the mask as Final_photo.png, the
// file Phase4_Part5::addIce looks for.
void Phase4_Part4::maskedSpriteWithSprite11(eng::Sprite* mask) {
    eng::RenderTexture* first = eng::RenderTexture::create(kStageWidth, kStageHeight);
    {
        ScaleYFor scene(getParent(), 1);
        ScaleYFor layer(this, 1);
        first->begin();
        drawLayerForPhoto();
        first->end();
    }
    first->saveToFile("fullImage.png");
    maskedStage(first, mask, getParent())->saveToFile("Final_photo.png");
}

// The layer is drawn twice, since savedIMG1.png has the window's size while the mask stage works
// on the fixed 1024 by 768 one.
void Phase4_Part4::take_Finel_Photo() {
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::RenderTexture* photo = windowTexture();
    {
        ScaleYFor scene(getParent(), 1);
        ScaleYFor layer(this, 1);
        photo->begin();
        drawLayerForPhoto();
        photo->end();
    }
    photo->saveToFile("savedIMG1.png");

    eng::Sprite* mask =
        eng::Sprite::create(assetName("Choise_Ice_Masking_%d.png", Choise_Corn_Patten));
    mask->setPosition(icePointInLayer());
    maskedSpriteWithSprite11(mask);
}
