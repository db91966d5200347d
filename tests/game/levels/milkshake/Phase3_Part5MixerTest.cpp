/*
 * Takes the blender scene from the choice of a mixer to the finished drink, mostly by watching
 * mixTick, the counter that drives the mix. Mixer 1 earns ticks from the angle of its crank, while
 * mixer 2 earns one per frame as long as its button is held. mixerReady stops with the lid still
 * off, and most tests then call putLid, because an open jar splashes at tick 11 and sends the
 * player back to the choice. Sounds are counted from a running record, so tests clear it or note a
 * count first where earlier plays would interfere.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlenderKit.h"
#include "engine/core/TransitionFade.h"
#include "engine/render/RenderTexture.h"
#include "levels/milkshake/Phase3_Part5Tables.h"
#include "levels/milkshake/Phase3_Part6.h"
#include "toolkit/ParticleSetup.h"

namespace {

using eng::AudioEvent;
using milkshake_test::BlenderFixture;

class Phase3_Part5MixerTest : public BlenderFixture {
  protected:
    // The jar filled, the mixer chosen.
    Phase3_Part5* mixerReady(int k) {
        Phase3_Part5* s = openBlender();
        fillJar(s);
        // The order matters: the mixers are offered once the jar is full. The loose lid is still
        // waiting afterwards.
        chooseMixer(s, k);
        return s;
    }
    // Holds the electric mixer's button until mixTick reaches `tick` (or `limit` frames).
    void holdUntil(Phase3_Part5* s, int tick, int limit = 900) {
        // A button already held is not touched again, so calls can follow one another under one
        // finger: holdUntil(s, 189) and then holdUntil(s, 190) differ by a single tick.
        if (s->getMixerHandle()->getTag() != Phase3_Part5::kHandleHeld)
            touchNode(s->getMixerHandle());
        // The limit ends the loop when ticks stop coming, so a stalled mix fails the next check
        // instead of hanging the test. It applies to each call anew.
        for (int f = 0; f < limit && s->getMixTick() < tick; ++f) frames(1);
    }
    void release() { touchEnd(0, 1, 1); }
    static int layerBursts(Phase3_Part5* s) {
        int n = 0;
        for (const eng::Node* child : s->getChildren())
            if (dynamic_cast<const ParticleSetup*>(child)) {
                EXPECT_EQ(child->getLocalZOrder(), 1000);
                ++n;
            }
        return n;
    }
    // Tells shadows by their z order of -1 alone; each comparison adds 0 or 1.
    static int shadowsOf(const eng::Node* mixer) {
        int n = 0;
        for (const eng::Node* child : mixer->getChildren()) n += child->getLocalZOrder() == -1;
        return n;
    }
};

TEST_F(Phase3_Part5MixerTest, EachMixerComesWithTheJarInItsPlace) {
    struct Case {
        int mixer;
        // The first position is the mixer's own, while jarIn is relative to the mixer, which has
        // become the jar's parent by the time it is checked.
        eng::Vec2 at, jarIn, lidWaiting;
        bool handleShown;
        int upOpacity;
    };
    const Case cases[] = {{1, {411, 566}, {490, 316}, {164, 166}, true, 255},
                          {2, {397, 469}, {163, 339}, {123, 444}, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mixer);
        Phase3_Part5* s = openBlender();
        fillJar(s);
        // One play is right in both rounds, because the clear below removes the first round's
        // voice before the second scene speaks.
        EXPECT_EQ(playsOf("choose your favourite mixture.mp3"), 1u);
        EXPECT_EQ(s->getJar()->getPosition(), MilkshakeScene::parked());
        audio()->clearEvents();
        tapNode(s->getMixerButton(c.mixer));
        // 3 - mixer names the other one: 1 gives 2 and 2 gives 1. No time passes between the taps,
        // so the first choice is still in progress.
        tapNode(s->getMixerButton(3 - c.mixer));
        EXPECT_EQ(s->getChosenMixer(), c.mixer) << "the busy buttons take no second choice";
        advance(0.5 + 3 * frame());
        EXPECT_EQ(s->getMixer()->getPosition(), c.at);
        EXPECT_EQ(pictureOf(s->getMixer()), "p2_s5_mixer_" + std::to_string(c.mixer) + "_1.png");
        EXPECT_EQ(s->getJar()->getParent(), s->getMixer());
        EXPECT_EQ(s->getJar()->getPosition(), c.jarIn);
        EXPECT_FLOAT_EQ(s->getJar()->getScale(), 0.7f);
        EXPECT_EQ(s->getMixerHandle()->isVisible(), c.handleShown);
        EXPECT_EQ(shadowsOf(s->getMixer()), 1);
        advance(0.5);
        EXPECT_EQ(playsOf("don't forget to close the lid.mp3"), 1u);
        EXPECT_EQ(s->getLooseLid()->getPosition(), c.lidWaiting);
        EXPECT_TRUE(s->getLooseLid()->isVisible());
        EXPECT_EQ(s->getMixerLayer()->getTag(), Phase3_Part5::kPopupOpen)
            << "open until 1 s after the close";
        advance(0.6);
        EXPECT_EQ(s->getMixerLayer()->getTag(), 1);
    }
}

TEST_F(Phase3_Part5MixerTest, TheCrankTicksOnlyOnForwardMovesThatEndOnAnEvenDegree) {
    Phase3_Part5* s = mixerReady(1);
    putLid(s);
    touchNode(s->getMixerHandle());
    ASSERT_EQ(s->getMixerHandle()->getTag(), Phase3_Part5::kHandleHeld);
    struct Move {
        float angle;
        int ticks;  // mixTick after the move
        float rotation;
    };
    // A move counts when it goes forward and the whole part of the new angle is even. 10.5 gives
    // 10 and a tick; 11.5 gives 11, which turns the crank without one; 5.5 is backward, so the
    // crank stays at 11.5. The last row goes past a full turn in steps of at most 90 degrees and
    // shows that the rotation runs on to 370.5 instead of starting again at 0.
    const Move moves[] = {
        {10.5f, 1, 10.5f},   {11.5f, 1, 11.5f},  // 11: odd
        {5.5f, 1, 11.5f},                        // backward: nothing
        {30.5f, 2, 30.5f},   {29.0f, 2, 30.5f},   {40.2f, 3, 40.2f},   {41.9f, 3, 41.9f},
        {100.5f, 4, 100.5f}, {190.5f, 5, 190.5f}, {280.5f, 6, 280.5f}, {370.5f, 7, 370.5f},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.angle);
        crankTo(s, m.angle);
        EXPECT_EQ(s->getMixTick(), m.ticks);
        EXPECT_NEAR(s->getMixerHandle()->getRotation(), m.rotation, 0.05f);
    }
    const auto loop = effectsOf("Mixer hand Move.mp3");
    // Seven ticks share one looping sound; it is not started anew by each tick.
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_TRUE(loop[0].loop);
    // The logged number is the count before the tick is added, so seven ticks log 0 to 6.
    EXPECT_EQ(logCount("MIXER ACTION..... : 0"), 1u);
    EXPECT_EQ(logCount("MIXER ACTION..... : 6"), 1u);
    EXPECT_EQ(logCount("MIXER ACTION..... : 7"), 0u);
    // Earlier steps may have played this sound too, so the release is measured as a difference.
    const size_t puts = playsOf("put tap.mp3");
    release();
    EXPECT_EQ(playsOf("put tap.mp3"), puts + 1);
    EXPECT_GE(stopTimeOf(loop[0].id), 0);
    EXPECT_EQ(s->getMixerHandle()->getTag(), 1);
}

TEST_F(Phase3_Part5MixerTest, TheElectricMixerTicksEveryFrameWhileHeldAndPausesOnRelease) {
    Phase3_Part5* s = mixerReady(2);
    putLid(s);
    touchNode(s->getMixerHandle());
    frames(10);
    EXPECT_EQ(s->getMixTick(), 10);
    const auto loop = effectsOf("Mixer.mp3");
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_TRUE(loop[0].loop);
    release();
    EXPECT_GE(stopTimeOf(loop[0].id), 0) << "the loop stops with the finger";
    frames(10);
    // Letting go keeps the count, so the three frames after the next touch bring it from 10 to 13.
    EXPECT_EQ(s->getMixTick(), 10);
    touchNode(s->getMixerHandle());
    frames(3);
    EXPECT_EQ(s->getMixTick(), 13);
    EXPECT_EQ(playsOf("Mixer.mp3"), 2u) << "the next tick starts the loop again";
}

TEST_F(Phase3_Part5MixerTest, WithoutTheLidTheEleventhTickSplashesAndTheMixerIsChosenAgain) {
    Phase3_Part5* s = mixerReady(2);
    audio()->clearEvents();
    touchNode(s->getMixerHandle());
    frames(10);
    EXPECT_EQ(s->getMixTick(), 10);
    EXPECT_EQ(playsOf("liquid on screen.mp3"), 0u);
    // Ten ticks are still harmless; this single frame brings the eleventh.
    frames(1);
    EXPECT_EQ(s->getMixTick(), 11);
    EXPECT_EQ(playsOf("liquid on screen.mp3"), 1u);
    EXPECT_FALSE(dispatcherOn());
    EXPECT_NE(stopTimeOf(effectsOf("Mixer.mp3")[0].id), -1);
    // The test's finger is still down here, as release comes later, so a count that stays at 11
    // shows that the scene itself dropped the button.
    frames(5);
    EXPECT_EQ(s->getMixTick(), 11) << "the button was let go by the splash";
    bool bang = false;
    for (const eng::Node* child : s->getChildren()) bang |= child->getLocalZOrder() == 1000;
    EXPECT_TRUE(bang);
    advance(0.6);
    EXPECT_EQ(playsOf("Blast.mp3"), 1u);
    advance(0.4);
    EXPECT_EQ(playsOf("don't forget to close the lid.mp3"), 1u);
    release();
    advance(1.2 + 0.5 + 3 * frame());
    EXPECT_EQ(s->getStep(), 10);
    EXPECT_EQ(s->getMixerLayer()->getTag(), Phase3_Part5::kPopupOpen) << "the popup again";
    // The record was cleared after the first choice, so 0 means the voice stayed silent when the
    // popup came back.
    EXPECT_EQ(playsOf("choose your favourite mixture.mp3"), 0u) << "its voice spoke once";
    EXPECT_EQ(s->getMixer()->getPosition(), MilkshakeScene::parked());
    advance(1.0);
    chooseMixer(s, 1);
    // The second choice starts the mix from zero; a count left at 11 would not give the open jar
    // its ten ticks again.
    EXPECT_EQ(s->getMixTick(), 0);
    EXPECT_EQ(shadowsOf(s->getMixer()), 2) << "one more shadow per choice";
}

TEST_F(Phase3_Part5MixerTest, ALidThatMissesItsPlaceSlidesBack) {
    Phase3_Part5* s = mixerReady(1);
    const eng::Vec2 waiting = s->getLooseLid()->getPosition();
    // 100 units above the fitted lid's place is far enough to count as a miss.
    dragNodeTo(s->getLooseLid(), s, inSpace(s->getJarLid(), s) + eng::Vec2(0, 100));
    advance(0.45 + 2 * frame());
    EXPECT_EQ(s->getLooseLid()->getPosition(), waiting);
    // The fitted lid is a separate node that stays transparent until the loose one lands. The
    // unset tag on the mixer likewise means the jar is still open.
    EXPECT_EQ(s->getJarLid()->getOpacity(), 0);
    EXPECT_EQ(s->getMixer()->getTag(), eng::Node::INVALID_TAG);
}

TEST_F(Phase3_Part5MixerTest, TheLidMasksTheJarAndTheLiquidShowsThroughTheHole) {
    Phase3_Part5* s = mixerReady(1);
    putLid(s);
    EXPECT_EQ(s->getJarLid()->getOpacity(), 255);
    EXPECT_EQ(playsOf("lid close.mp3"), 1u);
    EXPECT_EQ(s->getMixer()->getTag(), Phase3_Part5::kDone);
    // On success the dragged lid is parked out of the way and the jar's own lid takes over.
    EXPECT_EQ(s->getLooseLid()->getPosition(), MilkshakeScene::parked());
    struct Z {
        const eng::Node* node;
        int z;
    };
    // Closing the lid moves these parts from their earlier parents to the scene itself, where z
    // order decides what the overlay covers. The jar and the liquid at 2 lie under the overlay at
    // 3 and show only through its hole; the parts from 5 up are drawn over it.
    const Z zs[] = {{s->getJar(), 2},         {s->getLiquidStrip(0), 2}, {s->getOverlay(), 3},
                    {s->getLooseLid(), 5},    {s->getMilkLevel(), 8},    {s->getCrushedIce(), 9},
                    {s->getCrushedMilk(), 9}, {s->getJarFront(), 10},    {s->getJarLid(), 11},
                    {s->getMixerHandle(), 55}};
    for (const Z& z : zs) {
        EXPECT_EQ(z.node->getParent(), s);
        EXPECT_EQ(z.node->getLocalZOrder(), z.z);
    }
    EXPECT_EQ(s->getMilkLevel()->getPosition(), blender::kMixers[0].milkAfterMask);
    EXPECT_EQ(s->getJarLid()->getPosition(), blender::kMixers[0].lidAfterMask);
    EXPECT_GE(usedJuice, 1);
    EXPECT_LE(usedJuice, 9);
    // The juice number is not fixed, so the picture is checked against whichever one was stored.
    EXPECT_EQ(pictureOf(s->getLiquidStrip(3)), "Juice_" + std::to_string(usedJuice) + ".png");
    EXPECT_EQ(pictureOf(s->getLiquidStrip(0)), "p2_s5_crashed_iceCream_5_1.png");
    EXPECT_FLOAT_EQ(s->getLiquidStrip(1)->getPositionX(),
                    s->getLiquidStrip(0)->getPositionX() - 300);
    // The overlay shows the scene but for the brush's hole at the jar.
    const eng::Vec2 hole = s->getJar()->getPosition();
    // The jar is now a child of the scene, so its position can serve directly as a pixel of the
    // overlay.
    EXPECT_EQ(s->getOverlay()->getPixel(int(hole.x), int(hole.y)).a, 0);
    EXPECT_EQ(s->getOverlay()->getPixel(20, 1000).a, 255);
}

TEST_F(Phase3_Part5MixerTest, TheMixRunsByTickCountToItsEndAtTick701) {
    Phase3_Part5* s = mixerReady(2);
    putLid(s);
    holdUntil(s, 32);
    for (int j = 0; j < 3; ++j)
        EXPECT_FLOAT_EQ(s->getFruitPiece(0, j)->getScaleY(), 0) << "pieces gone by tick 32";
    EXPECT_FLOAT_EQ(s->getJar()->getChildByTag(1000)->getScaleY(), 0)
        << "the add-in three times as fast";
    // Neighbouring ticks are checked in pairs, here 189 and 190, later 304 and 305, then 700 and
    // 701, to pin each change to its exact tick.
    holdUntil(s, 189);
    EXPECT_EQ(s->getCube(0)->getOpacity(), 255);
    holdUntil(s, 190);
    EXPECT_EQ(s->getCube(0)->getOpacity(), 0);
    EXPECT_EQ(s->getCrushedIce()->getOpacity(), 255);
    holdUntil(s, 230);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s->getLiquidStrip(i)->getOpacity(), 230) << i;
        // The scoops fade as the strips appear: at tick 230 the strips stand at 230 and the scoops
        // at 255 - 230 = 25.
        EXPECT_EQ(s->getBowlScoop(i)->getOpacity(), 25) << i;
    }
    EXPECT_EQ(s->getCrushedMilk()->getOpacity(), 230);
    EXPECT_EQ(s->getMilkLevel()->getOpacity(), 200);
    holdUntil(s, 304);
    EXPECT_TRUE(s->getCrushedIce()->isVisible());
    holdUntil(s, 305);
    EXPECT_FALSE(s->getCrushedIce()->isVisible());
    EXPECT_EQ(s->getLiquidStrip(0)->getTag(), Phase3_Part5::kDone)
        << "the second picture after tick 251";
    EXPECT_EQ(pictureOf(s->getLiquidStrip(0)), "p2_s5_crashed_iceCream_5_2.png");
    holdUntil(s, 500);
    EXPECT_EQ(s->getLiquidStrip(0)->getOpacity(), 230) << "nothing fades from 231 to 500";
    holdUntil(s, 691);
    EXPECT_EQ(s->getMilkLevel()->getOpacity(), 0);
    holdUntil(s, 700);
    EXPECT_EQ(playsOf("There we go.mp3"), 0u);
    audio()->clearEvents();
    holdUntil(s, 701);
    EXPECT_EQ(playsOf("There we go.mp3"), 1u);
    EXPECT_EQ(layerBursts(s), 3) << "completion runs for each strip in one tick";
    // The three ice cream strips have gone and strip 3, which carries the juice picture, is what
    // remains in the jar.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s->getLiquidStrip(i)->getOpacity(), 0);
    EXPECT_EQ(s->getLiquidStrip(3)->getOpacity(), 255);
    EXPECT_EQ(s->getMixerHandle()->getOpacity(), Phase3_Part5::kUsed);
    // The button is still under the finger, so these frames would add ticks if the finished mix
    // still accepted them.
    frames(30);
    EXPECT_EQ(s->getMixTick(), 701) << "no tick after the end";
    release();
    advance(1.0 + 0.2 + 3 * frame());
    EXPECT_EQ(s->getNextButton()->getTag(), 3);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    touchNode(s->getMixerHandle());
    EXPECT_NE(s->getMixerHandle()->getTag(), Phase3_Part5::kHandleHeld) << "used up";
    release();

    tapNext(s);
    expectFadeInto<Phase3_Part6>(0.8);
}

}  // namespace
