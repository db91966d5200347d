/*
 * Plays the gift box scene step by step and checks what each touch changes: pictures, tags,
 * places, sounds, bursts and the touch lock. A test opens a scene, brings it to the wanted step
 * with untilStep1(), playTo() or playToFinish(), then alternates touches with advance() and reads
 * the result. Tags hold much of the state: 10 marks a carried piece, 101 a chosen design or a
 * disabled arrow, 1 a free one, and the wrap counts its taps in its tag. Touches need the
 * dispatcher on and the next button opaque, so the waits between them are part of each scenario.
 */
#include <string>
#include <vector>

#include "GiftBoxKit.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/input/EventListenerKeyboard.h"
#include "shell/Level_screen.h"
#include "toolkit/ParticleSetup.h"

namespace {

using eng::AudioEvent;
using giftbox_test::GiftBoxFixture;

// These give 114.4, a lowered panel at y -289.4, below the screen, and a raised one 400 higher at
// 110.6.
constexpr float kTop = 2.6f * 44;
constexpr float kPanelDown = -175 - kTop;
constexpr float kPanelUp = kPanelDown + 400;

class BoxViewStepsTest : public GiftBoxFixture {
  protected:
    void SetUp() override {
        GiftBoxFixture::SetUp();
        writeTreat(0, eng::Color4B(250, 200, 0, 255));
    }
    // Where the celebration layers were asked to burst, in order.
    static std::vector<eng::Vec2> bursts(const BoxView* b) {
        std::vector<eng::Vec2> out;
        // The layers are picked out of the scene's children by type. All share z-order 100, so
        // among themselves they keep the order in which they were added, and back() is the newest
        // burst.
        for (const eng::Node* child : b->getChildren())
            if (auto* layer = dynamic_cast<const ParticleSetup*>(child)) {
                EXPECT_EQ(layer->getLocalZOrder(), 100);
                EXPECT_EQ(layer->isPhaseComplete, 0);
                out.push_back(layer->particlePosition);
            }
        return out;
    }
    // Callers widen the tolerance to 0.05 where a position has gone through a touch in view
    // coordinates or a change of parent, both of which add rounding.
    static void expectNear(const eng::Vec2& a, const eng::Vec2& b, float tolerance = 0.01f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
    }
    // The chosen design is grey with tag 101, overlays included; the others white, tag 1.
    static void expectChosen(const BoxView* b, int n) {
        // Going through all eight also catches an earlier choice that was not turned back to
        // white.
        for (int i = 1; i <= BoxView::kDesigns; ++i) {
            SCOPED_TRACE("design " + std::to_string(i));
            const bool chosen = i == n;
            for (const eng::Sprite* s : {b->getDesign(i), b->getOverlayA(i), b->getOverlayB(i)}) {
                EXPECT_EQ(s->getTag(), chosen ? 101 : 1);
                EXPECT_EQ(s->getColor(),
                          chosen ? eng::Color3B(100, 100, 100) : eng::Color3B::WHITE);
            }
        }
    }
    static void expectPage(const BoxView* b, int page) {
        for (int i = 1; i <= BoxView::kDesigns; ++i) {
            SCOPED_TRACE("design " + std::to_string(i));
            // The two comparisons agree when the design belongs to the page: design 6 on page 2
            // gives false == false and so 255, design 2 on page 2 gives true == false and so 0.
            const int opacity = (i <= 4) == (page == 1) ? 255 : 0;
            EXPECT_EQ(b->getDesign(i)->getOpacity(), opacity);
            EXPECT_EQ(b->getOverlayA(i)->getOpacity(), opacity);
            EXPECT_EQ(b->getOverlayB(i)->getOpacity(), opacity);
        }
    }
    // Taps a layer point, as a view point.
    void tapAt(const BoxView* b, const eng::Vec2& layerPoint) {
        const eng::Vec2 v = viewOf(b, layerPoint);
        tap(v.x, v.y);
    }
    // The running scene is the 0.1 s fade, and it ends in the level select.
    void expectFadeToLevelSelect() {
        // Must be called while the fade is the running scene. An ASSERT here only leaves this
        // helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        auto* fade = dynamic_cast<eng::TransitionFade*>(running());
        ASSERT_NE(fade, nullptr);
        EXPECT_DOUBLE_EQ(fade->getDuration(), 0.1);
        ASSERT_TRUE(settle());
        EXPECT_NE(screen<Level_screen>(), nullptr);
    }
    // Drags a piece by its centre so that it ends at `layerPoint`.
    void dragPieceTo(const BoxView* b, const eng::Sprite* piece, const eng::Vec2& layerPoint) {
        touchNode(piece);
        // A carried bow or clip art rides 50 above the finger, so the finger goes 50 below the
        // target: for (600, 800) it ends at (600, 750). The lift is at the same point as the last
        // move and adds no travel of its own.
        const eng::Vec2 v = viewOf(b, layerPoint - eng::Vec2(0, 50));
        touchMove(0, v.x, v.y);
        touchEnd(0, v.x, v.y);
    }
};

// Step 1: the treat taken, carried onto the box and let go jumps in under the lid; step 2
// opens a second later with the box moving up and the panel rising.
TEST_F(BoxViewStepsTest, PackingTheTreatPutsItUnderTheLidAndOpensStepTwo) {
    BoxView* b = open();
    untilStep1();
    eng::Sprite* t = b->getTreat();
    eng::Sprite* box = b->getBox();
    // playedSince(before) returns only the sounds after this count, which keeps the step's entry
    // sounds out of the comparison.
    const size_t before = playCount();
    touchNode(t);
    EXPECT_EQ(playedSince(before), std::vector<std::string>{"Tap button.mp3"});
    EXPECT_EQ(t->getTag(), 10);
    // While the treat is carried, the arrow marks the box from 100 above its centre at (556, 465).
    expectNear(b->getArrow()->getPosition(), eng::Vec2(556, 565));

    // The treat rides 150 above the finger, so a finger at y 315 brings it to the box's centre.
    const eng::Vec2 v = viewOf(b, eng::Vec2(556, 465 - 150));
    touchMove(0, v.x, v.y);
    expectNear(t->getPosition(), eng::Vec2(556, 465), 0.05f);
    EXPECT_FALSE(b->getLevelButton()->isVisible()) << "hidden while something is carried";
    // Taken before the lift, because the lift makes the treat a child of the box and its position
    // is then in box coordinates. Only the world position can show that it did not jump on screen.
    const eng::Vec2 world = worldOf(t);
    touchEnd(0, v.x, v.y);
    const double t0 = now();

    EXPECT_EQ(b->getArrow()->getPosition(), BoxView::parkedPosition());
    EXPECT_TRUE(b->getLevelButton()->isVisible());
    EXPECT_EQ(t->getParent(), box);
    // At 100 the treat is drawn over the lid and wrap as it rises; it must drop to 1 on the way
    // down to disappear behind them.
    EXPECT_EQ(t->getLocalZOrder(), 100);
    EXPECT_EQ(t->getOpacity(), 254);
    EXPECT_EQ(t->getTag(), 1);
    EXPECT_FLOAT_EQ(t->getScale(), 0.4f);
    expectNear(worldOf(t), world, 0.05f);
    EXPECT_EQ(playedSince(before).back(), "put tap.mp3");
    EXPECT_EQ(b->getHand()->getPosition(), BoxView::parkedPosition());
    EXPECT_EQ(b->getHand()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(dispatcherOn());

    // From here the waits follow the packing: the z-order has dropped by 0.3 s, the burst comes at
    // 0.5 s and the jump is over by 0.6 s. The added frame covers an action ending on the first
    // update at or after its time.
    advance(0.3 + frame());
    EXPECT_EQ(t->getLocalZOrder(), 1) << "under the lid (2) and the wrap (3)";
    EXPECT_TRUE(effectsOf("PARTICLE 1.mp3").empty());
    advance(0.2 + frame());
    ASSERT_EQ(effectsOf("PARTICLE 1.mp3").size(), 1u);
    EXPECT_NEAR(effectsOf("PARTICLE 1.mp3")[0].time - t0, 0.5, 1.5 * frame());
    ASSERT_EQ(bursts(b).size(), 1u);
    expectNear(bursts(b)[0], eng::Vec2(556, 465));
    advance(0.1 + frame());
    // The landing place is in box coordinates: (220, 215 - 114.4), that is (220, 100.6).
    expectNear(t->getPosition(), eng::Vec2(200 + 20, 200 + 15 - kTop));

    // The step number changes as soon as the treat has landed, while the step's own entry, told by
    // the second entry sound, follows 1 s after the lift.
    EXPECT_EQ(b->getToolStep(), 2);
    EXPECT_TRUE(effectsOf("tool entry.mp3").size() == 1u) << "step 2 not entered yet";
    advance(0.4);
    ASSERT_EQ(effectsOf("tool entry.mp3").size(), 2u);
    EXPECT_NEAR(effectsOf("tool entry.mp3")[1].time - t0, 1.0, 1.5 * frame());
    advance(0.5 + frame());
    expectNear(box->getPosition(), eng::Vec2(381, 521));
    EXPECT_FLOAT_EQ(box->getScale(), 0.8f);
    for (const eng::Sprite* s :
         {b->getPanel(), b->getBackArrow(), b->getForwardArrow(), b->getDesign(1), b->getDesign(8)})
        EXPECT_NEAR(s->getPositionY(), kPanelUp, 0.01);
    EXPECT_FALSE(dispatcherOn()) << "step 2's own lock";
    // This is 2 s after the lift, 1 s after step 2 began. Had the packing's lock still been in
    // force, touch would stay off for another second.
    advance(0.5);
    EXPECT_TRUE(dispatcherOn()) << "it replaced the packing's 3 s lock";
}

// Step 2: a design is chosen, grey, once; another restores it; the next button fades in
// and takes no tap before it is opaque. Designs 5 to 8 come only with the forward arrow.
TEST_F(BoxViewStepsTest, DesignsAreChosenOnTheirPagesAndRenameTheBox) {
    BoxView* b = open();
    playTo(b, BoxView::kStepBoxDesign);
    eng::Sprite* next = b->getNextButton();
    EXPECT_EQ(next->getOpacity(), 0);
    // No actions yet: this is the base for the later count of two, the fade and the pulse.
    EXPECT_EQ(next->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(b->getBoxDesign(), 0);

    size_t before = playCount();
    tapNode(b->getDesign(3));
    EXPECT_EQ(playedSince(before), std::vector<std::string>{"Tap button.mp3"});
    expectChosen(b, 3);
    EXPECT_EQ(b->getBoxDesign(), 3);
    EXPECT_EQ(textureOf(b->getBox()), asset("LV_box_3_1.png"));
    EXPECT_EQ(textureOf(b->getLid()), asset("LV_box_3_2.png"));
    EXPECT_EQ(textureOf(b->getWrap()), asset("LV_box_3_3.png"));
    // The burst and its sound come one frame after the tap, so they are missing from the list
    // compared right after it.
    frames(1);
    EXPECT_EQ(effectsOf("PARTICLE 1.mp3").size(), 2u) << "the packing's and this one";
    expectNear(bursts(b).back(), eng::Vec2(381, 521));

    // Half of the 1 s fade, where the next button is partly visible and must not yet react.
    advance(0.5);
    EXPECT_GT(next->getOpacity(), 0);
    EXPECT_LT(next->getOpacity(), 255);
    before = playCount();
    tapNode(next);
    tapNode(b->getDesign(3));
    EXPECT_EQ(playCount(), before) << "the fading button and the chosen design take nothing";
    tapNode(b->getDesign(2));
    expectChosen(b, 2);
    EXPECT_EQ(next->getNumberOfRunningActions(), 2u) << "fade and pulse, not started again";
    // This completes 1 s from the first choice. A fade started again by the second choice would be
    // only about half way now.
    advance(0.5 + frame());
    EXPECT_EQ(next->getOpacity(), 255);

    // Design 5 sits where design 1 does, hidden: the tap there chooses design 1.
    tapAt(b, b->getDesign(5)->getPosition());
    EXPECT_EQ(b->getBoxDesign(), 1);

    before = playCount();
    tapNode(b->getForwardArrow());
    EXPECT_EQ(playedSince(before), std::vector<std::string>{"other button.mp3"});
    // Turning a page locks touch for 0.5 s while the arrow shrinks to 0.9 and grows back; a tap
    // sent earlier would not get through.
    EXPECT_FALSE(dispatcherOn());
    // The page changes at once, with the tap, not at the end of the arrow's pulse.
    expectPage(b, 2);
    EXPECT_EQ(b->getForwardArrow()->getTag(), 101);
    EXPECT_EQ(b->getForwardArrow()->getColor(), eng::Color3B(100, 100, 100));
    EXPECT_EQ(b->getBackArrow()->getTag(), 1);
    EXPECT_EQ(b->getBackArrow()->getColor(), eng::Color3B::WHITE);
    advance(0.2);
    EXPECT_NEAR(b->getForwardArrow()->getScale(), 0.9f, 0.01f);
    advance(0.3 + frame());
    EXPECT_TRUE(dispatcherOn());
    EXPECT_NEAR(b->getForwardArrow()->getScale(), 1.0f, 0.01f);

    before = playCount();
    tapNode(b->getForwardArrow());
    EXPECT_EQ(playCount(), before) << "a disabled arrow ignores taps";
    // The same spot that chose design 1 on page 1 now chooses design 5, as the opacity decides
    // which of the two answers.
    tapNode(b->getDesign(5));
    EXPECT_EQ(b->getBoxDesign(), 5);
    expectChosen(b, 5);
    EXPECT_EQ(textureOf(b->getWrap()), asset("LV_box_5_3.png"));

    advance(0.5 + frame());
    tapNode(b->getBackArrow());
    expectPage(b, 1);
    EXPECT_EQ(b->getBackArrow()->getTag(), 101);
    EXPECT_EQ(b->getForwardArrow()->getTag(), 1);
}

// Step 3: four taps on the wrap walk through the design's wrap pictures 4 to 7 and four
// places in the box; a fifth does nothing. Before step 3 the wrap takes no tap.
TEST_F(BoxViewStepsTest, WrapTapsWalkThroughTheDesignsWrapPictures) {
    BoxView* b = open();
    playTo(b, BoxView::kStepBoxDesign);
    eng::Sprite* wrap = b->getWrap();
    // The sound count is the evidence: an accepted wrap tap plays a sound, so an unchanged count
    // together with the old tag shows that the tap was refused.
    size_t before = playCount();
    tapNode(wrap);
    EXPECT_EQ(playCount(), before) << "the wrap ignores taps before step 3";
    EXPECT_EQ(wrap->getTag(), 10);

    // Without a choice the next button never fades in, and it takes no tap before it is opaque;
    // hence a design first and then the full second of fade, with two frames to spare.
    tapNode(b->getDesign(3));
    advance(1.0 + 2 * frame());
    before = playCount();
    tapNode(b->getNextButton());
    EXPECT_EQ(playedSince(before), std::vector<std::string>{"other button.mp3"});
    EXPECT_FALSE(dispatcherOn());
    // The button shrinks to 0.95 in 0.3 s and grows back in another 0.3 s; step 3 begins only
    // after that, with the button hidden and its actions stopped for the next use.
    advance(0.3);
    EXPECT_NEAR(b->getNextButton()->getScale(), 0.95f, 0.01f);
    advance(0.3 + frame());
    EXPECT_EQ(b->getToolStep(), 3);
    EXPECT_EQ(b->getNextButton()->getOpacity(), 0);
    EXPECT_EQ(b->getNextButton()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(playedSince(before), (std::vector<std::string>{"other button.mp3", "tool entry.mp3",
                                                             "Let's wrape it up for her.mp3"}));
    // Changing the tag from 10 to 1 is what opens the wrap to taps.
    EXPECT_EQ(wrap->getTag(), 1);

    advance(0.5 + frame());
    EXPECT_NEAR(b->getPanel()->getPositionY(), kPanelDown, 0.01);
    EXPECT_NEAR(b->getDesign(3)->getPositionY(), kPanelDown, 0.01);
    advance(0.1 + frame());
    // The wrap is a child of the box while the hand and ring belong to the layer, so its place is
    // converted before comparing. It is read after the wait, when the hint has come out on it.
    const eng::Vec2 wrapInLayer = inLayer(b, wrap);
    expectNear(b->getHand()->getPosition(), wrapInLayer);
    expectNear(b->getRing()->getPosition(), wrapInLayer);
    advance(0.3);
    EXPECT_NEAR(b->getHand()->getScale(), 0.9f, 0.02f) << "the hand pulses";
    EXPECT_EQ(b->getRing()->getOpacity(), 255) << "the ring blinks";
    advance(0.4);
    // Asserted because the taps below would all be swallowed under a lock, and each check would
    // then fail for that one reason.
    ASSERT_TRUE(dispatcherOn());

    struct Tap {
        const char* picture;
        eng::Vec2 place;
    };
    // One row for each tap, with the places in box coordinates. The 3 in the picture names is the
    // design chosen above, so another choice would need other names here.
    const Tap taps[] = {
        {"LV_box_3_4.png", {212, 447}},
        {"LV_box_3_5.png", {200, 419}},
        {"LV_box_3_6.png", {84, 457}},
        {"LV_box_3_7.png", {219, 474}},
    };
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("tap " + std::to_string(k + 1));
        // Read before the tap, since the tap moves the wrap at once while the burst belongs where
        // it was. On the first tap that is the converted (224, 378), not (212, 447).
        const eng::Vec2 burstAt = inLayer(b, wrap);
        before = playCount();
        tapNode(wrap);
        EXPECT_EQ(playedSince(before), std::vector<std::string>{"Tap button.mp3"});
        EXPECT_EQ(textureOf(wrap), asset(taps[k].picture));
        EXPECT_EQ(wrap->getPosition(), taps[k].place);
        // The tag counts from 1, so it is 2 after the first tap and 5 after the fourth, the value
        // at which further taps are refused.
        EXPECT_EQ(wrap->getTag(), k + 2);
        EXPECT_FALSE(dispatcherOn());
        frames(1);
        EXPECT_EQ(playedSince(before).back(), "PARTICLE 1.mp3");
        expectNear(bursts(b).back(), burstAt);
        advance(0.5 + frame());
        // The first three taps lock touch for 0.5 s and so are free again here. The fourth locks
        // for 1 s, and the loop ends with touch still off.
        EXPECT_EQ(dispatcherOn(), k < 3) << "the last tap locks 1 s";
    }
    EXPECT_EQ(b->getHand()->getPosition(), BoxView::parkedPosition());
    EXPECT_FLOAT_EQ(b->getHand()->getScale(), 1.0f);
    EXPECT_EQ(b->getRing()->getPosition(), BoxView::parkedPosition());
    EXPECT_GT(b->getNextButton()->getOpacity(), 0) << "fading in";
    // Passes the end of the last tap's lock, so that the fifth tap is refused by the wrap itself
    // and not by the lock.
    advance(0.5);
    ASSERT_TRUE(dispatcherOn());
    before = playCount();
    tapNode(wrap);
    EXPECT_EQ(playCount(), before) << "a fifth tap does nothing";
    EXPECT_EQ(wrap->getTag(), 5);
    EXPECT_EQ(textureOf(wrap), asset("LV_box_3_7.png"));
}

// Step 4: the panel shows the bows; a chosen bow appears and can be carried anywhere; one
// touch that lies on the carried bow and on a bow of the panel does both.
TEST_F(BoxViewStepsTest, TheBowStepShowsBowsThatCanBeCarriedAnywhere) {
    BoxView* b = open();
    playTo(b, BoxView::kStepBow);
    EXPECT_NEAR(b->getPanel()->getPositionY(), kPanelUp, 0.01);
    EXPECT_EQ(b->getBackArrow()->getTag(), 101);
    EXPECT_EQ(b->getForwardArrow()->getTag(), 1);
    // The same eight sprites serve as designs, bows and clip art. On entry they must have lost the
    // grey and the tag 101 of the box design chosen before, and be back on page 1.
    for (int i = 1; i <= BoxView::kDesigns; ++i) {
        SCOPED_TRACE("bow " + std::to_string(i));
        const eng::Sprite* d = b->getDesign(i);
        EXPECT_EQ(textureOf(d), asset("LV_bow_" + std::to_string(i) + ".png"));
        EXPECT_FLOAT_EQ(d->getScale(), 0.8f);
        EXPECT_EQ(d->getTag(), 1);
        EXPECT_EQ(d->getColor(), eng::Color3B::WHITE);
        EXPECT_EQ(d->getOpacity(), i <= 4 ? 255 : 0);
        // The overlays are hidden by visibility and not by opacity, because turning a page sets
        // their opacity to 255 again and would bring them back over the bows.
        EXPECT_FALSE(b->getOverlayA(i)->isVisible());
        EXPECT_FALSE(b->getOverlayB(i)->isVisible());
    }

    eng::Sprite* bow = b->getBow();
    size_t before = playCount();
    tapNode(bow);
    EXPECT_EQ(playCount(), before) << "no bow before a choice";
    tapNode(b->getDesign(2));
    expectChosen(b, 2);
    EXPECT_EQ(bow->getOpacity(), 255);
    EXPECT_EQ(textureOf(bow), asset("LV_bow_2.png"));
    frames(1);
    // The burst is where the bow first appears, not at the panel where the tap was.
    expectNear(bursts(b).back(), eng::Vec2(286, 541));

    // Turning to page 2 leaves the overlays hidden.
    advance(0.5);
    tapNode(b->getForwardArrow());
    expectPage(b, 2);
    for (int i = 1; i <= BoxView::kDesigns; ++i) EXPECT_FALSE(b->getOverlayA(i)->isVisible());
    advance(0.5 + frame());
    // Page 1 is needed again for bow 4 below, which takes no tap while page 2 is shown. Each turn
    // is followed by a wait for its 0.5 s lock.
    tapNode(b->getBackArrow());
    advance(0.5 + frame());

    before = playCount();
    dragPieceTo(b, bow, eng::Vec2(600, 800));
    EXPECT_EQ(playedSince(before), (std::vector<std::string>{"Tap button.mp3", "put tap.mp3"}));
    // The target is well away from the box: unlike the treat, a bow stays wherever it is let go.
    expectNear(bow->getPosition(), eng::Vec2(600, 800), 0.05f);
    EXPECT_EQ(bow->getTag(), 1);
    EXPECT_TRUE(b->getLevelButton()->isVisible());

    // Left on bow 4 of the panel, the bow is taken and bow 4 chosen by the same touch.
    const eng::Vec2 bow4 = b->getDesign(4)->getPosition();
    dragPieceTo(b, bow, bow4);
    // Counted after the drag, so that only the sounds of the shared touch are compared: one tap
    // sound from taking the bow and one from choosing on the panel.
    before = playCount();
    touchNode(b->getDesign(4));
    EXPECT_EQ(bow->getTag(), 10);
    expectChosen(b, 4);
    EXPECT_EQ(textureOf(bow), asset("LV_bow_4.png"));
    EXPECT_EQ(playedSince(before), (std::vector<std::string>{"Tap button.mp3", "Tap button.mp3"}));
    // The lift is at the point of the touch, so the bow is let go without a drag.
    const eng::Vec2 v = viewPointOf(b->getDesign(4));
    touchEnd(0, v.x, v.y);
    EXPECT_EQ(bow->getTag(), 1);
}

// Step 5: the panel drops and comes back with the clip art on page 1 whatever page was
// shown; the first choice is praised once; the clip art is taken before the bow it covers;
// the next button then packs bow and clip art where they lie and shows the level-done button.
TEST_F(BoxViewStepsTest, TheClipArtStepShowsPageOneAndTheNextButtonFinishes) {
    BoxView* b = open();
    playTo(b, BoxView::kStepBow);
    // A bow has to be chosen, or the next button would not appear; the wait lets it become opaque.
    tapNode(b->getDesign(2));
    advance(1.0 + 2 * frame());
    // Leaves the panel on page 2 on purpose, so that the next step has a page to turn back.
    tapNode(b->getForwardArrow());
    advance(0.5 + frame());
    expectPage(b, 2);
    tapNode(b->getNextButton());
    advance(0.6 + frame());
    ASSERT_EQ(b->getToolStep(), 5);
    EXPECT_EQ(b->getNextButton()->getTag(), 10);
    // The bow choice is cleared here, before the new pictures are in place.
    for (int i = 1; i <= BoxView::kDesigns; ++i) EXPECT_EQ(b->getDesign(i)->getTag(), 1);

    // At 0.25 s the panel is still on its way down and the forward arrow is disabled as on page 2.
    // At 0.5 s the arrows have changed places, and a few frames later the clip art is shown, still
    // before the panel is up again.
    advance(0.25);
    EXPECT_EQ(b->getForwardArrow()->getTag(), 101) << "the arrows change while the panel is down";
    advance(0.25 + frame());
    EXPECT_EQ(b->getBackArrow()->getTag(), 101);
    EXPECT_EQ(b->getForwardArrow()->getTag(), 1);
    advance(3 * frame());
    for (int i = 1; i <= BoxView::kDesigns; ++i) {
        SCOPED_TRACE("clip art " + std::to_string(i));
        EXPECT_EQ(b->getDesign(i)->getOpacity(), i <= 4 ? 255 : 0);
        EXPECT_EQ(textureOf(b->getDesign(i)), asset("LV_clip_Art_" + std::to_string(i) + ".png"));
    }
    // The second half of the move, back up in 0.5 s.
    advance(0.5);
    for (int i = 1; i <= BoxView::kDesigns; ++i)
        EXPECT_NEAR(b->getDesign(i)->getPositionY(), kPanelUp, 0.01);
    EXPECT_NEAR(b->getPanel()->getPositionY(), kPanelUp, 0.01);

    eng::Sprite* clip = b->getClipArt();
    size_t before = playCount();
    tapNode(b->getDesign(3));
    EXPECT_EQ(playedSince(before),
              (std::vector<std::string>{"Tap button.mp3", "Yup,She liked that.mp3"}));
    // This flag goes with the one praise: the next choice must leave the voice's count at 1.
    EXPECT_TRUE(b->isLikedVoicePlayed());
    EXPECT_EQ(clip->getOpacity(), 255);
    EXPECT_EQ(textureOf(clip), asset("LV_clip_Art_3.png"));
    frames(1);
    expectNear(bursts(b).back(), eng::Vec2(417, 282 + 163));
    before = playCount();
    tapNode(b->getDesign(1));
    EXPECT_EQ(playedSince(before).front(), "Tap button.mp3");
    EXPECT_TRUE(effectsOf("Yup,She liked that.mp3").size() == 1u) << "praised once";

    // The clip art laid over the bow is the one taken.
    eng::Sprite* bow = b->getBow();
    // The clip art has the same z-order 7 as the bow, so where they overlap the order of asking
    // matters. The touch at the bow's centre lies on both, and only one may get tag 10.
    dragPieceTo(b, clip, bow->getPosition());
    touchNode(bow);
    EXPECT_EQ(clip->getTag(), 10);
    EXPECT_NE(bow->getTag(), 10);
    const eng::Vec2 v = viewPointOf(bow);
    touchEnd(0, v.x, v.y);

    // World positions again, as both pieces are about to become children of the wrap and must not
    // shift on screen.
    const eng::Vec2 bowWorld = worldOf(bow);
    const eng::Vec2 clipWorld = worldOf(clip);
    // Lets the next button, which began to fade in at the first clip art choice, become opaque.
    advance(1.0);
    tapNode(b->getNextButton());
    // Counted after the tap: the one new stop belongs to the finish at the end of the button's 0.6
    // s pulse.
    const size_t stops = events(AudioEvent::Kind::StopAllEffects).size();
    advance(0.6 + frame());
    EXPECT_EQ(events(AudioEvent::Kind::StopAllEffects).size(), stops + 1);
    EXPECT_TRUE(b->isGiftComplete());
    EXPECT_EQ(bow->getParent(), b->getWrap());
    EXPECT_EQ(clip->getParent(), b->getWrap());
    expectNear(worldOf(bow), bowWorld, 0.05f);
    expectNear(worldOf(clip), clipWorld, 0.05f);
    EXPECT_EQ(b->getNextButton()->getPosition(), BoxView::parkedPosition());
    eng::Sprite* done = b->getLevelDoneButton();
    EXPECT_EQ(done->getOpacity(), 255);
    frames(1);
    EXPECT_TRUE(dispatcherOn()) << "touch comes back at the next frame";
    // The level-done button grows to 1.1 in 0.5 s, the time the panel takes to drop, and shrinks
    // back in the next 0.5 s.
    advance(0.5);
    EXPECT_NEAR(done->getScale(), 1.1f, 0.01f);
    EXPECT_NEAR(b->getPanel()->getPositionY(), kPanelDown, 0.01);
    advance(0.5);
    EXPECT_NEAR(done->getScale(), 1.0f, 0.01f);

    // After the finish only the two ways out take a touch.
    before = playCount();
    for (const eng::Node* n :
         {static_cast<const eng::Node*>(b->getTreat()), static_cast<const eng::Node*>(bow),
          static_cast<const eng::Node*>(clip), static_cast<const eng::Node*>(b->getWrap())})
        tapNode(n);
    // x 460 is the column of designs 3 and 7 (160 + 150 * 2), at the height of the raised panel.
    // The designs have gone down with it, so the tap there must find nothing.
    tapAt(b, eng::Vec2(460, kPanelUp));
    EXPECT_EQ(playCount(), before);
    EXPECT_NE(bow->getTag(), 10);
    EXPECT_NE(clip->getTag(), 10);
}

// The level button leaves from every step and after the finish, keeping the sounds and the
// keyboard listener: 0.3 s later the interstitial and a 0.1 s fade to the level select.
TEST_F(BoxViewStepsTest, TheLevelButtonLeavesFromEveryStepKeepingSoundsAndKeys) {
    // Steps 1 to 5 are reached with playTo(); 6 stands for the finished gift. Each round opens a
    // new scene from the level select left by the one before.
    for (int step = 1; step <= 6; ++step) {
        SCOPED_TRACE(step == 6 ? std::string("finished") : "step " + std::to_string(step));
        BoxView* b = open();
        if (step == 6)
            playToFinish(b);
        else
            playTo(b, step);
        // Outlasts the lock of the step just entered, as the level button needs touch on to react.
        advance(2.0);
        // A looping effect does not end by itself, so if it is no longer playing below, something
        // stopped it.
        const unsigned loop = audio()->playEffect("music box.mp3", true);
        clearCalls();
        const size_t stops = events(AudioEvent::Kind::StopAllEffects).size();
        const size_t before = playCount();
        const double tTap = now();
        tapNode(b->getLevelButton());
        EXPECT_EQ(playedSince(before), std::vector<std::string>{"other button.mp3"});
        EXPECT_TRUE(b->isLeaving());
        EXPECT_FALSE(dispatcherOn());
        // Until the level select is built (and stops every effect itself), nothing is cut.
        advance(0.25);
        EXPECT_EQ(events(AudioEvent::Kind::StopAllEffects).size(), stops);
        EXPECT_TRUE(audio()->isEffectPlaying(loop));
        EXPECT_TRUE(b->getKeyListener()->isEnabled());
        // The fade becomes the running scene a little after the request. The loop is bounded, so a
        // missing scene change fails the checks instead of hanging, and the time check allows 2.5
        // frames where the advertisement gets 1.5.
        for (int i = 0; i < 30 && !dynamic_cast<eng::TransitionFade*>(running()); ++i) frames(1);
        EXPECT_NEAR(now() - tTap, 0.3, 2.5 * frame());
        const auto ads = callsOf("showInterstitialAd");
        ASSERT_EQ(ads.size(), 1u);
        EXPECT_NEAR(ads[0].time - tTap, 0.3, 1.5 * frame());
        ASSERT_NO_FATAL_FAILURE(expectFadeToLevelSelect());
    }
    // Six scenes have been opened and left by now; a layer kept alive by any of them would show
    // here.
    expectOnlyRunningSceneAlive();
}

// The level-done button works only once shown: then at once the interstitial, the keyboard
// listener off, and a 0.1 s fade to the level select.
TEST_F(BoxViewStepsTest, TheLevelDoneButtonLeavesOnlyOnceShown) {
    BoxView* b = open();
    playTo(b, BoxView::kStepBoxDesign);
    // Waits out step 2's lock, so that the refusal below comes from the button being hidden.
    advance(2.0);
    tapNode(b->getLevelDoneButton());
    // Two frames give a wrongly requested advertisement or scene change time to appear.
    frames(2);
    EXPECT_TRUE(callsOf("showInterstitialAd").empty());
    EXPECT_EQ(director()->getNextScene(), nullptr);

    b = open();
    playToFinish(b);
    advance(2.0);
    clearCalls();
    const size_t before = playCount();
    const double tTap = now();
    tapNode(b->getLevelDoneButton());
    const auto ads = callsOf("showInterstitialAd");
    ASSERT_EQ(ads.size(), 1u);
    // No time passes between tap and call, so the times are equal, unlike the level button with
    // its 0.3 s delay.
    EXPECT_DOUBLE_EQ(ads[0].time, tTap);
    EXPECT_FALSE(b->getKeyListener()->isEnabled());
    EXPECT_FALSE(dispatcherOn());
    // Actions still waiting on the layer are dropped on leaving, and unlike the level button this
    // one makes no sound.
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(playCount(), before);
    // The new scene takes over at the next frame, and the helper expects the fade to be running
    // already.
    frames(1);
    ASSERT_NO_FATAL_FAILURE(expectFadeToLevelSelect());
    expectOnlyRunningSceneAlive();
}

// A touch cancelled while the treat is carried ends like a lift: the treat flies home.
TEST_F(BoxViewStepsTest, ACancelledTouchLetsGoOfTheTreat) {
    BoxView* b = open();
    untilStep1();
    touchNode(b->getTreat());
    // With the treat 150 above the finger this carries it to about (300, 800), far from the box at
    // (556, 465), so letting go does not pack it.
    const eng::Vec2 v = viewOf(b, eng::Vec2(300, 650));
    touchMove(0, v.x, v.y);
    EXPECT_FALSE(b->getLevelButton()->isVisible());
    touchCancel(0, v.x, v.y);
    EXPECT_TRUE(b->getLevelButton()->isVisible());
    EXPECT_EQ(b->getTreat()->getTag(), 1);
    EXPECT_EQ(b->getArrow()->getPosition(), BoxView::parkedPosition());
    // The flight home takes up to 0.45 s; three frames are added before the resting place (155,
    // 395) is compared.
    advance(0.45 + 3 * frame());
    expectNear(b->getTreat()->getPosition(), eng::Vec2(155, 395));
}

}  // namespace
