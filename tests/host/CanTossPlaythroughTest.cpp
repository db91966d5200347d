#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/HostTestKit.h"

namespace {

ScriptRun runCanToss(const TempFolder& dir) {
    return runScriptThrough(
        "can_toss.txt", dir,
        {"SplashScreen", "MainScreen", "Level_screen", "IntroductionScreen",
         "Phase2_Can_Shooting_InsideView", "Phase2_Can_Shooting_InsideView", "Level_screen"});
}

// A line's distinguishing field, with the game's own log lines by their text.
std::string what(const nlohmann::json& j) {
    if (j["event"] == "log") return j["text"];
    return whatOf(j);
}

}  // namespace

// Level 9 from page 3 of the level select through its introduction: three balls thrown past
// the cans, each miss voiced 0.667 s after its release; 3 s after the third ball is lost, the
// popup; its replay; a ball onto the top can 0.617 s after its release, the looped fall sound
// and the praise for the cans that come down; the level button back. Seed 7 picks the voices
// and the fall sound's length. Nothing is written.
TEST(CanTossPlaythroughTest, ALostGameTheReplayAndAHitFromTheLevelSelectEventByEvent) {
    TempFolder dir;
    const ScriptRun run = runCanToss(dir);
    const Host::EndState& end = run.end;
    const auto trace = parseTrace(run.traceLines);
    std::vector<nlohmann::json> seen;
    for (const auto& j : trace) {
        if (j["t"].get<double>() < 5.9) continue;
        const std::string event = j["event"];
        const bool ours = event == "log" && j["tag"] == "Phase2_Can_Shooting_InsideView";
        if (ours || event == "scene" || event == "transition" || event == "effect" ||
            event == "effect_stop" || event == "effects_stop_all" || event == "store" ||
            event == "file" || (event == "java" && j["method"] == "showInterstitialAd"))
            seen.push_back(j);
    }
    const std::vector<ExpectedLine> expected = {
        // Page 3 of the level select, then level 9 through its introduction.
        {6.000, "effect", "other button.mp3"},
        {8.500, "effect", "other button.mp3"},
        {11.000, "effect", "other button.mp3"},
        {11.200, "effect", "PARTICLE 1.mp3"},
        {11.317, "transition", "round_fade 1"},
        {12.317, "effect", "HIT THE TARGET_1.mp3"},
        {12.333, "scene", "IntroductionScreen"},
        // OK: the can toss wipes in; its opening voice loops from 0.5 s for 1.88 s.
        {14.000, "effects_stop_all", ""},
        {14.000, "effect", "other button.mp3"},
        {14.317, "transition", "round_fade 1"},
        {14.817, "effect", "lets play an interesting game.mp3"},
        {15.333, "scene", "Phase2_Can_Shooting_InsideView"},
        {16.700, "effect_stop", ""},
        // Three grabs, three misses (no voice to cut before the first).
        {17.000, "effect", "other button.mp3"},
        {18.867, "effect_stop", ""},
        {18.867, "effect", "take a proper aim.mp3"},
        {19.000, "effect", "other button.mp3"},
        {20.867, "effect_stop", ""},
        {20.867, "effect", "take a proper aim.mp3"},
        {21.000, "effect", "other button.mp3"},
        {22.867, "effect_stop", ""},
        {22.867, "effect", "ov no.mp3"},
        // The third ball is lost at 23.2; the popup 3 s later; replay.
        {26.200, "log", "level failed"},
        {28.000, "effect", "other button.mp3"},
        {28.000, "transition", "fade 0.5"},
        {28.500, "effect", "lets play an interesting game.mp3"},
        {28.517, "scene", "Phase2_Can_Shooting_InsideView"},
        {30.383, "effect_stop", ""},
        // The hit on can 3, the fall sound for 2.35 s, the praise when a can is down.
        {31.000, "effect", "other button.mp3"},
        {32.817, "effect", "Can Shoot Fall Down.mp3"},
        {33.400, "effect_stop", ""},
        {33.400, "effect", "so good.mp3"},
        {35.167, "effect_stop", ""},
        // The level button: the click, 0.3 s later the interstitial and a 0.1 s fade.
        {37.000, "effect", "other button.mp3"},
        {37.300, "java", "showInterstitialAd"},
        {37.300, "effects_stop_all", ""},
        {37.317, "transition", "fade 0.1"},
        {37.433, "scene", "Level_screen"},
    };
    expectLines(seen, expected, what, 1e-9);

    // The fall sound loops; everything else plays once.
    for (const auto& j : only(trace, {"effect"}))
        EXPECT_EQ(j["loop"], j["file"] == "Can Shoot Fall Down.mp3" ||
                                 j["file"] == "lets play an interesting game.mp3")
            << j.dump();
    EXPECT_EQ(end.runningLayer, "Level_screen");
    EXPECT_EQ(end.liveNodes, end.sceneNodes);
    EXPECT_EQ(end.liveAfterTeardown, 0);
    EXPECT_EQ(end.frames, 39u * 60u);
}

// One seed, one trace: the two runs agree line by line.
TEST(CanTossPlaythroughTest, TwoRunsWithOneSeedGiveTheSameTrace) {
    TempFolder first, second;
    EXPECT_EQ(runCanToss(first).traceLines, runCanToss(second).traceLines);
}
