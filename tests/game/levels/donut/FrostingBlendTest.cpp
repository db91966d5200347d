#include <gtest/gtest.h>

#include "FrostingFixture.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "levels/donut/Phase2_Part6.h"

using eng::AudioEvent;
using eng::Vec2;

namespace {

class FrostingBlendTest : public donut::FrostingFixture {
protected:
    // The scene with syrup k, milk and sugar in and the popup's discs at rest.
    Phase2_Part5* popup(int syrup = 1) {
        Phase2_Part5* s = open5();
        chooseSyrup(s, syrup);
        atPopup(s);
        return s;
    }
    // The frosting made with the electric blender, the dip donut and the bowl at rest.
    Phase2_Part5* frosted(int syrup = 1) {
        Phase2_Part5* s = popup(syrup);
        blendTo(s, Phase2_Part5::kFrostingReady);
        advance(1.3);
        return s;
    }
    static Vec2 dipPoint() { return {283, 468}; }
};

// The popup brings both discs in; a tap on one sends them away and slides that tool in from
// the right, its hint shown 3 s later.
TEST_F(FrostingBlendTest, ThePopupChoiceSlidesItsToolIn) {
    for (int tool : {1, 2}) {
        SCOPED_TRACE(tool);
        Phase2_Part5* s = popup();
        const auto& mix = s->blending();
        EXPECT_TRUE(mix.popup->isVisible());
        EXPECT_EQ(mix.discs[0]->getPosition(), Vec2(210, 512));
        EXPECT_EQ(mix.discs[1]->getPosition(), Vec2(558, 512));
        EXPECT_EQ(effectsOf("pop up Window open.mp3").size(), 1u);
        audio()->clearEvents();
        const double t0 = now();
        tapNode(mix.discs[tool - 1]);
        EXPECT_EQ(s->getToolChoice(), tool);
        EXPECT_EQ(effectsOf("Tap button.mp3").size(), 1u);
        eng::Sprite* chosen = tool == 1 ? mix.tools.blender : mix.tools.spoon;
        eng::Sprite* other = tool == 1 ? mix.tools.spoon : mix.tools.blender;
        advance(1.3);
        EXPECT_EQ(mix.popup->getPosition(), Vec2(100000, 100000));
        EXPECT_LT(mix.discs[0]->getPositionX(), 0);
        EXPECT_GT(mix.discs[1]->getPositionX(), 768);
        ASSERT_EQ(effectsOf("pop up Window close.mp3").size(), 1u);
        EXPECT_NEAR(effectsOf("pop up Window close.mp3")[0].time - t0, 0.6, 1.5 * frame());
        advance(1.75);
        EXPECT_TRUE(mix.toolHint->isVisible());
        advance(1.0);
        EXPECT_EQ(chosen->getPosition(), tool == 1 ? Vec2(600, 426) : Vec2(586, 526));
        EXPECT_GT(other->getPositionX(), 768) << "the other tool stays away";
        // A grab hides the hint and the level button.
        touchNode(chosen);
        EXPECT_TRUE(s->isToolHeld());
        EXPECT_FALSE(mix.toolHint->isVisible());
        EXPECT_FALSE(s->getLevelButton()->isVisible());
        upAt(s, chosen->getPosition());
        EXPECT_FALSE(s->isToolHeld());
        EXPECT_TRUE(s->getLevelButton()->isVisible());
    }
}

// The electric blender counts every frame its tip square meets the bowl, also held still; the
// spoon counts only finger moves. Outside the bowl neither counts, and the loop plays on
// until the release.
TEST_F(FrostingBlendTest, TheBlenderCountsFramesAndTheSpoonCountsMoves) {
    struct Case {
        int tool;
        const char* loop;
        int stillInside;  // counted over 30 frames held still inside
        int moves;        // counted over 10 moves inside
    };
    const Case cases[] = {{1, "blender.mp3", 30, 10}, {2, "liquid mixing.mp3", 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Phase2_Part5* s = popup();
        eng::Sprite* tool = chooseTool(s, c.tool);
        audio()->clearEvents();
        grabWithTip(s, tool, tipOutside());
        frames(30);
        EXPECT_EQ(s->getBlendCounter(), 0);
        EXPECT_TRUE(effectsOf(c.loop).empty());
        const int afterMove = s->getBlendCounter();
        moveAt(s, toolForTip(tipInBowl()));
        const int before = s->getBlendCounter();
        EXPECT_EQ(before - afterMove, c.tool == 2 ? 1 : 0) << "the spoon counts the move";
        frames(30);
        EXPECT_EQ(s->getBlendCounter() - before, c.stillInside);
        const int beforeMoves = s->getBlendCounter();
        for (int i = 1; i <= 10; ++i) {
            moveAt(s, toolForTip(tipInBowl() + Vec2(float(i % 2), 0)));
            if (c.tool == 1) frames(1);
        }
        EXPECT_EQ(s->getBlendCounter() - beforeMoves, c.moves);
        const auto loops = effectsOf(c.loop);
        ASSERT_EQ(loops.size(), 1u);
        EXPECT_TRUE(loops[0].loop);
        // Out of the bowl: no count, the loop plays on.
        moveAt(s, toolForTip(tipOutside()));
        const int outside = s->getBlendCounter();
        frames(10);
        moveAt(s, toolForTip(tipOutside()) + Vec2(1, 0));
        EXPECT_EQ(s->getBlendCounter(), outside);
        EXPECT_LT(stopTimeOf(loops[0].id), 0);
        if (c.tool == 1) {
            EXPECT_TRUE(s->blending().tools.bladeInAir->isVisible());
            EXPECT_FALSE(s->blending().tools.bladeInBowl->isVisible());
        }
        upAt(s, toolForTip(tipOutside()));
        EXPECT_NEAR(stopTimeOf(loops[0].id), now(), 1e-9);
        EXPECT_FALSE(s->isLoopPlaying());
        EXPECT_TRUE(s->blending().tools.bladeStill->isVisible());
        EXPECT_FALSE(s->blending().tools.spoonBatter->isVisible());
        EXPECT_TRUE(s->isBlendingStage()) << "below 240 the tool stays where it was let go";
    }
}

// The mixture changes at the exact counts 49, 99, 149, 199 and 239; "Blend it well.mp3" plays
// once, at 149.
TEST_F(FrostingBlendTest, TheMixtureChangesAtItsCounts) {
    Phase2_Part5* s = popup(3);
    eng::Sprite* blender = chooseTool(s, 1);
    grabWithTip(s, blender, tipInBowl());
    const auto& in = s->ingredients();
    struct Step {
        int count;  // the counter after the step
        uint8_t ingredients, mixture;
        const char* picture;
    };
    const Step steps[] = {
        {49, 255, 0, "ph2_part5_MixtureAni_2_1.png"},
        {50, 150, 150, "ph2_part5_MixtureAni_3_1.png"},
        {99, 150, 150, "ph2_part5_MixtureAni_3_1.png"},
        {100, 0, 255, "ph2_part5_MixtureAni_3_1.png"},
        {150, 0, 255, "ph2_part5_MixtureAni_3_2.png"},
        {200, 0, 255, "ph2_part5_MixtureAni_3_3.png"},
        {239, 0, 255, "ph2_part5_MixtureAni_3_3.png"},
        {240, 0, 255, "ph2_part5_MixtureAni_3_4.png"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.count);
        ASSERT_TRUE(countTo(s, st.count));
        ASSERT_EQ(s->getBlendCounter(), st.count);
        for (eng::Sprite* part : {in.bowlSyrup, in.bowlMilk, in.bowlSugar})
            EXPECT_EQ(part->getOpacity(), st.ingredients);
        EXPECT_EQ(in.mixture->getOpacity(), st.mixture);
        EXPECT_EQ(pictureOf(in.mixture), st.picture);
        EXPECT_EQ(effectsOf("Blend it well.mp3").size(), st.count >= 150 ? 1u : 0u);
    }
    // Past 240 while held: ready only at the release.
    frames(20);
    EXPECT_TRUE(s->isBlendingStage());
    EXPECT_EQ(effectsOf("Blend it well.mp3").size(), 1u);
}

// At a release from 240 on the tool leaves, the dip donut and the frosting bowl of the chosen
// syrup slide in, and the dip voice follows the entry cue.
TEST_F(FrostingBlendTest, AReleaseAtTwoHundredFortyMakesTheFrostingReady) {
    var_ph2_SelectedShape = 4;
    Phase2_Part5* s = popup(6);
    eng::Sprite* blender = chooseTool(s, 1);
    grabWithTip(s, blender, tipInBowl());
    ASSERT_TRUE(countTo(s, 200));
    upAt(s, toolForTip(tipInBowl()));
    EXPECT_TRUE(s->isBlendingStage());
    EXPECT_EQ(blender->getPosition(), toolForTip(tipInBowl())) << "left where it was let go";
    // The next hold goes on from 200.
    grabWithTip(s, blender, tipInBowl());
    ASSERT_TRUE(countTo(s, 240));
    audio()->clearEvents();
    const double t0 = now();
    upAt(s, toolForTip(tipInBowl()));
    EXPECT_FALSE(s->isBlendingStage());
    const auto& mix = s->blending();
    EXPECT_EQ(pictureOf(mix.dipDonut), "ph2_part5_mix_color_4_0.png");
    EXPECT_EQ(pictureOf(mix.dipFrosting), "ph2_part5_mix_color_4_6.png");
    EXPECT_EQ(mix.dipFrosting->getOpacity(), 0);
    EXPECT_EQ(pictureOf(mix.frostingInBowl), "ph2_part5_bowlincolor_6.png");
    EXPECT_FALSE(s->getTouchListener()->isEnabled());
    advance(1.3);
    EXPECT_TRUE(mix.mat->isVisible());
    EXPECT_EQ(mix.dipDonut->getPosition(), Vec2(384, 700));
    EXPECT_FLOAT_EQ(mix.frostingBowl->getPositionX(), 50);
    EXPECT_FLOAT_EQ(s->ingredients().bowlGroup->getPositionX(), 55 - 900);
    EXPECT_GT(blender->getPositionX(), 768);
    EXPECT_TRUE(s->getTouchListener()->isEnabled());
    const auto entry = effectsOf("object entry.mp3");
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_NEAR(entry[0].time - t0, 0.4, 1.5 * frame());
    const auto voice = effectsOf("Deep the donut into the mixture of sweet frosting.mp3");
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_NEAR(voice[0].time - t0, 0.71, 2.5 * frame());
}

// Let go short of the dip point, the donut flies home and can be taken again; carried onto
// the point it dips at once: frosting, splash and sound, and the next button 4.5 s later
// leads to the decoration.
TEST_F(FrostingBlendTest, TheDonutDipsOnceAndTheNextButtonFollows) {
    Phase2_Part5* s = frosted(2);
    const auto& mix = s->blending();
    eng::Sprite* donut = mix.dipDonut;
    touchNode(donut);
    EXPECT_EQ(s->getDipState(), Phase2_Part5::kDipHeld);
    moveAt(s, holding(dipPoint() + Vec2(0, 51)));
    upAt(s, holding(dipPoint() + Vec2(0, 51)));
    EXPECT_EQ(s->getDipState(), Phase2_Part5::kDipWaiting);
    advance(0.55);
    EXPECT_EQ(donut->getPosition(), Vec2(384, 700));

    audio()->clearEvents();
    touchNode(donut);
    const double t0 = now();
    moveAt(s, holding(dipPoint() + Vec2(0, 49)));
    EXPECT_EQ(s->getDipState(), Phase2_Part5::kDipped);
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    advance(0.85);
    EXPECT_EQ(donut->getPosition(), Vec2(350, 468));
    EXPECT_FLOAT_EQ(donut->getRotation(), -180);
    advance(0.1);
    const auto dip = effectsOf("Donut dip in chocolate.mp3");
    ASSERT_EQ(dip.size(), 1u);
    EXPECT_NEAR(dip[0].time - t0, 0.9, 1.5 * frame());
    advance(2.0);
    EXPECT_EQ(mix.dipFrosting->getOpacity(), 255);
    advance(0.9);
    EXPECT_EQ(donut->getPosition(), Vec2(384, 700));
    EXPECT_FLOAT_EQ(donut->getRotation(), 0);

    // The splash: "ph2_part6_21.png" to "..._23.png" from 0.8 s, hidden after 1.3 s.
    eng::Sprite* splash = nullptr;
    for (eng::Node* child : s->getChildren())
        if (child->getLocalZOrder() == 80) splash = dynamic_cast<eng::Sprite*>(child);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(pictureOf(splash), "ph2_part6_23.png");
    EXPECT_FALSE(splash->isVisible());

    // Dipped for good; the next button is usable 4.5 s after the dip, not before.
    touchNode(donut);
    upAt(s, donut->getPosition());
    EXPECT_EQ(s->getDipState(), Phase2_Part5::kDipped);
    advance(t0 + 4.45 - now());
    tapNode(s->getNextButton());
    EXPECT_TRUE(effectsOf("other button.mp3").empty());
    advance(0.1);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    const double tap = now();
    tapNode(s->getNextButton());
    EXPECT_EQ(effectsOf("other button.mp3").size(), 1u);
    EXPECT_DOUBLE_EQ(untilFade(), 0.6);
    EXPECT_NEAR(now() - tap, 0.6, 3 * frame());
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Phase2_Part6>(), nullptr);
    expectOnlyRunningSceneAlive();
}

}  // namespace
