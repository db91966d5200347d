/*
 * Plays the fridge scene, where items are dragged from a scrolling shelf into three basket slots.
 * A touch on a shelf item starts the drag, and a lift over an empty slot writes the item's id to
 * the next free entry of the global SelectedFruit and gives the slot its picture; elsewhere the
 * item goes back to its shelf. A drop locks touch for a moment, so the tests wait before they drag
 * again. With the third pick the next button fades in and leads to the following scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MilkshakeKit.h"
#include "engine/core/Layer.h"
#include "engine/core/TransitionFade.h"
#include "engine/render/ScrollView.h"
#include "levels/milkshake/Phase3_Part2.h"
#include "levels/milkshake/Phase3_Part3.h"
#include "toolkit/ParticleSetup.h"

namespace {

using eng::AudioEvent;
using milkshake_test::MilkshakeFixture;

class Phase3_Part2Test : public MilkshakeFixture {
  protected:
    // Built, its opening lock over and the fridge scrollable.
    Phase3_Part2* openFridge() {
        // Filled with other ids before the build, so that a test finding 0 here knows the scene
        // cleared the picks itself.
        SelectedFruit[0] = 5;
        SelectedFruit[1] = 6;
        SelectedFruit[2] = 7;
        Phase3_Part2* s = open<Phase3_Part2>();
        // 1.6 s gets past the opening: the fridge scrolls from about 1 s on, and the touch lock of
        // the voice ends at about 1.5 s.
        advance(1.6);
        return s;
    }
    // Drags fruit id `id` from its shelf; the finger lets go at `finger` (layer space).
    void dragItem(Phase3_Part2* s, int id, const eng::Vec2& finger) {
        // Ids start at 1 and shelf indexes at 0. No time passes between touch, move and lift, so
        // the caller sees the scene as the lift left it.
        touchNode(s->getShelfItem(id - 1));
        moveAt(s, finger);
        upAt(s, finger);
    }
    // The finger over slot `slot`'s centre.
    static eng::Vec2 overSlot(Phase3_Part2* s, int slot) {
        return inSpace(s->getBasketSlot(slot), s);
    }
    // The drop's lock over.
    void afterDrop() { advance(0.6 + 2 * frame()); }
    // In these tests a burst stays a child of the scene after its drop, so the count can be
    // compared with all accepted drops so far.
    static int burstCount(const Phase3_Part2* s) {
        int n = 0;
        for (const eng::Node* child : s->getChildren())
            n += dynamic_cast<const ParticleSetup*>(child) != nullptr;
        return n;
    }
};

TEST_F(Phase3_Part2Test, TheBuildEmptiesTheBasketAndShowsTheFridgeFromItsTopShelves) {
    Phase3_Part2* s = open<Phase3_Part2>();
    // The fixture leaves 14, 14 and 4 in these entries, so the zeros come from the build.
    EXPECT_EQ(SelectedFruit[0], 0);
    EXPECT_EQ(SelectedFruit[1], 0);
    EXPECT_EQ(SelectedFruit[2], 0);
    EXPECT_FLOAT_EQ(s->getScaleY(), 1.0f) << "the content and the top items take the fit";
    EXPECT_FLOAT_EQ(s->getContentLayer()->getScaleY(), 0.8f);
    EXPECT_EQ(s->getLevelButton()->getPosition(), eng::Vec2(60, 950));
    EXPECT_FLOAT_EQ(s->getLevelButton()->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(s->getScrollView()->getContainer()->getPositionY(), -857);
    EXPECT_FALSE(s->getScrollView()->isTouchEnabled());
    // Indexes 2 and 4 are ids 3 and 5, whose drag copies have pictures outside the plain
    // numbering.
    EXPECT_EQ(pictureOf(s->getDragCopy(2)), "p2_s2_fridge_fruit_used_19.png");
    EXPECT_EQ(pictureOf(s->getDragCopy(4)), "p2_s2_fridge_fruit_used_20.png");
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(s->getBasketSlot(slot)->getOpacity(), 0);

    // The voice starts at 0.5 s and holds touch until 1.5 s. The scroll view is switched on in
    // between, at 1 s, but gets no finger before the lock ends.
    advance(0.5 + frame());
    EXPECT_FALSE(dispatcherOn()) << "the opening voice locks touch for 1 s";
    ASSERT_EQ(playsOf("mix up the fruits and vegies as per your choice.mp3"), 1u);
    advance(0.5);
    EXPECT_TRUE(s->getScrollView()->isTouchEnabled());
    advance(0.5 + frame());
    EXPECT_TRUE(dispatcherOn());
    EXPECT_FLOAT_EQ(s->getArrow()->getScaleY(), 1.0f);
}

TEST_F(Phase3_Part2Test, ThreeAcceptedDropsFillTheSlotsWithTheIdsInDropOrder) {
    Phase3_Part2* s = openFridge();
    const double t0 = now();
    // The first drop goes to slot 2 on purpose, to tell pick order from slot number: the id lands
    // in entry 0 and the picture in slot 2.
    dragItem(s, 1, overSlot(s, 2));
    EXPECT_EQ(SelectedFruit[0], 1);
    EXPECT_EQ(s->getPickCount(), 1);
    EXPECT_EQ(s->getDraggedIndex(), -1);
    EXPECT_EQ(pictureOf(s->getBasketSlot(2)), "p2_s2_fridge_fruit_1.png");
    // The slot has its new picture at once but stays transparent until half a second later, so
    // opacity alone cannot tell whether it was just filled.
    EXPECT_EQ(s->getBasketSlot(2)->getOpacity(), 0);
    advance(0.5 + 2 * frame());
    EXPECT_EQ(s->getBasketSlot(2)->getOpacity(), 255);
    EXPECT_EQ(s->getShelfItem(0)->getOpacity(), 255) << "the item is back on its shelf";
    EXPECT_EQ(burstCount(s), 1);
    afterDrop();

    // The same item again, and id 3 with its thumb.
    dragItem(s, 3, overSlot(s, 1));
    afterDrop();
    // An item may be taken more than once, so the picks end as 1, 3, 3.
    dragItem(s, 3, overSlot(s, 3));
    afterDrop();
    EXPECT_EQ(SelectedFruit[0], 1);
    EXPECT_EQ(SelectedFruit[1], 3);
    EXPECT_EQ(SelectedFruit[2], 3);
    EXPECT_EQ(pictureOf(s->getBasketSlot(1)), "p2_s2_Thumb_Fruit_3.png");
    EXPECT_EQ(playsOf("Fruit put.mp3"), 3u);
    EXPECT_EQ(burstCount(s), 3);

    // A fourth item cannot be taken.
    touchNode(s->getShelfItem(7));
    // -1 means that nothing is held: with three picks made, a touch on the shelf no longer starts
    // a drag.
    EXPECT_EQ(s->getDraggedIndex(), -1);
    // The finger is lifted even though no drag began, so that the tap on the next button starts
    // with a fresh touch.
    touchEnd(0, 0, 0);
    const auto puts = effectsOf("Fruit put.mp3");
    const double tThird = puts.back().time;
    // Measured from the sound of the third drop: the button is still fading at 0.75 s and full at
    // 0.85 s.
    advance(tThird + 0.75 - now());
    EXPECT_LT(s->getNextButton()->getOpacity(), 255);
    advance(0.1);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    EXPECT_GT(now() - t0, 0);

    tapNode(s->getNextButton());
    // Scrolling stops with the tap itself, before the fade starts about 0.2 s later.
    EXPECT_FALSE(s->getScrollView()->isTouchEnabled());
    advance(0.2 + 2 * frame());
    expectFadeInto<Phase3_Part3>(0.5);
}

TEST_F(Phase3_Part2Test, ADropCountsWhereTheCopyOrTheFingerMeetsAnEmptySlot) {
    struct Case {
        const char* what;
        eng::Vec2 fingerOffset;  // from slot 1's centre, in the layer
        bool accepted;
    };
    // With the finger 90 below the slot's centre the drop still counts, because the copy is
    // carried above the finger and reaches the slot. At 400 to the left and 200 up, neither of
    // them meets it.
    const Case cases[] = {
        {"finger on the slot", {0, 0}, true},
        {"copy on the slot, finger below", {0, -90}, true},
        {"both beside the basket", {-400, 200}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case brings the pick count back to 0.
        Phase3_Part2* s = openFridge();
        audio()->clearEvents();
        const eng::Vec2 finger = overSlot(s, 1) + c.fingerOffset;
        dragItem(s, 9, finger);
        EXPECT_EQ(s->getPickCount(), c.accepted ? 1 : 0);
        if (c.accepted) continue;
        EXPECT_EQ(SelectedFruit[0], 0);
        // The way back takes half a second: the shelf item is still hidden at 0.45 s and shown at
        // 0.55 s, so item and copy are not seen together.
        advance(0.45);
        EXPECT_EQ(s->getShelfItem(8)->getOpacity(), 0);
        advance(0.1);
        EXPECT_EQ(s->getShelfItem(8)->getOpacity(), 255);
        ASSERT_EQ(playsOf("put tap.mp3"), 1u) << "the copy is back on the shelf";
        EXPECT_EQ(s->getDragCopy(8)->getPosition(), MilkshakeScene::parked());
    }
}

TEST_F(Phase3_Part2Test, OverlappingSlotsFillInTheirOrderAndAFilledSlotSendsTheItemBack) {
    Phase3_Part2* s = openFridge();
    // A point inside both slot 1 and slot 3.
    const eng::Vec2 both = (overSlot(s, 1) + overSlot(s, 3)) * 0.5f;
    // Makes sure the chosen point is a real overlap, as the rest would show nothing about the
    // order otherwise. The boxes are in the basket's space, so the layer point goes there by way
    // of world space.
    ASSERT_TRUE(s->getBasketSlot(1)->getBoundingBox().containsPoint(
        s->getBasket()->convertToNodeSpace(s->convertToWorldSpace(both))));
    ASSERT_TRUE(s->getBasketSlot(3)->getBoundingBox().containsPoint(
        s->getBasket()->convertToNodeSpace(s->convertToWorldSpace(both))));
    dragItem(s, 2, both);
    advance(0.5 + 2 * frame());
    EXPECT_EQ(s->getBasketSlot(1)->getOpacity(), 255);
    afterDrop();
    // The same point as before, but slot 1 is taken now, so the drop falls through to slot 3.
    dragItem(s, 4, both);
    advance(0.5 + 2 * frame());
    EXPECT_EQ(s->getBasketSlot(3)->getOpacity(), 255);
    afterDrop();
    // Slot 1 is filled and nothing empty lies under the finger.
    const eng::Vec2 onlyOne = overSlot(s, 1) + eng::Vec2(35, -30);
    dragItem(s, 4, onlyOne);
    EXPECT_EQ(s->getPickCount(), 2);
    EXPECT_EQ(SelectedFruit[2], 0);
}

TEST_F(Phase3_Part2Test, TheItemVoicesSpeakByIdAndTheNamedOnesOncePerVisit) {
    Phase3_Part2* s = openFridge();
    for (int round = 0; round < 2; ++round) {
        // (100, 700) is away from the slots. Refused drops leave the basket empty, which allows
        // many drags in one scene; three accepted ones would end them.
        dragItem(s, 2, eng::Vec2(100, 700));
        advance(0.6 + 2 * frame());
        dragItem(s, 6, eng::Vec2(100, 700));
        advance(0.6 + 2 * frame());
    }
    EXPECT_EQ(playsOf("i love it.mp3"), 1u);
    EXPECT_EQ(playsOf("Nice.mp3"), 1u);
    // Ids 7 to 12 may say "hmm tempting", the others "oh thats really nice", never the other.
    for (int i = 0; i < 24; ++i) {
        // Alternates between the two voice groups, twelve drags each.
        dragItem(s, i % 2 ? 8 : 13, eng::Vec2(100, 700));
        advance(0.6 + 2 * frame());
    }
    // An item may speak or stay silent, so the checks are bounds: both voices are heard at least
    // once, and at least one of the 24 drags is silent.
    EXPECT_GT(playsOf("hmm tempting.mp3"), 0u);
    EXPECT_GT(playsOf("oh thats really nice.mp3"), 0u);
    EXPECT_LT(playsOf("hmm tempting.mp3") + playsOf("oh thats really nice.mp3"), 24u);
}

TEST_F(Phase3_Part2Test, TheFingerScrollsTheFridgeInsideItsBoundsAndTheArrowFlips) {
    Phase3_Part2* s = openFridge();
    eng::ScrollView* view = s->getScrollView();
    const float lowest = view->minContainerOffset().y;
    // 1024 + 114.4 - 1881 gives -742.6. The start offset of -857 is the same sum without the
    // 114.4, which is why it lies below this bound.
    EXPECT_NEAR(lowest, 1024 + 2.6f * 44 - 1881, 0.01f);
    EXPECT_LT(-857, lowest) << "the start offset lies below what the finger allows";
    // Drag the fridge down by 300 view pixels: the content moves up.
    touchBegin(0, 400, 300);
    // Ten moves of 30 with a frame after each let the view follow the finger as in a real drag.
    for (int i = 1; i <= 10; ++i) {
        touchMove(0, 400, 300.0f + 30 * i);
        frames(1);
    }
    touchEnd(0, 400, 600);
    // Time for the content to come to rest before its place is compared with the bounds.
    advance(2.0);
    const float y = view->getContainer()->getPositionY();
    EXPECT_GE(y, lowest);
    EXPECT_LE(y, 0);
    EXPECT_LT(y, s->kArrowFlipY);
    EXPECT_FLOAT_EQ(s->getArrow()->getScaleY(), 1.0f);
    // Set directly, without a finger. The arrow turns somewhere between -600 and -400, and the
    // frame that follows gives the scene time to notice.
    view->setContentOffset(eng::Vec2(0, -400));
    frames(1);
    EXPECT_FLOAT_EQ(s->getArrow()->getScaleY(), -1.0f);
    view->setContentOffset(eng::Vec2(0, -600));
    frames(1);
    EXPECT_FLOAT_EQ(s->getArrow()->getScaleY(), 1.0f);
}

TEST_F(Phase3_Part2Test, ACancelledTouchEndsTheDragLikeALift) {
    Phase3_Part2* s = openFridge();
    touchNode(s->getShelfItem(0));
    ASSERT_EQ(s->getDraggedIndex(), 0);
    EXPECT_FALSE(s->getArrow()->isVisible());
    // The raw touch calls take view coordinates, so the layer point has to be converted first.
    const eng::Vec2 v = viewOf(s, overSlot(s, 2));
    touchMove(0, v.x, v.y);
    // The cancel comes over an empty slot and is handled as a drop there, so the pick is kept.
    touchCancel(0, v.x, v.y);
    EXPECT_EQ(s->getDraggedIndex(), -1);
    EXPECT_EQ(SelectedFruit[0], 1);
    // The arrow is hidden during a drag and has to come back however the drag ends.
    EXPECT_TRUE(s->getArrow()->isVisible());
    EXPECT_TRUE(s->getLevelButton()->isVisible());
}

}  // namespace
