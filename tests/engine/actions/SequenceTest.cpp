// Sequences under eases that leave [0, 1], sequences of instants, and long delays.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace eng;

namespace {

using SequenceTest = ActionTest;

// A tapped button's bounce: up to 1.1 R and back to R, eased by back-out as a whole.
TEST_F(SequenceTest, BackOutAroundASequenceEndsExactlyOnItsEndValue) {
    // With r = 0.75 the first child grows the node to 1.1 * 0.75 = 0.825 and the second brings it
    // back to 0.75.
    const float r = 0.75f;
    // The axes start apart so that landing on one common value has to be earned on each of them.
    node()->setScale(0.5f, 0.4f);
    // The ease wraps the whole 0.4 s, so both children share one eased time. Where back-out passes
    // 1, the second child is carried beyond its end, from 0.825 through 0.75 and lower.
    run(EaseBackOut::create(
        Sequence::create(ScaleTo::create(0.2, 1.1f * r), ScaleTo::create(0.2, r), nullptr)));
    // 10 lies above every scale reached here, so the first recorded low replaces it.
    float peak = 0, lowAfterPeak = 10;
    // The first frame has elapsed zero, so 25 frames are 24 steps of 1/60 s, which is 0.4 s.
    for (int i = 0; i < 25; ++i) {  // elapsed 0 ... 0.4
        frames(1);
        peak = std::max(peak, node()->getScaleX());
        // Lows count only once the peak has come within 0.05 of 0.825. Without this condition the
        // small scales of the way up, from 0.5, would pass as the dip.
        if (peak >= 1.1f * r - 0.05f) lowAfterPeak = std::min(lowAfterPeak, node()->getScaleX());
    }
    EXPECT_GT(peak, 1.05f * r);
    // The overshoot past the end extrapolates the last child below R...
    EXPECT_LT(lowAfterPeak, r - 0.01f);
    // ...and the sequence still lands on R exactly, on both axes.
    EXPECT_EQ(node()->getScaleX(), r);
    EXPECT_EQ(node()->getScaleY(), r);
    frames(1);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

// The two flags say on which side the ease leaves [0, 1]. A false flag is checked as well: that
// side must not be crossed.
struct EasedCase {
    std::string name;
    std::function<ActionInterval*(ActionInterval*)> ease;
    bool firstGoesBelowZero;
    bool lastGoesAboveOne;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// raw bytes.
void PrintTo(const EasedCase& c, std::ostream* os) {
    *os << c.name;
}

class EasedSequenceTest : public ActionTest, public ::testing::WithParamInterface<EasedCase> {};

TEST_P(EasedSequenceTest, ChildrenStartAndStopOnceOnTheWayUp) {
    ProbeLog first, last;
    run(GetParam().ease(
        Sequence::create(Probe::create(0.2, &first), Probe::create(0.2, &last), nullptr)));
    // Both children of 0.2 s are over here, so the counts are final.
    at(0.4);
    EXPECT_EQ(first.starts, 1);
    EXPECT_EQ(first.stops, 1);
    EXPECT_EQ(last.starts, 1);
    EXPECT_EQ(last.stops, 1);
    // The first child must get its exact end value when the sequence moves on, even if no frame
    // falls on that moment.
    EXPECT_EQ(first.lastT, 1.0f);
    EXPECT_EQ(last.lastT, 1.0f);
    // Time below 0 reaches the first child and time above 1 the last.
    EXPECT_EQ(first.minT < 0, GetParam().firstGoesBelowZero);
    EXPECT_EQ(last.maxT > 1, GetParam().lastGoesAboveOne);
}

INSTANTIATE_TEST_SUITE_P(
    Eases, EasedSequenceTest,
    ::testing::Values(
        EasedCase{"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, false, true},
        EasedCase{"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, true, false},
        EasedCase{"BackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, true,
                  true},
        EasedCase{"ElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, false,
                  true},
        // Bounce goes back and forth inside [0, 1]: the sequence never goes back.
        EasedCase{"BounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, false,
                  false},
        EasedCase{"None", [](ActionInterval* a) { return a; }, false, false}),
    [](const ::testing::TestParamInfo<EasedCase>& info) { return info.param.name; });

TEST_F(SequenceTest, ASequenceOfInstantsRunsWholeInItsFirstFrame) {
    int calls = 0;
    // The zero-length ScaleTo is an interval among instants and must not hold up the Hide behind
    // it.
    run(Sequence::create(Show::create(), CallFunc::create([&] { ++calls; }),
                         Place::create(Vec2(5, 6)), ScaleTo::create(0, 2.0f), Hide::create(),
                         nullptr));
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node()->getPosition(), Vec2(5, 6));
    EXPECT_EQ(node()->getScale(), 2.0f);
    EXPECT_FALSE(node()->isVisible());
    frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, AMillionSecondDelayEndsWithinAFrame) {
    int calls = 0;
    // Near 1000000 neighbouring floats lie 1/16 s apart, so adding 1/60 s to a float sum would
    // change nothing. The delay ends on time only if elapsed time is kept more finely.
    Sequence* s =
        Sequence::create(DelayTime::create(1000000), CallFunc::create([&] { ++calls; }), nullptr);
    // No node runs this action, so the test holds its own reference while stepping it by hand.
    s->retain();
    s->startWithTarget(node());
    s->step(0);
    s->step(999999.9375f);  // 1/16 s short, exactly representable
    // Three steps add 0.05 s, less than the missing 0.0625 s; the fourth makes it about 0.0667 s
    // and ends the delay.
    for (int i = 0; i < 3; ++i) s->step(1.0f / 60);
    EXPECT_EQ(calls, 0) << "fired before the delay was over";
    s->step(1.0f / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(s->isDone());
    s->stop();
    s->release();
}

TEST_F(SequenceTest, NullActionsEndTheListOrAreSkipped) {
    int calls = 0;
    auto count = [&] { ++calls; };
    // In the argument list nullptr is the terminator, so the second callback never becomes part of
    // the sequence.
    Sequence* listed = Sequence::create(CallFunc::create(count), nullptr, CallFunc::create(count));
    EXPECT_EQ(listed->getActionCount(), 1u);
    Sequence* fromVector =
        Sequence::create(std::vector<FiniteTimeAction*>{CallFunc::create(count), nullptr});
    EXPECT_EQ(fromVector->getActionCount(), 1u);
    EXPECT_EQ(logCount("null action skipped"), 1u);
    // An empty sequence can be run and still finishes and leaves the node.
    run(Sequence::create(std::vector<FiniteTimeAction*>{}));
    frames(2);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls, 0);
}

}  // namespace
