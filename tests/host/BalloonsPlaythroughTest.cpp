#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/host/HostTestKit.h"

namespace {

// The praise voice after each inflation is drawn at random; the lines show where one plays.
std::vector<nlohmann::json> withPraiseMarked(std::vector<nlohmann::json> lines) {
    static const std::set<std::string> praise = {"Amaizing.mp3",
                                                 "hey that color is so nice.mp3",
                                                 "I love this one.mp3",
                                                 "I love this shape.mp3",
                                                 "terrific.mp3",
                                                 "my house will look colorfull now.mp3",
                                                 "I always love baloon.mp3"};
    for (auto& j : lines)
        if (j["event"] == "effect" && praise.count(j["file"].get<std::string>()))
            j["file"] = "<praise>";
    return lines;
}

ScriptRun runBalloons(const TempFolder& dir) {
    return runScriptThrough("balloons.txt", dir,
                            {"SplashScreen", "MainScreen", "Level_screen", "IntroductionScreen",
                             "phase_2", "Level_screen"});
}

}  // namespace

// Level 7 from page 2 of the level select through its introduction: the three lids, one
// balloon of each group blown up and hung, the win once, and the level button back. The
// music volume stays at 0.15 from the scene's build on; nothing is written.
TEST(BalloonsPlaythroughTest, SixBalloonsHungFromTheLevelSelectEventByEvent) {
    TempFolder dir;
    const ScriptRun run = runBalloons(dir);
    const Host::EndState& end = run.end;
    const auto trace = parseTrace(run.traceLines);
    std::vector<nlohmann::json> seen;
    for (const auto& j : withPraiseMarked(only(
             trace, {"scene", "transition", "effect", "effects_stop_all", "music", "music_stop",
                     "java", "store", "file", "music_volume", "effects_volume"})))
        if (j["t"].get<double>() >= 5.9) seen.push_back(j);
    const std::vector<ExpectedLine> expected = {
        // Page 2 of the level select, then level 7 through its introduction.
        {6.000, "effect", "other button.mp3"},
        {9.000, "effect", "other button.mp3"},
        {9.200, "effect", "PARTICLE 1.mp3"},
        {9.300, "java", "sendScreen [\"OrchardLanternGala : IntroductionScreen\"]"},
        {9.300, "java", "mainScreenFalse"},
        {9.317, "transition", "round_fade 1"},
        {10.317, "effect", "BALLOON VIEW_1.mp3"},
        {10.333, "scene", "IntroductionScreen"},
        // OK: the balloon scene is made at once (its voice, volumes and report) and wiped in.
        {12.000, "effects_stop_all", ""},
        {12.000, "effect", "other button.mp3"},
        {12.300, "java", "mainScreenFalse"},
        {12.300, "effect", "lets blow some baloon.mp3"},
        {12.300, "effects_volume", "1"},
        {12.300, "music_volume", "0.15"},
        {12.300, "java", "sendScreen [\"Willowmere Festoon Almanac : phase_2\"]"},
        {12.317, "transition", "round_fade 1"},
        {13.333, "scene", "phase_2"},
        // The three lids.
        {15.000, "effect", "other button.mp3"},
        {15.500, "effect", "other button.mp3"},
        {16.000, "effect", "other button.mp3"},
        // Each group: the pick, the air at the nozzle, a praise voice 0.2 s later, the hang.
        {17.000, "effect", "other button.mp3"},
        {17.300, "effect", "balloon air.mp3"},
        {17.500, "effect", "<praise>"},
        {19.900, "effect", "Partical.m4a"},
        {20.500, "effect", "other button.mp3"},
        {20.800, "effect", "balloon air.mp3"},
        {21.000, "effect", "<praise>"},
        {23.400, "effect", "Partical.m4a"},
        {24.000, "effect", "other button.mp3"},
        {24.300, "effect", "balloon air.mp3"},
        {24.500, "effect", "<praise>"},
        {26.900, "effect", "Partical.m4a"},
        {27.500, "effect", "other button.mp3"},
        {27.800, "effect", "balloon air.mp3"},
        {28.000, "effect", "<praise>"},
        {30.400, "effect", "Partical.m4a"},
        {31.000, "effect", "other button.mp3"},
        {31.300, "effect", "balloon air.mp3"},
        {31.500, "effect", "<praise>"},
        {33.900, "effect", "Partical.m4a"},
        {34.500, "effect", "other button.mp3"},
        {34.800, "effect", "balloon air.mp3"},
        {35.000, "effect", "<praise>"},
        {37.400, "effect", "Partical.m4a"},
        // The sixth group: the win, once.
        {37.400, "effect", "PARTICLE.mp3"},
        // The level button: the click, 0.3 s later the interstitial and a 0.1 s fade.
        {40.000, "effect", "other button.mp3"},
        {40.300, "java", "showInterstitialAd"},
        {40.300, "java", "sendScreen [\"NibbleMidwayFeast : Level_screen\"]"},
        {40.300, "java", "mainScreenFalse"},
        {40.300, "effects_stop_all", ""},
        {40.300, "music", "level screen.mp3"},
        {40.300, "java", "mainScreenFalse"},
        {40.317, "transition", "fade 0.1"},
        {40.433, "scene", "Level_screen"},
        {41.317, "java", "adshow"},
    };
    expectLines(seen, expected);
    EXPECT_TRUE(only(trace, {"file"}).empty());

    EXPECT_EQ(end.runningLayer, "Level_screen");
    EXPECT_EQ(end.liveNodes, end.sceneNodes);
    EXPECT_EQ(end.liveAfterTeardown, 0);
    EXPECT_EQ(end.frames, 42u * 60u);
}

// One seed, one trace: the two runs agree line by line.
TEST(BalloonsPlaythroughTest, TwoRunsWithOneSeedGiveTheSameTrace) {
    TempFolder first, second;
    EXPECT_EQ(runBalloons(first).traceLines, runBalloons(second).traceLines);
}
