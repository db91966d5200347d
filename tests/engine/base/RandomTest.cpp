#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Random.h"

using eng::Random;

// Scripted values come first, in order, through every way of drawing; then the generator
// goes on exactly where it stood, as if the script had not been there.
TEST(RandomScript, ScriptedValuesComeFirstThenTheGeneratorGoesOn) {
    Random::seed(5);
    const uint32_t first = eng::arc4random();
    const uint32_t second = eng::arc4random();

    Random::seed(5);
    Random::script({7, 4000000000u, 12});
    EXPECT_EQ(Random::scriptedLeft(), 3u);
    EXPECT_EQ(eng::arc4random(), 7u);
    EXPECT_EQ(eng::arc4random() % 5, 4000000000u % 5);
    EXPECT_EQ(eng::arc4random_uniform(5), 2u);  // 12 lies above the bias cut, so 12 % 5
    EXPECT_EQ(Random::scriptedLeft(), 0u);
    EXPECT_EQ(eng::arc4random(), first);
    EXPECT_EQ(eng::arc4random(), second);
}

// A new script replaces what is left of the old one; a new seed drops it.
TEST(RandomScript, ANewScriptReplacesTheOldAndASeedDropsIt) {
    Random::seed(9);
    const uint32_t first = eng::arc4random();

    Random::seed(9);
    Random::script({1, 2, 3});
    EXPECT_EQ(eng::arc4random(), 1u);
    Random::script({50});
    EXPECT_EQ(eng::arc4random(), 50u);
    Random::script({60, 70});
    Random::seed(9);
    EXPECT_EQ(Random::scriptedLeft(), 0u);
    EXPECT_EQ(eng::arc4random(), first);
}
