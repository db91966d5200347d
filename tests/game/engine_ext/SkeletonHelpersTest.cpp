/*
 * Checks the free functions that look up an animation's length, log all animations, and hide or
 * show a slot through the alpha of its colour. The functions are tried on a loaded skeleton, on a
 * node whose files are missing and on null, and the last two must give a zero or no effect. Hiding
 * keeps no memory of the earlier alpha, so showing a slot again means full alpha.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine_ext/SkeletonHelpers.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Slot.h"
#include "tests/game/engine_ext/SkeletonFiles.h"
#include "tests/support/EngineFixture.h"

using eng::RefPtr;
using skel::SkeletonAnimation;

namespace {

class SkeletonHelpersTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        writeFile("hero.json", engine_ext_test::skeletonJson());
        writeFile("hero.atlas", engine_ext_test::skeletonAtlas());
        hero_ = SkeletonAnimation::createWithJsonFile("hero.json", "hero.atlas", 1);
        ASSERT_TRUE(hero_->hasSkeleton());
        // Without a skeleton: its files are missing.
        empty_ = SkeletonAnimation::createWithJsonFile("none.json", "none.atlas", 1);
        // Drops whatever making the two nodes has logged, since one test compares the whole log.
        clearLog();
    }
    void TearDown() override {
        // The nodes are let go while the engine is still up; the base TearDown comes last.
        hero_.reset();
        empty_.reset();
        EngineFixture::TearDown();
    }

    // Works only for slots the hero's file defines, because the found slot is used directly.
    float alpha(const char* slot) const { return hero_->findSlot(slot)->color.a; }

    RefPtr<SkeletonAnimation> hero_;
    RefPtr<SkeletonAnimation> empty_;
};

TEST_F(SkeletonHelpersTest, AnimationDurationByExactName) {
    struct Case {
        const char* name;
        float seconds;
    };
    // The match is exact in case and spaces. "raise" has its single key at 0, so a result of 0
    // does not tell a known animation from an unknown one.
    for (const Case& c : {Case{"walk", 1.0f}, Case{"wave", 2.5f}, Case{"raise", 0.0f},
                          Case{"Walk", 0.0f}, Case{"walk ", 0.0f}, Case{"", 0.0f}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(GetAnimationDuration(hero_.get(), c.name), c.seconds);
    }
    EXPECT_EQ(GetAnimationDuration(empty_.get(), "walk"), 0.0f);
    EXPECT_EQ(GetAnimationDuration(nullptr, "walk"), 0.0f);
}

TEST_F(SkeletonHelpersTest, PrintAllAnimationLogsEveryAnimationInDataOrder) {
    PrintAllAnimation(hero_.get());
    std::vector<std::string> lines;
    for (const eng::LogLine& l : logLines()) lines.push_back(l.text);
    // This is the order in the JSON file; sorted by name, "raise" would come first.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"walk,1.000000", "wave,2.500000", "raise,0.000000"}));

    clearLog();
    PrintAllAnimation(empty_.get());
    PrintAllAnimation(nullptr);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(SkeletonHelpersTest, HideThenShowRestoresFullAlphaWhateverItWas) {
    EXPECT_FLOAT_EQ(alpha("hand"), 128.0f / 255.0f);  // the setup colour
    HideSlot(hero_.get(), "hand");
    EXPECT_EQ(alpha("hand"), 0.0f);
    EXPECT_FALSE(hero_->findSlot("hand")->isShowing());
    EXPECT_EQ(alpha("body"), 1.0f);
    ShowSlot(hero_.get(), "hand");
    // Full alpha, not the 128/255 the slot had before it was hidden.
    EXPECT_EQ(alpha("hand"), 1.0f);
    // The colour's other channels are left alone.
    EXPECT_EQ(hero_->findSlot("hand")->color.r, 1.0f);
}

TEST_F(SkeletonHelpersTest, UnknownSlotsAndMissingSkeletonsChangeNothing) {
    HideSlot(hero_.get(), "tail");
    ShowSlot(hero_.get(), "");
    EXPECT_FLOAT_EQ(alpha("hand"), 128.0f / 255.0f);
    EXPECT_EQ(alpha("body"), 1.0f);
    // Nothing to compare here: the test passes if these calls return.
    HideSlot(empty_.get(), "hand");
    ShowSlot(nullptr, "hand");
}

}  // namespace
