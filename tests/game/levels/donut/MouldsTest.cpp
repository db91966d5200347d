#include <gtest/gtest.h>

#include "DonutTestKit.h"
#include "engine/core/Layer.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "levels/donut/Phase2_Part3.h"
#include "levels/donut/Phase2_Part4.h"

using eng::Vec2;

namespace {

constexpr float kHeldAbove = 70;
constexpr Vec2 kTop(382, 804);

class MouldsTest : public donut::DonutFixture {
  protected:
    // Past the entry's 1.5 s lock, the moulds at rest.
    Phase2_Part3* ready() {
        Phase2_Part3* s = open<Phase2_Part3>();
        advance(1.6);
        return s;
    }
    // Mould n tapped and confirmed; the outlines are in.
    Phase2_Part3* cutting(int n) {
        Phase2_Part3* s = ready();
        tapNode(s->getMould(n));
        advance(2.05);
        tapNode(s->getNextButton());
        advance(3.5);
        return s;
    }
    eng::Sprite* chosen(Phase2_Part3* s) const { return s->getMould(var_ph2_SelectedShape); }
    // Picks the chosen mould up and lets it go centred on `at`.
    void dropAt(Phase2_Part3* s, const Vec2& at) {
        touchNode(chosen(s));
        const Vec2 finger(at.x, at.y - kHeldAbove);
        moveAt(s, finger);
        upAt(s, finger);
    }
    void cut(Phase2_Part3* s, int k) {
        dropAt(s, Phase2_Part3::outlinePlace(k));
        advance(3.0);
    }
};

TEST_F(MouldsTest, TheMouldsSlideInToTheirRests) {
    Phase2_Part3* s = open<Phase2_Part3>();
    EXPECT_EQ(s->getNextButton()->getTag(), Phase2_Part3::kChoosing);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
    advance(0.45);
    EXPECT_EQ(effectsOf("object entry.mp3").size(), 1u);
    advance(0.75);
    const float rests[] = {253, 416, 586, 757, 924};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FLOAT_EQ(s->getMould(n)->getPositionX(), 384);
        EXPECT_FLOAT_EQ(s->getMould(n)->getPositionY(), rests[n - 1]);
        EXPECT_FLOAT_EQ(s->getMould(n)->getScale(), 0.75f);
    }
    EXPECT_FLOAT_EQ(s->getDoughLayer()->getPositionY(), -700 - 2.6f * 44);
    tapNode(s->getMould(3));
    EXPECT_EQ(s->getMould(3)->getTag(), eng::Node::INVALID_TAG) << "locked for 1.5 s";
    advance(0.35);
    tapNode(s->getMould(3));
    EXPECT_EQ(s->getMould(3)->getTag(), 1);
    EXPECT_EQ(var_ph2_SelectedShape, 3);
}

// Where mould boxes overlap, every hit mould is taken in turn, so the highest number wins;
// a later tap moves the choice, and the earlier mould stops pulsing where it is.
TEST_F(MouldsTest, TheHighestNumberedMouldUnderTheFingerIsChosen) {
    picture("Ph2_Part3_ShapeSelection_1.png", 100, 300);
    picture("Ph2_Part3_ShapeSelection_2.png", 100, 300);
    Phase2_Part3* s = ready();
    tapAt(s, Vec2(384, 335));  // in both tall boxes
    EXPECT_EQ(var_ph2_SelectedShape, 2);
    EXPECT_EQ(s->getMould(2)->getTag(), 1);
    EXPECT_EQ(s->getMould(1)->getTag(), 0);
    EXPECT_EQ(effectsOf("Tap button.mp3").size(), 2u);
    EXPECT_NE(s->getMould(2)->getActionByTag(Phase2_Part3::kSqueezeTag), nullptr);

    advance(1.5);
    EXPECT_GT(s->getMould(2)->getNumberOfRunningActions(), 0u) << "pulsing";
    tapNode(s->getMould(4));
    EXPECT_EQ(var_ph2_SelectedShape, 4);
    EXPECT_EQ(s->getMould(2)->getTag(), 0);
    EXPECT_EQ(s->getMould(2)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s->getMould(4)->getTag(), 1);
}

// The next button is usable 2 s after a mould tap; its tap sends the other moulds away, the
// chosen one to the top, brings the dough up and the outlines of the chosen shape in.
TEST_F(MouldsTest, TheNextButtonConfirmsTheChoice) {
    Phase2_Part3* s = ready();
    eng::Sprite* next = s->getNextButton();
    tapNode(next);
    EXPECT_TRUE(effectsOf("other button.mp3").empty()) << "nothing chosen yet";
    tapNode(s->getMould(3));
    advance(1.9);
    tapNode(next);
    EXPECT_TRUE(effectsOf("other button.mp3").empty()) << "still fading in";
    advance(0.15);
    tapNode(next);
    EXPECT_EQ(effectsOf("other button.mp3").size(), 1u);
    EXPECT_EQ(next->getTag(), Phase2_Part3::kCutting);
    EXPECT_FALSE(s->getTouchListener()->isEnabled());
    EXPECT_EQ(s->getOutline(1), nullptr);
    advance(0.65);
    EXPECT_EQ(next->getOpacity(), 0);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(s->getOutline(k), nullptr);
        EXPECT_EQ(pictureOf(s->getOutline(k)), "ph2_part3_dotlineShap_3.png");
        EXPECT_EQ(pictureOf(s->getCutShape(k)), "ph2_part3_ShapUSe_3.png");
        EXPECT_EQ(s->getOutline(k)->getPosition(), Phase2_Part3::outlinePlace(k));
        EXPECT_EQ(s->getOutline(k)->getParent(), s);
        EXPECT_EQ(s->getCutShape(k)->getOpacity(), 0);
    }
    advance(2.1);
    const Vec2 away[] = {{200, 1400}, {-200, -350}, kTop, {200, -350}, {-200, 1400}};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FLOAT_EQ(s->getMould(n)->getPositionX(), away[n - 1].x) << n;
        EXPECT_FLOAT_EQ(s->getMould(n)->getPositionY(), away[n - 1].y) << n;
    }
    EXPECT_FLOAT_EQ(s->getMould(3)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(s->getDoughLayer()->getPositionY(), 0);
    EXPECT_LT(s->getOutline(1)->getOpacity(), 255);
    advance(0.7);
    EXPECT_EQ(s->getOutline(1)->getOpacity(), 255);
}

// A drop on an outline shakes the mould there to the cut sound, swaps the outline for its
// donut and sends the mould home; the drag voice is heard at the first pick-up only.
TEST_F(MouldsTest, ADropOnAnOutlineCutsItsDonut) {
    Phase2_Part3* s = cutting(2);
    eng::Sprite* mould = chosen(s);
    audio()->clearEvents();
    touchNode(mould);
    EXPECT_TRUE(s->isDragging());
    EXPECT_EQ(mould->getLocalZOrder(), 10);
    EXPECT_FALSE(s->getLevelButton()->isVisible());
    EXPECT_EQ(effectsOf("Put it on the shape.mp3").size(), 1u);
    const Vec2 p2 = Phase2_Part3::outlinePlace(2);
    moveAt(s, Vec2(p2.x, p2.y - kHeldAbove));
    const double t0 = now();
    upAt(s, Vec2(p2.x, p2.y - kHeldAbove));
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    advance(0.35);
    EXPECT_LE(mould->getPosition().distance(p2), 5 * 1.4143f) << "on P2, shaking";
    EXPECT_EQ(s->getOutline(2)->getOpacity(), 0);
    advance(0.25);
    const auto shake = effectsOf("Mold Put & Shake for Cutting.mp3");
    ASSERT_EQ(shake.size(), 1u);
    EXPECT_NEAR(shake[0].time - t0, 0.5, 1.5 / 60);
    advance(1.25);
    EXPECT_EQ(s->getCutShape(2)->getOpacity(), 255);
    EXPECT_NEAR(stopTimeOf(shake[0].id) - t0, 1.1, 1.5 / 60);
    touchNode(mould);
    EXPECT_FALSE(s->isDragging()) << "busy shaking";
    touchEnd(0, 0, 0);
    advance(1.1);
    EXPECT_NEAR(mould->getPositionX(), kTop.x, 0.01);
    EXPECT_NEAR(mould->getPositionY(), kTop.y, 0.01);
    EXPECT_EQ(mould->getLocalZOrder(), 1);
    EXPECT_EQ(effectsOf("Tool back.mp3").size(), 1u);
    touchNode(mould);
    EXPECT_TRUE(s->isDragging());
    EXPECT_EQ(effectsOf("Put it on the shape.mp3").size(), 1u);
}

// One cut per drop: the lower-numbered of two covered outlines; a cut or missed outline
// sends the mould home with nothing cut.
TEST_F(MouldsTest, OneDropCutsTheLowerNumberedOutlineOnly) {
    picture("Ph2_Part3_ShapeSelection_1.png", 100, 300);
    Phase2_Part3* s = cutting(1);
    dropAt(s, Vec2(196.5f, 404.5f));  // the 100 x 300 box covers P1 and P4
    advance(2.0);
    EXPECT_EQ(s->getCutShape(1)->getOpacity(), 255);
    EXPECT_EQ(s->getOutline(4)->getOpacity(), 255);
    EXPECT_EQ(s->getCutShape(4)->getOpacity(), 0);
    advance(1.0);
    for (const Vec2& at : {Phase2_Part3::outlinePlace(1), Vec2(700, 800)}) {
        audio()->clearEvents();
        dropAt(s, Vec2(at.x, at.y + 150));  // over cut P1 only, then over nothing
        advance(0.6);
        EXPECT_TRUE(effectsOf("Mold Put & Shake for Cutting.mp3").empty());
        EXPECT_EQ(effectsOf("Tool back.mp3").size(), 1u);
        EXPECT_NEAR(chosen(s)->getPositionY(), kTop.y, 0.01);
    }
}

// After the fifth shape is fully in, the next button fades in over 1.5 s and leads to the
// frying; the chosen mould stays in the chain's choice.
TEST_F(MouldsTest, FiveCutsOfferTheFryingScene) {
    Phase2_Part3* s = cutting(5);
    for (int k = 1; k <= 4; ++k) cut(s, k);
    dropAt(s, Phase2_Part3::outlinePlace(5));
    advance(1.75);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
    advance(0.2);
    EXPECT_GT(s->getNextButton()->getOpacity(), 0);
    advance(1.5);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    advance(0.5);
    tapNode(s->getNextButton());
    EXPECT_DOUBLE_EQ(untilFade(), 0.6);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Phase2_Part4>(), nullptr);
    EXPECT_EQ(var_ph2_SelectedShape, 5);
    expectOnlyRunningSceneAlive();
}

}  // namespace
