#pragma once

// The decoration scene's tests: solid pictures of chosen sizes for the donut, its frosting,
// the panels, the tabs, the brushes and the crop mask, and the steps to a stage.

#include <string>

#include "DonutTestKit.h"
#include "engine/core/Layer.h"
#include "engine/render/RenderTexture.h"
#include "levels/donut/Phase2_Part6.h"
#include "toolkit/AssetName.h"
#include "toolkit/FinishedItemStore.h"

namespace donut {

class DecorationFixture : public DonutFixture {
protected:
    static constexpr int kItemSide = 80;
    static constexpr int kBrushSide = 40;  // 18 x 18 once scaled by 0.45
    const eng::Color4B kDonutColour{200, 150, 60, 255};
    const eng::Color4B kFrostingColour{90, 40, 20, 255};
    // Half-transparent, straight alpha: the brushes' blending shows in the result.
    const eng::Color4B kIcingColour{255, 0, 0, 128};
    const eng::Color4B kToppingColour{0, 0, 255, 255};

    void SetUp() override {
        DonutFixture::SetUp();
        resetItemDone();
        for (const char* f : {"img_eat.png", "img_gift.png", "stiker_frame.png",
                              "setting_close.png", "setting_update.png"})
            picture(f, kSide, kSide);
        picture("CommonPanel.png", 700, 120);
        picture("CommonPanel_Next.png", 60, 60);
        picture("CommonPanel_Previous.png", 60, 60);
        picture("CommonSelectedItem.png", 20, 20);
        picture("ph2_part6_panelBtn.png", 100, 40);
        picture("ph2_part6_panelBtn_Selected.png", 100, 40);
        for (int n = 1; n <= 8; ++n) {
            picture(assetName("ph2_part6_DecorationPanel1_%d.png", n), kItemSide, kItemSide);
            picture(assetName("ph2_part6_DecorationPanel1_1%d.png", n), kItemSide, kItemSide);
            for (const char* tab :
                 {"ph2_part6_DecorationPanel2_%d.png", "ph2_part6_DecorationPanel2_2%d.png",
                  "ph2_part6_DecorationPanel2_3%d.png"})
                picture(assetName(tab, n), kItemSide, kItemSide);
            for (int panel = 3; panel <= 5; ++panel)
                picture(assetName("ph2_part6_DecorationPanel%d_%d.png", panel, n), kItemSide,
                        kItemSide);
            solid(assetName("ph2_part6_BurnSprite_4_%d.png", n), kBrushSide, kBrushSide,
                  kIcingColour);
            for (int tab = 1; tab <= 3; ++tab)
                solid(assetName("ph2_part6_BurnSprite_%d_%d.png", tab, n), kBrushSide, kBrushSide,
                      kToppingColour);
        }
        for (int shape = 1; shape <= 5; ++shape) {
            solid(assetName("ph2_part5_mix_color_%d_0.png", shape), 200, 200, kDonutColour);
            solid(assetName("ph2_part5_Maskincrop_%d.png", shape), 240, 240,
                  eng::Color4B(255, 255, 255, 255));
            for (int cream = 1; cream <= 7; ++cream)
                solid(assetName("ph2_part5_mix_color_%d_%d.png", shape, cream), 120, 120,
                      kFrostingColour);
        }
        for (int b = 1; b <= 3; ++b)
            solid(assetName("ph2_eatBrush_%d.png", b), kSide, kSide, eng::Color4B(0, 0, 0, 255));
    }

    // The scene, its opening voice played.
    Phase2_Part6* open6() {
        Phase2_Part6* s = open<Phase2_Part6>();
        advance(1.1);
        return s;
    }
    // The next button tapped until the stage is reached (each tap locks 0.5 s).
    void toStage(Phase2_Part6* s, int stage) {
        while (s->stage() < stage) {
            tapNode(s->getNextButton());
            advance(0.6);
        }
    }
    eng::Sprite* item(Phase2_Part6* s, int n) { return s->currentPanel()->items[n - 1]; }
    // A tap at a point of the current panel's layer.
    void tapInPanel(Phase2_Part6* s, const eng::Vec2& at) { tapAt(s->currentPanel()->layer, at); }
    // Pixels of the painted layer that are not transparent.
    int paintedPixels(Phase2_Part6* s) const {
        const eng::RenderTexture* rt = s->getPaintedLayer();
        int n = 0;
        for (int y = 0; y < rt->getPixelsHigh(); ++y)
            for (int x = 0; x < rt->getPixelsWide(); ++x)
                if (rt->getPixel(x, y).a != 0) ++n;
        return n;
    }
};

}  // namespace donut
