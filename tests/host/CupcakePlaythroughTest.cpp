#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/HostTestKit.h"

// Level 6 played in pg_host from the level select with the cupcake scene's test pictures
// (host/scripts/cupcake.txt, host/assets/cupcake): the batter, the moulds and the piping,
// the oven, the four topping panels, the photos, eat, every bite, the well-done overlay and
// back to the level select. On the host's own 100 x 100 boxes
// (host/scripts/cupcake_placeholders.txt) it plays up to the moulds, where cup 1's base
// lies right of the window.

namespace {

// host/assets/cupcake, beside the scripts.
std::string cupcakeAssets() {
    const std::string tour = PG_TOUR_SCRIPT;
    const std::string scripts = tour.substr(0, tour.rfind('/'));
    return scripts.substr(0, scripts.rfind('/') + 1) + "assets/cupcake";
}

// From the introduction's OK through the eating scene to the level select: scenes, transitions,
// plays, stop-alls, Java calls and files written, each on its time.
const std::vector<ExpectedLine>& fromTheIntroduction() {
    static const std::vector<ExpectedLine> lines = {
        // OK: the scene through the iris wipe; its timers count from 11.817.
        {11.500, "effects_stop_all", ""},
        {11.500, "effect", "other button.mp3"},
        {11.800, "java", "sendScreen [\"HearthCandleCookery : CupCakeView\"]"},
        {11.800, "java", "mainScreenFalse"},
        {11.817, "transition", "round_fade 1"},
        {12.817, "effect", "let's make some delicious cup cakes.mp3"},
        {12.833, "scene", "CupCakeView"},
        // The batter: flour at 15.817, dropped at 16.65 and poured for 2 s; sugar, 1 s.
        {15.817, "effect", "tool entry.mp3"},
        {15.817, "effect", "add some flour into the bowl.mp3"},
        {16.600, "effect", "Tap button.mp3"},
        {16.650, "effect", "put sound.mp3"},
        {16.650, "effect", "Flour Pour in Bowl.mp3"},
        {18.650, "effect", "Tool back.mp3"},
        {18.650, "effect", "tool entry.mp3"},
        {18.650, "effect", "tool exit.mp3"},
        {18.650, "effect", "add some sugar into the bowl.mp3"},
        {18.667, "effect", "PARTICLE 1.mp3"},
        {19.500, "effect", "Tap button.mp3"},
        {19.550, "effect", "put sound.mp3"},
        {19.550, "effect", "Flour Pour in Bowl.mp3"},
        {20.550, "effect", "Tool back.mp3"},
        {20.550, "effect", "tool entry.mp3"},
        {20.550, "effect", "tool exit.mp3"},
        {20.567, "effect", "PARTICLE 1.mp3"},
        // The jug's 1.5 s pour; the egg, dropped, cracked by two taps; the mixer 0.4 s after.
        {21.500, "effect", "Tap button.mp3"},
        {21.550, "effect", "put sound.mp3"},
        {22.050, "effect", "Water pour.mp3"},
        {23.050, "effect", "tool entry.mp3"},
        {23.050, "effect", "tool exit.mp3"},
        {23.050, "effect", "pick the egg and crack it into a bowl.mp3"},
        {23.067, "effect", "PARTICLE 1.mp3"},
        {24.000, "effect", "Tap button.mp3"},
        {24.050, "effect", "put sound.mp3"},
        {24.500, "effect", "Tap button.mp3"},
        {24.500, "effect", "Egg Crack.mp3"},
        {25.200, "effect", "Tap button.mp3"},
        {25.600, "effect", "tool entry.mp3"},
        {25.600, "effect", "tool exit.mp3"},
        {25.600, "effect", "bit the mixture properly.mp3"},
        {25.600, "effect", "Egg Yolk Fall in Bowl.mp3"},
        // The mixer dropped and taken; nine strokes 1.1 s apart, each through the rub gate.
        {26.500, "effect", "Tap button.mp3"},
        {26.550, "effect", "put sound.mp3"},
        {27.000, "effect", "Tap button.mp3"},
        {27.100, "effect", "Stir in.mp3"},
        {28.200, "effect", "Stir in.mp3"},
        {29.300, "effect", "Stir in.mp3"},
        {30.400, "effect", "Stir in.mp3"},
        {31.500, "effect", "Stir in.mp3"},
        {32.600, "effect", "Stir in.mp3"},
        {33.700, "effect", "Stir in.mp3"},
        {34.800, "effect", "Stir in.mp3"},
        {35.900, "effect", "Stir in.mp3"},
        // The ninth stroke's burst at 0.8 s and the moulds at 1.3 s; two colours, one a cup.
        {36.717, "effect", "PARTICLE 1.mp3"},
        {37.200, "effect", "tool exit.mp3"},
        {37.200, "effect", "tool entry.mp3"},
        {37.200, "effect", "choose the color of the mold for the cupcake.mp3"},
        {37.200, "effect", "tool exit.mp3"},
        {39.000, "effect", "Tap button.mp3"},
        {39.050, "effect", "put sound.mp3"},
        {39.050, "effect", "PARTICLE 1.mp3"},
        {39.800, "effect", "Tap button.mp3"},
        {39.850, "effect", "put sound.mp3"},
        {39.850, "effect", "thats perfect.mp3"},
        {39.850, "effect", "PARTICLE 1.mp3"},
        {40.350, "effect", "tool entry.mp3"},
        // The bag snapped and tapped over each cup; the oven 2 s after the second tap.
        {42.200, "effect", "Tap button.mp3"},
        {42.250, "effect", "put sound.mp3"},
        {42.700, "effect", "Tap button.mp3"},
        {42.700, "effect", "Mixture push in mold.mp3"},
        {42.700, "effect", "add some more mixture into the other bowl.mp3"},
        {43.700, "effect", "Tool back.mp3"},
        {43.717, "effect", "PARTICLE 1.mp3"},
        {44.600, "effect", "Tap button.mp3"},
        {44.650, "effect", "put sound.mp3"},
        {45.100, "effect", "Tap button.mp3"},
        {45.100, "effect", "Mixture push in mold.mp3"},
        {46.100, "effect", "Tool back.mp3"},
        {46.117, "effect", "PARTICLE 1.mp3"},
        {47.100, "effect", "press the open button to open the door.mp3"},
        // The oven: open, tray, close, both knobs; baked 4.5 s after the timer, its bell at 5.5 s;
        {49.000, "effect", "Oven on-off.mp3"},
        {49.000, "effect", "Oven open.mp3"},
        {49.000, "effect", "Tap button.mp3"},
        {49.300, "effect", "place the cup cake inside the oven.mp3"},
        {50.300, "effect", "Tap button.mp3"},
        {51.600, "effect", "Oven on-off.mp3"},
        {51.600, "effect", "Oven close.mp3"},
        {51.600, "effect", "Tap button.mp3"},
        {51.900, "effect", "set the temperature.mp3"},
        {52.900, "effect", "Oven button turn.mp3"},
        {52.900, "effect", "Tap button.mp3"},
        {53.700, "effect", "Oven button turn.mp3"},
        {53.700, "effect", "Tap button.mp3"},
        {54.200, "effect", "Oven sound.mp3"},
        {58.200, "effect",
         "looks like the cup cakes are ready let's nill the temperature and the timer.mp3"},
        {59.200, "effect", "Oven time Finish.mp3"},
        // both knobs back, the door opened again: the tray out, the toppings at 63.417.
        {60.000, "effect", "Oven button turn.mp3"},
        {60.000, "effect", "Tap button.mp3"},
        {60.800, "effect", "Oven button turn.mp3"},
        {60.800, "effect", "Tap button.mp3"},
        {60.800, "effect", "press the open button to take the cup cakes out.mp3"},
        {62.100, "effect", "Oven on-off.mp3"},
        {62.100, "effect", "Oven open.mp3"},
        {62.100, "effect", "Tap button.mp3"},
        {63.000, "effect", "PARTICLE 1.mp3"},
        {63.417, "effect", "tool entry.mp3"},
        {63.417, "effect", "let's add some lovely toppings.mp3"},
        {63.417, "effect", "tool entry.mp3"},
        // Icing over both cups in one drag, then the next button: the sprinkles' panel.
        {65.200, "effect", "Tap button.mp3"},
        {65.250, "effect", "Icing cream Put.mp3"},
        {65.250, "effect", "put sound.mp3"},
        {65.300, "effect", "Icing cream Put.mp3"},
        {65.300, "effect", "put sound.mp3"},
        {65.350, "effect", "Tool back.mp3"},
        {65.450, "effect", "PARTICLE 1.mp3"},
        {65.500, "effect", "PARTICLE 1.mp3"},
        {65.800, "effect", "put sound.mp3"},
        {66.200, "effect", "other button.mp3"},
        {66.800, "effects_stop_all", ""},
        {66.800, "effect", "choose the sprinkler you want to add to your cup cakes.mp3"},
        {66.800, "effect", "tool entry.mp3"},
        // Two shakes, two sprinkles each landing; next: the fruit panel, its voice dropped.
        {68.600, "effect", "Tap button.mp3"},
        {68.650, "effect", "Shake sprinkles.mp3"},
        {68.850, "effect", "PARTICLE 1.mp3"},
        {68.983, "effect", "put sound.mp3"},
        {69.000, "effect", "great.mp3"},
        {69.000, "effect", "Shake sprinkles.mp3"},
        {69.017, "effect", "put sound.mp3"},
        {69.100, "effect", "Tool back.mp3"},
        {69.233, "effect", "put sound.mp3"},
        {69.450, "effect", "put sound.mp3"},
        {69.550, "effect", "put sound.mp3"},
        {70.000, "effect", "other button.mp3"},
        {70.600, "effects_stop_all", ""},
        {70.600, "effect", "tool entry.mp3"},
        // Fruit and donut topping, one drag a cup, each with its next button.
        {72.400, "effect", "Tap button.mp3"},
        {72.450, "effect", "thats splended.mp3"},
        {72.450, "effect", "Sparkle for Fruit put.mp3"},
        {72.950, "effect", "PARTICLE 1.mp3"},
        {72.950, "effect", "put sound.mp3"},
        {73.200, "effect", "Tap button.mp3"},
        {73.250, "effect", "Sparkle for Fruit put.mp3"},
        {73.750, "effect", "PARTICLE 1.mp3"},
        {73.750, "effect", "put sound.mp3"},
        {74.000, "effect", "other button.mp3"},
        {74.600, "effects_stop_all", ""},
        {74.600, "effect", "tool entry.mp3"},
        {76.400, "effect", "Tap button.mp3"},
        {76.450, "effect", "great job.mp3"},
        {76.450, "effect", "Sparkle for Fruit put.mp3"},
        {76.950, "effect", "PARTICLE 1.mp3"},
        {76.950, "effect", "put sound.mp3"},
        {77.200, "effect", "Tap button.mp3"},
        {77.250, "effect", "Sparkle for Fruit put.mp3"},
        {77.750, "effect", "PARTICLE 1.mp3"},
        {77.750, "effect", "put sound.mp3"},
        {78.000, "effect", "other button.mp3"},
        // The last next: both photos; eat takes them again, and the eating scene 2 s later.
        {78.600, "effects_stop_all", ""},
        {78.600, "file", "itemImage_1.png"},
        {78.600, "file", "itemImage_2.png"},
        {81.000, "effect", "lets all enjoy lovely cup cake you made you did a great job.mp3"},
        {81.000, "file", "itemImage_1.png"},
        {81.000, "file", "itemImage_2.png"},
        {81.000, "effect", "other button.mp3"},
        {81.100, "effect", "PARTICLE.mp3"},
        {83.000, "java", "sendScreen [\"HearthCandleCookery : EatingView\"]"},
        {83.000, "java", "mainScreenFalse"},
        {83.017, "scene", "EatingView"},
        // Every bite target once, a bite each quarter second.
        {85.500, "effect", "Tap to Eat.mp3"},
        {85.750, "effect", "Tap to Eat.mp3"},
        {86.000, "effect", "Tap to Eat.mp3"},
        {86.250, "effect", "Tap to Eat.mp3"},
        {86.500, "effect", "Tap to Eat.mp3"},
        {86.750, "effect", "Tap to Eat.mp3"},
        {87.000, "effect", "Tap to Eat.mp3"},
        {87.250, "effect", "Tap to Eat.mp3"},
        {87.500, "effect", "Tap to Eat.mp3"},
        {87.750, "effect", "Tap to Eat.mp3"},
        {88.000, "effect", "Tap to Eat.mp3"},
        {88.250, "effect", "Tap to Eat.mp3"},
        {88.500, "effect", "Tap to Eat.mp3"},
        {88.750, "effect", "Tap to Eat.mp3"},
        {89.000, "effect", "Tap to Eat.mp3"},
        {89.250, "effect", "Tap to Eat.mp3"},
        {89.500, "effect", "Tap to Eat.mp3"},
        {89.750, "effect", "Tap to Eat.mp3"},
        {90.000, "effect", "Tap to Eat.mp3"},
        {90.250, "effect", "Tap to Eat.mp3"},
        {90.500, "effect", "Tap to Eat.mp3"},
        {90.750, "effect", "Tap to Eat.mp3"},
        {91.000, "effect", "Tap to Eat.mp3"},
        {91.250, "effect", "Tap to Eat.mp3"},
        {91.500, "effect", "Tap to Eat.mp3"},
        {91.750, "effect", "Tap to Eat.mp3"},
        {92.000, "effect", "Tap to Eat.mp3"},
        {92.250, "effect", "Tap to Eat.mp3"},
        // The last bite: level 6's well-done overlay, then its levels button.
        {92.250, "java", "sendScreen [\"tinytumblecrechesroom : welldone\"]"},
        {92.250, "java", "mainScreenFalse"},
        {92.250, "effect", "Well-done.mp3"},
        {92.250, "effect", "Great!! You have made some tasty cup cakes. Keep it up.mp3"},
        {97.500, "effects_stop_all", ""},
        {97.500, "effect", "other button.mp3"},
        {97.800, "java", "showInterstitialAd"},
        {97.800, "java", "sendScreen [\"NibbleMidwayFeast : Level_screen\"]"},
        {97.800, "java", "mainScreenFalse"},
        {97.800, "effects_stop_all", ""},
        {97.800, "java", "mainScreenFalse"},
        {97.817, "transition", "fade 0.1"},
        {97.933, "scene", "Level_screen"},
        {98.817, "java", "adshow"},
    };
    return lines;
}

// On the boxes, after the batter (which uses none of the test pictures and so plays as
// above): colour 1 put on cup 0, colour 2 dragged to the window's edge and sent home.
const std::vector<ExpectedLine>& theMouldsOnTheBoxes() {
    static const std::vector<ExpectedLine> lines = {
        {39.000, "effect", "Tap button.mp3"},
        {39.050, "effect", "put sound.mp3"},
        {39.050, "effect", "PARTICLE 1.mp3"},
        {39.800, "effect", "Tap button.mp3"},
        // Untaken: it goes home with its sound, and no bag comes.
        {39.900, "effect", "Tool back.mp3"},
        {40.350, "effect", "put sound.mp3"},
    };
    return lines;
}

}  // namespace

TEST(CupcakePlaythroughTest, TheLevelIsPlayedFromTheLevelSelectToTheWellDoneOverlayAndBack) {
    TempFolder dir;
    HostOptions options;
    options.assets = cupcakeAssets();
    options.assetsGiven = true;
    options.writable = dir.path() + "writable";
    options.seed = 1;
    options.checkJni = true;
    const ScriptRun run = runScript("cupcake.txt", options);
    ASSERT_EQ(run.exitCode, 0) << run.error;
    ASSERT_TRUE(run.ranWithJava) << run.whyNoJava;
    const std::vector<std::string> layers = run.layersSeen;
    EXPECT_EQ(layers, (std::vector<std::string>{"SplashScreen", "MainScreen", "Level_screen",
                                                "IntroductionScreen", "CupCakeView", "EatingView",
                                                "Level_screen"}));

    std::vector<nlohmann::json> seen;
    for (const auto& j : only(parseTrace(run.traceLines), {"scene", "transition", "effect",
                                                           "effects_stop_all", "java", "file"})) {
        const double t = j["t"].get<double>();
        if (t > 11.4) seen.push_back(j);
    }
    expectLines(seen, fromTheIntroduction());
    for (const char* photo : {"itemImage_1.png", "itemImage_2.png"}) {
        SCOPED_TRACE(photo);
        EXPECT_EQ(pngSize(options.writable + "/" + photo), std::make_pair(237, 358));
    }
    const Host::EndState& end = run.end;
    EXPECT_EQ(end.liveNodes, end.sceneNodes);
    EXPECT_EQ(end.liveAfterTeardown, 0);
    EXPECT_EQ(run.jvmMessages.find("WARNING"), std::string::npos) << run.jvmMessages;
}

TEST(CupcakePlaythroughTest, TheSameSeedGivesTheSameTraceByteForByte) {
    TempFolder dir;
    std::vector<std::string> texts;
    for (const char* trace : {"one.jsonl", "two.jsonl"}) {
        const ChildScriptRun run = runScriptInChild(dir, "cupcake.txt", trace,
                                                    {"--assets", cupcakeAssets(), "--seed", "5"});
        ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
        texts.push_back(run.traceText);
    }
    ASSERT_FALSE(texts[0].empty());
    EXPECT_NE(texts[0].find("\"layer\":\"CupCakeView\""), std::string::npos);
    EXPECT_EQ(texts[0], texts[1]);
}

TEST(CupcakePlaythroughTest, OnTheHostsBoxesTheBatterPlaysAndCupOneIsOutOfReach) {
    TempFolder dir;
    const ScriptRun run = runScriptThrough(
        "cupcake_placeholders.txt", dir,
        {"SplashScreen", "MainScreen", "Level_screen", "IntroductionScreen", "CupCakeView"});
    ASSERT_EQ(run.exitCode, 0) << run.error;

    std::vector<nlohmann::json> seen;
    for (const auto& j : only(parseTrace(run.traceLines), {"scene", "transition", "effect",
                                                           "effects_stop_all", "java", "file"})) {
        if (j["t"].get<double>() > 11.4) seen.push_back(j);
    }
    // The batter and the moulds' coming as with the test pictures, then the boxes' moulds.
    std::vector<ExpectedLine> expected;
    for (const ExpectedLine& line : fromTheIntroduction()) {
        if (line.t < 38.0) expected.push_back(line);
    }
    const auto& moulds = theMouldsOnTheBoxes();
    expected.insert(expected.end(), moulds.begin(), moulds.end());
    expectLines(seen, expected);

    const Host::EndState& end = run.end;
    EXPECT_EQ(end.runningLayer, "CupCakeView");
    EXPECT_EQ(end.liveNodes, end.sceneNodes);
    EXPECT_EQ(end.liveAfterTeardown, 0);
    EXPECT_EQ(run.jvmMessages.find("WARNING"), std::string::npos) << run.jvmMessages;
}

TEST(CupcakePlaythroughTest, OnTheHostsBoxesTheSameSeedGivesTheSameTrace) {
    TempFolder dir;
    // An empty asset folder, so that no art of the repository's stands in for the boxes.
    dir.write("assets/.keep", "");
    std::vector<std::string> texts;
    for (const char* trace : {"one.jsonl", "two.jsonl"}) {
        const ChildScriptRun run =
            runScriptInChild(dir, "cupcake_placeholders.txt", trace,
                             {"--assets", dir.path() + "assets", "--seed", "5"});
        ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
        texts.push_back(run.traceText);
    }
    ASSERT_FALSE(texts[0].empty());
    EXPECT_NE(texts[0].find("\"layer\":\"CupCakeView\""), std::string::npos);
    EXPECT_EQ(texts[0], texts[1]);
}
