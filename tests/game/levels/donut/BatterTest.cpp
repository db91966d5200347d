#include <gtest/gtest.h>

#include "BatterFixture.h"
#include "engine/render/ParticleSystem.h"
#include "toolkit/HintAnimation.h"

using eng::AudioEvent;
using eng::Vec2;

namespace {

using BatterTest = donut::BatterFixture;
using namespace batter;

constexpr const char* kOpening =
    "Donuts are the best way to add smile on someones face have you ordered your one today.mp3";

// Stage 1 stands on the table 2 s after the start, the rest waits off screen.
TEST_F(BatterTest, StageOneSlidesInWhileTheRestWaitsOffScreen) {
    Phase2_Part1* s = open<Phase2_Part1>();
    const auto& b = s->batterParts();
    EXPECT_EQ(s->getHint()->getLocalZOrder(), 20);
    EXPECT_EQ(s->getLevelButton()->getLocalZOrder(), 5);
    advance(2.05);
    struct Place {
        eng::Sprite* sprite;
        Vec2 home;
        int z;
    };
    const Place onTable[] = {
        {b.items[0], {341, 299}, 5},  {b.items[1], {454, 755}, 5},  {b.items[2], {190, 755}, 5},
        {b.items[3], {668, 661}, 5},  {b.tools[0], {507, 873}, 10}, {b.tools[1], {294, 904}, 10},
        {b.tools[2], {668, 661}, 10},
    };
    for (const Place& p : onTable) {
        SCOPED_TRACE(pictureOf(p.sprite));
        EXPECT_TRUE(p.sprite->isVisible());
        EXPECT_NEAR(p.sprite->getPositionX(), p.home.x, 1e-3);
        EXPECT_NEAR(p.sprite->getPositionY(), p.home.y, 1e-3);
        EXPECT_EQ(p.sprite->getLocalZOrder(), p.z);
        EXPECT_EQ(p.sprite->getNumberOfRunningActions(), 0u);
    }
    for (int i = 3; i < kTools; ++i) {
        EXPECT_FALSE(b.tools[i]->isVisible()) << i;
        EXPECT_GT(b.tools[i]->getPositionX(), 768) << i;
        EXPECT_TRUE(i == 3 || !b.items[i]->isVisible()) << i;  // item 3 is stage 1's salt
    }
    EXPECT_EQ(b.tools[kMilkTool]->getLocalZOrder(), 6);
    EXPECT_EQ(b.tools[kSugarTool]->getLocalZOrder(), 9);
    EXPECT_LT(b.pinkBowl->getPositionX(), 0);
}

// The opening voice is never cut by a tool's voice, and nothing is picked up for 5 s after it.
TEST_F(BatterTest, TheOpeningVoiceLocksTouchForFiveSeconds) {
    Phase2_Part1* s = open<Phase2_Part1>();
    advance(1.05);
    const auto opening = effectsOf(kOpening);
    ASSERT_EQ(opening.size(), 1u);
    advance(2.0);
    touchNode(tool(s, 0));
    EXPECT_FALSE(s->isDragging());
    touchEnd(0, 0, 0);
    advance(3.0);
    touchNode(tool(s, 0));
    EXPECT_TRUE(s->isDragging());
    EXPECT_EQ(effectsOf("some brown sugar.mp3").size(), 1u);
    EXPECT_EQ(stopTimeOf(opening[0].id), -1);
}

// A held tool follows the finger by its own offset; its table copy goes clear meanwhile.
TEST_F(BatterTest, EachToolIsHeldAtItsOffsetFromTheFinger) {
    struct Case {
        int tool;
        Vec2 offset;
    };
    const Case cases[] = {{0, {-90, -60}}, {1, {-150, -40}}, {2, {0, 90}}};
    Phase2_Part1* s = ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        touchNode(tool(s, c.tool));
        moveAt(s, Vec2(600, 300));
        EXPECT_NEAR(tool(s, c.tool)->getPositionX(), 600 + c.offset.x, 0.01);
        EXPECT_NEAR(tool(s, c.tool)->getPositionY(), 300 + c.offset.y, 0.01);
        EXPECT_EQ(tool(s, c.tool)->getLocalZOrder(), 30);
        EXPECT_FALSE(s->getLevelButton()->isVisible());
        if (c.tool == kSaltTool) {
            EXPECT_EQ(s->batterParts().items[3]->getOpacity(), 0);
            EXPECT_EQ(s->batterParts().saltShadow->getOpacity(), 0);
        }
        upAt(s, Vec2(600, 300));
        EXPECT_TRUE(s->getLevelButton()->isVisible());
        advance(0.5);
    }
    EXPECT_EQ(s->batterParts().items[3]->getOpacity(), 255) << "back with the bottle";
}

// The drop rectangle takes a tool whose box only meets it by a corner; one just beside it
// flies home with the exit cue.
TEST_F(BatterTest, ACornerOverTheDropRectangleIsEnoughAndAMissFliesHome) {
    struct Case {
        Vec2 toolCentre;  // the rectangle's corner is (314, 360); the box is 100 x 100
        bool taken;
    };
    const Case cases[] = {{{266, 312}, true}, {{262, 312}, false}, {{266, 308}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toolCentre.x + c.toolCentre.y);
        Phase2_Part1* s = ready();
        audio()->clearEvents();
        eng::Sprite* spoon = tool(s, 0);
        touchNode(spoon);
        const Vec2 finger = c.toolCentre - kToolRows[0].dragOffset;
        moveAt(s, finger);
        upAt(s, finger);
        EXPECT_EQ(spoon->getTag() == kInBowl, c.taken);
        EXPECT_EQ(effectsOf("object entry.mp3").size(), c.taken ? 0u : 1u);
        advance(0.5);
        if (!c.taken) {
            EXPECT_NEAR(spoon->getPositionX(), 507, 1e-3);
            EXPECT_NEAR(spoon->getPositionY(), 873, 1e-3);
            EXPECT_EQ(spoon->getLocalZOrder(), 5);
        }
    }
}

// Each dry tool's row: where it pours, what it fills, its sound and its way home.
TEST_F(BatterTest, EachDryToolPoursItsRowAndComesHome) {
    struct Case {
        int tool;
        Vec2 placed;
        float rotation;
        const char* sound;
    };
    const Case cases[] = {
        {0, {362, 510}, 0, "sugar pour.mp3"},
        {1, {362, 510}, 0, "flour pour.mp3"},
        {2, {412, 510}, -90, "sugar pour.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Phase2_Part1* s = ready();
        const auto& b = s->batterParts();
        audio()->clearEvents();
        const double t0 = now();
        dropIn(s, c.tool);
        eng::Sprite* t = tool(s, c.tool);
        EXPECT_FLOAT_EQ(t->getPositionX(), c.placed.x);
        EXPECT_FLOAT_EQ(t->getPositionY(), c.placed.y);
        EXPECT_FLOAT_EQ(t->getRotation(), c.rotation);
        eng::ParticleSystem* emitter = b.emitters[c.tool];
        frames(1);
        EXPECT_TRUE(emitter->isVisible());
        EXPECT_FLOAT_EQ(emitter->getConfig().endColor.a, 1.0f);
        const auto sound = effectsOf(c.sound, t0);
        ASSERT_EQ(sound.size(), 1u);

        advance(1.65);
        EXPECT_NEAR(stopTimeOf(sound[0].id) - t0, 1.41, 1.5 / 60);
        eng::Sprite* filled = c.tool == 0 ? b.brownSugar[2] : c.tool == 1 ? b.flour : b.salt;
        EXPECT_EQ(filled->getOpacity(), 255);
        if (c.tool != kSaltTool) {
            EXPECT_EQ((c.tool == 0 ? b.spoonLoad : b.flourLoad)->getOpacity(), 0);
        }
        advance(0.4);
        EXPECT_FALSE(emitter->isVisible());
        advance(0.5);
        EXPECT_FLOAT_EQ(t->getPositionX(), kToolRows[c.tool].toolHome.x);
        EXPECT_FLOAT_EQ(t->getRotation(), 0);
        EXPECT_EQ(t->getLocalZOrder(), 5);
        EXPECT_EQ(b.items[3]->getOpacity(), 255);
        EXPECT_EQ(t->getTag(), kInBowl);
        touchNode(t);
        EXPECT_FALSE(s->isDragging()) << "a tool in the bowl stays there";
        touchEnd(0, 0, 0);
    }
}

// One pending check: tools dropped one after another move the stage on 4 s after the last.
TEST_F(BatterTest, TheStageCheckWaitsForTheLastDrop) {
    Phase2_Part1* s = ready();
    const auto& b = s->batterParts();
    const double t0 = now();
    dropIn(s, 0);
    advance(1.5);
    dropIn(s, 1);
    advance(1.5);
    dropIn(s, 2);
    const double last = now();
    advance(t0 + 4.2 - now());
    EXPECT_EQ(b.tools[kButterTool]->getNumberOfRunningActions(), 0u) << "the first check is gone";
    advance(last + 4.0 - now());
    frames(2);
    EXPECT_GT(b.tools[kButterTool]->getNumberOfRunningActions(), 0u);
    advance(1.1);
    EXPECT_NEAR(b.tools[kButterTool]->getPositionX(), 219, 1e-3);
    EXPECT_NEAR(b.pinkBowl->getPositionX(), 379, 1e-3);
    EXPECT_FALSE(b.items[0]->isVisible());
    EXPECT_FALSE(b.flour->isVisible());
    EXPECT_GT(b.tools[0]->getPositionX(), 768);
}

// Four taps cut the butter: a piece drops in and the slab shrinks each time; taps in the
// 0.2 s lock (or while the slab still moves) are lost; the last cut makes the slab vanish.
TEST_F(BatterTest, FourTapsCutTheButter) {
    Phase2_Part1* s = ready();
    stageOne(s);
    const auto& b = s->batterParts();
    dropIn(s, kButterTool);
    EXPECT_EQ(effectsOf("Take a butter slab and cut it into pices.mp3").size(), 1u);
    advance(0.3);
    const char* slabs[] = {"Butter_used_butter 2.png", "Butter_used_butter-3.png",
                           "Butter_used_butter-4.png"};
    for (int cut = 1; cut <= 4; ++cut) {
        SCOPED_TRACE(cut);
        tapBowl(s);
        tapBowl(s);  // within the lock
        EXPECT_EQ(b.butter[0]->getTag(), cut);
        EXPECT_EQ(effectsOf("Butter Slice.mp3").size(), size_t(cut));
        EXPECT_FALSE(b.butter[cut - 1]->isVisible());
        advance(0.55);
        EXPECT_TRUE(b.butter[cut - 1]->isVisible());
        if (cut < 4) {
            EXPECT_EQ(pictureOf(tool(s, kButterTool)), slabs[cut - 1]);
        }
        advance(0.15);  // the slab is busy 0.6 s: the new picture's frame runs 0.1 s more
    }
    EXPECT_FLOAT_EQ(tool(s, kButterTool)->getScale(), 0) << "gone at the fourth cut";
    EXPECT_NE(tool(s, kButterTool)->getTag(), kUsedUp);
    advance(0.4);
    EXPECT_EQ(tool(s, kButterTool)->getTag(), kUsedUp);
    tapBowl(s);
    EXPECT_EQ(effectsOf("Butter Slice.mp3").size(), 4u);
}

// Eggs share one first-pick voice; a tap breaks one: its yolk lands, the shell halves fly.
TEST_F(BatterTest, AnEggBreaksIntoTheBowl) {
    Phase2_Part1* s = ready();
    stageOne(s);
    const auto& b = s->batterParts();
    for (int egg = kFirstEgg; egg <= kLastEgg; ++egg) {
        dropIn(s, egg);
        advance(0.3);
    }
    EXPECT_EQ(effectsOf("Break the eggs.mp3").size(), 1u);
    audio()->clearEvents();
    const double t0 = now();
    tapBowl(s);
    EXPECT_EQ(tool(s, kFirstEgg)->getTag(), kUsedUp);
    EXPECT_FLOAT_EQ(tool(s, kFirstEgg)->getScale(), 0);
    EXPECT_EQ(effectsOf("egg tap.mp3").size(), 1u);
    advance(0.25);
    const auto yolkSound = effectsOf("egg yolk fall in bowl.mp3");
    ASSERT_EQ(yolkSound.size(), 1u);
    EXPECT_NEAR(yolkSound[0].time - t0, 0.2, 1.5 / 60);
    EXPECT_FALSE(b.yolks[0]->isVisible());
    advance(0.6);
    EXPECT_TRUE(b.yolks[0]->isVisible());
    EXPECT_FALSE(b.yolks[1]->isVisible());
    tapBowl(s);
    EXPECT_EQ(tool(s, kFirstEgg + 1)->getTag(), kUsedUp) << "the next tap breaks the next egg";
}

// Stage 2 ends with the plates: one jump after an egg break, a slide after the fourth cut.
TEST_F(BatterTest, ThePlatesLeaveByHowStageTwoEnded) {
    for (bool eggLast : {true, false}) {
        SCOPED_TRACE(eggLast ? "egg last" : "butter last");
        Phase2_Part1* s = ready();
        stageOne(s);
        const auto& b = s->batterParts();
        for (int egg = kFirstEgg; egg <= kLastEgg; ++egg) {
            dropIn(s, egg);
            advance(0.3);
            if (!eggLast || egg < kLastEgg) {
                tapBowl(s);
                advance(0.3);
            }
        }
        dropIn(s, kButterTool);
        advance(0.3);
        double last = 0;
        for (int cut = 0; cut < 4; ++cut) {
            last = now();
            tapBowl(s);
            advance(0.7);
        }
        if (eggLast) {
            last = now();
            tapBowl(s);
        }

        // The check comes 1.5 s after the last tap and the plates go 0.5 s after it.
        advance(last + 1.5 + 0.5 + 0.05 - now());
        const float plate = b.items[4]->getPositionX();
        if (eggLast) {
            EXPECT_GT(plate, 768);
        } else {
            EXPECT_LT(plate, 768);
        }
        advance(0.5);
        EXPECT_GT(b.items[4]->getPositionX(), 768);
        EXPECT_NEAR(tool(s, kMilkTool)->getPositionX(), 507, 1e-3) << "stage 3 is in";
    }
}

// The milk bottle turns by the tilt: gain 20, or 15 after a reading that turned it further;
// never past upright; it pours below -60, held at -60.
TEST_F(BatterTest, TheTiltTurnsTheMilkBottleAndPoursBelowSixty) {
    Phase2_Part1* s = ready();
    stageOne(s);
    stageTwo(s);
    eng::Sprite* bottle = tool(s, kMilkTool);
    tilt(-1, 0, 0);
    EXPECT_FLOAT_EQ(bottle->getRotation(), 0) << "the accelerometer is off before the drop";
    dropIn(s, kMilkTool);
    EXPECT_TRUE(eng::Device::isAccelerometerEnabled());
    EXPECT_TRUE(s->batterParts().rotateIndication->isVisible());
    advance(0.3);
    struct Reading {
        double x;
        float rotation;
        bool pours;
    };
    const Reading readings[] = {
        {-1.0, -20, false},    // r = p = 0: gain 20
        {-1.0, -35, false},    // r < p: gain 15
        {+0.5, -27.5, false},  // still r < p
        {+0.5, -17.5, false},  // r > p: gain 20
        {+5.0, 0, false},      // held upright
        {-3.0, -60, false},    // exactly -60 does not pour
        {-0.1, -60, true},     // -61.5, held at -60
    };
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.x);
        tilt(r.x, 0, 0);
        EXPECT_FLOAT_EQ(bottle->getRotation(), r.rotation);
        EXPECT_EQ(effectsOf("milk pour.mp3").size(), r.pours ? 1u : 0u);
    }
    EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
    EXPECT_EQ(bottle->getOpacity(), Phase2_Part1::kPouring);
    EXPECT_FALSE(s->batterParts().rotateIndication->isVisible());
    audio()->clearEvents();
    tapAt(s, bottle->getPosition());
    EXPECT_TRUE(effectsOf("Tap button.mp3").empty()) << "a pouring bottle takes no tap";
    advance(2.5);
    EXPECT_EQ(s->batterParts().milk->getTag(), Phase2_Part1::kPoured);
    EXPECT_EQ(s->batterParts().milk->getOpacity(), 255);
    EXPECT_FLOAT_EQ(bottle->getRotation(), 0);
    EXPECT_NEAR(bottle->getPositionY(), 873, 1e-3);
}

// The tap is the other way to pour: the bottle turns in 0.5 s and pours at 0.7 s; a tilt
// after it does nothing.
TEST_F(BatterTest, ATapPoursTheMilkWithoutTilting) {
    Phase2_Part1* s = ready();
    stageOne(s);
    stageTwo(s);
    eng::Sprite* bottle = tool(s, kMilkTool);
    dropIn(s, kMilkTool);
    advance(0.3);
    audio()->clearEvents();
    const double t0 = now();
    tapAt(s, bottle->getPosition());
    EXPECT_EQ(effectsOf("Tap button.mp3").size(), 1u);
    EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
    tilt(-5, 0, 0);
    advance(0.55);
    EXPECT_FLOAT_EQ(bottle->getRotation(), -60);
    EXPECT_TRUE(effectsOf("milk pour.mp3").empty());
    advance(0.2);
    const auto pour = effectsOf("milk pour.mp3");
    ASSERT_EQ(pour.size(), 1u);
    EXPECT_NEAR(pour[0].time - t0, 0.7, 1.5 / 60);
}

// Two taps pour the chocolate (the second may come at once); a third does nothing. With milk
// and sugar in too, the bowl rises and the blending popup opens.
TEST_F(BatterTest, TwoChocolateTapsFinishTheBatterAndTheBowlRises) {
    Phase2_Part1* s = ready();
    stageOne(s);
    stageTwo(s);
    const auto& b = s->batterParts();
    dropIn(s, kMilkTool);
    advance(0.3);
    tilt(-4, 0, 0);
    advance(2.6);
    dropIn(s, kSugarTool);
    advance(0.3);
    dropIn(s, kChocolateTool);
    EXPECT_EQ(tool(s, kChocolateTool)->getOpacity(), Phase2_Part1::kTappable);
    advance(0.3);
    const Vec2 bowl = b.pinkBowl->getPosition();
    tapAt(s, kBottleDrop.at());
    EXPECT_EQ(b.drops[0]->getTag(), Phase2_Part1::kFirstPour);
    frames(1);
    tapAt(s, kBottleDrop.at());
    EXPECT_EQ(b.drops[0]->getTag(), Phase2_Part1::kPoured);
    EXPECT_EQ(tool(s, kChocolateTool)->getOpacity(), Phase2_Part1::kEmptied);
    tapAt(s, kBottleDrop.at());
    EXPECT_EQ(effectsOf("Chocolate Drop.mp3").size(), 2u);
    const double t0 = now();

    advance(1.5 + 1.0 - 0.05);
    EXPECT_FLOAT_EQ(b.pinkBowl->getPositionY(), bowl.y);
    advance(0.1);
    EXPECT_FLOAT_EQ(b.pinkBowl->getPositionX(), bowl.x + 10);
    EXPECT_FLOAT_EQ(b.pinkBowl->getPositionY(), bowl.y + 210);
    EXPECT_GT(tool(s, kSugarTool)->getPositionX(), 768);
    advance(0.5);
    EXPECT_TRUE(s->isPopupShown());
    const auto blender = effectsOf("Use the electric blender to blend it more quickly.mp3");
    const auto stir = effectsOf("It's time to Stear it together.mp3");
    ASSERT_EQ(blender.size(), 1u);
    ASSERT_EQ(stir.size(), 1u);
    EXPECT_DOUBLE_EQ(blender[0].time, stir[0].time) << "the two popup voices start together";
    EXPECT_NEAR(blender[0].time - t0, 3.0, 2.5 / 60);
}

// A cancelled touch lets a held tool go like a lift.
TEST_F(BatterTest, ACancelledTouchDropsTheTool) {
    Phase2_Part1* s = ready();
    touchNode(tool(s, 1));
    moveAt(s, dropPoint(1));
    const Vec2 v = viewOf(s, dropPoint(1));
    touchCancel(0, v.x, v.y);
    EXPECT_FALSE(s->isDragging());
    EXPECT_EQ(tool(s, 1)->getTag(), kInBowl);
    EXPECT_TRUE(s->getLevelButton()->isVisible());
}

}  // namespace
