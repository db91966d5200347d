/*
 * Plays scripts of the milkshake level in this process and compares the trace each run leaves with
 * tables of expected times, events and details. For the runs on the level's own pictures, play()
 * makes the host and copies out what it left, levelLines() cuts the trace down to the level, and
 * the tests join the shared opening table with their own before comparing. The placeholder runs go
 * through the test kit's runScript and runScriptThrough instead. The tables depend on the seed,
 * and their times are exact to the frame, so a change of timing in one scene moves the lines after
 * it too. Three tests play a script twice and want equal traces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Host.h"
#include "host/Script.h"
#include "tests/host/HostTestKit.h"

// Level 4 played in the host from the level select to the serving scene, as a child would:
// host/scripts/milkshake_part1.txt with the crank, host/scripts/milkshake_part1_mixer2.txt
// with the electric mixer (and a splash without the lid), on the level's stand-in pictures;
// and the whole level, through the serving scene to the well-done overlay by drinking and back
// to the level select, in host/scripts/milkshake.txt; and the whole level again on the host's own
// placeholder pictures in host/scripts/milkshake_placeholders.txt.

namespace {

// The folder of the host's scripts, cut from the path in PG_TOUR_SCRIPT, a macro that must be
// defined when this is compiled. The last '/' is kept, so a file name can be appended directly:
// "a/b/tour.txt" gives "a/b/". For a path without a '/', find_last_of gives npos, npos + 1 wraps
// to 0 and the result is empty, which leaves the names relative to the current folder.
std::string scriptsDir() {
    const std::string tour = PG_TOUR_SCRIPT;
    return tour.substr(0, tour.find_last_of('/') + 1);
}

// Options for a run on the level's pictures, with the files it writes kept under `dir`. The host
// works in that folder, so `dir` has to outlive the Host made with these options.
HostOptions milkshakeOptions(const TempFolder& dir) {
    HostOptions options;
    // Reached from the scripts' folder, so the path holds whatever folder the tests are started
    // in.
    options.assets = scriptsDir() + "../assets/milkshake";
    options.assetsGiven = true;
    options.writable = dir.path() + "writable";
    // The tables below name voices that the game picks by chance, so they hold for this seed.
    // Another seed can give other voices at the same times, and the tables would have to be
    // written anew.
    options.seed = 1;
    options.checkJni = true;
    return options;
}

// What the checks need from a finished run. play() fills it before its Host and its temporary
// folder go away, so nothing here may point into either of them.
struct HostRun {
    std::vector<std::string> lines;
    std::vector<std::string> layers;
    Host::EndState end;
};

// Loads a script by its file name, plays it to its end and returns what the run left. Each call
// has its own folder and its own Host, so two calls share no more than the process. The function
// returns a value, which rules out gtest's ASSERT macros: a failure in here is recorded and the
// caller still gets a HostRun, so one failed load or run can be followed by many failures in the
// tables. The first one reported is the one to read.
HostRun play(const std::string& script) {
    // Declared before the host, so that it is destroyed after it and the host has its writable
    // folder to the end.
    TempFolder dir;
    Script s;
    std::string error;
    EXPECT_TRUE(Script::load(scriptsDir() + script, s, error)) << error;
    Host host(milkshakeOptions(dir));
    EXPECT_EQ(host.run(s), 0) << host.error();
    // Without the Java side the trace could not hold the "java" lines of the tables. This check
    // names the reason, where the table would just show a missing line.
    EXPECT_TRUE(host.ranWithJava()) << host.whyNoJava();
    // The JVM's JNI checks can report misuse as a WARNING in its messages and let the run go on,
    // so an exit code of 0 does not rule it out.
    EXPECT_EQ(host.jvmMessages().find("WARNING"), std::string::npos) << host.jvmMessages();
    // The values go into HostRun by position, so their order here has to follow the order of its
    // fields.
    return {host.traceLines(), host.layersSeen(), host.endState()};
}

// From the first milkshake scene's build on: scenes, transitions, sounds, Java calls, files.
std::vector<nlohmann::json> levelLines(const HostRun& run) {
    std::vector<nlohmann::json> out;
    // The list of events decides what the tables must hold: a line of one of these kinds that a
    // table lacks fails the test, while taps, logs and other lines can come and go without
    // touching it. expectCleanEnd looks at the "log" lines through the full trace for that reason.
    // The bound lies exactly on the first expected line, 9.300, and is inclusive, so that line is
    // kept and the splash, the menus and the introduction before it are dropped.
    for (const auto& j : only(parseTrace(run.lines), {"scene", "transition", "effect",
                                                      "effects_stop_all", "java", "file"}))
        if (j["t"].get<double>() >= 9.3) out.push_back(j);
    return out;
}

// The layers in the order in which a run switches through them, up to the serving scene. The tests
// that play the whole level add a second "Level_screen" to a copy, as those runs return to the
// level select.
const std::vector<std::string> kLayers = {
    "SplashScreen", "MainScreen",   "Level_screen", "IntroductionScreen", "Phase3_Part1",
    "Phase3_Part2", "Phase3_Part3", "Phase3_Part4", "Phase3_Part5",       "Phase3_Part6",
};

// The well-done overlay of level 4 opening at `t` as the drink runs out: the lifted finger
// bites 0.7 s later, and the overlay's levels button, tapped 2.7 s after it opened, leads
// back to the level select (an interstitial first, the banner again 1 s later).
void addWellDoneAndBack(std::vector<ExpectedLine>& e, double t) {
    // The times are offsets from the opening of the overlay. They are differences of trace times
    // already rounded to three decimals, not rounded durations: the scene comes 188 frames after
    // the opening, which is 3.133 s, yet the offset is 3.134, because 168.583 stands for 168.58333
    // and the sum for 171.71667, traced as 171.717. They therefore fit a `t` rounded the same way,
    // such as 168.583 or 169.083. A `t` that falls on a whole tenth would need 3.133 here.
    const std::vector<ExpectedLine> lines = {
        {0, "java", "sendScreen [\"tinytumblecrechesroom : welldone\"]"},
        {0, "java", "mainScreenFalse"},
        {0, "effect", "Well-done.mp3"},
        {0, "effect", "Great job. Milk-shakes are ready for the guests of Nibble Midway Feast.mp3"},
        {0.7, "effect", "Tap to eat.mp3"},
        {2.7, "effects_stop_all", ""},
        {2.7, "effect", "other button.mp3"},
        {3.0, "java", "showInterstitialAd"},
        {3.0, "java", "sendScreen [\"NibbleMidwayFeast : Level_screen\"]"},
        {3.0, "java", "mainScreenFalse"},
        {3.0, "effects_stop_all", ""},
        {3.0, "java", "mainScreenFalse"},
        {3.017, "transition", "fade 0.1"},
        {3.134, "scene", "Level_screen"},
        {4.017, "java", "adshow"},
    };
    // Appended behind what `e` already holds, so the caller's own lines must all be earlier than
    // the overlay. The sums can differ from the decimal value in the last bits, which the
    // tolerance of expectLines takes up.
    for (const ExpectedLine& line : lines) e.push_back({t + line.t, line.event, line.what});
}

// The checks shared by the two runs that stop in the serving scene. The whole-level tests cannot
// use it, since they end on the level select with one more layer seen, and they repeat the node
// counts themselves.
void expectCleanEnd(const HostRun& run) {
    EXPECT_EQ(run.layers, kLayers);
    EXPECT_EQ(run.end.runningLayer, "Phase3_Part6");
    // A node still alive outside the running scene would make the first count larger than the
    // second. The next check asks the same after the teardown, when not even the scene's own nodes
    // may remain.
    EXPECT_EQ(run.end.liveNodes, run.end.sceneNodes);
    EXPECT_EQ(run.end.liveAfterTeardown, 0);
    // Every tick of the mix writes its line, from 0 to 700.
    size_t ticks = 0;
    // rfind with position 0 can match at the start of the text and nowhere else, so this is a test
    // for the prefix and a log line that merely contains the words is not counted.
    for (const auto& j : only(parseTrace(run.lines), {"log"}))
        if (j["text"].get<std::string>().rfind("MIXER ACTION..... : ", 0) == 0) ++ticks;
    // Counting both ends, 0 to 700 makes 701 lines. It is a lower bound, so a run that writes more
    // of them passes as well. The tables agree with it: from the mixer's sound to "There we
    // go.mp3" both runs take 11.667 s, which is 700 frames at 60 a second.
    EXPECT_GE(ticks, 701u);
}

// Both first-scene runs alike: the ice tray, the fridge and the cutting up to the first cut,
// where the knives' sounds part.
std::vector<ExpectedLine> toTheFirstCut() {
    // The table ends at 28.733, and the tables appended to it start at 28.950 with a different
    // knife sound each. Lines of equal time must stand in the order in which the trace has them,
    // as the comparison goes by position. A transition and the scene it leads to lie the length of
    // the fade plus one frame apart: "round_fade 1" at 9.317 brings the scene at 10.333, 61 frames
    // later, and "fade 0.5" at 17.767 brings the next at 18.283, 31 frames later. When a fade's
    // length changes, the scene's line and those after it move with it.
    return {
        {9.300, "java", "sendScreen [\"NibbleMidwayFeast : Phase3_Part1\"]"},
        {9.300, "java", "mainScreenFalse"},
        {9.317, "transition", "round_fade 1"},
        {10.317, "effect", "take out the ice try.mp3"},
        {10.333, "scene", "Phase3_Part1"},
        {11.400, "effect", "Door Open.mp3"},
        {15.100, "effect", "Tap button.mp3"},
        {15.300, "effect", "Icing.mp3"},
        {16.117, "effect", "Ice cubs put.mp3"},
        {16.167, "effect", "Ice cubs put.mp3"},
        {16.217, "effect", "Ice cubs put.mp3"},
        {16.267, "effect", "Ice cubs put.mp3"},
        {16.317, "effect", "Ice cubs put.mp3"},
        {16.367, "effect", "Ice cubs put.mp3"},
        {16.417, "effect", "Ice cubs put.mp3"},
        {16.467, "effect", "Ice cubs put.mp3"},
        {16.650, "effect", "take the ice cubs off.mp3"},
        {16.650, "effect", "PARTICLE 1.mp3"},
        {17.150, "effect", "other button.mp3"},
        {17.750, "effects_stop_all", ""},
        {17.750, "java", "sendScreen [\"NibbleMidwayFeast : Phase3_Part2\"]"},
        {17.750, "java", "mainScreenFalse"},
        {17.767, "transition", "fade 0.5"},
        {18.267, "effect", "mix up the fruits and vegies as per your choice.mp3"},
        {18.283, "scene", "Phase3_Part2"},
        {19.783, "effect", "other button.mp3"},
        {19.783, "effect", "i love it.mp3"},
        {19.883, "effect", "Some more.mp3"},
        {19.883, "effect", "Fruit put.mp3"},
        {20.333, "effect", "PARTICLE 1.mp3"},
        {20.683, "effect", "other button.mp3"},
        {20.683, "effect", "Nice.mp3"},
        {20.800, "effect", "Fruit put.mp3"},
        {21.250, "effect", "PARTICLE 1.mp3"},
        {22.100, "effect", "other button.mp3"},
        {22.233, "effect", "Fruit put.mp3"},
        {22.683, "effect", "PARTICLE 1.mp3"},
        {23.233, "effect", "other button.mp3"},
        {23.433, "effects_stop_all", ""},
        {23.433, "java", "sendScreen [\"NibbleMidwayFeast : Phase3_Part3\"]"},
        {23.433, "java", "mainScreenFalse"},
        {23.450, "transition", "fade 0.5"},
        {23.967, "scene", "Phase3_Part3"},
        {24.450, "effect", "hmmm add some pieces of fruits.mp3"},
        {26.533, "effect", "Tap button.mp3"},
        {26.550, "effect", "Fruit put.mp3"},
        {27.050, "effect", "Cut the fruit in the even Slices.mp3"},
        {27.250, "effect", "choose the knife.mp3"},
        {28.233, "effect", "Tap button.mp3"},
        {28.733, "effect", "Cut the fruit in the even Slices.mp3"},
    };
}

}  // namespace

// Ice tray, fridge (ids 2, 6 and, after scrolling, 17), cutting with the second knife, scoops
// of flavours 2, 4, 5, the blender with tilted and tapped pours, carton 1, and the crank.
TEST(MilkshakePlaythroughTest, TheCrankRunGoesThroughTheFiveScenesOnTime) {
    const HostRun run = play("milkshake_part1.txt");
    // Checked before the table, so a run that stopped in an earlier scene is reported by its
    // layers as well as by the first line that is missing.
    expectCleanEnd(run);
    std::vector<ExpectedLine> expected = toTheFirstCut();
    // Everything after the shared opening, to the last line of the run. The gaps between these
    // lines come partly from the script, which taps at fixed times, and partly from the game's own
    // timers. A slower animation can therefore shift one group of lines and leave the next tap
    // where it was, or make the tap come too early to be taken, in which case the lines it should
    // have caused are missing.
    const std::vector<ExpectedLine> rest = {
        {28.950, "effect", "Cut food.mp3"},
        {31.150, "effect", "Cut food.mp3"},
        {32.150, "effect", "Tool Entry & Exit 4.mp3"},
        {36.233, "effect", "Tap button.mp3"},
        {36.250, "effect", "Fruit put.mp3"},
        {37.050, "effect", "Cut food.mp3"},
        {39.250, "effect", "Cut food.mp3"},
        {41.450, "effect", "Cut food.mp3"},
        {42.450, "effect", "Tool Entry & Exit 4.mp3"},
        {46.533, "effect", "Tap button.mp3"},
        {46.550, "effect", "Fruit put.mp3"},
        {47.350, "effect", "Cut food.mp3"},
        {49.550, "effect", "Cut food.mp3"},
        {50.550, "effect", "Tool Entry & Exit 4.mp3"},
        {51.933, "effect", "other button.mp3"},
        {52.533, "effects_stop_all", ""},
        {52.533, "java", "sendScreen [\"NibbleMidwayFeast : Phase3_Part4\"]"},
        {52.533, "java", "mainScreenFalse"},
        {52.550, "transition", "fade 0.6"},
        {52.550, "effect",
         "which is your favourite ice cream falvour they all looks so delicious.mp3"},
        {53.167, "scene", "Phase3_Part4"},
        {53.750, "effect", "Tap button.mp3"},
        {54.183, "effect", "Ice Cream Scoop.mp3"},
        {54.983, "effect", "Tap button.mp3"},
        {55.083, "effect", "Yummy.mp3"},
        {55.383, "effect", "PARTICLE 1.mp3"},
        {55.383, "effect", "Ice Cream Scoop.mp3"},
        {56.200, "effect", "Slider.mp3"},
        {57.183, "effect", "Tap button.mp3"},
        {57.600, "effect", "Ice Cream Scoop.mp3"},
        {58.400, "effect", "Tap button.mp3"},
        {58.833, "effect", "PARTICLE 1.mp3"},
        {58.833, "effect", "Ice Cream Scoop.mp3"},
        {59.633, "effect", "Tap button.mp3"},
        {59.733, "effect", "Yummy.mp3"},
        {60.033, "effect", "Ice Cream Scoop.mp3"},
        {60.833, "effect", "Tap button.mp3"},
        {61.250, "effect", "PARTICLE 1.mp3"},
        {61.250, "effect", "Ice Cream Scoop.mp3"},
        {62.050, "effect", "other button.mp3"},
        {62.650, "effects_stop_all", ""},
        {62.650, "java", "sendScreen [\"NibbleMidwayFeast : Phase3_Part5\"]"},
        {62.650, "java", "mainScreenFalse"},
        {62.667, "transition", "fade 0.5"},
        {63.183, "scene", "Phase3_Part5"},
        {63.667, "effect", "empty the ice tray.mp3"},
        {64.683, "effect", "Tap button.mp3"},
        {65.083, "effect", "put tap.mp3"},
        {66.833, "effect", "Ice cubs put.mp3"},
        {66.833, "effect", "Ice cubs put.mp3"},
        {67.050, "effect", "Ice cubs put.mp3"},
        {67.117, "effect", "Ice cubs put.mp3"},
        {67.167, "effect", "Ice cubs put.mp3"},
        {67.167, "effect", "Ice cubs put.mp3"},
        {67.233, "effect", "Ice cubs put.mp3"},
        {67.400, "effect", "Ice cubs put.mp3"},
        {67.783, "effect", "PARTICLE 1.mp3"},
        {68.483, "effect", "add the ice cream scoops.mp3"},
        {71.133, "effect", "Tap button.mp3"},
        {71.133, "effect", "And now the ice cream.mp3"},
        {71.250, "effect", "Ice Cream Scoop.mp3"},
        {71.550, "effect", "put tap.mp3"},
        {72.050, "effect", "Tap button.mp3"},
        {72.050, "effect", "Add some ice cream.mp3"},
        {72.483, "effect", "put tap.mp3"},
        {72.983, "effect", "PARTICLE 1.mp3"},
        {73.083, "effect", "Ice Cream Scoop.mp3"},
        {73.483, "effect", "Tap button.mp3"},
        {73.583, "effect", "Ice Cream Scoop.mp3"},
        {73.883, "effect", "put tap.mp3"},
        {74.383, "effect", "Tap button.mp3"},
        {74.383, "effect", "Some more.mp3"},
        {74.800, "effect", "put tap.mp3"},
        {75.300, "effect", "PARTICLE 1.mp3"},
        {75.400, "effect", "Ice Cream Scoop.mp3"},
        {75.800, "effect", "Tap button.mp3"},
        {75.933, "effect", "Ice Cream Scoop.mp3"},
        {76.233, "effect", "put tap.mp3"},
        {76.733, "effect", "Tap button.mp3"},
        {77.133, "effect", "put tap.mp3"},
        {77.633, "effect", "PARTICLE 1.mp3"},
        {77.733, "effect", "Ice Cream Scoop.mp3"},
        {78.433, "effect", "hmmm add some pieces of fruits.mp3"},
        {78.933, "effect", "Tap button.mp3"},
        {79.350, "effect", "put tap.mp3"},
        {79.500, "effect", "Tap button.mp3"},
        {81.283, "effect", "fruit put.mp3"},
        {81.533, "effect", "fruit put.mp3"},
        {81.567, "effect", "fruit put.mp3"},
        {82.450, "effect", "PARTICLE 1.mp3"},
        {83.700, "effect", "Tap button.mp3"},
        {84.133, "effect", "put tap.mp3"},
        {85.400, "effect", "fruit put.mp3"},
        {85.500, "effect", "fruit put.mp3"},
        {85.517, "effect", "fruit put.mp3"},
        {85.883, "effect", "fruit put.mp3"},
        {86.767, "effect", "PARTICLE 1.mp3"},
        {88.183, "effect", "Tap button.mp3"},
        {88.183, "effect", "Add some more fruit.mp3"},
        {88.583, "effect", "put tap.mp3"},
        {88.733, "effect", "Tap button.mp3"},
        {90.700, "effect", "fruit put.mp3"},
        {90.800, "effect", "fruit put.mp3"},
        {90.833, "effect", "fruit put.mp3"},
        {91.717, "effect", "PARTICLE 1.mp3"},
        {92.417, "effect", "to make it more delicious add few items.mp3"},
        {93.233, "effect", "Tap button.mp3"},
        {93.350, "effect", "put tap.mp3"},
        {93.850, "effect", "PARTICLE 1.mp3"},
        {94.050, "effect", "other button.mp3"},
        {94.650, "effect", "Tap button.mp3"},
        {94.783, "effect", "put tap.mp3"},
        {95.283, "effect", "PARTICLE 1.mp3"},
        {95.483, "effect", "other button.mp3"},
        {97.283, "effect", "Tap button.mp3"},
        {97.883, "effect", "put tap.mp3"},
        {98.183, "effect", "some yogurt.mp3"},
        {98.783, "effect", "Yougurt Put.mp3"},
        {99.083, "effect", "PARTICLE 1.mp3"},
        {99.183, "effect", "choose the milk you want.mp3"},
        {100.083, "effect", "Add some milk.mp3"},
        {100.083, "effect", "Tap button.mp3"},
        {100.500, "effect", "put tap.mp3"},
        {101.333, "effect", "Mixture pour.mp3"},
        {103.333, "effect", "PARTICLE 1.mp3"},
        {103.800, "effect", "other button.mp3"},
        {104.900, "effect", "choose your favourite mixture.mp3"},
        {106.000, "effect", "Tap button.mp3"},
        {107.000, "effect", "don't forget to close the lid.mp3"},
        {107.100, "effect", "Tap button.mp3"},
        {107.683, "effect", "lid close.mp3"},
        {107.833, "effect", "Tap button.mp3"},
        {107.833, "effect", "Mixer hand Move.mp3"},
        {119.500, "effect", "There we go.mp3"},
        {119.500, "effect", "PARTICLE 1.mp3"},
        {119.500, "effect", "PARTICLE 1.mp3"},
        {119.500, "effect", "PARTICLE 1.mp3"},
        {121.033, "effect", "other button.mp3"},
        {121.633, "effects_stop_all", ""},
        {121.633, "java", "adhide"},
        {121.633, "java", "sendScreen [\"NibbleMidwayFeast : Phase3_Part6\"]"},
        {121.633, "java", "mainScreenFalse"},
        {121.650, "transition", "fade 0.8"},
        {121.950, "effect", "choose your favourite glass.mp3"},
        {122.467, "scene", "Phase3_Part6"},
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    // No tolerance is given, so the default of 1e-9 applies. One frame is about 0.017 s, so a
    // sound that comes a single frame early or late fails the test.
    expectLines(levelLines(run), expected);
}

// The same child with the first knife, carton 2 by a tap, and the electric mixer: held
// without the lid it splashes on the eleventh frame; chosen again, with the lid, it mixes.
TEST(MilkshakePlaythroughTest, TheElectricRunSplashesOnceAndMixesOnTime) {
    const HostRun run = play("milkshake_part1_mixer2.txt");
    expectCleanEnd(run);
    // The two scripts lead to the same lines up to here, so a change in the first scenes shows in
    // both tests and is put right in one table.
    std::vector<ExpectedLine> expected = toTheFirstCut();
    // The splash can be followed in the numbers: the mixer's sound starts at 119.800 and "liquid
    // on screen.mp3" comes at 119.967, ten frames later, which is the eleventh frame when the
    // first is counted. The blast follows 0.6 s after that. The second attempt starts at 125.433,
    // after the lid has closed, and has no such lines. The carton is tapped at 113.100 and pours 1
    // s later.
    const std::vector<ExpectedLine> rest = {
        {28.950, "effect", "Cut Step2.mp3"},
        {29.850, "effect", "Cut Step2.mp3"},
        {30.750, "effect", "Cut Step2.mp3"},
        {31.650, "effect", "Cut Step1.mp3"},
        {32.850, "effect", "Cut Step2.mp3"},
        {33.750, "effect", "Cut Step2.mp3"},
        {34.650, "effect", "Cut Step2.mp3"},
        {35.550, "effect", "Cut Step1.mp3"},
        {36.550, "effect", "Tool Entry & Exit 4.mp3"},
        {40.633, "effect", "Tap button.mp3"},
        {40.650, "effect", "Fruit put.mp3"},
        {41.450, "effect", "Cut Step2.mp3"},
        {42.350, "effect", "Cut Step2.mp3"},
        {43.250, "effect", "Cut Step1.mp3"},
        {44.450, "effect", "Cut Step2.mp3"},
        {45.350, "effect", "Cut Step2.mp3"},
        {46.250, "effect", "Cut Step1.mp3"},
        {47.450, "effect", "Cut Step2.mp3"},
        {48.350, "effect", "Cut Step2.mp3"},
        {49.250, "effect", "Cut Step1.mp3"},
        {50.250, "effect", "Tool Entry & Exit 4.mp3"},
        {54.333, "effect", "Tap button.mp3"},
        {54.350, "effect", "Fruit put.mp3"},
        {55.150, "effect", "Cut Step2.mp3"},
        {56.050, "effect", "Cut Step2.mp3"},
        {56.950, "effect", "Cut Step2.mp3"},
        {57.850, "effect", "Cut Step1.mp3"},
        {59.050, "effect", "Cut Step2.mp3"},
        {59.950, "effect", "Cut Step2.mp3"},
        {60.850, "effect", "Cut Step2.mp3"},
        {61.750, "effect", "Cut Step1.mp3"},
        {62.750, "effect", "Tool Entry & Exit 4.mp3"},
        {64.133, "effect", "other button.mp3"},
        {64.733, "effects_stop_all", ""},
        {64.733, "java", "sendScreen [\"NibbleMidwayFeast : Phase3_Part4\"]"},
        {64.733, "java", "mainScreenFalse"},
        {64.750, "transition", "fade 0.6"},
        {64.750, "effect",
         "which is your favourite ice cream falvour they all looks so delicious.mp3"},
        {65.367, "scene", "Phase3_Part4"},
        {65.950, "effect", "Tap button.mp3"},
        {66.383, "effect", "Ice Cream Scoop.mp3"},
        {67.183, "effect", "Tap button.mp3"},
        {67.583, "effect", "PARTICLE 1.mp3"},
        {67.583, "effect", "Ice Cream Scoop.mp3"},
        {68.400, "effect", "Slider.mp3"},
        {69.383, "effect", "Tap button.mp3"},
        {69.800, "effect", "Ice Cream Scoop.mp3"},
        {70.600, "effect", "Tap button.mp3"},
        {71.033, "effect", "PARTICLE 1.mp3"},
        {71.033, "effect", "Ice Cream Scoop.mp3"},
        {71.833, "effect", "Tap button.mp3"},
        {72.233, "effect", "Ice Cream Scoop.mp3"},
        {73.033, "effect", "Tap button.mp3"},
        {73.450, "effect", "PARTICLE 1.mp3"},
        {73.450, "effect", "Ice Cream Scoop.mp3"},
        {74.250, "effect", "other button.mp3"},
        {74.850, "effects_stop_all", ""},
        {74.850, "java", "sendScreen [\"NibbleMidwayFeast : Phase3_Part5\"]"},
        {74.850, "java", "mainScreenFalse"},
        {74.867, "transition", "fade 0.5"},
        {75.383, "scene", "Phase3_Part5"},
        {75.867, "effect", "empty the ice tray.mp3"},
        {76.883, "effect", "Tap button.mp3"},
        {77.283, "effect", "put tap.mp3"},
        {79.100, "effect", "Ice cubs put.mp3"},
        {79.183, "effect", "Ice cubs put.mp3"},
        {79.200, "effect", "Ice cubs put.mp3"},
        {79.400, "effect", "Ice cubs put.mp3"},
        {79.517, "effect", "Ice cubs put.mp3"},
        {79.533, "effect", "Ice cubs put.mp3"},
        {79.550, "effect", "Ice cubs put.mp3"},
        {79.550, "effect", "Ice cubs put.mp3"},
        {79.933, "effect", "PARTICLE 1.mp3"},
        {80.633, "effect", "add the ice cream scoops.mp3"},
        {83.333, "effect", "Tap button.mp3"},
        {83.333, "effect", "And now the ice cream.mp3"},
        {83.450, "effect", "Ice Cream Scoop.mp3"},
        {83.750, "effect", "put tap.mp3"},
        {84.250, "effect", "Tap button.mp3"},
        {84.250, "effect", "Add some ice cream.mp3"},
        {84.683, "effect", "put tap.mp3"},
        {85.183, "effect", "PARTICLE 1.mp3"},
        {85.283, "effect", "Ice Cream Scoop.mp3"},
        {85.683, "effect", "Tap button.mp3"},
        {85.783, "effect", "Ice Cream Scoop.mp3"},
        {86.083, "effect", "put tap.mp3"},
        {86.583, "effect", "Tap button.mp3"},
        {86.583, "effect", "Some more.mp3"},
        {87.000, "effect", "put tap.mp3"},
        {87.500, "effect", "PARTICLE 1.mp3"},
        {87.600, "effect", "Ice Cream Scoop.mp3"},
        {88.000, "effect", "Tap button.mp3"},
        {88.133, "effect", "Ice Cream Scoop.mp3"},
        {88.433, "effect", "put tap.mp3"},
        {88.933, "effect", "Tap button.mp3"},
        {89.333, "effect", "put tap.mp3"},
        {89.833, "effect", "PARTICLE 1.mp3"},
        {89.933, "effect", "Ice Cream Scoop.mp3"},
        {90.633, "effect", "hmmm add some pieces of fruits.mp3"},
        {91.133, "effect", "Tap button.mp3"},
        {91.550, "effect", "put tap.mp3"},
        {91.700, "effect", "Tap button.mp3"},
        {93.383, "effect", "fruit put.mp3"},
        {93.650, "effect", "fruit put.mp3"},
        {93.867, "effect", "fruit put.mp3"},
        {94.750, "effect", "PARTICLE 1.mp3"},
        {95.900, "effect", "Tap button.mp3"},
        {96.333, "effect", "put tap.mp3"},
        {97.600, "effect", "fruit put.mp3"},
        {97.617, "effect", "fruit put.mp3"},
        {97.867, "effect", "fruit put.mp3"},
        {98.017, "effect", "fruit put.mp3"},
        {98.900, "effect", "PARTICLE 1.mp3"},
        {100.383, "effect", "Tap button.mp3"},
        {100.383, "effect", "Add some more fruit.mp3"},
        {100.783, "effect", "put tap.mp3"},
        {100.933, "effect", "Tap button.mp3"},
        {102.700, "effect", "fruit put.mp3"},
        {102.833, "effect", "fruit put.mp3"},
        {102.967, "effect", "fruit put.mp3"},
        {103.850, "effect", "PARTICLE 1.mp3"},
        {104.550, "effect", "to make it more delicious add few items.mp3"},
        {105.433, "effect", "Tap button.mp3"},
        {105.550, "effect", "put tap.mp3"},
        {106.050, "effect", "PARTICLE 1.mp3"},
        {106.250, "effect", "other button.mp3"},
        {106.850, "effect", "Tap button.mp3"},
        {106.983, "effect", "put tap.mp3"},
        {107.483, "effect", "PARTICLE 1.mp3"},
        {107.683, "effect", "other button.mp3"},
        {109.483, "effect", "Tap button.mp3"},
        {110.083, "effect", "put tap.mp3"},
        {110.383, "effect", "some yogurt.mp3"},
        {110.983, "effect", "Yougurt Put.mp3"},
        {111.283, "effect", "PARTICLE 1.mp3"},
        {111.383, "effect", "choose the milk you want.mp3"},
        {112.283, "effect", "Tap button.mp3"},
        {112.700, "effect", "put tap.mp3"},
        {113.100, "effect", "Tap button.mp3"},
        {114.100, "effect", "Mixture pour.mp3"},
        {116.100, "effect", "PARTICLE 1.mp3"},
        {116.500, "effect", "other button.mp3"},
        {117.600, "effect", "choose your favourite mixture.mp3"},
        {118.700, "effect", "Tap button.mp3"},
        {119.700, "effect", "don't forget to close the lid.mp3"},
        {119.800, "effect", "Tap button.mp3"},
        {119.800, "effect", "Mixer.mp3"},
        {119.967, "effect", "liquid on screen.mp3"},
        {120.567, "effect", "Blast.mp3"},
        {120.967, "effect", "don't forget to close the lid.mp3"},
        {123.600, "effect", "Tap button.mp3"},
        {124.600, "effect", "don't forget to close the lid.mp3"},
        {124.700, "effect", "Tap button.mp3"},
        {125.283, "effect", "lid close.mp3"},
        {125.433, "effect", "Tap button.mp3"},
        {125.433, "effect", "Mixer.mp3"},
        {137.100, "effect", "There we go.mp3"},
        {137.117, "effect", "PARTICLE 1.mp3"},
        {137.117, "effect", "PARTICLE 1.mp3"},
        {137.117, "effect", "PARTICLE 1.mp3"},
        {138.633, "effect", "other button.mp3"},
        {139.233, "effects_stop_all", ""},
        {139.233, "java", "adhide"},
        {139.233, "java", "sendScreen [\"NibbleMidwayFeast : Phase3_Part6\"]"},
        {139.233, "java", "mainScreenFalse"},
        {139.250, "transition", "fade 0.8"},
        {139.550, "effect", "choose your favourite glass.mp3"},
        {140.067, "scene", "Phase3_Part6"},
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    expectLines(levelLines(run), expected);
}

// This compares the whole traces, including the lines before 9.3 and the kinds that levelLines
// leaves out, so it also catches a difference that no table would show. Both runs happen in one
// process: state that the first leaves behind and the second picks up appears here as a
// difference, just as an unseeded random draw or a use of the real time would.
TEST(MilkshakePlaythroughTest, OneSeedGivesTheSameTraceTwice) {
    const HostRun first = play("milkshake_part1_mixer2.txt");
    const HostRun second = play("milkshake_part1_mixer2.txt");
    // Two empty traces would be equal, so without this line two runs that wrote nothing would
    // pass.
    ASSERT_FALSE(first.lines.empty());
    EXPECT_EQ(first.lines, second.lines);
}

// The serving scene after the crank run: glass 3 from the panel's second page, the jar tilted
// until it pours, cream 1 piped over its 77 check points and baked, a fruit, a topping from the
// second page, straw 2 and a sticker (the photo as the sticker step begins), then eat: eat mode
// 5 s later, a bite, and a finger held on the glass drinks the cream below y 200 into the
// well-done overlay, whose levels button leads back to the level select.
TEST(MilkshakePlaythroughTest, TheWholeLevelEndsInTheWellDoneOverlayByDrinkingAndGoesBack) {
    const HostRun run = play("milkshake.txt");
    // A copy, since kLayers serves the other tests too. The level select is entered a second time
    // after the overlay and is expected as an entry of its own.
    std::vector<std::string> layers = kLayers;
    layers.push_back("Level_screen");
    EXPECT_EQ(run.layers, layers);
    EXPECT_EQ(run.end.runningLayer, "Level_screen");
    // These counts are taken on the level select, so nodes of the level's scenes that outlived
    // their scene would show here.
    EXPECT_EQ(run.end.liveNodes, run.end.sceneNodes);
    EXPECT_EQ(run.end.liveAfterTeardown, 0);
    std::vector<nlohmann::json> serving;
    // The cut at 121.6 lies between the last button in the blender scene, at 121.033, and the
    // first line of the serving scene, at 121.633. The earlier lines are not compared in this
    // test. The crank run's test has the table for that part of the level, and here the list of
    // layers shows that the scenes were passed through.
    for (const auto& j : levelLines(run))
        if (j["t"].get<double>() >= 121.6) serving.push_back(j);
    // The table stops before the overlay, whose lines addWellDoneAndBack adds at 168.583. That
    // time follows from the last line here: the finger is on the glass at 159.283, drinking begins
    // 1 s later, which is 60 frames, and takes 498 frames. Together they are 558 frames or 9.3 s,
    // and 159.283 + 9.3 = 168.583. A change to the drinking speed or to the amount of cream has to
    // be carried into that time.
    std::vector<ExpectedLine> expected = {
        // Built as the blender scene leaves; its timers run from the fade on.
        {121.633, "effects_stop_all", ""},
        {121.633, "java", "adhide"},
        {121.633, "java", "sendScreen [\"NibbleMidwayFeast : Phase3_Part6\"]"},
        {121.633, "java", "mainScreenFalse"},
        {121.650, "transition", "fade 0.8"},
        {121.950, "effect", "choose your favourite glass.mp3"},
        {122.467, "scene", "Phase3_Part6"},
        // The second page, glass 3: the burst 0.5 s and the pour's voice 1 s after the pick.
        {122.650, "effect", "other button.mp3"},
        {123.350, "effect", "Tap button.mp3"},
        {123.850, "effect", "PARTICLE 1.mp3"},
        {124.350, "effect", "now pour the milk shake.mp3"},
        // The sensor is on 2 s into the step; the 27th sample passes -60 degrees.
        {127.483, "effect", "Juice Pour.mp3"},
        // The jar leaves 2.6 s after the pour, the cream panel 0.6 s later.
        {130.100, "effect", "PARTICLE 1.mp3"},
        {130.700, "effect", "let's put the fluffy cream on it.mp3"},
        // Cream 1 (its burst off screen), the bag, the piping sound every 0.5 s, the burst of the
        // last check point 0.1 s after it, "put tap.mp3" 0.44 s after the lift.
        {132.050, "effect", "Tap button.mp3"},
        {132.050, "effect", "PARTICLE 1.mp3"},
        {132.850, "effect", "Tap button.mp3"},
        {132.883, "effect", "Draw.mp3"},
        {133.400, "effect", "Draw.mp3"},
        {133.933, "effect", "Draw.mp3"},
        {134.233, "effect", "PARTICLE 1.mp3"},
        {134.633, "effect", "put tap.mp3"},
        // Next: the bake after the 0.6 s squash, the fruit panel 0.5 s later.
        {134.783, "effect", "other button.mp3"},
        {135.383, "file", "savedIMG.png"},
        {135.383, "file", "fullImage.png"},
        {135.383, "file", "MaskedIMG.png"},
        {135.883, "effect", "what do you think about some fresh fruits.mp3"},
        // A fruit (a chance voice, the banner hidden), a topping, a straw.
        {137.083, "effect", "Tap button.mp3"},
        {137.083, "effect", "hmm so clever.mp3"},
        {137.083, "java", "adhide"},
        {137.083, "effect", "PARTICLE 1.mp3"},
        {138.383, "effect", "other button.mp3"},
        {139.483, "effect", "choose some more toppings.mp3"},
        {140.683, "effect", "other button.mp3"},
        {141.383, "effect", "Tap button.mp3"},
        {141.383, "effect", "i love it.mp3"},
        {141.383, "java", "adhide"},
        {141.383, "effect", "PARTICLE 1.mp3"},
        {142.683, "effect", "other button.mp3"},
        {143.783, "effect", "choose a nice stick.mp3"},
        {144.983, "effect", "Tap button.mp3"},
        {144.983, "effect", "yummy.mp3"},
        {144.983, "effect", "PARTICLE 1.mp3"},
        {146.283, "effect", "other button.mp3"},
        // The photo as the sticker step begins; then a sticker.
        {147.383, "file", "FinalsavedIMG.png"},
        {147.383, "file", "FinalfullImage.png"},
        {147.383, "file", "FinalMaskedIMG.png"},
        {147.383, "file", "itemImage_0.png"},
        {148.583, "effect", "Tap button.mp3"},
        {148.583, "effect", "tasty.mp3"},
        {148.583, "java", "adhide"},
        {148.583, "effect", "PARTICLE 1.mp3"},
        {149.883, "effect", "other button.mp3"},
        {150.483, "effect", "hmm tempting.mp3"},
        // Eat; eat mode 5 s later; a bite; the finger held on the glass drinks from 1 s on until
        // the cream passes y 200 (498 frames).
        {153.283, "effect", "other button.mp3"},
        {153.283, "effect", "you want to eat it then tap on it.mp3"},
        {153.283, "effect", "Particle Sound.mp3"},
        {158.283, "effect", "Go Ahead it's ready to eat.mp3"},
        {158.583, "effect", "Tap to eat.mp3"},
        {159.283, "effect", "Tool Entry & Exit 4.mp3"},
    };
    // The well-done overlay of level 4; the lifted finger bites; its levels button.
    addWellDoneAndBack(expected, 168.583);
    // The comparison runs to the end of the trace, so a sound or Java call after the banner's
    // return at 172.600 would count as unexpected.
    expectLines(serving, expected);
}

// Beyond the first scenes, this covers the serving scene with its chance voices, the files it
// writes and the way back to the level select, each of which must repeat to the frame.
TEST(MilkshakePlaythroughTest, OneSeedGivesTheSameWholeLevelTwice) {
    const HostRun first = play("milkshake.txt");
    const HostRun second = play("milkshake.txt");
    ASSERT_FALSE(first.lines.empty());
    EXPECT_EQ(first.lines, second.lines);
}

// The whole level on the host's own 100 x 100 placeholder pictures, no asset folder
// (host/scripts/milkshake_placeholders.txt, the electric mixer: a 100 x 100 crank mixer puts
// the jar's lid place off the screen). Every scene of the level on time and in order, then
// eat mode: a bite, the finger held on the glass drinks from 1 s on until the cream passes
// y 200, the well-done overlay of level 4, and its levels button back to the level select.
TEST(MilkshakePlaythroughTest, TheWholeLevelPlaysOnThePlaceholderPictures) {
    // Made here and not in a helper, because the run's options point into this folder and it must
    // last until the run is over.
    TempFolder dir;
    std::vector<std::string> layers = kLayers;
    layers.push_back("Level_screen");
    // This call already expects the exit code 0, the Java side and the layers in order, so those
    // checks are not repeated below. It runs over inProcessOptions, whose seed is 7 and not the 1
    // of milkshakeOptions, so voices drawn by chance need not agree with the tables above.
    const ScriptRun run = runScriptThrough("milkshake_placeholders.txt", dir, layers);
    // runScriptThrough is not documented to look at the JVM's messages, so the check that play()
    // makes for the other runs is made here.
    EXPECT_EQ(run.jvmMessages.find("WARNING"), std::string::npos) << run.jvmMessages;
    EXPECT_EQ(run.end.runningLayer, "Level_screen");
    EXPECT_EQ(run.end.liveNodes, run.end.sceneNodes);
    EXPECT_EQ(run.end.liveAfterTeardown, 0);

    const std::vector<nlohmann::json> trace = parseTrace(run.traceLines);
    std::vector<nlohmann::json> scenes;
    // The bound drops the splash, the menus and the first visit to the level select, whose scene
    // lines come before the level starts.
    for (const auto& j : only(trace, {"scene"}))
        if (j["t"].get<double>() >= 9.3) scenes.push_back(j);
    // The first five scenes come at the same times as in the crank run's table. The serving scene
    // comes at 122.967 instead of 122.467, half a second later, and the rest of the run keeps that
    // distance. The last line is the return to the level select: the overlay opens at 169.083, and
    // 169.083 + 3.134 = 172.217. With two arguments the list can only be read as ExpectedLine, as
    // the other overloads of expectLines need a third.
    expectLines(scenes, {
                            {10.333, "scene", "Phase3_Part1"},
                            {18.283, "scene", "Phase3_Part2"},
                            {23.967, "scene", "Phase3_Part3"},
                            {53.167, "scene", "Phase3_Part4"},
                            {63.183, "scene", "Phase3_Part5"},
                            {122.967, "scene", "Phase3_Part6"},
                            {172.217, "scene", "Level_screen"},
                        });

    std::vector<nlohmann::json> ending;
    // The same kinds of lines as in levelLines, which takes a HostRun and so cannot be used on
    // this run. The cut at 158.7 lies just before the voice that opens eat mode. Between the
    // scenes above and this point, the sounds of the placeholder run are not compared.
    for (const auto& j :
         only(trace, {"scene", "transition", "effect", "effects_stop_all", "java", "file"}))
        if (j["t"].get<double>() >= 158.7) ending.push_back(j);
    // The gaps match those of the run on the level's own pictures: the bite comes 0.3 s after the
    // voice, and the next sound 0.7 s after the bite.
    std::vector<ExpectedLine> expected = {
        {158.783, "effect", "Go Ahead it's ready to eat.mp3"},
        {159.083, "effect", "Tap to eat.mp3"},
        {159.783, "effect", "Tool Entry & Exit 4.mp3"},
    };
    // The drink takes as long as on the real pictures: 159.783 + 9.3 = 169.083. Drinking is thus
    // expected not to depend on the size of the pictures, and a difference between the two runs
    // would show here.
    addWellDoneAndBack(expected, 169.083);
    expectLines(ending, expected);
}

TEST(MilkshakePlaythroughTest, OneSeedGivesTheSamePlaceholderRunTwice) {
    // Both folders exist at the same time and so have different paths. A trace line that held the
    // full path of a written file would make the two runs differ, even if the game did the same in
    // both.
    TempFolder first, second;
    // runScript, not runScriptThrough: the course of this script is checked in the test above, and
    // here it matters only that the two traces agree.
    const ScriptRun a = runScript("milkshake_placeholders.txt", inProcessOptions(first));
    const ScriptRun b = runScript("milkshake_placeholders.txt", inProcessOptions(second));
    // The trace is also empty when the script did not load, so this stops the test before two
    // failed runs are compared as equal.
    ASSERT_FALSE(a.traceLines.empty());
    EXPECT_EQ(a.traceLines, b.traceLines);
}
