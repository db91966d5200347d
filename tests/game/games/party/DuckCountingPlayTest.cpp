// Playing duck counting: the picker's catch and drop rectangles, one duck per load, the
// board filling in its slot order, letting go, the drags the picker ignores, and the level
// button.

#include <string>
#include <vector>

#include "DucksTestKit.h"
#include "shell/Level_screen.h"

namespace {

using party::DucksFixture;

class DuckCountingPlay : public DucksFixture {
protected:
    void SetUp() override {
        DucksFixture::SetUp();
        writeSkeletons();
        open();
        untilPlay();
        freezeDucks();
    }
};

// The picker's end against a duck's centre, by the corner's offset from that centre: yellow
// ducks meet an end of 50 x 50 with a centre of 10 x 10, red ones 100 x 100 with 20 x 20;
// edges count. Each case from an empty picker; letting go puts the duck back.
TEST_F(DuckCountingPlay, TheEndMeetsADuckByItsColoursRectangles) {
    struct Case {
        int duck;
        eng::Vec2 offset;
        bool caught;
    };
    const Case cases[] = {
        {2, {0, 0}, true},       {2, {9.5f, 9.5f}, true},   {2, {-49.5f, -49.5f}, true},
        {2, {10.5f, 0}, false},  {2, {0, 10.5f}, false},    {2, {-50.5f, 0}, false},
        {2, {0, -50.5f}, false}, {6, {19.5f, 19.5f}, true}, {6, {-99.5f, -99.5f}, true},
        {6, {20.5f, 0}, false},  {6, {0, -100.5f}, false},  {6, {-100.5f, 0}, false},
    };
    // The duck under test alone in the pond.
    for (int id = 1; id <= 7; ++id)
        if (id != 2 && id != 6) s->getDuck(id)->setPosition(-1000, -1000);
    s->getDuck(2)->setPosition(300, 150);
    s->getDuck(6)->setPosition(300, 150);
    for (const Case& c : cases) {
        SCOPED_TRACE("duck " + std::to_string(c.duck) + " offset " + std::to_string(c.offset.x) +
                     ", " + std::to_string(c.offset.y));
        s->getDuck(c.duck == 2 ? 6 : 2)->setPosition(-1000, -1000);
        s->getDuck(c.duck)->setPosition(300, 150);
        const size_t before = playsOf("put object.mp3");
        const eng::Vec2 centre = duckCentre(c.duck);
        downAt(s, pickerHome());
        cornerTo(centre + c.offset);
        const bool yellow = c.duck < 5;
        eng::Sprite* carried = yellow ? s->getPickerYellowDuck() : s->getPickerRedDuck();
        EXPECT_EQ(playsOf("put object.mp3"), before + (c.caught ? 1 : 0));
        EXPECT_FLOAT_EQ(carried->getScaleX(), c.caught ? 1.2f : 0);
        EXPECT_FLOAT_EQ(s->getDuck(c.duck)->getScaleX(), c.caught ? 0 : (yellow ? -0.8f : 0.8f));
        if (c.caught) {
            EXPECT_EQ(yellow ? s->getLastYellowDuck() : s->getLastRedDuck(), c.duck);
            EXPECT_EQ(s->isCarryingYellow(), yellow);
            EXPECT_EQ(s->isCarryingRed(), !yellow);
            EXPECT_FALSE(s->getCanCatch());
        }
        upAt(s, fingerFor(centre + c.offset));
        EXPECT_TRUE(s->getCanCatch());
        EXPECT_FLOAT_EQ(s->getDuck(c.duck)->getScaleY(), 0.8f);
    }
}

// A pond duck is caught only while its Y scale is at least 0.3.
TEST_F(DuckCountingPlay, AShrunkDuckCannotBeCaught) {
    for (float scaleY : {0.29f, 0.3f}) {
        SCOPED_TRACE(scaleY);
        s->getDuck(3)->setScaleY(scaleY);
        catchDuck(3);
        EXPECT_EQ(s->getLastYellowDuck(), scaleY >= 0.3f ? 3 : 0);
        upAt(s, pickerHome());
    }
}

// One duck per load: a second duck under the loaded picker stays in the pond until the first
// one is dropped; the same catch-and-drop works for it afterwards.
TEST_F(DuckCountingPlay, OnlyOneDuckIsCaughtPerLoad) {
    catchDuck(1);
    cornerTo(duckCentre(5));
    cornerTo(duckCentre(2));
    EXPECT_EQ(s->getLastYellowDuck(), 1);
    EXPECT_EQ(s->getLastRedDuck(), 0);
    EXPECT_FLOAT_EQ(s->getDuck(2)->getScaleX(), -0.8f);
    EXPECT_FLOAT_EQ(s->getDuck(5)->getScaleX(), -0.8f);
    EXPECT_EQ(playsOf("put object.mp3"), 1u);
    dropAndLetGo();
    EXPECT_EQ(s->getDuckCount(), 1);

    catchDuck(5);
    EXPECT_EQ(s->getLastRedDuck(), 5);
    dropAndLetGo();
    EXPECT_EQ(s->getDuckCount(), 2);
}

// The loaded picker's end (100 x 200) against 50 x 50 at the middle of the drop table's lower
// edge, by where the corner goes: the table is 200 x 100 at (430, 525), so the middle of its
// lower edge is (430, 475). An empty picker drops nothing.
TEST_F(DuckCountingPlay, TheDropAreaIsTheTablesLowerEdgeMiddle) {
    struct Case {
        eng::Vec2 corner;
        bool dropped;
    };
    const Case cases[] = {
        {{430, 475}, true},     {{479.5f, 524.5f}, true}, {{330.5f, 275.5f}, true},
        {{480.5f, 500}, false}, {{329.5f, 400}, false},   {{400, 525.5f}, false},
        {{400, 274.5f}, false},
    };
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.corner.x) + ", " + std::to_string(c.corner.y));
        catchDuck(1);
        cornerTo(c.corner);
        if (c.dropped) ++count;
        EXPECT_EQ(s->getDuckCount(), count);
        upAt(s, fingerFor(c.corner));
        advance(Boat_collectView_inside::kDropReset + 2 * frame());
        tapPicker();
    }
    // Empty: over the table, nothing.
    downAt(s, pickerHome());
    cornerTo(dropCorner());
    EXPECT_EQ(s->getDuckCount(), count);
    EXPECT_EQ(playsOf("particle 1.mp3"), size_t(count));
}

// Nine drops fill the slots in their order, each with the board duck of the colour carried:
// the board duck grows to R in 0.5 s, the empty slot goes, the slot burst fires there with
// its sounds, the picker goes home in 0.5 s and may catch again 0.5 s after the drop.
TEST_F(DuckCountingPlay, TheBoardFillsInItsSlotOrderWithTheColourCarried) {
    const eng::Vec2 slots[] = {{255, 718}, {255, 635}, {367, 756}, {367, 679}, {367, 600},
                               {482, 803}, {482, 725}, {482, 647}, {482, 568}};
    const int order[] = {1, 5, 2, 6, 3, 7, 4, 5, 1};
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE("drop " + std::to_string(k + 1));
        const bool yellow = order[k] < 5;
        catchDuck(order[k]);
        const size_t puts = playsOf("put object.mp3");
        cornerTo(dropCorner());
        const double tDrop = now();
        EXPECT_EQ(s->getDuckCount(), k + 1);
        EXPECT_FALSE(s->getCanDrop());
        EXPECT_FALSE(s->isPickerHeldNow());
        EXPECT_FLOAT_EQ(s->getBoardSlot(k)->getScaleX(), 0);
        EXPECT_EQ(playsOf("put object.mp3"), puts + 1);
        EXPECT_EQ(lastPlayOf("particle 1.mp3"), tDrop);
        EXPECT_EQ(s->getToolParticle()->getPosition(), slots[k]);
        EXPECT_TRUE(s->getToolParticle()->isActive());
        EXPECT_FLOAT_EQ(s->getPickerYellowDuck()->getScaleX(), 0);
        EXPECT_FLOAT_EQ(s->getPickerRedDuck()->getScaleX(), 0);
        EXPECT_EQ(s->getHintHand()->getPosition(), eng::Vec2(100000, 100000));
        // Later moves of this touch do nothing.
        cornerTo(duckCentre(order[(k + 1) % 9]));
        upAt(s, pickerHome());
        advance(0.5 - frame());
        EXPECT_FALSE(s->getCanCatch());
        advance(2 * frame());
        EXPECT_TRUE(s->getCanCatch());
        // Home; after the ninth it leaves instead.
        if (k < 8) {
            EXPECT_EQ(s->getPicker()->getPosition(), pickerHome());
        } else {
            EXPECT_GT(s->getPicker()->getNumberOfRunningActions(), 0u);
        }
        eng::Sprite* shown = yellow ? s->getBoardYellowDuck(k) : s->getBoardRedDuck(k);
        eng::Sprite* other = yellow ? s->getBoardRedDuck(k) : s->getBoardYellowDuck(k);
        EXPECT_FLOAT_EQ(shown->getScaleX(), 1);
        EXPECT_FLOAT_EQ(other->getScaleX(), 0);
        if (k < 8) {
            EXPECT_FLOAT_EQ(s->getBoardSlot(k + 1)->getScaleX(), 1);
        }
        tapPicker();
    }
}

// A drop hides both ducks caught last, whichever colour was carried; a plain tap on the
// picker brings both back, facing their way, even one that is on the board, and the board
// and the count stay as they are. A release elsewhere than on the board does the same.
TEST_F(DuckCountingPlay, LettingGoBringsBackTheDucksCaughtLast) {
    catchDuck(3);
    dropAndLetGo();
    tapPicker();
    EXPECT_FLOAT_EQ(s->getDuck(3)->getScaleX(), 0.8f);
    catchDuck(5);
    dropAndLetGo();
    EXPECT_FLOAT_EQ(s->getDuck(3)->getScaleX(), 0);
    EXPECT_FLOAT_EQ(s->getDuck(5)->getScaleX(), 0);
    EXPECT_EQ(s->getLastYellowDuck(), 3);
    EXPECT_EQ(s->getLastRedDuck(), 5);

    tapPicker();
    EXPECT_FLOAT_EQ(s->getDuck(3)->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(s->getDuck(3)->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(s->getDuck(5)->getScaleX(), -0.8f);
    EXPECT_EQ(s->getDuckCount(), 2);
    EXPECT_FLOAT_EQ(s->getBoardYellowDuck(0)->getScaleX(), 1);
    EXPECT_FLOAT_EQ(s->getBoardRedDuck(1)->getScaleX(), 1);
    EXPECT_EQ(playsOf("tap button.mp3"), 4u);

    // Caught and let go over the pond: the picker jumps home empty, the duck swims on.
    catchDuck(6);
    const eng::Vec2 over(300, 300);
    moveAt(s, over);
    upAt(s, over);
    EXPECT_EQ(s->getPicker()->getPosition(), pickerHome());
    EXPECT_FLOAT_EQ(s->getPickerRedDuck()->getScaleX(), 0);
    EXPECT_FLOAT_EQ(s->getDuck(6)->getScaleX(), 0.8f);
    EXPECT_TRUE(s->getCanCatch());
    EXPECT_EQ(s->getDuckCount(), 2);
}

// The picker starts out held: the first drag moves it wherever it began. After that, a drag
// that does not begin on the picker moves nothing, and drags are ignored while the picker
// moves (its trip home after a drop).
TEST_F(DuckCountingPlay, OnlyAHeldPickerFollowsTheFinger) {
    const eng::Vec2 away(200, 600);
    downAt(s, away);
    moveAt(s, eng::Vec2(210, 610));
    EXPECT_NEAR(s->getPicker()->getPositionX(), 210, 1e-3);
    EXPECT_NEAR(s->getPicker()->getPositionY(), 670, 1e-3);
    EXPECT_EQ(s->getPicker()->getLocalZOrder(), 15);
    EXPECT_FALSE(s->getLevelButton()->isVisible());
    EXPECT_FALSE(s->getHintHand()->isVisible());
    upAt(s, eng::Vec2(210, 610));
    EXPECT_EQ(s->getPicker()->getPosition(), pickerHome());
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    EXPECT_TRUE(s->getHintHand()->isVisible());

    downAt(s, away);
    moveAt(s, eng::Vec2(220, 620));
    EXPECT_EQ(s->getPicker()->getPosition(), pickerHome());
    upAt(s, eng::Vec2(220, 620));

    catchDuck(1);
    cornerTo(dropCorner());
    upAt(s, pickerHome());
    downAt(s, s->getPicker()->getPosition());
    EXPECT_TRUE(s->isPickerHeldNow());
    moveAt(s, eng::Vec2(300, 300));
    EXPECT_NE(s->getPicker()->getPosition(), eng::Vec2(300, 360));
    advance(0.5 + frame());
    moveAt(s, eng::Vec2(300, 300));
    EXPECT_NEAR(s->getPicker()->getPositionX(), 300, 1e-3);
    EXPECT_NEAR(s->getPicker()->getPositionY(), 360, 1e-3);
}

// The level button leaves at any time, shown or not, with the sounds playing: every
// scheduled callback stops (the countdown stays), the click and tap effect, the dispatcher
// off, 0.3 s later the interstitial and a 0.1 s fade to the level select.
TEST_F(DuckCountingPlay, TheLevelButtonLeavesWithTheSoundsPlaying) {
    until(5);
    const std::string shown = s->getTimerLabel()->getString();
    s->getLevelButton()->setVisible(false);
    const double tTap = now();
    tapAt(s, s->getLevelButton()->getPosition());
    EXPECT_TRUE(s->isLeaving());
    EXPECT_FALSE(dispatcherOn());
    EXPECT_EQ(lastPlayOf("other button.mp3"), tTap);
    EXPECT_GT(s->getLevelButton()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(s->isScheduled(schedule_selector(Boat_collectView_inside::start_timer)));
    EXPECT_TRUE(events(eng::AudioEvent::Kind::StopAllEffects).empty());
    EXPECT_TRUE(events(eng::AudioEvent::Kind::StopEffect).empty());
    EXPECT_TRUE(s->getKeyListener()->isEnabled());

    advance(0.3 - frame());
    EXPECT_TRUE(callsOf("showInterstitialAd").empty());
    advance(2 * frame());
    ASSERT_EQ(callsOf("showInterstitialAd").size(), 1u);
    EXPECT_EQ(s->getTimerLabel()->getString(), shown);
    EXPECT_GE(untilTransition<eng::TransitionFade>(0.1), 0);
    ASSERT_TRUE(stepUntil([this] { return screen<Level_screen>() != nullptr; }, 0.2));
    EXPECT_EQ(particle, nullptr);
    EXPECT_EQ(particle_tool, nullptr);
    expectOnlyRunningSceneAlive();
}

}  // namespace
