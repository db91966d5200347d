#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/host/HostTestKit.h"

namespace {

ScriptRun runPopcorn(const TempFolder& dir) {
    return runScriptThrough("popcorn.txt", dir,
                            {"SplashScreen", "MainScreen", "Level_screen", "IntroductionScreen",
                             "PopCorn_View", "EatingView", "Level_screen"});
}

}  // namespace

// Level 5 from page 2 of the level select through its introduction: one flavour, the bowl
// into the machine, the switch and 10 s of popping, a box, the spoon's scoops and the pour,
// the photo of the box, eat, every bite in the eating scene, the well-done overlay of the
// popcorn and its levels button back to the level select. Stops are shown with the file of
// the sound they end.
TEST(PopcornPlaythroughTest, APopcornMadeAndEatenFromTheLevelSelectEventByEvent) {
    TempFolder dir;
    const ScriptRun run = runPopcorn(dir);
    const Host::EndState& end = run.end;
    const auto trace = parseTrace(run.traceLines);
    std::map<unsigned, std::string> fileOfId;
    for (const auto& j : only(trace, {"effect"})) fileOfId[j["id"].get<unsigned>()] = j["file"];
    const auto what = [&fileOfId](const nlohmann::json& j) {
        if (j["event"] == "effect_stop") return "stop " + fileOfId[j["id"].get<unsigned>()];
        return whatOf(j);
    };
    std::vector<nlohmann::json> seen;
    for (const auto& j :
         only(trace, {"scene", "transition", "effect", "effect_stop", "effects_stop_all", "music",
                      "music_stop", "java", "store", "file", "music_volume", "effects_volume"}))
        if (j["t"].get<double>() >= 5.9) seen.push_back(j);
    const std::vector<ExpectedLine> expected = {
        // Page 2 of the level select, then level 5 through its introduction.
        {6.000, "effect", "other button.mp3"},
        {9.000, "effect", "other button.mp3"},
        {9.200, "effect", "PARTICLE 1.mp3"},
        {9.300, "java", "sendScreen [\"OrchardLanternGala : IntroductionScreen\"]"},
        {9.300, "java", "mainScreenFalse"},
        {9.317, "transition", "round_fade 1"},
        {10.317, "effect", "POPCORN_intro_1.mp3"},
        {10.333, "scene", "IntroductionScreen"},
        // OK: the popcorn scene is made at once and wiped in; its clock starts with the wipe.
        {12.000, "effects_stop_all", ""},
        {12.000, "effect", "other button.mp3"},
        {12.300, "java", "sendScreen [\"HazeltonMoonlitSlumberFete : PopCorn_View\"]"},
        {12.317, "transition", "round_fade 1"},
        {13.017, "effect",
         "pajama party is incomplete without popcorn, let's make some tasty popcorn.mp3"},
        {13.333, "scene", "PopCorn_View"},
        // The flavour cuts every sound; the panel leaves 1 s later.
        {15.000, "effects_stop_all", ""},
        {15.000, "effect", "Tap button.mp3"},
        {16.000, "effect", "Panel Exit.mp3"},
        {16.400, "effect_stop", "stop Panel Exit.mp3"},
        // The bowl taken and the corn in during the drag; the switch asked for 2.5 s later.
        {17.500, "effect", "other button.mp3"},
        {17.700, "effect", "popcorn put in.mp3"},
        {19.317, "effect", "choose your favourite flavour.mp3"},
        {20.200, "effect", "switch it on.mp3"},
        // The switch: 10 s of the machine's loop, stopped by its id.
        {20.500, "effect", "machine switch on off.mp3"},
        {20.500, "effect", "Popcorn Machine sound.mp3"},
        {21.600, "effect_stop", "stop switch it on.mp3"},
        {30.500, "effect_stop", "stop Popcorn Machine sound.mp3"},
        {30.500, "effect", "machine switch on off.mp3"},
        // The box panel comes in; a box; the panel leaves.
        {31.000, "effect", "Panel Entry.mp3"},
        {31.433, "effect_stop", "stop Panel Entry.mp3"},
        {32.433, "effect", "aaw the popcorns are ready.mp3"},
        {34.533, "effect_stop", "stop aaw the popcorns are ready.mp3"},
        {35.000, "effect", "Tap button.mp3"},
        {36.000, "effect", "Panel Exit.mp3"},
        {36.100, "effect", "choose your favourite design.mp3"},
        {36.400, "effect_stop", "stop Panel Exit.mp3"},
        {38.400, "effect_stop", "stop choose your favourite design.mp3"},
        // The spoon, full on its second move; the pour at 39.4 s, the photo 1.2 s later, the
        // burst at 2 s.
        {39.000, "effect", "other button.mp3"},
        {39.200, "effect", "pop corn take in bucket.mp3"},
        {40.600, "file", "itemImage_0.png"},
        {41.400, "effect", "PARTICLE.mp3"},
        // Eat: 2 s later the eating scene, without a transition.
        {43.000, "effect", "other button.mp3"},
        {43.000, "effect", "object entry.mp3"},
        {45.000, "java", "sendScreen [\"HearthCandleCookery : EatingView\"]"},
        {45.000, "java", "mainScreenFalse"},
        {45.017, "scene", "EatingView"},
        // Seven bites take the eight targets; the last brings the overlay of level 5.
        {47.500, "effect", "Tap to Eat.mp3"},
        {48.000, "effect", "Tap to Eat.mp3"},
        {48.500, "effect", "Tap to Eat.mp3"},
        {49.000, "effect", "Tap to Eat.mp3"},
        {49.500, "effect", "Tap to Eat.mp3"},
        {50.000, "effect", "Tap to Eat.mp3"},
        {50.500, "effect", "Tap to Eat.mp3"},
        {50.500, "java", "sendScreen [\"tinytumblecrechesroom : welldone\"]"},
        {50.500, "java", "mainScreenFalse"},
        {50.500, "effect", "Well-done.mp3"},
        {50.500, "effect", "Superb!! Flavored Pop corns are ready. You did a nice work.mp3"},
        // The overlay's levels button: the interstitial, then the level select.
        {55.000, "effects_stop_all", ""},
        {55.000, "effect", "other button.mp3"},
        {55.300, "java", "showInterstitialAd"},
        {55.300, "java", "sendScreen [\"NibbleMidwayFeast : Level_screen\"]"},
        {55.300, "java", "mainScreenFalse"},
        {55.300, "effects_stop_all", ""},
        {55.300, "music", "level screen.mp3"},
        {55.300, "java", "mainScreenFalse"},
        {55.317, "transition", "fade 0.1"},
        {55.433, "scene", "Level_screen"},
        {56.317, "java", "adshow"},
    };
    expectLines(seen, expected, what);

    // The photo is a real 237 x 358 PNG in the writable folder.
    EXPECT_EQ(pngSize(dir.path() + "writable/itemImage_0.png"), (std::pair<int, int>{237, 358}));
    EXPECT_EQ(end.runningLayer, "Level_screen");
    EXPECT_EQ(end.liveNodes, end.sceneNodes);
    EXPECT_EQ(end.liveAfterTeardown, 0);
    EXPECT_EQ(end.frames, 57u * 60u);
}

// One seed, one trace: the two runs agree line by line.
TEST(PopcornPlaythroughTest, TwoRunsWithOneSeedGiveTheSameTrace) {
    TempFolder first, second;
    EXPECT_EQ(runPopcorn(first).traceLines, runPopcorn(second).traceLines);
}
