/*
 * Runs the host executable as a child process and judges it from outside, by its exit code, its
 * output and the files it leaves. Each child works inside the test's own temporary folder, so a
 * relative name such as t.jsonl lands there and is removed with the folder. The last test starts
 * no child: it calls HostOptions::parse directly and looks at the fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/HostOptions.h"
#include "tests/host/HostTestKit.h"

namespace fs = std::filesystem;

namespace {

// The trace is a bare name that the child resolves against its working directory, so callers run
// it in dir.path() and read the trace from there.
std::vector<std::string> tourArgs(const TempFolder& dir, const std::string& trace) {
    return {"--script", PG_TOUR_SCRIPT, "--assets", dir.path() + "assets", "--seed", "42",
            "--trace", trace};
}

}  // namespace

TEST(HostCliTest, TheSameScriptAndSeedGiveTheSameTraceByteForByte) {
    TempFolder dir;
    // Writing .keep creates the assets folder, without which the host stops with exit code 1.
    dir.write("assets/.keep", "");
    const ChildResult first = runHost(tourArgs(dir, "one.jsonl"), dir.path());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Screenshots and a writable folder of our own change nothing in the trace.
    auto args = tourArgs(dir, "two.jsonl");
    args.insert(args.end(), {"--shots", "shots", "--writable", "writable"});
    const ChildResult second = runHost(args, dir.path());
    ASSERT_EQ(second.exitCode, 0) << second.err;

    const std::string one = readFile(dir.path() + "one.jsonl");
    // readFile gives empty text for a file it cannot open, so two missing traces would otherwise
    // compare equal.
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one, readFile(dir.path() + "two.jsonl"));

    std::vector<std::string> shots;
    for (const auto& entry : fs::directory_iterator(dir.path() + "shots"))
        shots.push_back(entry.path().filename().string());
    // A directory iterator has no set order. The three-digit prefix makes the sorted order the
    // order of the run and keeps both visits to Level_screen as separate files.
    std::sort(shots.begin(), shots.end());
    EXPECT_EQ(shots, (std::vector<std::string>{"001-SplashScreen.png", "002-MainScreen.png",
                                               "003-Level_screen.png", "004-IntroductionScreen.png",
                                               "005-Phase2_Part1.png", "006-Level_screen.png",
                                               "007-MainScreen.png", "008-end.png"}));
    // The store's file is the game's, in the folder it was given.
    EXPECT_TRUE(fs::exists(dir.path() + "writable/UserDefault.xml"));
}

TEST(HostCliTest, BadInputStopsWithOneLineAndNoCrash) {
    TempFolder dir;
    const std::string file = dir.write("file.txt", "not a folder");
    const std::string badScript = dir.write("bad.txt", "1 tap 1 2\n2 tap one 2\n");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {{"--assets", dir.path() + "no-assets"}, 1, "the asset folder " + dir.path() + "no-assets does not exist"},
        {{"--writable", file + "/sub"}, 1, "the writable folder " + file + "/sub cannot be written"},
        {{"--shots", file}, 1, "the shots folder " + file + " cannot be written"},
        {{"--trace", dir.path() + "no/such/trace.jsonl"}, 1, "cannot write the trace file"},
        {{"--script", badScript}, 1, badScript + ": line 2: tap: 'one' is not a number"},
        {{"--script", dir.path() + "none.txt"}, 1, "cannot read the script"},
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"--window", "0x10"}, 2, "--window wants WxH"},
        {{"--window", "768"}, 2, "--window wants WxH"},
        {{"--seed", "-3"}, 2, "--seed wants a whole number"},
        {{"--seconds", "soon"}, 2, "--seconds wants a number"},
        {{"--seconds"}, 2, "--seconds needs a value"},
        {{"--script"}, 2, "--script needs a value"},
        {{"--script", "--trace", "t.jsonl"}, 2, "--script needs a value, not the option --trace"},
        {{"--shots", "--seed", "3"}, 2, "--shots needs a value, not the option --seed"},
        {{"--trace", "t.jsonl", "--bo\x1b[31mgus"}, 2, "unknown option --bo\\u001b[31mgus"},
        {{"--script", dir.write("esc.txt", "1 t\x1b[2Jap 1 2\n")}, 1, "line 1: unknown verb 't\\u001b[2Jap'"},
        {{"--script", dir.write("bytes.txt", "1 tap 1 \xff\x01\n")}, 1, "tap: '\\xFF\\u0001' is not a number"},
        {{"--start-scene", "NoSuchScreen"}, 1, "cannot start on NoSuchScreen: the game library has no "
                                               "_ZN12NoSuchScreen11createSceneEv"},
        {{"--start-scene", "a::b"}, 1, "cannot start on a::b: 'a::b' is not a class name"},
        {{"--start-scene"}, 2, "--start-scene needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const ChildResult r = runHost(c.args, dir.path());
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err.rfind("pg_host: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // Counts control bytes other than the newline and, where char is signed, the bytes from
        // 0x80 up, which are negative there.
        EXPECT_EQ(std::count_if(r.err.begin(), r.err.end(),
                                [](char ch) { return (ch > 0 && ch < 0x20 && ch != '\n') || ch < 0; }),
                  0)
            << "raw bytes in " << r.err;
    }
    // Nothing was made for the bad options: no trace, no shots folder.
    EXPECT_FALSE(fs::exists(dir.path() + "t.jsonl"));
}

// Only the command line is examined: the first case names a script that does not exist and still
// exits with 0. In the last case --check-options stands where the value of --script belongs, so it
// is an error.
TEST(HostCliTest, CheckOptionsOnlyChecksThem) {
    TempFolder dir;
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{"--check-options", "--trace", "t.jsonl", "--shots", "shots", "--script", "none.txt"}, 0},
        {{"--check-options", "--trace", "t.jsonl", "--bogus"}, 2},
        {{"--script", "--check-options"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ChildResult r = runHost(c.args, dir.path());
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.empty(), c.exitCode == 0) << r.err;
        EXPECT_FALSE(fs::exists(dir.path() + "t.jsonl"));
        EXPECT_FALSE(fs::exists(dir.path() + "shots"));
    }
}

// With no event to set the length, the run is one frame of 1/60 s, printed as 0.017. With
// --seconds 1.5 it is 1.5 * 60 = 90 frames, enough to reach MainScreen.
TEST(HostCliTest, AScriptWithoutEventsStillLaunchesTheGame) {
    TempFolder dir;
    const std::string empty = dir.write("empty.txt", "# nothing to do\n\n");
    const struct {
        std::vector<std::string> extra;
        const char* ran;
        const char* lastLayer;
    } cases[] = {
        {{}, "0.017 s of virtual time in 1 frames", "SplashScreen"},
        {{"--seconds", "1.5"}, "1.500 s of virtual time in 90 frames", "MainScreen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ran);
        std::vector<std::string> args = {"--script", empty, "--no-java"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const ChildResult r = runHost(args, dir.path());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find(c.ran), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(std::string("last ") + c.lastLayer), std::string::npos) << r.out;
    }
}

TEST(HostCliTest, WithoutAScriptItRunsTheGivenSeconds) {
    TempFolder dir;
    const ChildResult r = runHost({"--seconds", "2.5", "--trace", "t.jsonl"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("2.500 s of virtual time in 150 frames"), std::string::npos) << r.out;
    EXPECT_NE(readFile(dir.path() + "t.jsonl").find("\"layer\":\"MainScreen\""), std::string::npos);
}

TEST(HostCliTest, OptionsAreReadWithTheirValues) {
    HostOptions o;
    std::string error;
    // Starts as true, so the check below shows that parse clears it.
    bool help = true;
    // The seed is 2^64 - 1, the largest unsigned 64-bit value, which a signed or double conversion
    // would not keep.
    ASSERT_TRUE(HostOptions::parse({"--window", "1024x768", "--seed", "18446744073709551615", "--seconds",
                                    "2.5", "--no-java", "--no-placeholders", "--check-jni", "--assets", "a",
                                    "--writable", "w", "--script", "s", "--trace", "t", "--shots", "p",
                                    "--start-scene", "Baloon_inside_view"},
                                   o, error, help))
        << error;
    EXPECT_FALSE(help);
    EXPECT_EQ(o.windowWidth, 1024);
    EXPECT_EQ(o.windowHeight, 768);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_FALSE(o.java);
    EXPECT_FALSE(o.placeholders);
    EXPECT_TRUE(o.checkJni);
    EXPECT_TRUE(o.assetsGiven);
    // Each path has its own letter, so one comparison finds any value missing or stored in the
    // wrong field.
    EXPECT_EQ(o.assets + o.writable + o.script + o.trace + o.shots, "awstp");
    EXPECT_EQ(o.startScene, "Baloon_inside_view");

    HostOptions defaults;
    ASSERT_TRUE(HostOptions::parse({}, defaults, error, help));
    EXPECT_EQ(defaults.windowWidth, 768);
    EXPECT_EQ(defaults.windowHeight, 1024);
    EXPECT_TRUE(defaults.java && defaults.placeholders && !defaults.assetsGiven);
    EXPECT_TRUE(defaults.writable.empty() && defaults.script.empty() && defaults.startScene.empty());
}
