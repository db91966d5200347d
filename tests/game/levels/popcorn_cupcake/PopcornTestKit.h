#pragma once

// What the popcorn tests share: every picture of the scene at sizes that keep its items
// apart (solid colours where a test reads pixels of the photo), kernels placed by scripted
// random values, and the child's moves from the flavour panel to the finish.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine/image/Texture2D.h"
#include "levels/popcorn_cupcake/PopCorn_View.h"
#include "tests/game/levels/chain/ChainTestKit.h"

namespace popcorn_test {

// Sizes of the pictures the tests hit or photograph.
constexpr int kHolderW = 200, kHolderH = 300;  // "PV_Shadow.png": the box's holder
constexpr int kBoxW = 120, kBoxH = 160;        // "PV_PopcornBox_<k>.png"
constexpr int kTopW = 120, kTopH = 40;         // "PV_PopcornBox_Up_<k>.png"
constexpr int kMoundW = 100, kMoundH = 60;     // "PV_PopCorn.png"
constexpr int kKernelSide = 20;                // "PV_Corn.png": kernels, and the spoon's tip

const eng::Color4B kMoundColour(250, 230, 120, 255);
// Box k and its top in colours of their own, so the photo shows which box was chosen.
inline eng::Color4B boxColour(int k) {
    return eng::Color4B(uint8_t(40 * k), 60, uint8_t(200 - 30 * k), 255);
}
inline eng::Color4B topColour(int k) {
    return eng::Color4B(uint8_t(200 - 20 * k), uint8_t(30 * k), 90, 255);
}

// Where the scripted kernels land: kernel 0 alone on the rim and then at the floor's first
// corner, every other kernel in one pile at the floor's far corner.
constexpr float kLoneKernelX = 180, kLoneKernelY = 290;
constexpr float kPileX = 370, kPileY = 330;
// The finger for the spoon's tip (80 to its left) over a place.
inline eng::Vec2 fingerForTip(float x, float y) {
    return eng::Vec2(x + 80, y);
}
// The finger that brings the tip onto the pour target (792, 339, 50 x 50).
inline eng::Vec2 pourFinger() {
    return fingerForTip(812, 364);
}

class PopcornFixture : public chain::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        picture("Bowl_view_Bg.png", 200, 150);
        for (const char* f : {"PV_Stand.png", "PV_Back-Mirror.png", "PV_BackPart.png",
                              "PV_Back-Stand.png", "PV_Vessel_Up part.png", "PV_Front-Stand.png",
                              "PV_FrontPart.png", "PV_Hood.png", "PV_PopCorn_Text.png"})
            picture(f, 40, 40);
        picture("PV_Machine_Off.png", 80, 60);
        picture("PV_Machine_On.png", 80, 60);
        picture("PV_Vessel_Close.png", 90, 70);
        picture("PV_Vessel_Open.png", 90, 80);
        picture("PV_Front-Mirror.png", 300, 200);
        picture("PV_Plate.png", 200, 60);
        solid("PV_Shadow.png", kHolderW, kHolderH, eng::Color4B(10, 10, 10, 255));
        picture("PV_Bowl.png", 100, 100);
        picture("PV_Bowl1.png", 100, 100);
        picture("PV_Use_Bowl.png", 60, 60);
        picture("PV_Panel.png", 600, 500);
        for (int k = 1; k <= 4; ++k) {
            const std::string n = std::to_string(k);
            picture("PV_Flavour_" + n + ".png", 90, 90);
            picture("PV_Flavour_Tag_" + n + ".png", 30, 30);
            picture("PV_corn_" + n + "_1.png", 60, 60);
            picture("PV_corn_" + n + "_2.png", 60, 70);
            picture("PV_corn_bowl_tag_" + n + ".png", 30, 30);
            solid("PV_PopcornBox_" + n + ".png", kBoxW, kBoxH, boxColour(k));
            solid("PV_PopcornBox_Up_" + n + ".png", kTopW, kTopH, topColour(k));
        }
        solid("PV_PopCorn.png", kMoundW, kMoundH, kMoundColour);
        picture("PV_Corn.png", kKernelSide, kKernelSide);
        picture("PV_Spoon.png", 160, 60);
        picture("img_eat.png", 150, 80);
        picture("img_gift.png", 150, 80);
        picture("Common_Indication_Hand.png", 80, 80);
        picture("Common_Indication_Round.png", 60, 60);
    }

    PopCorn_View* open() {
        runScene(PopCorn_View::createScene());
        PopCorn_View* v = screen<PopCorn_View>();
        EXPECT_NE(v, nullptr);
        return v;
    }
    bool listenerOn(const PopCorn_View* v) const { return v->getTouchListener()->isEnabled(); }
    static std::string textureOf(const eng::Sprite* s) { return s->getTexture()->getPath(); }
    static bool endsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }

    // The kernels' random values: four per kernel, rim x, rim y, floor x, floor y.
    static std::vector<uint32_t> kernelScript() {
        std::vector<uint32_t> r = {0, 0, 0, 0};
        for (int i = 1; i < 80; ++i) r.insert(r.end(), {60, 5, 190, 40});
        return r;
    }

    // --- the child's moves -----------------------------------------------------------------
    // The flavour panel at rest (2 s); flavour k tapped; the bowl on the plate and the
    // touch lock over.
    void pickFlavour(PopCorn_View* v, int k = 2) {
        advance(2.0 + 2 * frame());
        tapNode(v->getFlavourBowl(k));
        advance(2.0 + 2 * frame());
    }
    // The bowl taken and dragged into the machine's opening; lifted once the lock is over.
    void pourCorn(PopCorn_View* v) {
        touchNode(v->getBowl());
        moveAt(v, eng::Vec2(440, 500));
        advance(2.0 + 2 * frame());
        upAt(v, eng::Vec2(440, 500));
    }
    // The switch tapped with the kernels scripted; the machine stopped and the box panel at
    // rest, about 14 s later.
    void popCorn(PopCorn_View* v) {
        eng::Random::script(kernelScript());
        tapNode(v->getMachineSwitch());
        advance(10.0 + 4.1);
    }
    // From the build to the box panel at rest.
    void toBoxPanel(PopCorn_View* v) {
        pickFlavour(v);
        pourCorn(v);
        popCorn(v);
    }
    // Box k tapped; the spoon at rest 3.5 s later.
    void pickBox(PopCorn_View* v, int k = 3) {
        tapNode(v->getPanelBox(k));
        advance(3.5 + 2 * frame());
    }
    // The spoon taken at its centre (touch 0 held).
    void takeSpoon(PopCorn_View* v) { touchNode(v->getSpoon()); }
    // `moves` moves with the spoon's tip over the lone kernel: one counted hit each.
    void scoopLone(PopCorn_View* v, int moves) {
        for (int i = 0; i < moves; ++i)
            moveAt(v, fingerForTip(kLoneKernelX + (i % 2 ? 1.0f : -1.0f), kLoneKernelY));
    }
    // Box chosen, spoon filled (50 hits), poured; the finish, the burst and the lock over.
    void toFinish(PopCorn_View* v, int box = 3) {
        toBoxPanel(v);
        pickBox(v, box);
        takeSpoon(v);
        scoopLone(v, 50);
        moveAt(v, pourFinger());
        advance(3.0 + 2 * frame());
        upAt(v, pourFinger());
    }
};

}  // namespace popcorn_test
