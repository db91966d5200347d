/*
 * Plays the ice tray scene from the tap on the fridge door to the fade into the next scene, with
 * simulated taps and time. The steps build on each other: the door sends the fridge away and
 * brings the tray to the table, the tray sends its cubes to the bowl, and the last cube brings the
 * burst and the next button. A part takes no tap before its step has come, so the tests move the
 * clock there first. Times are compared within a margin of up to two frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MilkshakeKit.h"
#include "engine/core/TransitionFade.h"
#include "levels/milkshake/Phase3_Part1.h"
#include "levels/milkshake/Phase3_Part2.h"
#include "toolkit/ParticleSetup.h"

namespace {

using eng::AudioEvent;
using milkshake_test::MilkshakeFixture;

class Phase3_Part1Test : public MilkshakeFixture {
  protected:
    // The door tapped at once; the tray on the table and the bowl in (4.2 s later).
    Phase3_Part1* openFridge() {
        Phase3_Part1* s = open<Phase3_Part1>();
        tapNode(s->getFridgeDoor());
        // The two spare frames let the steps that fall due at 4.2 s run before the test looks at
        // the scene.
        advance(3.5 + 0.7 + 2 * frame());
        return s;
    }
    // Bursts are found by their type among the scene's direct children; one nested deeper would
    // not be counted.
    static std::vector<const ParticleSetup*> bursts(const Phase3_Part1* s) {
        std::vector<const ParticleSetup*> out;
        for (const eng::Node* child : s->getChildren())
            if (auto* layer = dynamic_cast<const ParticleSetup*>(child)) out.push_back(layer);
        return out;
    }
};

TEST_F(Phase3_Part1Test, TheBuildStacksTheTrayAndParksTheBowlWithTheHintsOnTheDoor) {
    Phase3_Part1* s = open<Phase3_Part1>();
    EXPECT_EQ(callsOf("sendScreen").front().args, "[\"NibbleMidwayFeast : Phase3_Part1\"]");
    EXPECT_EQ(s->getCelebration(), nullptr);
    EXPECT_EQ(s->getHint(), nullptr);
    // The two scales cancel out for the background: 0.8 times 1.25 is 1, so it keeps its full
    // height in the squeezed scene.
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(s->getBackground()->getScaleY(), 1.25f);
    EXPECT_FLOAT_EQ(s->getNextButton()->getPositionX(), 768 - 60);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
    for (int k = 0; k < Phase3_Part1::kCubes; ++k) {
        EXPECT_EQ(s->getCube(k)->getParent(), s->getTray());
        // The first four cubes are drawn in front of the last four.
        EXPECT_EQ(s->getCube(k)->getLocalZOrder(), k < 4 ? 4 : 2) << k;
    }
    EXPECT_EQ(s->getBowlFront()->getLocalZOrder(), 15);
    frames(1);
    EXPECT_LT(s->getBowlBack()->getPositionX(), 0) << "the bowl waits on the left";
    EXPECT_FALSE(s->getBowlBack()->isVisible());
    EXPECT_FALSE(s->getHintHand()->isVisible());
    advance(1.1);
    EXPECT_TRUE(s->getHintHand()->isVisible());
    EXPECT_TRUE(s->getHintRound()->isVisible());
    const auto voice = effectsOf("take out the ice try.mp3");
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_NEAR(voice[0].time, 1.0, 2 * frame());
    // The key listener comes later than the hints: it is still missing about 1.1 s after the start
    // and is there about 3.1 s after it.
    EXPECT_EQ(s->getKeyListener(), nullptr);
    advance(2.0);
    EXPECT_NE(s->getKeyListener(), nullptr);
}

TEST_F(Phase3_Part1Test, TheDoorOpensOnceAndTheTrayComesToTheTableAfterThreeAndAHalfSeconds) {
    Phase3_Part1* s = open<Phase3_Part1>();
    tapNode(s->getTray());
    EXPECT_EQ(playsOf("Tap button.mp3"), 0u) << "the tray in the fridge takes no tap";
    const double t0 = now();
    tapNode(s->getFridgeDoor());
    // No time passes between the two taps, so the first one has to mark the door as done by
    // itself, before the door has moved.
    tapNode(s->getFridgeDoor());
    EXPECT_EQ(playsOf("Door Open.mp3"), 1u);
    EXPECT_EQ(s->getFridgeDoor()->getTag(), Phase3_Part1::kDone);
    EXPECT_EQ(s->getHintHand()->getPosition(), MilkshakeScene::parked());

    advance(0.9);
    // A negative x scale mirrors the flat picture about its anchor, which makes the door look
    // swung open without a rotation.
    EXPECT_NEAR(s->getFridgeDoor()->getScaleX(), -0.8f, 0.01f) << "swung open about its right edge";
    EXPECT_FLOAT_EQ(s->getFridgeDoor()->getPositionX(), 624 - 30);
    advance(2.0);
    tapNode(s->getTray());
    EXPECT_EQ(playsOf("Tap button.mp3"), 0u) << "still moving: no tap";
    // The wait is counted from the door tap, so the 2.9 s already spent are taken off and the
    // check falls just behind 3.5 s.
    advance(3.5 - (now() - t0) + 2 * frame());
    EXPECT_FLOAT_EQ(s->getFridgeBody()->getPositionY(), 541 + 1500) << "the fridge went up";
    EXPECT_EQ(s->getTray()->getTag(), Phase3_Part1::kDone);
    EXPECT_EQ(s->getTray()->getPosition(), eng::Vec2(641, 710));
    EXPECT_EQ(s->getHintHand()->getPosition(), eng::Vec2(646, 725));

    advance(1.75);
    const auto voice = effectsOf("take the ice cubs off.mp3");
    ASSERT_EQ(voice.size(), 1u);
    // The voice is tied to the tray's arrival: 3.5 + 1.75 gives 5.25 s after the door tap.
    EXPECT_NEAR(voice[0].time - t0, 3.5 + 1.75, 2 * frame());
    EXPECT_NEAR(s->getBowlBack()->getPositionX(), 389, 0.01f) << "the bowl slid in";
    EXPECT_TRUE(s->getBowlBack()->isVisible());
}

TEST_F(Phase3_Part1Test, OneTapTipsTheTrayAndTheCubesGlideIntoTheBowlOneByOne) {
    Phase3_Part1* s = openFridge();
    // Drops the sounds of the door, since the next check compares the whole list of played files.
    audio()->clearEvents();
    const double tTap = now();
    tapNode(s->getTray());
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"Tap button.mp3"});
    tapNode(s->getTray());
    EXPECT_EQ(playsOf("Tap button.mp3"), 1u) << "the busy tray takes no second tap";

    // Cubes 1, 5, 2, 6, 3, 7, 4, 8 leave 0.05 s apart from 0.2 s; each lands 0.8 s later.
    const int order[] = {0, 4, 1, 5, 2, 6, 3, 7};
    // -1 stands for a cube that has not left. The tag stays at kDone, so the guard below keeps the
    // time of the first frame that shows it, and a cube that never leaves fails the comparison.
    std::vector<double> left(8, -1);
    for (int f = 0; f < 90; ++f) {
        frames(1);
        for (int k = 0; k < 8; ++k)
            if (left[k] < 0 && s->getCube(k)->getTag() == Phase3_Part1::kDone)
                left[k] = now() - tTap;
    }
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(order[i]);
        // `order` turns the rank into a cube index: index 4 is second and leaves at 0.25 s, index
        // 7 is last and leaves at 0.55 s.
        EXPECT_NEAR(left[order[i]], 0.2 + 0.05 * i, 1.5 * frame());
        eng::Sprite* cube = s->getCube(order[i]);
        // A cube that has left belongs to the scene, so it stays in the bowl when the tray slides
        // out later.
        EXPECT_EQ(cube->getParent(), s);
        EXPECT_EQ(cube->getLocalZOrder(), 1);
        EXPECT_EQ(pictureOf(cube), "p2_s1_ice_cube.png");
    }
    EXPECT_EQ(playsOf("Icing.mp3"), 1u) << "the rub gate lets it sound once";
    // Leaving plus 0.8 s of flight puts the first landing at 1.0 s and the last at 1.35 s.
    const auto puts = effectsOf("Ice cubs put.mp3");
    ASSERT_EQ(puts.size(), 8u);
    for (size_t i = 0; i < puts.size(); ++i)
        EXPECT_NEAR(puts[i].time - tTap, 1.0 + 0.05 * i, 2 * frame());
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(s->getCube(k)->getPosition(), Phase3_Part1::bowlTarget(k)) << k;
}

TEST_F(Phase3_Part1Test, TheLastCubeCompletesOnceAndTheNextButtonLeadsToTheFridge) {
    Phase3_Part1* s = openFridge();
    tapNode(s->getTray());
    // 0.55 s is when the eighth cube leaves, 0.2 + 7 * 0.05. The burst is expected at that moment,
    // not at the cube's landing 0.8 s later.
    const double tLast = now() + 0.55;
    advance(0.55 + 2 * frame());
    ASSERT_EQ(bursts(s).size(), 1u);
    EXPECT_EQ(bursts(s)[0]->getLocalZOrder(), 100);
    EXPECT_EQ(bursts(s)[0]->particlePosition, s->getBowlBack()->getPosition());

    // 1.3 s after the last cube left, the button is still fading in and has to ignore a tap; 0.2 s
    // later it is full and takes one.
    advance(tLast + 1.3 - now());
    EXPECT_LT(s->getNextButton()->getOpacity(), 255);
    tapNode(s->getNextButton());
    EXPECT_EQ(playsOf("other button.mp3"), 0u) << "not before it is fully shown";
    advance(0.2);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    EXPECT_GT(s->getTray()->getPositionX(), 768) << "the tray slid out to the right";
    // Still one burst after all cubes have landed, so completion did not run again.
    EXPECT_EQ(bursts(s).size(), 1u);

    const double tTap = now();
    tapNode(s->getNextButton());
    EXPECT_EQ(playsOf("other button.mp3"), 1u);
    EXPECT_FALSE(dispatcherOn());
    // Steps one frame at a time to catch the moment the fade becomes the running scene. If none
    // comes within 60 frames, the -1 makes the time check fail instead of looping on.
    const double tFade = [&] {
        for (int i = 0; i < 60; ++i) {
            frames(1);
            if (auto* fade = dynamic_cast<eng::TransitionFade*>(running())) {
                EXPECT_DOUBLE_EQ(fade->getDuration(), 0.5);
                return now();
            }
        }
        return -1.0;
    }();
    EXPECT_NEAR(tFade - tTap, 0.6, 2 * frame());
    // Leaving by the next button silences the effects once; the level button leaves them playing.
    EXPECT_EQ(events(AudioEvent::Kind::StopAllEffects).size(), 1u);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Phase3_Part2>(), nullptr);
    expectOnlyRunningSceneAlive();
}

TEST_F(Phase3_Part1Test, TheLevelButtonLeavesWithTheSoundsPlaying) {
    Phase3_Part1* s = open<Phase3_Part1>();
    tapNode(s->getFridgeDoor());
    // Without this the check for stopped effects would also take in events from before the tap.
    audio()->clearEvents();
    tapNode(s->getLevelButton());
    EXPECT_TRUE(events(AudioEvent::Kind::StopAllEffects).empty());
    EXPECT_EQ(playsOf("other button.mp3"), 1u);
    advance(0.3 + 2 * frame());
    EXPECT_EQ(callsOf("showInterstitialAd").size(), 1u);
}

}  // namespace
