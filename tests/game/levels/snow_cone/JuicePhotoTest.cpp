#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JuiceKit.h"
#include "app/GameState.h"
#include "engine/image/Texture2D.h"
#include "engine/platform/FileUtils.h"
#include "levels/snow_cone/Phase4_Part5.h"

// The photos of the juice-band scene, read back by pixels: cone 9, shape 1, its ice 120 x 96
// at layer (484, 407), blue; the colour pictures of juices 1, 2 and 3 solid red, green and
// yellow; the band outlines white in one third of the rows each; the photo mask white but
// for a clear 10-unit border and a half-transparent strip in rows 45 to 54.

namespace {

using cone::kIceH;
using cone::kIceW;
using cone::kJuice;

constexpr eng::Color4B kClear(0, 0, 0, 0);
// Rows of the ice picture in the three bands, clear of the mask's border and strip.
constexpr int kBandRow[3] = {20, 40, 80};
// The ice picture's top row in a window-sized snapshot (its top edge at layer y 455), and in
// the 1024 x 768 first stage.
constexpr int kIceTopInWindow = 1024 - 455;
constexpr int kIceTopInStage = 768 - 455;

void expectColour(const PngPixels& png, int x, int row, eng::Color4B want, int tolerance = 0) {
    const eng::Color4B got = png.at(x, row);
    SCOPED_TRACE("pixel " + std::to_string(x) + ", " + std::to_string(row));
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, tolerance);
}

class JuicePhotoTest : public cone::JuiceFixture {
protected:
    // Bottles 1, 2 and 3 into the three bands.
    void pourThree() {
        ready();
        for (int k = 1; k <= 3; ++k) pour(k);
        ASSERT_EQ(s->getBandCounter(), 4);
    }
};

// At a band's mask the cone is snapshot with the colour ice shown ("phase_4_ice.png", window
// size) and the band's picture is that colour cut by its outline ("Photo_Candy.png").
TEST_F(JuicePhotoTest, EachBandMaskIsTheJuiceColourCutByTheBandsOutline) {
    ready();
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("band " + std::to_string(n));
        tapBottle(n);
        advance(0.3 + 2.0 / 60);  // pick step A has masked band n
        const PngPixels cone = photo("phase_4_ice.png");
        ASSERT_TRUE(cone.ok);
        EXPECT_EQ(cone.width, 768);
        EXPECT_EQ(cone.height, 1024);
        expectColour(cone, 484, kIceTopInWindow + kBandRow[n - 1], kJuice[n]);
        expectColour(cone, 300, 1024 - 100, kClear);  // the cone itself is transparent

        const PngPixels band = photo("Photo_Candy.png");
        ASSERT_TRUE(band.ok);
        EXPECT_EQ(band.width, kIceW);
        EXPECT_EQ(band.height, kIceH);
        for (int b = 1; b <= 3; ++b)
            expectColour(band, 60, kBandRow[b - 1], b == n ? kJuice[n] : kClear);
        advance(4.3);
    }
}

// The final photo: the ice with its three bands, masked, at the mask's size, upright; the
// mask's clear border is clear and its half-transparent strip halves the alpha.
TEST_F(JuicePhotoTest, TheFinalPhotoIsTheColouredIceMaskedAtTheMasksSize) {
    pourThree();
    const PngPixels final = photo("Final_photo.png");
    ASSERT_TRUE(final.ok);
    EXPECT_EQ(final.width, kIceW);
    EXPECT_EQ(final.height, kIceH);
    for (int n = 1; n <= 3; ++n) expectColour(final, 60, kBandRow[n - 1], kJuice[n]);
    expectColour(final, 5, kBandRow[0], kClear);
    expectColour(final, 60, 3, kClear);
    expectColour(final, 60, 50, {0, 255, 0, 128}, 1);
}

// "savedIMG1.png" (window size) and "fullImage.png" (1024 x 768) hold the layer without the
// background, the shelf, the cone and its front.
TEST_F(JuicePhotoTest, TheLayerSnapshotsLeaveOutTheBackgroundShelfAndCone) {
    pourThree();
    const PngPixels saved = photo("savedIMG1.png");
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.width, 768);
    EXPECT_EQ(saved.height, 1024);
    const PngPixels full = photo("fullImage.png");
    ASSERT_TRUE(full.ok);
    EXPECT_EQ(full.width, 1024);
    EXPECT_EQ(full.height, 768);
    for (int n = 1; n <= 3; ++n) {
        expectColour(saved, 484, kIceTopInWindow + kBandRow[n - 1], kJuice[n]);
        expectColour(full, 484, kIceTopInStage + kBandRow[n - 1], kJuice[n]);
    }
    expectColour(saved, 300, 1024 - 100, kClear);  // cone
    expectColour(saved, 530, 1024 - 872, kClear);  // shelf
    expectColour(saved, 100, 600, kClear);         // background
    expectColour(full, 300, 768 - 100, kClear);
}

// Every band mask empties the texture cache first: a colour picture changed on disk between
// two bands is read anew, while the pictures on screen keep theirs.
TEST_F(JuicePhotoTest, EveryMaskReadsItsColourPictureAnew) {
    ready();
    pour(1);
    const eng::Color4B white(255, 255, 255, 255);
    solid("Choise_Ice_Color_1_1.png", kIceW, kIceH, white);
    pour(1);
    const PngPixels band = photo("Photo_Candy.png");
    ASSERT_TRUE(band.ok);
    expectColour(band, 60, kBandRow[2], white);  // band 3, masked at the second pour's end
    pour(1);
    const PngPixels final = photo("Final_photo.png");
    expectColour(final, 60, kBandRow[0], kJuice[1]);
    expectColour(final, 60, kBandRow[1], white);
    EXPECT_NE(s->getIce()->getTexture()->getPixelsWide(), 0) << "the ice kept its picture";
}

// Drawn at scale 1, the photos come out the same under the tall-screen fit and without it.
TEST_F(JuicePhotoTest, ThePhotosAreTheSameOnATallScreen) {
    std::vector<uint8_t> files[2][3];
    const char* const names[3] = {"Final_photo.png", "savedIMG1.png", "Photo_Candy.png"};
    for (int tall = 0; tall < 2; ++tall) {
        resetSnowConeState();
        isIphone5 = tall == 1;
        pourThree();
        EXPECT_FLOAT_EQ(s->getScaleY(), tall ? 0.8f : 1.0f);
        for (int i = 0; i < 3; ++i) files[tall][i] = readBytes(writableDir() + names[i]);
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_FALSE(files[0][i].empty());
        EXPECT_EQ(files[0][i], files[1][i]);
    }
}

// With a folder that cannot be written every save fails once, logged once, and the scene goes
// on: the bands still take their pictures, the next button shows and leads on.
TEST_F(JuicePhotoTest, AnUnwritableFolderIsLoggedAndTheSceneGoesOn) {
    ready();
    eng::FileUtils::getInstance()->setWritablePath(writableDir() + "missing/");
    clearLog();
    for (int k = 1; k <= 3; ++k) pour(k);
    // Five band masks of two files each, then the three files of the photo.
    EXPECT_EQ(logCount("cannot create a file in"), 13u);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(s->getBand(n)->getOpacity(), 255);
        EXPECT_EQ(s->getBand(n)->getTexture()->getPixelsWide(), kIceW);
    }
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    tapAt(s->getNextButton()->getPosition());
    s = nullptr;
    advance(1.6);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Phase4_Part5>(), nullptr);
}

// The decorating scene shows the photo just written, never a copy of an earlier one: an earlier
// visit's picture was in the texture cache when the juice bands wrote the new one.
TEST_F(JuicePhotoTest, TheNextSceneShowsTheNewPhoto) {
    ASSERT_TRUE(
        writePng(writableDir() + "Final_photo.png", kIceW, kIceH, eng::Color4B(255, 128, 0, 255)));
    Choise_Corn = 9;
    Choise_Corn_Patten = 1;
    Phase4_Part5* before = open<Phase4_Part5>();
    ASSERT_EQ(before->getIce()->getTexture()->getPixel(60, kBandRow[0]),
              eng::Color4B(255, 128, 0, 255));
    pourThree();
    tapAt(s->getNextButton()->getPosition());
    s = nullptr;
    advance(1.6);
    ASSERT_TRUE(settle());
    auto* after = screen<Phase4_Part5>();
    ASSERT_NE(after, nullptr);
    eng::Texture2D* ice = after->getIce()->getTexture();
    EXPECT_EQ(ice->getPath(), writableDir() + "Final_photo.png");
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(ice->getPixel(60, kBandRow[n - 1]), kJuice[n]);
}

// A visit left through the level button writes no photo, and sounds keep playing.
TEST_F(JuicePhotoTest, LeavingBeforeTheThirdBandWritesNoPhoto) {
    ready();
    pour(1);
    tapAt(s->getLevelButton()->getPosition());
    s = nullptr;
    advance(0.5);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(written("Final_photo.png"));
    EXPECT_FALSE(written("savedIMG1.png"));
}

}  // namespace
