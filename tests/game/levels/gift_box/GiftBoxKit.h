#pragma once

// What the gift-box tests share: every picture the scene shows, at sizes that keep its
// items apart, the treat's photo written into the writable folder as the caller would, and
// the child's moves through the five steps.

#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/image/Texture2D.h"
#include "levels/gift_box/BoxView.h"
#include "tests/game/shell/BaseScreenTestKit.h"
#include "toolkit/FinishedItemStore.h"

namespace giftbox_test {

// Picture sizes.
constexpr int kBoxSide = 400;    // "LV_box_<i>_1.png"
constexpr int kWrapSide = 200;   // "LV_box_<i>_3.png" ... "_7.png"
constexpr int kPieceSide = 100;  // bows and clip art

class GiftBoxFixture : public sh2::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        resetItemDone();
        picture("Bowl_view_Bg.png", 768, 1024);
        for (int i = 1; i <= BoxView::kDesigns; ++i) {
            const std::string n = std::to_string(i);
            picture("LV_box_" + n + "_1.png", kBoxSide, kBoxSide);
            picture("LV_box_" + n + "_2.png", kBoxSide, 160);
            for (int part = 3; part <= 7; ++part)
                picture("LV_box_" + n + "_" + std::to_string(part) + ".png", kWrapSide, kWrapSide);
            picture("LV_bow_" + n + ".png", kPieceSide, kPieceSide);
            picture("LV_clip_Art_" + n + ".png", kPieceSide, kPieceSide);
        }
        picture("Common_Indication_Hand.png", 80, 80);
        picture("p2_s2_arrow.png", 60, 80);
        picture("Indication2.png", 100, 100);
        picture("next.png", 100, 100);
        picture("level_done.png", 160, 100);
        picture("CommonPanel.png", 768, 250);
        picture("CommonPanel_Previous.png", 60, 80);
        picture("CommonPanel_Next.png", 60, 80);
    }
    void TearDown() override {
        resetItemDone();
        ScreenFixture::TearDown();
    }

    // The caller's fade has ended: the gift box runs.
    BoxView* open() {
        runScene(BoxView::createScene());
        BoxView* b = screen<BoxView>();
        EXPECT_NE(b, nullptr);
        return b;
    }

    // --- points ------------------------------------------------------------------------
    // A node's position as a point in the layer's space.
    static eng::Vec2 inLayer(const BoxView* b, const eng::Node* node) {
        return b->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
    }
    static eng::Vec2 worldOf(const eng::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    static std::string textureOf(const eng::Sprite* sprite) {
        return sprite->getTexture()->getPath();
    }
    std::string asset(const std::string& name) const { return assetDir() + name; }

    // --- the child's moves ---------------------------------------------------------------
    // Step 1 entered and its 1 s lock over.
    void untilStep1() { advance(0.5 + 1.0 + 2 * frame()); }
    // Touches the treat, drags it so that it sits at `layerPoint`, lets go there.
    void dragTreatTo(BoxView* b, const eng::Vec2& layerPoint) {
        touchNode(b->getTreat());
        const eng::Vec2 v = viewOf(b, eng::Vec2(layerPoint.x, layerPoint.y - 150));
        touchMove(0, v.x, v.y);
        touchEnd(0, v.x, v.y);
    }
    // Packs the treat and waits until step 2 is open to touches.
    void packTreat(BoxView* b) {
        dragTreatTo(b, b->getBox()->getPosition());
        advance(3.0 + 2 * frame());
    }
    // The next button at 255 after its fade, tapped; the next step entered and open.
    void tapNextWhenShown(BoxView* b) {
        advance(1.0 + 2 * frame());
        tapNode(b->getNextButton());
        advance(0.6 + 1.0 + 3 * frame());
    }
    // Four taps on the wrap, each after the last one's lock.
    void wrapFourTimes(BoxView* b) {
        for (int tap = 0; tap < BoxView::kWrapTaps; ++tap) {
            tapNode(b->getWrap());
            advance(0.5 + 2 * frame());
        }
        advance(0.5 + 2 * frame());
    }
    // From the start to the given step, open to touches, choosing design / bow `pick`.
    void playTo(BoxView* b, int step, int pick = 3) {
        untilStep1();
        if (step == BoxView::kStepPack) return;
        packTreat(b);
        if (step == BoxView::kStepBoxDesign) return;
        tapNode(b->getDesign(pick));
        tapNextWhenShown(b);
        if (step == BoxView::kStepWrap) return;
        wrapFourTimes(b);
        tapNextWhenShown(b);
        if (step == BoxView::kStepBow) return;
        tapNode(b->getDesign(pick));
        tapNextWhenShown(b);
    }
    // Step 5 with a clip art chosen, then the finish.
    void playToFinish(BoxView* b) {
        playTo(b, BoxView::kStepClipArt);
        tapNode(b->getDesign(2));
        advance(1.0 + 2 * frame());
        tapNode(b->getNextButton());
        advance(0.6 + 2 * frame());
    }
};

}  // namespace giftbox_test
