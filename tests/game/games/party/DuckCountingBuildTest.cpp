// Duck counting as built: the layout, the ducks' laps, the opening timeline, the idle cycle
// and duck taps, the pond's frame loops, and the scene without skeleton files.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DucksTestKit.h"
#include "engine/core/input/EventListenerKeyboard.h"
#include "engine/render/Label.h"

namespace {

using party::DucksFixture;

class DuckCountingBuild : public DucksFixture {
protected:
    void SetUp() override {
        DucksFixture::SetUp();
        writeSkeletons();
    }
};

// Every node where the layout puts it (the window is the design size: RX = RY = R = 1), the
// tall-screen fit, the hidden popup, the stopped bursts that the program-wide pointers name.
TEST_F(DuckCountingBuild, TheLayoutPutsEveryNodeInPlace) {
    open();
    struct Case {
        const char* name;
        eng::Node* node;
        eng::Vec2 at;
        float scaleX, scaleY;
        int z;
    };
    const Case cases[] = {
        {"background", s->getBackground(), {384, 512}, 1, 1.26f, 0},
        {"flag", s->getFlag(), {382, 511}, 1, 1, 0},
        {"board", s->getBoard(), {372, 692}, 1, 1, 0},
        {"water", s->getWater(), {384, 226}, 1, 1, 0},
        {"pond front", s->getPondFront(), {384, 84}, 1, 1, 20},
        {"star off 0", s->getStarOff(0), {273, 884}, 1, 1, 0},
        {"star on 2", s->getStarOn(2), {477, 884}, 0, 0, 0},
        {"leaf 1", s->getPondLeaf(1), {124, 409}, 0.7f, 0.7f, 0},
        {"leaf 3", s->getPondLeaf(3), {298, 39}, 0.7f, 0.7f, 60},
        {"ripple 1", s->getRipple(1), {684, 285}, 0.7f, 0.7f, 0},
        {"floating leaf 0", s->getFloatingLeaf(0), {679, 100}, 1, 1, 0},
        {"picker", s->getPicker(), {1500, 582}, 1, 1, 0},
        {"timer", s->getTimerBackground(), {119, 479}, 1, 1, 60},
        {"timer label", s->getTimerLabel(), {142, 476}, 1, 1, 60},
        {"hint hand", s->getHintHand(), {696, 502}, 0, 0, 200},
        {"big star", s->getBigStar(), {711, 949}, 0, 0, 60},
        {"drop table", s->getDropTable(), {430, 525}, 1, 1, 60},
        {"phase burst", s->getPhaseParticle(), {384, 512}, 1, 1, 9990},
        {"slot burst", s->getToolParticle(), {100000, 100000}, 1, 1, 10000},
        {"popup", s->getFailPopup(), {100000, 100000}, 0, 0, 100000},
        {"level button", s->getLevelButton(), {60, 1064.4f}, 1, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.node, nullptr);
        EXPECT_NEAR(c.node->getPositionX(), c.at.x, 1e-3);
        EXPECT_NEAR(c.node->getPositionY(), c.at.y, 1e-3);
        EXPECT_FLOAT_EQ(c.node->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(c.node->getScaleY(), c.scaleY);
        EXPECT_EQ(c.node->getLocalZOrder(), c.z);
    }
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.8f);
    EXPECT_TRUE(s->getPondLeaf(2)->isFlippedX());
    EXPECT_FALSE(s->getDropTable()->isVisible());
    EXPECT_EQ(pictureOf(s->getStarOn(0)), "boatView_inside_Star_on.png");
    EXPECT_EQ(pictureOf(s->getBoardYellowDuck(4)), "boatView_On_duck_02.png");
    EXPECT_EQ(pictureOf(s->getBoardRedDuck(4)), "boatView_On_duck_01.png");
    EXPECT_FALSE(s->getPhaseParticle()->isActive());
    EXPECT_FALSE(s->getToolParticle()->isActive());
    EXPECT_EQ(particle, s->getPhaseParticle());
    EXPECT_EQ(particle_tool, s->getToolParticle());

    eng::Label* label = s->getTimerLabel();
    EXPECT_EQ(label->getString(), "30");
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowOffset(), eng::Size(1, 1));
    EXPECT_EQ(label->getOutlineSize(), 1);
    EXPECT_EQ(label->getOutlineColor(), eng::Color4B(255, 0, 0, 255));

    for (eng::Sprite* carried : {s->getPickerYellowDuck(), s->getPickerRedDuck()}) {
        EXPECT_EQ(carried->getParent(), s->getPicker());
        EXPECT_EQ(carried->getPosition(), eng::Vec2(58, -28));
        EXPECT_FLOAT_EQ(carried->getRotation(), 30);
        EXPECT_FLOAT_EQ(carried->getScaleX(), 0);
        EXPECT_EQ(carried->getLocalZOrder(), -1);
    }
    // The slots in the order they fill, each with its two board ducks on it.
    const eng::Vec2 slots[] = {{255, 718}, {255, 635}, {367, 756}, {367, 679}, {367, 600},
                               {482, 803}, {482, 725}, {482, 647}, {482, 568}};
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        EXPECT_EQ(s->getBoardSlot(k)->getPosition(), slots[k]);
        EXPECT_EQ(s->getBoardYellowDuck(k)->getPosition(), slots[k]);
        EXPECT_EQ(s->getBoardRedDuck(k)->getPosition(), slots[k]);
        EXPECT_FLOAT_EQ(s->getBoardYellowDuck(k)->getScaleX(), 0);
    }
}

// Each duck from its row: files by colour, z, start, scale at creation, then its laps:
// still until its delay, half-way at half its lap time, then at its restart point facing its
// swimming direction.
TEST_F(DuckCountingBuild, EachDuckSwimsItsLapsFromItsRow) {
    struct Row {
        int id;
        const char* files;
        int z;
        float startX, endX, restartX, y;
        double delay, lap;
        float facing, bob;
    };
    const Row rows[] = {
        {1, "Yellow_Duck", 10, 790, -10, 780, 198, 1, 10, -0.8f, -20},
        {2, "Yellow_Duck", 11, 790, -10, 780, 53 + 138, 1, 12, -0.8f, -5},
        {3, "Yellow_Duck", 6, -55, 780, -10, 310, 1, 14, 0.8f, -20},
        {4, "Yellow_Duck", 10, -55, 780, -10, 144, 2, 16, 0.8f, -20},
        {5, "Red_Duck", 9, 790, -10, 780, 208, 4, 25, -0.8f, -20},
        {6, "Red_Duck", 7, -55, 780, -30, 260, 4, 25, 0.8f, -20},
        {7, "Red_Duck", 10, -55, 780, -30, 95 + 58, 4, 20, 0.8f, -20},
    };
    open();
    for (const Row& r : rows) {
        SCOPED_TRACE("duck " + std::to_string(r.id));
        skel::SkeletonAnimation* duck = s->getDuck(r.id);
        EXPECT_EQ(duck->getSkeletonData()->getHash(), r.files);
        EXPECT_EQ(duck->getLocalZOrder(), r.z);
        EXPECT_EQ(duck->getPosition(), eng::Vec2(r.startX, r.y));
        EXPECT_FLOAT_EQ(duck->getScaleX(), -0.8f);
        EXPECT_FLOAT_EQ(duck->getScaleY(), 0.8f);
        EXPECT_EQ(trackAnimation(duck, 0), "Swing");
        EXPECT_TRUE(duck->getCurrent(0)->getLoop());
    }
    // The checkpoints of all ducks, in time order: (time, duck, expected x, facing or 0).
    struct Check {
        double t;
        int id;
        float x;
        float facing;
    };
    std::vector<Check> checks;
    for (const Row& r : rows) {
        checks.push_back({r.delay - 0.1, r.id, r.startX, -0.8f});
        checks.push_back({r.delay + r.lap / 2, r.id, (r.startX + r.endX) / 2, r.facing});
        checks.push_back({r.delay + r.lap + frame(), r.id, r.restartX, r.facing});
    }
    std::sort(checks.begin(), checks.end(),
              [](const Check& a, const Check& b) { return a.t < b.t; });
    for (const Check& c : checks) {
        SCOPED_TRACE("duck " + std::to_string(c.id) + " at " + std::to_string(c.t));
        until(c.t);
        const Row& r = rows[c.id - 1];
        skel::SkeletonAnimation* duck = s->getDuck(c.id);
        // Within one frame of swimming.
        EXPECT_NEAR(duck->getPositionX(), c.x, std::abs(r.endX - r.startX) / r.lap / 60 * 2 + 0.01);
        // The bob dips it by up to its height.
        EXPECT_LE(duck->getPositionY(), r.y + 0.5f);
        EXPECT_GE(duck->getPositionY(), r.y + r.bob - 0.5f);
        EXPECT_FLOAT_EQ(duck->getScaleX(), c.facing);
        EXPECT_FLOAT_EQ(duck->getScaleY(), 0.8f);
    }
}

// Duck 1, caught on its first lap and held in the picker, shows again when its next lap
// begins (11 s), at its restart point; it can then be seen but not caught twice by the load.
TEST_F(DuckCountingBuild, ACaughtDuckReturnsWhenItsNextLapBegins) {
    open();
    until(5);
    catchDuck(1);
    skel::SkeletonAnimation* duck = s->getDuck(1);
    ASSERT_EQ(s->getLastYellowDuck(), 1);
    EXPECT_FLOAT_EQ(duck->getScaleY(), 0);
    until(11 - 2 * frame());
    EXPECT_FLOAT_EQ(duck->getScaleY(), 0);
    until(11 + frame());
    EXPECT_FLOAT_EQ(duck->getScaleX(), -0.8f);
    EXPECT_FLOAT_EQ(duck->getScaleY(), 0.8f);
    EXPECT_NEAR(duck->getPositionX(), 780, 3);
}

// The opening: the voice at once, nothing reacts to a touch before 1.5 s (the level button
// included), the picker eases in by 1.5 s, the back key is listened to from 1 s, the hint
// hand pulses from 1 s, the countdown's first tick at 3 s.
TEST_F(DuckCountingBuild, TheOpeningTimeline) {
    open();
    EXPECT_EQ(playsOf("lets play an interesting game.mp3"), 1u);
    EXPECT_EQ(effectsOf("lets play an interesting game.mp3")[0].time, tOpen);
    EXPECT_FALSE(listenerOn());
    EXPECT_TRUE(dispatcherOn());
    EXPECT_FALSE(s->getKeyListener()->isEnabled());
    EXPECT_TRUE(callsOf("sendScreen").empty());

    until(1.0);
    EXPECT_TRUE(s->getKeyListener()->isEnabled());
    tapAt(s, s->getLevelButton()->getPosition());
    tapAt(s, s->getPicker()->getPosition());
    EXPECT_EQ(playsOf("other button.mp3"), 0u);
    EXPECT_EQ(playsOf("tap button.mp3"), 0u);
    EXPECT_FALSE(s->isLeaving());
    until(1.2);
    EXPECT_GT(s->getHintHand()->getScaleX(), 0);

    untilPlay();
    EXPECT_TRUE(listenerOn());
    EXPECT_EQ(s->getPicker()->getPosition(), pickerHome());
    EXPECT_EQ(s->getPicker()->getNumberOfRunningActions(), 0u);

    until(3.0 - 2 * frame());
    EXPECT_EQ(s->getTimerLabel()->getString(), "30");
    until(3.0);
    EXPECT_EQ(s->getTimerLabel()->getString(), "29");
    EXPECT_EQ(s->getSecondsLeft(), 29);
    // The back key reaches the empty handler.
    backKey();
    frames(2);
    EXPECT_EQ(running()->getChildren().front(), s);
}

// Every 8 s the idle cycle: its sound, and each duck by its draw: odd "Swing_EB" once then
// "Swing" looping, even the other way round.
TEST_F(DuckCountingBuild, TheIdleCycleGivesEachDuckItsSwingPairByTheDraw) {
    open();
    // After the first hurry draw (6 s), before the idle cycle's.
    until(7);
    eng::Random::script({1, 2, 3, 4, 5, 6, 7});
    until(8 - 2 * frame());
    EXPECT_EQ(playsOf("Yellow Duck_Swing.mp3"), 0u);
    until(8);
    EXPECT_EQ(playsOf("Yellow Duck_Swing.mp3"), 1u);
    for (int id = 1; id <= 7; ++id) {
        SCOPED_TRACE("duck " + std::to_string(id));
        const bool odd = id % 2 == 1;
        skel::SkeletonAnimation* duck = s->getDuck(id);
        EXPECT_EQ(trackAnimation(duck, 0), odd ? "Swing_EB" : "Swing");
        EXPECT_FALSE(duck->getCurrent(0)->getLoop());
        EXPECT_EQ(nextAnimation(duck, 0), odd ? "Swing" : "Swing_EB");
        EXPECT_EQ(duck->getOpacity(), 255);
    }
    until(16);
    EXPECT_EQ(playsOf("Yellow Duck_Swing.mp3"), 2u);
}

// A tap on a free duck: its catch animation on track 1, its sound, opacity 254; no other
// duck reacts until the idle cycle runs once, 3 s later; the 8 s cycle does not resume.
TEST_F(DuckCountingBuild, ATappedDuckPlaysItsCatchAndStopsTheIdleCycle) {
    open();
    untilPlay();
    freezeDucks();
    until(5);
    const double tTap = since();
    skel::SkeletonAnimation* red = s->getDuck(6);
    tapAt(s, duckCentre(6));
    EXPECT_EQ(playsOf("Yellow Duck_Catch.mp3"), 1u);
    EXPECT_EQ(red->getOpacity(), 254);
    EXPECT_EQ(trackAnimation(red, 1), "Catch");
    EXPECT_EQ(trackAnimation(red, 0), "");
    EXPECT_FALSE(s->getCanTapDuck());

    tapAt(s, duckCentre(2));
    EXPECT_EQ(playsOf("Yellow Duck_Catch.mp3"), 1u);
    EXPECT_EQ(s->getDuck(2)->getOpacity(), 255);

    until(tTap + 3 - 2 * frame());
    EXPECT_EQ(playsOf("Yellow Duck_Swing.mp3"), 0u);
    until(tTap + 3 + frame());
    EXPECT_EQ(playsOf("Yellow Duck_Swing.mp3"), 1u);
    EXPECT_EQ(red->getOpacity(), 255);
    EXPECT_TRUE(s->getCanTapDuck());
    until(25);
    EXPECT_EQ(playsOf("Yellow Duck_Swing.mp3"), 1u);

    // Where ducks overlap, the lowest id reacts, and only it.
    s->getDuck(4)->setPosition(s->getDuck(3)->getPosition());
    tapAt(s, duckCentre(3));
    EXPECT_EQ(s->getDuck(3)->getOpacity(), 254);
    EXPECT_EQ(s->getDuck(4)->getOpacity(), 255);
    EXPECT_EQ(playsOf("Yellow Duck_Catch.mp3"), 2u);
}

// The pond's frame loops, each showing its second picture after one frame time.
TEST_F(DuckCountingBuild, ThePondLoopsStepThroughTheirFrames) {
    struct Case {
        const char* pattern;
        int frames;
        double perFrame;
        eng::Sprite* (*node)(Boat_collectView_inside*);
    };
    const Case cases[] = {
        {"boatCollectView_triangle_flag_%d.png", 8, 0.3,
         [](Boat_collectView_inside* d) { return d->getFlag(); }},
        {"boatView_water_ipad_inside_%d.png", 15, 0.05,
         [](Boat_collectView_inside* d) { return d->getWater(); }},
        {"boat_view_inside_water_ripple_%d.png", 8, 0.15,
         [](Boat_collectView_inside* d) { return d->getRipple(0); }},
        {"boat_view_inside_water_ripple_%d.png", 8, 0.15,
         [](Boat_collectView_inside* d) { return d->getRipple(1); }},
    };
    char name[64];
    for (const Case& c : cases)
        for (int i = 1; i <= c.frames; ++i) {
            std::snprintf(name, sizeof name, c.pattern, i);
            picture(name, 20, 20);
        }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        open();
        eng::Sprite* node = c.node(s);
        std::snprintf(name, sizeof name, c.pattern, 1);
        EXPECT_EQ(pictureOf(node), name);
        until(c.perFrame + frame());
        std::snprintf(name, sizeof name, c.pattern, 2);
        EXPECT_EQ(pictureOf(node), name);
        until(c.perFrame * c.frames + frame());
        std::snprintf(name, sizeof name, c.pattern, 1);
        EXPECT_EQ(pictureOf(node), name);
    }
}

class DuckCountingWithoutSkeletons : public DucksFixture {};

// Without skeleton files the ducks have empty boxes: a tap on one does nothing, but one is
// caught by its centre (its position), and the scene goes on.
TEST_F(DuckCountingWithoutSkeletons, DucksCannotBeTappedButCanBeCaught) {
    open();
    untilPlay();
    freezeDucks();
    skel::SkeletonAnimation* duck = s->getDuck(3);
    EXPECT_FALSE(duck->hasSkeleton());
    EXPECT_EQ(duckCentre(3), duck->getPosition());
    tapAt(s, duck->getPosition());
    EXPECT_EQ(playsOf("Yellow Duck_Catch.mp3"), 0u);
    EXPECT_EQ(duck->getOpacity(), 255);

    catchDuck(3);
    EXPECT_EQ(s->getLastYellowDuck(), 3);
    dropAndLetGo();
    EXPECT_EQ(s->getDuckCount(), 1);
    until(9);
    EXPECT_EQ(playsOf("Yellow Duck_Swing.mp3"), 1u);
}

}  // namespace
