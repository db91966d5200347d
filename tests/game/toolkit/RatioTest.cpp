#include "engine/core/GLView.h"
#include "SoundTestKit.h"
#include "toolkit/ScreenRatio.h"

namespace {

using tk1::ToolkitFixture;

struct RatioCase {
    float w, h;
    float rx, ry, r;
};

using ScreenRatioTest = ToolkitFixture;

TEST_F(ScreenRatioTest, FactorsFollowTheWindowSizeAtEachUse) {
    const RatioCase cases[] = {
        {768, 1024, 1, 1, 1},         // the design resolution
        {1024, 768, 1, 1, 1},         // landscape divides the width by 1024, the height by 768
        {1536, 2048, 2, 2, 2},
        {768, 1280, 1, 1.25f, 1.125f},
        {1024, 1024, 1, 1, 1},        // square: 1024 for both axes
        {768, 768, 0.75f, 0.75f, 0.75f},
    };
    // One after the other on the same view: nothing is cached between calls.
    for (const RatioCase& c : cases) {
        view()->setDesignResolutionSize(c.w, c.h, eng::ResolutionPolicy::EXACT_FIT);
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        EXPECT_FLOAT_EQ(ScreenRatio::RX(), c.rx);
        EXPECT_FLOAT_EQ(ScreenRatio::RY(), c.ry);
        EXPECT_FLOAT_EQ(ScreenRatio::R(), c.r);
    }
}

}  // namespace
