#include <gtest/gtest.h>

#include "FrostingFixture.h"
#include "engine/core/input/Device.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "toolkit/HintAnimation.h"

using eng::AudioEvent;
using eng::Vec2;

namespace {

using FrostingTest = donut::FrostingFixture;

constexpr float kPanelY = 257 - 2.6f * 44;

// The panel shows syrups 1-4, then 5-7; the marker follows the chosen syrup only while its
// page is shown, and each arrow works only while it is the usable one.
TEST_F(FrostingTest, ThePanelPagesKeepTheMarkerOnTheChosenSyrup) {
    Phase2_Part5* s = open5();
    const auto& in = s->ingredients();
    for (int k = 1; k <= 7; ++k) {
        EXPECT_FLOAT_EQ(in.syrups[k - 1]->getPositionY(), kPanelY) << k;
        EXPECT_FLOAT_EQ(in.syrups[k - 1]->getScale(), k <= 4 ? 1 : 0) << k;
    }
    EXPECT_EQ(in.prevPage->getOpacity(), 150);
    tapNode(in.prevPage);
    EXPECT_EQ(s->getPanelPage(), 0) << "the disabled arrow does nothing";

    chooseSyrup(s, 6);
    EXPECT_EQ(selected_cream, 6);
    EXPECT_EQ(in.marker->getPosition(), in.syrups[5]->getPosition());
    struct Step {
        eng::Sprite* arrow;
        int page;
        bool markerOnSix;
    };
    const Step steps[] = {{in.prevPage, 0, false}, {in.nextPage, 1, true}};
    for (const Step& st : steps) {
        audio()->clearEvents();
        tapNode(st.arrow);
        EXPECT_EQ(s->getPanelPage(), st.page);
        EXPECT_EQ(st.arrow->getOpacity(), 150);
        EXPECT_EQ(effectsOf("other button.mp3").size(), 1u);
        EXPECT_EQ(in.marker->getPosition() == in.syrups[5]->getPosition(), st.markerOnSix);
        for (int k = 1; k <= 7; ++k)
            EXPECT_FLOAT_EQ(in.syrups[k - 1]->getScale(), (k - 1) / 4 == st.page ? 1 : 0) << k;
        EXPECT_FALSE(s->getTouchListener()->isEnabled());
        advance(0.6);
    }
}

// A pick brings its bottle to the table with a bounce and sends any other away; a picked
// syrup cannot be picked again.
TEST_F(FrostingTest, APickBringsItsBottleAndSendsTheOthersAway) {
    Phase2_Part5* s = open5();
    audio()->clearEvents();
    tapNode(s->ingredients().syrups[1]);
    EXPECT_EQ(selected_cream, 2);
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"object entry.mp3", "Tap button.mp3"}));
    EXPECT_EQ(s->ingredients().syrups[1]->getTag(), 1);
    EXPECT_FALSE(s->getTouchListener()->isEnabled()) << "0.6 s lock";
    advance(0.65);
    EXPECT_EQ(bottle(s, 2)->getPosition(), Vec2(630, 722));
    EXPECT_TRUE(s->getTouchListener()->isEnabled());

    audio()->clearEvents();
    tapNode(s->ingredients().syrups[1]);
    EXPECT_TRUE(playedFiles().empty()) << "the chosen syrup takes no second pick";
    tapNode(s->ingredients().syrups[3]);
    advance(0.65);
    EXPECT_EQ(selected_cream, 4);
    EXPECT_EQ(s->ingredients().syrups[1]->getTag(), 0);
    EXPECT_EQ(bottle(s, 4)->getPosition(), Vec2(630, 722));
    EXPECT_EQ(bottle(s, 2)->getPosition(), Vec2(1330, 722));
}

// The bottle is tested by its box against the one bowl point: it snaps into its pouring pose
// as soon as it covers the point, still held; let go short of it, it flies home.
TEST_F(FrostingTest, TheBottleSnapsOverTheBowlPointWhileStillHeld) {
    Phase2_Part5* s = open5();
    chooseSyrup(s, 3);
    eng::Sprite* b = bottle(s, 3);
    const Vec2 B = Phase2_Part5::bowlPoint();

    // Short of B: 51 units beside it the 100-wide box misses it.
    touchNode(b);
    EXPECT_EQ(s->getHeld(), Phase2_Part5::Held::Bottle);
    EXPECT_FALSE(s->getLevelButton()->isVisible());
    EXPECT_EQ(effectsOf("Pour some chocolate syrup.mp3").size(), 1u);
    EXPECT_FALSE(s->ingredients().bottleShadows[2]->isVisible());
    moveAt(s, holding(B + Vec2(51, 0)));
    EXPECT_EQ(b->getPosition(), B + Vec2(51, 0));
    upAt(s, holding(B + Vec2(51, 0)));
    EXPECT_EQ(s->getHeld(), Phase2_Part5::Held::None);
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    advance(0.55);
    EXPECT_NEAR(b->getPositionX(), 630, 0.5);
    EXPECT_TRUE(s->ingredients().bottleShadows[2]->isVisible());
    // The panel went down at the first pick-up and stays there.
    EXPECT_FLOAT_EQ(s->ingredients().syrups[0]->getPositionY(), kPanelY - 400);

    // The second pick-up plays no voice; covering B snaps it before the lift.
    touchNode(b);
    moveAt(s, holding(B + Vec2(49, 0)));
    EXPECT_EQ(s->getHeld(), Phase2_Part5::Held::None);
    EXPECT_EQ(b->getTag(), 1);
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    EXPECT_EQ(effectsOf("Pour some chocolate syrup.mp3").size(), 1u);
    advance(0.45);
    EXPECT_EQ(b->getPosition(), Vec2(560, 722));
    EXPECT_FLOAT_EQ(b->getRotation(), -90);
    moveAt(s, Vec2(100, 500));
    upAt(s, Vec2(100, 500));
    EXPECT_EQ(b->getPosition(), Vec2(560, 722)) << "the lift does nothing more";
}

// A tap on the tilted bottle pours: the syrup fades into the bowl, four drops sound, and after
// the 1.8 s drip the bottle leaves and the milk, sugar and spoon come onto the table.
TEST_F(FrostingTest, ThePourFillsTheBowlAndBringsTheMilkAndSugar) {
    Phase2_Part5* s = open5();
    chooseSyrup(s, 5);
    bottleToBowl(s);
    audio()->clearEvents();
    const double t0 = now();
    tapNode(bottle(s, 5));
    const auto& in = s->ingredients();
    EXPECT_EQ(pictureOf(in.bowlSyrup), "ph2_part5_dropinbow_5.png");
    EXPECT_EQ(effectsOf("Tap button.mp3").size(), 1u);
    EXPECT_FALSE(s->getTouchListener()->isEnabled());
    advance(0.7);
    EXPECT_EQ(in.bowlSyrup->getOpacity(), 0);
    advance(1.6);
    EXPECT_EQ(in.bowlSyrup->getOpacity(), 255);
    advance(1.8);
    const auto drops = effectsOf("syrup drop.mp3");
    ASSERT_EQ(drops.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(drops[i].time - t0, 0.45 + 0.34 * i, 2.5 * frame());
    const auto exit = effectsOf("object entry.mp3");
    ASSERT_EQ(exit.size(), 1u);
    EXPECT_NEAR(exit[0].time - t0, 1.8 + 0.3, 2.5 * frame());
    EXPECT_TRUE(s->getTouchListener()->isEnabled()) << "the 4 s lock is over";
    EXPECT_NEAR(bottle(s, 5)->getPositionX(), 560 + 900, 0.5);
    EXPECT_NEAR(in.milk->getPositionX(), 318, 0.5);
    EXPECT_NEAR(in.sugarPack->getPositionX(), 500, 0.5);
    EXPECT_NEAR(in.spoon->getPositionX(), 584, 0.5);
}

// The milk pours by a tilt past -60 degrees at once, or 0.7 s after a tap; a tilt before it
// sits over the bowl does nothing.
TEST_F(FrostingTest, TheMilkPoursByTiltOrByTap) {
    for (bool byTilt : {true, false}) {
        SCOPED_TRACE(byTilt);
        Phase2_Part5* s = open5();
        syrupPoured(s, 1);
        eng::Sprite* milk = s->ingredients().milk;
        touchNode(milk);
        EXPECT_EQ(effectsOf("Now pour somemilk.mp3").size(), 1u);
        tilt(-3, 0, 0);
        EXPECT_FLOAT_EQ(milk->getRotation(), 0) << "held, tag not yet 1";
        moveAt(s, holding(Phase2_Part5::bowlPoint()));
        upAt(s, holding(Phase2_Part5::bowlPoint()));
        EXPECT_EQ(milk->getTag(), 1);
        EXPECT_TRUE(eng::Device::isAccelerometerEnabled());
        EXPECT_EQ(s->ingredients().tiltHint->getOpacity(), 255);
        advance(0.35);
        EXPECT_EQ(milk->getPosition(), Vec2(493, 674));
        audio()->clearEvents();
        const double t0 = now();
        if (byTilt) {
            tilt(-1, 0, 0);
            EXPECT_FLOAT_EQ(milk->getRotation(), -20);
            tilt(-1, 0, 0);
            EXPECT_FLOAT_EQ(milk->getRotation(), -35) << "turning on towards pouring: gain 15";
            tilt(0.5, 0, 0);
            EXPECT_FLOAT_EQ(milk->getRotation(), -27.5f);
            tilt(-3, 0, 0);
        } else {
            tapNode(milk);
            EXPECT_EQ(milk->getOpacity(), Phase2_Part5::kPouring);
            EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
            tilt(-3, 0, 0);
            advance(0.75);
        }
        const auto pour = effectsOf("milk pour.mp3");
        ASSERT_EQ(pour.size(), 1u);
        EXPECT_NEAR(pour[0].time - t0, byTilt ? 0 : 0.7, 1.5 * frame());
        EXPECT_FLOAT_EQ(milk->getRotation(), -60);
        EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
        EXPECT_EQ(s->ingredients().tiltHint->getOpacity(), 0);
        advance(2.5);
        EXPECT_EQ(s->ingredients().bowlMilk->getOpacity(), 255);
        EXPECT_EQ(milk->getOpacity(), Phase2_Part5::kUsed);
        EXPECT_EQ(milk->getLocalZOrder(), 1);
        EXPECT_NEAR(milk->getPositionX(), 318, 0.5);
        // Used up: no second pick-up.
        touchNode(milk);
        EXPECT_EQ(s->getHeld(), Phase2_Part5::Held::None);
        upAt(s, Vec2(318, 908));
        EXPECT_FALSE(s->isBlendingStage()) << "the sugar is still missing";
    }
}

// The spoon pours its sugar and comes home; the popup opens 2.85 s after the spoon's release
// once the milk is in, in either order, and only then.
TEST_F(FrostingTest, ThePopupOpensOnceBothMilkAndSugarAreIn) {
    for (bool sugarFirst : {true, false}) {
        SCOPED_TRACE(sugarFirst);
        Phase2_Part5* s = open5();
        syrupPoured(s, 2);
        const auto& in = s->ingredients();
        auto milk = [&]() {
            dropOnBowl(s, in.milk);
            advance(0.4);
            tapNode(in.milk);
            advance(3.7);
        };
        if (!sugarFirst) milk();
        audio()->clearEvents();
        const double t0 = now();
        dropOnBowl(s, in.spoon);
        EXPECT_EQ(effectsOf("Add some sugar.mp3").size(), 1u);
        EXPECT_EQ(in.spoon->getTag(), 1);
        advance(0.35);
        EXPECT_EQ(in.spoon->getPosition(), Vec2(530, 752));
        advance(2.05);
        EXPECT_NEAR(in.spoon->getPositionX(), 584, 0.5);
        EXPECT_EQ(in.spoon->getLocalZOrder(), 3);
        ASSERT_EQ(effectsOf("sugar pour.mp3").size(), 1u);
        EXPECT_NEAR(effectsOf("sugar pour.mp3")[0].time - t0, 0.3, 1.5 * frame());
        advance(0.55);
        if (sugarFirst) {
            EXPECT_FALSE(s->isBlendingStage());
            EXPECT_EQ(in.spoon->getOpacity(), Phase2_Part5::kUsed);
            milk();
        } else {
            EXPECT_NEAR(effectsOf("Choose the blender you like.mp3").at(0).time - t0, 2.85,
                        1.5 * frame());
        }
        EXPECT_TRUE(s->isBlendingStage());
        EXPECT_EQ(in.spoon->getOpacity(), Phase2_Part5::kPopupOpened);
        EXPECT_EQ(effectsOf("Choose the blender you like.mp3").size(), 1u);
        advance(1.0);
        // The sugar, poured over 3 s from 0.3 s, is all in only after the popup opened.
        EXPECT_EQ(in.bowlSugar->getOpacity(), 255);
        EXPECT_EQ(in.spoonHeap->getOpacity(), 0);
        EXPECT_NEAR(in.milk->getPositionX(), 318 + 900, 0.5);
        EXPECT_NEAR(in.bowlGroup->getPositionX(), 55, 0.5);
        EXPECT_NEAR(in.bowlGroup->getPositionY(), 50, 0.5);
    }
}

}  // namespace
