#include <gtest/gtest.h>

#include "engine/render/LabelLayout.h"

namespace eng {
namespace {

using Lines = std::vector<std::string>;

TEST(LabelLayoutTest, SizeModelWithoutDimensions) {
    struct Case {
        const char* text;
        float size;
        Size expected;
    };
    // The widest line sets the width and the line count sets the height: "a\nbb\nccc" at size 10
    // is 3 × 6 = 18 wide and 3 × 12 = 36 high.
    const Case cases[] = {
        {"abc", 10, {18, 12}},
        {"a\nbb\nccc", 10, {18, 36}},
        {"\xC3\xA9t\xC3\xA9", 10, {18, 12}},  // three characters in five bytes
        {"", 50, {0, 0}},
        {"20", 30, {36, 36}},
    };
    for (const Case& c : cases) {
        auto r = LabelLayout::layout(c.text, c.size, Size::ZERO, LabelOverflow::NONE);
        EXPECT_FLOAT_EQ(r.contentSize.width, c.expected.width) << c.text;
        EXPECT_FLOAT_EQ(r.contentSize.height, c.expected.height) << c.text;
        EXPECT_TRUE(r.fits);
    }
}

TEST(LabelLayoutTest, WrapsAtSpacesAndBreaksLongWords) {
    struct Case {
        const char* text;
        float width;
        Lines lines;
        bool broken;
    };
    // Size 10: 6 points per character.
    const Case cases[] = {
        {"aaa bbb ccc", 45, {"aaa bbb", "ccc"}, false},
        {"aaa   bbb", 30, {"aaa", "bbb"}, false},
        {"abcdefghij", 30, {"abcde", "fghij"}, true},
        {"ab\n\ncd", 100, {"ab", "", "cd"}, false},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 12, {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}, true},
    };
    for (const Case& c : cases) {
        bool broken = false;
        EXPECT_EQ(LabelLayout::wrap(c.text, 10, c.width, &broken), c.lines) << c.text;
        EXPECT_EQ(broken, c.broken) << c.text;
    }
}

TEST(LabelLayoutTest, DimensionsGiveTheContentSize) {
    auto boxed = LabelLayout::layout("aaa bbb ccc", 10, Size(45, 100), LabelOverflow::NONE);
    EXPECT_EQ(boxed.contentSize, Size(45, 100));
    // Two lines at size 10 are 24 high. RESIZE_HEIGHT, or a height of 0, takes that height;
    // otherwise the given box is reported even if the text is taller.
    auto resize = LabelLayout::layout("aaa bbb ccc", 10, Size(45, 100), LabelOverflow::RESIZE_HEIGHT);
    EXPECT_EQ(resize.contentSize, Size(45, 24));
    auto widthOnly = LabelLayout::layout("aaa bbb ccc", 10, Size(45, 0), LabelOverflow::NONE);
    EXPECT_EQ(widthOnly.contentSize, Size(45, 24));
    auto tooTall = LabelLayout::layout("aaa bbb ccc", 10, Size(45, 20), LabelOverflow::CLAMP);
    EXPECT_EQ(tooTall.contentSize, Size(45, 20));
    EXPECT_FALSE(tooTall.fits);
}

TEST(LabelLayoutTest, ShrinkFindsTheLargestWholeSizeThatFits) {
    struct Case {
        const char* text;
        float size;
        Size box;
    };
    const Case cases[] = {
        {"Excellent!! Donuts are looking too good for the party. Well Done.", 50, {400, 150}},
        {"level failed", 50, {200, 60}},
        {"Superb", 80, {100, 0}},  // width only: the word must not break
    };
    for (const Case& c : cases) {
        auto r = LabelLayout::layout(c.text, c.size, c.box, LabelOverflow::SHRINK);
        EXPECT_LT(r.fontSize, c.size) << c.text;
        EXPECT_TRUE(r.fits) << c.text;
        for (const std::string& line : r.lines) EXPECT_LE(LabelLayout::lineWidth(line, r.fontSize), c.box.width);
        if (c.box.height > 0) {
            EXPECT_LE(r.textSize.height, c.box.height) << c.text;
        }
        // One size larger must fail, which proves that the result is the largest. "Superb" at 27
        // is 97.2 wide; at 28 it is 100.8 and would break in a box of 100.
        EXPECT_FALSE(LabelLayout::layout(c.text, r.fontSize + 1, c.box, LabelOverflow::NONE).fits) << c.text;
        EXPECT_EQ(r.contentSize.width, c.box.width);
    }
    // Shrinking never enlarges: text with room to spare keeps the size asked for.
    auto roomy = LabelLayout::layout("fits", 20, Size(400, 100), LabelOverflow::SHRINK);
    EXPECT_EQ(roomy.fontSize, 20);
}

}  // namespace
}  // namespace eng
