/*
 * Plays the cutting scene for the three ids in SelectedFruit, which have to be set before the
 * scene is built. An item is lifted out of the bowl, its pieces are laid on the board, and knife
 * strokes along the guides free them until they leave and the next item appears. The first item
 * also opens a popup where the knife is chosen; the choice is kept for the later items and stored
 * as the global cutting knife, which shifts the paths of id 14. Touch is locked between steps, so
 * the tests wait out each lock before the next move. After the third item the next button leads
 * on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MilkshakeKit.h"
#include "engine/core/Layer.h"
#include "engine/core/TransitionFade.h"
#include "levels/milkshake/Phase3_Part3.h"
#include "levels/milkshake/Phase3_Part4.h"

namespace {

using eng::AudioEvent;
using milkshake_test::MilkshakeFixture;

// The helpers follow the order of play: openWith, liftCurrentItem, chooseKnife for the first item,
// strokes, then untilNextItem. stroke leaves the finger down, so that a test can go on moving it;
// lift ends the touch.
class Phase3_Part3Test : public MilkshakeFixture {
  protected:
    // Built with the three picks; item 1 in the bowl and touch open (3 s after the build).
    Phase3_Part3* openWith(int a, int b, int c) {
        // Set before open because the bowl's pictures are chosen from the picks during the build.
        SelectedFruit[0] = a;
        SelectedFruit[1] = b;
        SelectedFruit[2] = c;
        Phase3_Part3* s = open<Phase3_Part3>();
        advance(3.0 + 2 * frame());
        return s;
    }
    // A point of the bowl's space, as a point of the layer.
    static eng::Vec2 bowlPoint(Phase3_Part3* s, const eng::Vec2& p) {
        // World space is the link between the two, as the bowl has a place of its own in the
        // layer.
        return s->convertToNodeSpace(s->getBowl(0)->convertToWorldSpace(p));
    }
    // Takes the current bowl item and lifts it over the rim; the board is laid 0.5 s later.
    void liftCurrentItem(Phase3_Part3* s) {
        // getBowl takes 1 to 3 for the items, 0 for the bowl itself and 4 for its front, so the
        // item number can be passed as it is.
        eng::Sprite* item = s->getBowl(s->getCurrentItem());
        touchNode(item);
        const eng::Vec2 front = s->getBowl(4)->getPosition();
        // The point where an item leaves the bowl lies between 30 and 51 above the front's
        // position, as the rim test shows, so the move to 70 is over it in any case.
        moveAt(s, bowlPoint(s, front + eng::Vec2(0, 40)));
        moveAt(s, bowlPoint(s, front + eng::Vec2(0, 70)));
        upAt(s, bowlPoint(s, front + eng::Vec2(0, 70)));
        advance(0.5 + 0.2 + 2 * frame());
    }
    // The popup's buttons in, one tapped, the popup closed.
    void chooseKnife(Phase3_Part3* s, int knife) {
        // The buttons have to arrive before one can be tapped, and the second wait lets the popup
        // close and the knife and guides appear.
        advance(0.9 + 2 * frame());
        tapNode(s->getKnifeButton(knife));
        advance(0.5 + 2 * frame());
    }
    // One stroke of `down` layer units on the held knife, in steps of `step`.
    void stroke(Phase3_Part3* s, float down, float step = 12) {
        // The offset keeps the finger on the knife but off its position. The point is taken once,
        // so the moves are measured from where the knife was at the press.
        const eng::Vec2 from = inSpace(s->getKnifeInUse(), s) + eng::Vec2(60, -10);
        downAt(s, from);
        // 24 in steps of 12 gives moves to 12 and 24. The 0.01 keeps the last move when adding up
        // floats lands slightly above `down`.
        for (float d = step; d <= down + 0.01f; d += step) moveAt(s, from - eng::Vec2(0, d));
    }
    void lift() { touchEnd(0, 1, 1); }
    // Knife 2: one stroke a cut, each after the last one's lock.
    int cutWithKnife2Until(Phase3_Part3* s, int item) {
        int strokes = 0;
        // The limit of ten ends the loop when a scene stops taking cuts; id 14 takes the most
        // strokes in these tests, four.
        while (s->getCurrentItem() == item && strokes < 10) {
            stroke(s, 24);
            ++strokes;
            advance(1.5 + 2 * frame());
            lift();
            // Stops once the counter has gone back to 0 or the knife has left on the left side, as
            // no further stroke can land on this item. A first stroke that cuts nothing also
            // leaves the counter at 0 and ends the loop with a result of 1.
            if (s->getCutsDone() == 0 || s->getKnifeInUse()->getPositionX() < -500) break;
            advance(0.6);
        }
        return strokes;
    }
    // The current item off the board and the next in the bowl, open to touches.
    void untilNextItem() { advance(5.0 + 2 * frame()); }
};

TEST_F(Phase3_Part3Test, TheSceneIsFramedWithTheBowlComingInFromTheRight) {
    SelectedFruit[0] = 3;
    SelectedFruit[1] = 8;
    SelectedFruit[2] = 5;
    Phase3_Part3* s = open<Phase3_Part3>();
    EXPECT_EQ(s->getPosition(), eng::Vec2(-128, 100));
    EXPECT_FLOAT_EQ(s->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.64f);
    // Together with the scene's own scale the background comes out slightly enlarged, 0.8 * 1.3 =
    // 1.04 across and 0.64 * 1.6 = 1.024 up, so the squeeze opens no gap at the edges.
    EXPECT_FLOAT_EQ(s->getBackground()->getScaleX(), 1.3f);
    EXPECT_FLOAT_EQ(s->getBackground()->getScaleY(), 1.6f);
    EXPECT_FLOAT_EQ(s->getBoard()->getScaleX(), 1.25f);
    EXPECT_FLOAT_EQ(s->getBoard()->getScaleY(), 1.17f);
    EXPECT_EQ(s->getLevelButton()->getPosition(), eng::Vec2(125, 950 + 2.6f * 44));
    EXPECT_FLOAT_EQ(s->getLevelButton()->getScale(), 1.26f);
    EXPECT_EQ(s->getLevelButton()->getLocalZOrder(), 5);
    EXPECT_EQ(s->getNextButton()->getPosition(), eng::Vec2(768 + 150, 512));
    EXPECT_EQ(pictureOf(s->getBowl(1)), "p2_s2_Thumb_Fruit_3.png");
    EXPECT_EQ(pictureOf(s->getBowl(2)), "p2_s2_fridge_fruit_8.png");
    EXPECT_EQ(pictureOf(s->getBowl(3)), "p2_s2_Thumb_Fruit_5.png");
    EXPECT_GT(s->getBowl(0)->getPositionX(), 768) << "waits on the right";

    // The start runs in three steps: item 1 appears at about 1 s, the bowl is in place by 2.2 s,
    // and touch opens before 3.2 s.
    advance(1.0 + frame());
    EXPECT_EQ(s->getCurrentItem(), 1);
    EXPECT_EQ(s->getBowl(1)->getOpacity(), 255);
    EXPECT_EQ(playsOf("hmmm add some pieces of fruits.mp3"), 1u);
    EXPECT_FALSE(dispatcherOn());
    advance(1.2 + frame());
    EXPECT_FLOAT_EQ(s->getBowl(0)->getPositionX(), 542) << "in after 0.5 s and 0.7 s";
    advance(1.0);
    EXPECT_TRUE(dispatcherOn());
}

TEST_F(Phase3_Part3Test, ABowlItemGoesToTheBoardOnlyWhenLiftedOverTheRim) {
    Phase3_Part3* s = openWith(2, 2, 2);
    eng::Sprite* item = s->getBowl(1);
    const eng::Vec2 front = s->getBowl(4)->getPosition();
    // Out of the box sideways: back into the bowl, "put tap.mp3" 0.49 s later.
    touchNode(item);
    EXPECT_EQ(s->getDraggedBowlItem(), 1);
    EXPECT_EQ(playsOf("Tap button.mp3"), 1u);
    // 60 to the side drops the item during the move, with the finger still down. That is why the
    // touch is lifted only after the item is back.
    moveAt(s, bowlPoint(s, front + eng::Vec2(60, 20)));
    EXPECT_EQ(s->getDraggedBowlItem(), 0);
    advance(0.5 + 2 * frame());
    EXPECT_EQ(playsOf("put tap.mp3"), 1u);
    // The resting place is 10 above the front's position, not the front itself.
    EXPECT_EQ(item->getPosition(), front + eng::Vec2(0, 10));
    lift();
    advance(0.2);

    // Lifted while inside the rim's band: it follows 60 above the finger, and a lift returns it.
    touchNode(item);
    moveAt(s, bowlPoint(s, front + eng::Vec2(10, 30)));
    EXPECT_NEAR(item->getPositionX(), front.x + 10, 0.01f);
    EXPECT_NEAR(item->getPositionY(), front.y + 90, 0.01f);
    upAt(s, bowlPoint(s, front + eng::Vec2(10, 30)));
    EXPECT_EQ(s->getDraggedBowlItem(), 0);
    advance(0.7);

    // Over the rim: to the board.
    touchNode(item);
    // 51 is just enough to leave the bowl, while the 30 tried before kept the item inside.
    moveAt(s, bowlPoint(s, front + eng::Vec2(0, 51)));
    // The item changes from the bowl to the layer, so it does not slide out with the bowl.
    EXPECT_EQ(item->getParent(), s);
    EXPECT_EQ(item->getOpacity(), Phase3_Part3::kUsed);
    EXPECT_EQ(playsOf("Fruit put.mp3"), 1u);
    upAt(s, bowlPoint(s, front + eng::Vec2(0, 51)));
    advance(0.5 + 2 * frame());
    EXPECT_EQ(item->getPosition(), MilkshakeScene::parked());
    EXPECT_GT(s->getBowl(0)->getPositionX(), 768) << "the bowl slid out";
    // Id 2: one whole item of three pieces, stacked at its board place.
    for (int j = 0; j < 3; ++j) {
        ASSERT_NE(s->getPiece(0, j), nullptr) << j;
        EXPECT_EQ(s->getPiece(0, j)->getPosition(), getPositionOnWood(2, 1));
        // The same position and a bottom centre anchor make the pieces stand on one base line.
        EXPECT_EQ(s->getPiece(0, j)->getAnchorPoint(), eng::Vec2(0.5f, 0));
        EXPECT_EQ(pictureOf(s->getPiece(0, j)), milkshake::piecePicture(2, j + 1));
    }
    // Rows without an item give null, so callers have to test a piece before using it.
    EXPECT_EQ(s->getPiece(1, 0), nullptr);
    // For a single item this is the number of pieces, one more than the strokes it takes: id 2
    // needs 3 here but is done after cutsOf(2), which is 2.
    EXPECT_EQ(s->getCutsNeeded(), 3);
}

TEST_F(Phase3_Part3Test, TheKnifePopupComesForTheFirstItemAndTakesEveryTouchUntilAChoice) {
    Phase3_Part3* s = openWith(2, 4, 4);
    liftCurrentItem(s);
    EXPECT_TRUE(s->isKnifePopupOpen());
    EXPECT_EQ(s->getKnifeLayer()->getTag(), Phase3_Part3::kPopupOpen);
    EXPECT_EQ(playsOf("choose the knife.mp3"), 1u);
    advance(0.9 + 2 * frame());
    audio()->clearEvents();
    tapNode(s->getLevelButton());
    EXPECT_TRUE(playedFiles().empty()) << "the open popup swallows the level button";
    // Touch as a whole is open, so it is the popup that held back the level button and not a
    // general lock.
    EXPECT_TRUE(dispatcherOn());
    tapNode(s->getKnifeButton(2));
    EXPECT_FALSE(s->isKnifePopupOpen());
    EXPECT_EQ(s->getKnifeChoice(), 2);
    // The choice is stored twice, in the scene and in the global that the path getters read.
    EXPECT_EQ(getCuttingKnife(), 2);
    tapNode(s->getKnifeButton(1));
    EXPECT_EQ(s->getKnifeChoice(), 2) << "the chosen button stays busy";
    advance(0.5 + 2 * frame());
    EXPECT_EQ(pictureOf(s->getKnifeInUse()), "Common_KnifeUse2.png");
    EXPECT_EQ(s->getKnifeInUse()->getOpacity(), 255);
    EXPECT_EQ(s->getKnifeInUse()->getPosition(), getKniefStartPosition(2, 1));
    EXPECT_EQ(s->getGuide(0)->getPosition(), getKniefStartPosition(2, 1));
    EXPECT_EQ(s->getGuide(1)->getPosition(), getKniefStartPosition(2, 2));
    // Id 2 has two cuts, so the third guide has no place and stays parked.
    EXPECT_EQ(s->getGuide(2)->getPosition(), MilkshakeScene::parked());
    advance(1.0);
    EXPECT_EQ(s->getKnifeLayer()->getTag(), 1);

    cutWithKnife2Until(s, 1);
    untilNextItem();
    ASSERT_EQ(s->getCurrentItem(), 2);
    liftCurrentItem(s);
    EXPECT_FALSE(s->isKnifePopupOpen()) << "later items go straight to the guides";
    EXPECT_EQ(playsOf("choose the knife.mp3"), 0u) << "none since the first";
    EXPECT_EQ(s->getKnifeInUse()->getPosition(), getKniefStartPosition(4, 1));
}

TEST_F(Phase3_Part3Test, TheVoiceAfterTheChoiceTellsVegetablesByIds6To11) {
    struct Case {
        int id;
        const char* voice;
    };
    // The ids sit on both sides of each border, 5 and 6, 11 and 12, so a range that is off by one
    // would fail.
    const Case cases[] = {
        {5, "Cut the fruit in the even Slices.mp3"},
        {6, "cut the vegetab;es.mp3"},
        {11, "cut the vegetab;es.mp3"},
        {12, "Cut the fruit in the even Slices.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Phase3_Part3* s = openWith(c.id, 1, 1);
        liftCurrentItem(s);
        audio()->clearEvents();
        chooseKnife(s, 1);
        std::vector<std::string> voices;
        // The tap on the knife button makes a sound of its own; without it the voice has to be the
        // only file left.
        for (const std::string& f : playedFiles())
            if (f != "Tap button.mp3") voices.push_back(f);
        EXPECT_EQ(voices, std::vector<std::string>{c.voice});
    }
}

TEST_F(Phase3_Part3Test, WithTheSecondKnifeEveryStrokeDownCutsAndPiecesMoveAside) {
    Phase3_Part3* s = openWith(2, 2, 2);
    liftCurrentItem(s);
    chooseKnife(s, 2);
    const eng::Vec2 col2 = s->getPiece(0, 2)->getPosition();
    audio()->clearEvents();
    // Together with the next press this puts the length of a stroke above 9 and at most 12 units.
    stroke(s, 9, 9);
    EXPECT_EQ(s->getCutsDone(), 0) << "9 units is not yet a stroke";
    stroke(s, 12, 12);
    EXPECT_EQ(s->getCutsDone(), 1);
    EXPECT_FALSE(s->isKnifeHeld());
    EXPECT_EQ(playsOf("Cut food.mp3"), 1u);
    EXPECT_FALSE(dispatcherOn());
    advance(0.5 + 0.1 + 2 * frame());
    // Column 2 is the last of the three pieces, and the shift is 60 to the left of where it lay
    // before the cut.
    EXPECT_EQ(s->getPiece(0, 2)->getPosition(), col2 - eng::Vec2(60, 0))
        << "the freed piece moves aside";
    EXPECT_EQ(s->getKnifeInUse()->getPosition(), getKniefStartPosition(2, 2));
    // The guides are laid anew from the first one on: guide 0 now marks cut 2, and guide 1 is no
    // longer needed.
    EXPECT_EQ(s->getGuide(0)->getPosition(), getKniefStartPosition(2, 2));
    EXPECT_EQ(s->getGuide(1)->getPosition(), MilkshakeScene::parked());
    EXPECT_EQ(s->getPiece(0, 1)->getLocalZOrder(), 14);
    advance(1.0);
    lift();

    const double tLast = now();
    stroke(s, 12, 12);
    EXPECT_EQ(s->getCutsDone(), 2);
    advance(0.6 + 2 * frame());
    EXPECT_EQ(s->getGuide(0)->getPosition(), MilkshakeScene::parked())
        << "no guide after the last cut";
    // Counted from the last stroke, so the time already waited is taken off and the check falls
    // just behind 2 s.
    advance(2.0 - (now() - tLast) + 2 * frame());
    EXPECT_EQ(playsOf("Tool Entry & Exit 4.mp3"), 1u) << "the pieces leave with one sound";
    EXPECT_LT(s->getPiece(0, 0)->getPositionX(), -500);
    EXPECT_LT(s->getKnifeInUse()->getPositionX(), -500);
    EXPECT_EQ(s->getCurrentItem(), 2) << "the next item comes in the bowl";
    EXPECT_EQ(s->getBowl(2)->getOpacity(), 255);
    EXPECT_FALSE(dispatcherOn()) << "the last cut locks for 5 s";
    // About 2 s of the lock have passed, so 3 more reach its end at 5 s.
    advance(3.0);
    EXPECT_TRUE(dispatcherOn());
}

TEST_F(Phase3_Part3Test, TheFirstKnifeSawsAThirdAStepAndCutsWithin60UnitsOfTheEnd) {
    Phase3_Part3* s = openWith(2, 2, 2);
    liftCurrentItem(s);
    chooseKnife(s, 1);
    const eng::Vec2 start = getKniefStartPosition(2, 1);
    const eng::Vec2 end = getKniefEndPosition(2, 1);
    // Three saw steps of this length cover the whole path, so after the third the knife is at the
    // end and within the 60 units where the next move cuts.
    const float third = (start.y - end.y) / 3;
    audio()->clearEvents();
    stroke(s, 36);  // three steps of 12: the first saws, the others meet the busy knife
    EXPECT_EQ(playsOf("Cut Step2.mp3"), 1u);
    advance(0.8 + 2 * frame());
    EXPECT_NEAR(s->getKnifeInUse()->getPositionY(), start.y - third, 0.01f);
    EXPECT_NEAR(s->getKnifeInUse()->getPositionX(), start.x - 20, 0.01f);
    for (int step = 2; step <= 3; ++step) {
        // The finger is still down from the stroke, so plain moves drive the saw. Each is measured
        // from where the knife is now and waits 0.8 s, as a busy knife takes no new step.
        moveAt(s, inSpace(s->getKnifeInUse(), s) - eng::Vec2(0, 300));
        advance(0.8 + 2 * frame());
    }
    EXPECT_EQ(playsOf("Cut Step2.mp3"), 3u);
    EXPECT_EQ(s->getCutsDone(), 0);
    EXPECT_LT(s->getKnifeInUse()->getPositionY() - end.y, 60);
    // The fourth move cuts instead of sawing, and it plays the other sound.
    moveAt(s, inSpace(s->getKnifeInUse(), s) - eng::Vec2(0, 400));
    EXPECT_EQ(playsOf("Cut Step1.mp3"), 1u);
    EXPECT_EQ(s->getCutsDone(), 1);
    EXPECT_FALSE(dispatcherOn());
    // This cut locks touch for about half a second; it is not the last one of the item, which
    // locks for longer.
    advance(0.5 + 2 * frame());
    EXPECT_TRUE(dispatcherOn());
}

TEST_F(Phase3_Part3Test, MovingUpEndsTheStrokeAndTheKnifeMustBePressedAgain) {
    Phase3_Part3* s = openWith(2, 2, 2);
    liftCurrentItem(s);
    chooseKnife(s, 2);
    const eng::Vec2 from = inSpace(s->getKnifeInUse(), s) + eng::Vec2(60, -10);
    downAt(s, from);
    ASSERT_TRUE(s->isKnifeHeld());
    // 5 units up are enough to let go of the knife.
    moveAt(s, from + eng::Vec2(0, 5));
    EXPECT_FALSE(s->isKnifeHeld());
    // 40 units down would be more than enough for a cut with a held knife, where 12 already do it.
    moveAt(s, from - eng::Vec2(0, 40));
    EXPECT_EQ(s->getCutsDone(), 0) << "a let-go knife does not cut";
    lift();
    stroke(s, 12, 12);
    EXPECT_EQ(s->getCutsDone(), 1);
}

TEST_F(Phase3_Part3Test, EachIdTakesItsNumberOfCutsOneThroughEachWholeItemWhereThereAreThree) {
    struct Case {
        int id, cuts, rows, columns;
    };
    // Ids 1 and 15 fill three rows of two pieces and take one cut per row. The others fill one row
    // and take a cut between neighbours: id 14 has five pieces and four cuts.
    const Case cases[] = {{1, 3, 3, 2}, {2, 2, 1, 3}, {6, 3, 1, 4}, {14, 4, 1, 5}, {15, 3, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Phase3_Part3* s = openWith(c.id, c.id, c.id);
        liftCurrentItem(s);
        chooseKnife(s, 2);
        // Goes over the whole grid of three by five, so that a piece too many is found as well as
        // a missing one.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 5; ++j)
                EXPECT_EQ(s->getPiece(i, j) != nullptr, i < c.rows && j < c.columns)
                    << i << "," << j;
        if (c.rows == 3) {
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(s->getPiece(i, 0)->getPosition(), getPositionOnWood(c.id, i + 1));
        }
        // For one row the needed count is the number of pieces, so it stays one above the strokes
        // that the next check counts.
        EXPECT_EQ(s->getCutsNeeded(), c.rows == 3 ? 3 : c.columns);
        EXPECT_EQ(cutWithKnife2Until(s, 1), c.cuts);
    }
}

TEST_F(Phase3_Part3Test, TheSecondKnifeShiftsTheCutsOfId14) {
    Phase3_Part3* s = openWith(14, 1, 1);
    liftCurrentItem(s);
    chooseKnife(s, 2);
    // Guide 0 stands at 461 and guide 3, for the fourth cut, at 668. The knife takes the same
    // shift when it moves on: cut 2 starts at 511 + 25 = 536.
    EXPECT_FLOAT_EQ(s->getGuide(0)->getPositionX(), 436 + 25);
    EXPECT_FLOAT_EQ(s->getGuide(3)->getPositionX(), 643 + 25);
    stroke(s, 12, 12);
    advance(0.5 + 2 * frame());
    EXPECT_FLOAT_EQ(s->getKnifeInUse()->getPositionX(), 511 + 25);
}

TEST_F(Phase3_Part3Test, AnIdOutsideTheTablesIsSkippedWithALogLine) {
    // The bad id sits in the middle, so the skip has to happen between two items that can be cut.
    Phase3_Part3* s = openWith(2, 40, 2);
    EXPECT_EQ(logCount("Phase3_Part3: fruit id 40 outside 1-18, skipped"), 1u);
    liftCurrentItem(s);
    chooseKnife(s, 2);
    cutWithKnife2Until(s, 1);
    untilNextItem();
    // The wait is the same as for a valid next item, so passing over item 2 costs no extra time.
    EXPECT_EQ(s->getCurrentItem(), 3) << "item 2 is passed over";
    EXPECT_EQ(s->getBowl(3)->getOpacity(), 255);
    EXPECT_EQ(s->getBowl(2)->getOpacity(), 0);
}

TEST_F(Phase3_Part3Test, AfterTheThirdItemTheNextButtonLeadsToTheScoops) {
    Phase3_Part3* s = openWith(2, 4, 7);
    for (int item = 1; item <= 3; ++item) {
        SCOPED_TRACE(item);
        ASSERT_EQ(s->getCurrentItem(), item);
        liftCurrentItem(s);
        // The popup opens for the first item only, so there is no button to tap later.
        if (item == 1) chooseKnife(s, 2);
        cutWithKnife2Until(s, item);
        // No item follows the third one, and its end is timed separately below.
        if (item < 3) untilNextItem();
    }
    advance(2.0 + 0.2 + 3 * frame());
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    // The waits add up to less than the 5 s for which a last cut locks touch, so it is the end of
    // the scene that opened it early.
    EXPECT_TRUE(dispatcherOn()) << "the end opens touch on the next frame";
    tapNode(s->getNextButton());
    advance(0.6 + 2 * frame());
    expectFadeInto<Phase3_Part4>(0.6);
}

TEST_F(Phase3_Part3Test, ACancelledTouchLetsGoOfTheKnifeAndReturnsADraggedItem) {
    Phase3_Part3* s = openWith(2, 2, 2);
    touchNode(s->getBowl(1));
    // The cancel comes at the corner of the view, far from the bowl, and the item still has to go
    // back.
    touchCancel(0, 1, 1);
    EXPECT_EQ(s->getDraggedBowlItem(), 0);
    // The item needs this time to return before it can be taken again.
    advance(0.6 + 2 * frame());
    liftCurrentItem(s);
    chooseKnife(s, 2);
    touchNode(s->getKnifeInUse());
    ASSERT_TRUE(s->isKnifeHeld());
    touchCancel(0, 1, 1);
    EXPECT_FALSE(s->isKnifeHeld());
    // A cancel lets go of the knife without counting as a cut.
    EXPECT_EQ(s->getCutsDone(), 0);
}

}  // namespace
