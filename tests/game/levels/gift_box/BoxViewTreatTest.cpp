#include <climits>
#include <string>
#include <vector>

#include "GiftBoxKit.h"
#include "app/GameState.h"
#include "engine/image/Texture2D.h"
#include "engine/image/TextureCache.h"
#include "engine/platform/FileUtils.h"

namespace {

using giftbox_test::GiftBoxFixture;

// A colour per picture number, so the test sees which file was read.
eng::Color4B colourOf(int n) {
    return eng::Color4B(static_cast<uint8_t>(40 + 50 * n), 90, static_cast<uint8_t>(200 - 40 * n),
                        255);
}

class BoxViewTreatTest : public GiftBoxFixture {
  protected:
    // Every slot the callers write, and number 3, which only a cupcake gift asks for.
    void writeEverySlot() {
        for (int n = 0; n <= 3; ++n) writeTreat(n, colourOf(n));
    }
    void expectStandIn(const BoxView* b) {
        const eng::Sprite* t = b->getTreat();
        EXPECT_TRUE(t->getTexture()->isEmpty()) << "draws nothing";
        EXPECT_FLOAT_EQ(t->getContentSize().width, 237);
        EXPECT_FLOAT_EQ(t->getContentSize().height, 358);
    }
    // No picture of a treat was loaded into the cache.
    static bool noTreatCached() {
        for (int n = -1; n <= 4; ++n)
            if (eng::TextureCache::getInstance()->getTextureForKey(
                    eng::FileUtils::getInstance()->getWritablePath() + "itemImage_" +
                    std::to_string(n) + ".png"))
                return false;
        return true;
    }
};

// The caller's state picks the picture, its scale at home, in hand and packed, and its home.
TEST_F(BoxViewTreatTest, EachCallersStateShowsItsPictureAtItsScaleAndPlace) {
    struct Case {
        const char* caller;
        int cupcake, popcorn, counter;
        int number;
        float home, held, packed, lift;
    };
    const Case cases[] = {
        {"donut, first treat", 0, 0, 0, 0, 0.3f, 0.35f, 0.4f, 0},
        {"cotton candy, counter 2", 0, 0, 2, 2, 0.3f, 0.35f, 0.4f, 0},
        {"a chain after the cupcake level", 0, 0, 1, 1, 0.3f, 0.35f, 0.4f, 0},
        {"cupcakes, counter 0", 2, 0, 0, 1, 0.3f, 0.35f, 0.4f, 0},
        {"cupcakes, counter 1", 2, 0, 1, 2, 0.3f, 0.35f, 0.4f, 0},
        {"cupcakes, counter 2", 2, 0, 2, 3, 0.3f, 0.35f, 0.4f, 0},
        {"popcorn", 0, 2, 0, 0, 0.7f, 0.5f, 0.5f, 50},
        {"both flags: cupcakes win", 2, 2, 0, 1, 0.3f, 0.35f, 0.4f, 0},
    };
    writeEverySlot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caller);
        cupcake_flag = c.cupcake;
        popcorn_flag = c.popcorn;
        itemDoneCTR = c.counter;
        BoxView* b = open();
        eng::Sprite* t = b->getTreat();
        EXPECT_EQ(textureOf(t), treatPath(c.number));
        EXPECT_EQ(t->getTexture()->getPixel(10, 10), colourOf(c.number));
        EXPECT_FLOAT_EQ(t->getContentSize().width, 237);
        EXPECT_FLOAT_EQ(t->getScale(), c.home);
        EXPECT_FLOAT_EQ(t->getPositionY(), 395 + c.lift);

        untilStep1();
        EXPECT_NEAR(t->getPositionX(), 155, 1e-3);
        touchNode(t);
        EXPECT_FLOAT_EQ(t->getScale(), c.held);
        EXPECT_EQ(t->getLocalZOrder(), 10);
        const eng::Vec2 v = viewOf(b, b->getBox()->getPosition() - eng::Vec2(0, 150));
        touchMove(0, v.x, v.y);
        touchEnd(0, v.x, v.y);
        EXPECT_EQ(t->getParent(), b->getBox());
        EXPECT_FLOAT_EQ(t->getScale(), c.packed);
        // Nothing is stored: the counter and the flags stay.
        EXPECT_EQ(itemDoneCTR, c.counter);
        EXPECT_EQ(cupcake_flag, c.cupcake);
        EXPECT_EQ(popcorn_flag, c.popcorn);
    }
}

// A treat released away from the box flies home at its own scale and can be taken again.
TEST_F(BoxViewTreatTest, ATreatLetGoBesideTheBoxFliesHomeAndCanBeTakenAgain) {
    writeEverySlot();
    for (int popcorn : {0, 2}) {
        SCOPED_TRACE(popcorn ? "popcorn" : "chain");
        popcorn_flag = popcorn;
        BoxView* b = open();
        untilStep1();
        const float homeY = 395.0f + (popcorn ? 50 : 0);
        const float homeScale = popcorn ? 0.7f : 0.3f;
        const size_t before = playCount();
        dragTreatTo(b, eng::Vec2(300, 800));
        eng::Sprite* t = b->getTreat();
        EXPECT_EQ(playedSince(before), (std::vector<std::string>{"Tap button.mp3", "put tap.mp3"}));
        EXPECT_EQ(t->getParent(), b);
        EXPECT_EQ(t->getTag(), 1);
        EXPECT_FALSE(dispatcherOn());
        advance(0.45 + frame());
        EXPECT_NEAR(t->getPositionX(), 155, 0.01);
        EXPECT_NEAR(t->getPositionY(), homeY, 0.01);
        advance(2 * frame());
        EXPECT_FLOAT_EQ(t->getScale(), homeScale);
        EXPECT_EQ(t->getLocalZOrder(), 5);
        advance(2 * frame());
        EXPECT_TRUE(dispatcherOn()) << "0.5 s after the release";

        packTreat(b);
        EXPECT_EQ(b->getToolStep(), 2);
    }
}

// A box barely met is met: a treat whose edge overlaps the box's by a hair is packed, one a
// hair away is not.
TEST_F(BoxViewTreatTest, PackingTakesAnyOverlapOfTheBounds) {
    writeEverySlot();
    for (float gap : {-0.5f, 0.5f}) {
        SCOPED_TRACE(gap);
        BoxView* b = open();
        untilStep1();
        const eng::Rect box = b->getBox()->getBoundingBox();
        const float halfHeld = 358 * 0.35f / 2;
        dragTreatTo(b, eng::Vec2(box.getMidX(), box.getMaxY() + halfHeld + gap));
        EXPECT_EQ(b->getTreat()->getParent() == b->getBox(), gap < 0);
    }
}

// The photo is written again under a number used before: the scene shows the new one.
TEST_F(BoxViewTreatTest, ThePictureIsReadFromTheFileEveryTime) {
    writeTreat(0, colourOf(0));
    BoxView* first = open();
    EXPECT_EQ(first->getTreat()->getTexture()->getPixel(5, 5), colourOf(0));
    writeTreat(0, colourOf(2), 120, 180);
    BoxView* second = open();
    EXPECT_EQ(second->getTreat()->getTexture()->getPixel(5, 5), colourOf(2));
    EXPECT_FLOAT_EQ(second->getTreat()->getContentSize().width, 120);
}

// A missing, empty or damaged photo never stops the gift: a transparent 237 x 358 treat
// stands in (logged) and is packed like any other.
TEST_F(BoxViewTreatTest, AnUnreadablePhotoStandsInTransparentAndCanBePacked) {
    const std::vector<uint8_t> png = encodePng(237, 358, solidPixels(237, 358, colourOf(1)));
    struct Case {
        const char* what;
        bool write;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"missing", false, {}},
        {"zero bytes", true, {}},
        {"not a picture", true, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
        {"cut short", true, std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
    };
    // A picture of the same name among the assets is never taken for the photo.
    writeFile("itemImage_0.png", png);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.write) {
            ASSERT_TRUE(writeBytes(treatPath(0), c.bytes));
        }
        clearLog();
        BoxView* b = open();
        expectStandIn(b);
        EXPECT_GE(logCount("itemImage_0.png"), 1u);
        untilStep1();
        packTreat(b);
        EXPECT_EQ(b->getTreat()->getParent(), b->getBox());
        EXPECT_EQ(b->getToolStep(), 2);
    }
}

// The counter outside its slots names no picture: nothing is read, even where a file of
// that number lies in the writable folder.
TEST_F(BoxViewTreatTest, ACounterOutsideItsSlotsReadsNoFile) {
    writeTreat(-1, colourOf(0));
    writeEverySlot();
    struct Case {
        int cupcake, counter;
    };
    const Case cases[] = {{0, -1}, {0, 3}, {2, 3}, {0, INT_MAX}, {2, INT_MAX}, {2, INT_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE("cupcake " + std::to_string(c.cupcake) + ", counter " +
                     std::to_string(c.counter));
        eng::TextureCache::getInstance()->removeAllTextures();
        cupcake_flag = c.cupcake;
        itemDoneCTR = c.counter;
        clearLog();
        BoxView* b = open();
        EXPECT_EQ(b->getTreatValues().number, -1);
        expectStandIn(b);
        EXPECT_EQ(textureOf(b->getTreat()), "");
        EXPECT_TRUE(noTreatCached());
        EXPECT_EQ(logCount("outside its slots"), 1u);
    }
}

}  // namespace
