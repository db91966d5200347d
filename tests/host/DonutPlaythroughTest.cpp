/*
 * Plays the donut level from the script donut.txt on the host and holds the run against a written
 * timetable. The first test parses the trace, notes which file each effect id played, keeps the
 * lines from 10 s on and hands them to expectLines with whatOf, which turns a line into the text
 * its row expects. It then looks at what the run leaves behind: the layers visited, the live nodes
 * and the JVM's messages. The second test plays the script twice in separate folders and compares
 * the raw traces, so both tests rest on the fixed seed in donutOptions.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/host/HostTestKit.h"

namespace {

// As ./run plays it: no asset folder (every picture a 100 x 100 placeholder), seed 1.
HostOptions donutOptions(const TempFolder& dir) {
    HostOptions options;
    // The two strings are joined as they are, with no separator put between them, so path() has to
    // end in one for the result to lie inside the temporary folder. Each test keeps its TempFolder
    // as a local that outlives the run.
    options.writable = dir.path() + "writable";
    // The timetable in the first test was written for this seed. Another value changes what is
    // drawn at random, such as the praise voices, and its rows would no longer match.
    options.seed = 1;
    // Pairs with the last check of the first test, which searches the JVM's messages for
    // "WARNING". Without this option that search would have no JNI reports to find.
    options.checkJni = true;
    return options;
}

// What tells a line apart, the effects' loops marked; a stop is named by the file its id
// played ("" for id 0).
std::string whatOf(const nlohmann::json& j, const std::map<int64_t, std::string>& files) {
    // A stop line carries an id and no file name, so it can't be described from the line alone.
    // The id is looked up among the effects started so far: the stop at 18.150, for example, comes
    // out as "sugar pour.mp3" and can be told from the flour's stop at 18.650.
    if (j["event"] == "effect_stop") {
        // The line must have an "id", since operator[] on a const json object is undefined for a
        // missing key. find is used on the map because it is const too, and operator[] would have
        // to insert.
        auto it = files.find(j["id"].get<int64_t>());
        // An id that no effect line has logged gives "" just as id 0 does, so a row such as the
        // stop at 16.533 matches either. Ids stay in the map after a stop, so a repeated stop is
        // still named: fry sound.mp3 is stopped at 137.683 and again at 139.383 with no start
        // between.
        return it == files.end() ? "" : it->second;
    }
    // The loop mark belongs to starts only, because the map holds the bare file name. The blender
    // therefore starts as "blender.mp3 (loop)" at 44.833 and stops as "blender.mp3" at 48.133, and
    // new rows have to follow the same split.
    return whatWithLoop(j);
}

// Runs the script with the shared options and reports a bad exit code with the run's error text.
// The check is an EXPECT because gtest's ASSERT macros return without a value and so can't be used
// in a function that returns one. The caller gets the run even after a failure and carries on with
// whatever trace it holds.
ScriptRun play(const TempFolder& dir) {
    const ScriptRun run = runScript("donut.txt", donutOptions(dir));
    EXPECT_EQ(run.exitCode, 0) << run.error;
    return run;
}

}  // namespace

// Level 1 from the level select through the introduction and its six scenes, eaten to the
// well-done overlay and back to the level select: every scene, voice, cue, loop and file on
// time.
TEST(DonutPlaythroughTest, TheWholeLevelPlaysEventByEvent) {
    TempFolder dir;
    const ScriptRun run = play(dir);
    const auto trace = parseTrace(run.traceLines);
    // The timetable has java rows from 10.300 on, and the JVM's messages are read at the end, so a
    // run without Java can't be judged here. ASSERT ends the test at this point, as a failure that
    // gives the reason, instead of letting it go on to a long list of mismatched rows.
    ASSERT_TRUE(run.ranWithJava) << run.whyNoJava;

    // Maps an effect's id to the file it played. It is filled over the whole trace before
    // expectLines runs, so whatOf reads the finished map. That relies on an id standing for one
    // file throughout the run: if it were logged again with another file, the later name would
    // also be given to the earlier stops.
    std::map<int64_t, std::string> files;
    std::vector<nlohmann::json> seen;
    for (const auto& j : trace) {
        const std::string event = j["event"];
        // Recorded ahead of the 10 s cut below, so that an effect begun before 10 s and stopped
        // after it can still be named. With the two lines swapped, such a stop would come out as
        // "".
        if (event == "effect") files[j["id"].get<int64_t>()] = j["file"];
        // The timetable begins with the tap on the introduction's OK at 10.000. The comparison is
        // strict, so lines at exactly 10.0 are kept, and the first two rows need that. Earlier
        // lines also skip the store check at the foot of the loop; the way in from launch is
        // covered by layersSeen instead.
        if (j["t"].get<double>() < 10.0) continue;
        // Other kinds of event are dropped here without a word, so a kind has to be added to this
        // list before rows for it can match. Java calls are kept whatever their method, unlike in
        // the darts playthrough, which keeps showInterstitialAd alone; that is why adhide and
        // adshow have rows of their own.
        if (event == "scene" || event == "transition" || event == "effect" ||
            event == "effect_stop" || event == "effects_stop_all" || event == "java" ||
            event == "file" || event == "music")
            seen.push_back(j);
        // Store lines are not among the kinds kept above, so this is where one would show up. It
        // is run for each line from 10 s on and demands that the level writes no stored value
        // between the OK and the end of the trace. A failure prints the whole line and the loop
        // goes on.
        EXPECT_NE(event, "store") << j.dump();
    }
    // Each row gives seconds on the clock, the event and the text whatOf makes of it, with times
    // rounded to a millisecond. Scene changes share one pattern. The next button at 62.133 is
    // followed by the java calls 0.6 s later at 62.733, the transition one frame (1/60 s) after
    // that at 62.750, and the scene after the 0.8 s fade and one more frame: 62.750 + 0.8 + 0.017
    // = 63.567. Changing a fade or a tap in the script therefore shifts the rows after it. The
    // nineteen bites run from 204.600 to 209.100 in steps of 0.25 s.
    const std::vector<ExpectedLine> expected = {
        // The introduction's OK opens the batter scene through the iris wipe.
        {10.000, "effects_stop_all", ""},
        {10.000, "effect", "other button.mp3"},
        {10.300, "java", "sendScreen [\"NibbleMidwayFeast : Phase2_Part1\"]"},
        {10.300, "java", "mainScreenFalse"},
        {10.317, "transition", "round_fade 1"},
        {11.317, "effect",
         "Donuts are the best way to add smile on someones face have you ordered your one "
         "today.mp3"},
        // Batter: stage 1, the butter and the eggs, the milk by tilt, sugar, chocolate.
        {11.333, "scene", "Phase2_Part1"},
        {16.533, "effect", "Tap button.mp3"},
        {16.533, "effect_stop", ""},
        {16.533, "effect", "some brown sugar.mp3"},
        {16.733, "effect", "sugar pour.mp3"},
        {17.033, "effect", "Tap button.mp3"},
        {17.033, "effect_stop", "some brown sugar.mp3"},
        {17.033, "effect", "add some flour.mp3"},
        {17.233, "effect", "flour pour.mp3"},
        {17.533, "effect", "Tap button.mp3"},
        {17.533, "effect_stop", "add some flour.mp3"},
        {17.533, "effect", "Salt to taste.mp3"},
        {17.733, "effect", "sugar pour.mp3"},
        {18.150, "effect_stop", "sugar pour.mp3"},
        {18.650, "effect_stop", "flour pour.mp3"},
        {19.150, "effect_stop", "sugar pour.mp3"},
        {23.033, "effect", "Tap button.mp3"},
        {23.033, "effect_stop", "Salt to taste.mp3"},
        {23.033, "effect", "Take a butter slab and cut it into pices.mp3"},
        {23.533, "effect", "Butter Slice.mp3"},
        {24.233, "effect", "Butter Slice.mp3"},
        {24.933, "effect", "Butter Slice.mp3"},
        {25.633, "effect", "Butter Slice.mp3"},
        {26.733, "effect", "Tap button.mp3"},
        {26.733, "effect_stop", "Take a butter slab and cut it into pices.mp3"},
        {26.733, "effect", "Break the eggs.mp3"},
        {27.233, "effect", "egg tap.mp3"},
        {27.433, "effect", "egg yolk fall in bowl.mp3"},
        {27.533, "effect", "Tap button.mp3"},
        {28.033, "effect", "egg tap.mp3"},
        {28.233, "effect", "egg yolk fall in bowl.mp3"},
        {28.333, "effect", "Tap button.mp3"},
        {28.433, "effect_stop", "egg yolk fall in bowl.mp3"},
        {28.833, "effect", "egg tap.mp3"},
        {29.033, "effect", "egg yolk fall in bowl.mp3"},
        {29.233, "effect_stop", "egg yolk fall in bowl.mp3"},
        {30.033, "effect_stop", "egg yolk fall in bowl.mp3"},
        {31.533, "effect", "Tap button.mp3"},
        {31.533, "effect_stop", "Break the eggs.mp3"},
        {31.533, "effect", "Pour some milk.mp3"},
        {32.133, "effect", "milk pour.mp3"},
        {34.833, "effect", "Tap button.mp3"},
        {34.833, "effect_stop", "Pour some milk.mp3"},
        {34.833, "effect", "Make it litle sweet.mp3"},
        {35.033, "effect", "sugar pour.mp3"},
        {35.333, "effect", "Tap button.mp3"},
        {35.333, "effect_stop", "Make it litle sweet.mp3"},
        {35.333, "effect", "Pour some chocolate syrup.mp3"},
        {35.833, "effect", "Chocolate Drop.mp3"},
        {36.033, "effect", "Chocolate Drop.mp3"},
        {37.250, "effect_stop", "Chocolate Drop.mp3"},
        {37.450, "effect_stop", "Chocolate Drop.mp3"},
        // The blending popup, the electric blender's two passes and the pour between them.
        {39.033, "effect", "Use the electric blender to blend it more quickly.mp3"},
        {39.033, "effect", "pop up Window open.mp3"},
        {39.033, "effect", "It's time to Stear it together.mp3"},
        {39.733, "effect", "tool entry.mp3"},
        {40.050, "effect_stop", "tool entry.mp3"},
        {40.433, "effect", "Tap button.mp3"},
        {41.033, "effect", "Tool Entry & Exit 4.mp3"},
        {41.667, "effect_stop", "Tool Entry & Exit 4.mp3"},
        {44.733, "effect", "Tap button.mp3"},
        {44.833, "effect", "blender.mp3 (loop)"},
        {48.133, "effect_stop", "blender.mp3"},
        {50.333, "effect", "Tap button.mp3"},
        {50.333, "effect", "sugar pour.mp3"},
        {51.667, "effect_stop", "sugar pour.mp3"},
        {51.667, "effect", "sugar pour.mp3"},
        {53.000, "effect_stop", "sugar pour.mp3"},
        {56.733, "effect", "Tap button.mp3"},
        {56.733, "effect", "blender.mp3 (loop)"},
        {61.633, "effect_stop", "blender.mp3"},
        // The next button: the rolling through a 0.8 s fade.
        {62.133, "effects_stop_all", ""},
        {62.133, "effect", "other button.mp3"},
        {62.733, "effects_stop_all", ""},
        {62.733, "java", "sendScreen [\"NibbleMidwayFeast : Phase2_Part2\"]"},
        {62.733, "java", "mainScreenFalse"},
        {62.750, "transition", "fade 0.8"},
        {63.050, "effect", "object entry.mp3"},
        // Rolling: the pin held over the dough for seven cycles.
        {63.567, "scene", "Phase2_Part2"},
        {63.750, "effect", "In order to make proper use of rolling pan drag it up and down.mp3"},
        {64.133, "effect", "Tap button.mp3"},
        {64.233, "effect", "Rollor Move.mp3"},
        {66.133, "effect", "Rollor Move.mp3"},
        {68.133, "effect", "Rollor Move.mp3"},
        {70.133, "effect", "Rollor Move.mp3"},
        {72.650, "effect_stop", "Rollor Move.mp3"},
        // The next button: the moulds through a 0.6 s fade.
        {73.533, "effects_stop_all", ""},
        {73.533, "effect", "other button.mp3"},
        {74.133, "effects_stop_all", ""},
        {74.133, "java", "sendScreen [\"NibbleMidwayFeast : Phase2_Part3\"]"},
        {74.133, "java", "mainScreenFalse"},
        {74.150, "transition", "fade 0.6"},
        {74.550, "effect", "object entry.mp3"},
        // Moulds: mould 3 chosen and confirmed, five cuts.
        {74.767, "scene", "Phase2_Part3"},
        {75.150, "effect", "Select a donut mold to make nice shapes.mp3"},
        {75.950, "effect", "Tap button.mp3"},
        {78.050, "effect", "other button.mp3"},
        {79.067, "effect", "object entry.mp3"},
        {81.650, "effect", "Tap button.mp3"},
        {81.650, "effect", "Put it on the shape.mp3"},
        {82.350, "effect", "Mold Put & Shake for Cutting.mp3"},
        {82.950, "effect_stop", "Mold Put & Shake for Cutting.mp3"},
        {84.317, "effect", "Tool back.mp3"},
        {84.517, "effect_stop", "Tool back.mp3"},
        {84.850, "effect", "Tap button.mp3"},
        {85.550, "effect", "Mold Put & Shake for Cutting.mp3"},
        {86.150, "effect_stop", "Mold Put & Shake for Cutting.mp3"},
        {87.517, "effect", "Tool back.mp3"},
        {87.717, "effect_stop", "Tool back.mp3"},
        {88.050, "effect", "Tap button.mp3"},
        {88.750, "effect", "Mold Put & Shake for Cutting.mp3"},
        {89.350, "effect_stop", "Mold Put & Shake for Cutting.mp3"},
        {90.717, "effect", "Tool back.mp3"},
        {90.917, "effect_stop", "Tool back.mp3"},
        {91.250, "effect", "Tap button.mp3"},
        {91.950, "effect", "Mold Put & Shake for Cutting.mp3"},
        {92.550, "effect_stop", "Mold Put & Shake for Cutting.mp3"},
        {93.917, "effect", "Tool back.mp3"},
        {94.117, "effect_stop", "Tool back.mp3"},
        {94.450, "effect", "Tap button.mp3"},
        {95.150, "effect", "Mold Put & Shake for Cutting.mp3"},
        {95.750, "effect_stop", "Mold Put & Shake for Cutting.mp3"},
        {97.117, "effect", "Tool back.mp3"},
        {97.317, "effect_stop", "Tool back.mp3"},
        // The next button: the frying through a 0.6 s fade.
        {98.250, "effects_stop_all", ""},
        {98.250, "effect", "other button.mp3"},
        {98.850, "effects_stop_all", ""},
        {98.850, "java", "sendScreen [\"NibbleMidwayFeast : Phase2_Part4\"]"},
        {98.850, "java", "mainScreenFalse"},
        {98.867, "transition", "fade 0.6"},
        {99.267, "effect", "pop up Window open.mp3"},
        // Frying: fryer 1, two pairs fried and plated, donut 5 burnt, binned, fried again.
        {99.483, "scene", "Phase2_Part4"},
        {99.667, "effect_stop", "pop up Window open.mp3"},
        {99.867, "effect", "To cook it quickly use the automatic frier.mp3"},
        {100.783, "effect", "Tap button.mp3"},
        {101.383, "effect", "pop up Window close.mp3"},
        {101.983, "effect_stop", "To cook it quickly use the automatic frier.mp3"},
        {101.983, "effect", "Now fry it.mp3"},
        {102.017, "effect_stop", "pop up Window close.mp3"},
        {102.983, "effect", "Tap button.mp3"},
        {102.983, "effect_stop", ""},
        {103.183, "effect", "fry sound.mp3 (loop)"},
        {103.883, "effect", "Tap button.mp3"},
        {103.883, "effect_stop", ""},
        {104.083, "effect", "fry sound.mp3 (loop)"},
        {111.183, "effect", "Tap button.mp3"},
        {111.183, "effect_stop", "fry sound.mp3"},
        {113.083, "effect", "Tap button.mp3"},
        {113.083, "effect_stop", "fry sound.mp3"},
        {114.583, "effect", "Tap button.mp3"},
        {114.583, "effect_stop", ""},
        {114.783, "effect", "fry sound.mp3 (loop)"},
        {115.483, "effect", "Tap button.mp3"},
        {115.483, "effect_stop", ""},
        {115.683, "effect", "fry sound.mp3 (loop)"},
        {123.583, "effect", "Tap button.mp3"},
        {123.583, "effect_stop", "fry sound.mp3"},
        {124.883, "effect", "Tap button.mp3"},
        {124.883, "effect_stop", "fry sound.mp3"},
        {126.183, "effect", "Tap button.mp3"},
        {126.183, "effect_stop", ""},
        {126.383, "effect", "fry sound.mp3 (loop)"},
        {137.683, "effect", "Tap button.mp3"},
        {137.683, "effect_stop", "fry sound.mp3"},
        {137.683, "effect_stop", "Now fry it.mp3"},
        {137.683, "effect", "Oh its burnt take it out in the plate.mp3"},
        {137.783, "effect", "dust bin open.mp3"},
        {139.383, "effect", "Tap button.mp3"},
        {139.383, "effect_stop", "fry sound.mp3"},
        {139.583, "effect", "fry sound.mp3 (loop)"},
        {146.683, "effect", "Tap button.mp3"},
        {146.683, "effect_stop", "fry sound.mp3"},
        // Five plated: the next button leads to the frosting scene.
        {149.683, "effects_stop_all", ""},
        {149.683, "effect", "other button.mp3"},
        // Frosting: syrup 2 poured, the milk by a tap, the sugar, the popup, the electric
        // blender for 250 frames, the dip.
        {150.283, "effects_stop_all", ""},
        {150.283, "java", "sendScreen [\"NibbleMidwayFeast : Phase2_Part5\"]"},
        {150.283, "java", "mainScreenFalse"},
        {150.300, "transition", "fade 0.6"},
        {150.917, "scene", "Phase2_Part5"},
        {151.300, "effect", "Choose your favourite chocolate syrup.mp3"},
        {152.000, "effect", "object entry.mp3"},
        {152.000, "effect", "Tap button.mp3"},
        {153.000, "effect_stop", "Choose your favourite chocolate syrup.mp3"},
        {153.000, "effect", "Pour some chocolate syrup.mp3"},
        {153.000, "effect", "Tap button.mp3"},
        {154.000, "effect", "Tap button.mp3"},
        {154.450, "effect", "syrup drop.mp3"},
        {154.800, "effect_stop", "syrup drop.mp3"},
        {154.800, "effect", "syrup drop.mp3"},
        {155.133, "effect_stop", "syrup drop.mp3"},
        {155.133, "effect", "syrup drop.mp3"},
        {155.483, "effect_stop", "syrup drop.mp3"},
        {155.483, "effect", "syrup drop.mp3"},
        {155.817, "effect_stop", "syrup drop.mp3"},
        {156.117, "effect", "object entry.mp3"},
        {158.200, "effect_stop", "Pour some chocolate syrup.mp3"},
        {158.200, "effect", "Now pour somemilk.mp3"},
        {158.200, "effect", "Tap button.mp3"},
        {159.500, "effect_stop", "Now pour somemilk.mp3"},
        {159.500, "effect", "Add some sugar.mp3"},
        {159.500, "effect", "Tap button.mp3"},
        {159.700, "effect", "milk pour.mp3"},
        {160.000, "effect", "sugar pour.mp3"},
        {161.333, "effect_stop", "sugar pour.mp3"},
        {162.550, "effect_stop", "Add some sugar.mp3"},
        {162.550, "effect", "Choose the blender you like.mp3"},
        {163.050, "effect", "pop up Window open.mp3"},
        {163.450, "effect_stop", "pop up Window open.mp3"},
        {164.500, "effect", "Tap button.mp3"},
        {165.100, "effect", "pop up Window close.mp3"},
        {165.733, "effect_stop", "pop up Window close.mp3"},
        {168.700, "effect", "Tap button.mp3"},
        {168.800, "effect", "blender.mp3 (loop)"},
        {171.283, "effect_stop", "Choose the blender you like.mp3"},
        {171.283, "effect", "Blend it well.mp3"},
        {173.000, "effect_stop", "blender.mp3"},
        {173.400, "effect", "object entry.mp3"},
        {173.717, "effect_stop", "object entry.mp3"},
        {173.717, "effect_stop", "Blend it well.mp3"},
        {173.717, "effect", "Deep the donut into the mixture of sweet frosting.mp3"},
        {174.500, "effect", "Tap button.mp3"},
        {175.500, "effect", "Donut dip in chocolate.mp3"},
        {175.933, "effect_stop", "Donut dip in chocolate.mp3"},
        // The next button: the decoration through a 0.6 s fade.
        {179.500, "effects_stop_all", ""},
        {179.500, "effect", "other button.mp3"},
        {180.100, "effects_stop_all", ""},
        {180.100, "java", "sendScreen [\"NibbleMidwayFeast : Phase2_Part6\"]"},
        {180.100, "java", "mainScreenFalse"},
        {180.117, "transition", "fade 0.6"},
        {180.733, "scene", "Phase2_Part6"},
        {181.117, "effect", "Add your favourite icing on the donut.mp3"},
        // Decoration: icing painted, toppings from two tabs, two pieces, two stickers.
        {181.500, "effect", "tap selection from panel.mp3"},
        {182.100, "effect", "Welldone.mp3"},
        {182.100, "effect", "Icing cream Put rub.mp3"},
        {182.300, "effect_stop", "Icing cream Put rub.mp3"},
        {182.800, "effect_stop", "Welldone.mp3"},
        {182.800, "effect", "Choose your flavour.mp3"},
        {182.800, "effect", "other button.mp3"},
        {183.050, "effect", "object entry.mp3"},
        {183.500, "effect", "tap selection from panel.mp3"},
        {183.500, "effect_stop", "Icing cream Put rub.mp3"},
        {184.100, "effect", "Icing cream Put rub.mp3"},
        {184.300, "effect_stop", "Icing cream Put rub.mp3"},
        {184.800, "effect", "Tap button.mp3"},
        {184.800, "effect_stop", "Icing cream Put rub.mp3"},
        {185.300, "effect", "tap selection from panel.mp3"},
        {185.300, "effect_stop", "Icing cream Put rub.mp3"},
        {185.900, "effect", "Icing cream Put rub.mp3"},
        {186.000, "effect_stop", "Icing cream Put rub.mp3"},
        {186.500, "effect_stop", "Choose your flavour.mp3"},
        {186.500, "effect", "Add your favourite toppings.mp3"},
        {186.500, "effect", "other button.mp3"},
        {186.750, "effect", "object entry.mp3"},
        {187.200, "effect", "tap selection from panel.mp3"},
        {187.700, "effect", "Decoration put.mp3"},
        {188.000, "effect", "Decoration put.mp3"},
        {188.000, "effect", "Welldone.mp3"},
        {188.500, "effect_stop", "Welldone.mp3"},
        {188.500, "effect", "You can make it more intresting.mp3"},
        {188.500, "effect", "other button.mp3"},
        {188.750, "effect", "object entry.mp3"},
        {189.200, "effects_stop_all", ""},
        {189.200, "effect", "Hmm this looks yummy.mp3"},
        {189.200, "java", "adhide"},
        {189.200, "effect", "tap selection from panel.mp3"},
        {189.800, "effect_stop", "Hmm this looks yummy.mp3"},
        {189.800, "effect", "You can make it more intresting.mp3"},
        {189.800, "effect", "other button.mp3"},
        {190.050, "effect", "object entry.mp3"},
        {190.500, "java", "adhide"},
        {190.500, "effect", "tap selection from panel.mp3"},
        // The end popup; eat: confetti, the photo at 9.5 s, 19 bites, the well-done overlay.
        {191.000, "effect", "other button.mp3"},
        {193.500, "effect", "other button.mp3"},
        {194.000, "effect", "Level Complete particle.mp3"},
        {198.500, "effect_stop", "Level Complete particle.mp3"},
        {203.000, "file", "savedIMG1.png"},
        {203.000, "file", "FinalfullImage.png"},
        {203.000, "file", "itemImage_0.png"},
        {203.000, "effect_stop", "You can make it more intresting.mp3"},
        {203.000, "effect", "Are you hungry than tap on it.mp3"},
        {203.000, "effect", "object entry.mp3"},
        {204.600, "effect", "Tap to eat.mp3"},
        {204.850, "effect", "Tap to eat.mp3"},
        {205.100, "effect", "Tap to eat.mp3"},
        {205.350, "effect", "Tap to eat.mp3"},
        {205.600, "effect", "Tap to eat.mp3"},
        {205.850, "effect", "Tap to eat.mp3"},
        {206.100, "effect", "Tap to eat.mp3"},
        {206.350, "effect", "Tap to eat.mp3"},
        {206.600, "effect", "Tap to eat.mp3"},
        {206.850, "effect", "Tap to eat.mp3"},
        {207.100, "effect", "Tap to eat.mp3"},
        {207.200, "effect", "object entry.mp3"},
        {207.350, "effect", "Tap to eat.mp3"},
        {207.600, "effect", "Tap to eat.mp3"},
        {207.850, "effect", "Tap to eat.mp3"},
        {208.100, "effect", "Tap to eat.mp3"},
        {208.350, "effect", "Tap to eat.mp3"},
        {208.600, "effect", "Tap to eat.mp3"},
        {208.850, "effect", "Tap to eat.mp3"},
        {209.100, "effect", "Tap to eat.mp3"},
        {209.100, "java", "sendScreen [\"tinytumblecrechesroom : welldone\"]"},
        {209.100, "java", "mainScreenFalse"},
        {209.100, "effect", "Well-done.mp3"},
        {209.100, "effect", "Excellent!! Donuts are looking too good for the party. Well Done.mp3"},
        // Its Levels button: the interstitial and the level select.
        {212.000, "effects_stop_all", ""},
        {212.000, "effect", "other button.mp3"},
        {212.300, "java", "showInterstitialAd"},
        {212.300, "java", "sendScreen [\"NibbleMidwayFeast : Level_screen\"]"},
        {212.300, "java", "mainScreenFalse"},
        {212.300, "effects_stop_all", ""},
        {212.300, "music", "level screen.mp3"},
        {212.300, "java", "mainScreenFalse"},
        {212.317, "transition", "fade 0.1"},
        {212.433, "scene", "Level_screen"},
        {213.317, "java", "adshow"},
    };
    // whatOf needs the map as well as the line, so the lambda wraps it into a function of one
    // argument. Capturing by reference is enough, as files outlives the call. This call must stay
    // after the loop, when both seen and files are complete.
    expectLines(seen, expected, [&files](const nlohmann::json& j) { return whatOf(j, files); });

    // Compares order and number, and reaches back to the launch that the 10 s cut leaves out.
    // Level_screen is there twice, on the way in and after the level. The well-done overlay has no
    // entry, just as its sendScreen row at 209.100 has no scene row. The parentheses around the
    // vector are needed because the preprocessor would otherwise split the macro's arguments at
    // the commas between the braces.
    EXPECT_EQ(run.layersSeen,
              (std::vector<std::string>{"SplashScreen", "MainScreen", "Level_screen",
                                        "IntroductionScreen", "Phase2_Part1", "Phase2_Part2",
                                        "Phase2_Part3", "Phase2_Part4", "Phase2_Part5",
                                        "Phase2_Part6", "Level_screen"}));
    const Host::EndState& end = run.end;
    EXPECT_EQ(end.runningLayer, "Level_screen");
    // The two counts are compared with each other and not with a fixed number, so the level select
    // can gain or lose a node without a change here. A node kept alive outside the scene would
    // make the first count the larger.
    EXPECT_EQ(end.liveNodes, end.sceneNodes);
    // Zero nodes may outlast the teardown. One retained and not released during the six scenes
    // would show up here even if the whole timetable matched.
    EXPECT_EQ(end.liveAfterTeardown, 0);
    EXPECT_EQ(run.jvmMessages.find("WARNING"), std::string::npos) << run.jvmMessages;
}

// The landing spots, praise voices and bite brushes are drawn from the seeded source: one
// seed, one trace, line for line.
TEST(DonutPlaythroughTest, TwoRunsWithOneSeedGiveOneTrace) {
    // Each run gets a folder of its own, because the level writes files such as savedIMG1.png. In
    // a shared folder the second run would start among the first one's files and the two would not
    // begin alike.
    TempFolder one, two;
    const ScriptRun first = runScript("donut.txt", donutOptions(one));
    // runScript is called directly here, not through play, so that ASSERT can end the test:
    // comparing the trace of a failed run would only bury the real error.
    ASSERT_EQ(first.exitCode, 0) << first.error;
    const ScriptRun second = runScript("donut.txt", donutOptions(two));
    ASSERT_EQ(second.exitCode, 0) << second.error;
    // Compares the lines as written, with no tolerance on times and no filter. It therefore also
    // covers the first 10 s and the kinds of event that the first test drops.
    EXPECT_EQ(first.traceLines, second.traceLines);
    // Equal traces alone would also come from two runs that broke off at the same point, so the
    // layer the second run ended on is checked as well.
    EXPECT_EQ(second.end.runningLayer, "Level_screen");
}
