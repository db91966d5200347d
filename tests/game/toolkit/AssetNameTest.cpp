/*
 * Checks that picture names are built printf-style from a format and integers, negative ones
 * included, and are capped at 255 characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolkit/AssetName.h"

TEST(AssetNameTest, NumbersFillTheFormatAndLongNamesAreCut) {
    EXPECT_EQ(assetName("ph2_eatBrush_%d.png", 3), "ph2_eatBrush_3.png");
    EXPECT_EQ(assetName("ph1_part2_Useitem_%d_%d.png", 4, 12), "ph1_part2_Useitem_4_12.png");
    EXPECT_EQ(assetName("itemImage_%d.png", -1), "itemImage_-1.png");
    // The filled name would have 301 characters, so the cut drops the digit and 45 letters.
    const std::string longFormat = std::string(300, 'a') + "%d";
    EXPECT_EQ(assetName(longFormat.c_str(), 1), std::string(255, 'a'));
}
