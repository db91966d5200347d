/*
 * Checks a freshly opened gift box scene and its first seconds: what it reports, where its nodes
 * rest, when the keyboard listener arrives and how step 1 begins. SetUp() writes photo 0 before a
 * test calls open(), then each test moves the clock with advance() and reads getters, recorded
 * sounds and recorded Java calls. The waits add up from the moment open() returns, so changing one
 * shifts every later check in the same test. Several checks come in pairs, one shortly before and
 * one shortly after a moment, to pin down when something happens.
 */
#include <string>
#include <vector>

#include "GiftBoxKit.h"
#include "engine/core/input/EventListenerKeyboard.h"

namespace {

using giftbox_test::GiftBoxFixture;

class BoxViewBuildTest : public GiftBoxFixture {
  protected:
    void SetUp() override {
        GiftBoxFixture::SetUp();
        writeTreat(0, eng::Color4B(250, 200, 0, 255));
    }
};

TEST_F(BoxViewBuildTest, ReportsItselfAndHidesThePromotion) {
    open();
    const auto screens = callsOf("sendScreen");
    // The count is asserted first because screens[0] is read next. The arguments are compared as
    // the text of a one-element list, brackets and quotes included.
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].args, "[\"NibbleMidwayFeast : BoxView\"]");
    EXPECT_EQ(callsOf("mainScreenFalse").size(), 1u);
    EXPECT_TRUE(callsOf("mainScreenTrue").empty());
}

// Every node of the scene where the build puts it (design 768 x 1024, so RX = RY = 1).
TEST_F(BoxViewBuildTest, TheNodesStartWhereTheTableSays) {
    BoxView* b = open();
    // 2.6 * 44 gives 114.4, so panelY is -289.4: the panel, its arrows and the designs start below
    // the bottom edge.
    const float top = 2.6f * 44;
    const float panelY = -175 - top;
    struct Row {
        const char* name;
        const eng::Sprite* node;
        const eng::Node* parent;
        eng::Vec2 position;
        int z;
        float scaleX, scaleY;
        int opacity;
    };
    // Positions are relative to the parent, so the lid and wrap are given in the box's own
    // coordinates. The box waits 1000 to the right of its resting x 556 and the treat 1000 to the
    // left of 155. The hand, arrow and ring are opaque from the start and kept out of sight by
    // their far position alone.
    const Row rows[] = {
        {"background", b->getBackground(), b, {384, 512}, 0, 1, 1.3f, 255},
        {"level button", b->getLevelButton(), b, {60, 950 + top}, 100, 1, 1, 255},
        {"box", b->getBox(), b, {1556, 465}, 0, 0.5f, 0.5f, 255},
        {"lid", b->getLid(), b->getBox(), {200, 200}, 2, 1, 1, 255},
        {"wrap", b->getWrap(), b->getBox(), {224, 378}, 3, 1, 1, 255},
        {"treat", b->getTreat(), b, {155 - 1000, 395}, 5, 0.3f, 0.3f, 255},
        {"bow", b->getBow(), b, {286, 541}, 7, 1, 1, 0},
        {"clip art", b->getClipArt(), b, {417, 282 + 163}, 7, 1, 1, 0},
        {"hand", b->getHand(), b, {100000, 100000}, 6, 1, 1, 255},
        {"arrow", b->getArrow(), b, {100000, 100000}, 6, 1, 1, 255},
        {"ring", b->getRing(), b, {100000, 100000}, 5, 1, 1, 255},
        {"next", b->getNextButton(), b, {708, 512}, 100, 1, 1, 0},
        {"level done", b->getLevelDoneButton(), b, {717, 839 + top}, 100, 1, 1, 0},
        {"panel", b->getPanel(), b, {384, panelY}, 0, 1, 1, 255},
        {"back arrow", b->getBackArrow(), b, {40, panelY}, 0, 1, 1, 255},
        {"forward arrow", b->getForwardArrow(), b, {728, panelY}, 0, 1, 1, 255},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A missing node ends the test here, since the checks below dereference it.
        ASSERT_NE(r.node, nullptr);
        EXPECT_EQ(r.node->getParent(), r.parent);
        EXPECT_NEAR(r.node->getPositionX(), r.position.x, 1e-3);
        EXPECT_NEAR(r.node->getPositionY(), r.position.y, 1e-3);
        EXPECT_EQ(r.node->getLocalZOrder(), r.z);
        EXPECT_FLOAT_EQ(r.node->getScaleX(), r.scaleX);
        EXPECT_FLOAT_EQ(r.node->getScaleY(), r.scaleY);
        EXPECT_EQ(r.node->getOpacity(), r.opacity);
    }
    EXPECT_FLOAT_EQ(b->getScaleY(), 0.8f) << "tall-screen fit";
    EXPECT_EQ(textureOf(b->getBox()), asset("LV_box_1_1.png"));
    EXPECT_EQ(textureOf(b->getLid()), asset("LV_box_1_2.png"));
    EXPECT_EQ(textureOf(b->getWrap()), asset("LV_box_1_3.png"));
    EXPECT_EQ(b->getWrap()->getTag(), 10) << "the wrap ignores taps before step 3";
    EXPECT_EQ(b->getTreat()->getTag(), 1);
    EXPECT_EQ(b->getHand()->getAnchorPoint(), eng::Vec2(0.1f, 0.9f));
    EXPECT_EQ(b->getArrow()->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));

    // The page arrows: back disabled (tag 101, grey), a fresh forward arrow untagged, white.
    EXPECT_EQ(b->getBackArrow()->getTag(), 101);
    EXPECT_EQ(b->getBackArrow()->getColor(), eng::Color3B(100, 100, 100));
    EXPECT_EQ(b->getForwardArrow()->getTag(), eng::Node::INVALID_TAG);
    EXPECT_EQ(b->getForwardArrow()->getColor(), eng::Color3B::WHITE);

    // The eight designs share four columns: design 6 gets 160 + 150 * 1 = 310, the same x as
    // design 2. Only opacity tells the two pages apart, so 5 to 8 start at 0.
    for (int i = 1; i <= BoxView::kDesigns; ++i) {
        SCOPED_TRACE("design " + std::to_string(i));
        const eng::Sprite* d = b->getDesign(i);
        EXPECT_EQ(d->getParent(), b);
        EXPECT_FLOAT_EQ(d->getPositionX(), 160 + 150 * ((i - 1) % 4));
        EXPECT_FLOAT_EQ(d->getPositionY(), panelY);
        EXPECT_FLOAT_EQ(d->getScale(), 0.2f);
        EXPECT_EQ(textureOf(d), asset("LV_box_" + std::to_string(i) + "_1.png"));
        const int opacity = i <= 4 ? 255 : 0;
        EXPECT_EQ(d->getOpacity(), opacity);
        const eng::Sprite* a = b->getOverlayA(i);
        const eng::Sprite* o = b->getOverlayB(i);
        // The overlays are children of their design and so move and scale with it; their places
        // are in its unscaled coordinates.
        EXPECT_EQ(a->getParent(), d);
        EXPECT_EQ(o->getParent(), d);
        EXPECT_EQ(a->getPosition(), eng::Vec2(200, 200));
        EXPECT_EQ(o->getPosition(), eng::Vec2(214.5f, 425.5f));
        EXPECT_EQ(textureOf(a), asset("LV_box_" + std::to_string(i) + "_2.png"));
        EXPECT_EQ(textureOf(o), asset("LV_box_" + std::to_string(i) + "_6.png"));
        EXPECT_EQ(a->getOpacity(), opacity);
        EXPECT_EQ(o->getOpacity(), opacity);
    }

    // The arrow pulses for ever, 0.9 and back in 0.3 s each.
    advance(0.3);
    EXPECT_NEAR(b->getArrow()->getScale(), 0.9f, 0.01f);
    advance(0.3);
    EXPECT_NEAR(b->getArrow()->getScale(), 1.0f, 0.01f);
    EXPECT_EQ(b->getArrow()->getNumberOfRunningActions(), 1u);
}

TEST_F(BoxViewBuildTest, TheKeyboardListenerComesAfterThreeSecondsAndTheBackKeyDoesNothing) {
    BoxView* b = open();
    // The checks at 2.9 s and 3.1 s bracket the listener's arrival at 3 s.
    advance(2.9);
    EXPECT_EQ(b->getKeyListener(), nullptr);
    advance(0.2);
    ASSERT_NE(b->getKeyListener(), nullptr);
    EXPECT_TRUE(b->getKeyListener()->isEnabled());
    const size_t before = playCount();
    backKey();
    advance(1.0);
    // A full second after the key there is still no new sound, no scene waiting to replace this
    // one, and the layer is still the running scene's first child.
    EXPECT_EQ(playCount(), before);
    EXPECT_EQ(director()->getNextScene(), nullptr);
    EXPECT_EQ(running()->getChildren().front(), b);
}

// Step 1 after 0.5 s: its sounds, a 1 s lock, the box and treat sliding in, and the hand
// jumping from the treat to the box.
TEST_F(BoxViewBuildTest, StepOneSlidesBoxAndTreatInAndShowsTheHint) {
    BoxView* b = open();
    // The step enters at 0.5 s: at 0.45 s nothing has sounded and touch is on, at 0.55 s both
    // sounds are there and touch is off.
    advance(0.45);
    EXPECT_EQ(playCount(), 0u);
    EXPECT_TRUE(dispatcherOn());
    advance(0.1);
    EXPECT_EQ(playedSince(0),
              (std::vector<std::string>{"tool entry.mp3", "Let's put it in a Gift Box.mp3"}));
    EXPECT_FALSE(dispatcherOn());
    EXPECT_EQ(b->getToolStep(), 1);

    advance(0.5);
    // Both slides cover 1000 units in 0.5 s, 1556 to 556 and -845 to 155, and are over at 1.05 s.
    // The hand is still parked then, so the hint never points at a moving piece.
    EXPECT_NEAR(b->getBox()->getPositionX(), 556, 0.01);
    EXPECT_NEAR(b->getTreat()->getPositionX(), 155, 0.01);
    EXPECT_EQ(b->getHand()->getPosition(), BoxView::parkedPosition());
    // The added frame makes sure that the action due at this moment has had an update. The hand
    // covers 401 units in about a second, so shortly after its start it may already be some way
    // off 155, hence the wide tolerance.
    advance(0.1 + frame());
    // The hand's jump: from the treat at once, towards the box.
    EXPECT_NEAR(b->getHand()->getPositionX(), 155, 40);
    EXPECT_EQ(b->getHand()->getOpacity(), 255);
    advance(0.35);
    EXPECT_TRUE(dispatcherOn()) << "the step's lock ends 1 s after its entry";
    advance(0.65);
    EXPECT_NEAR(b->getHand()->getPositionX(), 556, 0.01);
    EXPECT_NEAR(b->getHand()->getPositionY(), 465, 0.01);
    EXPECT_EQ(b->getHand()->getOpacity(), 0) << "hidden for 10 s, then again";
    advance(10.0);
    EXPECT_EQ(b->getHand()->getOpacity(), 255);
    // An x below 200 shows that the hint starts over at the treat instead of reappearing at the
    // box.
    EXPECT_LT(b->getHand()->getPositionX(), 200);
}

}  // namespace
