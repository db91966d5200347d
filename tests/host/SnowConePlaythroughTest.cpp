#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/Script.h"
#include "tests/host/HostTestKit.h"

// The snow cone's first scene played in the host from the level select to the cone scene:
// once with the automatic crusher, loaded and emptied by tilting, once with the hand-cranked
// one, loaded and emptied by taps. Every scene switch, sound and stop is checked on time.

namespace {

std::string scriptPath(const std::string& name) {
    const std::string tour = PG_TOUR_SCRIPT;
    return tour.substr(0, tour.rfind('/') + 1) + name;
}

struct Expected {
    double t;
    std::string event;
    std::string what;
};

// From the introduction's OK on: scenes, transitions, plays, stops (by the file of the id
// they stop), stop-alls, Java calls and files.
std::vector<Expected> observed(const std::vector<nlohmann::json>& trace) {
    std::map<int64_t, std::string> files;
    std::vector<Expected> out;
    for (const auto& j : trace) {
        const std::string event = j["event"];
        if (event == "effect") files[j["id"].get<int64_t>()] = j["file"];
        if (j["t"].get<double>() < 10.0) continue;
        std::string what;
        if (event == "effect")
            what = j["file"];
        else if (event == "effect_stop")
            what = files[j["id"].get<int64_t>()];
        else if (event == "scene")
            what = j["layer"].is_null() ? "" : j["layer"].get<std::string>();
        else if (event == "transition")
            what = j["kind"].get<std::string>() + " " + j["duration"].dump();
        else if (event == "java")
            what = j["method"];
        else if (event == "file")
            what = j["path"];
        else if (event != "effects_stop_all")
            continue;
        out.push_back({j["t"].get<double>(), event, what});
    }
    return out;
}

const char* const kOpening =
    "Snow corns are the best coolers in summer carnival lets prepare one by icing your "
    "favopurite fruit juice.mp3";

// The introduction's OK at 10 s opens the scene through the 1 s iris wipe; its timers run
// from 10.317 s, so the opening voice comes at 11.317 s.
std::vector<Expected> intoTheScene() {
    return {
        {10.000, "effects_stop_all", ""},       {10.000, "effect", "other button.mp3"},
        {10.300, "java", "sendScreen"},         {10.300, "java", "mainScreenFalse"},
        {10.317, "transition", "round_fade 1"}, {11.317, "effect", kOpening},
        {11.333, "scene", "Phase4_Part1"},
    };
}

// A successful stop at `stop`: the popup 2 s later, its sound 0.6 s after it for 0.39 s.
void freezerDoneAndPopup(std::vector<Expected>& e, double stop) {
    e.push_back({stop, "effect", "cotton machine on off.mp3"});
    e.push_back({stop, "effect_stop", "Freezer Timer Bar.mp3"});
    e.push_back({stop, "effect", "Great Job.mp3"});
    e.push_back({stop, "effect", "particle.mp3"});
    e.push_back({stop + 2.0, "effect_stop", kOpening});
    e.push_back({stop + 2.0, "effect", "Let's speed up by using automatic ice cruher.mp3"});
    e.push_back({stop + 2.6, "effect", "pop up Window open.mp3"});
    e.push_back({stop + 3.0, "effect_stop", "pop up Window open.mp3"});
}

// The choice at `t`: the popup voice cut, "Tool back" after 0.5 s, the closing sound after
// 0.6 s for 0.63 s, the lid voice after 2 s.
void choice(std::vector<Expected>& e, double t) {
    e.push_back({t, "effect", "Tap button.mp3"});
    e.push_back({t, "effect_stop", "Let's speed up by using automatic ice cruher.mp3"});
    e.push_back({t + 0.5, "effect", "Tool back.mp3"});
    e.push_back({t + 0.6, "effect", "pop up Window close.mp3"});
    e.push_back({t + 1.233, "effect_stop", "pop up Window close.mp3"});
    e.push_back({t + 2.0, "effect", "Open the lid.mp3"});
}

// The pour started at `t`: twelve cubes 0.05 s apart from 0.2 s; the twelfth cuts the voice
// and asks for the lid 0.2 s (and a frame) later; each lands 0.8 s (and a frame) after it
// left.
void pour(std::vector<Expected>& e, double t, const std::string& voice) {
    for (int k = 0; k < 12; ++k) e.push_back({t + 0.2 + 0.05 * k, "effect", "ice cube pour.mp3"});
    e.push_back({t + 0.75, "effect_stop", voice});
    e.push_back({t + 0.967, "effect", "Close the lid.mp3"});
    for (int k = 0; k < 12; ++k) e.push_back({t + 1.017 + 0.05 * k, "effect", "Ice cube put.mp3"});
}

// The emptying at `t`: two looped 1.04 s pours; the next button at `next`, then the cone
// scene after the 0.8 s fade, whose narration starts 1 s after the fade's start.
void emptyAndGoOn(std::vector<Expected>& e, double t, double next) {
    e.push_back({t, "effect", "Ice Pour in Cup.mp3"});
    e.push_back({t + 1.05, "effect_stop", "Ice Pour in Cup.mp3"});
    e.push_back({t + 1.05, "effect", "Ice Pour in Cup.mp3"});
    e.push_back({t + 2.083, "effect_stop", "Ice Pour in Cup.mp3"});
    e.push_back({next, "effects_stop_all", ""});
    e.push_back({next, "effect", "other button.mp3"});
    e.push_back({next, "java", "sendScreen"});
    e.push_back({next, "java", "mainScreenFalse"});
    e.push_back({next, "transition", "fade 0.8"});
    e.push_back({next + 0.817, "scene", "Phase4_Part2"});
    e.push_back({next + 1.0, "effect", "Select a nice cone.mp3"});
}

std::vector<Expected> automaticRun() {
    std::vector<Expected> e = intoTheScene();
    // On at 12 s; the check first sees more than 55 % 2.78 s later; off at 15.2 s (64 %).
    e.push_back({12.000, "effect", "cotton machine on off.mp3"});
    e.push_back({12.000, "effect", "Freezer Timer Bar.mp3"});
    e.push_back({14.783, "effect", "switch it off.mp3"});
    freezerDoneAndPopup(e, 15.2);
    choice(e, 19.5);
    e.push_back({23.000, "effect", "Tap button.mp3"});  // the lid
    e.push_back({24.000, "effect", "Tap button.mp3"});  // the tray's drag
    pour(e, 26.1, "Open the lid.mp3");                  // the sixteenth tilt sample
    e.push_back({28.000, "effect", "Tap button.mp3"});  // the lid closes
    e.push_back({30.300, "effect", "Switch it on 2.mp3"});
    e.push_back({32.000, "effect", "Tap button.mp3"});  // the switch
    e.push_back({32.000, "effect", "Ice crusher Machine.mp3"});
    e.push_back({35.100, "effect", "Empty it into the bowl.mp3"});
    e.push_back({35.450, "effect_stop", "Ice crusher Machine.mp3"});
    emptyAndGoOn(e, 42.2, 47.5);  // the twenty-third tilt sample pours; the jug makes no click
    return e;
}

std::vector<Expected> crankRun() {
    std::vector<Expected> e = intoTheScene();
    // Stopped at 40 %: no voice, the bar drains; the second run succeeds.
    e.push_back({12.000, "effect", "cotton machine on off.mp3"});
    e.push_back({12.000, "effect", "Freezer Timer Bar.mp3"});
    e.push_back({14.000, "effect", "cotton machine on off.mp3"});
    e.push_back({14.000, "effect_stop", "Freezer Timer Bar.mp3"});
    e.push_back({15.000, "effect", "cotton machine on off.mp3"});
    e.push_back({15.000, "effect", "Freezer Timer Bar.mp3"});
    e.push_back({17.783, "effect", "switch it off.mp3"});
    freezerDoneAndPopup(e, 18.2);
    choice(e, 22.5);
    // The lid cuts the voice and asks for the cubes 1 s later.
    e.push_back({26.000, "effect", "Tap button.mp3"});
    e.push_back({26.000, "effect_stop", "Open the lid.mp3"});
    e.push_back({27.000, "effect", "Tap button.mp3"});  // the tray's drag
    e.push_back({27.000, "effect", "Pour the ice cube into the ice crusher.mp3"});
    e.push_back({28.000, "effect", "Tap button.mp3"});  // the tray's tap pours
    pour(e, 28.0, "Pour the ice cube into the ice crusher.mp3");
    e.push_back({31.500, "effect", "Tap button.mp3"});  // the lid closes
    for (double grab : {35.5, 37.5, 39.5}) {
        e.push_back({grab, "effect", "Tap button.mp3"});
        e.push_back({grab + 0.05, "effect", "Ice crush with Handle Machine.mp3"});
    }
    e.push_back({42.250, "effect", "Empty it into the bowl.mp3"});  // 2.7 s after the third
    e.push_back({45.000, "effect", "Tap button.mp3"});              // the jug's drag
    e.push_back({46.500, "effect", "Tap button.mp3"});              // the jug's tap
    emptyAndGoOn(e, 46.7, 52.0);
    return e;
}

void expectTrace(const std::vector<Expected>& seen, const std::vector<Expected>& expected) {
    for (size_t i = 0; i < std::max(seen.size(), expected.size()); ++i) {
        if (i >= seen.size()) {
            ADD_FAILURE() << "missing from " << i << ": " << expected[i].event << " "
                          << expected[i].what;
            return;
        }
        if (i >= expected.size()) {
            ADD_FAILURE() << "unexpected from " << i << ": " << seen[i].event << " "
                          << seen[i].what;
            return;
        }
        SCOPED_TRACE("line " + std::to_string(i) + ": " + seen[i].event + " " + seen[i].what);
        EXPECT_NEAR(seen[i].t, expected[i].t, 1e-3);
        EXPECT_EQ(seen[i].event, expected[i].event);
        EXPECT_EQ(seen[i].what, expected[i].what);
    }
}

// Plays the script in this process on the host's placeholders; its trace lines.
std::vector<std::string> play(const std::string& name, Host::EndState* end = nullptr) {
    Script script;
    std::string error;
    EXPECT_TRUE(Script::load(scriptPath(name), script, error)) << error;
    TempFolder dir;
    Host host(inProcessOptions(dir));
    EXPECT_EQ(host.run(script), 0) << host.error();
    EXPECT_TRUE(host.ranWithJava()) << host.whyNoJava();
    if (end) *end = host.endState();
    return host.traceLines();
}

}  // namespace

TEST(SnowConePlaythroughTest, TheAutomaticCrusherLoadedAndEmptiedByTilt) {
    Host::EndState end;
    expectTrace(observed(parseTrace(play("snow_cone_part1.txt", &end))), automaticRun());
    EXPECT_EQ(end.runningLayer, "Phase4_Part2");
    EXPECT_EQ(end.liveNodes, end.sceneNodes);
}

TEST(SnowConePlaythroughTest, TheHandCrankedCrusherLoadedAndEmptiedByTaps) {
    Host::EndState end;
    expectTrace(observed(parseTrace(play("snow_cone_part1_crank.txt", &end))), crankRun());
    EXPECT_EQ(end.runningLayer, "Phase4_Part2");
    EXPECT_EQ(end.liveNodes, end.sceneNodes);
}

// One seed, one script: the same trace, line for line.
TEST(SnowConePlaythroughTest, TwoRunsWithOneSeedGiveTheSameTrace) {
    for (const char* name : {"snow_cone_part1.txt", "snow_cone_part1_crank.txt"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> first = play(name);
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, play(name));
    }
}
