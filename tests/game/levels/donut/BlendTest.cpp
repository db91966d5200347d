#include <gtest/gtest.h>

#include "BatterFixture.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "levels/donut/Phase2_Part2.h"
#include "toolkit/HintAnimation.h"

using eng::AudioEvent;
using eng::Vec2;

namespace {

using namespace batter;

// With 100 x 100 tools the tip (blender width / 2 - 117, 80) lies at the tool's centre plus
// (-117, 30).
constexpr Vec2 kTipFromCentre(-117, 30);
// Tool centres that put the tip in the bowl, beside it (spoon: sound but no count), and out.
constexpr Vec2 kInBowl(450, 650);
constexpr Vec2 kSoundOnly(317, 650);
constexpr Vec2 kOutside(700, 200);

class BlendTest : public donut::BatterFixture {
  protected:
    // The popup open, its buttons at rest.
    Phase2_Part1* popup() {
        Phase2_Part1* s = atPopup();
        advance(1.25);
        return s;
    }
    // The tool chosen and slid in, ready to be grabbed.
    Phase2_Part1* chosen(bool blender) {
        Phase2_Part1* s = popup();
        tapNode(blender ? s->blendParts().leftButton : s->blendParts().rightButton);
        advance(4.1);
        return s;
    }
    eng::Sprite* toolOf(Phase2_Part1* s) const {
        return s->getBlendChoice() == 1 ? s->blendParts().blender : s->blendParts().spoon;
    }
    // Grabs the chosen tool at its centre and moves it so that its centre is at `centre`.
    void grabTo(Phase2_Part1* s, const Vec2& centre) {
        touchNode(toolOf(s));
        moveAt(s, centre);
    }
    // Frames (blender) until the counter reaches `count`; false after 20 s.
    bool holdUntil(Phase2_Part1* s, int count) {
        for (int i = 0; i < 1200 && s->getBlendCounter() < count; ++i) frames(1);
        return s->getBlendCounter() >= count;
    }
    // Pass 1 with the blender, ended by a move.
    void passOne(Phase2_Part1* s) {
        grabTo(s, kInBowl);
        ASSERT_TRUE(holdUntil(s, kPassOneEnd));
        moveAt(s, kInBowl + Vec2(1, 0));
        touchEnd(0, 0, 0);
    }
};

// The popup shows two buttons that take a tap only once they rest; nothing else is offered
// meanwhile, not even the level button.
TEST_F(BlendTest, ThePopupTakesAChoiceOnceItsButtonsRest) {
    Phase2_Part1* s = atPopup();
    const auto& m = s->blendParts();
    ASSERT_NE(m.leftButton, nullptr);
    EXPECT_EQ(effectsOf("pop up Window open.mp3").size(), 1u);
    const double tOpen = effectsOf("It's time to Stear it together.mp3").at(0).time;
    advance(tOpen + 0.6 - now());
    tapNode(m.leftButton);
    EXPECT_EQ(s->getBlendChoice(), 0) << "still sliding";
    advance(0.15);
    const auto entry = effectsOf("tool entry.mp3");
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_NEAR(entry[0].time - tOpen, 0.7, 1.5 / 60);
    advance(tOpen + 1.25 - now());
    audio()->clearEvents();
    EXPECT_FLOAT_EQ(m.leftButton->getPositionX(), 384 - 192);
    EXPECT_FLOAT_EQ(m.rightButton->getPositionX(), 384 + 192);
    tapNode(s->getLevelButton());
    EXPECT_TRUE(effectsOf("other button.mp3").empty());
    EXPECT_FALSE(s->isLeaving());

    const double t0 = now();
    tapNode(m.rightButton);
    EXPECT_EQ(s->getBlendChoice(), 2);
    EXPECT_FALSE(s->isPopupShown());
    EXPECT_TRUE(s->isBlendPhase());
    EXPECT_EQ(effectsOf("Tap button.mp3").size(), 1u);
    EXPECT_FALSE(s->getTouchListener()->isEnabled());
    advance(0.65);
    EXPECT_EQ(effectsOf("Tool Entry & Exit 4.mp3").size(), 1u);
    advance(t0 + 1.25 - now());
    EXPECT_GT(m.panel->getPositionX(), 10000);
    EXPECT_LT(m.leftButton->getPositionX(), 0);
    EXPECT_GT(m.rightButton->getPositionX(), 768);
    advance(t0 + 4.05 - now());
    EXPECT_FLOAT_EQ(m.spoon->getPositionX(), 536);
    EXPECT_TRUE(m.stirSign->isVisible());
    EXPECT_GT(m.blender->getPositionX(), 768) << "only the chosen tool comes";
}

// The blender counts a frame while its tip is in the bowl, turning the batter through its
// pictures; with the tip out it stops counting and falls silent.
TEST_F(BlendTest, TheBlenderCountsFramesThroughTheBatterPictures) {
    Phase2_Part1* s = chosen(true);
    const auto& m = s->blendParts();
    const auto& b = s->batterParts();
    grabTo(s, kInBowl);
    EXPECT_TRUE(s->isGrabbing());
    frames(10);
    EXPECT_EQ(s->getBlendCounter(), 10);
    EXPECT_FALSE(m.stirSign->isVisible());
    EXPECT_TRUE(m.headInBatter->isVisible());
    EXPECT_FALSE(m.headAtRest->isVisible());
    EXPECT_TRUE(m.blenderStream->isVisible());
    const auto loop = effectsOf("blender.mp3");
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_TRUE(loop[0].loop);

    struct Step {
        int count;
        const char* picture;
        int stage;
    };
    const Step steps[] = {{50, "Animaiont_GrIder_1.png", kPassOne},
                          {100, "Animaiont_GrIder_2.png", kPassOne},
                          {150, "Animaiont_GrIder_3.png", kPassOne},
                          {180, "Animaiont_GrIder_4.png", kWaitingForPour}};
    EXPECT_FALSE(m.batter->isVisible());
    EXPECT_TRUE(b.yolks[0]->isVisible());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.count);
        ASSERT_TRUE(holdUntil(s, step.count));
        EXPECT_EQ(pictureOf(m.batter), step.picture);
        EXPECT_EQ(s->getBlendStage(), step.stage);
        EXPECT_TRUE(m.batter->isVisible());
        EXPECT_FALSE(b.yolks[0]->isVisible());
        EXPECT_FALSE(b.butter[3]->isVisible());
    }
    frames(5);
    EXPECT_TRUE(s->isBlendPhase()) << "held still, the pass waits for a move";
    EXPECT_EQ(s->getBlendCounter(), 185);

    // Out of the bowl (a fresh scene, early in pass 1): no count, no sound.
    Phase2_Part1* t = chosen(true);
    grabTo(t, kInBowl);
    frames(3);
    const int counted = t->getBlendCounter();
    const auto sound = effectsOf("blender.mp3").back();
    moveAt(t, kOutside);
    frames(5);
    EXPECT_EQ(t->getBlendCounter(), counted);
    EXPECT_FALSE(t->isBlendSoundOn());
    EXPECT_NE(stopTimeOf(sound.id), -1);
    EXPECT_TRUE(t->blendParts().headSpinning->isVisible());
    EXPECT_FALSE(t->blendParts().blenderStream->isVisible());
}

// Pass 1 ends at the first move from 180 on: the tool leaves, its loop stops although the
// lift falls in the touch lock, and the mixture bowl slides in under a tap hand.
TEST_F(BlendTest, PassOneEndsAtAMoveAndStopsTheLoop) {
    Phase2_Part1* s = chosen(true);
    const auto& m = s->blendParts();
    grabTo(s, kInBowl);
    ASSERT_TRUE(holdUntil(s, kPassOneEnd));
    const auto loop = effectsOf("blender.mp3");
    ASSERT_EQ(loop.size(), 1u);
    const double tEnd = now();
    moveAt(s, kInBowl + Vec2(1, 0));
    EXPECT_FALSE(s->isBlendPhase());
    EXPECT_FALSE(s->isGrabbing());
    EXPECT_DOUBLE_EQ(stopTimeOf(loop[0].id), tEnd);
    EXPECT_FALSE(s->getTouchListener()->isEnabled());
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    EXPECT_TRUE(m.headAtRest->isVisible());
    touchEnd(0, 0, 0);  // lost in the lock
    advance(0.45);
    EXPECT_GT(m.blender->getPositionX(), 768);
    advance(0.6);
    EXPECT_FLOAT_EQ(m.mixtureBowl->getPositionX(), 752);
    EXPECT_EQ(effectsOf("blender.mp3").size(), 1u);
    advance(0.1);
    EXPECT_NEAR(s->getHintUpper()->tapHand->getPositionX(), 671, 1.0);
}

// The spoon counts touch moves, not frames; near the bowl's edge it sounds without counting.
TEST_F(BlendTest, TheSpoonCountsMovesAndSoundsFurtherOut) {
    Phase2_Part1* s = chosen(false);
    const auto& m = s->blendParts();
    grabTo(s, kInBowl);
    EXPECT_EQ(s->getBlendCounter(), 1);
    frames(30);
    EXPECT_EQ(s->getBlendCounter(), 1) << "held still";
    const auto loop = effectsOf("liquid mixing.mp3");
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_TRUE(loop[0].loop);
    for (int i = 0; i < 10; ++i) {
        moveAt(s, kInBowl + Vec2(i % 2 ? 2.0f : -2.0f, 0));
        frames(1);
    }
    EXPECT_EQ(s->getBlendCounter(), 11);
    EXPECT_TRUE(m.spoonStream->isVisible());

    moveAt(s, kSoundOnly);
    frames(1);
    EXPECT_EQ(s->getBlendCounter(), 11);
    EXPECT_TRUE(s->isBlendSoundOn());
    EXPECT_TRUE(m.spoonStream->isVisible());
    EXPECT_NEAR(m.spoon->getPositionX() + kTipFromCentre.x, 200, 0.01);

    // Pass 1 ends on the move that counts the 180th.
    while (s->getBlendCounter() < kPassOneEnd - 1) moveAt(s, kInBowl);
    EXPECT_TRUE(s->isBlendPhase());
    moveAt(s, kInBowl);
    EXPECT_EQ(s->getBlendCounter(), kPassOneEnd);
    EXPECT_FALSE(s->isBlendPhase());
    EXPECT_FALSE(s->isBlendSoundOn());
}

// The mixture is poured by a tap, once; the tool comes back for pass 2, which ends at 450
// with the next button. The leaving tool is let go and counts no more.
TEST_F(BlendTest, ThePourAndPassTwoEndWithTheNextButton) {
    Phase2_Part1* s = chosen(true);
    const auto& m = s->blendParts();
    passOne(s);
    advance(2.1);
    audio()->clearEvents();
    const double tPour = now();
    tapNode(m.mixtureBowl);
    EXPECT_EQ(s->getBlendStage(), kPassTwo);
    EXPECT_EQ(pictureOf(m.batter), "Animaiont_GrIder_5.png");
    EXPECT_TRUE(m.fadingBatter->isVisible());
    advance(2.05);
    tapNode(m.mixtureBowl);
    EXPECT_EQ(effectsOf("Tap button.mp3").size(), 1u) << "a second tap pours nothing";
    const auto pours = effectsOf("sugar pour.mp3");
    ASSERT_EQ(pours.size(), 2u);
    EXPECT_NEAR(pours[1].time - pours[0].time, 1.33, 1.5 / 60);
    EXPECT_EQ(m.pourStream->getOpacity(), 255);
    advance(tPour + 2.15 - now());
    EXPECT_EQ(m.pourStream->getOpacity(), 0);
    EXPECT_TRUE(s->isBlendPhase());
    advance(4.1);
    // Back where it left: the frame step, not the ending move, placed it last.
    EXPECT_FLOAT_EQ(m.blender->getPositionX(), kInBowl.x);

    grabTo(s, kInBowl);
    const Vec2 passTwo[] = {{250, 0}, {360, 0}, {450, 0}};
    const char* pictures[] = {"Animaiont_GrIder_6.png", "Animaiont_GrIder_7.png",
                              "Animaiont_GrIder_8.png"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(holdUntil(s, int(passTwo[i].x)));
        EXPECT_EQ(pictureOf(m.batter), pictures[i]);
    }
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
    const auto loop = effectsOf("blender.mp3").back();
    moveAt(s, kInBowl + Vec2(1, 0));
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    EXPECT_EQ(s->getBlendCounter(), kPassTwoEnd + 1);
    EXPECT_FALSE(s->isGrabbing());
    EXPECT_FALSE(s->isBlendPhase());
    EXPECT_DOUBLE_EQ(stopTimeOf(loop.id), now());
    moveAt(s, kInBowl);
    frames(30);
    EXPECT_EQ(s->getBlendCounter(), kPassTwoEnd + 1);
    EXPECT_GT(m.blender->getPositionX(), 768) << "it leaves instead of following the finger";
    touchEnd(0, 0, 0);
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    touchNode(m.blender);
    EXPECT_FALSE(s->isGrabbing());
    touchEnd(0, 0, 0);

    tapNode(s->getNextButton());
    EXPECT_DOUBLE_EQ(untilFade(), 0.8);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Phase2_Part2>(), nullptr);
    expectOnlyRunningSceneAlive();
}

}  // namespace
