#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/HostTestKit.h"

// Splash, main menu (its privacy link), play, level select, level 1's introduction, its
// first scene, the level button back to the level select and the back key to the main menu.
TEST(PlaythroughTest, TheTourGoesThroughTheShellScreensEventByEvent) {
    TempFolder dir;
    const ScriptRun run = runScript("tour.txt", inProcessOptions(dir));
    ASSERT_EQ(run.exitCode, 0) << run.error;
    ASSERT_TRUE(run.ranWithJava) << run.whyNoJava;

    const auto trace = parseTrace(run.traceLines);
    const auto seen = only(trace, {"scene", "transition", "effect", "effects_stop_all", "music",
                                   "music_stop", "java", "callback", "store", "open_url"});
    const std::string menu = "OpeningCanvas : MainScreen";
    const std::string levels = "NibbleMidwayFeast : Level_screen";
    const std::vector<ExpectedLine> expected = {
        {0.000, "store", "SpineIndex=1"},
        {0.000, "store", "IsAppOpenFirsTime_Spine=false"},
        {0.000, "store", "SpineResetData=1000"},
        {0.000, "store", "AdScaleRatio=1"},
        {0.000, "store", "Scale_Ratio=1"},
        {0.000, "store", "Ad_Gravity_Bottom=false"},
        {0.000, "scene", "SplashScreen"},
        // The splash replaces itself after 1 s, without a transition.
        {1.000, "java", "sendScreen [\"" + menu + "\"]"},
        {1.000, "java", "mainScreenFalse"},
        {1.000, "music", "main screen.mp3"},
        {1.000, "java", "mainScreenFalse"},  // the cross-promotion layer's own
        {1.017, "scene", "MainScreen"},
        {1.517, "effect", "MIDWAY JAMBOREE NIBBLE FEAST.mp3"},
        {1.617, "java", "mainScreenTrue"},
        {2.000, "callback", "isshowFullAdAtLevelScreenFromService -> null"},
        {2.500, "open_url", "https://www.ludora-games.example/privacy-policy"},
        // Play: click, particle sound, music off; 0.5 s later the interstitial and a 0.1 s fade.
        {3.000, "effect", "other button.mp3"},
        {3.000, "effect", "PARTICLE 1.mp3"},
        {3.000, "music_stop", ""},
        {3.000, "effect", "PARTICLE 1.mp3"},
        {3.500, "java", "showInterstitialAd"},
        {3.500, "java", "sendScreen [\"" + levels + "\"]"},
        {3.500, "java", "mainScreenFalse"},
        {3.500, "effects_stop_all", ""},
        {3.500, "music", "level screen.mp3"},
        {3.500, "java", "mainScreenFalse"},
        {3.517, "transition", "fade 0.1"},
        {3.633, "scene", "Level_screen"},
        {4.517, "java", "adshow"},
        // Level 1, once the level select is idle: the iris wipe to the introduction.
        {7.000, "effect", "other button.mp3"},
        {7.200, "effect", "PARTICLE 1.mp3"},
        {7.300, "java", "sendScreen [\"OrchardLanternGala : IntroductionScreen\"]"},
        {7.300, "java", "mainScreenFalse"},
        {7.317, "transition", "round_fade 1"},
        {8.317, "effect", "DONUT MAKING_intro_1.mp3"},
        {8.333, "scene", "IntroductionScreen"},
        // OK cuts the narration and opens the donut level's first scene.
        {10.000, "effects_stop_all", ""},
        {10.000, "effect", "other button.mp3"},
        {10.300, "java", "sendScreen [\"NibbleMidwayFeast : Phase2_Part1\"]"},
        {10.300, "java", "mainScreenFalse"},
        {10.317, "transition", "round_fade 1"},
        // Its opening voice, 1 s after it entered, locks touch until 16.317 s.
        {11.317, "effect",
         "Donuts are the best way to add smile on someones face have you ordered your one today.mp3"},
        {11.333, "scene", "Phase2_Part1"},
        // The level button: interstitial after 0.3 s, then the level select through a fade.
        {17.000, "effects_stop_all", ""},
        {17.000, "effect", "other button.mp3"},
        {17.300, "java", "showInterstitialAd"},
        {17.300, "java", "sendScreen [\"" + levels + "\"]"},
        {17.300, "java", "mainScreenFalse"},
        {17.300, "effects_stop_all", ""},
        {17.300, "music", "level screen.mp3"},
        {17.300, "java", "mainScreenFalse"},
        {17.317, "transition", "fade 0.1"},
        {17.433, "scene", "Level_screen"},
        {18.317, "java", "adshow"},
        // The back key goes straight to the main menu.
        {20.000, "effects_stop_all", ""},
        {20.000, "java", "sendScreen [\"" + menu + "\"]"},
        {20.000, "java", "mainScreenFalse"},
        {20.000, "music", "main screen.mp3"},
        {20.000, "java", "mainScreenFalse"},
        {20.000, "scene", "MainScreen"},
        {20.500, "effect", "MIDWAY JAMBOREE NIBBLE FEAST.mp3"},
        {20.600, "java", "mainScreenTrue"},
    };
    expectLines(seen, expected);

    // The volumes are set on every entry to the menu; the effects carry their loop flag.
    for (const auto& j : only(trace, {"effect"})) EXPECT_EQ(j["loop"], false) << j.dump();
    for (const auto& j : only(trace, {"music"})) EXPECT_EQ(j["loop"], true) << j.dump();
    EXPECT_EQ(only(trace, {"music_volume"}).size(), 2u);

    const Host::EndState& end = run.end;
    EXPECT_EQ(end.runningLayer, "MainScreen");
    EXPECT_EQ(end.liveNodes, end.sceneNodes);
    EXPECT_EQ(end.liveAfterTeardown, 0);
    EXPECT_EQ(end.frames, 22u * 60u);
    EXPECT_EQ(run.jvmMessages.find("WARNING"), std::string::npos) << run.jvmMessages;
}

// Every line is an object with "t" and "event", and time never goes back.
TEST(PlaythroughTest, TheTraceIsJsonLinesInTimeOrder) {
    TempFolder dir;
    HostOptions options = inProcessOptions(dir);
    options.script = PG_TOUR_SCRIPT;
    options.trace = dir.path() + "trace.jsonl";
    Host host(options);
    ASSERT_EQ(host.run(), 0) << host.error();

    const std::string text = readFile(options.trace);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const std::vector<std::string> fileLines = splitLines(text);
    EXPECT_EQ(fileLines, host.traceLines());

    double last = 0;
    for (const auto& j : parseTrace(fileLines)) {
        ASSERT_TRUE(j.contains("t") && j.contains("event")) << j.dump();
        EXPECT_GE(j["t"].get<double>(), last) << j.dump();
        last = j["t"];
    }
    // No path of this machine: the folders appear only as stand-ins.
    EXPECT_EQ(text.find(dir.path()), std::string::npos);
    EXPECT_EQ(text.find("0x"), std::string::npos);
}

// With no Java side the game runs all the same; no call reaches Java.
TEST(PlaythroughTest, WithoutJavaTheBridgeFindsNoClass) {
    TempFolder dir;
    HostOptions options = inProcessOptions(dir);
    options.java = false;
    options.seconds = 3;
    Host host(options);
    const int code = host.run();
    ASSERT_EQ(code, 0) << host.error();
    EXPECT_FALSE(host.ranWithJava());
    const auto trace = parseTrace(host.traceLines());
    EXPECT_TRUE(only(trace, {"java"}).empty());
    EXPECT_EQ(host.layersSeen(), (std::vector<std::string>{"SplashScreen", "MainScreen"}));
}
