/*
 * Gives each cotton-candy test the same starting point: the base fixture is set up, choices and
 * finished items are cleared, and the image files and one particle file are generated under the
 * names listed here. Sizes matter because hit areas follow from them, and the flat colours give
 * pixel checks known values. A test that needs another size or colour can write its own file after
 * this SetUp has run.
 */
#pragma once

// What the cotton-candy tests share: the chains' fixture with solid pictures of chosen sizes
// for everything the two scenes hit, and the chain's choices reset.

#include <string>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "levels/cotton_candy/CottonCandyChoices.h"
#include "tests/game/levels/chain/ChainTestKit.h"
#include "tests/support/EmitterPlist.h"
#include "toolkit/FinishedItemStore.h"

namespace cc {

// All are fully opaque. Below, red marks the sticks, blue the candy on a stick, green the use
// items and eating brushes, grey the background, and white the 1111 candy and the cutting part.
const eng::Color4B kRed(255, 0, 0, 255);
const eng::Color4B kBlue(0, 0, 255, 255);
const eng::Color4B kGreen(0, 255, 0, 255);
const eng::Color4B kGrey(90, 90, 90, 255);
const eng::Color4B kWhite(255, 255, 255, 255);

class CottonCandyFixture : public chain::ChainFixture {
protected:
    // The base SetUp has to come first, since the resets and file helpers below build on the
    // fixture. The two resets keep one test's choices and finished items from reaching the next.
    void SetUp() override {
        ChainFixture::SetUp();
        resetCottonCandyChoices();
        resetItemDone();
        // Each entry is a file name with its width and height in pixels, so {"CommonPanel.png",
        // {700, 150}} becomes a picture 700 wide and 150 high.
        const std::pair<const char*, std::pair<int, int>> sizes[] = {
            {"next.png", {100, 100}},
            {"common_round_img.png", {200, 200}},
            {"ph1_part1_selectionitem_1.png", {150, 150}},
            {"ph1_part1_selectionitem_2.png", {150, 150}},
            {"ph2_Machine1_butn.png", {80, 80}},
            {"ph1_part1_Machin2_butn.png", {80, 80}},
            {"machine1_off.png", {80, 80}},
            {"machine2_off-2.png", {80, 80}},
            {"ph1_part1spoon.png", {100, 60}},
            {"CommonPanel.png", {700, 150}},
            {"CommonPanel_Next.png", {60, 60}},
            {"CommonPanel_Previous.png", {60, 60}},
            {"CommonSelectedItem.png", {20, 20}},
            {"img_eat.png", {150, 100}},
            {"img_gift.png", {150, 100}},
            {"stiker_frame.png", {120, 120}},
            {"setting_close.png", {30, 30}},
            {"setting_update.png", {30, 30}},
        };
        for (const auto& [file, size] : sizes) picture(file, size.first, size.second);
        for (int i = 1; i <= 8; ++i) {
            picture("ph2_ScrollInItem_" + std::to_string(i) + ".png", 120, 150);
            picture("ph2_IconScroll_" + std::to_string(i) + ".png", 80, 80);
        }
        // Each stick number has two files: a tall 20 x 300 stick in plain red and an 80 x 120
        // thumbnail.
        for (int n = 1; n <= 15; ++n) {
            solid("Ph1_Part1_StickUse_" + std::to_string(n) + ".png", 20, 300, kRed);
            picture("Ph1_Part1_StickThumb_" + std::to_string(n) + ".png", 80, 120);
        }
        for (int f = 1; f <= 8; ++f)
            solid("ph1_part1_cottoncon_onstick_" + std::to_string(f) + ".png", 160, 120, kBlue);
        // White instead of the blue used for frames 1 to 8, so this picture can be told apart from
        // them by colour.
        solid("ph1_part1_cottoncon_onstick_1111.png", 160, 120, kWhite);
        solid("ph1_bg.png", 768, 1024, kGrey);
        for (int panel : {3, 4})
            for (int n = 1; n <= 8; ++n)
                picture("ph2_part6_DecorationPanel" + std::to_string(panel) + "_" +
                            std::to_string(n) + ".png",
                        80, 80);
        // Panels 3 and 4 with 12 items each give 24 suffixes and so 48 files.
        for (int panel : {3, 4})
            for (int n = 1; n <= 12; ++n) {
                // Shared by both files of an item: panel 4, item 12 gives "4_12.png", which ends
                // the name of the 80 x 80 panel picture and of the 100 x 100 green one.
                const std::string suffix = std::to_string(panel) + "_" + std::to_string(n) + ".png";
                picture("ph1_part2_panelitem_" + suffix, 80, 80);
                solid("ph1_part2_Useitem_" + suffix, 100, 100, kGreen);
            }
        for (int b = 1; b <= 3; ++b)
            solid("ph2_eatBrush_" + std::to_string(b) + ".png", 30, 30, kGreen);
        solid("phase2_cuttingpart.png", 200, 400, kWhite);
        // The jars' sparkle: an endless small emitter.
        writeFile("horse.plist", emitterPlist(-1, 10, 0.2, 20, ""));
    }
};

}  // namespace cc
