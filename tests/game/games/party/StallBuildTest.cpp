// The balloon stall as built: the five animals under a scripted draw, the room, the bunting
// and the floor balloons, the opening timeline, the expressions, the dress entries and the
// indexes outside the tables.

#include <string>
#include <vector>

#include "StallTestKit.h"
#include "engine/core/Director.h"
#include "engine/core/input/EventListenerKeyboard.h"
#include "toolkit/SkeletonSprite.h"

namespace {

using party::StallFixture;
using namespace stall;

class StallBuild : public StallFixture {
  protected:
    void SetUp() override {
        StallFixture::SetUp();
        writeSkeletons();
    }
    static SkeletonSprite* shadowOf(skel::SkeletonAnimation* skeleton) {
        for (eng::Node* child : skeleton->getChildren())
            if (auto* shadow = dynamic_cast<SkeletonSprite*>(child)) return shadow;
        return nullptr;
    }
};

// Each animal from its draw: files, places, scales, shadows (the fixture's bones stand at
// y 500 face, 510 bone5, 520 Face, 530 Face_Uper_Part, 540 Face_Uper_PArt), the walk in,
// the approach and the greeting. All three skeletons start hidden, the walker and greeter
// without balloons, none dressed; each is shown when its part begins.
TEST_F(StallBuild, EachAnimalFollowsTheDrawThroughTheOpening) {
    struct Case {
        int animal;
        const char *side, *front, *greeting;
        float walkerScale;
        eng::Vec2 greeterAt;
        float greeterScale;
        eng::Vec2 leaverAt;
        float greeterShadowY, walkerShadowY;
        eng::Vec2 walkEnd, walkWait;
        float grow;
        eng::Vec2 greeterTarget;
    };
    const Case cases[] = {
        {1,
         "Mouse_Side_Stand_new",
         "Mouse_Front_Stand_new",
         "Mouse_Hi.mp3",
         1.0f,
         {290, 300},
         0.95f,
         {240, 100},
         20,
         50,
         {290, 270},
         {290, 80},
         1.6f,
         {240, 100}},
        {2,
         "Monkey_Side_new",
         "Monkey_Front_new",
         "Monkey_Hi.mp3",
         1.0f,
         {290, 300},
         1.0f,
         {240, 100},
         20,
         70,
         {290, 280},
         {290, 150},
         1.8f,
         {240, 100}},
        {3,
         "Panda_Side_Stand_new",
         "Panda_Front_Stand_new",
         "Panda_Hi.mp3",
         1.2f,
         {290, 350},
         1.2f,
         {240, 130},
         50,
         70,
         {290, 350},
         {290, 150},
         1.8f,
         {240, 130}},
        {4,
         "squirell_Side_Stand_new",
         "squirell_Front_Stand_new",
         "Squirrel_Hi.mp3",
         1.2f,
         {290, 300},
         1.2f,
         {240, 30},
         50,
         60,
         {290, 300},
         {290, 150},
         1.9f,
         {240, 30}},
        {5,
         "Jaguar_Side_stand_new",
         "Jaguar_Front_stand_new",
         "Jaguar_Hi.mp3",
         1.2f,
         {100, 280},
         1.2f,
         {100, 120},
         20,
         20,
         {290, 320},
         {290, 150},
         1.8f,
         {-100, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("animal " + std::to_string(c.animal));
        audio()->clearEvents();
        open(c.animal);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getAnimalIndex(), c.animal);
        skel::SkeletonAnimation* walker = s->getWalker();
        skel::SkeletonAnimation* greeter = s->getGreeter();
        skel::SkeletonAnimation* leaver = s->getLeaver();
        ASSERT_TRUE(walker->hasSkeleton() && greeter->hasSkeleton() && leaver->hasSkeleton());
        EXPECT_EQ(walker->getSkeletonData()->getHash(), c.side);
        EXPECT_EQ(greeter->getSkeletonData()->getHash(), c.front);
        EXPECT_EQ(leaver->getSkeletonData()->getHash(), c.side);

        EXPECT_EQ(walker->getPosition(), eng::Vec2(-100, 270));
        EXPECT_FLOAT_EQ(walker->getScaleX(), -c.walkerScale);
        EXPECT_FLOAT_EQ(walker->getScaleY(), c.walkerScale);
        EXPECT_EQ(greeter->getPosition(), c.greeterAt);
        EXPECT_FLOAT_EQ(greeter->getScaleX(), c.greeterScale);
        EXPECT_FLOAT_EQ(greeter->getScaleY(), c.greeterScale);
        EXPECT_EQ(leaver->getPosition(), c.leaverAt);
        EXPECT_FLOAT_EQ(leaver->getScaleX(), 0);
        EXPECT_FLOAT_EQ(leaver->getScaleY(), 0);
        EXPECT_EQ(trackAnimation(leaver, 0), "Walk_Lollipop_step_2_EB");
        EXPECT_TRUE(leaver->getCurrent(0)->getLoop());
        for (auto* skeleton : {walker, greeter, leaver}) EXPECT_FALSE(skeleton->isVisible());
        for (const char* slot : {"Blue_Ballon", "Pink_Ballon", "1", "Red_Ballon"}) {
            EXPECT_EQ(slotAlpha(walker, slot), 0) << slot;
            EXPECT_EQ(slotAlpha(greeter, slot), 0) << slot;
            EXPECT_EQ(slotAlpha(leaver, slot), 1) << slot;
        }
        for (const char* slot : {"Cap", "Goggle"}) {
            EXPECT_EQ(slotAlpha(walker, slot), 0) << slot;
            EXPECT_EQ(slotAlpha(leaver, slot), 0) << slot;
        }
        EXPECT_EQ(slotAlpha(greeter, "2"), 0);
        EXPECT_EQ(slotAlpha(greeter, "10"), 0);

        // Each follows its bone (taking the bone's scale, so its own 0.1 does not last).
        for (auto* skeleton : {greeter, walker}) {
            ASSERT_NE(shadowOf(skeleton), nullptr);
            EXPECT_TRUE(shadowOf(skeleton)->isFollowingBone());
            EXPECT_EQ(shadowOf(skeleton)->getLocalZOrder(), -1);
        }
        frames(1);
        for (auto [skeleton, y] :
             {std::pair{greeter, c.greeterShadowY}, std::pair{walker, c.walkerShadowY}}) {
            EXPECT_NEAR(shadowOf(skeleton)->getPositionY(), y, 1e-3);
            EXPECT_FLOAT_EQ(shadowOf(skeleton)->getRotation(), 0);
        }
        EXPECT_EQ(shadowOf(leaver), nullptr);

        // 1 s: the walker, shown, walks in for 5 s and hides at (290, y1), then waits lower.
        advance(1.0 + frame() - (now() - tOpen));
        EXPECT_TRUE(walker->isVisible());
        EXPECT_EQ(trackAnimation(walker, 0), "Walk_step_2_EB");
        EXPECT_TRUE(walker->getCurrent(0)->getLoop());
        advance(5.0 - frame());
        EXPECT_TRUE(walker->isVisible());
        frames(2);
        EXPECT_FALSE(walker->isVisible());
        EXPECT_EQ(walker->getPosition(), c.walkWait);

        // 6 s: the greeter, shown, grows to k and steps to its place over 4 s.
        EXPECT_TRUE(greeter->isVisible());
        EXPECT_EQ(trackAnimation(greeter, 0), "Walk_step_2_EB");
        advance(4.0);
        EXPECT_FLOAT_EQ(greeter->getScaleX(), c.grow);
        EXPECT_FLOAT_EQ(greeter->getScaleY(), c.grow);
        EXPECT_EQ(greeter->getPosition(), c.greeterTarget);

        // 10 s: "Hi" then "Idle" and the greeting.
        frames(1);
        EXPECT_EQ(trackAnimation(greeter, 0), "Hi");
        ASSERT_EQ(effectsOf(c.greeting).size(), 1u);
        EXPECT_NEAR(effectsOf(c.greeting)[0].time - tOpen, 10.0, 2.5 / 60);
        advance(1.1);
        EXPECT_EQ(trackAnimation(greeter, 0), "Idle");
        EXPECT_FALSE(leaver->isVisible());
    }
}

// The welcome voice from 0.5 s for 3 s; no analytics report, no level button; the room,
// the bunting, the floor balloons (rocking 1.5 s each way under the script), the table.
TEST_F(StallBuild, BuildsTheRoomTheBuntingAndTheFloorBalloons) {
    open(1);
    EXPECT_EQ(s->getLevelButton(), nullptr);
    EXPECT_TRUE(callsOf("sendScreen").empty());
    EXPECT_EQ(callsOf("mainScreenFalse").size(), 1u);
    EXPECT_TRUE(dispatcherOn());
    EXPECT_EQ(s->getTable()->getPosition(), eng::Vec2(384, 127));
    EXPECT_FALSE(s->getNozzleProbe()->isVisible());
    EXPECT_FALSE(s->getHandOverTarget()->isVisible());
    EXPECT_EQ(s->getNozzleProbe()->getColor(), eng::Color3B::RED);

    struct PennantCase {
        int n;
        const char* picture;
        eng::Vec2 at;
        float angle;
    };
    for (const PennantCase& c : {PennantCase{1, "CommonTriangle_1.png", {18, 1059}, 35},
                                 PennantCase{14, "CommonTriangle_4.png", {364, 1054}, -30},
                                 PennantCase{15, "CommonTriangle_5.png", {416, 1047}, 30},
                                 PennantCase{16, "CommonTriangle_1.png", {440, 1038}, 25},
                                 PennantCase{27, "CommonTriangle_2.png", {737, 1056}, -30}}) {
        SCOPED_TRACE("pennant " + std::to_string(c.n));
        eng::Sprite* p = s->getPennant(c.n);
        EXPECT_EQ(pictureOf(p), c.picture);
        EXPECT_EQ(p->getPosition(), c.at);
        EXPECT_FLOAT_EQ(p->getRotation(), c.angle);
        EXPECT_EQ(p->getAnchorPoint(), eng::Vec2(0.5f, 1.0f));
    }
    const eng::Vec2 floors[] = {{483, 534}, {65, 514}, {745, 538}, {74, 852}};
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(s->getFloorBalloon(k)->getPosition(), floors[k - 1]);

    // Pennant n shrinks to 0.9 R from 0.4 n + 0.3 s for 1 s, grows back for 1 s, and does
    // so again every 0.4 n + 2.3 s: the smallest scales come at 1.7 and 4.4 s for pennant 1,
    // at 12.1 s for pennant 27.
    std::vector<double> lows1, lows27;
    float prev1 = 1, prev27 = 1, dip1 = 0, dip27 = 0;
    while (now() - tOpen < 13.0) {
        frames(1);
        const float p1 = s->getPennant(1)->getScaleX(), p27 = s->getPennant(27)->getScaleX();
        if (p1 > prev1 && dip1 < 0) lows1.push_back(now() - tOpen - frame());
        if (p27 > prev27 && dip27 < 0) lows27.push_back(now() - tOpen - frame());
        dip1 = p1 - prev1, dip27 = p27 - prev27;
        prev1 = p1, prev27 = p27;
    }
    ASSERT_GE(lows1.size(), 2u);
    EXPECT_NEAR(lows1[0], 1.7, 2.5 / 60);
    EXPECT_NEAR(lows1[1], 4.4, 2.5 / 60);
    ASSERT_GE(lows27.size(), 1u);
    EXPECT_NEAR(lows27[0], 12.1, 2.5 / 60);

    const auto welcome = effectsOf("HA HA DO YOU WANT SOME COLORFUL BALLOON.mp3");
    ASSERT_EQ(welcome.size(), 1u);
    EXPECT_NEAR(welcome[0].time - tOpen, 0.5, 2.5 / 60);
    EXPECT_TRUE(welcome[0].loop);
    EXPECT_NEAR(stopTimeOf(welcome[0].id) - welcome[0].time, 3.0, 2.5 / 60);
}

// The floor balloons rock to -5 in 1.5 s and back to +5 in 1.5 s (both draws scripted 0).
TEST_F(StallBuild, FloorBalloonsRockByTheirDraws) {
    open(2);
    const double t0 = tOpen;
    double tLow = 0, tHigh = 0;
    float low = 0, high = 0;
    while (now() - t0 < 3.2) {
        frames(1);
        const float r = s->getFloorBalloon(3)->getRotation();
        if (r < low) low = r, tLow = now() - t0;
        if (r > high) high = r, tHigh = now() - t0;
    }
    EXPECT_FLOAT_EQ(low, -5);
    EXPECT_NEAR(tLow, 1.5, 2.5 / 60);
    EXPECT_FLOAT_EQ(high, 5);
    EXPECT_NEAR(tHigh, 3.0, 2.5 / 60);
}

// Before 10 s the bowls and their balloons are parked: a touch at a balloon's home finds
// nothing. The back key does nothing.
TEST_F(StallBuild, NothingCanBePickedBeforeTheStallOpens) {
    open(3);
    advance(5.0);
    EXPECT_EQ(s->getBowl(1)->getPosition(), eng::Vec2(100000, 100000));
    tapAt(s, eng::Vec2(111, 102));
    tapAt(s, eng::Vec2(290, 179));
    backKey();
    frames(1);
    EXPECT_EQ(playsOf("tap button.mp3"), 0u);
    EXPECT_FALSE(s->isBalloonHeld());
    EXPECT_EQ(director()->getNextScene(), nullptr);

    untilOpen();
    const eng::Vec2 bowls[] = {{111, 82}, {290, 159}, {474, 80}, {654, 158}};
    const eng::Vec2 homes[] = {{111, 102}, {290, 179}, {474, 100}, {654, 179}};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(s->getBowl(k)->getPosition(), bowls[k - 1]);
        EXPECT_EQ(s->getBowlBalloon(k)->getPosition(), homes[k - 1]);
        EXPECT_FALSE(s->getBowlBalloon(k)->isVisible());
    }
    // The pick hint runs from the bowls to the nozzle once shown at 10.5 s.
    EXPECT_FLOAT_EQ(s->getPickHintHand()->getScaleX(), 1.0f);
}

// The expressions by the draw (% 12), once on track 1 with "Idle" looping after; the mouse
// alone speaks on two of them.
TEST_F(StallBuild, ExpressionsFollowTheDrawAndTheMouseSpeaks) {
    const char* rows[] = {"Down",           "Happy_EB",    "Happy", "Hi",       "Hi_EB", "Left",
                          "Look_Around_EB", "Look_Around", "Right", "Smile_EB", "Smile", "Up"};
    for (int animal : {1, 2}) {
        SCOPED_TRACE("animal " + std::to_string(animal));
        open(animal);
        audio()->clearEvents();
        for (uint32_t r = 0; r < 14; ++r) {
            SCOPED_TRACE("draw " + std::to_string(r));
            eng::Random::script({r});
            s->mouseFrontExp();
            EXPECT_EQ(trackAnimation(s->getGreeter(), 1), rows[r % 12]);
            ASSERT_NE(s->getGreeter()->getCurrent(1)->getNext(), nullptr);
            EXPECT_EQ(s->getGreeter()->getCurrent(1)->getNext()->getAnimation().getName(), "Idle");
        }
        const size_t look = playsOf("Mouse_Look Around.mp3");
        const size_t smile = playsOf("Mouse_Smile.mp3");
        EXPECT_EQ(look, animal == 1 ? 1u : 0u);
        EXPECT_EQ(smile, animal == 1 ? 1u : 0u);
    }
    // From 15.5 s, every 5 s.
    const double t0 = tOpen;
    eng::Random::script({0, 0, 0});
    advance(15.5 + frame() - (now() - t0));
    EXPECT_EQ(eng::Random::scriptedLeft(), 2u);
    advance(5.0);
    EXPECT_EQ(eng::Random::scriptedLeft(), 1u);
}

// A dress entry other than 0 is logged and leaves its slots as the files have them.
TEST_F(StallBuild, ADressChoiceIsLoggedAndLeavesItsSlotsAsLoaded) {
    IsCap[1] = 1;  // the mouse's entry
    CapNo[1] = 3;
    open(1);
    EXPECT_EQ(logCount("cap 3 for the mouse is not built"), 1u);
    EXPECT_EQ(slotAlpha(s->getWalker(), "Cap"), 1);
    EXPECT_EQ(slotAlpha(s->getLeaver(), "Cap"), 1);
    EXPECT_EQ(slotAlpha(s->getGreeter(), "2"), 1);
    EXPECT_EQ(slotAlpha(s->getWalker(), "Goggle"), 0);
    EXPECT_EQ(slotAlpha(s->getGreeter(), "10"), 0);

    IsGoggles[4] = 2;  // the monkey's entry
    open(2);
    EXPECT_EQ(logCount("goggles 0 for the monkey are not built"), 1u);
    EXPECT_EQ(slotAlpha(s->getLeaver(), "Goggle"), 1);
    EXPECT_EQ(slotAlpha(s->getGreeter(), "10"), 1);
    EXPECT_EQ(slotAlpha(s->getWalker(), "Cap"), 0);
}

// An animal or a colour outside its table does nothing.
class StallProbe : public Baloon_inside_view {
  public:
    BASESCREEN_FACTORY(StallProbe)
    void set(int animal, int colour) {
        animalIndex = animal;
        chosenColour = colour;
        pumpLive = true;
        handOverLive = true;
        regrabPending = true;
    }

  protected:
    StallProbe() = default;
};

TEST_F(StallBuild, IndexesOutsideTheTablesDoNothing) {
    eng::Random::script({0, 0, 0, 0, 0, 0, 0, 0, 0});
    runScene(StallProbe::createScene());
    auto* probe = screen<StallProbe>();
    ASSERT_NE(probe, nullptr);
    const eng::Vec2 walker = probe->getWalker()->getPosition();
    for (const auto& [animal, colour] : {std::pair{0, 0}, std::pair{6, 5}, std::pair{-1, -1}}) {
        probe->set(animal, colour);
        probe->change_mouse_anim_front();
        probe->mouseFrontWalking();
        probe->mouseFrontExp();
        frames(1);
        EXPECT_FALSE(probe->getWalker()->isVisible());
        EXPECT_EQ(probe->getWalker()->getPosition(), walker);
        EXPECT_EQ(trackAnimation(probe->getGreeter(), 1), "");

        const eng::Vec2 knob = centreOf(probe->getPumpKnob());
        downAt(probe, knob);
        for (int i = 0; i < 30; ++i) moveAt(probe, eng::Vec2(knob.x + (i % 2 ? 5 : -5), knob.y));
        upAt(probe, knob);
        EXPECT_EQ(probe->getRubCount(), 0);
        EXPECT_EQ(probe->getAirLevel(), 1);
    }
}

}  // namespace
