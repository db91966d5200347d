#pragma once

// What the eating-scene tests share: its pictures at sizes that keep the bite targets
// apart where the tests need it, the scene opened, and taps on its targets.

#include <string>

#include "engine/core/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "levels/popcorn_cupcake/EatingView.h"
#include "tests/game/levels/chain/ChainTestKit.h"

namespace eating_test {

// Picture sizes.
constexpr int kTargetSide = 60;  // "PopUp_Close.png": boxes of neighbouring points overlap
constexpr int kBrushSide = 20;   // "eatBrush_<n>.png"
constexpr int kPhotoWidth = 237;
constexpr int kPhotoHeight = 358;

// Colours of the three brushes: white takes everything, grey half the colour, black only
// the alpha (the blend takes one minus the brush's colour, and its alpha for alpha).
const eng::Color4B kBrushColours[3] = {
    eng::Color4B(255, 255, 255, 255), eng::Color4B(128, 128, 128, 255), eng::Color4B(0, 0, 0, 255)};

class EatingFixture : public chain::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        picture("EAT_BG_1.png", 200, 150);
        picture("EAT_BG_2.png", 200, 150);
        picture("Common_Indication_Hand.png", 80, 80);
        picture("PopUp_Close.png", kTargetSide, kTargetSide);
        for (int n = 1; n <= 3; ++n) {
            solid("eatBrush_" + std::to_string(n) + ".png", kBrushSide, kBrushSide,
                  kBrushColours[n - 1]);
            picture("eat_bite_" + std::to_string(n) + ".png", 30, 30);
        }
        picture("welldone_rays.png", 300, 300);
    }

    // The eating scene replaces the running one, without a transition.
    EatingView* open(EatingView::itemName item) {
        runScene(EatingView::createScene(item));
        EatingView* v = screen<EatingView>();
        EXPECT_NE(v, nullptr);
        return v;
    }
    // Opened, and its opening touch lock over.
    EatingView* openForBites(EatingView::itemName item) {
        EatingView* v = open(item);
        advance(2.0 + 2 * frame());
        return v;
    }

    // The layer point under target i's centre.
    static eng::Vec2 targetPoint(const EatingView* v, size_t i) {
        return v->getTarget(i)->getPosition();
    }
    void tapTarget(EatingView* v, size_t i) { tapAt(v, targetPoint(v, i)); }

    // A pixel of the eating picture at a layer point (the picture's pixels are the layer's).
    static eng::Color4B pixelAt(const EatingView* v, const eng::Vec2& p) {
        return v->getEatTexture()->getPixel(int(p.x), int(p.y));
    }
};

}  // namespace eating_test
