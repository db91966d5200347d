/*
 * Checks which pixels of a clipping node's children reach the render target, and that the stencil
 * starts and stops running together with its clipping node. The drawing test renders a red child
 * over a blue target through a square stencil and turns the result into a string of letters, one
 * per pixel. A second helper builds the string that should come out, so one comparison covers the
 * whole picture.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/draw/Renderer.h"
#include "engine/render/ClippingNode.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"

namespace eng {
namespace {

class ClippingNodeTest : public EngineFixture {
protected:
    // A 20 x 20 red child under a clipping node whose stencil is a 10 x 10 square at (5, 5)
    // of the given alpha; drawn over blue. Returns the pixel map: 'r' red, 'b' blue.
    std::string draw(uint8_t stencilAlpha, float threshold, bool inverted, bool withStencil = true) {
        // The child is as large as the target, so a blue pixel in the result means that clipping
        // kept the child out there.
        writePng(assetDir() + "red.png", 20, 20, Color4B(255, 0, 0, 255));
        // One file per alpha: the texture cache keeps the first picture of a path.
        const std::string mask = "mask" + std::to_string(stencilAlpha) + ".png";
        writePng(assetDir() + mask, 10, 10, Color4B(255, 255, 255, stencilAlpha));
        // The stencil is created even when withStencil is false; it is then simply not given to
        // the clipping node.
        Sprite* stencil = Sprite::create(mask);
        stencil->setAnchorPoint(Vec2(0, 0));
        stencil->setPosition(Vec2(5, 5));
        ClippingNode* clip = withStencil ? ClippingNode::create(stencil) : ClippingNode::create();
        clip->setAlphaThreshold(threshold);
        clip->setInverted(inverted);
        Sprite* child = Sprite::create("red.png");
        child->setAnchorPoint(Vec2(0, 0));
        clip->addChild(child);

        Renderer target(20, 20);
        target.clear(Color4F(0, 0, 1, 1));
        clip->visit(target, AffineTransform::IDENTITY);
        std::string out;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                // '?' stands for a colour that is neither pure red nor pure blue, such as a blend
                // at the stencil's edge. expected() never produces it, so a partly clipped pixel
                // makes the comparison fail.
                Color4B p = target.getPixelAt(x, y);
                out += p == Color4B(255, 0, 0, 255) ? 'r' : p == Color4B(0, 0, 255, 255) ? 'b' : '?';
            }
        }
        return out;
    }

    static std::string expected(bool squareRed, bool restRed) {
        std::string out;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                // The square spans 5 to 14 on both axes and leaves 5 pixels on each side of the
                // 20, so the map reads the same whether y counts up or down.
                bool square = x >= 5 && x < 15 && y >= 5 && y < 15;
                out += (square ? squareRed : restRed) ? 'r' : 'b';
            }
        }
        return out;
    }
};

TEST_F(ClippingNodeTest, ChildrenShowOnlyWhereTheStencilPasses) {
    struct Case {
        const char* name;
        uint8_t alpha;
        float threshold;
        bool inverted;
        bool squareRed, restRed;
    };
    // An alpha of 100 is 100/255 = 0.39, which lies below the threshold 0.5 and above 0.3. At
    // threshold 1 the same faint stencil still passes. When the whole stencil fails the test,
    // inverting lets the child show everywhere, square included.
    const Case cases[] = {
        {"opaque stencil", 255, 1, false, true, false},
        {"inverted", 255, 1, true, false, true},
        {"faint stencil, no alpha test", 100, 1, false, true, false},
        {"faint stencil under the threshold", 100, 0.5f, false, false, false},
        {"faint stencil over the threshold", 100, 0.3f, false, true, false},
        {"faint stencil under the threshold, inverted", 100, 0.5f, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(draw(c.alpha, c.threshold, c.inverted), expected(c.squareRed, c.restRed)) << c.name;
    }
    EXPECT_EQ(draw(255, 1, false, false), expected(true, true)) << "no stencil";
}

TEST_F(ClippingNodeTest, TheStencilRunsWithTheClippingNode) {
    Scene* scene = Scene::create();
    runScene(scene);
    Node* stencil = Node::create();
    ClippingNode* clip = ClippingNode::create(stencil);
    EXPECT_FALSE(stencil->isRunning());
    scene->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    Node* next = Node::create();
    // Replacing the stencil on a running clipping node has to stop the old one and start the new
    // one at once.
    clip->setStencil(next);
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_TRUE(next->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(next->isRunning());
}

}  // namespace
}  // namespace eng
