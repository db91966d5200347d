#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DecorKit.h"
#include "app/GameState.h"
#include "engine/core/TransitionFade.h"
#include "engine/image/Texture2D.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/RenderTexture.h"
#include "levels/gift_box/BoxView.h"
#include "shell/welldone.h"
#include "toolkit/FinishedItemStore.h"
#include "toolkit/ScaleRotSprite.h"

// The end of the snow cone: eat (the label, the photo, the eat picture, bites to the well-done
// overlay of level 2) and gift (the photo, the gift box), with the photos read by pixels.

namespace {

using cone::kDecorIce;
using cone::kFrame;
using cone::kPhotoOrange;
using cone::kStampTeal;

constexpr double kNear = 1.5 / 60;
constexpr const char* kHungry = "Are you hungry than tap to eat.mp3";
// A stamp on the cone but off the ice: under the crop copy, it shows only in the photos.
const eng::Vec2 kOffIce(300, 700);

// Bite points in the layer, in test order: (x, y + 160).
eng::Vec2 bitePoint(int k) {
    static const eng::Vec2 points[20] = {
        {248, 544}, {259, 621}, {288, 657}, {330, 680}, {381, 694}, {428, 682}, {459, 657},
        {490, 626}, {507, 572}, {511, 522}, {466, 500}, {414, 483}, {349, 477}, {293, 479},
        {290, 528}, {307, 565}, {330, 600}, {366, 623}, {411, 605}, {427, 541},
    };
    return points[k - 1] + eng::Vec2(0, 160);
}

class FinishTest : public cone::DecorFixture {
protected:
    // A sprinkle stamped on the ice and one off it, a sticker, the spoon, and the popup.
    void decorate() {
        ready();
        tapItem(1);
        tapAt(kDecorIce);
        tapAt(kOffIce);
        nextStage();
        tapItem(2);
        openPopupFromStickers();
    }
    void openPopupFromStickers() {
        nextStage();
        nextStage();
        tapItem(1);
        nextStage();
        advance(1.5);
    }
    void tapEat() { tapAt(s->getEatButton()->getPosition()); }
    void tapGift() { tapAt(s->getGiftButton()->getPosition()); }
    // Eat tapped; the label has run and touch is back.
    void startEating() {
        tapEat();
        advance(3.15);
        ASSERT_NE(s->getEatPicture(), nullptr);
        ASSERT_TRUE(touchOn());
    }
};

TEST_F(FinishTest, ThePopupButtonsTakeNoTapBeforeThePopup) {
    ready();
    tapAt({198, 12});
    tapAt({551, 12});
    EXPECT_EQ(s->getBackground()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(written("savedIMG1.png"));
    EXPECT_EQ(s->stage(), 1);
}

// The eat tap: the guard, the popup away, the next button gone, touch off 3.1 s, stickers
// off, the voice; the label crosses and 3 s after the tap the cone becomes the eat picture.
TEST_F(FinishTest, TheEatTapLeadsThroughTheLabelToTheEatPicture) {
    decorate();
    const size_t cues = playsOf("object entry.mp3");
    const double t = now();
    tapEat();
    EXPECT_FALSE(s->isEndPopupShown());
    EXPECT_EQ(s->getSceneMode(), Phase4_Part5::Eating);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
    EXPECT_FALSE(touchOn());
    EXPECT_GT(s->getBackground()->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(playedAt("other button.mp3", t), t, kNear);
    EXPECT_NEAR(playedAt(kHungry), t, kNear);
    auto* sticker = dynamic_cast<ScaleRotSprite*>(s->getChildByTag(FinalPart::kStickerTagBase + 1));
    ASSERT_NE(sticker, nullptr);
    EXPECT_TRUE(sticker->touchDisabled);
    EXPECT_EQ(s->getEatLabel()->getPosition(), eng::Vec2(-616, 900));
    tapEat();
    EXPECT_EQ(playsOf(kHungry), 1u);

    advance(0.8 + kFrame);
    EXPECT_EQ(s->getEatLabel()->getPosition(), eng::Vec2(384, 900));
    EXPECT_EQ(s->getEatPicture(), nullptr);
    advance(2.2);
    ASSERT_NE(s->getEatPicture(), nullptr);
    EXPECT_NEAR(s->getEatLabel()->getPositionX(), 1384, 1e-3);
    EXPECT_EQ(s->stage(), 6);
    EXPECT_EQ(s->getEatPicture()->getLocalZOrder(), 50);
    EXPECT_EQ(s->getSpoon()->getLocalZOrder(), 51);
    EXPECT_TRUE(s->getSpoon()->isVisible());
    EXPECT_FALSE(s->getIce()->isVisible());
    EXPECT_FALSE(sticker->isVisible());
    EXPECT_FALSE(s->getChildByTag(FinalPart::kPieceTagBase + 1)->isVisible());
    EXPECT_TRUE(written("savedIMG1.png"));
    EXPECT_TRUE(written("FinalfullImage.png"));
    EXPECT_TRUE(written("itemImage_0.png"));
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.8f);
    EXPECT_FALSE(touchOn());
    advance(0.1);
    EXPECT_TRUE(touchOn()) << "3.1 s lock over";
    EXPECT_EQ(playsOf("object entry.mp3"), cues) << "no tool cues";
}

// One point per bite, the first uneaten one in table order under the brush; the nineteenth
// brings the well-done overlay of level 2, and no bite is taken after it.
TEST_F(FinishTest, BitesTakeOnePointEachUntilTheNineteenth) {
    decorate();
    startEating();
    struct Bite {
        eng::Vec2 at;
        int eaten;     // points eaten after it
        int newPoint;  // the point it takes; 0 none
    };
    const Bite bites[] = {
        {{100, 300}, 0, 0},     // no point under the brush
        {{200, 690}, 1, 1},     // point 1 alone
        {{200, 690}, 1, 0},     // only an eaten point
        {bitePoint(1), 2, 15},  // points 1, 15 and 16 under it: 15 comes first
    };
    for (const Bite& b : bites) {
        SCOPED_TRACE(std::to_string(b.at.x) + ", " + std::to_string(b.at.y));
        const size_t sounds = playsOf("Tap to eat.mp3");
        tapAt(b.at);
        EXPECT_EQ(playsOf("Tap to eat.mp3"), sounds + 1);
        EXPECT_EQ(s->getEatenCount(), b.eaten);
        if (b.newPoint) {
            EXPECT_TRUE(s->isEaten(b.newPoint));
        }
    }
    for (int k = 2; k <= 20 && s->getEatenCount() < 18; ++k)
        if (!s->isEaten(k)) tapAt(bitePoint(k));
    ASSERT_EQ(s->getEatenCount(), 18);
    EXPECT_EQ(s->getWellDone(), nullptr);
    RunningLevel = 0;
    int last = 2;
    while (s->isEaten(last)) ++last;
    tapAt(bitePoint(last));
    EXPECT_EQ(s->getEatenCount(), 19);
    ASSERT_NE(s->getWellDone(), nullptr);
    EXPECT_EQ(RunningLevel, 2);
    EXPECT_EQ(s->getWellDone()->getLocalZOrder(), welldone::kOverlayZ);
    EXPECT_FALSE(s->getWellDone()->getPraiseText().empty());
    EXPECT_EQ(s->getEatPicture()->getPosition(), eng::Vec2(100000, 100000));
    EXPECT_EQ(itemDoneCTR, 0) << "never advanced";
}

// The gift tap writes the photos under the current counter and opens the gift box after 1 s
// and a 2.5 s fade; the counter is not advanced, and the box shows that thumbnail.
TEST_F(FinishTest, TheGiftWritesThePhotosAndOpensTheGiftBox) {
    itemDoneCTR = 2;
    decorate();
    const double t = now();
    tapGift();
    EXPECT_NEAR(playedAt("other button.mp3", t), t, kNear);
    EXPECT_TRUE(written("itemImage_2.png"));
    EXPECT_FALSE(written("itemImage_0.png"));
    EXPECT_TRUE(s->isEndPopupShown()) << "nothing else reacts";
    tapEat();
    EXPECT_EQ(s->getEatLabel()->getNumberOfRunningActions(), 0u);
    advance(1.0 + 2 * kFrame);
    auto* fade = dynamic_cast<eng::TransitionFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->getDuration(), 2.5);
    s = nullptr;
    ASSERT_TRUE(settle());
    auto* box = screen<BoxView>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(itemDoneCTR, 2);
    EXPECT_EQ(box->getTreat()->getTexture()->getPath(), writableDir() + "itemImage_2.png");
    expectOnlyRunningSceneAlive();
}

// The photo holds the layer at scale 1 without background, crop and buttons (stamps whole);
// the full picture the same with the layer at its 0.8; the thumbnail the mask's area of it.
TEST_F(FinishTest, ThePhotosHoldTheDecoratedConeByPixels) {
    decorate();
    tapGift();
    const PngPixels photo = this->photo("savedIMG1.png");
    ASSERT_TRUE(photo.ok);
    EXPECT_EQ(photo.width, 768);
    EXPECT_EQ(photo.height, 1024);
    auto row = [](float y) { return 1023 - int(y); };
    EXPECT_EQ(photo.at(int(kDecorIce.x) + 40, row(kDecorIce.y)), kPhotoOrange);
    EXPECT_EQ(photo.at(int(kOffIce.x), row(kOffIce.y)), kStampTeal) << "whole, not clipped";
    EXPECT_EQ(photo.at(100, row(950)), eng::Color4B()) << "no background";
    EXPECT_EQ(photo.at(60, row(1064)), eng::Color4B()) << "no level button";
    EXPECT_EQ(photo.at(198, row(512)), eng::Color4B()) << "no popup";

    const PngPixels full = this->photo("FinalfullImage.png");
    ASSERT_TRUE(full.ok);
    EXPECT_EQ(full.width, 768);
    EXPECT_EQ(full.height, 1024);
    auto tall = [](float y) { return 512 + (y - 512) * 0.8f; };
    EXPECT_EQ(full.at(int(kDecorIce.x) + 40, row(tall(kDecorIce.y))), kPhotoOrange);
    EXPECT_EQ(full.at(int(kDecorIce.x) + 40, row(kDecorIce.y)), eng::Color4B())
        << "the layer keeps its 0.8";

    const PngPixels item = this->photo("itemImage_0.png");
    ASSERT_TRUE(item.ok);
    EXPECT_EQ(item.width, cone::kCropW);
    EXPECT_EQ(item.height, cone::kCropH);
    // The mask's area centred on (384, 647) of the full picture.
    const float left = cone::kCropAt.x - cone::kCropW / 2.0f;
    const float top = cone::kCropAt.y + cone::kCropH / 2.0f;
    EXPECT_EQ(item.at(int(kDecorIce.x + 40 - left), int(top - tall(kDecorIce.y))), kPhotoOrange);
}

// A folder that cannot be written: each of the three files is logged once, and the gift box
// still follows.
TEST_F(FinishTest, AnUnwritableFolderStillLeadsToTheGiftBox) {
    decorate();
    eng::FileUtils::getInstance()->setWritablePath(writableDir() + "missing/");
    clearLog();
    tapGift();
    EXPECT_EQ(logCount("cannot create a file in"), 3u);
    s = nullptr;
    advance(1.1);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<BoxView>(), nullptr);
}

}  // namespace
