/*
 * Checks on which frame, and in which order, the scheduler runs timers, per-frame updates and work
 * queued from another thread. The tests arm callbacks, let simulated frames run and compare the
 * frame numbers, tags or counts left in local variables. The first frame after arming runs at the
 * time now() already shows, so it counts as frame 0, and a 0.5 s timer fires on frame 30, the 31st
 * to run. That is why some tests advance one frame more than the time they measure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "tests/engine/core/CoreTestKit.h"
#include "tests/support/EngineFixture.h"

using namespace eng;

namespace {

class SchedulerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    // Fire times rounded to whole frames, so float noise in the clock does not matter.
    static int frameOf(double t) { return int(std::lround(t * 60)); }
    // The callback keeps a reference to the vector, so the vector must outlive the timer.
    std::function<void(float)> recorder(std::vector<int>& into) {
        return [&into](float) { into.push_back(frameOf(Clock::now())); };
    }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

struct TimerCase {
    const char* name;
    double interval;
    // Calls after the first one, so 2 gives three calls and 0 gives one.
    unsigned repeat;
    // Time to the first call; at 0 the first call waits one interval instead.
    double delay;
    std::vector<int> expectedFrames;  // relative to the frame after arming
};

TEST_F(SchedulerTest, FireTimesFollowDelayIntervalAndRepeat) {
    // At 60 frames a second 0.25 s is 15 frames, so a delay of 1.0 s and one repeat give calls on
    // frame 60 and on 60 + 15 = 75. An interval of 0.001 s is shorter than a frame, yet gives one
    // call a frame with no catching up, and starts on frame 1 because one interval has to pass
    // first.
    const std::vector<TimerCase> cases = {
        {"once, delay 0: the next frame", 0, 0, 0, {0}},
        {"once after 0.5 s", 0, 0, 0.5, {30}},
        {"repeat 2 means three calls", 0.25, 2, 0, {15, 30, 45}},
        {"delay first, then the interval", 0.25, 1, 1.0, {60, 75}},
        {"interval 0: every frame", 0, 3, 0, {0, 1, 2, 3}},
        {"no delay: the first call after one interval", 0.001, 2, 0, {1, 2, 3}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> fired;
        const int start = frameOf(now());
        node->schedule(recorder(fired), c.interval, c.repeat, c.delay, "t");
        // Two seconds are 120 frames, well past the last expected call on frame 75, so an extra
        // call would show up.
        advance(2.0);
        for (int& f : fired) f -= start;
        EXPECT_EQ(fired, c.expectedFrames);
        EXPECT_FALSE(node->isScheduled("t"));
    }
}

TEST_F(SchedulerTest, ReschedulingAPendingKeyReplacesIt) {
    std::vector<int> fired;
    node->scheduleOnce(recorder(fired), 1.0, "k");
    advance(0.5);
    const int rearmed = frameOf(now());
    // Half of the first delay has passed. Had the old timer survived, or the new one taken over
    // its elapsed time, there would be a call at rearmed + 30.
    node->scheduleOnce(recorder(fired), 1.0, "k");
    advance(3.0);
    EXPECT_EQ(fired, (std::vector<int>{rearmed + 60}));
}

TEST_F(SchedulerTest, MemberFunctionTimersAreKeyedByTargetAndFunction) {
    struct Ticker : Node {
        static Ticker* make() {
            auto* t = new Ticker();
            t->autorelease();
            return t;
        }
        void tick(float) { ++ticks; }
        int ticks = 0;
    };
    Ticker* a = Ticker::make();
    Ticker* b = Ticker::make();
    scene->addChild(a);
    scene->addChild(b);
    a->schedule(schedule_selector(Ticker::tick), 0.5);
    a->schedule(schedule_selector(Ticker::tick), 0.5);  // replaces, no second copy
    b->scheduleOnce(schedule_selector(Ticker::tick), 0);
    // Calls are due on frames 30 and 60, and reaching frame 60 takes 61 frames. A second copy of
    // the timer would make four ticks instead of two.
    advance(1.0 + 1.0 / 60);
    EXPECT_EQ(a->ticks, 2);
    EXPECT_EQ(b->ticks, 1);
    EXPECT_TRUE(a->isScheduled(schedule_selector(Ticker::tick)));
    EXPECT_FALSE(b->isScheduled(schedule_selector(Ticker::tick)));
    a->unschedule(schedule_selector(Ticker::tick));
    EXPECT_FALSE(a->isScheduled(schedule_selector(Ticker::tick)));
}

TEST_F(SchedulerTest, CallbacksDueInOneFrameFireInArmingOrder) {
    Node* other = Node::create();
    scene->addChild(other);
    std::vector<std::string> order;
    node->scheduleOnce([&](float) { order.push_back("a"); }, 0.5, "a");
    other->scheduleOnce([&](float) { order.push_back("b"); }, 0.5, "b");
    // A timer without a target takes its place among those of nodes: the order follows arming
    // across targets and is not grouped by node.
    Director::getInstance()->getScheduler()->schedule([&](float) { order.push_back("c"); }, nullptr, 0, 0,
                                                      0.5, false, "c");
    node->scheduleOnce([&](float) { order.push_back("d"); }, 0.5, "d");
    // Re-arming "a" makes it the latest.
    node->scheduleOnce([&](float) { order.push_back("a"); }, 0.5, "a");
    advance(1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "d", "a"}));
}

TEST_F(SchedulerTest, CallbacksMayScheduleAndUnscheduleAnything) {
    const int start = frameOf(now());
    auto at = [&](const char* what) { return std::string(what) + "@" + std::to_string(frameOf(now()) - start); };
    std::vector<std::string> calls;
    int selfCount = 0;
    // Interval 0 would call this on every frame; unscheduling its own key from inside the call
    // leaves the count at 1.
    node->schedule(
        [&](float) {
            ++selfCount;
            node->unschedule("self");
        },
        0, "self");
    node->scheduleOnce(
        [&](float) {
            calls.push_back(at("first"));
            node->unschedule("victim");
            node->scheduleOnce([&](float) { calls.push_back(at("armed")); }, 0, "armed");
        },
        0.1, "first");
    node->scheduleOnce([&](float) { calls.push_back("victim"); }, 0.1, "victim");
    advance(1.0);
    EXPECT_EQ(selfCount, 1);
    // The victim was due in the same frame but was unscheduled first; the timer armed
    // inside a callback waits for the next frame, even with delay 0.
    EXPECT_EQ(calls, (std::vector<std::string>{"first@6", "armed@7"}));
}

TEST_F(SchedulerTest, TimerArmedInACallbackCountsFromThatFrame) {
    std::vector<int> fired;
    int armedAt = -1;
    node->scheduleOnce(
        [&](float) {
            armedAt = frameOf(now());
            // The outer call comes on frame 12 and the delay counts from there, so the inner call
            // is due on frame 42.
            node->scheduleOnce(recorder(fired), 0.5, "inner");
        },
        0.2, "outer");
    advance(2.0);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0] - armedAt, 30);
}

TEST_F(SchedulerTest, TimersOfANodeThatIsNotRunningWaitUntilItEnters) {
    Node* loose = Node::create();
    std::vector<int> fired;
    loose->scheduleOnce(recorder(fired), 1.0, "t");
    // Twice the delay passes outside the scene without a call, and none of it is counted: the
    // timer is due a full 60 frames after entry.
    advance(2.0);
    EXPECT_TRUE(fired.empty());
    const int entered = frameOf(now());
    scene->addChild(loose);
    advance(2.0);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0] - entered, 60);

    // Leaving the scene without clean-up pauses; coming back resumes where it was.
    std::vector<int> again;
    loose->schedule(recorder(again), 1.0, "r");
    advance(0.5);
    loose->removeFromParentAndCleanup(false);
    loose->retain();
    advance(5.0);
    EXPECT_TRUE(again.empty());
    scene->addChild(loose);
    loose->release();
    const int back = frameOf(now());
    advance(1.0);
    ASSERT_EQ(again.size(), 1u);
    // Half of the 1.0 s interval had run before the node left, so about 30 frames remain; the 5 s
    // spent outside do not count.
    EXPECT_NEAR(again[0] - back, 30, 1);
}

TEST_F(SchedulerTest, ProgramWideTimersIgnorePauseOfTheirNullTarget) {
    Scheduler* s = Director::getInstance()->getScheduler();
    int calls = 0;
    s->schedule([&](float) { ++calls; }, nullptr, 0.5, kRepeatForever, 0, true, "global");
    // Pausing the null target must not hold the timer back: its calls still come on frames 30 and
    // 60, until it is unscheduled by key and null target.
    s->pauseTarget(nullptr);
    advance(1.0 + 1.0 / 60);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(s->isScheduled("global", nullptr));
    s->unschedule("global", nullptr);
    advance(1.0);
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, UpdatesRunEveryFrameInPriorityOrderBeforeTimers) {
    struct Updater : Node {
        static Updater* make(std::vector<std::string>* log, std::string tag) {
            auto* u = new Updater();
            u->log = log;
            u->tag = std::move(tag);
            u->autorelease();
            return u;
        }
        void update(float dt) override {
            log->push_back(tag);
            EXPECT_FLOAT_EQ(dt, 1.0f / 60);
        }
        std::vector<std::string>* log = nullptr;
        std::string tag;
    };
    std::vector<std::string> log;
    Updater* late = Updater::make(&log, "late");
    Updater* early = Updater::make(&log, "early");
    Updater* mid = Updater::make(&log, "mid");
    for (Node* n : {static_cast<Node*>(late), static_cast<Node*>(early), static_cast<Node*>(mid)}) scene->addChild(n);
    node->scheduleOnce([&](float) { log.push_back("timer"); }, 0, "t");
    // Nodes are added and armed in another order than the expected one, so only the priority can
    // explain the result: -5, then the default, then 5. The timer was armed before them all and
    // still runs last.
    late->scheduleUpdateWithPriority(5);
    early->scheduleUpdateWithPriority(-5);
    mid->scheduleUpdate();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "mid", "late", "timer"}));
    mid->unscheduleUpdate();
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "late"}));
}

TEST_F(SchedulerTest, EngineThreadQueueRunsAtTheStartOfTheNextFrame) {
    Scheduler* s = Director::getInstance()->getScheduler();
    std::vector<std::string> order;
    node->scheduleOnce([&](float) { order.push_back("timer"); }, 0, "t");
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) s->performFunctionInEngineThread([&order, i] { order.push_back("q" + std::to_string(i)); });
    });
    // After the join all three functions are queued and the worker touches nothing more, so order
    // can be read without a lock. It is still empty because queueing runs nothing.
    worker.join();
    EXPECT_TRUE(order.empty());
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"q0", "q1", "q2", "timer"}));
}

TEST_F(SchedulerTest, HugeDelaysAndRepeatCountsKeepDoublePrecision) {
    // 1,000 frames of 1,000 s reach a delay of 1,000,000 s exactly on the last one.
    director()->setAnimationInterval(1000.0);
    int fired = 0;
    double firedAt = -1;
    const double start = now();
    node->scheduleOnce(
        [&](float) {
            ++fired;
            firedAt = now();
        },
        1000000.0, "far");
    // The first of these frames runs at start itself, so the 1,000th runs at 999,000 s and only
    // the next one reaches the delay.
    frames(1000);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(firedAt - start, 1000000.0);

    // The largest count is endless.
    director()->setAnimationInterval(1.0 / 60);
    int calls = 0;
    // 4294967295 is 2^32 - 1, so adding the first call to the repeats would wrap to 0 in 32 bits;
    // the timer has to go on calling instead.
    node->schedule([&](float) { ++calls; }, 0, 4294967295u, 0, "many");
    frames(100);
    EXPECT_EQ(calls, 100);
    EXPECT_TRUE(node->isScheduled("many"));
}

TEST_F(SchedulerTest, NodeRemovedInsideItsOwnTimerIsSafe) {
    Node* victim = Node::create();
    scene->addChild(victim);
    int calls = 0;
    victim->schedule(
        [&](float) {
            ++calls;
            victim->removeFromParent();
            // Still alive for the rest of the call.
            victim->setPosition(1, 2);
        },
        0, "suicide");
    // Counted while the victim is still alive, so its release shows as one node less. A timer that
    // outlived the removal would call again on the next two frames.
    const int64_t before = Node::liveNodeCount();
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Node::liveNodeCount(), before - 1);
}

TEST_F(SchedulerTest, UnscheduleAllLeavesActionsAlone) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0, "a");
    auto* action = coretest::ProbeAction::create(1.0);
    node->runAction(action);
    node->unscheduleAllCallbacks();
    EXPECT_FALSE(node->isScheduled("a"));
    frames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(action->ts.size(), 2u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

}  // namespace
