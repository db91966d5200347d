/*
 * Plays the second cotton candy scene, where the finished candy is decorated, wrapped and then
 * eaten or given away. The scene reads the flavours and stick from the globals of the one before,
 * so a test can set these and start here. Four panels follow one another by the next button:
 * sprinkles, stickers, bags and bows; after them a popup offers Eat and Gift. Besides node state
 * and sounds, the tests read back pixels of render textures and of the PNG files the scene writes,
 * which shows what was really drawn.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CottonCandyKit.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine/render/RenderTexture.h"
#include "levels/cotton_candy/Phase1_Part2.h"
#include "levels/gift_box/BoxView.h"
#include "shell/welldone.h"
#include "toolkit/ScaleRotSprite.h"

using eng::AudioEvent;
using eng::Vec2;

namespace {

// The bite points of the candy as the scene stores them.
const Vec2 kBites[20] = {
    {290, 506}, {277, 585}, {271, 653}, {277, 744}, {330, 802}, {421, 820}, {477, 783},
    {504, 730}, {509, 648}, {513, 570}, {468, 541}, {383, 524}, {334, 575}, {341, 739},
    {401, 747}, {437, 698}, {434, 627}, {388, 614}, {409, 556}, {471, 654},
};

// Keeps the scene in s and offers the shortest way to the popup; panels are numbered from 1 and
// their items from 0.
class Phase1_Part2Test : public cc::CottonCandyFixture {
protected:
    Phase1_Part2* open() {
        runScene(Phase1_Part2::createScene());
        s = screen<Phase1_Part2>();
        return s;
    }
    // The 0.6 s let the panels change places before the next touch.
    void tapNext() {
        tapNode(s->getNextButton());
        advance(0.6);
    }
    // Through the four stages, with a bag and a bow picked, to the risen popup.
    void toPopup() {
        // The first two stages can be passed without a pick. At the bag and bow stages the next
        // button is hidden until something is chosen, so leaving out either pick would stop the
        // helper there and fail its assertion.
        tapNext();
        tapNext();
        tapNode(s->panel(3)->items[0]);
        advance(0.1);
        tapNext();
        tapNode(s->panel(4)->items[1]);
        advance(0.1);
        tapNext();
        advance(2.0);
        ASSERT_TRUE(s->isEndPopupShown());
    }

    // Raw pointer to the running scene, set by open(); null before that and stale after the scene
    // has been left.
    Phase1_Part2* s = nullptr;
};

// The choices are set by hand before open(), since the scene picks its pictures from them as it is
// built.
TEST_F(Phase1_Part2Test, TheCandyIsRebuiltFromTheChainsChoices) {
    var_ph1_SelectedStick = 4;
    // A flavour choice counts from 0 and its picture from 1: choices 1, 4 and 7 use pictures 2, 5
    // and 8. The stick's number is used unchanged.
    var_ph1_SelectedCotton[1] = 1;
    var_ph1_SelectedCotton[2] = 4;
    var_ph1_SelectedCotton[3] = 7;
    open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(callsOf("sendScreen")[0].args, "[\"NibbleMidwayFeast : Phase1_Part2\"]");
    EXPECT_EQ(pictureOf(s->stick), "Ph1_Part1_StickUse_4.png");
    EXPECT_EQ(s->stick->getPosition(), Vec2(388, 516));
    const char* layers[] = {"ph1_part1_cottoncon_onstick_2.png",
                            "ph1_part1_cottoncon_onstick_5.png",
                            "ph1_part1_cottoncon_onstick_8.png"};
    // The layers stand 60 apart, at 180, 240 and 300, with the first round's at the bottom; the
    // anchor at the lower edge makes these the heights of their feet.
    const float y[] = {300 - 120, 300 - 60, 300};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(pictureOf(s->cottonLayers[k]), layers[k]);
        EXPECT_EQ(s->cottonLayers[k]->getPosition(), Vec2(10, y[k]));
        EXPECT_EQ(s->cottonLayers[k]->getAnchorPoint(), Vec2(0.5f, 0));
    }
    EXPECT_FALSE(s->bag->isVisible());
    EXPECT_FALSE(s->bow->isVisible());
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    EXPECT_EQ(s->stage(), 1);
    // The current panel rests at -44 and a waiting one 800 lower, at -844.
    EXPECT_FLOAT_EQ(s->panel(1)->layer->getPositionY(), -44);
    EXPECT_FLOAT_EQ(s->panel(4)->layer->getPositionY(), -844);
    EXPECT_EQ(s->panel(1)->layer->getLocalZOrder(), 6);
    EXPECT_EQ(s->panel(3)->items.size(), 12u);
    EXPECT_FLOAT_EQ(s->panel(2)->items[3]->getPositionX(), 627);
    EXPECT_FLOAT_EQ(s->panel(2)->items[3]->getPositionY(), 296);

    // The voice is caught between two looks, silent at 0.6 s and played once by 0.7 s.
    advance(0.6);
    EXPECT_EQ(effectsOf("To make it more intresting add some sprinklers.mp3").size(), 0u);
    advance(0.1);
    EXPECT_EQ(effectsOf("To make it more intresting add some sprinklers.mp3").size(), 1u);
}

// The copy is made between 0.45 s and 0.55 s after the build, so the pointer is null at first. It
// lies at z-order 2, above the sprinkles at 1, and its cut-out lets them show on the candy while
// it covers them beside it.
TEST_F(Phase1_Part2Test, TheMaskingCopyHasTheStickAndTheCandysOutlineCutOut) {
    open();
    advance(0.45);
    EXPECT_EQ(s->maskingCopy, nullptr);
    advance(0.1);
    ASSERT_NE(s->maskingCopy, nullptr);
    EXPECT_EQ(s->maskingCopy->getLocalZOrder(), 2);
    EXPECT_EQ(s->maskingCopy->getPixelsWide(), 1024);
    EXPECT_EQ(s->maskingCopy->getPixelsHigh(), 768);
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.8f);
    struct Case {
        int x, y;
        bool hole;
    };
    const Case cases[] = {
        {100, 100, false}, {388, 400, true},  // the stick
        {310, 560, true},  {456, 780, true},  // the outlines of layers 1 and 3
        {290, 560, false}, {700, 700, false},
    };
    // A hole must be fully transparent and any other sampled point must keep the grey; a
    // half-erased pixel fails both.
    for (const Case& c : cases)
        EXPECT_EQ(s->maskingCopy->getPixel(c.x, c.y), c.hole ? eng::Color4B(0, 0, 0, 0) : cc::kGrey)
            << c.x << "," << c.y;
}

// Goes through the stages by the next button. It stays usable at the sticker stage but goes to 0
// at the bag stage, and comes back with the first pick.
TEST_F(Phase1_Part2Test, EachStageHasItsVoiceAndTheWrapStagesWaitForAPick) {
    open();
    advance(1.0);
    struct Case {
        const char* voice;
        int opacityAfter;  // the next button 0.35 s after the tap
    };
    const Case cases[] = {{"customers wants candy select your favourite candy.mp3", 255},
                          {"choose a beautiful bag.mp3", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voice);
        audio()->clearEvents();
        tapNode(s->getNextButton());
        // The whole list is compared, so the order counts too: the voice is started before the
        // button's click.
        EXPECT_EQ(playedFiles(), (std::vector<std::string>{c.voice, "other button.mp3"}));
        advance(0.35);
        EXPECT_EQ(s->getNextButton()->getOpacity(), c.opacityAfter);
        advance(0.3);
    }
    // At the bag stage the next button cannot be used until a bag is picked.
    tapNode(s->getNextButton());
    EXPECT_EQ(s->stage(), 3);
    audio()->clearEvents();
    // Item indexes count from 0 and picture numbers from 1, so items[2] puts on bag 3.
    tapNode(s->panel(3)->items[2]);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    EXPECT_TRUE(s->bag->isVisible());
    EXPECT_EQ(pictureOf(s->bag), "ph1_part2_Useitem_3_3.png");
    EXPECT_EQ(playedFiles().front(), "tap selection from panel.mp3");
    // The marked bag does not react again.
    audio()->clearEvents();
    tapNode(s->panel(3)->items[2]);
    EXPECT_TRUE(playedFiles().empty());
    // Paging the 12 bags: three pages.
    tapNode(s->panel(3)->nextArrow);
    advance(0.6);
    tapNode(s->panel(3)->nextArrow);
    EXPECT_EQ(s->panel(3)->page, 2);
    EXPECT_EQ(s->panel(3)->nextArrow->getOpacity(), 150);
    advance(0.6);
    tapNode(s->panel(3)->items[9]);
    EXPECT_EQ(pictureOf(s->bag), "ph1_part2_Useitem_3_10.png");

    advance(0.6);
    audio()->clearEvents();
    tapNode(s->getNextButton());
    EXPECT_EQ(playedFiles().front(), "Can you pick a nice bow which goes with this.mp3");
    advance(0.6);
    tapNode(s->panel(4)->items[0]);
    advance(0.6);
    audio()->clearEvents();
    tapNode(s->getNextButton());
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"other button.mp3"})
        << "no voice for the popup";
    EXPECT_TRUE(s->isEndPopupShown());
    // Two frames are enough for the popup's background to be at full size.
    frames(2);
    EXPECT_FLOAT_EQ(s->getPopupBackground()->getScale(), 1);
}

// The piece counter starts at 4000 and goes up with each drop, the new value serving as the
// piece's tag, so the first one is found under 4001. Before a pick, a tap on the candy drops
// nothing.
TEST_F(Phase1_Part2Test, SprinklesDropOnlyWithAPickInsideTheRectangle) {
    open();
    advance(1.0);
    tapAt(s, Vec2(380, 600));
    EXPECT_EQ(s->getPieceCounter(), 4000) << "nothing picked yet";
    tapNode(s->panel(1)->items[2]);
    EXPECT_EQ(s->getSelectedItem(), 3);
    EXPECT_EQ(s->panel(1)->marker->getPosition(), s->panel(1)->items[2]->getPosition());
    struct Case {
        Vec2 at;
        bool drops;
    };
    // The points probe the edges: on the left 234 is in and 230 out, at the top 913 is in and 915
    // out. A drop has to raise the counter and make its sound; a miss does neither.
    const Case cases[] = {
        {{380, 600}, true},  {{234, 521}, true},  {{533, 913}, true},
        {{230, 600}, false}, {{380, 915}, false}, {{600, 600}, false},
    };
    int pieces = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        audio()->clearEvents();
        tapAt(s, c.at);
        if (c.drops) ++pieces;
        EXPECT_EQ(s->getPieceCounter(), 4000 + pieces);
        EXPECT_EQ(effectsOf("Decoration put.mp3").size(), c.drops ? 1u : 0u);
    }
    auto* sprinkle = dynamic_cast<eng::Sprite*>(s->getChildByTag(4001));
    ASSERT_NE(sprinkle, nullptr);
    EXPECT_EQ(sprinkle->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(sprinkle->getScale(), 0.4f);
    // The angle has no fixed value, so only its range of 1 to 360 is checked.
    EXPECT_GE(sprinkle->getRotation(), 1);
    EXPECT_LE(sprinkle->getRotation(), 360);
    EXPECT_EQ(pictureOf(sprinkle), "ph2_part6_DecorationPanel3_3.png");
}

// Unlike a bag, a sticker can be taken again at once: two taps on the same item give two stickers,
// tagged 1001 and 1002, one on top of the other until they are moved.
TEST_F(Phase1_Part2Test, EveryStickerPickAddsOneMoreStickerAtTheCentre) {
    open();
    tapNext();
    // Clearing here leaves just the calls of the two picks to be counted at the end.
    clearCalls();
    tapNode(s->panel(2)->items[1]);
    tapNode(s->panel(2)->items[1]);
    EXPECT_EQ(s->getStickerCounter(), 1002);
    for (int tag : {1001, 1002}) {
        auto* sticker = dynamic_cast<ScaleRotSprite*>(s->getChildByTag(tag));
        ASSERT_NE(sticker, nullptr);
        EXPECT_EQ(sticker->getLocalZOrder(), 3);
        EXPECT_EQ(sticker->sticker->getPosition(), Vec2(384, 512));
    }
    EXPECT_EQ(callsOf("adhide").size(), 2u);
}

// The sticker is placed at stage 2 and followed through the rest of the stages. Its touch is
// turned off by the tap on Eat, not by the popup coming up.
TEST_F(Phase1_Part2Test, StickersStayTouchableUnderThePopupUntilEat) {
    open();
    tapNext();
    tapNode(s->panel(2)->items[0]);
    auto* sticker = dynamic_cast<ScaleRotSprite*>(s->getChildByTag(1001));
    ASSERT_NE(sticker, nullptr);
    advance(0.6);
    tapNext();
    tapNode(s->panel(3)->items[0]);
    tapNext();
    tapNode(s->panel(4)->items[0]);
    tapNext();
    advance(2.0);
    EXPECT_FALSE(sticker->touchDisabled);
    tapNode(s->getEatButton());
    EXPECT_TRUE(sticker->touchDisabled);
}

// The bow is pressed right where it lies, so a drag that began here would show in the drag state
// and hide the level button.
TEST_F(Phase1_Part2Test, WhileThePopupWaitsTheBowCannotBePickedUp) {
    open();
    toPopup();
    downAt(s, s->bow->getPosition());
    EXPECT_EQ(s->getBowDrag(), Phase1_Part2::BowFree);
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    upAt(s, s->bow->getPosition());
}

// The bow jumps to the finger instead of keeping the grab offset, and the dropped place has to
// show in the saved photo as well.
TEST_F(Phase1_Part2Test, TheBowFollowsTheFingerDuringTheStages) {
    open();
    tapNext();
    tapNext();
    tapNode(s->panel(3)->items[0]);
    tapNext();
    tapNode(s->panel(4)->items[0]);
    advance(0.6);
    downAt(s, s->bow->getPosition());
    EXPECT_EQ(s->getBowDrag(), Phase1_Part2::BowHeld);
    EXPECT_FALSE(s->getLevelButton()->isVisible());
    moveAt(s, Vec2(600, 800));
    EXPECT_EQ(s->bow->getPosition(), Vec2(600, 800));
    upAt(s, Vec2(600, 800));
    EXPECT_EQ(s->getBowDrag(), Phase1_Part2::BowFree);
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    EXPECT_EQ(s->bow->getPosition(), Vec2(600, 800)) << "it stays where it was dropped";
    tapNext();
    advance(2.0);
    tapNode(s->getGiftButton());
    const PngPixels photo = readPng(written("savedIMG1.png"));
    ASSERT_TRUE(photo.ok);
    // PNG rows run from the top and scene heights from the bottom, so with 1024 rows a height of
    // 800 is row 1023 - 800 = 223. Green is the bow at the place where it was dropped.
    EXPECT_EQ(photo.at(600, 1023 - 800), cc::kGreen);
    EXPECT_EQ(photo.at(388, 1023 - 400), cc::kRed) << "the stick";
    EXPECT_EQ(photo.at(100, 1023 - 100).a, 0) << "no background";
}

// Follows Eat from the popup to the level's end. The picture to eat appears 3.0 s after the tap
// and touch comes back at 3.1 s; the first tap then removes bag and bow, and only later ones bite.
TEST_F(Phase1_Part2Test, EatTakesTheWrapOffFirstThenNineteenBitesEndTheLevel) {
    // This counter gives the item picture its number, so the file expected below is
    // itemImage_1.png. Finishing the level by eating leaves it unchanged.
    itemDoneCTR = 1;
    open();
    toPopup();
    audio()->clearEvents();
    const double t0 = now();
    tapNode(s->getEatButton());
    EXPECT_EQ(events(AudioEvent::Kind::StopAllEffects).size(), 1u);
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"other button.mp3", "object entry.mp3",
                                                       "Are you hungry than tap on it.mp3"}));
    EXPECT_FALSE(s->isEndPopupShown());
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
    while (!s->getEatPicture() && now() - t0 < 4) frames(1);
    ASSERT_NE(s->getEatPicture(), nullptr);
    EXPECT_NEAR(now() - t0, 3.0, 3 * frame());
    EXPECT_EQ(s->stage(), 6);
    EXPECT_EQ(s->getBowDrag(), Phase1_Part2::BowEating);
    // The real bag and bow are put above the picture at z-order 51, so the candy still looks
    // wrapped until the first tap.
    for (eng::Sprite* wrap : {s->bag, s->bow}) {
        EXPECT_TRUE(wrap->isVisible());
        EXPECT_EQ(wrap->getLocalZOrder(), 51);
    }
    for (eng::Sprite* layer : s->cottonLayers) EXPECT_FALSE(layer->isVisible());
    EXPECT_TRUE(s->stick->isVisible()) << "the bare stick stays";
    for (const char* f : {"savedIMG1.png", "FinalfullImage.png", "itemImage_1.png"})
        EXPECT_TRUE(readPng(written(f)).ok) << f;
    // The eat picture was captured without the wrap, with the candy.
    EXPECT_EQ(s->getEatPicture()->getPixel(380, 700), cc::kBlue);

    advance(0.15);  // touch is back at 3.1 s
    audio()->clearEvents();
    tapAt(s, kBites[0]);
    EXPECT_EQ(s->stage(), 7);
    EXPECT_EQ(s->getEatenCount(), 0) << "the first tap only takes the wrap off";
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"Remove Plastic bag tap.mp3"});
    EXPECT_FALSE(s->bag->isVisible());
    EXPECT_EQ(s->bow->getPosition(), Vec2(100000, 100000));
    advance(0.35);

    // The first 18 points are eaten once each, then point 0 is tapped again and must not count
    // twice. Point 18 makes 19, which ends the level with one of the 20 points left.
    for (int k = 0; k < 18; ++k) tapAt(s, kBites[k]);
    tapAt(s, kBites[0]);
    EXPECT_EQ(s->getEatenCount(), 18);
    EXPECT_EQ(s->getWellDone(), nullptr);
    tapAt(s, kBites[18]);
    EXPECT_EQ(s->getEatenCount(), 19);
    EXPECT_EQ(RunningLevel, 3);
    ASSERT_NE(s->getWellDone(), nullptr);
    EXPECT_EQ(s->getWellDone()->getLocalZOrder(), 10000);
    EXPECT_EQ(s->getEatPicture()->getPosition(), Vec2(100000, 100000));
    // 18 bites, the repeated one and the last make 20 sounds: a tap on an eaten spot is heard
    // though it is not counted.
    EXPECT_EQ(effectsOf("Tap to eat.mp3").size(), 20u);
    EXPECT_EQ(itemDoneCTR, 1);
}

// Gives the candy away and checks the picture written for the gift box, then the change of scene,
// timed from the tap on Gift.
TEST_F(Phase1_Part2Test, GiftWritesTheMaskedItemPictureAndFadesIntoTheGiftBox) {
    open();
    advance(1.0);
    tapNode(s->panel(1)->items[0]);
    tapAt(s, Vec2(388, 700));
    toPopup();
    const double t0 = now();
    tapNode(s->getGiftButton());
    const PngPixels item = readPng(written("itemImage_0.png"));
    ASSERT_TRUE(item.ok);
    EXPECT_EQ(item.width, 200);
    EXPECT_EQ(item.height, 400);
    // The mask stands at (386, 639): the stick runs down its middle, between the bow and
    // the candy at scene y 520; the bow lies over it at y 450.
    EXPECT_EQ(item.at(102, 400 - 1 - (520 - 439)), cc::kRed);
    EXPECT_EQ(item.at(102, 400 - 1 - (450 - 439)), cc::kGreen);
    EXPECT_EQ(item.at(20, 200).a, 0);
    EXPECT_EQ(readPng(written("FinalfullImage.png")).width, 768);

    // Eat during the gift does nothing (busy guard); nothing else reacts either.
    tapNode(s->getEatButton());
    // Eat would set the next button's opacity to 0, so 255 proves that its tap was turned away.
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    expectFadeInto<BoxView>(t0, 1.0, 0.5);
}

// The pictures are removed before open(), so the scene is built without them. Eat must keep its
// 3.0 s, and every tap must still be handled.
TEST_F(Phase1_Part2Test, MissingPicturesNeitherCrashNorChangeTheTimeline) {
    // Only the buttons the test taps exist: the candy, wrap, brush and mask are missing.
    for (const char* f :
         {"ph1_part1_cottoncon_onstick_1.png", "phase2_cuttingpart.png", "ph2_eatBrush_1.png",
          "ph2_eatBrush_2.png", "ph2_eatBrush_3.png", "Ph1_Part1_StickUse_1.png", "ph1_bg.png"})
        std::remove((assetDir() + f).c_str());
    open();
    toPopup();
    const double t0 = now();
    tapNode(s->getEatButton());
    while (!s->getEatPicture() && now() - t0 < 4) frames(1);
    ASSERT_NE(s->getEatPicture(), nullptr);
    EXPECT_NEAR(now() - t0, 3.0, 3 * frame());
    advance(0.2);
    // The first tap takes the wrap off and the second is a bite. It plays its sound, but with no
    // brush picture nothing is rubbed out and the count stays 0.
    tapAt(s, kBites[0]);
    advance(0.4);
    tapAt(s, kBites[0]);
    EXPECT_EQ(s->getEatenCount(), 0) << "an empty brush covers no point";
    EXPECT_EQ(effectsOf("Tap to eat.mp3").size(), 1u);
}

}  // namespace
