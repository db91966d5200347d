/*
 * Builds a small framed scene, runs it through FramedLayout::apply and checks the numbers that
 * come out. FramedProbe holds the background and two top buttons, and its init passes them to
 * apply as two groups: one stretched with the frame, one kept in proportion. The first test reads
 * positions and scales for both values of isIphone5; the second converts the level button to world
 * space and taps it to reach Level_screen.
 */
#include <gtest/gtest.h>

#include "engine/core/Sprite.h"
#include "shell/BaseScreen.h"
#include "shell/FramedLayout.h"
#include "shell/Level_screen.h"
#include "tests/game/shell/BaseScreenTestKit.h"

namespace {

// A scene drawn as a 1024 x 768 picture: a background, the level button at the framed x and
// one more top button, laid out by FramedLayout.
class FramedProbe : public BaseScreen {
  public:
    BASESCREEN_FACTORY(FramedProbe)

    bool init() override {
        if (!BaseScreen::init()) return false;
        addTouchListener();
        background = eng::Sprite::create("mainscreen_bg.png");
        background->setPosition(512, 384);
        addChild(background);
        addLevelButton(FramedLayout::levelButtonPosition());
        other = eng::Sprite::create("level_home.png");
        other->setPosition(900, 950 + 2.6f * I5_Height);
        addChild(other, 100);
        // Runs last because the three sprites must already exist: the first list is the frame to
        // stretch, the second the buttons that keep equal x and y scales.
        FramedLayout::apply(this, {background}, {levelBtn, other});
        return true;
    }

    eng::Sprite* background = nullptr;
    eng::Sprite* other = nullptr;
};

using FramedLayoutTest = sh2::ScreenFixture;

TEST_F(FramedLayoutTest, PlacesTheLayerAndScalesTheFrameWithTheTallFitOnTop) {
    struct Case {
        bool tall;
        float layerScaleY, backgroundScaleY;
    };
    // The tall case squeezes the layer to 0.64 in y and makes up for it with a background at 1.7,
    // a net 1.088. The other case gives 0.8 * 1.26 = 1.008.
    for (const Case& c : {Case{true, 0.64f, 1.7f}, Case{false, 0.8f, 1.26f}}) {
        SCOPED_TRACE(c.tall ? "tall" : "not tall");
        // Set before createScene, since init applies the layout while the scene is being built.
        isIphone5 = c.tall;
        runScene(FramedProbe::createScene());
        auto* s = screen<FramedProbe>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getPosition(), eng::Vec2(-128, 100));
        EXPECT_FLOAT_EQ(s->getScaleX(), 0.8f);
        EXPECT_FLOAT_EQ(s->getScaleY(), c.layerScaleY);
        EXPECT_FLOAT_EQ(s->background->getScaleX(), 1.26f);
        EXPECT_FLOAT_EQ(s->background->getScaleY(), c.backgroundScaleY);
        for (eng::Sprite* button : {s->getLevelButton(), s->other}) {
            EXPECT_FLOAT_EQ(button->getScaleX(), 1.26f);
            EXPECT_FLOAT_EQ(button->getScaleY(), 1.26f) << "buttons keep their shape";
        }
        EXPECT_EQ(s->getLevelButton()->getPosition(), eng::Vec2(125, 950 + 2.6f * 44));
    }
}

// Layered (-128, 100) at 0.8 x 0.64 about the window centre, the level button's picture
// position lands in the window's top-left corner, where a tap finds it.
TEST_F(FramedLayoutTest, TheLevelButtonStaysInTheTopLeftCornerAndWorks) {
    runScene(FramedProbe::createScene());
    auto* s = screen<FramedProbe>();
    ASSERT_NE(s, nullptr);
    const eng::Vec2 world = s->convertToWorldSpace(s->getLevelButton()->getPosition());
    EXPECT_NEAR(world.x, 384 + (125 - 384) * 0.8f - 128, 1e-3);
    // In numbers, y is 512 + 552.4 * 0.64 + 100 = 965.5, below the 1024 limit checked next, and x
    // is 384 - 207.2 - 128 = 48.8.
    EXPECT_NEAR(world.y, 512 + (950 + 2.6f * 44 - 512) * 0.64f + 100, 1e-3);
    EXPECT_LT(world.y, 1024.0f);

    tapNode(s->getLevelButton());
    EXPECT_FALSE(dispatcherOn());
    advance(0.4);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Level_screen>(), nullptr);
}

}  // namespace
