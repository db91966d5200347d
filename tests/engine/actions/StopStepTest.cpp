// When the stop step of an action runs: on completion, alone or inside a sequence, spawn or
// repeat; never when the action is removed.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace eng;

namespace {

// Totals expected at `time` seconds after the action began, counted from the beginning and not
// from the row before.
struct Count {
    double time;
    int starts;
    int stops;
};

struct StopCase {
    std::string name;
    // Builds the action anew around the test's own log, so that no case sees the counts of
    // another.
    std::function<Action*(ProbeLog*)> make;
    // Rows stand in rising time, since one running action is stepped forward through all of them.
    std::vector<Count> counts;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class StopStepTest : public ActionTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopStepTest, RunsWhenTheProbeCompletes) {
    ProbeLog log;
    run(GetParam().make(&log));
    for (const Count& c : GetParam().counts) {
        at(c.time);
        SCOPED_TRACE("t = " + std::to_string(c.time));
        EXPECT_EQ(log.starts, c.starts);
        EXPECT_EQ(log.stops, c.stops);
        // Completing is not a removal, so the discard hook stays silent throughout.
        EXPECT_EQ(log.discards, 0);
        // Whatever stopped got its end value first.
        if (log.stops > 0 && log.stops == log.starts) {
            // With more starts than stops a new cycle is already under way and lastT belongs to
            // it, so the end value is checked only between or after runs.
            EXPECT_EQ(log.lastT, 1.0f);
        }
    }
}

// One frame; a row at `x - kDt` looks at the last frame before the change expected at x.
const double kDt = 1.0 / 60;

// A repeat ends one cycle and starts the next in the same frame: at 0.1 there are 2 starts and 1
// stop. The last cycle at 0.3 has no successor, which gives 3 and 3. The endless repeat of 0.25 s
// stands at 5 starts and 4 stops after 1 s.
INSTANTIATE_TEST_SUITE_P(
    Containers, StopStepTest,
    ::testing::Values(
        StopCase{"Alone",
                 [](ProbeLog* l) { return Probe::create(0.5, l); },
                 {{0.5 - kDt, 1, 0}, {0.5, 1, 1}}},
        StopCase{"SequenceMovesPast",
                 [](ProbeLog* l) {
                     // The probe stops when the sequence passes on to the delay at 0.2, and the
                     // end of the sequence at 1.2 must not stop it again.
                     return Sequence::create(Probe::create(0.2, l), DelayTime::create(1), nullptr);
                 },
                 {{0.2 - kDt, 1, 0}, {0.2, 1, 1}, {1.2, 1, 1}}},
        StopCase{"SequenceLastChildWithTheSequence",
                 [](ProbeLog* l) {
                     // The probe starts in the frame in which the delay ends, and its 0.3 s run
                     // out together with the sequence at 0.5.
                     return Sequence::create(DelayTime::create(0.2), Probe::create(0.3, l),
                                             nullptr);
                 },
                 {{0.2 - kDt, 0, 0}, {0.2, 1, 0}, {0.5 - kDt, 1, 0}, {0.5, 1, 1}}},
        StopCase{"SpawnShortBranchEnds",
                 [](ProbeLog* l) {
                     // Both branches start at 0. The short one stops at its own end, 0.2, without
                     // waiting for the spawn to finish at 0.45.
                     return Spawn::create(Probe::create(0.2, l), DelayTime::create(0.45), nullptr);
                 },
                 {{0, 1, 0}, {0.2 - kDt, 1, 0}, {0.2, 1, 1}, {0.45, 1, 1}}},
        StopCase{"SpawnLongestBranchWithTheSpawn",
                 [](ProbeLog* l) {
                     // Here the probe is the longest branch, so the end of the other one at 0.2
                     // must leave it running.
                     return Spawn::create(DelayTime::create(0.2), Probe::create(0.45, l), nullptr);
                 },
                 {{0.2, 1, 0}, {0.45 - kDt, 1, 0}, {0.45, 1, 1}}},
        StopCase{"RepeatEachCycle",
                 [](ProbeLog* l) { return Repeat::create(Probe::create(0.1, l), 3); },
                 {{0.1 - kDt, 1, 0},
                  {0.1, 2, 1},
                  {0.2, 3, 2},
                  {0.3 - kDt, 3, 2},
                  {0.3, 3, 3},
                  {0.5, 3, 3}}},
        StopCase{"RepeatForeverEachCycle",
                 [](ProbeLog* l) { return RepeatForever::create(Probe::create(0.25, l)); },
                 {{0.25 - kDt, 1, 0}, {0.25, 2, 1}, {1.0, 5, 4}}},
        StopCase{"EaseWithTheEase",
                 [](ProbeLog* l) { return EaseSineIn::create(Probe::create(0.3, l)); },
                 {{0.3 - kDt, 1, 0}, {0.3, 1, 1}}}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// Ways of taking a running action off its node.
struct DiscardCase {
    std::string name;
    // Gets the fixture, the node and the action; each way of removal uses what it needs.
    std::function<void(ActionTest&, Node*, Action*)> discard;
};

void PrintTo(const DiscardCase& c, std::ostream* os) {
    *os << c.name;
}

class DiscardTest : public ActionTest, public ::testing::WithParamInterface<DiscardCase> {};

TEST_P(DiscardTest, RemovedActionsNeverGetTheirStopStep) {
    ProbeLog log;
    node()->retain();  // outlives a clean-up so that it can be checked
    // Both probes write to one log: one runs inside a nested sequence, the other directly in the
    // spawn, so the removal has to travel through two levels.
    Action* a =
        Spawn::create(Sequence::create(Probe::create(0.5, &log), DelayTime::create(0.5), nullptr),
                      Probe::create(1, &log), nullptr);
    // The tag that the StopByTag case looks for.
    a->setTag(7);
    run(a);
    at(0.25);
    // Both probes must be running here, or the discard count below would prove nothing.
    ASSERT_EQ(log.starts, 2);
    GetParam().discard(*this, node(), a);
    // 1.5 s is longer than the action had left, so a probe that survived its removal would show a
    // stop.
    frames(90);
    EXPECT_EQ(log.stops, 0);
    EXPECT_EQ(log.discards, 2) << "both running probes hear of it, once";
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
    node()->release();
}

INSTANTIATE_TEST_SUITE_P(
    Removals, DiscardTest,
    ::testing::Values(
        DiscardCase{"StopAll", [](ActionTest&, Node* n, Action*) { n->stopAllActions(); }},
        DiscardCase{"StopOne", [](ActionTest&, Node* n, Action* a) { n->stopAction(a); }},
        DiscardCase{"StopByTag", [](ActionTest&, Node* n, Action*) { n->stopActionByTag(7); }},
        DiscardCase{"CleanUp", [](ActionTest&, Node* n, Action*) { n->removeFromParent(); }},
        DiscardCase{"SceneReplaced",
                    [](ActionTest&, Node*, Action*) {
                        // The node is not touched directly; its actions have to go along with the
                        // scene that held it.
                        Director::getInstance()->replaceScene(Scene::create());
                    }}),
    [](const ::testing::TestParamInfo<DiscardCase>& info) { return info.param.name; });

// A discard reaches the children running at that moment, not those passed or not yet begun.
TEST_F(ActionTest, OnlyTheRunningChildrenHearOfADiscard) {
    struct Case {
        const char* name;
        std::function<Action*(ProbeLog*)> make;  // from probes 0, 1, 2
        std::vector<int> discards;               // per probe
    };
    const std::vector<Case> cases = {
        {"sequence",
         [](ProbeLog* l) {
             // At 0.3 the first probe ended at 0.1, the second runs until 0.6 and the third has
             // not begun.
             return Sequence::create(Probe::create(0.1, &l[0]), Probe::create(0.5, &l[1]),
                                     Probe::create(0.2, &l[2]), nullptr);
         },
         {0, 1, 0}},
        {"spawn",
         [](ProbeLog* l) {
             // The short branch is over at 0.1, so only the longer one is still there to be told.
             return Spawn::create(Probe::create(0.1, &l[0]), Probe::create(0.5, &l[1]), nullptr);
         },
         {0, 1, 0}},
        {"repeat of an eased body",
         [](ProbeLog* l) { return Repeat::create(EaseSineIn::create(Probe::create(0.2, &l[0])), 3); },
         {1, 0, 0}},
        {"forever at a speed",
         [](ProbeLog* l) { return Speed::create(RepeatForever::create(Probe::create(0.2, &l[0])), 2); },
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets fresh logs; those it leaves unused must stay at zero.
        ProbeLog logs[3];
        run(c.make(logs));
        // The repeat is now halfway through its second 0.2 s cycle, and its earlier, completed
        // cycle adds no discard.
        at(0.3);
        node()->stopAllActions();
        frames(60);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(logs[i].discards, c.discards[i]) << "probe " << i;
    }
}

}  // namespace
