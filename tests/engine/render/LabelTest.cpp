/*
 * Checks that Label passes its font, size and text changes on to the layout and reports the
 * results consistently. Labels are created from a font file or a system font, changed through
 * their setters, and then read back through their sizes and lines. The fixture supplies the asset
 * directory and a log that can be cleared and counted. Text measures follow the fixed size model,
 * so a font file here needs no real font data.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/draw/Renderer.h"
#include "engine/render/Label.h"
#include "tests/support/EngineFixture.h"

namespace eng {
namespace {

using LabelTest = EngineFixture;

TEST_F(LabelTest, TheSystemFontSizeSetterChangesTheSizeInUse) {
    writeFile("Cleopatr_0.ttf", "font bytes");
    Label* boxed = Label::createWithTTF("", "Cleopatr_0.ttf", 50, Size(400, 500), TextHAlignment::LEFT);
    boxed->setString("Excellent! You have made a perfect snow cone for the party.");
    boxed->setSystemFontSize(37);
    EXPECT_EQ(boxed->getSystemFontSize(), 37);
    EXPECT_EQ(boxed->getRenderingFontSize(), 37);
    EXPECT_EQ(boxed->getTTFConfig().fontSize, 37);
    EXPECT_EQ(boxed->getContentSize(), Size(400, 500));

    Label* free = Label::createWithSystemFont("abcd", "Arial", 50);
    EXPECT_FLOAT_EQ(free->getContentSize().width, 120);  // 4 × 0.6 × 50
    EXPECT_FLOAT_EQ(free->getContentSize().height, 60);  // 1.2 × 50
    free->setSystemFontSize(20);
    EXPECT_FLOAT_EQ(free->getContentSize().width, 48);
    EXPECT_FLOAT_EQ(free->getContentSize().height, 24);
    // Switching to a font file also replaces the size: 4 × 0.6 × 10 = 24.
    free->setTTFConfig(TTFConfig("Cleopatr_0.ttf", 10));
    EXPECT_FLOAT_EQ(free->getContentSize().width, 24);
}

TEST_F(LabelTest, AMissingFontFileIsLoggedOnceAndTheLabelWorks) {
    clearLog();
    Label* label = Label::createWithTTF("20", "fonts/Impact.ttf", 30);
    ASSERT_NE(label, nullptr);
    // Twenty text changes follow the failed load, and none of them may log the missing file again.
    for (int i = 19; i >= 0; --i) label->setString(std::to_string(i));
    EXPECT_EQ(logCount("fonts/Impact.ttf"), 1u);
    EXPECT_EQ(label->getString(), "0");
    // One character at size 30 is 18 wide, so the label still measures its text without the font.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 18);
    EXPECT_EQ(label->getFontFullPath(), "");

    writeFile("fonts/GROBOLD.ttf", "font bytes");
    clearLog();
    Label* found = Label::createWithTTF("level failed", "fonts/GROBOLD.ttf", 50);
    EXPECT_EQ(logLines().size(), 0u);
    EXPECT_EQ(found->getFontFullPath(), assetDir() + "fonts/GROBOLD.ttf");
}

TEST_F(LabelTest, ShrinkMakesTheTextFitItsDimensions) {
    Label* label = Label::createWithSystemFont(
        "Oh yummy!! You have made a perfect cotton candy for the nibble midway feast.", "Arial", 50,
        Size(300, 200));
    // At size 50 a line is 60 high, so the box of 200 has room for three lines and this text needs
    // more. That makes shrinking necessary below.
    EXPECT_GT(static_cast<float>(label->getStringNumLines()) * 1.2f * 50, 200);
    label->setOverflow(Label::Overflow::SHRINK);
    float used = label->getRenderingFontSize();
    EXPECT_LT(used, 50);
    EXPECT_EQ(label->getSystemFontSize(), 50);  // the asked size is kept
    EXPECT_LE(static_cast<float>(label->getStringNumLines()) * 1.2f * used, 200);
    for (const std::string& line : label->getLines()) EXPECT_LE(LabelLayout::lineWidth(line, used), 300);
    EXPECT_EQ(label->getContentSize(), Size(300, 200));
    // Each new text starts again from the asked size, so an earlier shrink does not stick.
    label->setString("ok");
    EXPECT_EQ(label->getRenderingFontSize(), 50);
}

TEST_F(LabelTest, DrawsNothing) {
    Label* label = Label::createWithSystemFont("visible text", "Arial", 20);
    label->setPosition(Vec2(32, 32));
    label->enableOutline(Color4B(255, 0, 0, 255), 1);
    label->enableShadow(Color4B::BLACK, Size(1, 1), 1);
    // The target is not cleared first: the check relies on its pixels starting as zero bytes.
    // Outline and shadow are switched on to show that they leave no pixels either.
    Renderer target(64, 64);
    label->visit(target, AffineTransform::IDENTITY);
    EXPECT_TRUE(std::all_of(target.pixels().begin(), target.pixels().end(), [](uint8_t v) { return v == 0; }));
}

}  // namespace
}  // namespace eng
