#pragma once

// A running screen with sticker pictures of known sizes. The screen layer has the tall-screen
// fit of every finish scene that hosts stickers (vertical scale 0.8, unless a test sets
// another), and touches are given at points of the screen layer's space, which is also the
// widget's own space.
//
// Sticker 100 x 100 at (384, 600), frame 120 x 120 around it: the close button's centre is
// at (324, 660), the handle's at (444, 540); (440, 600) lies on the frame but off the body.

#include <functional>
#include <string>
#include <vector>

#include "SoundTestKit.h"
#include "app/GameState.h"
#include "engine/core/Sprite.h"
#include "toolkit/ScaleRotSprite.h"

namespace tk2 {

class StickerFixture : public tk1::ToolkitFixture {
protected:
    static constexpr int kStickerZ = 1;
    static constexpr int kStickerTag = 1001;
    // The layer's vertical scale under the tall-screen fit.
    static constexpr float kTallFit = 0.8f;

    void SetUp() override {
        ToolkitFixture::SetUp();
        resetGameState();
        isIphone5 = true;  // as every launch sets it
        isStikerInUse = false;
        isStikerTap = false;
        solid("sticker.png", 100, 100, eng::Color4B(255, 0, 0, 255));
        solid("stiker_frame.png", 120, 120, eng::Color4B(0, 0, 255, 255));
        solid("setting_close.png", 30, 30, eng::Color4B(0, 255, 0, 255));
        solid("setting_update.png", 30, 30, eng::Color4B(0, 255, 0, 255));
        runFinishScreen();
    }
    void TearDown() override {
        isStikerInUse = false;
        isStikerTap = false;
        resetGameState();
        ToolkitFixture::TearDown();
    }

    void solid(const std::string& name, int w, int h, eng::Color4B color) {
        ASSERT_TRUE(writePng(assetDir() + name, w, h, color));
    }

    // A new running screen whose layer has the given vertical scale.
    void runFinishScreen(float scaleY = kTallFit) {
        screen_ = runLayerScene();
        screen_->setScaleY(scaleY);
    }

    ScaleRotSprite* sticker(eng::Vec2 at = eng::Vec2(384, 600), int z = kStickerZ,
                            int tag = kStickerTag, const std::string& file = "sticker.png") {
        ScaleRotSprite* w = createScaleRotateSprite(screen_, file, at, z, tag);
        EXPECT_NE(w, nullptr);
        return w;
    }

    // The view point of a point in the screen layer's space.
    eng::Vec2 viewOf(eng::Vec2 p) const {
        return director()->convertToUI(screen_->convertToWorldSpace(p));
    }
    void begin(eng::Vec2 p, int id = 0) { touchBegin(id, viewOf(p).x, viewOf(p).y); }
    void move(eng::Vec2 p, int id = 0) { touchMove(id, viewOf(p).x, viewOf(p).y); }
    void end(eng::Vec2 p, int id = 0) { touchEnd(id, viewOf(p).x, viewOf(p).y); }
    void cancel(eng::Vec2 p, int id = 0) { touchCancel(id, viewOf(p).x, viewOf(p).y); }
    // A node's centre in the screen layer's space.
    eng::Vec2 centreOf(const eng::Node* node) const {
        const eng::Size s = node->getContentSize();
        return screen_->convertToNodeSpace(
            node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2)));
    }

    // The gestures that hold a sticker: a drag of its body, a hold of its handle, each
    // with the point it begins at.
    struct Grab {
        const char* name;
        std::function<eng::Vec2(ScaleRotSprite*)> grab;
    };
    std::vector<Grab> holdingGestures() const {
        return {{"drag", [](ScaleRotSprite*) { return eng::Vec2(384, 600); }},
                {"handle", [this](ScaleRotSprite* w) { return centreOf(w->handle); }}};
    }

    // Opacities of frame, close button and handle.
    static std::vector<int> controls(const ScaleRotSprite* w) {
        return {w->frame->getOpacity(), w->closeButton->getOpacity(), w->handle->getOpacity()};
    }
    static std::vector<int> opaque() { return {255, 255, 255}; }
    static std::vector<int> faded() { return {0, 0, 0}; }

    eng::Layer* screen_ = nullptr;
};

}  // namespace tk2
