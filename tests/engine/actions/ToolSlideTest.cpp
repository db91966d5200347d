// A tool sliding in from the side and out again, built from plain engine actions: the
// positions and visibility at the listed times hold to within one frame.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace eng;

namespace {

struct Sample {
    double time;
    float x;
    bool visible;
};

struct SlideCase {
    std::string name;
    float startX;
    bool startVisible;
    std::function<Action*()> make;
    std::vector<Sample> samples;
};

// Slides in from the left: delay, show, +1000 in 0.8 d, recoil -70 and +70 in 0.1 d each.
Action* slideInFromLeft(double delay, double d) {
    return Sequence::create(
        DelayTime::create(delay), Show::create(), MoveBy::create(0.8 * d, Vec2(1000, 0)),
        MoveBy::create(0.1 * d, Vec2(-70, 0)), MoveBy::create(0.1 * d, Vec2(70, 0)), nullptr);
}

// Slides out to the right: delay, recoil +70 and -70 in 0.1 d each, +1000 in 0.8 d, hide.
Action* slideOutToRight(double delay, double d) {
    return Sequence::create(DelayTime::create(delay), MoveBy::create(0.1 * d, Vec2(70, 0)),
                            MoveBy::create(0.1 * d, Vec2(-70, 0)),
                            MoveBy::create(0.8 * d, Vec2(1000, 0)), Hide::create(), nullptr);
}

void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolSlideTest : public ActionTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(ToolSlideTest, PositionAndVisibilityAtListedTimes) {
    const SlideCase& c = GetParam();
    node()->setPosition(c.startX, 300);
    node()->setVisible(c.startVisible);
    run(c.make());
    for (const Sample& s : c.samples) {
        at(s.time);
        SCOPED_TRACE("t = " + std::to_string(s.time));
        EXPECT_NEAR(node()->getPositionX(), s.x, 0.01);
        EXPECT_EQ(node()->getPositionY(), 300);
        EXPECT_EQ(node()->isVisible(), s.visible);
    }
    // It lands exactly on the last value and leaves the node at the end of that frame.
    EXPECT_EQ(node()->getPositionX(), c.samples.back().x);
    frames(1);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

const double kDt = 1.0 / 60;

INSTANTIATE_TEST_SUITE_P(
    Tables, ToolSlideTest,
    ::testing::Values(SlideCase{"InFromLeftDelayed",
                                -500,
                                false,
                                [] { return slideInFromLeft(0.3, 1); },
                                {{0, -500, false},
                                 {0.3 - kDt, -500, false},
                                 {0.3, -500, true},
                                 {0.7, 0, true},
                                 {1.1, 500, true},
                                 {1.2, 430, true},
                                 {1.3, 500, true}}},
                      SlideCase{"OutToRightFast",
                                384,
                                true,
                                [] { return slideOutToRight(0, 0.5); },
                                {{0, 384, true},
                                 {0.05, 454, true},
                                 {0.1, 384, true},
                                 {0.3, 884, true},
                                 {0.5 - kDt, float(1384 - 1000 * kDt / 0.4), true},
                                 {0.5, 1384, false}}}),
    [](const ::testing::TestParamInfo<SlideCase>& info) { return info.param.name; });

}  // namespace
