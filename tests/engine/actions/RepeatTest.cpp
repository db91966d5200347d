// Repeat counts whole cycles, up to the largest count the game uses; repeat-forever keeps
// its period and restarts a zero-length body once per frame.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace eng;

namespace {

using RepeatTest = ActionTest;

// Counts callbacks and samples node properties to check how repeated bodies follow one another.
// The parameterised test puts a delay and a counting callback in a Repeat and checks the count
// when it should end and again later. The other tests cover a huge count, an endless pulse, an
// endless body of no length and a move whose cycles add up.
struct CountCase {
    std::string name;
    double bodySeconds;  // a delay of this length, then the counted callback
    unsigned times;
    // The body's length times the count, such as 0.1 * 3 = 0.3; it is 0 when either factor is.
    double endsAt;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class RepeatCountTest : public ActionTest, public ::testing::WithParamInterface<CountCase> {};

// With a count of zero the body must not run at all; with a body of no length all four calls fall
// in the first step.
TEST_P(RepeatCountTest, RunsTheBodyExactlyTimesThenEnds) {
    const CountCase& c = GetParam();
    int calls = 0;
    auto body = [&] {
        return Sequence::create(DelayTime::create(c.bodySeconds),
                                CallFunc::create([&] { ++calls; }), nullptr);
    };
    run(Repeat::create(body(), c.times));
    at(c.endsAt);
    EXPECT_EQ(calls, int(c.times));
    frames(1);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
    // Shows that no further cycle starts after the action has left the node.
    frames(30);
    EXPECT_EQ(calls, int(c.times));
}

INSTANTIATE_TEST_SUITE_P(Counts, RepeatCountTest,
                         ::testing::Values(CountCase{"Three", 0.1, 3, 0.3},
                                           CountCase{"Once", 0.25, 1, 0.25},
                                           CountCase{"Zero", 0.1, 0, 0},
                                           CountCase{"ZeroLengthBodyAllInOneFrame", 0, 4, 0}),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                             return info.param.name;
                         });

TEST_F(RepeatTest, TheLargestCountKeepsRepeatingWithoutWrapping) {
    // The largest 32-bit unsigned value: adding one to it, or converting it to a signed int, would
    // wrap.
    const unsigned times = 4294967295u;
    int calls = 0;
    Repeat* r = Repeat::create(
        Sequence::create(DelayTime::create(0.05), CallFunc::create([&] { ++calls; }), nullptr),
        times);
    EXPECT_DOUBLE_EQ(r->getDuration(), 0.05 * 4294967295.0);
    EXPECT_EQ(r->getTimes(), 4294967295u);
    run(r);
    // A frame on a cycle boundary counts the cycle that ends there: 3.0 / 0.05 = 60.
    at(3.0);
    EXPECT_EQ(calls, 60);
    EXPECT_EQ(r->getCycle(), 60u);
    at(60.0);
    EXPECT_EQ(calls, 1200);
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);
}

TEST_F(RepeatTest, ForeverKeepsItsPeriodWithoutDrift) {
    // An endless pulse: up to 1.1 in 0.5 s, back to 1 in 0.5 s.
    run(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5, 1.1f), ScaleTo::create(0.5, 1.0f), nullptr)));
    // One period is 1 s, so whole seconds are at 1.0 and half seconds at 1.1. The last two samples
    // expose drift: at 60 frames a second, losing one frame per cycle would put the pulse half a
    // period out after 30 cycles.
    const std::vector<std::pair<double, float>> samples = {
        {0.25, 1.05f}, {0.5, 1.1f}, {1.0, 1.0f}, {1.5, 1.1f}, {30.0, 1.0f}, {30.5, 1.1f}};
    for (const auto& [time, scale] : samples) {
        at(time);
        EXPECT_NEAR(node()->getScale(), scale, 1e-3) << "t = " << time;
    }
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);
}

// Without a limit of one restart per frame, a body that takes no time would keep the first step
// from ever returning.
TEST_F(RepeatTest, ForeverRestartsAZeroLengthBodyOncePerFrame) {
    int calls = 0;
    run(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }), nullptr)));
    frames(10);
    EXPECT_EQ(calls, 10);
}

// Four moves of 10 reach 40; if each cycle began again from the first start, the node would end at
// 10.
TEST_F(RepeatTest, EachCycleStartsFromWhereTheLastLeftTheNode) {
    run(Repeat::create(MoveBy::create(0.25, Vec2(10, 0)), 4));
    at(1.0);
    EXPECT_EQ(node()->getPositionX(), 40.0f);
}

}  // namespace
