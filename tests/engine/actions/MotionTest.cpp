// The leaf actions: where they start from, what they keep, and that they land exactly.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace eng;

namespace {

using MotionTest = ActionTest;

// Runs leaf actions on a node and samples its position, rotation, scale, opacity, colour or
// visibility at chosen times. Samples on the way allow a small tolerance, while end values are
// mostly compared exactly. Several tests change the node or the action between two at() calls to
// tell relative actions, which add to what they find, from absolute ones. Each run() restarts the
// clock that at() counts from, so times after a second run() are relative to it.
TEST_F(MotionTest, MoveByKeepsAPositionSetInBetween) {
    node()->setPosition(10, 20);
    run(MoveBy::create(1, Vec2(100, 0)));
    at(0.5);
    EXPECT_NEAR(node()->getPositionX(), 60, 0.01);
    // Goes from 60 to 85 here; the half still to come adds 50, which gives 135. An action that set
    // start plus progress would end at 110 and lose the new y.
    node()->setPosition(node()->getPositionX() + 25, 80);  // the game moves it meanwhile
    at(1.0);
    EXPECT_EQ(node()->getPosition(), Vec2(135, 80));
}

// Each action adds its own share: x is 100, y is 50 - 20 = 30. Had each written an absolute
// position, the last one would win.
TEST_F(MotionTest, MovesSideBySideAddUp) {
    run(Spawn::create(MoveBy::create(1, Vec2(100, 0)), MoveBy::create(0.5, Vec2(0, 50)),
                      JumpBy::create(1, Vec2(0, -20), 0, 2), nullptr));
    at(1.0);
    EXPECT_EQ(node()->getPosition(), Vec2(100, 30));
}

TEST_F(MotionTest, MoveToEndsOnItsTargetWhateverHappenedInBetween) {
    node()->setPosition(0.1f, 0.7f);
    run(MoveTo::create(1, Vec2(0.3f, -0.9f)));
    at(0.5);
    node()->setPosition(500, 500);
    at(1.0);
    EXPECT_EQ(node()->getPosition(), Vec2(0.3f, -0.9f));
}

TEST_F(MotionTest, JumpOfHeightZeroIsAStraightGlide) {
    node()->setPosition(0, 40);
    run(JumpBy::create(1, Vec2(120, 0), 0, 3));
    // Adding 0.1 ten times gives slightly less than 1.0, so the final sample is included; at()
    // rounds to the nearest frame and absorbs the error.
    for (double t = 0; t <= 1.0; t += 0.1) {
        at(t);
        EXPECT_EQ(node()->getPositionY(), 40) << "t = " << t;
        EXPECT_NEAR(node()->getPositionX(), 120 * t, 0.01) << "t = " << t;
    }
}

TEST_F(MotionTest, JumpsPeakHalfwayThroughEachHopAndLandExactly) {
    node()->setPosition(5, 10);
    run(JumpBy::create(1, Vec2(100, 0), 50, 2));
    // Two hops in 1 s last 0.5 s each: peaks at 0.25 and 0.75 s reach 10 + 50 = 60, and the node
    // touches down at 10 in between.
    const std::vector<std::pair<double, float>> heights = {{0.25, 60}, {0.5, 10}, {0.75, 60}};
    for (const auto& [time, y] : heights) {
        at(time);
        EXPECT_NEAR(node()->getPositionY(), y, 0.01) << "t = " << time;
    }
    at(1.0);
    EXPECT_EQ(node()->getPosition(), Vec2(105, 10));

    Node* other = Node::create();
    scene()->addChild(other);
    other->setPosition(0.1f, 0.2f);
    run(JumpTo::create(0.5, Vec2(200.3f, 10.7f), 30, 1), other);
    at(0.5);
    EXPECT_EQ(other->getPosition(), Vec2(200.3f, 10.7f));
}

TEST_F(MotionTest, BezierFollowsItsCurveAndLandsExactly) {
    node()->setPosition(10, 10);
    BezierConfig c{Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)};
    run(BezierBy::create(1, c));
    at(0.5);
    // At the midpoint the control points weigh 0.375 each and the end 0.125: x is 37.5 + 12.5 =
    // 50, y is 37.5 + 37.5 = 75, both added to the start of 10.
    EXPECT_NEAR(node()->getPositionX(), 10 + 50, 0.01);
    EXPECT_NEAR(node()->getPositionY(), 10 + 75, 0.01);
    at(1.0);
    EXPECT_EQ(node()->getPosition(), Vec2(110, 10));

    Node* other = Node::create();
    scene()->addChild(other);
    other->setPosition(3, 4);
    // For BezierTo the first point is an absolute position, so the start of (3, 4) does not enter
    // the result.
    run(BezierTo::create(0.5, BezierConfig{Vec2(-7.3f, 9.1f), Vec2(50, 50), Vec2(-50, 80)}), other);
    at(0.5);
    EXPECT_EQ(other->getPosition(), Vec2(-7.3f, 9.1f));
}

// The end is not wrapped back into one turn: from 350 to 10 turns by 20 and ends at 370. The
// starting angle is reduced first and keeps its sign: -370 becomes -10, so going to 0 turns by 10.
struct TurnCase {
    float from;
    float to;
    float turn;  // the shortest way, in (-180, 180]
    float end;   // from mod 360, plus the turn
};

class RotateToTest : public ActionTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(RotateToTest, TurnsTheShortestWay) {
    const TurnCase& c = GetParam();
    node()->setRotation(c.from);
    RotateTo* r = RotateTo::create(1, c.to);
    run(r);
    at(0.5);
    // Read after some frames, since the turn depends on the node's angle when the action starts.
    EXPECT_FLOAT_EQ(float(r->getTurn()), c.turn);
    // Half the turn is still to go: from 350 to 10 this expects 370 - 10 = 360.
    EXPECT_NEAR(node()->getRotation(), c.end - c.turn / 2, 0.01);
    at(1.0);
    EXPECT_EQ(node()->getRotation(), c.end);
}

// Half turns are ties and go the positive way: 0 to -180 turns by +180, and 180 to 0 ends at 360.
INSTANTIATE_TEST_SUITE_P(Angles, RotateToTest,
                         ::testing::Values(TurnCase{0, 360, 0, 0}, TurnCase{0, 90, 90, 90},
                                           TurnCase{10, 350, -20, -10}, TurnCase{350, 10, 20, 370},
                                           TurnCase{0, 180, 180, 180}, TurnCase{0, -180, 180, 180},
                                           TurnCase{180, 0, 180, 360}, TurnCase{370, 20, 10, 20},
                                           TurnCase{-370, 0, 10, 0}, TurnCase{720, 90, 90, 90},
                                           TurnCase{0, 725, 5, 5}, TurnCase{-90, 180, -90, -180}));

TEST_F(MotionTest, ZeroToThreeSixtyNeverMoves) {
    run(RotateTo::create(1, 360));
    // Looks at each frame, because a full spin would also finish on an angle that looks right. At
    // 60 frames a second, 62 frames reach past the end.
    for (int i = 0; i < 62; ++i) {
        frames(1);
        ASSERT_EQ(node()->getRotation(), 0);
    }
}

TEST_F(MotionTest, RotationsAboutTheXAxisLeaveThe2DRotationAlone) {
    node()->setRotation(15);
    node()->setRotation3DX(10);
    run(Sequence::create(RotateBy::create3DX(0.5, 80), RotateTo::create3DX(0.5, 350), nullptr));
    at(0.5);
    EXPECT_NEAR(node()->getRotation3DX(), 90, 1e-3);
    at(1.0);
    EXPECT_EQ(node()->getRotation3DX(), -10);  // 90 -> 350 is a turn of -100
    EXPECT_EQ(node()->getRotation(), 15);

    // RotateBy takes no shortest way: 15 + 450 = 465.
    run(RotateBy::create(1, 450));
    at(1.0);
    EXPECT_EQ(node()->getRotation(), 465);
}

TEST_F(MotionTest, ScalesPerAxisAndInstantly) {
    node()->setScale(0.5f, 1);
    // From (0.5, 1) the factors lead to (1, 3), so halfway is (0.75, 2). The ScaleTo of no length
    // then applies in the very frame in which the ScaleBy ends.
    run(Sequence::create(ScaleBy::create(1, 2, 3), ScaleTo::create(0, 0.25f, 4), nullptr));
    at(0.5);
    EXPECT_NEAR(node()->getScaleX(), 0.75, 1e-4);
    EXPECT_NEAR(node()->getScaleY(), 2, 1e-4);
    at(1.0);
    EXPECT_EQ(node()->getScaleX(), 0.25f);
    EXPECT_EQ(node()->getScaleY(), 4.0f);

    Node* other = Node::create();
    scene()->addChild(other);
    run(ScaleTo::create(0, 0.3f), other);
    frames(1);
    EXPECT_EQ(other->getScaleX(), 0.3f);
    EXPECT_EQ(other->getScaleY(), 0.3f);
}

struct FadeCase {
    std::string name;
    uint8_t from;
    std::function<Action*()> make;
    // Halfway from the starting opacity, checked to within 1 because of rounding: 100 to 255 gives
    // 177.5.
    int mid;
    uint8_t end;
};

void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << c.name;
}

class FadeTest : public ActionTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTest, FadesFromTheCurrentOpacity) {
    const FadeCase& c = GetParam();
    node()->setOpacity(c.from);
    run(c.make());
    // A FadeIn that began from 0 instead of the current opacity would show up in this first step.
    frames(1);
    EXPECT_EQ(node()->getOpacity(), c.from);
    at(0.5);
    EXPECT_NEAR(node()->getOpacity(), c.mid, 1);
    at(1.0);
    EXPECT_EQ(node()->getOpacity(), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Fades, FadeTest,
    ::testing::Values(FadeCase{"To", 100, [] { return FadeTo::create(1, 200); }, 150, 200},
                      FadeCase{"InFromPart", 100, [] { return FadeIn::create(1); }, 178, 255},
                      FadeCase{"OutFromPart", 100, [] { return FadeOut::create(1); }, 50, 0},
                      FadeCase{"ToNearlyOpaque", 150, [] { return FadeTo::create(1, 254); }, 202,
                               254},
                      FadeCase{"InWhenOpaque", 255, [] { return FadeIn::create(1); }, 255, 255}),
    [](const ::testing::TestParamInfo<FadeCase>& info) { return info.param.name; });

TEST_F(MotionTest, TintGoesFromTheCurrentColour) {
    node()->setColor(Color3B(255, 255, 255));
    run(TintTo::create(1, 0, 128, 255));
    at(0.5);
    EXPECT_NEAR(node()->getColor().r, 128, 1);
    EXPECT_NEAR(node()->getColor().g, 192, 1);
    at(1.0);
    EXPECT_EQ(node()->getColor(), Color3B(0, 128, 255));
}

TEST_F(MotionTest, SpeedScalesTheFrameStep) {
    Speed* s = Speed::create(MoveBy::create(1, Vec2(100, 0)), 2);
    run(s);
    // A quarter second at double speed is half of the move, hence 50.
    at(0.25);
    EXPECT_NEAR(node()->getPositionX(), 50, 0.01);
    // Speed 0 freezes the action without ending it, so it can pick up again later.
    s->setSpeed(0);
    at(1.0);
    EXPECT_NEAR(node()->getPositionX(), 50, 0.01);
    s->setSpeed(4);
    // The remaining half needs 0.125 s at speed 4, so the action is driven past its end and must
    // still stop at exactly 100.
    at(1.25);
    EXPECT_EQ(node()->getPositionX(), 100);
    // One more frame gives the finished action time to leave the node.
    frames(1);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(MotionTest, BlinkPutsBackTheVisibilityOnlyWhenItCompletes) {
    run(Blink::create(1, 4));
    int hiddenFrames = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        hiddenFrames += node()->isVisible() ? 0 : 1;
    }
    // Four blinks of 0.25 s are hidden for half of their time, about 30 of 60 frames; the slack
    // covers frames that fall on a boundary.
    EXPECT_NEAR(hiddenFrames, 30, 2);
    frames(1);
    EXPECT_TRUE(node()->isVisible());

    run(Blink::create(1, 4));
    at(0.05);  // the first half of a blink is hidden
    ASSERT_FALSE(node()->isVisible());
    // Stopping is not completing, so the node stays in the hidden half it was caught in.
    node()->stopAllActions();
    frames(60);
    EXPECT_FALSE(node()->isVisible());
}

}  // namespace
