// Callbacks inside running actions may stop their node's actions or take the node away;
// nothing after them runs in that frame, nothing is touched after it is gone.

#include <functional>
#include <string>
#include <tuple>

#include "engine/core/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace eng;

namespace {

// Ends or moves a node's actions from inside a callback that those actions are running, then reads
// counters and node state to see what still ran. The callback sits at a known time in a sequence,
// run() attaches the whole tree, and at() steps to that frame. Later children raise a counter or
// show a hidden node, so a child that should have been dropped leaves a trace. Probes beside the
// sequence tell a discarded action from a completed one. The callbacks capture locals of the test
// by reference, so all stepping happens before the test body returns.
struct EndCase {
    std::string name;
    // A factory, because the parameter list is built before the fixture has set up its scene; the
    // action itself is made inside the test.
    std::function<FiniteTimeAction*()> step;  // the step that ends it all
    bool nodeSurvives;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it, it
// would dump the raw bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class CallbackEndTest : public ActionTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(CallbackEndTest, NothingAfterTheCallbackRuns) {
    ProbeLog branch;
    int after = 0;
    // Taken once node() exists and before anything runs, so a drop of one later can only mean that
    // a node was destroyed and not merely detached.
    const int64_t nodesBefore = Node::liveNodeCount();
    run(Spawn::create(Sequence::create(DelayTime::create(0.1), GetParam().step(),
                                       CallFunc::create([&] { ++after; }), Show::create(), nullptr),
                      Probe::create(1, &branch), nullptr));
    // Hidden so that the Show after the step would be noticed if it ran.
    node()->setVisible(false);
    at(0.1);
    // At 60 frames a second this outlasts the one-second probe. Had its branch lived on, it would
    // have completed and counted a stop.
    frames(120);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(branch.stops, 0);
    EXPECT_EQ(Node::liveNodeCount(), GetParam().nodeSurvives ? nodesBefore : nodesBefore - 1);
    // In the removing cases node() points to a destroyed object by now, so it may be read only
    // when the node survives.
    if (GetParam().nodeSurvives) {
        EXPECT_FALSE(node()->isVisible());
        EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, CallbackEndTest,
    ::testing::Values(
        EndCase{"StopsItsNodesActions",
                [] { return CallFuncN::create([](Node* n) { n->stopAllActions(); }); }, true},
        EndCase{"RemovesItsNode",
                [] { return CallFuncN::create([](Node* n) { n->removeFromParent(); }); }, false},
        EndCase{"RemoveSelf", [] { return RemoveSelf::create(); }, false}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// A callback that discards the sequence calling it, however deep that sequence sits: no
// later child runs, in that frame or after, while what the callback started runs on.
struct Wrapper {
    std::string name;
    // Puts the sequence inside something; `later` goes where it would run after the callback.
    std::function<Action*(Sequence* seq, FiniteTimeAction* later)> wrap;
};

struct Discard {
    std::string name;
    // Receives the outermost action, since that is what the node runs; the sequence holding the
    // callback may be nested inside it.
    std::function<void(Node*, Action* outer)> discard;  // inside the callback
    bool othersRun;                                     // the node's other actions survive
};

void PrintTo(const Wrapper& w, std::ostream* os) {
    *os << w.name;
}
void PrintTo(const Discard& d, std::ostream* os) {
    *os << d.name;
}

class DiscardedSequenceTest : public ActionTest,
                              public ::testing::WithParamInterface<std::tuple<Wrapper, Discard>> {};

// The tree is built inside out: the callback is written before the action it has to stop exists.
// It captures the variable outer by reference and reads it when it fires, by which time wrap() has
// filled it in.
TEST_P(DiscardedSequenceTest, RunsNoFurtherChild) {
    const Wrapper& wrapper = std::get<0>(GetParam());
    const Discard& ending = std::get<1>(GetParam());
    ProbeLog other;
    // A second, independent action on the same node. Its 10 s outlast the test, so it can be
    // discarded but not complete.
    run(Probe::create(10, &other));
    int after = 0;
    Action* outer = nullptr;
    Sequence* seq = Sequence::create(DelayTime::create(0.1), CallFuncN::create([&](Node* n) {
                                         ending.discard(n, outer);
                                         // Started after the discard, so it must not be swept away
                                         // with the old actions. It bypasses run(), which leaves
                                         // the origin of at() where it was.
                                         n->runAction(MoveBy::create(0.2, Vec2(0, 30)));
                                     }),
                                     CallFunc::create([&] { ++after; }), Show::create(),
                                     DelayTime::create(0.5), nullptr);
    outer = wrapper.wrap(seq, CallFunc::create([&] { ++after; }));
    // Must match the tag that the StopsItByTag case looks up.
    outer->setTag(7);
    run(outer);
    node()->setVisible(false);
    // Under an ease the sequence sees bent time, so its callback need not fall in this frame; the
    // checks at 1.5 s cover that case.
    at(0.1);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(node()->isVisible());
    at(1.5);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(node()->isVisible());
    // Exactly 30 also shows that the callback fired once: a surviving repeat would reach it again
    // 0.6 s later and add another 30.
    EXPECT_FLOAT_EQ(node()->getPositionY(), 30) << "the action run by the callback ran";
    EXPECT_EQ(other.stops, 0);
    EXPECT_EQ(other.discards, ending.othersRun ? 0 : 1);
    // The move has finished by now, so the one action left can only be the probe.
    EXPECT_EQ(node()->getNumberOfRunningActions(), ending.othersRun ? 1u : 0u);
}

// Seven wrappers times three ways to discard give 21 tests.
INSTANTIATE_TEST_SUITE_P(
    Nestings, DiscardedSequenceTest,
    ::testing::Combine(
        ::testing::Values(
            Wrapper{"Alone", [](Sequence* s, FiniteTimeAction*) { return s; }},
            Wrapper{"InASequence",
                    [](Sequence* s, FiniteTimeAction* later) {
                        return Sequence::create(s, later, nullptr);
                    }},
            Wrapper{"InASpawn",
                    [](Sequence* s, FiniteTimeAction* later) {
                        // Here the later callback is due in the same frame as the discarding one
                        // but in the next branch, so the spawn itself has to stop going through
                        // its branches.
                        return Spawn::create(s, Sequence::create(DelayTime::create(0.1), later, nullptr),
                                             nullptr);
                    }},
            Wrapper{"InARepeat", [](Sequence* s, FiniteTimeAction*) { return Repeat::create(s, 3); }},
            Wrapper{"InARepeatForever",
                    [](Sequence* s, FiniteTimeAction*) { return RepeatForever::create(s); }},
            Wrapper{"InAnEasedSequence",
                    [](Sequence* s, FiniteTimeAction* later) {
                        return EaseSineInOut::create(Sequence::create(s, later, nullptr));
                    }},
            Wrapper{"AtASpeed", [](Sequence* s, FiniteTimeAction*) { return Speed::create(s, 1); }}),
        ::testing::Values(
            Discard{"StopsAllThenRunsANewAction", [](Node* n, Action*) { n->stopAllActions(); },
                    false},
            Discard{"StopsOnlyTheCallingAction", [](Node* n, Action* outer) { n->stopAction(outer); },
                    true},
            Discard{"StopsItByTag", [](Node* n, Action*) { n->stopActionByTag(7); }, true})),
    [](const ::testing::TestParamInfo<std::tuple<Wrapper, Discard>>& info) {
        // Joined with an underscore because GoogleTest accepts only letters, digits and
        // underscores in these names.
        return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
    });

using CallbackTest = ActionTest;

TEST_F(CallbackTest, StoppingInsideARepeatEndsIt) {
    int calls = 0;
    Node* n = node();
    run(Repeat::create(Sequence::create(DelayTime::create(0.1), CallFunc::create([&] {
                                            // True on the second cycle, at 0.2 s; the remaining
                                            // three would have ended by 0.5 s, well before the
                                            // check at 1.0 s.
                                            if (++calls == 2) n->stopAllActions();
                                        }),
                                        nullptr),
                       5));
    at(1.0);
    EXPECT_EQ(calls, 2);

    // The same with a body of no length, which would otherwise start again on each of the 10
    // frames.
    int forever = 0;
    run(RepeatForever::create(Sequence::create(CallFunc::create([&] {
                                                   ++forever;
                                                   n->stopAllActions();
                                               }),
                                               nullptr)));
    frames(10);
    EXPECT_EQ(forever, 1);
}

TEST_F(CallbackTest, ReparentingInsideACallbackCarriesOn) {
    Node* other = Node::create();
    scene()->addChild(other);
    Node* n = node();
    int after = 0;
    run(Sequence::create(CallFunc::create([&] {
                             // The parent may hold the last reference, so the node is kept alive
                             // between leaving one parent and joining the other.
                             n->retain();
                             // Passing false keeps the node's actions; with cleanup the sequence
                             // running this callback would be dropped.
                             n->removeFromParentAndCleanup(false);
                             other->addChild(n);
                             n->release();
                         }),
                         CallFunc::create([&] { ++after; }), MoveBy::create(0.5, Vec2(10, 0)),
                         nullptr));
    at(0.5);
    EXPECT_EQ(n->getParent(), other);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(n->getPositionX(), 10);
}

TEST_F(CallbackTest, CallbacksSeeTheirNodeAndMayRunNewActions) {
    Node* seen = nullptr;
    run(Sequence::create(DelayTime::create(0.1), CallFuncN::create([&](Node* n) {
                             seen = n;
                             n->runAction(MoveBy::create(0.2, Vec2(0, 30)));
                         }),
                         nullptr));
    at(0.1);
    EXPECT_EQ(seen, node());
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);  // the sequence has left; the move runs
    // The move starts at about 0.1 s and lasts 0.2 s, so 0.4 s leaves some frames to spare.
    at(0.4);
    EXPECT_EQ(node()->getPositionY(), 30);
}

}  // namespace
