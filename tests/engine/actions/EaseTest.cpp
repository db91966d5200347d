// Every ease maps 0 to 0 and 1 to 1 exactly, has its known midpoint, and lands the action
// it wraps exactly on its end value.

#include <functional>
#include <string>

#include "engine/core/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace eng;

namespace {

// Checks easing curves twice: as plain functions, by calling ease() on an action that never runs,
// and through a wrapped move stepped on a node. Each case holds a factory that wraps whatever
// interval action it is given, so the same curve can go around a delay in one test and a move in
// the other. A separate test covers creation from a null action and from a period of zero.
struct EaseCase {
    std::string name;
    std::function<ActionEase*(ActionInterval*)> make;
    double mid;  // the curve at t = 0.5
};

void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << c.name;
}

class EaseTest : public ActionTest, public ::testing::WithParamInterface<EaseCase> {};

// The delay is mere filler, as ease() is called directly. The ends are compared exactly because
// many formulas miss them: 2^(10(t - 1)) gives about 0.001 at t = 0.
TEST_P(EaseTest, EndpointsAndMidpoint) {
    ActionEase* e = GetParam().make(DelayTime::create(1));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ease(0), 0.0);
    EXPECT_EQ(e->ease(1), 1.0);
    // Worked examples: In2 is 0.5^2 = 0.25, Out2 is 0.5^(1/2) = 0.7071, ExponentialIn is 2^-5 =
    // 0.03125. BackIn is negative here, so results must not be clamped to 0..1.
    EXPECT_NEAR(e->ease(0.5), GetParam().mid, 1e-6);
}

// These decimals have no exact binary form, so a move that summed up rounded steps would likely
// miss the end by a bit.
TEST_P(EaseTest, WrappedMoveLandsExactly) {
    node()->setPosition(3.3f, 7.1f);
    ActionEase* e = GetParam().make(MoveBy::create(0.5, Vec2(100.7f, -30.2f)));
    EXPECT_EQ(e->getDuration(), 0.5);
    run(e);
    // The first step has elapsed time 0, so even a curve that leaves the 0..1 range must not have
    // moved the node yet.
    frames(1);
    EXPECT_EQ(node()->getPosition(), Vec2(3.3f, 7.1f));
    at(0.5);
    // The sum is written as start plus delta in floats, the value an exact landing has to equal
    // bit for bit.
    EXPECT_EQ(node()->getPosition(), Vec2(3.3f + 100.7f, 7.1f - 30.2f));
}

// Midpoints worked out from each curve's formula.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseTest,
    ::testing::Values(
        EaseCase{"In2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.25},
        EaseCase{"Out2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.70710678},
        EaseCase{"InOut3", [](ActionInterval* a) { return EaseInOut::create(a, 3); }, 0.5},
        EaseCase{"SineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.29289322},
        EaseCase{"SineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.70710678},
        EaseCase{"SineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.5},
        EaseCase{"ExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); },
                 0.03125},
        EaseCase{"ExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
                 0.96875},
        EaseCase{"ExponentialInOut",
                 [](ActionInterval* a) { return EaseExponentialInOut::create(a); }, 0.5},
        EaseCase{"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.0876975},
        EaseCase{"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 1.0876975},
        EaseCase{"BackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, 0.5},
        EaseCase{"BounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.234375},
        EaseCase{"BounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.765625},
        EaseCase{"BounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, 0.5},
        EaseCase{"ElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); },
                 -0.015625},
        EaseCase{"ElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); },
                 1.015625},
        EaseCase{"ElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); },
                 0.5},
        // A period of 0.5: sin((0.5 - 0.125) * 4 pi) = sin(1.5 pi) = -1.
        EaseCase{"ElasticOutPeriod",
                 [](ActionInterval* a) { return EaseElasticOut::create(a, 0.5f); }, 1 - 0.03125}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return info.param.name; });

using EaseErrorTest = ActionTest;

TEST_F(EaseErrorTest, NullActionGivesNullAndANonPositivePeriodTheDefault) {
    EXPECT_EQ(EaseBackOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    // One message from each of the two calls above.
    EXPECT_EQ(logCount("null action"), 2u);
    EXPECT_FLOAT_EQ(EaseElasticIn::create(DelayTime::create(1), 0)->getPeriod(), 0.3f);
}

}  // namespace
