/*
 * Plays the ice cream shelf with simulated touches and a stepped clock, from the slide-in of bowl
 * and spoon to the fade into the next scene. Most tests begin with openShelf and then use spoonTo,
 * which aims by the scoop rather than by the finger. What a release does depends on where the
 * scoop is and on whether the spoon is loaded, so scoopAndDrop makes the same move twice, first to
 * a tub and then to the bowl. Waits matter: a scoop turns the event dispatcher off for about a
 * second, and touches sent too early would be lost.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MilkshakeKit.h"
#include "engine/core/Layer.h"
#include "engine/core/TransitionFade.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScrollView.h"
#include "levels/milkshake/Phase3_Part4.h"
#include "levels/milkshake/Phase3_Part5.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"

namespace {

using eng::AudioEvent;
using milkshake_test::MilkshakeFixture;

class Phase3_Part4Test : public MilkshakeFixture {
  protected:
    // Built, the bowl and the spoon in, the panel scrollable.
    Phase3_Part4* openShelf() {
        // The first second covers the 0.7 s slide and the 0.3 s after it, when the scroll view
        // starts to take touches.
        Phase3_Part4* s = open<Phase3_Part4>();
        advance(1.0);
        return s;
    }
    // The scoop on the spoon hangs 135.35 left of and 18 below the finger.
    static eng::Vec2 fingerFor(const eng::Vec2& scoop) { return scoop + eng::Vec2(135.35f, 18); }
    static eng::Vec2 overTub(Phase3_Part4* s, int k) { return inSpace(s->getTubCover(k), s); }
    // Takes the spoon and lets it go with its scoop at `scoop` (layer space).
    void spoonTo(Phase3_Part4* s, const eng::Vec2& scoop) {
        touchNode(s->getSpoon());
        // A scoop wanted at (500, 600) needs the finger at (635.35, 618). The release uses the
        // same point, so nothing moves between the last drag and the drop.
        moveAt(s, fingerFor(scoop));
        upAt(s, fingerFor(scoop));
    }
    // A scoop from tub k and its drop into the bowl, each lock waited out.
    void scoopAndDrop(Phase3_Part4* s, int k) {
        spoonTo(s, overTub(s, k));
        // The two extra frames let actions that end at exactly 1 s take their last step before the
        // next touch.
        advance(1.0 + 2 * frame());
        spoonTo(s, s->getBowl()->getPosition());
        advance(1.0 + 2 * frame());
    }
    // Counts the particle effects hanging directly from the bowl and checks their z order on the
    // way. An effect counts for as long as it stays attached, and the slot test relies on this
    // when it expects one more after each drop.
    static int burstsIn(const eng::Node* bowl) {
        int n = 0;
        for (const eng::Node* child : bowl->getChildren()) {
            if (auto* b = dynamic_cast<const ParticleSetup*>(child)) {
                EXPECT_EQ(b->getLocalZOrder(), 1001);
                ++n;
            }
        }
        return n;
    }
};

TEST_F(Phase3_Part4Test, TheFirstFrameSpeaksAndSlidesTheBowlAndTheSpoonIn) {
    Phase3_Part4* s = open<Phase3_Part4>();
    EXPECT_EQ(playsOf("which is your favourite ice cream falvour they all looks so delicious.mp3"),
              1u);
    EXPECT_FALSE(s->getScrollView()->isTouchEnabled());
    // Only the panel is closed during the slide. The dispatcher stays on, unlike after a scoop,
    // when it is switched off.
    EXPECT_TRUE(dispatcherOn()) << "no lock at the start";
    EXPECT_EQ(s->getScrollView()->getPosition(), eng::Vec2(0, 682));
    advance(0.7 + 2 * frame());
    EXPECT_NEAR(s->getBowl()->getPositionX(), 384, 0.01f);
    // 2.6 * 44 is 114.4, so the bowl comes to rest at y = 197.6.
    EXPECT_NEAR(s->getBowl()->getPositionY(), 512 - 200 - 2.6f * 44, 0.01f);
    EXPECT_NEAR(s->getSpoon()->getPositionX(), 629, 0.01f);
    EXPECT_TRUE(s->getSpoon()->isVisible());
    // This tag holds the slot for the next scoop. It counts 3, 2, 1 and then starts at 3 again.
    EXPECT_EQ(s->getBowlFront()->getTag(), 3);
    advance(0.3);
    EXPECT_TRUE(s->getScrollView()->isTouchEnabled());
}

TEST_F(Phase3_Part4Test, TheMaskHidesThePanelButCutsOutEachTubsSurface) {
    Phase3_Part4* s = open<Phase3_Part4>();
    eng::RenderTexture* mask = s->getMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getParent(), s->getContentLayer());
    EXPECT_EQ(mask->getLocalZOrder(), 50);
    EXPECT_EQ(mask->getPixelsWide(), 2200);
    for (int k = 1; k <= Phase3_Part4::kTubs; ++k) {
        SCOPED_TRACE(k);
        const int x = int(Phase3_Part4::tubX(k));
        // Alpha 0 lets the tub show through and 255 hides it. The three samples share one x and
        // differ in height: inside the hole, below it and above it.
        EXPECT_EQ(mask->getPixel(x, 218).a, 0) << "the surface is a hole";
        EXPECT_EQ(mask->getPixel(x, 58).a, 255) << "the label is covered";
        EXPECT_EQ(mask->getPixel(x, 290).a, 255) << "the cover's rim above the surface";
    }
}

TEST_F(Phase3_Part4Test, TheEmptySpoonLetGoOverATubTakesAScoopAndDentsTheTub) {
    Phase3_Part4* s = openShelf();
    const size_t dentsBefore = s->getTub(2)->getChildrenCount();
    // Drops the sounds of the opening, so the later check for a single scoop sound covers this
    // move alone.
    audio()->clearEvents();
    touchNode(s->getSpoon());
    EXPECT_TRUE(s->isSpoonHeld());
    EXPECT_FALSE(s->getScrollView()->isTouchEnabled());
    moveAt(s, fingerFor(overTub(s, 2)));
    EXPECT_FALSE(s->getLevelButton()->isVisible());
    upAt(s, fingerFor(overTub(s, 2)));
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    EXPECT_EQ(s->getSpoon()->getTag(), Phase3_Part4::kLoaded);
    EXPECT_EQ(s->getSpoonScoop()->getTag(), 2);
    EXPECT_EQ(pictureOf(s->getSpoonScoop()), "p2_s4_use_2.png");
    EXPECT_FALSE(dispatcherOn());
    // The dent is attached at the moment of release but starts transparent, so it can be counted
    // before any time passes. It then fades in over 0.3 s.
    ASSERT_EQ(s->getTub(2)->getChildrenCount(), dentsBefore + 1);
    eng::Sprite* dent = dynamic_cast<eng::Sprite*>(s->getTub(2)->getChildren().back());
    ASSERT_NE(dent, nullptr);
    EXPECT_EQ(pictureOf(dent), "p2_s4_used.png");
    EXPECT_EQ(dent->getColor(), getSelectedIceCreamColor(2));
    EXPECT_EQ(dent->getOpacity(), 0);
    advance(0.3 + 2 * frame());
    EXPECT_EQ(dent->getOpacity(), 255);
    EXPECT_EQ(s->getSpoonScoop()->getOpacity(), 255);
    const auto scoop = effectsOf("Ice Cream Scoop.mp3");
    ASSERT_EQ(scoop.size(), 1u);
    advance(0.7);
    EXPECT_TRUE(dispatcherOn());
    EXPECT_TRUE(s->getScrollView()->isTouchEnabled());
}

TEST_F(Phase3_Part4Test, ScoopsLandInSlotsThreeTwoOneAndWriteTheFlavoursBackwards) {
    Phase3_Part4* s = openShelf();
    // Flavour 1 comes twice to show that a repeated flavour takes a slot of its own.
    const int flavours[] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        scoopAndDrop(s, flavours[i]);
        // Slots count from 1 and the array from 0: the first scoop goes to slot 3 and is written
        // to SelectedIceCream[2].
        const int slot = 3 - i;
        EXPECT_EQ(SelectedIceCream[slot - 1], flavours[i]);
        EXPECT_EQ(pictureOf(s->getBowlScoop(slot)),
                  "p2_s4_use_" + std::to_string(flavours[i]) + ".png");
        EXPECT_EQ(s->getBowlScoop(slot)->getOpacity(), 255);
        EXPECT_EQ(s->getSpoon()->getTag(), Phase3_Part4::kEmptied);
        EXPECT_EQ(burstsIn(s->getBowl()), i + 1);
    }
    EXPECT_EQ(s->getBowlFront()->getTag(), 3) << "back to 3 after the third";
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(s->getSpoon()->getPositionX(), 530.78f) << "the spoon stays above the bowl";

    // A fourth scoop overwrites element 2 and fills slot 3 again; the pulse is not stacked.
    scoopAndDrop(s, 2);
    // The array was {1, 2, 1} and is now {1, 2, 2}: only the element of slot 3 changes when the
    // count wraps.
    EXPECT_EQ(SelectedIceCream[2], 2);
    EXPECT_EQ(SelectedIceCream[1], 2);
    EXPECT_EQ(SelectedIceCream[0], 1);
    EXPECT_EQ(s->getBowlFront()->getTag(), 2);
    EXPECT_EQ(s->getNextButton()->getNumberOfRunningActions(), 1u);
}

TEST_F(Phase3_Part4Test, ASpoonLetGoWhereItCannotActStaysOrGoesBackWhereItWasPickedUp) {
    Phase3_Part4* s = openShelf();
    // Empty, away from every tub: it stays where it was let go.
    spoonTo(s, eng::Vec2(500, 600));
    EXPECT_EQ(playsOf("put tap.mp3"), 1u);
    EXPECT_EQ(s->getSpoon()->getTag(), eng::Node::INVALID_TAG);
    EXPECT_TRUE(dispatcherOn()) << "no lock";
    const eng::Vec2 stays = s->getSpoon()->getPosition();
    advance(0.5);
    EXPECT_EQ(s->getSpoon()->getPosition(), stays);

    // Loaded, over another tub: back home.
    spoonTo(s, overTub(s, 1));
    advance(1.0 + 2 * frame());
    // Home is where the spoon rests after its dip, not its place at the start of the scene. It is
    // read before the pickup to compare with what the scene recorded.
    const eng::Vec2 home = s->getSpoon()->getPosition();
    spoonTo(s, overTub(s, 2));
    EXPECT_EQ(s->getSpoonHome(), home);
    EXPECT_EQ(s->getSpoonScoop()->getTag(), 1) << "a loaded spoon takes no second scoop";
    advance(0.5 + 2 * frame());
    EXPECT_EQ(s->getSpoon()->getPosition(), home);
    EXPECT_EQ(playsOf("put tap.mp3"), 2u);
    EXPECT_EQ(s->getSpoon()->getLocalZOrder(), 1);
}

TEST_F(Phase3_Part4Test, AStrayTapAfterAScoopLeavesTheLoadedSpoonAlone) {
    Phase3_Part4* s = openShelf();
    spoonTo(s, overTub(s, 1));
    advance(1.0 + 2 * frame());
    const eng::Vec2 at = s->getSpoon()->getPosition();
    audio()->clearEvents();
    tapAt(s, eng::Vec2(150, 450));
    EXPECT_TRUE(playedFiles().empty());
    EXPECT_TRUE(dispatcherOn());
    // This is longer than the 0.5 s way home, so a return started by mistake would show as a
    // changed position.
    advance(0.6);
    EXPECT_EQ(s->getSpoon()->getPosition(), at);
    EXPECT_EQ(s->getSpoon()->getTag(), Phase3_Part4::kLoaded);
}

TEST_F(Phase3_Part4Test, TheSpoonCannotBeTakenWhileItDips) {
    Phase3_Part4* s = openShelf();
    spoonTo(s, overTub(s, 1));
    // Past the touch lock, while the 0.6 s dip still runs.
    director()->getEventDispatcher()->setEnabled(true);
    touchNode(s->getSpoon());
    // With the dispatcher on again the touch reaches the scene, so the refusal comes from the
    // running dip and not from the lock.
    EXPECT_FALSE(s->isSpoonHeld());
}

TEST_F(Phase3_Part4Test, TheSliderSoundsWhenThePanelMovesAtMostOnceIn1Point5Seconds) {
    Phase3_Part4* s = openShelf();
    eng::ScrollView* view = s->getScrollView();
    view->setContentOffset(eng::Vec2(-8, 0));
    frames(1);
    EXPECT_EQ(playsOf("Slider.mp3"), 0u) << "less than 10 units";
    // From -8 to -30 is 22 units, past the threshold of 10.
    view->setContentOffset(eng::Vec2(-30, 0));
    frames(1);
    EXPECT_EQ(playsOf("Slider.mp3"), 1u);
    for (int i = 1; i <= 5; ++i) {
        // Each step is 50 units or more, from -80 down to -280, so distance alone would allow a
        // sound every time and only the time gate holds it back.
        view->setContentOffset(eng::Vec2(-30.0f - 50 * i, 0));
        frames(10);
    }
    EXPECT_EQ(playsOf("Slider.mp3"), 1u) << "the gate holds";
    advance(1.5);
    view->setContentOffset(eng::Vec2(-600, 0));
    frames(1);
    EXPECT_EQ(playsOf("Slider.mp3"), 2u);
}

TEST_F(Phase3_Part4Test, AfterThreeScoopsTheNextButtonLeadsToTheBlender) {
    Phase3_Part4* s = openShelf();
    // The button is reached after the third drop, so three scoops are the least this test needs.
    for (int k : {1, 2, 2}) scoopAndDrop(s, k);
    tapNode(s->getNextButton());
    advance(0.6 + 2 * frame());
    expectFadeInto<Phase3_Part5>(0.5);
}

}  // namespace
