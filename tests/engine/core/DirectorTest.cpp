/*
 * Drives the director through simulated frames of a fake clock and checks when requests take
 * effect and in what order. Scene requests are only recorded; the switch happens at the start of
 * the next frame, before queued functions, timers and actions, so the tests request, run frames
 * and then compare. Lifecycle calls and the scene-change hook write to one shared log, which shows
 * how they interleave, while a second list keeps the outgoing and incoming names. Later tests
 * cover transitions, pausing, coordinate conversion, node release and teardown of the director.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Sprite.h"
#include "engine/core/TimedCallback.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/input/EventDispatcher.h"
#include "tests/engine/core/CoreTestKit.h"
#include "tests/support/EngineFixture.h"

using namespace eng;
using coretest::RecordingScene;

namespace {

// Holds the two records that the scenes and the hook write to through pointers, so both live as
// long as the test body. Tests clear the log just before the step they examine, so the expected
// lists cover that step alone.
class DirectorTest : public EngineFixture {
protected:
    // A missing scene is written as "-", so the first switch to a reads "->a" and popping the last
    // scene d reads "d>-". The hook also adds to the lifecycle log, which fixes its place relative
    // to exit and enter.
    void recordSwitches() {
        director()->setSceneChangeHook([this](Scene* out, Scene* in) {
            switches.push_back((out ? out->getName() : std::string("-")) + ">" + (in ? in->getName() : std::string("-")));
            log.push_back("hook");
        });
    }
    // The scene comes back autoreleased, so it must be handed to the director or to a transition
    // before a frame drains the pool.
    RecordingScene* scene(const std::string& name) { return RecordingScene::create(name, &log); }

    std::vector<std::string> log;
    std::vector<std::string> switches;
};

TEST_F(DirectorTest, AFrameSwitchesThenRunsTimersThenActionsThenDrainsThePool) {
    std::vector<std::string> order;
    Scene* first = Scene::create();
    director()->setSceneChangeHook([&](Scene*, Scene*) { order.push_back("switch"); });
    director()->runWithScene(first);
    Node* n = Node::create();
    first->addChild(n);
    // The action, the timer and the queued function are registered in the reverse of the order
    // expected below, so the result can't come from registration order.
    n->runAction(coretest::ProbeAction::create(0, nullptr, [&](float) { order.push_back("action"); }));
    n->scheduleOnce([&](float) { order.push_back("timer"); }, 0, "t");
    director()->getScheduler()->performFunctionInEngineThread([&] { order.push_back("queue"); });
    RefPtr<Node> probe = Node::create();  // the pool's reference goes at the end of the frame
    // One reference belongs to the RefPtr and one to the autorelease pool; the drain that ends the
    // frame takes the second, leaving 1.
    EXPECT_EQ(probe->getReferenceCount(), 2u);
    EXPECT_EQ(director()->getRunningScene(), nullptr) << "the switch waits for the frame";
    const double t0 = now();
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"switch", "queue", "timer", "action"}));
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    EXPECT_DOUBLE_EQ(now() - t0, 1.0 / 60);
    EXPECT_EQ(director()->getTotalFrames(), 1u);
}

TEST_F(DirectorTest, PlainReplaceEndsTheOutgoingSceneBeforeTheIncomingEnters) {
    recordSwitches();
    director()->runWithScene(scene("a"));
    frames(1);
    log.clear();
    director()->replaceScene(scene("b"));
    EXPECT_TRUE(log.empty());
    frames(1);
    // The outgoing scene is fully cleaned up before the incoming one enters, so at no point in a
    // plain replace are both running. The hook comes ahead of both.
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "a.exitStart", "a.exit", "a.cleanup", "b.enter", "b.enterDone"}));
    EXPECT_EQ(director()->getRunningScene()->getName(), "b");
}

TEST_F(DirectorTest, ReplacingWithThePendingSceneDoesNothing) {
    recordSwitches();
    Scene* a = scene("a");
    director()->runWithScene(a);
    frames(1);
    Scene* b = scene("b");
    director()->replaceScene(b);
    // Asking again for the scene that is already pending adds no second switch: only one "a>b" is
    // recorded.
    director()->replaceScene(b);
    frames(1);
    // The latest request wins among different scenes.
    director()->replaceScene(scene("c"));
    director()->replaceScene(scene("d"));
    frames(1);
    // The running scene itself: it stays, and the request is logged.
    director()->replaceScene(director()->getRunningScene());
    frames(1);
    // Scene c never shows up, because d took its place before a frame ran. The last request adds
    // no entry here, only its log line.
    EXPECT_EQ(switches, (std::vector<std::string>{"->a", "a>b", "b>d"}));
    EXPECT_EQ(logCount("already running"), 1u);
}

// A transition of its own, built the way an iris wipe is: it enters as a plain node and
// drives the base's swap and finish steps from its own action.
class Wipe : public TransitionScene {
public:
    static Wipe* create(double d, Scene* in) {
        auto* w = new Wipe();
        w->initWithDuration(d, in);
        w->setName("wipe");
        w->autorelease();
        return w;
    }
    // Calls Scene::onEnter and not the transition base's version, so the steps that start a
    // transition are done here: touches off, outgoing scene told it is leaving, incoming scene
    // entered but hidden until the midpoint.
    void onEnter() override {
        Scene::onEnter();
        Director::getInstance()->getEventDispatcher()->setEnabled(false);
        out_->onExitTransitionDidStart();
        in_->onEnter();
        in_->setVisible(false);
        bool swapped = false;
        // The flag is captured by value in a mutable lambda, so it lives on inside the callback
        // between updates and the swap runs once, at the first update with t at 0.5 or more.
        runAction(TimedCallback::create(
            duration_,
            [this, swapped](float t) mutable {
                if (t >= 0.5f && !swapped) {
                    swapped = true;
                    hideOutShowIn();
                }
            },
            [this] { finish(); }));
    }
};

TEST_F(DirectorTest, ATransitionOfItsOwnUsesTheBaseSteps) {
    recordSwitches();
    Scene* a = scene("a");
    director()->runWithScene(a);
    frames(1);
    Scene* b = scene("b");
    director()->replaceScene(Wipe::create(1.0, b));
    // This frame switches to the wipe and also gives its action a first step at elapsed 0, so the
    // advance of 0.5 below lands on the midpoint.
    frames(1);
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());
    advance(0.5);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());
    advance(0.5);
    // The finish step has run by now, but the incoming scene becomes the running one only at the
    // next frame's switch.
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    // The transition counts as a scene of its own, so one replace gives two switches.
    EXPECT_EQ(switches, (std::vector<std::string>{"->a", "a>wipe", "wipe>b"}));
}

TEST_F(DirectorTest, TheHookSeesEveryKindOfSwitch) {
    recordSwitches();
    Scene* a = scene("a");
    director()->runWithScene(a);
    frames(1);
    director()->pushScene(scene("b"));
    frames(1);
    // Replaces only the top of the stack. Scene a stays below, which is why the pop that follows
    // records "c>a".
    director()->replaceScene(scene("c"));
    frames(1);
    director()->popScene();
    frames(1);
    Scene* d = scene("d");
    auto* fade = TransitionFade::create(0.2, d);
    fade->setName("fade");
    director()->replaceScene(fade);
    // Long enough for the 0.2 second fade and for the switch to d that follows it.
    advance(1.0);
    director()->popScene();
    frames(1);
    EXPECT_EQ(switches, (std::vector<std::string>{"->a", "a>b", "b>c", "c>a", "a>fade", "fade>d", "d>-"}));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopResumesIt) {
    Scene* a = scene("a");
    director()->runWithScene(a);
    frames(1);
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, "tick");
    frames(2);
    log.clear();
    director()->pushScene(scene("b"));
    frames(3);
    EXPECT_EQ(ticks, 2) << "the covered scene is paused from the switch on";
    // There is no "a.cleanup" here, unlike in a replace: the covered scene keeps its timer, which
    // is what lets the pop resume it.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "a.exit", "b.enter", "b.enterDone"}));
    log.clear();
    director()->popScene();
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b.exitStart", "b.exit", "b.cleanup", "a.enter", "a.enterDone"}));
    // The count was 2 when a was covered. The pop switches before the timers run, so both of the
    // frames after it tick: 2 + 2 = 4.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(DirectorTest, FadeLifecycleAndTheDispatcherSwitch) {
    Scene* a = scene("a");
    director()->runWithScene(a);
    frames(1);
    log.clear();
    Scene* b = scene("b");
    director()->replaceScene(TransitionFade::create(1.0, b, Color3B::WHITE));
    EventDispatcher* events = director()->getEventDispatcher();
    frames(1);
    // For the length of the fade both scenes are running: a has not had its exit yet, and b has
    // entered without being told that the transition is done.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "b.enter"}));
    EXPECT_FALSE(events->isEnabled());
    EXPECT_TRUE(a->isRunning()) << "the outgoing scene runs until the end";
    EXPECT_TRUE(b->isRunning());
    EXPECT_FALSE(b->isVisible());

    advance(0.5);
    EXPECT_TRUE(b->isVisible()) << "the incoming scene shows from the midpoint";
    EXPECT_FALSE(a->isVisible());
    log.clear();
    advance(0.5);
    // The last step of the fade ends a and completes b while the fade is still the running scene.
    // Touches come back only with the switch one frame later.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exit", "a.cleanup", "b.enterDone"}));
    EXPECT_FALSE(events->isEnabled());
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_TRUE(events->isEnabled());
    EXPECT_EQ(log.size(), 3u) << "the incoming scene is not entered again";
}

TEST_F(DirectorTest, FadeCoversWithTheColourThenUncovers) {
    director()->runWithScene(Scene::create());
    frames(1);
    auto* fade = TransitionFade::create(1.0, Scene::create());
    director()->replaceScene(fade);
    frames(1);
    Node* cover = nullptr;
    // Ends on the last child, the one drawn on top, which is the fade's colour cover.
    for (Node* c : fade->getChildren()) cover = c;
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getOpacity(), 0);
    EXPECT_EQ(cover->getColor(), Color3B::BLACK);
    advance(0.25);
    // A quarter of the way in, the cover is halfway through its rise: 0.5 * 255 = 127.5, with 3 of
    // slack for rounding and frame steps. It is full at 0.5, and at 0.75 it is halfway back down.
    EXPECT_NEAR(cover->getOpacity(), 128, 3);
    advance(0.25);
    EXPECT_EQ(cover->getOpacity(), 255);
    advance(0.25);
    EXPECT_NEAR(cover->getOpacity(), 128, 3);
}

TEST_F(DirectorTest, AReplaceDuringATransitionWaitsForItsEnd) {
    recordSwitches();
    director()->runWithScene(scene("a"));
    frames(1);
    auto* fade = TransitionFade::create(0.5, scene("b"));
    fade->setName("fade");
    director()->replaceScene(fade);
    // A pending transition is not overwritten the way a plain pending scene is; c is kept until
    // the fade has delivered b.
    director()->replaceScene(scene("c"));  // requested while the fade is pending
    // Ten frames are about 0.17 of the fade's 0.5 seconds, so it must still be running.
    frames(10);
    EXPECT_EQ(director()->getRunningScene(), fade);
    advance(1.0);
    EXPECT_EQ(switches, (std::vector<std::string>{"->a", "a>fade", "fade>b", "b>c"}));
    EXPECT_EQ(director()->getRunningScene()->getName(), "c");
}

TEST_F(DirectorTest, ATransitionWithNoRunningSceneUsesAnEmptyOne) {
    recordSwitches();
    Scene* b = scene("b");
    auto* fade = TransitionFade::create(0.2, b);
    ASSERT_NE(fade->getOutScene(), nullptr);
    EXPECT_TRUE(fade->getOutScene()->isRunning());
    EXPECT_EQ(fade->getOutScene()->getChildrenCount(), 0u);
    fade->setName("fade");
    director()->runWithScene(fade);
    advance(1.0);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(switches, (std::vector<std::string>{"->fade", "fade>b"}));
    EXPECT_EQ(TransitionFade::create(1, nullptr), nullptr);
}

TEST_F(DirectorTest, PauseStopsTimersAndActionsButNotTheClock) {
    Scene* a = Scene::create();
    runScene(a);
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, "t");
    RefPtr<coretest::ProbeAction> act = coretest::ProbeAction::create(10);
    a->runAction(act.get());
    frames(2);
    director()->pause();
    EXPECT_TRUE(director()->isPaused());
    const double t0 = now();
    frames(5);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(act->ts.size(), 2u);
    // Five paused frames still move the clock by 5/60 of a second, so code that reads the time
    // directly sees the pause pass.
    EXPECT_NEAR(now() - t0, 5.0 / 60, 1e-9);
    director()->resume();
    frames(1);
    EXPECT_EQ(ticks, 3);
}

// A timer armed shortly before the app is paused (sent to the background) fires as long
// after arming as it would have unpaused, plus the pause: the paused frames do not count,
// whether or not the scheduler looked at the timer before the pause.
TEST_F(DirectorTest, TimersArmedBeforeAPauseDoNotCountThePausedTime) {
    struct Case {
        const char* name;
        bool inCallback;        // armed inside a timer callback, else between frames
        int framesBeforePause;  // frames run between arming and the pause
    };
    const Case cases[] = {
        {"between frames, paused at once", false, 0},
        {"between frames, a frame before the pause", false, 1},
        {"in a callback of the last frame before the pause", true, 0},
        {"in a callback, two frames before the pause", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* a = Scene::create();
        runScene(a);
        frames(1);
        double armedAt = -1, firedAt = -1;
        auto arm = [&] {
            armedAt = now();
            a->scheduleOnce([&](float) { firedAt = now(); }, 0.5, "late");
        };
        if (c.inCallback) {
            // With a delay of 0 this fires in the next frame, so the 0.5 second timer is armed
            // while the scheduler is in the middle of running timers.
            a->scheduleOnce([&](float) { arm(); }, 0, "arm");
            frames(1);
        } else {
            arm();
        }
        ASSERT_GE(armedAt, 0);
        frames(c.framesBeforePause);
        director()->pause();
        // Sixty paused frames last one second. The 40 frames after resuming give about 0.67
        // seconds, enough for what is left of the 0.5 second delay.
        frames(60);
        director()->resume();
        frames(40);
        ASSERT_GE(firedAt, 0);
        // Taking off the one-second pause must leave the 0.5 delay, give or take one frame, since
        // a timer can fire only on a frame.
        EXPECT_NEAR(firedAt - armedAt - 1.0, 0.5, 1.0 / 60 + 1e-9);
    }
}

TEST_F(DirectorTest, ReplacedSceneLeavesNoNodeBehind) {
    // Counted before anything is created. The outgoing scene, its layer and ten nodes make 12, and
    // all must go even though their actions and timers are unfinished; only the new empty scene
    // stays, hence base + 1.
    const int64_t base = Node::liveNodeCount();
    Scene* a = Scene::create();
    Layer* layer = Layer::create();
    a->addChild(layer);
    for (int i = 0; i < 10; ++i) {
        Node* n = Node::create();
        layer->addChild(n);
        n->runAction(coretest::ProbeAction::create(100));
        n->schedule([n](float) { n->setRotation(n->getRotation() + 1); }, "spin");
    }
    runScene(a);
    frames(5);
    runScene(Scene::create());
    frames(1);
    EXPECT_EQ(Node::liveNodeCount(), base + 1);
}

struct ViewCase {
    float frameW, frameH;
    Vec2 view, gl;
};

// Each axis is scaled on its own to the 768x1024 design size, then y is flipped because view
// points count down from the top. For a 1536x2048 view, (300, 500) becomes (150, 250) and then
// (150, 1024 - 250) = (150, 774).
TEST_F(DirectorTest, ViewPointsConvertToDesignPointsByExactFit) {
    const std::vector<ViewCase> cases = {
        {768, 1024, {0, 0}, {0, 1024}},
        {768, 1024, {768, 1024}, {768, 0}},
        {1536, 2048, {300, 500}, {150, 774}},
        {720, 1280, {360, 640}, {384, 512}},
        {1080, 1920, {108, 192}, {76.8f, 921.6f}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frameW << "x" << c.frameH);
        setUpView(c.frameW, c.frameH);
        EXPECT_EQ(director()->getWinSize(), Size(768, 1024));
        Vec2 gl = director()->convertToGL(c.view);
        EXPECT_NEAR(gl.x, c.gl.x, 1e-3);
        EXPECT_NEAR(gl.y, c.gl.y, 1e-3);
        Vec2 back = director()->convertToUI(gl);
        EXPECT_NEAR(back.x, c.view.x, 1e-3);
        EXPECT_NEAR(back.y, c.view.y, 1e-3);
    }
    // Checked with the last view, 1080x1920, still set: the value follows from the design height
    // of 1024, not the view's height.
    EXPECT_NEAR(director()->getZEye(), 1024 / 1.1547005f, 1e-3);
}

TEST_F(DirectorTest, PlatformTouchesArriveAtDesignPoints) {
    setUpView(1536, 2048);
    Scene* s = Scene::create();
    runScene(s);
    std::vector<Vec2> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(t->getLocation());
        // Claims the touch, so the end of the tap reaches this listener too and each tap records
        // two points.
        return true;
    };
    listener->onTouchEnded = [&](Touch* t, Event*) { seen.push_back(t->getLocation()); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, s);
    tap(300, 500);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0].x, 150, 1e-3);
    EXPECT_NEAR(seen[0].y, 774, 1e-3);

    // The fixture's node taps land on the node's centre.
    Sprite* target = Sprite::create();
    target->setContentSize(Size(40, 40));
    target->setPosition(200, 300);
    s->addChild(target);
    seen.clear();
    tapNode(target);
    ASSERT_EQ(seen.size(), 2u);
    // The centre is the position itself, as the sprite is anchored at its middle. With a
    // bottom-left anchor it would be (220, 320).
    EXPECT_NEAR(seen[0].x, 200, 1e-3);
    EXPECT_NEAR(seen[0].y, 300, 1e-3);
}

TEST_F(DirectorTest, DestroyInstanceEndsTheRunningSceneAndResetsTheClock) {
    Scene* a = scene("a");
    runScene(a);
    frames(10);
    log.clear();
    Director::destroyInstance();
    // The scene is ended inside the call itself; no frame is needed afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "a.exit", "a.cleanup"}));
    EXPECT_EQ(Clock::now(), 0.0);
}

TEST_F(DirectorTest, AnyThreadSeesWhetherTheFirstSceneSwitchHasHappened) {
    const auto fromAnotherThread = [] {
        // Starts as true so that a false result must have come from the other thread. The join
        // ends that thread before the local is read or goes out of scope.
        bool seen = true;
        std::thread([&] { seen = Director::hasRunAScene(); }).join();
        return seen;
    };
    EXPECT_FALSE(fromAnotherThread());
    director()->runWithScene(scene("a"));
    EXPECT_FALSE(fromAnotherThread()) << "asked for, not yet switched";
    frames(1);
    EXPECT_TRUE(fromAnotherThread());
    director()->popScene();
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_TRUE(fromAnotherThread()) << "a scene has run";
    Director::destroyInstance();
    EXPECT_FALSE(fromAnotherThread()) << "a new director starts afresh";
}

}  // namespace

// Pausing stops timers and actions but not this queue. If it stopped too, a resume sent through it
// would never run and the director would stay paused.
TEST_F(DirectorTest, QueuedFunctionsRunWhilePausedSoAQueuedResumeArrives) {
    director()->runWithScene(Scene::create());
    frames(1);
    director()->pause();
    bool ran = false;
    director()->getScheduler()->performFunctionInEngineThread([&] {
        ran = true;
        director()->resume();
    });
    frames(1);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(director()->isPaused());
}
