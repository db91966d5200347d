/*
 * Checks the round wipe between two scenes by the scale of its iris sprite, by rendered pixels and
 * by the touches that get through. The scenes are single-coloured, so in most shots red means the
 * old scene, green the new one and black the cover. A wipe handed to replaceScene() runs from the
 * next frame, swaps which scene is visible at half time and gives way to the new scene one frame
 * after it finishes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/core/draw/Renderer.h"
#include "engine/core/input/EventDispatcher.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine_ext/RoundFadeTransition.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"

using eng::Color4B;
using eng::RefPtr;
using eng::Scene;

namespace {

// The picture exceeds the 768 x 1024 window by 16 pixels at each side and 18 at top and bottom, so
// at scale 1 it covers the corners. At scale 17 the hole's radius is 40 * 17 = 680, more than the
// 640 from the centre to a corner.
constexpr int kIrisW = 800, kIrisH = 1060, kHoleRadius = 40;
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlack(0, 0, 0, 255);

class RoundFadeTransitionTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        writeFile("OrvTransitionRoundFade.png", irisPng());
    }

    // Opaque black, with a round transparent opening in the middle: at scale 1 it covers
    // the window but for the opening, at scale 17 the opening holds it all.
    static const std::vector<uint8_t>& irisPng() {
        // Built on first use and then shared, so the 848000 pixels are filled and encoded once per
        // run of the program.
        static const std::vector<uint8_t> png = [] {
            std::vector<uint8_t> px = solidPixels(kIrisW, kIrisH, kBlack);
            // Adding 0.5 measures from pixel centres, which keeps the hole symmetric in a picture
            // of even size. A pixel takes four bytes and the one at offset 3 is its alpha.
            for (int y = 0; y < kIrisH; ++y)
                for (int x = 0; x < kIrisW; ++x)
                    if (std::hypot(x + 0.5 - kIrisW / 2.0, y + 0.5 - kIrisH / 2.0) < kHoleRadius)
                        px[4 * (y * kIrisW + x) + 3] = 0;
            return encodePng(kIrisW, kIrisH, px);
        }();
        return png;
    }

    // A window-sized scene of one colour that counts the touches it is offered.
    Scene* coloured(const Color4B& color, int* touches) {
        Scene* scene = Scene::create();
        eng::LayerColor* layer = eng::LayerColor::create(color);
        scene->addChild(layer);
        auto* listener = eng::EventListenerTouchOneByOne::create();
        // The lambda keeps the bare pointer, so the counter must stay valid for as long as the
        // scene can be touched.
        listener->onTouchBegan = [touches](eng::Touch*, eng::Event*) {
            ++*touches;
            return true;
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
        return scene;
    }

    // Draws the running scene as the last frame left it. During a wipe that scene is the
    // transition itself, so the shot includes the iris.
    static eng::Renderer render() {
        eng::Renderer r(768, 1024);
        eng::Director::getInstance()->getRunningScene()->visit(r, eng::AffineTransform::IDENTITY);
        return r;
    }
    static Color4B pixel(const eng::Renderer& r, int x, int yFromBottom) {
        return r.getPixelAt(x, yFromBottom);
    }
    // Looks in whichever scene is running now, so the sprite is found only while the transition
    // runs.
    static eng::Node* iris() {
        return eng::Director::getInstance()->getRunningScene()->getChildByTag(
            RoundFadeTransition::kIrisTag);
    }

    int touchesA_ = 0, touchesB_ = 0;
};

TEST_F(RoundFadeTransitionTest, TheIrisClosesInHalfTheTimeAndOpensOverTheNewScene) {
    runScene(coloured(kRed, &touchesA_));
    // The references keep the scenes and the transition valid for the checks, even after the
    // director has let go of them.
    RefPtr<Scene> a(director()->getRunningScene());
    RefPtr<Scene> b(coloured(kGreen, &touchesB_));
    RefPtr<RoundFadeTransition> t(RoundFadeTransition::create(1.0f, b.get()));
    ASSERT_NE(t.get(), nullptr);
    director()->replaceScene(t.get());
    frames(1);

    ASSERT_EQ(director()->getRunningScene(), t.get());
    eng::Node* sprite = iris();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getLocalZOrder(), 2);
    EXPECT_EQ(static_cast<uint32_t>(sprite->getTag()), 0xFADEFADEu);
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(384, 512));
    EXPECT_FLOAT_EQ(sprite->getScale(), 17.0f);
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(b->isRunning());
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());
    eng::Renderer open = render();
    EXPECT_EQ(pixel(open, 5, 5), kRed);
    EXPECT_EQ(pixel(open, 384, 512), kRed);

    // Frame by frame: the scale runs 17 -> 1 over 0.5 s, then 1 -> 17 over 0.5 s.
    const double dt = director()->getAnimationInterval();
    int closedAt = -1, endedAt = -1;
    // The limit ends the loop if the wipe never finishes; endedAt then stays at -1 and fails the
    // check below.
    for (int f = 1; f <= 70; ++f) {
        frames(1);
        if (t->isFinished()) {
            endedAt = f;
            break;
        }
        const float s = iris()->getScale();
        if (!a->isVisible() && closedAt < 0) {
            closedAt = f;
            EXPECT_NEAR(s, 1.0f, 1e-3);  // swapped when the opening has closed
        }
        ASSERT_NE(a->isVisible(), b->isVisible()) << f;
        // Linear in time, within a frame of the schedule.
        const double tt = f * dt;
        // The scale changes by (17 - 1) / 0.5 = 32 per second, so it should be 17 - 8 = 9 at 0.25
        // s and 1 + 8 = 9 at 0.75 s. The tolerance of 32 * dt is one frame's change.
        const double ideal = tt < 0.5 ? 17 - 32 * tt : 1 + 32 * (tt - 0.5);
        ASSERT_NEAR(s, std::min(17.0, std::max(1.0, ideal)), 32 * dt + 1e-3) << f;
        tap(384, 512);
    }
    EXPECT_NEAR(closedAt * dt, 0.5, dt + 1e-9);
    EXPECT_NEAR(endedAt * dt, 1.0, dt + 1e-9);
    EXPECT_FLOAT_EQ(iris()->getScale(), 17.0f);
    frames(1);  // the director takes the new scene at the next frame
    ASSERT_EQ(director()->getRunningScene(), b.get());
    EXPECT_EQ(touchesA_ + touchesB_, 0) << "no touch gets through during the wipe";

    // The finished transition must have removed its iris and switched the event dispatcher back
    // on, or the new scene would stay deaf to touches.
    EXPECT_EQ(t->getChildByTag(RoundFadeTransition::kIrisTag), nullptr);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    EXPECT_TRUE(b->isVisible());
    tap(384, 512);
    EXPECT_EQ(touchesB_, 1);
    eng::Renderer after = render();
    EXPECT_EQ(pixel(after, 5, 5), kGreen);
    EXPECT_EQ(pixel(after, 384, 512), kGreen);
}

TEST_F(RoundFadeTransitionTest, TheOldSceneIsCoveredAtHalfTimeAndTheNewOneShowsThroughAfter) {
    runScene(coloured(kRed, &touchesA_));
    director()->replaceScene(RoundFadeTransition::create(1.0f, coloured(kGreen, &touchesB_)));
    frames(1);
    advance(0.5);
    ASSERT_NEAR(iris()->getScale(), 1.0f, 1e-3);
    eng::Renderer covered = render();
    // The points lie near two opposite corners and just off the hole: at scale 1 it reaches 40
    // pixels from (384, 512), and (300, 512) is 84 away.
    for (auto p : {eng::Vec2(2, 2), eng::Vec2(765, 1021), eng::Vec2(384, 100), eng::Vec2(300, 512)})
        EXPECT_EQ(pixel(covered, int(p.x), int(p.y)), kBlack) << p.x << "," << p.y;

    advance(0.25);  // the opening is 9 times as wide: the new scene shows in the middle
    eng::Renderer opening = render();
    // The hole's radius is now 9 * 40 = 360, while (2, 2) is about 637 from the centre and so
    // still covered.
    EXPECT_EQ(pixel(opening, 384, 512), kGreen);
    EXPECT_EQ(pixel(opening, 2, 2), kBlack);
}

// Runs the same wipe with the default colour and with red, taking five shots 12 frames apart.
// Equal pixels show that the colour reaches getFadeColor() but not the picture. The first pass
// also fixes black as the default.
TEST_F(RoundFadeTransitionTest, TheColourIsKeptButNotDrawn) {
    std::vector<std::vector<uint8_t>> shots[2];
    const eng::Color3B colours[2] = {eng::Color3B::BLACK, eng::Color3B::RED};
    for (int i = 0; i < 2; ++i) {
        runScene(coloured(kRed, &touchesA_));
        RoundFadeTransition* t =
            i == 0 ? RoundFadeTransition::create(1.0f, coloured(kGreen, &touchesB_))
                   : RoundFadeTransition::create(1.0f, coloured(kGreen, &touchesB_), colours[i]);
        EXPECT_EQ(t->getFadeColor(), colours[i]);
        director()->replaceScene(t);
        for (int step = 0; step < 5; ++step) {
            frames(12);
            shots[i].push_back(render().pixels());
        }
        advance(0.2);
    }
    ASSERT_EQ(shots[0].size(), shots[1].size());
    for (size_t k = 0; k < shots[0].size(); ++k) EXPECT_TRUE(shots[0][k] == shots[1][k]) << k;
}

// create() gives null for a missing target and for the scene already running, so callers must
// check the result before handing it to the director.
TEST_F(RoundFadeTransitionTest, IsRefusedWithoutAnIncomingScene) {
    EXPECT_EQ(RoundFadeTransition::create(1.0f, nullptr), nullptr);
    runScene(Scene::create());
    EXPECT_EQ(RoundFadeTransition::create(1.0f, director()->getRunningScene()), nullptr);
}

}  // namespace
