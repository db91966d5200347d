/*
 * Walks the donut scenes through one table of expected values, then checks separately that the
 * frosting scene can be left by its level button. For each row the scene is built, run and
 * examined at its start, then again just before and just after its voice is due. The call log and
 * the audio events carry over between rows, so both are emptied before the next scene is made.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DonutTestKit.h"
#include "engine/core/input/Device.h"
#include "levels/donut/Phase2_Part1.h"
#include "levels/donut/Phase2_Part2.h"
#include "levels/donut/Phase2_Part3.h"
#include "levels/donut/Phase2_Part4.h"
#include "levels/donut/Phase2_Part5.h"
#include "toolkit/HintAnimation.h"

namespace {

using ChainRowsTest = donut::DonutFixture;

// Each scene's row of the chain: its analytics name, overlay and button depths, its opening
// voice 1 s in, and how its next button starts.
TEST_F(ChainRowsTest, EachSceneFollowsItsRow) {
    struct Row {
        // A factory, not a ready scene, so that whatever the scene does while being built falls
        // after the clearing and counts for its own row.
        std::function<eng::Scene*()> make;
        const char* name;
        int lowerHintZ, levelButtonZ;
        const char* voice;
        int nextTag;
    };
    const Row rows[] = {
        {Phase2_Part1::createScene, "Phase2_Part1", 20, 5,
         "Donuts are the best way to add smile on someones face have you ordered your one "
         "today.mp3",
         eng::Node::INVALID_TAG},
        {Phase2_Part2::createScene, "Phase2_Part2", 10, 100,
         "In order to make proper use of rolling pan drag it up and down.mp3",
         eng::Node::INVALID_TAG},
        {Phase2_Part3::createScene, "Phase2_Part3", 10, 100,
         "Select a donut mold to make nice shapes.mp3", 1},
        {Phase2_Part4::createScene, "Phase2_Part4", 9, 5,
         "To cook it quickly use the automatic frier.mp3", eng::Node::INVALID_TAG},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        clearCalls();
        audio()->clearEvents();
        // Turned on first, so the later check proves that this scene turned it off, not that an
        // earlier row left it off.
        eng::Device::setAccelerometerEnabled(true);
        runScene(r.make());
        auto* s = screen<PartScene>();
        ASSERT_NE(s, nullptr);
        const auto screens = callsOf("sendScreen");
        ASSERT_EQ(screens.size(), 1u);
        EXPECT_EQ(screens[0].args, std::string("[\"NibbleMidwayFeast : ") + r.name + "\"]");
        EXPECT_EQ(s->getHint()->getLocalZOrder(), r.lowerHintZ);
        EXPECT_EQ(s->getHintUpper()->getLocalZOrder(), 40);
        EXPECT_EQ(s->getLevelButton()->getLocalZOrder(), r.levelButtonZ);
        EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
        EXPECT_EQ(s->getNextButton()->getTag(), r.nextTag);
        EXPECT_FLOAT_EQ(s->getScaleY(), 0.8f);
        EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
        // The two steps bracket the start: silent at 0.95 s, played exactly once by 1.05 s.
        advance(0.95);
        EXPECT_TRUE(effectsOf(r.voice).empty());
        advance(0.1);
        EXPECT_EQ(effectsOf(r.voice).size(), 1u);
    }
}

// The frosting scene stands in with its level button only, until it is built.
TEST_F(ChainRowsTest, TheFrostingSceneIsAPlaceholderForNow) {
    runScene(Phase2_Part5::createScene());
    auto* s = screen<Phase2_Part5>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getLevelButton(), nullptr);
    tapNode(s->getLevelButton());
    EXPECT_TRUE(s->isLeaving());
}

}  // namespace
