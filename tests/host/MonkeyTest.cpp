// The seeded monkey over every level (see Monkey.h and MonkeyRows.cpp). Each plan runs with
// two seeds, each a test case of its own, so that ctest runs them side by side. A case
// fails on any problem the monkey's checks found, on a scene or a finish its plan must
// reach and did not, and on what the engine holds at the end; it prints its table and, on
// a failure, the command that replays it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/host/HostTestKit.h"
#include "tests/host/Monkey.h"

namespace {

using monkey::Mode;
using monkey::Plan;
using monkey::Visit;

// The plans: the landed levels played to each of their ends and wandered through, and the
// whole game wandered through from its menus. A plan's visits come first; then it visits
// levels at random until it has sent its events.
std::vector<Plan> plans() {
    return {
        {"cotton_candy",
         {{"cotton candy", Mode::Play, "gift"},
          {"cotton candy", Mode::Play, "eat"},
          {"cotton candy", Mode::Wander, ""}},
         6000},
        {"donuts",
         {{"donuts", Mode::Play, ""}, {"donuts", Mode::Play, "gift"}, {"donuts", Mode::Wander, ""}},
         6000},
        {"snow_cone",
         {{"snow cone", Mode::Play, ""},
          {"snow cone", Mode::Play, "crank"},
          {"snow cone", Mode::Play, "gift"},
          {"snow cone", Mode::Wander, ""}},
         6000},
        {"darts_skeet",
         {{"darts", Mode::Play, ""},
          {"darts", Mode::Play, "timeout"},
          {"skeet", Mode::Play, "timeout"},
          {"darts", Mode::Wander, ""}},
         6000},
        {"hammer_skeet",
         {{"hammer", Mode::Play, ""}, {"skeet", Mode::Play, ""}, {"hammer", Mode::Wander, ""}},
         6000},
        {"balloons",
         {{"blow balloons", Mode::Play, ""}, {"blow balloons", Mode::Wander, ""}},
         6000},
        {"stall", {{"balloon stall", Mode::Play, ""}}, 5000},
        {"menus",
         {{"milkshake", Mode::Wander, ""},
          {"popcorn", Mode::Wander, ""},
          {"cupcakes", Mode::Wander, ""},
          {"duck counting", Mode::Wander, ""},
          {"can toss", Mode::Wander, ""},
          {"donuts", Mode::Wander, ""},
          {"snow cone", Mode::Wander, ""},
          {"cotton candy", Mode::Wander, ""},
          {"blow balloons", Mode::Wander, ""},
          {"darts", Mode::Wander, ""},
          {"skeet", Mode::Wander, ""},
          {"hammer", Mode::Wander, ""}},
         12000},
        {"popcorn",
         {{"popcorn", Mode::Play, ""},
          {"popcorn", Mode::Play, "gift"},
          {"popcorn", Mode::Wander, ""}},
         6000},
        {"cupcakes",
         {{"cupcakes", Mode::Play, "cupcake"},
          {"cupcakes", Mode::Play, "gift"},
          {"cupcakes", Mode::Wander, ""}},
         6000,
         6000,
         "cupcake"},
        {"milkshake",
         {{"milkshake", Mode::Play, ""},
          {"milkshake", Mode::Play, "mixer2"},
          {"milkshake", Mode::Play, "gift"},
          {"milkshake", Mode::Wander, ""}},
         6000,
         6000,
         "milkshake"},
        {"can_toss",
         {{"can toss", Mode::Play, ""},
          {"can toss", Mode::Play, "lose"},
          {"can toss", Mode::Wander, ""}},
         6000},
        {"ducks",
         {{"duck counting", Mode::Play, ""},
          {"duck counting", Mode::Play, "timeout"},
          {"duck counting", Mode::Wander, ""}},
         6000},
    };
}

struct Case {
    Plan plan;
    uint64_t seed;
};

// How ctest and a failure name a case.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.plan.name << " seed " << c.seed;
}

// Two seeds a plan; PG_MONKEY_SEEDS=N gives each plan N seeds more, from 1000 on, to look
// for trouble by hand.
std::vector<Case> cases() {
    std::vector<Case> all;
    uint64_t seed = 1;
    const char* more = std::getenv("PG_MONKEY_SEEDS");
    const int extra = more ? std::atoi(more) : 0;
    for (const Plan& plan : plans()) {
        for (int k = 0; k < 2; ++k) all.push_back({plan, seed++});
    }
    for (const Plan& plan : plans()) {
        for (int k = 0; k < extra; ++k) all.push_back({plan, 1000 + seed++});
    }
    return all;
}

// What a plan must reach: every scene of a level it plays, the first scene of a level it
// wanders through, and each finish of the ways it plays.
void mustReach(const Plan& plan, std::set<std::string>& scenes, std::set<std::string>& finishes) {
    for (const Visit& v : plan.visits) {
        const monkey::LevelRow* level = monkey::levelRowNamed(v.level);
        if (!level) {
            ADD_FAILURE() << plan.name << ": no level row named " << v.level;
            continue;
        }
        if (v.mode == Mode::Wander) {
            scenes.insert(level->scenes.front());
            continue;
        }
        scenes.insert(level->scenes.begin(), level->scenes.end());
        for (const monkey::Finish& f : level->finishes) {
            if (f.variant == v.variant) finishes.insert(level->name + ": " + f.name);
        }
    }
}

// The plan's asset folder, beside the host's scripts; "" for none.
std::string assetsOf(const Plan& plan) {
    if (plan.assets.empty()) return "";
    const std::string scripts = hostScript("");
    return scripts.substr(0, scripts.rfind("/scripts")) + "/assets/" + plan.assets;
}

std::string writeReplay(const monkey::Result& result, const Case& c) {
    const std::string dir =
        std::string(testing::TempDir()) + "monkey-" + c.plan.name + "-" + std::to_string(c.seed);
    std::error_code ec;
    std::filesystem::create_directories(dir + "/assets", ec);
    if (ec) return "(cannot write the replay: " + ec.message() + ")";
    const std::string script = dir + "/replay.txt";
    std::ofstream(script, std::ios::binary) << result.replay();
    // The run's own trace beside it, to read what went wrong.
    std::ofstream trace(dir + "/trace.jsonl", std::ios::binary);
    for (const std::string& line : result.trace) trace << line << "\n";
    const monkey::LevelRow* first =
        c.plan.visits.empty() ? nullptr : monkey::levelRowNamed(c.plan.visits[0].level);
    const std::string assets = c.plan.assets.empty() ? dir + "/assets" : assetsOf(c.plan);
    std::string command =
        "pg_host --assets " + assets + " --seed " + std::to_string(c.seed) + " --script " + script;
    if (first && !first->startScene.empty()) command += " --start-scene " + first->startScene;
    return command;
}

monkey::Result run(const Case& c, const TempFolder& dir) {
    HostOptions options = inProcessOptions(dir);
    if (!c.plan.assets.empty()) options.assets = assetsOf(c.plan);
    return monkey::play(c.plan, c.seed, options);
}

class MonkeyTest : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(MonkeyTest, PlaysItsPlanAndLeavesNothingBehind) {
    const Case& c = GetParam();
    TempFolder dir;
    const monkey::Result result = run(c, dir);

    std::printf(
        "monkey %s, seed %llu: %.1f s, %llu frames, %lld events, %d levels left, the settings "
        "read back %d times, %d pictures\n%s",
        c.plan.name.c_str(), static_cast<unsigned long long>(c.seed), result.end.endTime,
        static_cast<unsigned long long>(result.end.frames), static_cast<long long>(result.events),
        result.levelsLeft, result.storeReads, result.pictures, result.table().c_str());
    RecordProperty("events", std::to_string(result.events));

    std::set<std::string> scenes, finishes;
    mustReach(c.plan, scenes, finishes);
    for (const std::string& scene : scenes) {
        const bool reached = result.scenes.count(scene) && result.scenes.at(scene).visits > 0;
        EXPECT_TRUE(reached) << "never reached " << scene;
    }
    for (const std::string& finish : finishes) {
        EXPECT_TRUE(result.finishes.count(finish)) << "never reached the finish " << finish;
    }
    EXPECT_EQ(result.exitCode, 0) << result.error;
    for (const std::string& p : result.problems) ADD_FAILURE() << p;
    EXPECT_GE(result.events, c.plan.events);
    EXPECT_EQ(result.end.liveNodes, result.end.sceneNodes)
        << "nodes alive outside the running scene (" << result.end.runningLayer << ")";
    EXPECT_EQ(result.end.liveAfterTeardown, 0);
    EXPECT_EQ(result.jvmMessages.find("WARNING"), std::string::npos) << result.jvmMessages;
    if (HasFailure())
        ADD_FAILURE() << "monkey " << c.plan.name << " seed " << c.seed
                      << " failed; replay: " << writeReplay(result, c);
}

// The same plan and seed give the same input and the same trace, each run in a process of
// its own (the game's program-wide values live as long as the process); and the replay
// the monkey writes gives that trace again through pg_host. The test runs itself as the
// child that plays the monkey.
TEST(MonkeyReplayTest, OneSeedGivesOneTraceAndItsReplayGivesItAgain) {
    const Case c{{"replay",
                  {{"cotton candy", Mode::Play, "gift"},
                   {"darts", Mode::Wander, ""},
                   {"hammer", Mode::Wander, ""}},
                  1500},
                 77};
    if (const char* out = std::getenv("PG_MONKEY_CHILD")) {
        TempFolder dir;
        const monkey::Result result = run(c, dir);
        std::ofstream trace(std::string(out) + "trace.jsonl", std::ios::binary);
        for (const std::string& line : result.trace) trace << line << "\n";
        std::ofstream(std::string(out) + "replay.txt", std::ios::binary) << result.replay();
        return;
    }
    TempFolder dir;
    const std::string self = "/proc/self/exe";
    const std::string filter =
        "--gtest_filter=MonkeyReplayTest.OneSeedGivesOneTraceAndItsReplayGivesItAgain";
    for (const char* run : {"first/", "second/"}) {
        dir.write(std::string(run) + ".keep", "");
        HostChild child(std::filesystem::read_symlink(self).string(), {filter}, dir.path() + run,
                        {"PG_MONKEY_CHILD=" + dir.path() + run});
        const ChildResult r = child.wait();
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    }
    const std::string first = readFile(dir.path() + "first/trace.jsonl");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(readFile(dir.path() + "first/replay.txt"),
              readFile(dir.path() + "second/replay.txt"));
    EXPECT_TRUE(first == readFile(dir.path() + "second/trace.jsonl"))
        << "two runs of one seed differ";

    dir.write("assets/.keep", "");
    const ChildResult replay =
        runHost({"--assets", dir.path() + "assets", "--seed", std::to_string(c.seed), "--script",
                 dir.path() + "first/replay.txt", "--trace", dir.path() + "replayed.jsonl"},
                dir.path());
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    // The replay's input lines also name their line in the script.
    const std::regex line(",\"line\":[0-9]+");
    const std::string replayed =
        std::regex_replace(readFile(dir.path() + "replayed.jsonl"), line, "");
    EXPECT_TRUE(first == replayed) << "the replay differs from the run";
}

INSTANTIATE_TEST_SUITE_P(Plans, MonkeyTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.plan.name + "_" + std::to_string(info.param.seed);
                         });
