#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "ServingKit.h"
#include "engine/base/Random.h"
#include "engine/render/RenderTexture.h"
#include "levels/milkshake/MilkshakeScene.h"

namespace {

using eng::Color4B;
using eng::Vec2;
using milkshake_test::kFruitColour;
using milkshake_test::kJuiceColour;
using milkshake_test::kStrawColour;
using milkshake_test::ServingFixture;

class Phase3_Part6DecorationTest : public ServingFixture {
protected:
    // Random draws that put the next item at the fraction (u, v) of its area.
    static uint32_t draw(double u) { return uint32_t(u * 4294967296.0); }
    static ScaleRotSprite* widget(Phase3_Part6* s, int tag) {
        return dynamic_cast<ScaleRotSprite*>(s->getChildByTag(tag));
    }
    // Pages the panel by its next arrow until it is disabled; the pages seen.
    int pagesOf(Phase3_Part6* s) {
        int pages = 1;
        while (s->getPanelNext()->getTag() != Phase3_Part6::kOff && pages < 10) {
            tapNode(s->getPanelNext());
            advance(0.5 + 2 * frame());
            ++pages;
        }
        return pages;
    }
    void backToFirstPage(Phase3_Part6* s) {
        while (s->getPanelPrev()->getTag() != Phase3_Part6::kOff) {
            tapNode(s->getPanelPrev());
            advance(0.5 + 2 * frame());
        }
    }
};

// Steps 3 to 6 each bring their panel: its items on pages (four a page, straws five) that
// rise into the row at y 215. Steps 3, 4 and 6 can be left with nothing placed; step 5 starts
// with the next button gone until a straw is chosen.
TEST_F(Phase3_Part6DecorationTest, EachStepBringsItsPagedPanel) {
    struct Row {
        int step, kind, items, aPage, pages;
        const char* picture;
        const char* voice;
    };
    const Row rows[] = {
        {3, 1, 10, 4, 3, "Common_Decoration_fruit_1.png",
         "what do you think about some fresh fruits.mp3"},
        {4, 2, 12, 4, 3, "Common_Decoration_candy_1.png", "choose some more toppings.mp3"},
        {5, 3, 10, 5, 2, "Pipe_1.png", "choose a nice stick.mp3"},
        {6, 4, 8, 4, 2, "Common_Decoration_stikers_1.png", nullptr},
    };
    Phase3_Part6* s = toDecoration();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.step);
        ASSERT_EQ(s->getStep(), r.step);
        EXPECT_EQ(s->getPanelKind(), r.kind);
        EXPECT_EQ(s->getItemCount(), r.items);
        if (r.voice) {
            EXPECT_EQ(playsOf(r.voice), 1u);
        }
        EXPECT_EQ(s->getPanelBack()->getTag(), Phase3_Part6::kDecorationPanel);
        EXPECT_EQ(s->getPanelBack()->getLocalZOrder(), 15);
        EXPECT_EQ(s->getPanelBack()->getPosition(), Vec2(384, 215));
        EXPECT_EQ(pictureOf(s->getSlot(0)), r.picture);
        const bool straws = r.kind == 3;
        for (int i = 1; i <= serving::kSlots; ++i) {
            eng::Sprite* slot = s->getSlot(i - 1);
            if (i > r.items) {
                EXPECT_EQ(slot->getPosition(), MilkshakeScene::parked()) << i;
                continue;
            }
            const float column = float((i - 1) % r.aPage + 1);
            EXPECT_EQ(slot->getPosition(), Vec2((straws ? 130 : 150) * column, 215)) << i;
            EXPECT_FLOAT_EQ(slot->getScaleX(), straws ? 0.3f : 1.0f);
            EXPECT_EQ(slot->getTag(), 1);
            EXPECT_EQ(slot->getOpacity(), i <= r.aPage ? 255 : 0) << i;
            EXPECT_EQ(s->getSlotHighlight(i - 1)->getOpacity(), 0);
        }
        EXPECT_EQ(s->getPanelPrev()->getTag(), Phase3_Part6::kOff);
        EXPECT_EQ(pagesOf(s), r.pages);
        for (int i = r.items - (r.items - 1) % r.aPage; i <= r.items; ++i)
            EXPECT_EQ(s->getSlot(i - 1)->getOpacity(), 255) << "the last page " << i;
        backToFirstPage(s);
        EXPECT_EQ(s->getSlot(0)->getOpacity(), 255);

        if (r.step == 5) {
            EXPECT_EQ(s->getNextButton()->getOpacity(), 0) << "step 5 needs a straw";
            tapNode(s->getNextButton());
            advance(1.2);
            EXPECT_EQ(s->getStep(), 5);
            pickSlot(s, 1);
        } else {
            EXPECT_EQ(s->getNextButton()->getOpacity(), 255) << "carried over";
        }
        nextPanel(s);
    }
    EXPECT_EQ(s->getStep(), 7);
    EXPECT_EQ(playsOf("hmm tempting.mp3"), 1u);
}

// A picked fruit or topping is a sticker widget at a random point over the glass (between
// its bottom and the cream's top) and its mark stays with it when the panel pages away and
// back; a voice comes with a chance of one in four.
TEST_F(Phase3_Part6DecorationTest, AFruitLandsAtARandomPointOverTheGlass) {
    Phase3_Part6* s = toDecoration();
    clearCalls();
    // The chance draw (01 in its low bits speaks), then x and y.
    eng::Random::script({5, draw(0), draw(0)});
    pickSlot(s, 2);
    const eng::Sprite* glass = s->getGlass(1);
    const float left = glass->getPositionX() - milkshake_test::kGlassW / 2;
    const float bottom = glass->getPositionY() - milkshake_test::kGlassH / 2;
    const float top = s->getCream()->getPositionY() + milkshake_test::kCreamH / 2;
    ScaleRotSprite* first = widget(s, Phase3_Part6::kFirstPiece);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLocalZOrder(), 9);
    EXPECT_EQ(pictureOf(first->sticker), "Common_Decoration_fruit_2.png");
    expectNear(first->sticker->getPosition(), Vec2(left, bottom));
    EXPECT_EQ(playsOf("hmm so clever.mp3"), 1u);
    EXPECT_EQ(callsOf("adhide").size(), 1u);
    EXPECT_EQ(s->getSlotHighlight(1)->getOpacity(), 255);
    EXPECT_EQ(s->getNextPieceTag(), Phase3_Part6::kFirstPiece + 1);

    eng::Random::script({4, draw(1.0 - 1e-9), draw(0.5)});
    pickSlot(s, 3);
    ScaleRotSprite* second = widget(s, Phase3_Part6::kFirstPiece + 1);
    ASSERT_NE(second, nullptr);
    expectNear(second->sticker->getPosition(),
               Vec2(left + milkshake_test::kGlassW, bottom + (top - bottom) / 2), 0.05f);
    EXPECT_EQ(playsOf("hmm so clever.mp3"), 1u) << "4 has 00 in its low bits";
    EXPECT_EQ(s->getSlotHighlight(1)->getOpacity(), 0);
    EXPECT_EQ(s->getSlotHighlight(2)->getOpacity(), 255);

    tapNode(s->getPanelNext());
    advance(0.5 + 2 * frame());
    EXPECT_FLOAT_EQ(s->getSlotHighlight(2)->getScaleX(), 0);
    tapNode(s->getPanelPrev());
    advance(0.5 + 2 * frame());
    EXPECT_FLOAT_EQ(s->getSlotHighlight(2)->getScaleX(), 1);
    EXPECT_EQ(s->getSlotHighlight(2)->getOpacity(), 255) << "its mark returns with its page";
}

// One straw at a time: the chosen one is disabled in the panel, another moves and
// re-pictures the same straw beside the cream.
TEST_F(Phase3_Part6DecorationTest, AStrawStandsBesideTheCreamAndAnotherReplacesIt) {
    for (const int glass : {1, 3}) {
        SCOPED_TRACE(glass);
        Phase3_Part6* s = toDecoration(glass);
        nextPanel(s);
        nextPanel(s);
        ASSERT_EQ(s->getStep(), 5);
        audio()->clearEvents();
        pickSlot(s, 2);
        const float right = glass == 3 ? 100 : 50;
        const Vec2 at = s->getCream()->getPosition() + Vec2(right, 0);
        EXPECT_EQ(s->getStraw()->getPosition(), at);
        EXPECT_EQ(pictureOf(s->getStraw()), "Pipe_2 copy.png");
        EXPECT_EQ(s->getSelectedStraw(), 2);
        EXPECT_EQ(s->getSlot(1)->getTag(), Phase3_Part6::kOff);
        EXPECT_EQ(s->getSlot(1)->getColor(), eng::Color3B(100, 100, 100));
        tapNode(s->getSlot(1));
        advance(0.4);
        EXPECT_EQ(s->getSelectedStraw(), 2) << "the chosen straw does not react";
        pickSlot(s, 4);
        EXPECT_EQ(pictureOf(s->getStraw()), "Pipe_4 copy.png");
        EXPECT_EQ(s->getStraw()->getPosition(), at);
        EXPECT_EQ(s->getSlot(1)->getTag(), 1);
        EXPECT_EQ(s->getSlot(1)->getColor(), eng::Color3B(255, 255, 255));
        EXPECT_EQ(s->getSlot(3)->getTag(), Phase3_Part6::kOff);
        EXPECT_EQ(playsOf("yummy.mp3"), 1u) << "its voice slot speaks once";
        EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    }
}

// The photo as step 6 begins: the drink cut to the glass's inside becomes the drink's picture,
// and the finished item holds the glass, the drink, the straw, the cream and the fruit, but no
// sticker (none can be placed yet). A fruit closed by its own button is skipped.
TEST_F(Phase3_Part6DecorationTest, ThePhotoCutsTheDrinkToTheGlassAndKeepsTheFruit) {
    itemDoneCTR = 1;
    Phase3_Part6* s = toDecoration();
    eng::Random::script({0, draw(0.5), draw(0.1)});
    pickSlot(s, 1);
    eng::Random::script({0, draw(0.2), draw(0.2)});
    pickSlot(s, 1);
    ScaleRotSprite* closed = widget(s, Phase3_Part6::kFirstPiece + 1);
    ASSERT_NE(closed, nullptr);
    tapNode(closed->closeButton);
    ASSERT_EQ(widget(s, Phase3_Part6::kFirstPiece + 1), nullptr);
    const Vec2 fruit = widget(s, Phase3_Part6::kFirstPiece)->sticker->getPosition();
    nextPanel(s);
    nextPanel(s);
    pickSlot(s, 1);
    nextPanel(s);
    ASSERT_EQ(s->getStep(), 6);

    const Vec2 glass = s->getGlass(1)->getPosition();
    const PngPixels masked = readPng(written("FinalMaskedIMG.png"));
    ASSERT_TRUE(masked.ok);
    EXPECT_EQ(masked.width, milkshake_test::kInsideW);
    EXPECT_EQ(masked.height, milkshake_test::kInsideH);
    for (const auto& [x, y] : {std::pair{1, 1}, {60, 100}, {118, 198}})
        EXPECT_EQ(masked.at(x, y), kJuiceColour) << x << "," << y;
    const PngPixels saved = readPng(written("FinalsavedIMG.png"));
    const PngPixels full = readPng(written("FinalfullImage.png"));
    ASSERT_TRUE(saved.ok && full.ok);
    EXPECT_EQ(full.width, 768);
    EXPECT_EQ(full.height, 1024);
    EXPECT_EQ(readBytes(written("FinalsavedIMG.png")), readBytes(written("FinalfullImage.png")));

    EXPECT_EQ(pictureOf(s->getGlassJuice()), "FinalMaskedIMG.png");
    EXPECT_EQ(s->getGlassJuice()->getPosition(), glass);
    EXPECT_EQ(s->getOverlay()->getPosition(), MilkshakeScene::parked());
    EXPECT_EQ(s->getOverlay()->getPixel(384, 900).a, 0);
    EXPECT_TRUE(s->getGlassShadow(1)->isVisible());

    const PngPixels item = readPng(written("itemImage_1.png"));
    ASSERT_TRUE(item.ok);
    EXPECT_EQ(item.width, 768);
    EXPECT_EQ(item.height, 1024);
    const auto at = [&item](const Vec2& p) { return item.at(int(p.x), 1023 - int(p.y)); };
    EXPECT_EQ(at(fruit), kFruitColour);
    EXPECT_EQ(at(glass + Vec2(0, 20)), kJuiceColour);
    EXPECT_EQ(at(glass + Vec2(-78, 0)), milkshake_test::kGlassColour) << "the glass's rim";
    EXPECT_EQ(at(s->getStraw()->getPosition() + Vec2(0, 120)), kStrawColour);
    EXPECT_EQ(at(Vec2(700, 100)).a, 0) << "nothing but the treat";
    EXPECT_EQ(itemDoneCTR, 1) << "the store is not advanced";
    EXPECT_EQ(s->getChildByTag(Phase3_Part6::kFirstSticker), nullptr);

    // A sticker now, at z 12 with the first sticker tag; it is not in the photo.
    pickSlot(s, 1);
    ScaleRotSprite* sticker = widget(s, Phase3_Part6::kFirstSticker);
    ASSERT_NE(sticker, nullptr);
    EXPECT_EQ(sticker->getLocalZOrder(), 12);
    EXPECT_EQ(playsOf("tasty.mp3"), 1u);
}

// A drink cut that cannot be saved keeps the live drink and the overlay that shapes it.
TEST_F(Phase3_Part6DecorationTest, APhotoCutThatCannotBeSavedKeepsTheLiveDrink) {
    ASSERT_EQ(::mkdir(written("FinalMaskedIMG.png").c_str(), 0755), 0);
    Phase3_Part6* s = toDecoration();
    const Vec2 drink = s->getGlassJuice()->getPosition();
    nextPanel(s);
    nextPanel(s);
    pickSlot(s, 1);
    clearLog();
    nextPanel(s);
    ASSERT_EQ(s->getStep(), 6);
    EXPECT_GE(logCount("FinalMaskedIMG.png"), 1u);
    EXPECT_EQ(pictureOf(s->getGlassJuice()), "Juice_3.png");
    EXPECT_EQ(s->getGlassJuice()->getPosition(), drink);
    EXPECT_EQ(s->getOverlay()->getPosition(), Vec2(384, 512));
    EXPECT_TRUE(exists("itemImage_0.png"));
}

}  // namespace
