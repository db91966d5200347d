/*
 * Plays the shape scene from its paged cards to the finished ice: one of five cards is tapped, the
 * spatula comes in, and moving it over the cone blends rough ice into the shaped picture. The cone
 * is read from the global Choise_Corn, which must be set before the scene opens, and the tapped
 * card's number goes to Choise_Corn_Patten, which the next scene uses. Touch is locked during the
 * opening voice and again after the choice, so the helpers wait out each lock before they act.
 * Shaping counts moves and not time, and 250 counted moves show the next button.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ConeChainKit.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine/image/Texture2D.h"
#include "engine/render/ParticleSystem.h"
#include "levels/snow_cone/Phase4_Part3.h"
#include "levels/snow_cone/Phase4_Part4.h"
#include "toolkit/AssetName.h"

namespace {

using cone::kFrame;

// One and a half frames at 60 per second, 0.025 s, because an event due between two frames happens
// on the later one.
constexpr double kNear = 1.5 / 60;
const eng::Vec2 kSlotA(234, 512);
const eng::Vec2 kSlotB(534, 512);
// Far outside the window: the cards that were not chosen are put here.
const eng::Vec2 kParked(100000, 100000);
const eng::Vec2 kSpatula(384, 753);
// The spatula moved here overlaps the shaping rectangle; moved to the far point it does not.
const eng::Vec2 kOnTheCone(384, 750);
const eng::Vec2 kFarAway(384, 900);

// The helpers build on each other: openScene, then chooseShape, then readyToShape, which ends with
// the spatula at rest and no finger down.
class ShapeTest : public cone::ChainFixture {
protected:
    Phase4_Part3* openScene(int cone = 9) {
        Choise_Corn = cone;
        s = open<Phase4_Part3>();
        return s;
    }
    void TearDown() override {
        s = nullptr;
        ChainFixture::TearDown();
    }

    bool touchOn() const { return s->getTouchListener()->isEnabled(); }
    std::vector<int> shownCards() const { return shownItems(s->getPanel()); }
    void tapNext() { tapArrow(s->getPanel(), true); }
    void tapPrevious() { tapArrow(s->getPanel(), false); }
    // Past the voice's lock, pages to shape u and taps it.
    void chooseShape(int u) {
        // The opening lock lasts about 3 s, and a tap made earlier would be lost. A failed ASSERT
        // in this helper or the next leaves only the helper, so the calling test still runs on.
        advance(3.1);
        pageToAndTap(s->getPanel(), u);
        ASSERT_EQ(Choise_Corn_Patten, u);
    }
    void readyToShape(int u = 2) {
        openScene();
        chooseShape(u);
        // The spatula needs until 4 s after the card's tap to arrive, and grabbing it at kSpatula
        // before that would miss it.
        advance(4.1);
        ASSERT_EQ(s->getSpatula()->getPosition(), kSpatula);
    }
    // n moves of the held spatula between two points over the cone.
    void rub(int n) {
        // The finger alternates between x 382 and x 386 at y 750, so successive moves differ and
        // each stays over the cone. The points are the finger's: a grab off the spatula's centre
        // shifts the spatula by that offset.
        for (int i = 0; i < n; ++i) moveTo(kOnTheCone + eng::Vec2(i % 2 ? 2.0f : -2.0f, 0));
    }

    Phase4_Part3* s = nullptr;
};

// Every card is the chosen cone; its outline sits at the shape point of the cone's group.
TEST_F(ShapeTest, EveryCardShowsTheChosenConeWithItsOutlineAtTheGroupsPoint) {
    struct Case {
        int cone;
        eng::Vec2 points[5];
    };
    const Case cases[] = {
        {2, {{172, 426}, {173, 432}, {169, 438}, {169, 438}, {174, 460}}},
        {7, {{170, 392}, {175, 396}, {171, 401}, {167, 410}, {172, 433}}},
        {10, {{189, 400}, {188, 408}, {185, 414}, {186, 422}, {192, 444}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cone " + std::to_string(c.cone));
        openScene(c.cone);
        // The scene is opened once for each case, so the latest report is the one to read.
        const auto screens = callsOf("sendScreen");
        EXPECT_EQ(screens.back().args, "[\"NibbleMidwayFeast : Phase4_Part3\"]");
        for (int j = 1; j <= 5; ++j) {
            SCOPED_TRACE("card " + std::to_string(j));
            EXPECT_EQ(s->getCard(j)->getTexture()->getPath(),
                      assetDir() + assetName("Choise_Cones_%d.png", c.cone));
            EXPECT_EQ(s->getCardFront(j)->getTexture()->getPath(),
                      assetDir() + assetName("Choise_Part_%d_%d.png", c.cone, c.cone));
            EXPECT_EQ(s->getOutline(j)->getTexture()->getPath(),
                      assetDir() + assetName("Make_ice_patten_%d.png", j));
            EXPECT_EQ(s->getOutline(j)->getPosition(), c.points[j - 1]);
            EXPECT_EQ(s->getOutline(j)->getLocalZOrder(), 10);
            // Odd cards share the left slot and even ones the right, whatever their page. Only
            // opacity tells the pages apart: cards 3 to 5 already lie in their slots at opacity 0.
            EXPECT_EQ(s->getCard(j)->getPosition(), j % 2 ? kSlotA : kSlotB);
            const int opacity = j <= 2 ? 255 : 0;
            EXPECT_EQ(s->getCard(j)->getOpacity(), opacity);
            EXPECT_EQ(s->getCardFront(j)->getOpacity(), opacity);
            EXPECT_EQ(s->getOutline(j)->getOpacity(), opacity);
        }
    }
}

// A cone number outside 1 to 12 gives (0, 0) points, logged; the scene still builds.
TEST_F(ShapeTest, AConeOutOfRangeGivesZeroPoints) {
    // 13 is the first number above the range. The log check asks for at least one line and does
    // not fix how often the lookup complains.
    openScene(13);
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(s->getOutline(j)->getPosition(), eng::Vec2());
    EXPECT_GE(logCount("Choise_Corn is 13"), 1u);
}

// Three pages: cards 1 and 2, cards 3 and 4, card 5 alone in the left slot.
TEST_F(ShapeTest, ThreePagesWithCardFiveAlone) {
    struct Step {
        bool forward;
        std::vector<int> shown;
        int nextOpacity, previousOpacity;
    };
    // The first and fourth steps press an arrow that has no page to go to, and the shown cards
    // must stay the same. Opacity 100 dims the arrow at such an end.
    const Step steps[] = {
        {false, {1, 2}, 255, 100}, {true, {3, 4}, 255, 255},  {true, {5}, 100, 255},
        {true, {5}, 100, 255},     {false, {3, 4}, 255, 255}, {false, {1, 2}, 255, 100},
    };
    openScene();
    advance(1.1);
    EXPECT_NEAR(playedAt("Select your favourite shape.mp3"), 1.0, kNear);
    EXPECT_FALSE(touchOn());
    // Together with the 1.1 s above this makes 3.1 s, past the lock of the opening voice.
    advance(2.0);
    int step = 0;
    for (const Step& st : steps) {
        SCOPED_TRACE("step " + std::to_string(step++));
        st.forward ? tapNext() : tapPrevious();
        EXPECT_EQ(shownCards(), st.shown);
        for (int j : st.shown) {
            EXPECT_EQ(s->getCardFront(j)->getOpacity(), 255);
            EXPECT_EQ(s->getOutline(j)->getOpacity(), 255);
        }
        EXPECT_EQ(s->getPanel().nextArrow()->getOpacity(), st.nextOpacity);
        EXPECT_EQ(s->getPanel().previousArrow()->getOpacity(), st.previousOpacity);
        advance(0.55);
    }
    EXPECT_EQ(s->getCard(5)->getPosition(), kSlotA);
}

// The tapped card takes the shape: praise, its place, the ice levels at 1 s (the outline
// gone), the spatula from 2 s to 4 s and its instruction looping to 4.5 s.
TEST_F(ShapeTest, AChosenShapeIsPreparedForTheSpatula) {
    openScene(9);
    chooseShape(3);
    const double t = now();
    EXPECT_NEAR(playedAt("Tap button.mp3", t), t, kNear);
    EXPECT_EQ(praisesSince(t).size(), 1u);
    EXPECT_FALSE(touchOn());
    eng::Sprite* card = s->getCard(3);
    for (int j = 1; j <= 5; ++j) {
        // All five cards get 250, even those of other pages that were at 0, so it is the parking
        // place and not the opacity that takes the other four out of sight.
        EXPECT_EQ(s->getCard(j)->getOpacity(), 250);
        if (j != 3) {
            EXPECT_EQ(s->getCard(j)->getPosition(), kParked);
        }
    }
    eng::Sprite* ice = s->getShapedIce();
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->getParent(), card);
    EXPECT_EQ(ice->getTexture()->getPath(), assetDir() + "Choise_ice_3_1.png");
    // Card 3's outline point for cone 9, equal to cone 10's third point in the table of the first
    // test, so the shaped ice takes the outline's place.
    EXPECT_EQ(ice->getPosition(), eng::Vec2(185, 414));
    EXPECT_EQ(ice->getOpacity(), 0);
    const eng::Vec2 levels[4] = {{191, 242}, {184, 334}, {187, 380}, {182, 432}};
    const auto& order = card->getChildren();
    for (int i = 1; i <= 4; ++i) {
        eng::Sprite* level = s->getIceLevel(i);
        EXPECT_EQ(level->getPosition(), levels[i - 1]);
        EXPECT_EQ(level->getOpacity(), 0);
        // The levels must come after the shaped ice among the card's children: they cover it at
        // first and uncover it as they fade.
        EXPECT_GT(std::find(order.begin(), order.end(), level),
                  std::find(order.begin(), order.end(), ice))
            << "drawn over the shaped ice";
    }
    EXPECT_EQ(s->getIceLevel(1)->getTag(), 1);

    // From here the clock since the tap runs, give or take a frame: 0.5 s card in the middle, 1 s
    // outline gone and levels shown, 1.5 s card lowered to y 450, 2 s touch back, 4 s spatula at
    // rest, 4.5 s voice stopped.
    advance(0.5 + kFrame);
    EXPECT_EQ(card->getPosition(), eng::Vec2(384, 512));
    EXPECT_FLOAT_EQ(card->getScale(), 1.0f);
    EXPECT_TRUE(s->getOutline(3)->isVisible());
    advance(0.5);
    EXPECT_FALSE(s->getOutline(3)->isVisible());
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(s->getIceLevel(i)->getOpacity(), 255);
    advance(0.5);
    EXPECT_EQ(card->getPosition(), eng::Vec2(384, 450));
    EXPECT_FALSE(touchOn());
    // Still waiting beyond the right edge, as the window is 768 wide.
    EXPECT_GT(s->getSpatula()->getPositionX(), 768);

    advance(0.5);
    EXPECT_TRUE(touchOn()) << "2 s lock";
    EXPECT_NEAR(playedAt("Use the spatula to shape the icing.mp3"), t + 2.0, kNear);
    EXPECT_TRUE(effectsOf("Use the spatula to shape the icing.mp3")[0].loop);
    advance(2.0);
    EXPECT_EQ(s->getSpatula()->getPosition(), kSpatula);
    advance(0.5);
    EXPECT_NEAR(stopTimeOf(lastIdOf("Use the spatula to shape the icing.mp3")), t + 4.5, kNear);

    // Slot B held card 4 when card 3 was tapped, so the choice would turn to 4 if the cards left
    // over still answered there.
    tapAt(kSlotB);
    EXPECT_EQ(Choise_Corn_Patten, 3) << "a used card takes no tap";
}

// Each counted move moves one step: the levels read 255 - n, the ice n; a move with the
// spatula off the rectangle counts nothing; the 250th completes the shape.
TEST_F(ShapeTest, TwoHundredFiftyCountedMovesCompleteTheShape) {
    readyToShape();
    // Grabbed at its centre, the spatula has no offset and lies exactly under the finger in this
    // test.
    beginAt(kSpatula);
    EXPECT_TRUE(s->isShaping());
    EXPECT_FALSE(s->getLevelButton()->isVisible());
    // The emitters are switched by scale: 1 while shaping, 0 once the shape is complete.
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(s->getEmitter(i)->getScale(), 1.0f);
    ASSERT_EQ(playsOf("Ice Shave.mp3"), 1u);
    EXPECT_TRUE(effectsOf("Ice Shave.mp3")[0].loop);

    struct Stage {
        int moves;
        bool counted;
        int after;
    };
    // The running totals are 1, 1, 1 + 100 = 101 and 101 + 148 = 249. The three far moves add
    // nothing, and the last stage stops one move short of the end.
    const Stage stages[] = {{1, true, 1}, {3, false, 1}, {100, true, 101}, {148, true, 249}};
    for (const Stage& st : stages) {
        SCOPED_TRACE(st.after);
        if (st.counted) {
            rub(st.moves);
        } else {
            for (int i = 0; i < st.moves; ++i) moveTo(kFarAway);
            EXPECT_LT(s->getSpatula()->getPosition().distance(kFarAway), 1e-3)
                << "it follows the finger";
        }
        EXPECT_EQ(s->getShapedIce()->getOpacity(), st.after);
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(s->getIceLevel(i)->getOpacity(), 255 - st.after);
        EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
    }
    // The 250th move does not go on by one step, which would give 250 and 5: it jumps from 249 and
    // 6 straight to 255 and 0, so no trace of the levels is left.
    rub(1);
    EXPECT_EQ(s->getShapedIce()->getOpacity(), 255);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(s->getIceLevel(i)->getOpacity(), 0);
    EXPECT_FALSE(s->isShaping());
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(s->getEmitter(i)->getScale(), 0);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255) << "at once, no fade";

    endAt(kOnTheCone);
    EXPECT_NEAR(stopTimeOf(lastIdOf("Ice Shave.mp3")), now(), kNear);
    // Hidden since the grab, the level button returns when the finger lifts.
    EXPECT_TRUE(s->getLevelButton()->isVisible());
}

// After a lift every drag, wherever it starts, moves the spatula by the last grab's offset
// and keeps counting, without the shave sound; after completion a grab only moves it.
TEST_F(ShapeTest, DragsAfterALiftGoOnShapingFromAnywhere) {
    readyToShape();
    beginAt(kSpatula + eng::Vec2(30, 10));  // offset (-30, -10)
    // With the offset, finger points (382, 750) and (386, 750) put the spatula at (352, 740) and
    // (356, 740), which still count.
    rub(10);
    endAt(kOnTheCone);
    EXPECT_FALSE(s->isShaveSoundPlaying());
    EXPECT_FLOAT_EQ(s->getEmitter(0)->getScale(), 1.0f) << "the emitters stay until complete";

    beginAt(eng::Vec2(100, 200));
    EXPECT_FALSE(s->isShaveSoundPlaying());
    // The start at (100, 200) is ignored and the old offset stays: (414, 760) + (-30, -10) = (384,
    // 750). Taking a new offset from that start would carry the spatula elsewhere.
    moveTo(eng::Vec2(414, 760));  // counted: 11 steps now
    EXPECT_LT(s->getSpatula()->getPosition().distance(eng::Vec2(384, 750)), 1e-3);
    // 11 + 238 = 249, one short of completion; the single move after it is the 250th.
    rub(238);
    EXPECT_EQ(s->getShapedIce()->getOpacity(), 250 - 1);
    rub(1);
    EXPECT_EQ(s->getShapedIce()->getOpacity(), 255);
    endAt(eng::Vec2(100, 200));
    EXPECT_EQ(playsOf("Ice Shave.mp3"), 1u);

    // The position is read anew because the lift came far from the cone. A grab at this very point
    // has no offset, so the spatula follows the finger exactly.
    const eng::Vec2 at = s->getSpatula()->getPosition();
    beginAt(at);
    EXPECT_TRUE(s->isShaping());
    EXPECT_FLOAT_EQ(s->getEmitter(0)->getScale(), 1.0f);
    moveTo(at + eng::Vec2(-200, 0));
    EXPECT_EQ(s->getSpatula()->getPosition(), at + eng::Vec2(-200, 0));
    // The grab starts the shaping state and the emitters again, but the finished pictures must not
    // go back to counted opacities.
    EXPECT_EQ(s->getShapedIce()->getOpacity(), 255);
    EXPECT_EQ(s->getIceLevel(1)->getOpacity(), 0);
    endAt(at + eng::Vec2(-200, 0));
}

// The opaque next button leads to the juice bands through a 0.8 s fade.
TEST_F(ShapeTest, TheCompletedShapeLeadsToTheJuiceBands) {
    readyToShape(5);
    beginAt(kSpatula);
    rub(250);
    endAt(kOnTheCone);
    // The button is fetched first and the scene pointer dropped before the change of scene, after
    // which the old scene must not be used.
    eng::Sprite* next = s->getNextButton();
    s = nullptr;
    nextInto<Phase4_Part4>(next);
    // The choice has to outlive the shape scene, because the juice scene takes its shape from this
    // global.
    EXPECT_EQ(Choise_Corn_Patten, 5);
}

}  // namespace
