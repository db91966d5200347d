#include <gtest/gtest.h>

#include <string>

#include "DecorationFixture.h"
#include "engine/core/TransitionFade.h"
#include "levels/gift_box/BoxView.h"
#include "shell/welldone.h"

using eng::AudioEvent;
using eng::Color4B;
using eng::Vec2;

namespace {

// The donut's bite points in design units; each lies 180 higher in the layer.
const Vec2 kBites[FinalPart::kBitePoints] = {
    {304, 491}, {251, 447}, {232, 393}, {267, 328}, {316, 311}, {362, 267}, {420, 278},
    {488, 301}, {541, 334}, {521, 412}, {508, 479}, {447, 495}, {363, 492}, {415, 459},
    {357, 425}, {295, 409}, {343, 360}, {409, 339}, {431, 386}, {490, 363},
};

class DonutFinishTest : public donut::DecorationFixture {
protected:
    void SetUp() override {
        DecorationFixture::SetUp();
        // A bite covers one point only.
        for (int b = 1; b <= 3; ++b)
            solid(assetName("ph2_eatBrush_%d.png", b), 20, 20, Color4B(0, 0, 0, 255));
    }
    // Every stage passed; the end popup's buttons have risen.
    void toPopup(Phase2_Part6* s) {
        toStage(s, 6);
        advance(2.0);
        ASSERT_TRUE(s->isEndPopupShown());
    }
    std::string written(const std::string& name) const { return writableDir() + name; }
};

// Eat: the decorated donut is photographed with the mould's crop mask, bitten point by point
// from the end of the busy guard, and the 19th point brings the well-done overlay of level 1.
TEST_F(DonutFinishTest, EatingTheDonutEndsInTheWellDoneOfLevelOne) {
    var_ph2_SelectedShape = 2;
    itemDoneCTR = 3;
    Phase2_Part6* s = open6();
    // One icing stamp on the middle of the donut.
    tapNode(item(s, 1));
    tapAt(s, Vec2(381, 547));
    toPopup(s);
    tapNode(s->getEatButton());
    advance(11.2);
    ASSERT_NE(s->getEatPicture(), nullptr);
    EXPECT_FALSE(s->getDonut()->isVisible());

    // The item picture: the 240 x 240 mask around the donut; in its middle the icing over the
    // frosting, src + dst * (1 - 128 / 255); the donut's ring; nothing past the donut.
    const PngPixels item = readPng(written("itemImage_3.png"));
    ASSERT_TRUE(item.ok);
    EXPECT_EQ(item.width, 240);
    EXPECT_EQ(item.height, 240);
    const Color4B middle = item.at(120, 120);
    const float keep = 1 - 128 / 255.0f;
    EXPECT_NEAR(middle.r, 128 + 90 * keep, 1.5);
    EXPECT_NEAR(middle.g, 40 * keep, 1.5);
    EXPECT_NEAR(middle.b, 20 * keep, 1.5);
    EXPECT_EQ(middle.a, 255);
    EXPECT_EQ(item.at(120 - 80, 120), kDonutColour);
    EXPECT_EQ(item.at(5, 5).a, 0);
    EXPECT_EQ(itemDoneCTR, 3);

    audio()->clearEvents();
    for (int k = 0; k < 18; ++k) tapAt(s, Vec2(kBites[k].x, kBites[k].y + 180));
    EXPECT_EQ(s->getEatenCount(), 18);
    EXPECT_EQ(s->getWellDone(), nullptr);
    tapAt(s, Vec2(kBites[18].x, kBites[18].y + 180));
    EXPECT_EQ(s->getEatenCount(), 19);
    EXPECT_EQ(RunningLevel, 1);
    ASSERT_NE(s->getWellDone(), nullptr);
    EXPECT_EQ(effectsOf("Tap to eat.mp3").size(), 19u);
    advance(0.1);
    EXPECT_EQ(
        effectsOf("Excellent!! Donuts are looking too good for the party. Well Done.mp3").size(),
        1u);
}

// Gift: the photo is written at once and the gift box follows through a 0.5 s fade after the
// button's 1 s move.
TEST_F(DonutFinishTest, GiftPhotographsTheDonutForTheGiftBox) {
    itemDoneCTR = 1;
    Phase2_Part6* s = open6();
    toPopup(s);
    tapNode(s->getGiftButton());
    for (const char* f : {"savedIMG1.png", "FinalfullImage.png", "itemImage_1.png"})
        EXPECT_TRUE(readPng(written(f)).ok) << f;
    EXPECT_EQ(readPng(written("itemImage_1.png")).at(120, 120), kFrostingColour);
    eng::TransitionFade* fade = nullptr;
    for (int i = 0; i < 120 && !fade; ++i) {
        frames(1);
        fade = dynamic_cast<eng::TransitionFade*>(running());
    }
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->getDuration(), 0.5);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<BoxView>(), nullptr);
    expectOnlyRunningSceneAlive();
}

}  // namespace
