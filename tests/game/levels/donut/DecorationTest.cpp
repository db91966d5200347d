#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DecorationFixture.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine/render/RenderTexture.h"
#include "toolkit/ScaleRotSprite.h"

using eng::AudioEvent;
using eng::Vec2;

namespace {

using DecorationTest = donut::DecorationFixture;

// The donut of the mould under the frosting of the syrup chosen earlier; a value outside its
// table (a damaged global) falls back to the first with one log line.
TEST_F(DecorationTest, TheChosenDonutAndFrostingStandUnderFivePanels) {
    struct Case {
        int shape, cream;
        int usedShape, usedCream;
        bool logged;
    };
    const Case cases[] = {{3, 6, 3, 6, false}, {0, 9, 1, 1, true}, {6, -1, 1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        var_ph2_SelectedShape = c.shape;
        selected_cream = c.cream;
        clearLog();
        Phase2_Part6* s = open6();
        EXPECT_EQ(logCount("outside") > 0, c.logged);
        eng::Sprite* donut = s->getDonut();
        EXPECT_EQ(pictureOf(donut), assetName("ph2_part5_mix_color_%d_0.png", c.usedShape));
        EXPECT_EQ(donut->getPosition(), Vec2(381, 547));
        EXPECT_EQ(pictureOf(s->getFrosting()),
                  assetName("ph2_part5_mix_color_%d_%d.png", c.usedShape, c.usedCream));
        EXPECT_EQ(s->getFrosting()->getParent(), donut);
        EXPECT_EQ(s->getFrosting()->getPosition(), Vec2(100, 100));
        EXPECT_EQ(s->getFinish().maskFile, assetName("ph2_part5_Maskincrop_%d.png", c.usedShape));

        eng::RenderTexture* painted = s->getPaintedLayer();
        EXPECT_EQ(painted->getPixelsWide(), 768);
        EXPECT_EQ(painted->getPixelsHigh(), 1024);
        EXPECT_EQ(painted->getPosition(), Vec2(384, 512));
        EXPECT_EQ(painted->getLocalZOrder(), 1);
        eng::Sprite* brush = s->getBrush();
        EXPECT_EQ(pictureOf(brush), "ph2_part6_DecorationPanel2_111.png");
        EXPECT_EQ(brush->getLocalZOrder(), -100);
        EXPECT_FLOAT_EQ(brush->getScale(), 0.45f);
        EXPECT_EQ(brush->getBlendFunc().src, eng::BlendFactor::ONE);
        EXPECT_EQ(brush->getBlendFunc().dst, eng::BlendFactor::ONE_MINUS_SRC_ALPHA);

        ASSERT_NE(s->panel(5), nullptr);
        EXPECT_EQ(s->panel(6), nullptr);
        EXPECT_FLOAT_EQ(s->panel(1)->items[0]->getPositionY(), 283);
        EXPECT_FLOAT_EQ(s->panel(3)->items[0]->getPositionY(), 253);
        EXPECT_EQ(pictureOf(s->panel(2)->items[0]), "ph2_part6_DecorationPanel2_1.png");
        EXPECT_EQ(pictureOf(s->panel(4)->items[7]), "ph2_part6_DecorationPanel4_8.png");
        const Vec2 tabsAt[] = {{123, 226}, {246, 226}, {368, 226}};
        for (int n = 1; n <= 3; ++n) {
            eng::Sprite* tab = s->getTab(n);
            EXPECT_EQ(tab->getParent(), s->panel(2)->layer);
            EXPECT_EQ(tab->getPosition(), tabsAt[n - 1]);
            EXPECT_EQ(pictureOf(tab),
                      n == 1 ? "ph2_part6_panelBtn_Selected.png" : "ph2_part6_panelBtn.png");
            ASSERT_EQ(tab->getChildren().size(), 1u);
            auto* label = static_cast<eng::Sprite*>(tab->getChildren().front());
            EXPECT_EQ(pictureOf(label), assetName("ph2_part6_panelBtn_%d.png", n));
            EXPECT_EQ(label->getPosition(), Vec2(50, 14));
        }
    }
}

// An icing pick lifts every item to 313 with its plain picture, then lowers the picked one
// with the marker to 263 in its picked picture; the brush takes that icing.
TEST_F(DecorationTest, AnIcingPickLowersThePickedItemAndSetsTheBrush) {
    Phase2_Part6* s = open6();
    tapNode(item(s, 3));
    EXPECT_EQ(s->getSelectedItem(), 3);
    EXPECT_EQ(effectsOf("tap selection from panel.mp3").size(), 1u);
    const FinalPart::Panel& p = *s->panel(1);
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FLOAT_EQ(p.items[n - 1]->getPositionY(), n == 3 ? 263 : 313);
        EXPECT_EQ(p.items[n - 1]->getTag(), n == 3 ? 1 : 0);
        EXPECT_EQ(pictureOf(p.items[n - 1]), assetName(n == 3 ? "ph2_part6_DecorationPanel1_1%d.png"
                                                              : "ph2_part6_DecorationPanel1_%d.png",
                                                       n));
    }
    EXPECT_EQ(p.marker->getPosition(), Vec2(469, 263));
    EXPECT_EQ(pictureOf(s->getBrush()), "ph2_part6_BurnSprite_4_3.png");

    // Item 6 on the second page: item 3 is plain and lifted again.
    tapNode(p.nextArrow);
    advance(0.6);
    tapNode(item(s, 6));
    EXPECT_FLOAT_EQ(p.items[2]->getPositionY(), 313);
    EXPECT_EQ(pictureOf(p.items[2]), "ph2_part6_DecorationPanel1_3.png");
    EXPECT_EQ(pictureOf(p.items[5]), "ph2_part6_DecorationPanel1_16.png");
    EXPECT_EQ(pictureOf(s->getBrush()), "ph2_part6_BurnSprite_4_6.png");
}

// A tab shows its own flavours on the first page with nothing marked; the brush keeps its
// topping until an item of the new tab is picked, and the tap paints nothing.
TEST_F(DecorationTest, AToppingTabChangesTheItemsButNotTheBrush) {
    Phase2_Part6* s = open6();
    toStage(s, 2);
    FinalPart::Panel& p = *s->panel(2);
    tapNode(p.items[1]);
    EXPECT_EQ(pictureOf(s->getBrush()), "ph2_part6_BurnSprite_1_2.png");
    tapNode(p.nextArrow);
    advance(0.6);
    ASSERT_EQ(p.page, 1);

    audio()->clearEvents();
    tapInPanel(s, Vec2(400, 215));  // tab 3, off every item
    EXPECT_EQ(s->getToppingTab(), 3);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"Tap button.mp3"});
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(pictureOf(s->getTab(n)),
                  n == 3 ? "ph2_part6_panelBtn_Selected.png" : "ph2_part6_panelBtn.png");
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(pictureOf(p.items[n - 1]), assetName("ph2_part6_DecorationPanel2_3%d.png", n));
        EXPECT_EQ(p.items[n - 1]->getTag(), 0);
        EXPECT_FLOAT_EQ(p.items[n - 1]->getScale(), n <= 4 ? 1 : 0);
    }
    EXPECT_EQ(p.page, 0);
    EXPECT_EQ(p.marker->getPosition(), Vec2(100000, 100000));
    EXPECT_EQ(p.nextArrow->getOpacity(), 255);
    EXPECT_EQ(p.prevArrow->getOpacity(), 150);
    EXPECT_EQ(pictureOf(s->getBrush()), "ph2_part6_BurnSprite_1_2.png");
    EXPECT_EQ(paintedPixels(s), 0);

    tapInPanel(s, Vec2(220, 215));  // tab 2
    EXPECT_EQ(s->getToppingTab(), 2);
    tapNode(p.items[3]);
    EXPECT_EQ(pictureOf(s->getBrush()), "ph2_part6_BurnSprite_2_4.png");
}

// At the pieces stage a tap off the items places a copy of the picked piece, but not on the
// panel and not before a pick.
TEST_F(DecorationTest, PiecesArePlacedByTapsOffThePanel) {
    Phase2_Part6* s = open6();
    toStage(s, 3);
    audio()->clearEvents();
    tapAt(s, Vec2(300, 600));
    EXPECT_EQ(s->getPieceCounter(), 4000) << "nothing picked yet";
    tapNode(item(s, 4));
    tapInPanel(s, Vec2(60, 200));  // the panel's background beside the items
    EXPECT_EQ(s->getPieceCounter(), 4000);
    tapAt(s, Vec2(300, 600));
    tapAt(s, Vec2(420, 500));
    EXPECT_EQ(s->getPieceCounter(), 4002);
    EXPECT_EQ(effectsOf("Decoration put.mp3").size(), 2u);
    struct Piece {
        int tag;
        Vec2 at;
    };
    for (const Piece& piece : {Piece{4001, {300, 600}}, Piece{4002, {420, 500}}}) {
        auto* sprite = dynamic_cast<eng::Sprite*>(s->getChildByTag(piece.tag));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(pictureOf(sprite), "ph2_part6_DecorationPanel3_4.png");
        EXPECT_NEAR(sprite->getPositionX(), piece.at.x, 0.01);
        EXPECT_NEAR(sprite->getPositionY(), piece.at.y, 0.01);
        EXPECT_EQ(sprite->getLocalZOrder(), 1);
    }
    EXPECT_EQ(paintedPixels(s), 0) << "pieces are not painted";
}

// Every sticker pick makes one widget at the centre and hides the banner; the first-sticker
// voice plays for a first pick at stage 4 only.
TEST_F(DecorationTest, StickersComeOneAPickAndTheFirstAtStageFourSpeaks) {
    struct Case {
        bool pickAtFour;
        size_t voices;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.pickAtFour);
        Phase2_Part6* s = open6();
        toStage(s, 4);
        clearCalls();
        audio()->clearEvents();
        if (c.pickAtFour) {
            tapNode(item(s, 2));
            EXPECT_EQ(events(AudioEvent::Kind::StopAllEffects).size(), 1u);
            tapNode(item(s, 3));
        }
        toStage(s, 5);
        tapNode(item(s, 1));
        EXPECT_EQ(effectsOf("Hmm this looks yummy.mp3").size(), c.voices);
        const int made = c.pickAtFour ? 3 : 1;
        EXPECT_EQ(s->getStickerCounter(), 1000 + made);
        EXPECT_EQ(callsOf("adhide").size(), size_t(made));
        auto* last = dynamic_cast<ScaleRotSprite*>(s->getChildByTag(1000 + made));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->getLocalZOrder(), 1);
        EXPECT_EQ(pictureOf(last->sticker), "ph2_part6_DecorationPanel5_1.png");
        EXPECT_EQ(last->sticker->getPosition(), Vec2(384, 512));
    }
}

// Leaving stages 1 to 4 plays their voices; leaving stage 5 opens the end popup silently.
TEST_F(DecorationTest, EachStageLeftHasItsVoice) {
    Phase2_Part6* s = open6();
    const char* voices[] = {"Choose your flavour.mp3", "Add your favourite toppings.mp3",
                            "You can make it more intresting.mp3",
                            "You can make it more intresting.mp3", nullptr};
    for (int leaving = 1; leaving <= 5; ++leaving) {
        SCOPED_TRACE(leaving);
        audio()->clearEvents();
        tapNode(s->getNextButton());
        std::vector<std::string> expected;
        if (voices[leaving - 1]) expected.push_back(voices[leaving - 1]);
        expected.push_back("other button.mp3");
        EXPECT_EQ(playedFiles(), expected);
        advance(0.6);
    }
    EXPECT_TRUE(s->isEndPopupShown());
    EXPECT_EQ(s->getPanelIndex(), 5);
}

}  // namespace
