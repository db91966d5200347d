#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/HostTestKit.h"

// Level 3 played in pg_host from the level select to its end, by eating and by gift, on the
// default window with the placeholder pictures (host/scripts/cotton_candy_*.txt).

namespace {

// Runs the script in pg_host; the trace's lines.
std::vector<std::string> play(const TempFolder& dir, const char* script, const std::string& trace) {
    dir.write("assets/.keep", "");
    const ChildScriptRun run =
        runScriptInChild(dir, script, trace, {"--assets", dir.path() + "assets", "--seed", "1"});
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    return run.traceLines;
}

// Up to the end popup both plays are the same.
const std::vector<ExpectedLine>& untilThePopup() {
    static const std::vector<ExpectedLine> lines = {
        // The shell: menu, play, the level select, level 3 and its introduction.
        {0.000, "scene", "SplashScreen"},
        {1.017, "scene", "MainScreen"},
        {1.517, "effect", "MIDWAY JAMBOREE NIBBLE FEAST.mp3"},
        {3.000, "effect", "other button.mp3"},
        {3.000, "effect", "PARTICLE 1.mp3"},
        {3.000, "effect", "PARTICLE 1.mp3"},
        {3.500, "effects_stop_all", ""},
        {3.517, "transition", "fade 0.5"},
        {4.033, "scene", "Level_screen"},
        {7.000, "effect", "other button.mp3"},
        {7.200, "effect", "PARTICLE 1.mp3"},
        {7.317, "transition", "round_fade 1"},
        {8.317, "effect", "COTTON CANDY_intro_1.mp3"},
        {8.333, "scene", "IntroductionScreen"},
        // OK: the machine scene through the iris wipe; the choice popup and its voices.
        {10.000, "effects_stop_all", ""},
        {10.000, "effect", "other button.mp3"},
        {10.317, "transition", "round_fade 1"},
        {10.717, "effect", "pop up Window open.mp3"},
        {11.317, "effect", "Choose your favourite cotton candy machine.mp3"},
        {11.333, "scene", "Phase1_Part1"},
        {12.000, "effect", "Tap button.mp3"},
        {12.000, "effect",
         "A delicious cotton candy can make your day lets start it by adding sparkling sugar.mp3"},
        {12.600, "effect", "pop up Window close.mp3"},
        // Round 1: switch, flavour (scoop after 1.2 s, the voice cut once), spoon, pour.
        {14.500, "effect", "cotton machine on off.mp3"},
        {14.500, "effect", "Cotton candy machine.mp3 (loop)"},
        {14.500, "effect",
         "Wow so many amazing flavours which one will you prefer to go first.mp3"},
        {16.500, "effect", "open box.mp3"},
        {17.700, "effect", "spoon scoop.mp3"},
        {19.000, "effect", "Tap button.mp3"},
        {20.300, "effect", "flavour add in machine.mp3"},
        // Next: the stick panel; a stick; next: the stick over the bowl; the stir.
        {22.500, "effect", "other button.mp3"},
        {22.500, "effect", "choose a nice stick.mp3"},
        {25.000, "effect", "tap selection from panel.mp3"},
        {25.000, "effect", "great.mp3"},
        {25.500, "effect", "other button.mp3"},
        {28.000, "effect", "Keep stiring the stick till its nice and smooth.mp3"},
        {28.000, "effect", "Tap button.mp3"},
        // Next: the stick out, the machine reset (its loop stops), "switch it on" 1 s later.
        {29.500, "effect", "other button.mp3"},
        {30.500, "effect", "switch it on.mp3"},
        {32.000, "effect", "cotton machine on off.mp3"},
        {32.000, "effect", "Cotton candy machine.mp3 (loop)"},
        {32.000, "effect", "Add another flavour into machine.mp3"},
        {34.000, "effect", "open box.mp3"},
        {35.200, "effect", "spoon scoop.mp3"},
        {36.500, "effect", "Tap button.mp3"},
        {37.800, "effect", "flavour add in machine.mp3"},
        {40.000, "effect", "other button.mp3"},
        {40.000, "effect", "Stir it again.mp3"},
        {42.500, "effect", "Tap button.mp3"},
        {44.000, "effect", "other button.mp3"},
        {45.000, "effect", "switch it on.mp3"},
        // Round 3: the pour voice at the pick-up, the last stir voice, next leaves.
        {46.500, "effect", "cotton machine on off.mp3"},
        {46.500, "effect", "Cotton candy machine.mp3 (loop)"},
        {46.500, "effect", "Now choose the last flavour for the cotton candy.mp3"},
        {48.500, "effect", "open box.mp3"},
        {49.700, "effect", "spoon scoop.mp3"},
        {51.000, "effect", "Pour it into the machine.mp3"},
        {51.000, "effect", "Tap button.mp3"},
        {52.300, "effect", "flavour add in machine.mp3"},
        {54.500, "effect", "other button.mp3"},
        {57.000, "effect", "stir it again till its completely made.mp3"},
        {57.000, "effect", "Tap button.mp3"},
        // The squash, UINevigate and a 0.6 s fade into the wrap scene (voice after 0.65 s).
        {58.500, "effects_stop_all", ""},
        {58.500, "effect", "other button.mp3"},
        {59.100, "effects_stop_all", ""},
        {59.117, "transition", "fade 0.6"},
        {59.733, "scene", "Phase1_Part2"},
        {59.767, "effect", "To make it more intresting add some sprinklers.mp3"},
        // Sprinkles, stickers, bag, bow (stage voices, panels rising), the popup.
        {61.000, "effect", "tap selection from panel.mp3"},
        {61.500, "effect", "Decoration put.mp3"},
        {62.000, "effect", "Wonderful.mp3"},
        {62.000, "effect", "Decoration put.mp3"},
        {62.500, "effect", "customers wants candy select your favourite candy.mp3"},
        {62.500, "effect", "other button.mp3"},
        {62.750, "effect", "object entry.mp3"},
        {63.500, "effect", "tap selection from panel.mp3"},
        {64.500, "effect", "choose a beautiful bag.mp3"},
        {64.500, "effect", "other button.mp3"},
        {64.750, "effect", "object entry.mp3"},
        {65.500, "effect", "tap selection from panel.mp3"},
        {66.000, "effect", "Can you pick a nice bow which goes with this.mp3"},
        {66.000, "effect", "other button.mp3"},
        {66.250, "effect", "object entry.mp3"},
        {67.000, "effect", "tap selection from panel.mp3"},
        {67.500, "effect", "other button.mp3"},
    };
    return lines;
}

void expectTrace(const std::vector<std::string>& lines, const std::vector<ExpectedLine>& ending) {
    std::vector<ExpectedLine> expected = untilThePopup();
    expected.insert(expected.end(), ending.begin(), ending.end());
    const auto seen =
        only(parseTrace(lines), {"scene", "transition", "effect", "effects_stop_all", "file"});
    expectLines(seen, expected, whatWithLoop);
}

}  // namespace

// Eat: the label, the photo 3 s after the tap, the wrap off, 19 bites, the well-done overlay
// of level 3 with its praise.
TEST(CottonCandyPlaythroughTest, ToTheEndByEating) {
    TempFolder dir;
    const auto lines = play(dir, "cotton_candy_eat.txt", "eat.jsonl");
    expectTrace(
        lines,
        {
            {70.000, "effects_stop_all", ""},
            {70.000, "effect", "other button.mp3"},
            {70.000, "effect", "object entry.mp3"},
            {70.000, "effect", "Are you hungry than tap on it.mp3"},
            {72.300, "effect", "object entry.mp3"},
            {73.000, "file", "savedIMG1.png"},
            {73.000, "file", "FinalfullImage.png"},
            {73.000, "file", "itemImage_0.png"},
            {73.500, "effect", "Remove Plastic bag tap.mp3"},
            {74.000, "effect", "Tap to eat.mp3"},
            {74.250, "effect", "Tap to eat.mp3"},
            {74.500, "effect", "Tap to eat.mp3"},
            {74.750, "effect", "Tap to eat.mp3"},
            {75.000, "effect", "Tap to eat.mp3"},
            {75.250, "effect", "Tap to eat.mp3"},
            {75.500, "effect", "Tap to eat.mp3"},
            {75.750, "effect", "Tap to eat.mp3"},
            {76.000, "effect", "Tap to eat.mp3"},
            {76.250, "effect", "Tap to eat.mp3"},
            {76.500, "effect", "Tap to eat.mp3"},
            {76.750, "effect", "Tap to eat.mp3"},
            {77.000, "effect", "Tap to eat.mp3"},
            {77.250, "effect", "Tap to eat.mp3"},
            {77.500, "effect", "Tap to eat.mp3"},
            {77.750, "effect", "Tap to eat.mp3"},
            {78.000, "effect", "Tap to eat.mp3"},
            {78.250, "effect", "Tap to eat.mp3"},
            {78.500, "effect", "Tap to eat.mp3"},
            {78.500, "effect", "Well-done.mp3"},
            {78.500, "effect",
             "Oh yummy!! You have made a perfect cotton candy for the nibble midway feast.mp3"},
        });
}

// Gift: the photo at once, the gift button's 1 s move, a 0.5 s fade into the gift box, its
// five steps played through, and out to the level select.
TEST(CottonCandyPlaythroughTest, ToTheEndByGift) {
    TempFolder dir;
    const auto lines = play(dir, "cotton_candy_gift.txt", "gift.jsonl");
    expectTrace(lines, {
                           {70.000, "file", "savedIMG1.png"},
                           {70.000, "file", "FinalfullImage.png"},
                           {70.000, "file", "itemImage_0.png"},
                           {70.000, "effect", "other button.mp3"},
                           {71.017, "transition", "fade 0.5"},
                           {71.517, "effect", "tool entry.mp3"},
                           {71.517, "effect", "Let's put it in a Gift Box.mp3"},
                           {71.533, "scene", "BoxView"},
                           // Packed into the box; design 6 from the second page.
                           {73.533, "effect", "Tap button.mp3"},
                           {73.617, "effect", "put tap.mp3"},
                           {74.117, "effect", "PARTICLE 1.mp3"},
                           {74.617, "effect", "tool entry.mp3"},
                           {76.617, "effect", "other button.mp3"},
                           {78.617, "effect", "Tap button.mp3"},
                           {78.617, "effect", "PARTICLE 1.mp3"},
                           {80.617, "effect", "other button.mp3"},
                           // Four wrap taps.
                           {81.217, "effect", "tool entry.mp3"},
                           {81.217, "effect", "Let's wrape it up for her.mp3"},
                           {82.617, "effect", "Tap button.mp3"},
                           {82.617, "effect", "PARTICLE 1.mp3"},
                           {83.617, "effect", "Tap button.mp3"},
                           {83.617, "effect", "PARTICLE 1.mp3"},
                           {84.617, "effect", "Tap button.mp3"},
                           {84.617, "effect", "PARTICLE 1.mp3"},
                           {85.617, "effect", "Tap button.mp3"},
                           {85.617, "effect", "PARTICLE 1.mp3"},
                           // The bow, then the clip art, each carried onto the gift.
                           {88.617, "effect", "other button.mp3"},
                           {89.217, "effect", "tool entry.mp3"},
                           {90.617, "effect", "Tap button.mp3"},
                           {90.617, "effect", "PARTICLE 1.mp3"},
                           {92.617, "effect", "Tap button.mp3"},
                           {92.700, "effect", "put tap.mp3"},
                           {94.700, "effect", "other button.mp3"},
                           {95.300, "effect", "tool entry.mp3"},
                           {96.700, "effect", "Tap button.mp3"},
                           {96.700, "effect", "Yup,She liked that.mp3"},
                           {96.700, "effect", "PARTICLE 1.mp3"},
                           {98.700, "effect", "Tap button.mp3"},
                           {98.783, "effect", "put tap.mp3"},
                           // The finish, then the level-done button to the level select.
                           {100.783, "effect", "other button.mp3"},
                           {101.383, "effects_stop_all", ""},
                           {102.783, "effects_stop_all", ""},
                           {102.783, "transition", "fade 0.1"},
                           {102.900, "scene", "Level_screen"},
                       });
}

// One seed, one trace, byte for byte.
TEST(CottonCandyPlaythroughTest, TwoRunsWithOneSeedGiveTheSameTrace) {
    TempFolder dir;
    const auto first = play(dir, "cotton_candy_eat.txt", "first.jsonl");
    const auto second = play(dir, "cotton_candy_eat.txt", "second.jsonl");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}
