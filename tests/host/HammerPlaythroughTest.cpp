#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/HostTestKit.h"

namespace {

// The game's side of the playthrough, built from the times of the script's taps in the
// game: three misses, replay, sixty hits, the level button.
class Timeline {
  public:
    void add(double t, const std::string& event, std::vector<std::string> whats = {""}) {
        lines.push_back({t, event, std::move(whats)});
    }
    void squeaks(double roundStart) {
        for (int i = 0; i < 4; ++i)
            add(roundStart + 1.2 + i, "effect",
                {"groundhog 1.mp3", "groundhog 2.mp3", "groundhog 3.mp3"});
    }
    // Two "hammer hit.mp3" of 0.5 s from 0.1 s after the tap.
    void strike(double t) {
        add(t + 0.1, "effect", {"hammer hit.mp3"});
        add(t + 0.6, "effect_stop");
        add(t + 0.6, "effect", {"hammer hit.mp3"});
        add(t + 1.1, "effect_stop");
    }
    std::vector<ExpectedChoice> lines;
};

}  // namespace

// From the level select's page 3 into the hammer game: three misses and the popup, replay,
// the fifteen rounds tapped in order, the win, and the level button to the level select;
// every squeak, strike, voice, stored value and scene change on time.
TEST(HammerPlaythroughTest, TheGameIsPlayedFromTheLevelSelectToItsEnd) {
    TempFolder dir;
    // An empty asset folder: every picture a placeholder, no skeleton.
    const ScriptRun run = runScript("hammer.txt", inProcessOptions(dir));
    ASSERT_EQ(run.exitCode, 0) << run.error;
    ASSERT_TRUE(run.ranWithJava) << run.whyNoJava;
    EXPECT_EQ(run.layersSeen,
              (std::vector<std::string>{"SplashScreen", "MainScreen", "Level_screen",
                                        "IntroductionScreen", "phase_9", "Level_screen"}));

    // The taps in the game, after the introduction's OK at 14 s.
    std::vector<double> taps;
    for (const ScriptEvent& e : run.script.events)
        if (e.verb == ScriptEvent::Verb::Tap && e.time > 14.5) taps.push_back(e.time);
    ASSERT_EQ(taps.size(), 3u + 1u + 60u + 1u);

    const auto trace = parseTrace(run.traceLines);
    std::vector<nlohmann::json> seen;
    for (const auto& j : only(trace, {"scene", "transition", "effect", "effect_stop",
                                      "effects_stop_all", "music", "java", "store"}))
        if (j["t"].get<double>() > 14.2) seen.push_back(j);
    double enter = -1;  // the wipe's start: the game's timers count from there
    for (const auto& j : seen)
        if (j["event"] == "transition") {
            enter = j["t"];
            break;
        }
    ASSERT_NEAR(enter, 14.317, 1e-9);

    Timeline x;
    x.add(14.3, "java", {"mainScreenFalse"});
    x.add(14.3, "java", {"sendScreen [\"BrambleworthHollowFair : phase_9\"]"});
    x.add(14.3, "effects_stop_all");
    x.add(14.3, "effect", {"tap accoding to the order.mp3"});
    x.add(enter, "transition", {"round_fade 1"});
    x.add(enter + 1.017, "scene", {"phase_9"});
    x.squeaks(enter + 4);
    const std::vector<std::string> fail = {"try again .mp3", "no  that's wrong .mp3"};
    const std::vector<std::string> praise = {"correct .mp3", "doing great .mp3"};
    // Round 1 of set 1 at step 1: each tap first stops every sound.
    for (int i = 0; i < 3; ++i) {
        x.add(taps[i], "effects_stop_all");
        x.add(taps[i], "effects_stop_all");
        x.add(taps[i], "effect", {"particle.mp3"});
        x.add(taps[i], "effect", fail);
        x.strike(taps[i]);
    }
    x.add(taps[3], "effects_stop_all");
    x.add(taps[3], "effect", {"tap button.mp3"});
    double roundStart = taps[3] + 3;
    for (int round = 0; round < 15; ++round) {
        x.squeaks(roundStart);
        for (int place = 0; place < 4; ++place) {
            const double t = taps[4 + 4 * round + place];
            if (round == 0 && place == 0) x.add(t, "effects_stop_all");
            x.add(t, "effect", praise);
            x.strike(t);
        }
        const double last = taps[4 + 4 * round + 3];
        roundStart = last + (round % 3 < 2 ? 3.0 : 6.5);
        if (round == 14) {
            x.add(last + 2, "effect", {"PARTICLE.mp3"});
            x.add(last + 2, "store", {"levelNoSeq=9"});
        }
    }
    const double out = taps.back();
    const std::string levels = "NibbleMidwayFeast : Level_screen";
    x.add(out, "effect", {"other button.mp3"});
    x.add(out + 0.3, "java", {"showInterstitialAd"});
    x.add(out + 0.3, "java", {"sendScreen [\"" + levels + "\"]"});
    x.add(out + 0.3, "java", {"mainScreenFalse"});
    x.add(out + 0.3, "effects_stop_all");
    x.add(out + 0.3, "music", {"level screen.mp3"});
    x.add(out + 0.3, "java", {"mainScreenFalse"});
    x.add(out + 0.317, "transition", {"fade 0.1"});
    x.add(out + 0.433, "scene", {"Level_screen"});
    x.add(out + 1.317, "java", {"adshow"});

    expectLines(seen, x.lines, 1.5e-3);

    const Host::EndState& end = run.end;
    EXPECT_EQ(end.runningLayer, "Level_screen");
    EXPECT_EQ(end.liveNodes, end.sceneNodes);
    EXPECT_EQ(end.liveAfterTeardown, 0);
    EXPECT_EQ(run.jvmMessages.find("WARNING"), std::string::npos) << run.jvmMessages;
}

TEST(HammerPlaythroughTest, TheSameSeedGivesTheSameTraceByteForByte) {
    TempFolder dir;
    dir.write("assets/.keep", "");
    std::vector<std::string> texts;
    for (const char* trace : {"one.jsonl", "two.jsonl"}) {
        const ChildScriptRun run = runScriptInChild(
            dir, "hammer.txt", trace, {"--assets", dir.path() + "assets", "--seed", "11"});
        ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
        texts.push_back(run.traceText);
    }
    ASSERT_FALSE(texts[0].empty());
    EXPECT_NE(texts[0].find("\"layer\":\"phase_9\""), std::string::npos);
    EXPECT_EQ(texts[0], texts[1]);
}
