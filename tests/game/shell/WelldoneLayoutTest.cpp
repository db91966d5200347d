/*
 * Adds the level-complete overlay to a plain host screen by hand, without its create(), and checks
 * the resting place, stacking and scale of its pieces, then the praise label and the two opening
 * sounds. RunningLevel is set to 4 before init, and the expected text and voice are those of that
 * level.
 */
#include <gtest/gtest.h>

#include "IntroFixture.h"
#include "engine/core/Sprite.h"
#include "engine/render/Label.h"
#include "shell/welldone.h"

namespace {

using WelldoneLayoutTest = sh3::IntroFixture;

// As the last scenes of the cooking levels make it: allocate, init, autorelease, add at
// z 10000 on top of their own layer.
TEST_F(WelldoneLayoutTest, ACallerMadeOverlayStandsOnTopWithItsPiecesInPlace) {
    sh3::HostLayer* host = runHost();
    RunningLevel = 4;
    auto* overlay = new welldone();
    ASSERT_TRUE(overlay->init());
    overlay->autorelease();
    // Added before the next frame runs, so the host already has the overlay by then.
    host->addChild(overlay, welldone::kOverlayZ);
    frames(1);
    // The plain number rather than kOverlayZ, so that a change to the constant shows up here.
    EXPECT_EQ(overlay->getLocalZOrder(), 10000);

    // The z values stack the pieces from the backdrop at 0 through rays and panel to the buttons
    // at 100; the label lies above them at 500.
    const struct {
        const char* what;
        const eng::Node* node;
        eng::Vec2 position;
        int z;
        float scale;
    } pieces[] = {
        {"backdrop", overlay->getBackdrop(), {384, 512}, 0, 2.5f},
        {"rays", overlay->getRays(), {374, 616}, 1, 1.0f},
        {"panel", overlay->getPanel(), {384, 513}, 2, 0.8f},
        {"levels", overlay->getLevelsButton(), {311, 285}, 100, 1.0f},
        {"replay", overlay->getReplayButton(), {462, 287}, 100, 1.0f},
    };
    for (const auto& p : pieces) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(p.node->getPosition(), p.position);
        EXPECT_EQ(p.node->getLocalZOrder(), p.z);
        // Both axes are held to the same number, so a stretched piece fails.
        EXPECT_FLOAT_EQ(p.node->getScaleX(), p.scale);
        EXPECT_FLOAT_EQ(p.node->getScaleY(), p.scale);
    }

    eng::Label* label = overlay->getPraiseLabel();
    EXPECT_EQ(label->getPosition(), eng::Vec2(387, 680));
    EXPECT_EQ(label->getLocalZOrder(), 500);
    // The position is the middle of the top edge: before any scaling, the 400 by 500 box spans x
    // 187 to 587 and y 180 to 680.
    EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0.5f, 1.0f));
    EXPECT_EQ(label->getDimensions(), eng::Size(400, 500));
    EXPECT_EQ(label->getHorizontalAlignment(), eng::TextHAlignment::LEFT);
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "Cleopatr_0.ttf");
    EXPECT_EQ(label->getColor(), eng::Color3B(0, 0, 255));
    EXPECT_EQ(label->getString(),
              "Great job. Milk-shakes are ready for the guests of Nibble Midway Feast.");
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 28);

    // The jingle and the praise voice start with it.
    EXPECT_EQ(playedFiles(),
              (std::vector<std::string>{
                  "Well-done.mp3",
                  "Great job. Milk-shakes are ready for the guests of Nibble Midway Feast.mp3"}));
}

}  // namespace
