// Scene switches asked for while a transition is under way wait for its end, and the
// scenes that take part count their time from the moment they enter.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/input/EventDispatcher.h"
#include "tests/engine/core/CoreTestKit.h"
#include "tests/support/EngineFixture.h"

using namespace eng;
using coretest::RecordingScene;

namespace {

class SceneSwitchQueueTest : public EngineFixture {
  public:
    void SetUp() override {
        EngineFixture::SetUp();
        director()->setSceneChangeHook(
            [this](Scene* out, Scene* in) { switches.push_back(nameOf(out) + ">" + nameOf(in)); });
    }
    static std::string nameOf(Scene* s) { return s ? s->getName() : std::string("-"); }
    RecordingScene* scene(const std::string& name) { return RecordingScene::create(name, &log); }
    TransitionFade* fade(double d, Scene* in) {
        TransitionFade* f = TransitionFade::create(d, in);
        f->setName("fade");
        return f;
    }
    static int frameOf(double t) { return int(std::lround(t * 60)); }

    std::vector<std::string> switches;
    std::vector<std::string> log;
};

// A plain replace asked for at each moment of a 1 s fade runs once the fade has handed over.
TEST_F(SceneSwitchQueueTest, AReplaceAtAnyMomentOfAFadeWaitsForItsEnd) {
    struct Case {
        const char* when;
        int framesIntoFade;  // 0: while the fade is still pending
    };
    const Case cases[] = {
        {"fade still pending", 0},
        {"first frame of the fade", 1},
        {"at the swap", 31},
        {"last frame of the fade", 60},
        {"the frame the fade finishes", 61},
        {"the frame after", 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        switches.clear();
        runScene(scene("a"));
        switches.clear();
        RefPtr<Scene> b = scene("b");  // checked after it is replaced
        director()->replaceScene(fade(1.0, b.get()));
        frames(c.framesIntoFade);
        director()->replaceScene(scene("c"));
        advance(2.0);
        EXPECT_EQ(switches, (std::vector<std::string>{"a>fade", "fade>b", "b>c"}));
        ASSERT_NE(director()->getRunningScene(), nullptr);
        EXPECT_EQ(director()->getRunningScene()->getName(), "c");
        EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
        EXPECT_FALSE(b->isRunning());
    }
}

// The fade's own incoming scene asked for again, plainly or through a second fade, is
// already what the fade ends on: it stays running with its timers, and is not ended and
// entered again as a cleaned-up scene.
TEST_F(SceneSwitchQueueTest, AskingAgainForTheSceneAFadeEndsOnKeepsItRunning) {
    struct Case {
        const char* how;
        std::function<Scene*(SceneSwitchQueueTest&, Scene*)> request;
    };
    const Case cases[] = {
        {"plain", [](SceneSwitchQueueTest&, Scene* b) { return b; }},
        {"through a second fade",
         [](SceneSwitchQueueTest& t, Scene* b) -> Scene* { return t.fade(0.5, b); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        runScene(scene("a"));
        Scene* b = scene("b");
        int ticks = 0;
        b->schedule([&](float) { ++ticks; }, 0.1, "tick");
        director()->replaceScene(fade(1.0, b));
        frames(10);
        Scene* again = c.request(*this, b);
        ASSERT_NE(again, nullptr);
        director()->replaceScene(again);
        clearLog();
        advance(2.0);
        EXPECT_EQ(logCount("already running"), 1u);
        ASSERT_EQ(director()->getRunningScene(), b);
        EXPECT_TRUE(b->isRunning());
        const int before = ticks;
        advance(1.0);
        EXPECT_GE(ticks - before, 9) << "its timers still fire";
        EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
        runScene(Scene::create());
    }
}

// The incoming scene's timers count from its entry: at the switch for a plain replace, at
// the start of the fade for a fade (the outgoing scene keeps running meanwhile).
TEST_F(SceneSwitchQueueTest, TimersOfTheIncomingSceneCountFromItsEntry) {
    struct Case {
        const char* how;
        bool throughFade;
    };
    for (const Case& c : {Case{"plain replace", false}, Case{"fade", true}}) {
        SCOPED_TRACE(c.how);
        runScene(scene("a"));
        Scene* b = scene("b");
        std::vector<int> fired;
        b->scheduleOnce([&](float) { fired.push_back(frameOf(now())); }, 0.5, "once");
        advance(3.0);  // armed long before the scene is asked for
        const int requested = frameOf(now());
        director()->replaceScene(c.throughFade ? static_cast<Scene*>(fade(2.0, b)) : b);
        advance(3.0);
        ASSERT_EQ(fired.size(), 1u);
        // The switch runs in the frame after the request; the timer fires 0.5 s later.
        EXPECT_EQ(fired[0] - requested, 30);
    }
}

// What a fade sets off in the scene it leaves keeps running until the fade ends; then the
// outgoing scene's timers stop for good.
TEST_F(SceneSwitchQueueTest, TheOutgoingSceneRunsUntilTheFadeEnds) {
    RefPtr<Scene> a = scene("a");  // checked after it is replaced
    runScene(a.get());
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, "tick");
    director()->replaceScene(fade(1.0, scene("b")));
    advance(0.5);
    const int midway = ticks;
    EXPECT_GE(midway, 29);
    advance(0.55);
    const int atEnd = ticks;
    EXPECT_GE(atEnd, midway + 29);
    advance(1.0);
    EXPECT_EQ(ticks, atEnd);
    EXPECT_FALSE(a->isRunning());
}

}  // namespace

// A scene asked for and then given up before it ran (another request before the next
// frame, or a later request while a fade runs) goes with the timers and actions its build
// started, which would otherwise hold its nodes for ever.
TEST_F(SceneSwitchQueueTest, ASceneGivenUpBeforeItRanLeavesNoNodeBehind) {
    // A scene whose layer starts a timer and an action as it is built, as screens do.
    auto built = [this](const std::string& name) {
        RecordingScene* s = scene(name);
        Layer* layer = Layer::create();
        s->addChild(layer);
        layer->scheduleOnce([](float) {}, 1.0, "later");
        layer->runAction(coretest::ProbeAction::create(5));
        return s;
    };
    struct Case {
        const char* how;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"replaced while pending",
         [&] {
             director()->replaceScene(built("given up"));
             director()->replaceScene(scene("c"));
         }},
        {"a later request while a fade runs",
         [&] {
             director()->replaceScene(fade(0.5, scene("b")));
             frames(3);
             director()->replaceScene(built("given up"));
             director()->replaceScene(scene("c"));
         }},
        {"pushed, then replaced while pending",
         [&] {
             director()->pushScene(built("given up"));
             director()->replaceScene(scene("c"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        runScene(scene("a"));
        c.ask();
        advance(2.0);
        ASSERT_NE(director()->getRunningScene(), nullptr);
        EXPECT_EQ(director()->getRunningScene()->getName(), "c");
        // The running scene is the only node left.
        EXPECT_EQ(Node::liveNodeCount(), 1);
    }
}
