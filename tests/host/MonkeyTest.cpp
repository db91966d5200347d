#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/JavaCallbacks.h"
#include "host/Script.h"
#include "tests/host/HostTestKit.h"

namespace {

using Verb = ScriptEvent::Verb;

constexpr int kEvents = 800;

// View points of the shell's buttons at 768 x 1024 (design points under the 0.8 fit), so
// that the monkey gets past the menus as well as tapping anywhere.
const double kButtons[][2] = {
    {375, 452.8},                                             // main menu: play
    {60, 65.6},   {60, 144},   {426, 203.2}, {110, 416},      // voice, music, title, privacy
    {205, 323.2}, {537, 324.8}, {547, 324.8},                 // level select: top row
    {199, 678.4}, {526, 678.4}, {546, 678.4},                 // bottom row
    {715, 493.6}, {56, 496.8},  {56, 62.1},                   // next, previous, home
    {384, 694.4},                                             // introduction: OK
    {60, 70.1},                                               // a level: the level button
    {703, 870.4}, {703, 0.8},                                 // the cross-promotion buttons
};

// Arguments that each callback's parameters take, nasty ones included.
std::string argumentFor(JavaCallbacks::Param p, std::mt19937_64& rng) {
    static const char* strings[] = {"\"24\"", "\"abc\"", "\"\"", "null", "\"-5\"", "\"99999999999\"",
                                    "\"/no/such/file.png\"", "\"main screen.mp3\"", "\"\\u00e9\\n%s%n\""};
    static const char* stringArrays[] = {"null", "[]", "[\"a.png\",null,\"b.png\"]", "[null]",
                                         "[\"x\",\"y\",\"z\",\"w\"]"};
    static const char* intArrays[] = {"null", "[]", "[5]", "[1,2]", "[-1,0,2147483647,-2147483648]"};
    auto pick = [&rng](const auto& list) { return list[rng() % (sizeof list / sizeof list[0])]; };
    switch (p) {
        case JavaCallbacks::Param::String: return pick(strings);
        case JavaCallbacks::Param::Boolean: return rng() % 2 ? "true" : "false";
        case JavaCallbacks::Param::StringArray: return pick(stringArrays);
        case JavaCallbacks::Param::IntArray: return pick(intArrays);
    }
    return "null";
}

// A seeded stream of input over every screen: taps at buttons and anywhere, drags, back
// presses, tilts, background and foreground, Java callbacks, and pauses long enough for
// the introductions to move on by themselves.
Script monkeyScript(uint64_t seed) {
    std::mt19937_64 rng(seed);
    auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    Script script;
    double t = 0.5;
    auto add = [&script, &t](Verb verb, double x = 0, double y = 0, double z = 0) {
        ScriptEvent e;
        e.time = t;
        e.verb = verb;
        e.x = x;
        e.y = y;
        e.z = z;
        script.events.push_back(e);
    };
    for (int i = 0; i < kEvents; ++i) {
        t += uniform(0.05, 1.2);
        const int roll = int(rng() % 100);
        if (roll < 38) {
            const auto& b = kButtons[rng() % (sizeof kButtons / sizeof kButtons[0])];
            add(Verb::Tap, b[0] + uniform(-8, 8), b[1] + uniform(-8, 8));
        } else if (roll < 50) {
            add(Verb::Tap, uniform(-20, 788), uniform(-20, 1044));
        } else if (roll < 60) {
            add(Verb::Down, uniform(0, 768), uniform(0, 1024));
            for (int k = int(rng() % 6); k >= 0; --k) {
                t += 1.0 / 60;
                add(Verb::Move, uniform(0, 768), uniform(0, 1024));
            }
            t += uniform(0, 0.3);
            add(Verb::Up, uniform(0, 768), uniform(0, 1024));
        } else if (roll < 68) {
            add(Verb::Back);
        } else if (roll < 75) {
            for (int k = int(rng() % 10); k >= 0; --k) {
                add(Verb::Tilt, uniform(-1.5, 1.5), uniform(-1.5, 1.5), uniform(-1.5, 1.5));
                t += 1.0 / 60;
            }
        } else if (roll < 80) {
            add(Verb::Background);
            t += uniform(0, 2);
            add(Verb::Foreground);
        } else if (roll < 92) {
            const auto& all = JavaCallbacks::all();
            const JavaCallbacks::Callback& c = all[rng() % all.size()];
            ScriptEvent e;
            e.time = t;
            e.verb = Verb::Java;
            e.method = c.name;
            std::vector<std::string> values;
            for (JavaCallbacks::Param p : c.params) values.push_back(argumentFor(p, rng));
            std::string error;
            EXPECT_TRUE(JavaCallbacks::checkArguments(c, values, e.args, error)) << error;
            script.events.push_back(e);
            // A paused view comes back, as it does on a device.
            if (e.method == "PauseView") {
                t += uniform(0, 1);
                e.time = t;
                e.method = "ResumeView";
                script.events.push_back(e);
            }
        } else {
            t += uniform(2, 12);
        }
    }
    t += 1;
    add(Verb::End);
    return script;
}

// The script as text, so that a failing seed can be replayed with pg_host --script.
std::string asText(const Script& script) {
    std::string text;
    char buf[128];
    for (const ScriptEvent& e : script.events) {
        std::snprintf(buf, sizeof buf, "%.4f %s", e.time, ScriptEvent::verbName(e.verb));
        text += buf;
        if (e.verb == Verb::Tap || e.verb == Verb::Down || e.verb == Verb::Move || e.verb == Verb::Up) {
            std::snprintf(buf, sizeof buf, " %.2f %.2f", e.x, e.y);
            text += buf;
        } else if (e.verb == Verb::Tilt) {
            std::snprintf(buf, sizeof buf, " %.3f %.3f %.3f", e.x, e.y, e.z);
            text += buf;
        } else if (e.verb == Verb::Java) {
            text += " " + e.method;
            // The array's elements, as separate values.
            const auto values = nlohmann::json::parse(e.args);
            for (const auto& v : values) text += " " + v.dump();
        }
        text += "\n";
    }
    return text;
}

class MonkeyTest : public ::testing::TestWithParam<uint64_t> {};

}  // namespace

TEST_P(MonkeyTest, SeededInputOverEveryScreenLeavesNothingBehind) {
    const uint64_t seed = GetParam();
    const Script script = monkeyScript(seed);
    TempFolder dir;
    dir.write("assets/.keep", "");
    HostOptions options;
    options.assets = dir.path() + "assets";
    options.assetsGiven = true;
    options.writable = dir.path() + "writable";
    options.seed = seed;
    options.checkJni = true;
    Host host(options);
    const int code = host.run(script);

    const Host::EndState& end = host.endState();
    std::set<std::string> layers(host.layersSeen().begin(), host.layersSeen().end());
    std::string visited;
    for (const auto& l : layers) visited += " " + (l.empty() ? "(empty)" : l);
    const bool ok = code == 0 && end.liveNodes == end.sceneNodes && end.liveAfterTeardown == 0 &&
                    host.jvmMessages().find("WARNING") == std::string::npos;
    if (!ok) {
        // Kept outside the temporary folder for a replay.
        const std::string replay = std::string(testing::TempDir()) + "monkey-" + std::to_string(seed) + ".txt";
        std::FILE* f = std::fopen(replay.c_str(), "wb");
        if (f) {
            const std::string text = asText(script);
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        ADD_FAILURE() << "monkey seed " << seed << " failed; replay: pg_host --seed " << seed
                      << " --script " << replay;
    }
    EXPECT_EQ(code, 0) << host.error();
    EXPECT_EQ(end.liveNodes, end.sceneNodes) << "nodes alive outside the running scene (" << end.runningLayer << ")";
    EXPECT_EQ(end.liveAfterTeardown, 0);
    EXPECT_EQ(host.jvmMessages().find("WARNING"), std::string::npos) << host.jvmMessages();
    RecordProperty("screens", visited);
    std::printf("monkey seed %llu: %.1f s, %llu frames, screens:%s\n", static_cast<unsigned long long>(seed),
                end.endTime, static_cast<unsigned long long>(end.frames), visited.c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::Values(1u, 2u, 3u, 20240601u));
