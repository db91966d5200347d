#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/host/HostTestKit.h"

namespace {

// The hurry voices are drawn at random every 3 s (or none is); they are checked apart.
const std::set<std::string>& hurryVoices() {
    static const std::set<std::string> voices = {"be quick.mp3", "dont give up.mp3",
                                                 "ho yap.mp3",   "hurry up.mp3",
                                                 "ov no.mp3",    "you did it.mp3"};
    return voices;
}
bool isHurry(const nlohmann::json& j) {
    return j["event"] == "effect" && hurryVoices().count(j["file"].get<std::string>());
}

ScriptRun runDucks(const TempFolder& dir) {
    return runScriptThrough("ducks.txt", dir,
                            {"SplashScreen", "MainScreen", "Level_screen", "IntroductionScreen",
                             "Boat_collectView_inside", "Level_screen"});
}

}  // namespace

// Level 8 from page 2 of the level select through its introduction, with no skeleton files:
// nine ducks caught by their centres and dropped on the board, the three stars stored in
// "StarScore1" as they are won, the celebration, and the level button back.
TEST(DucksPlaythroughTest, NineDucksOnTheBoardFromTheLevelSelectEventByEvent) {
    TempFolder dir;
    const ScriptRun run = runDucks(dir);
    const Host::EndState& end = run.end;
    const auto trace = parseTrace(run.traceLines);
    std::vector<nlohmann::json> seen;
    std::vector<double> hurried;
    for (const auto& j :
         only(trace, {"scene", "transition", "effect", "effects_stop_all", "music", "music_stop",
                      "java", "store", "file", "music_volume", "effects_volume"})) {
        if (j["t"].get<double>() < 5.9) continue;
        if (isHurry(j)) {
            hurried.push_back(j["t"].get<double>());
        } else {
            seen.push_back(j);
        }
    }
    const std::vector<ExpectedLine> expected = {
        // Page 2 of the level select, then level 8 through its introduction.
        {6.000, "effect", "other button.mp3"},
        {9.000, "effect", "other button.mp3"},
        {9.200, "effect", "PARTICLE 1.mp3"},
        {9.300, "java", "sendScreen [\"OrchardLanternGala : IntroductionScreen\"]"},
        {9.300, "java", "mainScreenFalse"},
        {9.317, "transition", "round_fade 1"},
        {10.317, "effect", "COUNT THE DUCKS_1.mp3"},
        {10.333, "scene", "IntroductionScreen"},
        // OK: the duck scene is made at once (its voice) and wiped in.
        {12.000, "effects_stop_all", ""},
        {12.000, "effect", "other button.mp3"},
        {12.300, "java", "mainScreenFalse"},
        {12.300, "effect", "lets play an interesting game.mp3"},
        {12.317, "transition", "round_fade 1"},
        {13.333, "scene", "Boat_collectView_inside"},
        // The nine ducks: the pick at the picker, the catch, the drop with its burst; a star
        // at the second, fifth and ninth, each stored at once.
        {14.533, "effect", "tap button.mp3"},
        {14.633, "effect", "put object.mp3"},
        {14.733, "effect", "put object.mp3"},
        {14.733, "effect", "particle 1.mp3"},
        {16.033, "effect", "tap button.mp3"},
        {16.133, "effect", "put object.mp3"},
        {16.233, "effect", "put object.mp3"},
        {16.233, "effect", "particle 1.mp3"},
        {16.233, "store", "StarScore1=1"},
        {16.233, "effect", "wow you gping good.mp3"},
        {17.533, "effect", "tap button.mp3"},
        {17.633, "effect", "put object.mp3"},
        {17.733, "effect", "put object.mp3"},
        {17.733, "effect", "particle 1.mp3"},
        {19.033, "effect", "tap button.mp3"},
        {19.133, "effect", "put object.mp3"},
        {19.233, "effect", "put object.mp3"},
        {19.233, "effect", "particle 1.mp3"},
        // The ducks' idle cycle, 8 s after the scene began.
        {20.317, "effect", "Yellow Duck_Swing.mp3"},
        {20.533, "effect", "tap button.mp3"},
        {20.633, "effect", "put object.mp3"},
        {20.733, "effect", "put object.mp3"},
        {20.733, "effect", "particle 1.mp3"},
        {20.733, "store", "StarScore1=2"},
        {20.733, "effect", "welldone bravo.mp3"},
        {22.033, "effect", "tap button.mp3"},
        {22.133, "effect", "put object.mp3"},
        {22.233, "effect", "put object.mp3"},
        {22.233, "effect", "particle 1.mp3"},
        {23.533, "effect", "tap button.mp3"},
        {23.633, "effect", "put object.mp3"},
        {23.733, "effect", "put object.mp3"},
        {23.733, "effect", "particle 1.mp3"},
        {25.033, "effect", "tap button.mp3"},
        {25.133, "effect", "put object.mp3"},
        {25.233, "effect", "put object.mp3"},
        {25.233, "effect", "particle 1.mp3"},
        {26.533, "effect", "tap button.mp3"},
        {26.633, "effect", "put object.mp3"},
        {26.733, "effect", "put object.mp3"},
        {26.733, "effect", "particle 1.mp3"},
        {26.733, "store", "StarScore1=3"},
        // The ninth: the third star and the celebration; the countdown stops.
        {26.733, "effect", "Rabbit_Clapping.mp3"},
        {26.733, "effect", "particle 2.mp3"},
        {28.317, "effect", "Yellow Duck_Swing.mp3"},
        // The level button: the click, 0.3 s later the interstitial and a 0.1 s fade.
        {30.000, "effect", "other button.mp3"},
        {30.300, "java", "showInterstitialAd"},
        {30.300, "java", "sendScreen [\"NibbleMidwayFeast : Level_screen\"]"},
        {30.300, "java", "mainScreenFalse"},
        {30.300, "effects_stop_all", ""},
        {30.300, "music", "level screen.mp3"},
        {30.300, "java", "mainScreenFalse"},
        {30.317, "transition", "fade 0.1"},
        {30.433, "scene", "Level_screen"},
        {31.317, "java", "adshow"},
    };
    expectLines(seen, expected);
    // The hurry timer starts at the countdown's first tick (15.317) and restarts at each
    // praise, so it draws at 19.233 and 23.733, and stops at the ninth duck.
    for (double t : hurried) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(std::abs(t - 19.233) < 1e-9 || std::abs(t - 23.733) < 1e-9);
    }
    EXPECT_TRUE(only(trace, {"file"}).empty());

    EXPECT_EQ(end.runningLayer, "Level_screen");
    EXPECT_EQ(end.liveNodes, end.sceneNodes);
    EXPECT_EQ(end.liveAfterTeardown, 0);
    EXPECT_EQ(end.frames, 32u * 60u);
}

// One seed, one trace: the two runs agree line by line.
TEST(DucksPlaythroughTest, TwoRunsWithOneSeedGiveTheSameTrace) {
    TempFolder first, second;
    EXPECT_EQ(runDucks(first).traceLines, runDucks(second).traceLines);
}
