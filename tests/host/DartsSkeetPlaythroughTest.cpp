#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/HostTestKit.h"

namespace {

// From launch into darts: the level select's page 3 and level 10's introduction.
const std::vector<ExpectedLine> kIntoDarts = {
    {0.000, "store", "SpineIndex=1"},
    {0.000, "store", "IsAppOpenFirsTime_Spine=false"},
    {0.000, "store", "SpineResetData=1000"},
    {0.000, "store", "AdScaleRatio=1"},
    {0.000, "store", "Scale_Ratio=1"},
    {0.000, "store", "Ad_Gravity_Bottom=false"},
    {0.000, "scene", "SplashScreen"},
    {1.017, "scene", "MainScreen"},
    {1.517, "effect", "MIDWAY JAMBOREE NIBBLE FEAST.mp3"},
    {3.000, "effect", "other button.mp3"},
    {3.000, "effect", "PARTICLE 1.mp3"},
    {3.000, "effect", "PARTICLE 1.mp3"},
    {3.500, "effects_stop_all", ""},
    {3.517, "transition", "fade 0.5"},
    {4.033, "scene", "Level_screen"},
    {6.000, "effect", "other button.mp3"},   // page 2
    {8.500, "effect", "other button.mp3"},   // page 3
    {11.000, "effect", "other button.mp3"},  // level 10
    {11.200, "effect", "PARTICLE 1.mp3"},
    {11.317, "transition", "round_fade 1"},
    {12.317, "effect", "Archery_1.mp3"},
    {12.333, "scene", "IntroductionScreen"},
    {14.000, "effects_stop_all", ""},  // OK
    {14.000, "effect", "other button.mp3"},
    {14.300, "effects_stop_all", ""},  // darts is made: it cuts every sound
    {14.317, "transition", "round_fade 1"},
    {14.317, "effect", "let's play the bulls eye game.mp3"},
    {15.333, "scene", "phase6_hitview"},
    {16.817, "effect", "hit the dart on the target .mp3"},
};

// Darts with seed 1: every one of the 25 darts hits. Each stage's swipes lift 2.6 s apart
// from 17.15 + 15 s a stage; a hit sounds 0.5 s after, sparkles after 1 s, darts 2 and 4
// earn praise; the stage is judged 2 s after the fifth dart.
std::vector<ExpectedLine> darts() {
    const char* praise[5][2] = {{"wow .mp3", "great .mp3"},
                                {"great .mp3", "wow .mp3"},
                                {"great .mp3", "wow .mp3"},
                                {"fantastic.mp3", "fantastic.mp3"},
                                {"fantastic.mp3", "fantastic.mp3"}};
    const char* nextVoice[4] = {"difficulty level has increased you need to focus more .mp3",
                                "the level of difficulty has increased .mp3",
                                "look the distance has increased .mp3",
                                "difficulty level has increased you need to focus more .mp3"};
    const double frame = 1.0 / 60;
    std::vector<ExpectedLine> out;
    for (int stage = 0; stage < 5; ++stage) {
        double lift = 0;
        for (int dart = 0; dart < 5; ++dart) {
            lift = 17.15 + 15 * stage + 2.6 * dart;
            if (dart == 1 || dart == 3)
                out.push_back({lift + 0.5, "effect", praise[stage][dart / 2]});
            out.push_back({lift + 0.5, "effect", "hit sound.mp3"});
            out.push_back({lift + 1.0, "effect", "particle.mp3"});
        }
        const double check = lift + 2.0;
        if (stage < 4) {
            out.push_back({check, "effect", "particle.mp3"});
            out.push_back({check, "effects_stop_all", ""});  // the next stage is made
            out.push_back({check, "effect", nextVoice[stage]});
            out.push_back({check + frame, "transition", "fade 1.5"});
            out.push_back({check + 1.5 + 2 * frame, "scene", "phase6_hitview"});
        } else {
            out.push_back({check, "store", "levelNoSeq=6"});
            out.push_back({check + frame, "effect", "PARTICLE.mp3"});
        }
    }
    return out;
}

// Level 11's introduction and a skeet stage won by eight hits, then the level button.
const std::vector<ExpectedLine> kSkeet = {
    {94.567, "transition", "fade 0.1"},
    {94.683, "scene", "IntroductionScreen"},
    {96.500, "effects_stop_all", ""},
    {96.500, "effect", "other button.mp3"},
    {96.800, "effect", "you need to shoot the flying dish.mp3"},
    {96.817, "transition", "round_fade 1"},
    {97.833, "scene", "Phase10_ShootView"},
    {98.800, "effect", "shoot.mp3"},  // the first shot, after the arming touch
    {98.800, "effect", "nice target .mp3"},
    {103.000, "effect", "shoot.mp3"},  // hit 1
    {103.000, "effect", "bingo .mp3"},
    {103.917, "effect", "shoot.mp3"},
    {103.917, "effect", "doing great .mp3"},
    {105.567, "effect", "shoot.mp3"},
    {105.567, "effect", "doing great .mp3"},
    {105.567, "effect", "great shot .mp3"},
    {109.367, "effect", "shoot.mp3"},
    {109.367, "effect", "doing great .mp3"},
    {109.367, "effect", "great shot .mp3"},
    {110.450, "effect", "shoot.mp3"},
    {113.417, "effect", "shoot.mp3"},
    {113.417, "effect", "bingo .mp3"},
    {116.100, "effect", "shoot.mp3"},  // hit 7: the bar is full
    {116.100, "effect", "bingo .mp3"},
    {116.100, "effect", "doing great .mp3"},
    {118.133, "effect", "shoot.mp3"},  // hit 8, a left dish: the win at once
    {118.133, "effect", "bingo .mp3"},
    {118.133, "effect", "particle.mp3"},
    {118.133, "effect", "PARTICLE.mp3"},
    {124.000, "effect", "other button.mp3"},
    {124.300, "java", "showInterstitialAd"},
    {124.300, "effects_stop_all", ""},
    {124.317, "transition", "fade 0.1"},
    {124.433, "scene", "Level_screen"},
};

}  // namespace

// From the level select through darts' five stages, the hand-over to skeet and a won skeet
// stage, event by event on the virtual clock; a second run with the seed gives the same
// trace byte for byte.
TEST(DartsSkeetPlaythroughTest, FiveDartsStagesThenAWonSkeetStageOnTime) {
    TempFolder dir;
    const ChildScriptRun first =
        runScriptInChild(dir, "darts_skeet.txt", "one.jsonl", {"--seed", "1"});
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    const ChildScriptRun second =
        runScriptInChild(dir, "darts_skeet.txt", "two.jsonl", {"--seed", "1"});
    ASSERT_EQ(second.result.exitCode, 0) << second.result.err;
    EXPECT_EQ(first.traceText, second.traceText);

    const auto trace = parseTrace(first.traceLines);
    std::vector<nlohmann::json> seen;
    for (const auto& j :
         only(trace, {"scene", "transition", "effect", "effects_stop_all", "store", "java"}))
        if (j["event"] != "java" || j["method"] == "showInterstitialAd") seen.push_back(j);

    std::vector<ExpectedLine> expected = kIntoDarts;
    for (const ExpectedLine& l : darts()) expected.push_back(l);
    for (const ExpectedLine& l : kSkeet) expected.push_back(l);
    expectLines(seen, expected, 1.5e-3);
    // Nothing plays in a loop.
    for (const auto& j : only(trace, {"effect"})) EXPECT_EQ(j["loop"], false) << j.dump();
}
