/*
 * Plays the first cotton candy scene the way a finger would, with taps, drags and simulated time,
 * and checks node positions, opacities, counters, sounds and the stored choices. The fixture's
 * helpers form a chain that follows the game: open, choose a machine, switch it on, pick a
 * flavour, pour it, go on, pick a stick and stir. Their order matters, because a step works on
 * what the one before brought in, and the pauses inside them let slides and input locks run out.
 * The picks land in globals that outlive a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CottonCandyKit.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScrollView.h"
#include "levels/cotton_candy/Phase1_Part1.h"
#include "levels/cotton_candy/Phase1_Part2.h"
#include "shell/Level_screen.h"
#include "toolkit/HintAnimation.h"

using eng::AudioEvent;
using eng::Vec2;

namespace {

// Holds the scene under test in s and the steps that play it. Machines and sticks are numbered
// from 1 and become an index with n - 1, while a flavour slot is the index itself.
class Phase1_Part1Test : public cc::CottonCandyFixture {
protected:
    // Replaces whatever scene ran before, so a test that loops over cases gets a fresh one per
    // call. Node pointers taken from the earlier scene must not be used afterwards.
    Phase1_Part1* open() {
        runScene(Phase1_Part1::createScene());
        s = screen<Phase1_Part1>();
        return s;
    }
    // The machine button taken once it has slid in and the build lock is over.
    void chooseMachine(int kind) {
        // 1.7 s outlasts the 1.6 s build lock. The assertion below returns from this helper alone:
        // after a failed choice the calling test still goes on, without the 2.1 s wait.
        advance(1.7);
        tapNode(s->machineButtons[kind - 1]);
        ASSERT_EQ(s->getMachineKind(), kind);
        advance(2.1);
    }
    // Needs a machine that is off, because a tap on a running one is ignored.
    void switchOn() {
        tapAt(s, switchPoint());
        advance(2.7);  // the list is in and may scroll
    }
    // The switch's position is relative to the machine layer, which is scaled to 0.8, so it goes
    // through world space to become a point that tapAt can use on the scene.
    Vec2 switchPoint() const {
        return s->convertToNodeSpace(
            s->machineLayer->convertToWorldSpace(s->machineSwitch->getPosition()));
    }
    // Works for a node at any depth, as long as it has a parent. The result holds for this moment
    // only: list items move with the scrolling container, so take the point just before the touch.
    Vec2 scenePointOf(eng::Node* node) const {
        return s->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
    }
    // The 2.1 s cover the filling of the spoon; a drag started earlier would meet the input lock
    // that a pick sets.
    void pickFlavour(int slot) {
        tapAt(s, scenePointOf(s->slotItems[slot]));
        advance(2.1);
    }
    // The spoon carried and let go at a scene point.
    void carrySpoon(const Vec2& to) {
        downAt(s, scenePointOf(s->listSpoon));
        moveAt(s, to);
        upAt(s, to);
    }
    // (550, 825) lies inside the pour target. The next button starts to fade in 2.5 s after the
    // release, so 2.8 s leave it fully visible for tapNext.
    void pourInto() {
        carrySpoon(Vec2(550, 825));
        advance(2.8);
    }
    void tapNext() {
        tapNode(s->getNextButton());
        advance(2.1);
    }
    // The stick stirred over the bowl: `moves` move events, then the lift.
    void stir(int moves, bool lift = true) {
        // The moves swing 4 units to either side of the grab point, so consecutive events differ
        // in position while the stick stays over the bowl. With lift false the finger stays down,
        // which lets a test look at the held state or move on from it, and the caller has to send
        // the lift.
        const Vec2 grab = s->stick->getPosition();
        downAt(s, grab);
        for (int i = 0; i < moves; ++i) moveAt(s, grab + Vec2(i % 2 ? 4.0f : -4.0f, 0));
        if (lift) upAt(s, grab);
    }
    // Switch on, flavour, pour and the stage taps up to the stir of the round's layer.
    void round(int slot) {
        // Leaves the scene after the tap on next: in the first round that brings the stick panel,
        // in later ones the stick itself, since a stick is chosen once.
        switchOn();
        pickFlavour(slot);
        pourInto();
        tapNext();
    }
    // The thumb must be on the page that is showing, as the thumbs of other pages are scaled to 0.
    void pickStick(int n) {
        tapNode(s->stickThumbs[n - 1]);
        advance(0.6);
    }
    // Fixes machine 1, flavour slot 1 and stick 3, which the three-round test later expects in the
    // globals. The stage counter is then 2: one for the pour and one for the stick.
    void toFirstStir() {
        open();
        chooseMachine(1);
        round(1);
        pickStick(3);
        tapNext();
        advance(0.5);
    }

    // Set by open() and not owned here; null until then, and stale once the scene has been
    // replaced or left.
    Phase1_Part1* s = nullptr;
};

// Walks along the opening timeline in small steps, so the times add up: 0.45 s, 1.1 s, 1.3 s and
// 2.6 s after the build.
TEST_F(Phase1_Part1Test, TheBuildOpensTheMachineChoice) {
    open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(callsOf("sendScreen")[0].args, "[\"NibbleMidwayFeast : Phase1_Part1\"]");
    EXPECT_EQ(s->getLevelButton()->getLocalZOrder(), 9);
    EXPECT_EQ(s->getHint()->getLocalZOrder(), 10);
    EXPECT_EQ(s->getNextButton()->getTag(), 1);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
    EXPECT_TRUE(s->isChoosingMachine());
    EXPECT_FALSE(s->getTouchListener()->isEnabled()) << "1.6 s build lock";
    EXPECT_FALSE(s->flavourList->isTouchEnabled());
    // (100000, 100000) is where the scene parks nodes that are out of use; other tests look for
    // the same point.
    EXPECT_EQ(s->flavourList->getPosition(), Vec2(100000, 100000));
    EXPECT_FALSE(s->stick->isVisible());
    EXPECT_EQ(s->stick->getTag(), 0);
    // -2.6 * 44 = -114.4 is the panel's resting height; it waits 900 below that, at -1014.4, until
    // the stick choice.
    EXPECT_FLOAT_EQ(s->stickPanel->getPositionY(), -2.6f * 44 - 900);
    // Only the first page of five sticks is shown; the other ten exist already at scale 0.
    for (int n = 1; n <= 15; ++n)
        EXPECT_FLOAT_EQ(s->stickThumbs[n - 1]->getScale(), n <= 5 ? 1 : 0);

    advance(0.45);
    ASSERT_EQ(effectsOf("pop up Window open.mp3").size(), 1u);
    // The sound is due at 0.4 s; two frames of slack allow for events that can only fire on a
    // frame.
    EXPECT_NEAR(effectsOf("pop up Window open.mp3")[0].time, 0.4, 2 * frame());
    advance(0.65);
    EXPECT_EQ(s->machineButtons[0]->getPosition(), Vec2(210, 512));
    EXPECT_EQ(s->machineButtons[1]->getPosition(), Vec2(558, 512));
    EXPECT_EQ(effectsOf("Choose your favourite cotton candy machine.mp3").size(), 1u);
    advance(0.2);
    EXPECT_NE(s->machinePictures[1]->getRotation(), 0) << "machine 2 wobbles from 1 s";
    advance(1.3);
    EXPECT_FLOAT_EQ(s->machinePictures[1]->getRotation(), 0);
    EXPECT_TRUE(s->getTouchListener()->isEnabled());

    // While the choice is up nothing but the two buttons reacts, the level button included.
    tapNode(s->getLevelButton());
    EXPECT_FALSE(s->isLeaving());
}

// EnableTouch lifts the build lock early, so the refused tap at 0.9 s can only come from the
// button still sliding. At 1.1 s it has arrived and the same tap counts.
TEST_F(Phase1_Part1Test, AMachineButtonCountsOnlyOnceItHasSlidIn) {
    open();
    advance(0.9);
    s->EnableTouch();
    tapNode(s->machineButtons[0]);
    EXPECT_TRUE(s->isChoosingMachine());
    advance(0.2);
    tapNode(s->machineButtons[0]);
    EXPECT_FALSE(s->isChoosingMachine());
}

// Runs both machines through the same checks. The expected switch points follow from the layer's
// placement: with the centre at (384, 512), a layer point (544, 159) lands at x = -150 + 0.2 * 384
// + 0.8 * 544 = 362 and y = 195 + 0.2 * 512 + 0.8 * 159 = 424.6.
TEST_F(Phase1_Part1Test, EachMachineStandsInItsLayerWithTheTapHandOnItsSwitch) {
    struct Case {
        int kind;
        Vec2 switchAt;  // scene point
        const char* body;
    };
    // The layer at (-150, 195) scaled 0.8 about the window centre.
    const Case cases[] = {{1, {362, 424.6f}, "ph2_Machine1masin.png"},
                          {2, {348.4f, 437.4f}, "ph1_part1_Machin2_body.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The sound counts at the end of the loop are per machine, so the events of the previous
        // case have to go.
        audio()->clearEvents();
        open();
        chooseMachine(c.kind);
        EXPECT_FALSE(s->isChoosingMachine());
        EXPECT_FLOAT_EQ(s->machineLayer->getScale(), 0.8f);
        const Vec2 at = switchPoint();
        EXPECT_NEAR(at.x, c.switchAt.x, 0.01);
        EXPECT_NEAR(at.y, c.switchAt.y, 0.01);
        EXPECT_EQ(s->machineLayer->getChildrenCount(), c.kind == 1 ? 7u : 10u);
        // The hand is placed 9 left of and 9 above the switch, whichever machine is in use.
        const Vec2 hand = s->getHintUpper()->tapHand->getPosition();
        EXPECT_NEAR(hand.x, c.switchAt.x - 9, 0.01);
        EXPECT_NEAR(hand.y, c.switchAt.y + 9, 0.01);
        EXPECT_EQ(s->popupBackdrop->getPosition(), Vec2(100000, 100000));
        EXPECT_EQ(effectsOf("A delicious cotton candy can make your day lets start it by adding "
                            "sparkling sugar.mp3")
                      .size(),
                  1u);
        EXPECT_EQ(effectsOf("pop up Window close.mp3").size(), 1u);
    }
}

TEST_F(Phase1_Part1Test, TheSwitchStartsTheMachineAndBringsTheListIn) {
    open();
    chooseMachine(2);
    advance(3.0);
    EXPECT_EQ(effectsOf("switch it on.mp3").size(), 0u) << "6.5 s after the choice";
    audio()->clearEvents();
    const double t0 = now();
    tapAt(s, switchPoint());
    EXPECT_EQ(s->getSwitchCount(), 1);
    // Opacity doubles as the on/off state: 254 means running and 255 off. The difference cannot be
    // seen on screen, so a change to the switch's opacity elsewhere would break the tap test.
    EXPECT_EQ(s->machineSwitch->getOpacity(), 254);
    const auto loop = effectsOf("Cotton candy machine.mp3");
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_TRUE(loop[0].loop);
    EXPECT_EQ(s->getMachineSoundId(), loop[0].id);
    EXPECT_EQ(effectsOf("cotton machine on off.mp3").size(), 1u);
    EXPECT_EQ(
        effectsOf("Wow so many amazing flavours which one will you prefer to go first.mp3").size(),
        1u);
    // A second tap on the switch at 254 does nothing.
    s->EnableTouch();
    tapAt(s, switchPoint());
    EXPECT_EQ(s->getSwitchCount(), 1);

    // At 0.65 s the list stands at its height, but its content has only begun to scroll in from
    // -1400, hence the tolerance of 80. At 1.65 s it has reached 0 and the list accepts touches.
    advance(0.65);
    EXPECT_FLOAT_EQ(s->flavourList->getPositionY(), 44 + 600);
    EXPECT_NEAR(s->flavourList->getContainer()->getPositionX(), -1400, 80);
    EXPECT_FALSE(s->flavourList->isTouchEnabled());
    advance(1.0);
    EXPECT_FLOAT_EQ(s->flavourList->getContainer()->getPositionX(), 0);
    EXPECT_TRUE(s->flavourList->isTouchEnabled());
    EXPECT_NE(s->spinner->getNumberOfRunningActions(), 0u);
    advance(3.0);
    EXPECT_TRUE(effectsOf("switch it on.mp3").empty()) << "the switch-on cancels the prompt";
    EXPECT_LT(now() - t0, 6.5);
}

// A press and release count as a tap when they are less than 10 apart horizontally: 9.5 picks in
// either direction and 10 does not. Every release is also 30 higher, which proves that the height
// plays no part.
TEST_F(Phase1_Part1Test, AFlavourIsPickedOnlyByAShortTapInsideTheListsMiddle) {
    struct Case {
        int slot;
        float dx;  // end point minus press point
        bool picked;
    };
    const Case cases[] = {
        {1, 0, true},   {1, 9.5f, true}, {1, -9.5f, true},
        {1, 10, false}, {1, -10, false}, {0, 0, false},  // x 89: the list's cut-off edge
        {3, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + " " + std::to_string(c.dx));
        // The chosen flavours are globals, so a pick from the previous case would otherwise make a
        // refused tap look like a success.
        resetCottonCandyChoices();
        open();
        chooseMachine(1);
        switchOn();
        const Vec2 at = scenePointOf(s->slotItems[c.slot]);
        downAt(s, at);
        upAt(s, at + Vec2(c.dx, 30));  // the vertical distance is not tested
        // The spoon's tag tells its state: 0 empty, 1 filled and ready to carry, 2 poured.
        EXPECT_EQ(s->listSpoon->getTag(), c.picked ? 1 : 0);
        EXPECT_EQ(var_ph1_SelectedCotton[1], c.picked ? c.slot : 0);
    }
}

// Follows the spoon after a pick: the scoop sound starts 1.2 s after the tap and is stopped at
// 2.29 s. Both times count from t0, taken just before the tap.
TEST_F(Phase1_Part1Test, APickedFlavourFillsTheSpoonAndTheFirstScoopCutsTheVoice) {
    open();
    chooseMachine(1);
    switchOn();
    audio()->clearEvents();
    const double t0 = now();
    tapAt(s, scenePointOf(s->slotItems[2]));
    EXPECT_EQ(effectsOf("open box.mp3").size(), 1u);
    EXPECT_TRUE(s->slotParticles[2]->isActive());
    EXPECT_FALSE(s->slotParticles[1]->isActive());
    EXPECT_EQ(var_ph1_SelectedCotton[1], 2);
    EXPECT_FALSE(s->flavourList->isTouchEnabled());
    EXPECT_FALSE(s->getTouchListener()->isEnabled());
    EXPECT_EQ(s->flavourSpinning->getOpacity(), 0);

    advance(1.3);
    const Vec2 item = s->slotItems[2]->getPosition();
    EXPECT_TRUE(s->listSpoon->isVisible());
    EXPECT_NEAR(s->listSpoon->getPositionX(), item.x + 60, 0.01);
    const auto scoop = effectsOf("spoon scoop.mp3");
    ASSERT_EQ(scoop.size(), 1u);
    EXPECT_NEAR(scoop[0].time - t0, 1.2, 2 * frame());
    advance(1.2);
    EXPECT_NEAR(stopTimeOf(scoop[0].id) - t0, 2.29, 2 * frame());
    EXPECT_EQ(s->listSpoonInside->getOpacity(), 255);
}

// Tries a miss first and then a hit with the same spoon, which shows that a miss costs nothing:
// the stage counter stays at 0 and the tag at 1.
TEST_F(Phase1_Part1Test, TheSpoonPoursInsideTheTargetAndGoesBackElsewhere) {
    open();
    chooseMachine(1);
    switchOn();
    pickFlavour(1);

    // Let go outside: back home, parked after 0.45 s, the list spoon ready again.
    downAt(s, scenePointOf(s->listSpoon));
    EXPECT_TRUE(s->isCarryingSpoon());
    EXPECT_FALSE(s->getLevelButton()->isVisible());
    moveAt(s, Vec2(300, 300));
    // The carried spoon hangs 100 left of and 100 below the finger. For the pour at (550, 825)
    // that puts it at about (450, 725), so testing the spoon's own position would give another
    // result than testing the finger's.
    EXPECT_NEAR(s->carriedSpoon->getPositionX(), 200, 0.01);
    EXPECT_NEAR(s->carriedSpoon->getPositionY(), 200, 0.01);
    upAt(s, Vec2(300, 300));
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    advance(0.5);
    EXPECT_EQ(s->carriedSpoon->getPosition(), Vec2(100000, 100000));
    EXPECT_TRUE(s->listSpoon->isVisible());
    EXPECT_EQ(s->listSpoon->getTag(), 1);
    EXPECT_EQ(s->getStageCounter(), 0);

    // The release point, not the spoon below it, must lie in the target.
    audio()->clearEvents();
    const double t0 = now();
    carrySpoon(Vec2(550, 825));
    EXPECT_EQ(s->listSpoon->getTag(), 2);
    EXPECT_EQ(s->getStageCounter(), 1);
    advance(1.05);
    ASSERT_EQ(effectsOf("flavour add in machine.mp3").size(), 1u);
    EXPECT_NEAR(effectsOf("flavour add in machine.mp3")[0].time - t0, 1.0, 2 * frame());
    // 1.05 + 1.35 = 2.4 s is just before the fade-in at 2.5 s; another 0.35 s brings 2.75 s, when
    // it is complete.
    advance(1.35);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0) << "fades in after 2.5 s";
    advance(0.35);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    EXPECT_EQ(s->flavourStill->getOpacity(), 255);
}

// Pages through the 15 sticks, chooses twice and then leaves the panel. The pour has set the stage
// counter to 1, the first choice makes it 2, and changing the stick afterwards must not raise it
// again.
TEST_F(Phase1_Part1Test, TheStickPanelPagesAndOnlyTheFirstStickAdvances) {
    open();
    chooseMachine(1);
    round(1);
    EXPECT_NEAR(s->stickPanel->getPositionY(), -2.6f * 44, 0.01);
    EXPECT_EQ(effectsOf("choose a nice stick.mp3").size(), 1u);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);

    struct Step {
        bool next;
        int page;
        uint8_t nextOpacity, prevOpacity;
    };
    // An arrow at 150 marks an end of the three pages; elsewhere it is at 255.
    const Step steps[] = {
        {true, 1, 255, 255}, {true, 2, 150, 255}, {false, 1, 255, 255}, {false, 0, 255, 150}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.page);
        tapNode(st.next ? s->stickNextArrow : s->stickPrevArrow);
        EXPECT_EQ(s->getStickPage(), st.page);
        EXPECT_EQ(s->stickNextArrow->getOpacity(), st.nextOpacity);
        EXPECT_EQ(s->stickPrevArrow->getOpacity(), st.prevOpacity);
        // Integer division gives the page from 0: stick 7 is on page (7 - 1) / 5 = 1, which is why
        // the test pages forward once before picking it.
        for (int n = 1; n <= 15; ++n)
            EXPECT_FLOAT_EQ(s->stickThumbs[n - 1]->getScale(), (n - 1) / 5 == st.page ? 1 : 0);
        advance(0.6);
    }
    pickStick(2);
    EXPECT_EQ(var_ph1_SelectedStick, 2);
    EXPECT_EQ(s->getStageCounter(), 2);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    EXPECT_TRUE(s->stick->isVisible());
    EXPECT_EQ(s->stickMarker->getPosition(), s->stickThumbs[1]->getPosition());
    tapNode(s->stickNextArrow);
    advance(0.6);
    pickStick(7);
    EXPECT_EQ(var_ph1_SelectedStick, 7);
    EXPECT_EQ(s->getStageCounter(), 2) << "only the first choice advances";
    EXPECT_EQ(effectsOf("tap selection from panel.mp3").size(), 2u);
    // The chosen thumb does not react again.
    pickStick(7);
    EXPECT_EQ(effectsOf("tap selection from panel.mp3").size(), 2u);

    tapNext();
    EXPECT_EQ(s->stick->getTag(), 1);
    EXPECT_FLOAT_EQ(s->stick->getRotation(), -90);
    EXPECT_EQ(s->stick->getPosition(), Vec2(590, 600));
    // Closing moves the panel 1800 below its resting height, to -1914.4, twice as far as where it
    // waited before it was opened.
    EXPECT_NEAR(s->stickPanel->getPositionY(), -2.6f * 44 - 1800, 0.01);
    EXPECT_EQ(s->flavourList->getPosition(), Vec2(100000, 100000));
    EXPECT_EQ(s->flavourSpinning->getOpacity(), 255);
}

// Sixty moves of 2 give an opacity of 120. The finger is kept down so that the stirring state and
// the hidden level button can be seen before the lift.
TEST_F(Phase1_Part1Test, StirringOverTheBowlRaisesTheLayerTwoAMove) {
    toFirstStir();
    EXPECT_EQ(s->getStageCounter(), 2);
    eng::Sprite* layer = s->cottonLayers[0];
    audio()->clearEvents();
    stir(60, false);
    EXPECT_EQ(s->getStirState(), Phase1_Part1::Stirring);
    EXPECT_FALSE(s->getLevelButton()->isVisible());
    EXPECT_EQ(layer->getOpacity(), 120);
    EXPECT_EQ(effectsOf("Keep stiring the stick till its nice and smooth.mp3").size(), 1u);
    // Away from the bowl nothing is added.
    for (int i = 0; i < 5; ++i) moveAt(s, Vec2(100, 100 + i));
    EXPECT_EQ(layer->getOpacity(), 120);
    upAt(s, Vec2(100, 100));
    EXPECT_EQ(s->getStirState(), Phase1_Part1::StickIdle);
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    EXPECT_NEAR(s->stick->getPositionX(), 100, 0.01) << "the stick stays where it was let go";
    // The last of the five moves ended at y 104 and the lift came at y 100: the stick keeps the
    // place of the last move and ignores the lift's position.
    EXPECT_NEAR(s->stick->getPositionY(), 104, 0.01);
}

// A move over the bowl adds 2 up to and including 252. A move that adds nothing finishes the layer
// once 250 is reached, setting it to 255, raising the stage and layer counters and showing the
// next button. Below 250 such a move has no effect.
TEST_F(Phase1_Part1Test, ALayerFinishesOnTheFirstMoveThatAddsNothing) {
    struct Case {
        int overBowl;   // moves over the bowl first
        bool lastAway;  // then one move away from it
        uint8_t opacity;
        bool done;
    };
    const Case cases[] = {
        {125, false, 250, false},  // 0, 2, ... 250
        {125, true, 255, true},    // at exactly 250 a move elsewhere finishes it
        {126, false, 252, false},
        {127, false, 255, true},  // 252: nothing added, finished
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overBowl);
        toFirstStir();
        stir(c.overBowl, false);
        if (c.lastAway) moveAt(s, Vec2(100, 100));
        EXPECT_EQ(s->cottonLayers[0]->getOpacity(), c.opacity);
        EXPECT_EQ(s->getStageCounter(), c.done ? 3 : 2);
        EXPECT_EQ(s->getLayerIndex(), c.done ? 1 : 0);
        EXPECT_EQ(s->getNextButton()->getOpacity(), c.done ? 255 : 0);
        upAt(s, Vec2(100, 100));
        EXPECT_EQ(s->getStirState(), c.done ? Phase1_Part1::DonePutDown : Phase1_Part1::StickIdle);
    }
    // A finished stick may be carried again without stirring.
    stir(1, false);
    EXPECT_EQ(s->getStirState(), Phase1_Part1::CarryingDone);
}

// Plays the whole scene. Three pours, one stick choice and three finished layers take the stage
// counter to 7. The sounds are not cleared on the way, so the counts of 1 cover all rounds so far.
TEST_F(Phase1_Part1Test, ThreeRoundsLeaveTheChoicesAndLeadToTheWrapScene) {
    toFirstStir();
    stir(127);
    tapNext();  // stage 3: the stick leaves, the machine is reset
    // The id is kept after the loop has been stopped, so the stop can still be looked up by it.
    EXPECT_EQ(s->getMachineSoundId() != 0, true);
    EXPECT_GT(stopTimeOf(s->getMachineSoundId()), 0) << "ResetView stops the loop";
    EXPECT_EQ(s->machineSwitch->getOpacity(), 255);
    EXPECT_FALSE(s->slotParticles[1]->isActive()) << "every jar's sparkle stopped";
    advance(1.0);

    round(3);
    EXPECT_EQ(effectsOf("Stir it again.mp3").size(), 1u);
    EXPECT_EQ(s->stick->getPosition(), Vec2(590, 600));
    stir(127);
    tapNext();
    advance(1.0);

    // The third round is written out instead of calling round(), to fit a missed pour between the
    // pick and the real one. The 0.6 s after it outlast the 0.45 s the spoon needs to get home.
    switchOn();
    EXPECT_EQ(effectsOf("Now choose the last flavour for the cotton candy.mp3").size(), 1u);
    pickFlavour(3);
    carrySpoon(Vec2(300, 300));  // a miss
    advance(0.6);
    pourInto();
    EXPECT_EQ(effectsOf("Pour it into the machine.mp3").size(), 1u) << "the first pick-up only";
    // The counter reads 4 after three switch-ons, so it is not a plain tally of them.
    EXPECT_EQ(s->getSwitchCount(), 4);
    tapNext();
    // The button's tag was 1 at the start; with 20 its tap after the last layer leads out of the
    // scene.
    EXPECT_EQ(s->getNextButton()->getTag(), 20);
    EXPECT_EQ(effectsOf("Stir it again.mp3").size(), 1u) << "not in the third round";
    stir(127);
    EXPECT_EQ(effectsOf("stir it again till its completely made.mp3").size(), 1u);
    EXPECT_EQ(s->getStageCounter(), 7);
    // Entries 1 to 3 hold the slots in the order of the rounds. The same flavour may be picked
    // twice, and entry 4 stays 0.
    EXPECT_EQ(var_ph1_SelectedCotton[1], 1);
    EXPECT_EQ(var_ph1_SelectedCotton[2], 3);
    EXPECT_EQ(var_ph1_SelectedCotton[3], 3);
    EXPECT_EQ(var_ph1_SelectedCotton[4], 0);
    EXPECT_EQ(var_ph1_SelectedStick, 3);

    const double t0 = now();
    tapNode(s->getNextButton());
    expectFadeInto<Phase1_Part2>(t0, 0.6, 0.6);
}

// The system can take a touch away in mid-drag. The carry must then end with the spoon back in the
// list and the level button visible, or the scene would stay stuck in the carrying state.
TEST_F(Phase1_Part1Test, ACancelledCarryEndsLikeALift) {
    open();
    chooseMachine(1);
    switchOn();
    pickFlavour(1);
    downAt(s, scenePointOf(s->listSpoon));
    touchCancel(0, 10, 10);
    EXPECT_FALSE(s->isCarryingSpoon());
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    advance(0.5);
    EXPECT_TRUE(s->listSpoon->isVisible());
}

// Leaves while the machine's loop is playing. The events are cleared first, so the single stop of
// all effects belongs to this tap.
TEST_F(Phase1_Part1Test, TheLevelButtonStopsTheMachineAndLeaves) {
    open();
    chooseMachine(1);
    switchOn();
    audio()->clearEvents();
    tapNode(s->getLevelButton());
    EXPECT_EQ(events(AudioEvent::Kind::StopAllEffects).size(), 1u) << "the machine's loop too";
    advance(0.5);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Level_screen>(), nullptr);
    expectOnlyRunningSceneAlive();
}

}  // namespace
