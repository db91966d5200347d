/*
 * Walks the blender scene through its steps with simulated touches and a stepped clock, then
 * compares step numbers, sounds and button states with what is expected. The main test runs one
 * scene through a table whose rows build on each other. Sounds are judged from the play log,
 * either by cutting it at an index taken before a gesture or by clearing it first. The remaining
 * tests open scenes of their own for delays, voices, the next and level buttons and the
 * accelerometer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BlenderKit.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/input/Device.h"
#include "levels/milkshake/Phase3_Part5Tables.h"
#include "levels/milkshake/Phase3_Part6.h"
#include "shell/Level_screen.h"

namespace {

using eng::AudioEvent;
using milkshake_test::BlenderFixture;

class Phase3_Part5StepsTest : public BlenderFixture {
  protected:
    void SetUp() override {
        BlenderFixture::SetUp();
        SelectedFruit[0] = 2;   // three pieces
        SelectedFruit[1] = 1;   // two
        SelectedFruit[2] = 14;  // five
        SelectedIceCream[0] = 4;
        SelectedIceCream[1] = 5;
        SelectedIceCream[2] = 6;
    }
    // The files played since `from`, in order, without the click and put cues.
    std::vector<std::string> heardSince(size_t from) const {
        // `from` indexes the unfiltered play list, so it has to come from playCount() and not from
        // the size of an earlier result.
        std::vector<std::string> out;
        const auto plays = events(AudioEvent::Kind::PlayEffect);
        for (size_t i = from; i < plays.size(); ++i) {
            const std::string& f = plays[i].file;
            if (f == "Tap button.mp3" || f == "put tap.mp3" || f == "other button.mp3" ||
                f == "PARTICLE 1.mp3")
                continue;
            // Repeats in a row collapse to one entry: three pieces landing give a single "fruit
            // put.mp3", while "Ice Cream Scoop.mp3" stays three times because voices come between.
            // Skipped cues never get this far, so one between two equal files does not split them.
            if (out.empty() || out.back() != f) out.push_back(f);
        }
        return out;
    }
    size_t playCount() const { return events(AudioEvent::Kind::PlayEffect).size(); }
};

// Each step: what the child does, what the scene says and plays, the step it leads to.
TEST_F(Phase3_Part5StepsTest, TheStepMachineWalksFromTheIceToTheMixer) {
    struct Row {
        int step;
        const char* what;
        std::function<void(Phase3_Part5*)> act;
        std::vector<std::string> heard;
        int next;
    };
    // The rows share one scene and must stay in this order, since each row's `step` is the `next`
    // of the row above it.
    const std::vector<Row> rows = {
        {1,
         "the bowl of ice, tilted",
         [this](Phase3_Part5* s) { pourIce(s, false); },
         {"Ice cubs put.mp3", "add the ice cream scoops.mp3"},
         2},
        {2,
         "three spoon trips",
         [this](Phase3_Part5* s) { carryScoops(s); },
         {"And now the ice cream.mp3", "Ice Cream Scoop.mp3", "Add some ice cream.mp3",
          "Ice Cream Scoop.mp3", "Some more.mp3", "Ice Cream Scoop.mp3",
          "hmmm add some pieces of fruits.mp3"},
         3},
        {3,
         "the first item's pieces, tapped",
         [this](Phase3_Part5* s) { pourPieces(s, true); },
         {"fruit put.mp3"},
         4},
        {4,
         "the second item's pieces, tilted",
         [this](Phase3_Part5* s) { pourPieces(s, false); },
         {"fruit put.mp3"},
         5},
        {5,
         "the third item's pieces",
         [this](Phase3_Part5* s) { pourPieces(s, true); },
         {"Add some more fruit.mp3", "fruit put.mp3",
          "to make it more delicious add few items.mp3"},
         6},
        {6,
         "an add-in, then next",
         [this](Phase3_Part5* s) {
             advance(0.6);
             addInsAndNext(s);
         },
         {},
         7},
        {7,
         "the yoghurt placed and tapped",
         [this](Phase3_Part5* s) { putYoghurt(s); },
         {"some yogurt.mp3", "Yougurt Put.mp3", "choose the milk you want.mp3"},
         8},
        {8,
         "carton 2, tilted",
         [this](Phase3_Part5* s) { pourMilk(s, 2, false); },
         {"Mixture pour.mp3"},
         9},
        {9,
         "next",
         [this](Phase3_Part5* s) {
             // The wait belongs to the row so that the mixer voice falls inside its slice of the
             // log, and so that the popup is open for the check after the loop.
             tapNext(s);
             advance(1.9);
         },
         {"choose your favourite mixture.mp3"},
         10},
    };
    Phase3_Part5* s = openBlender();
    EXPECT_EQ(playsOf("empty the ice tray.mp3"), 1u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A wrong starting step ends the test, as the later gestures would make no sense. The
        // checks after the act carry on, so a wrong step and wrong sounds show together.
        ASSERT_EQ(s->getStep(), row.step);
        const size_t from = playCount();
        row.act(s);
        EXPECT_EQ(s->getStep(), row.next);
        EXPECT_EQ(heardSince(from), row.heard);
    }
    EXPECT_EQ(s->getMixerLayer()->getTag(), Phase3_Part5::kPopupOpen);
}

TEST_F(Phase3_Part5StepsTest, EachStepIsSetUpAfterItsDelay) {
    Phase3_Part5* s = openBlender();
    // Step 1 -> 2: the ice-cream bowl shows 1.6 s (and its 0.2 s entry) after the last cube.
    pourBowl(s, true);
    // The clock moves one frame at a time, so when the loop ends it stands at the frame where step
    // 2 was first seen. A negative value means not seen yet, and the limit of 240 frames keeps a
    // stuck scene from looping for ever.
    double tStep = -1;
    for (int f = 0; f < 240 && tStep < 0; ++f) {
        frames(1);
        if (s->getStep() == 2) tStep = now();
    }
    ASSERT_GT(tStep, 0);
    // The bowl is due 1.6 + 0.2 = 1.8 s after the step change, and the two looks at 1.7 s and 1.9
    // s lie on either side of it.
    advance(1.6 + 0.1);
    EXPECT_FALSE(s->getIceCreamBowl()->isVisible());
    advance(0.2);
    EXPECT_TRUE(s->getIceCreamBowl()->isVisible());
    EXPECT_FLOAT_EQ(blender::advanceAfter(1), 1.6);
    EXPECT_FLOAT_EQ(blender::advanceAfter(6), 0.5);
    EXPECT_FLOAT_EQ(blender::advanceAfter(7), 1.0);
    EXPECT_FLOAT_EQ(blender::advanceAfter(8), 2.0);
}

TEST_F(Phase3_Part5StepsTest, TheThirdItemsVoiceDependsOnItsIdOnly) {
    struct Case {
        int id;
        const char* voice;
    };
    // The ids sit in pairs on either side of two borders, 5 to 6 and 11 to 12, where the voice
    // changes.
    const Case cases[] = {{5, "Add some more fruit.mp3"},
                          {6, "Some more.mp3"},
                          {11, "Some more.mp3"},
                          {12, "Add some more fruit.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SelectedFruit[2] = c.id;
        Phase3_Part5* s = openBlender();
        pourIce(s, true);
        carryScoops(s);
        pourPieces(s, true);
        pourPieces(s, true);
        // Carrying the scoops already plays "Some more.mp3", so without this clearing the counts
        // below would be wrong for either voice.
        audio()->clearEvents();
        touchNode(s->getBowlBack());
        touchEnd(0, 1, 1);
        EXPECT_EQ(playsOf(c.voice), 1u);
        EXPECT_EQ(playsOf(std::string(c.voice) == "Some more.mp3" ? "Add some more fruit.mp3"
                                                                  : "Some more.mp3"),
                  0u);
    }
}

TEST_F(Phase3_Part5StepsTest, EachVoiceSlotSpeaksOncePerVisitAndAgainOnANewVisit) {
    Phase3_Part5* s = openBlender();
    pourIce(s, true);
    // The spoon taken twice before its first scoop: "And now the ice cream" once.
    for (int i = 0; i < 2; ++i) {
        dragNodeTo(s->getSpoon(), s, eng::Vec2(600, 300));
        advance(0.5 + 0.45 + 2 * frame());
    }
    EXPECT_EQ(playsOf("And now the ice cream.mp3"), 1u);
    EXPECT_EQ(s->getScoopsTaken(), 0);

    tapNode(s->getLevelButton());
    advance(0.3 + 2 * frame());
    ASSERT_TRUE(settle(2.0));
    ASSERT_NE(screen<Level_screen>(), nullptr);
    // Clearing drops the first visit's opening voice, so the one counted below can only come from
    // the new scene.
    audio()->clearEvents();
    Phase3_Part5* again = openBlender();
    EXPECT_EQ(again->getStep(), 1);
    EXPECT_EQ(playsOf("empty the ice tray.mp3"), 1u);
}

TEST_F(Phase3_Part5StepsTest, TheNextButtonServesThreeUsesByItsTag) {
    Phase3_Part5* s = openBlender();
    EXPECT_EQ(s->getNextButton()->getTag(), 1);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
    // At opacity 0 the button ignores touches, so not even its click is heard.
    tapNode(s->getNextButton());
    EXPECT_EQ(playsOf("other button.mp3"), 0u) << "transparent: no tap";
    fillToAddIns(s);
    ASSERT_EQ(s->getStep(), 6);
    EXPECT_FLOAT_EQ(s->getPanelBack()->getPositionY(), -383 + 600) << "the panel rose";
    tapNext(s);
    // The tag moves on with each use: the tap at 1 leaves the add-ins, the tap at 2 leaves the
    // poured milk, and 3 remains for the mixer choice.
    EXPECT_EQ(s->getNextButton()->getTag(), 2);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
    EXPECT_EQ(s->getStep(), 7);
    advance(0.5);
    EXPECT_FLOAT_EQ(s->getPanelBack()->getPositionY(), -383) << "and went down again";
    putYoghurt(s);
    pourMilk(s, 1, true);
    EXPECT_EQ(s->getStep(), 9);
    tapNext(s);
    EXPECT_EQ(s->getNextButton()->getTag(), 3);
    EXPECT_EQ(s->getStep(), 10);
}

TEST_F(Phase3_Part5StepsTest, TheLevelButtonIsDeadWhileTheMixerPopupIsOpen) {
    Phase3_Part5* s = openBlender();
    fillJar(s);
    audio()->clearEvents();
    tapNode(s->getLevelButton());
    EXPECT_TRUE(playedFiles().empty());
    EXPECT_FALSE(s->isLeaving());
    chooseMixer(s, 1);
    advance(1.0);
    tapNode(s->getLevelButton());
    EXPECT_TRUE(s->isLeaving()) << "once the popup has closed";
}

TEST_F(Phase3_Part5StepsTest, TheLevelButtonLeavesEvenInTheMiddleOfAPour) {
    Phase3_Part5* s = openBlender();
    dropBowl(s);
    advance(0.4 + 2 * frame());
    tapNode(s->getBowlBack());
    advance(0.5);
    // The tap on the bowl locks touches for longer than the half second passed, so the dispatcher
    // is opened by hand to let the next tap arrive.
    director()->getEventDispatcher()->setEnabled(true);
    tapNode(s->getLevelButton());
    EXPECT_TRUE(s->isLeaving());
    advance(0.3 + 2 * frame());
    ASSERT_TRUE(settle(2.0));
    EXPECT_NE(screen<Level_screen>(), nullptr);
    expectOnlyRunningSceneAlive();
}

TEST_F(Phase3_Part5StepsTest, TheBuildSwitchesTheAccelerometerOff) {
    // Switched on beforehand, so that finding it off afterwards shows that the build did it.
    eng::Device::setAccelerometerEnabled(true);
    Phase3_Part5* s = open<Phase3_Part5>();
    EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
    EXPECT_FLOAT_EQ(s->getBackground()->getScaleY(), 1.26f);
    EXPECT_EQ(s->getLevelButton()->getLocalZOrder(), 19);
    const float before = s->getBowlBack()->getRotation();
    tilt(-3, 0, 0);
    EXPECT_FLOAT_EQ(s->getBowlBack()->getRotation(), before)
        << "a tilt with the sensor off does nothing";
}

}  // namespace
