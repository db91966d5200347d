#pragma once

// The snow-cone finish's tests: the scene on cone 9 with shape 1, the photo of the coloured
// ice written as Phase4_Part4 leaves it (a solid 120 x 96 picture), solid pictures for the
// background, the panels, the items, the spoons, the popup's buttons, the crop mask and the
// brushes, and steppers through the stages.

#include <string>

#include "ConeChainKit.h"
#include "engine/core/Layer.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "levels/snow_cone/Phase4_Part5.h"
#include "toolkit/AssetName.h"

namespace cone {

constexpr eng::Color4B kBackground(255, 192, 203, 255);
constexpr eng::Color4B kConeGrey(150, 150, 150, 255);
constexpr eng::Color4B kPhotoOrange(255, 128, 0, 255);
constexpr eng::Color4B kStampTeal(0, 128, 128, 255);
// The ice of cone 9, shape 1, in the layer: the cone's corner (283, 431) plus (189, 400).
const eng::Vec2 kDecorIce(472, 831);
// The crop mask of the thumbnail and its place in the layer.
constexpr int kCropW = 300;
constexpr int kCropH = 400;
const eng::Vec2 kCropAt(384, 647);

class DecorFixture : public ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        solid("ph4_part5_bg.png", 768, 1024, kBackground);
        solid("CommonPanel.png", 700, 250, {230, 230, 230, 255});
        solid("CommonSelectedItem.png", 90, 90, {255, 255, 0, 255});
        for (int k = 3; k <= 6; ++k)
            for (int i = 1; i <= 16; ++i)
                solid(assetName("ph2_part6_DecorationPanel%d_%d.png", k, i), 80, 80,
                      k == 3 ? kStampTeal : eng::Color4B(90, 90, 200, 255));
        for (int i = 1; i <= 16; ++i)
            picture(assetName("ph2_part6_DecorationPanelUseItem6_%d.png", i), 150, 40);
        picture("img_eat.png", 150, 100);
        picture("img_gift.png", 150, 100);
        solid("phase4_croppart.png", kCropW, kCropH, {255, 255, 255, 255});
        for (int b = 1; b <= 3; ++b) picture(assetName("ph2_eatBrush_%d.png", b), 120, 120);
        picture("stiker_frame.png", 100, 100);
        picture("setting_close.png", 30, 30);
        picture("setting_update.png", 30, 30);
        writeFile("eatingParticles.plist",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                  "<key>duration</key><real>0.2</real>"
                  "<key>maxParticles</key><integer>5</integer>"
                  "<key>particleLifespan</key><real>0.3</real>"
                  "</dict></plist>");
    }
    void TearDown() override {
        s = nullptr;
        ChainFixture::TearDown();
    }

    // The coloured ice as the juice bands leave it in the writable folder.
    void writePhoto(eng::Color4B colour = kPhotoOrange) {
        ASSERT_TRUE(writePng(writableDir() + "Final_photo.png", kIceW, kIceH, colour));
    }
    Phase4_Part5* openScene(int coneNumber = 9, int shape = 1) {
        Choise_Corn = coneNumber;
        Choise_Corn_Patten = shape;
        s = open<Phase4_Part5>();
        return s;
    }
    // The photo written, the scene open, the crop made and the opening voice started.
    void ready() {
        writePhoto();
        openScene();
        advance(1.1);
    }

    bool touchOn() const { return s->getTouchListener()->isEnabled(); }
    void tapNextButton() { tapAt(s->getNextButton()->getPosition()); }
    // Item n of the current panel.
    eng::Sprite* item(int n) { return s->currentPanel()->items[n - 1]; }
    void tapItem(int n) { tapAt(layerPointOf(item(n))); }
    // The next button's tap and the 0.5 s lock (the new panel is up).
    void nextStage() {
        tapNextButton();
        advance(0.55);
    }
    // Through the sticker stages to the spoon stage.
    void toSpoonStage() {
        for (int i = 0; i < 3; ++i) nextStage();
    }
    // A design chosen and the popup opened; its buttons have risen.
    void openPopup(int design = 1) {
        toSpoonStage();
        tapItem(design);
        nextStage();
        advance(1.5);
    }

    Phase4_Part5* s = nullptr;
};

}  // namespace cone
