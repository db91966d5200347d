#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/input/EventDispatcher.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "host/Host.h"
#include "host/Script.h"
#include "host/StartScene.h"
#include "tests/host/HostTestKit.h"

namespace {

using Verb = ScriptEvent::Verb;

// A run of `seconds` with no script and no Java side, for input added as it goes.
HostOptions timedRun(const TempFolder& dir, double seconds) {
    HostOptions options = placeholderRun(dir);
    options.seconds = seconds;
    options.secondsGiven = true;
    return options;
}

// What a listener of the engine's own heard: phase, finger and view point per touch.
struct HeardTouch {
    std::string phase;
    int finger;
    float x, y;
    bool operator==(const HeardTouch& o) const {
        return phase == o.phase && finger == o.finger && x == o.x && y == o.y;
    }
};

// A listener before every screen's, claiming every touch without swallowing it.
eng::EventListenerTouchOneByOne* listen(std::vector<HeardTouch>& heard) {
    auto* l = eng::EventListenerTouchOneByOne::create();
    auto note = [&heard](const char* phase) {
        return [&heard, phase](eng::Touch* t, eng::Event*) {
            heard.push_back(
                {phase, t->getID(), t->getLocationInView().x, t->getLocationInView().y});
        };
    };
    l->onTouchBegan = [&heard](eng::Touch* t, eng::Event*) {
        heard.push_back({"began", t->getID(), t->getLocationInView().x, t->getLocationInView().y});
        return true;
    };
    l->onTouchMoved = note("moved");
    l->onTouchEnded = note("ended");
    l->onTouchCancelled = note("cancelled");
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, -100);
    return l;
}

}  // namespace

// A second finger goes down and moves while the first is held, and a cancel reaches the
// game as a cancel of its own finger; the trace names the finger only when it is not 0.
TEST(LiveInputTest, ASecondFingerAndACancelReachTheEngineAndTheTrace) {
    TempFolder dir;
    Script script;
    std::string error;
    ASSERT_TRUE(
        Script::parse("1.5 down 100 200\n"
                      "1.6 down 300 400 1\n"
                      "1.7 move 310 410 1\n"
                      "1.8 cancel 320 420 1\n"
                      "1.9 up 100 200\n"
                      "2.0 cancel 5 6\n"
                      "2.5 end\n",
                      script, error))
        << error;
    Host host(placeholderRun(dir));
    ASSERT_TRUE(host.start(script)) << host.error();
    std::vector<HeardTouch> heard;
    eng::EventListenerTouchOneByOne* listener = listen(heard);
    while (host.step()) {
    }
    eng::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    ASSERT_EQ(host.stop(), 0) << host.error();

    EXPECT_EQ(heard, (std::vector<HeardTouch>{{"began", 0, 100, 200},
                                              {"began", 1, 300, 400},
                                              {"moved", 1, 310, 410},
                                              {"cancelled", 1, 320, 420},
                                              {"ended", 0, 100, 200}}));
    std::vector<std::string> seen;
    for (const auto& j : only(parseTrace(host.traceLines()), {"down", "move", "up", "cancel"})) {
        seen.push_back(j.dump());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        R"({"event":"down","line":1,"t":1.5,"x":100,"y":200})",
                        R"({"event":"down","finger":1,"line":2,"t":1.6,"x":300,"y":400})",
                        R"({"event":"move","finger":1,"line":3,"t":1.7,"x":310,"y":410})",
                        R"({"event":"cancel","finger":1,"line":4,"t":1.8,"x":320,"y":420})",
                        R"({"event":"up","line":5,"t":1.9,"x":100,"y":200})",
                        R"({"event":"cancel","line":6,"t":2.0,"x":5,"y":6})",
                    }));
}

// Input decided while the run goes: an event added between steps is delivered by the next
// frame that starts at or after its time; one in the past or before the last is refused; an
// added end stops the run. The trace is read as it grows.
TEST(LiveInputTest, EventsAddedBetweenStepsArriveOnTimeAndTheTraceReadsAsItGrows) {
    TempFolder dir;
    Host host(timedRun(dir, 30));
    ASSERT_TRUE(host.start(Script())) << host.error();
    EXPECT_TRUE(host.traceLinesFrom(1000000).empty());
    size_t read = 0;
    std::vector<std::string> grown;
    double addedAt = -1;
    while (host.step()) {
        for (std::string& line : host.traceLinesFrom(read)) grown.push_back(std::move(line));
        read = grown.size();
        const double now = eng::Clock::now();
        if (addedAt < 0 && now >= 2.0) {
            // The privacy label of the main menu, then the end two frames later.
            EXPECT_TRUE(host.add(ScriptEvent::make(now, Verb::Tap, 110, 416)));
            EXPECT_FALSE(host.add(ScriptEvent::make(now - 0.5, Verb::Back)))
                << "before the last event";
            EXPECT_TRUE(host.add(ScriptEvent::make(now + 2.0 / 60, Verb::End)));
            addedAt = now;
        }
    }
    EXPECT_FALSE(host.add(ScriptEvent::make(100, Verb::Back))) << "after the run";
    ASSERT_EQ(host.stop(), 0) << host.error();
    EXPECT_EQ(grown, host.traceLines());

    const auto trace = parseTrace(grown);
    const auto taps = only(trace, {"tap"});
    ASSERT_EQ(taps.size(), 1u);
    // Trace times have three decimals.
    EXPECT_NEAR(double(taps[0]["t"]), addedAt, 0.0005);
    const auto pages = only(trace, {"open_url"});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]["t"], taps[0]["t"]);
    EXPECT_NEAR(host.endState().endTime, addedAt + 2.0 / 60, 1e-9);
}

TEST(LiveInputTest, AnEventInThePastIsRefused) {
    TempFolder dir;
    Host host(timedRun(dir, 2));
    EXPECT_FALSE(host.add(ScriptEvent::make(0, Verb::Back))) << "before the start";
    ASSERT_TRUE(host.start(Script())) << host.error();
    for (int i = 0; i < 30; ++i) host.step();
    EXPECT_FALSE(host.add(ScriptEvent::make(0.25, Verb::Back)));
    EXPECT_TRUE(host.add(ScriptEvent::make(eng::Clock::now(), Verb::Back)));
    EXPECT_EQ(host.stop(), 0);
}

TEST(StartSceneTest, TheFactorySymbolOfAClassName) {
    const std::pair<const char*, const char*> cases[] = {
        {"phase_2", "_ZN7phase_211createSceneEv"},
        {"Baloon_inside_view", "_ZN18Baloon_inside_view11createSceneEv"},
        {"", ""},
        {"9lives", ""},
        {"ns::Screen", ""},
        {"Screen<int>", ""},
        {"a b", ""},
    };
    for (const auto& [name, symbol] : cases)
        EXPECT_EQ(StartScene::factorySymbol(name), symbol) << name;
}

// The balloon stall, which no screen opens, is where the run starts: the splash never
// runs, and the stall plays its opening as it does from its factory.
TEST(StartSceneTest, ARunStartsOnAScreenThatNoOtherOpens) {
    TempFolder dir;
    HostOptions options = inProcessOptions(dir);
    options.startScene = "Baloon_inside_view";
    options.seconds = 11;
    options.secondsGiven = true;
    Host host(options);
    ASSERT_EQ(host.run(Script()), 0) << host.error();
    EXPECT_EQ(host.layersSeen(), std::vector<std::string>{"Baloon_inside_view"});
    const auto trace = parseTrace(host.traceLines());
    const auto scenes = only(trace, {"scene"});
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["t"], 0.0);
    bool greeted = false;
    for (const auto& line : only(trace, {"effect"})) {
        const std::string file = line["file"];
        greeted = greeted || (file.size() > 7 && file.compare(file.size() - 7, 7, "_Hi.mp3") == 0);
    }
    EXPECT_TRUE(greeted) << "the animal's greeting at 10 s";
    EXPECT_EQ(host.endState().runningLayer, "Baloon_inside_view");
}

TEST(StartSceneTest, AnUnknownScreenFailsTheStart) {
    TempFolder dir;
    HostOptions options = placeholderRun(dir);
    options.startScene = "Phase9_Part9";
    Host host(options);
    EXPECT_EQ(host.run(Script()), 1);
    EXPECT_EQ(
        host.error(),
        "cannot start on Phase9_Part9: the game library has no _ZN12Phase9_Part911createSceneEv");
}
