// clone() gives an independent action with the same effect; reverse() undoes the action
// where that has a meaning, and is null where the start is known only once running.

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace eng;

namespace {

// Compares snapshots of a node's visible properties to check what reversed and cloned actions do.
// Each case supplies a factory, so both parameterised tests get an action that has not run. One
// test plays an action and its reverse in a single sequence and expects the starting snapshot; the
// other plays an action and its clone on twin nodes and expects equal snapshots. The last test
// runs nothing: it asks actions with an absolute target, and containers holding one, for a reverse
// and expects null.
struct State {
    Vec2 position;
    float scaleX, scaleY, rotation, rotationX;
    int opacity;
    bool visible;
};

// The braces fill State in declaration order. Several neighbouring members are floats, so a
// swapped pair would compile and compare the wrong properties.
State stateOf(const Node* n) {
    return {n->getPosition(),    n->getScaleX(),  n->getScaleY(), n->getRotation(),
            n->getRotation3DX(), n->getOpacity(), n->isVisible()};
}

// Going there and back adds and multiplies floats, so those get a tolerance; opacity and
// visibility have to match exactly.
void expectSame(const State& a, const State& b) {
    EXPECT_NEAR(a.position.x, b.position.x, 1e-3);
    EXPECT_NEAR(a.position.y, b.position.y, 1e-3);
    EXPECT_NEAR(a.scaleX, b.scaleX, 1e-5);
    EXPECT_NEAR(a.scaleY, b.scaleY, 1e-5);
    EXPECT_NEAR(a.rotation, b.rotation, 1e-3);
    EXPECT_NEAR(a.rotationX, b.rotationX, 1e-3);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.visible, b.visible);
}

struct ReverseCase {
    std::string name;
    std::function<FiniteTimeAction*()> make;
};

void PrintTo(const ReverseCase& c, std::ostream* os) {
    *os << c.name;
}

class ReverseTest : public ActionTest, public ::testing::WithParamInterface<ReverseCase> {
protected:
    // Values away from the defaults expose a reverse that resets the node instead of undoing the
    // change. Opacity has to be 0: FadeIn followed by its reverse ends at 0, so another start
    // would not come back.
    Node* freshNode() {
        Node* n = Node::create();
        n->setPosition(40, 60);
        n->setScale(0.8f, 1.25f);
        n->setRotation(30);
        n->setOpacity(0);
        scene()->addChild(n);
        return n;
    }
};

TEST_P(ReverseTest, ForwardThenReverseComesBack) {
    FiniteTimeAction* a = GetParam().make();
    FiniteTimeAction* back = a->reverse();
    // Stops here on null, which would otherwise end the argument list of Sequence::create early
    // and leave just the forward half.
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->getDuration(), a->getDuration());
    Node* n = freshNode();
    const State start = stateOf(n);
    run(Sequence::create(a, back, nullptr), n);
    // Both halves last equally long, so this is the sequence's last frame: 1.0 s for a 0.5 s move.
    // For Hide it is 0, and both halves run in the first step.
    at(2 * a->getDuration());
    expectSame(stateOf(n), start);
}

TEST_P(ReverseTest, CloneDoesTheSameOnAnotherNode) {
    FiniteTimeAction* a = GetParam().make();
    FiniteTimeAction* copy = a->clone();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, a);
    Node* one = freshNode();
    Node* two = freshNode();
    run(a, one);
    // No frame passes between the two run() calls, so the nodes start together and one at() serves
    // both.
    run(copy, two);
    at(a->getDuration());
    expectSame(stateOf(two), stateOf(one));
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ReverseTest,
    ::testing::Values(
        ReverseCase{"MoveBy", [] { return MoveBy::create(0.5, Vec2(30, -20)); }},
        ReverseCase{"JumpBy", [] { return JumpBy::create(0.5, Vec2(30, 5), 40, 3); }},
        ReverseCase{"BezierBy",
                    [] {
                        // The end point comes first, then the two control points, all relative to
                        // the start.
                        return BezierBy::create(
                            0.5, BezierConfig{Vec2(90, 10), Vec2(0, 60), Vec2(70, -40)});
                    }},
        ReverseCase{"ScaleBy", [] { return ScaleBy::create(0.5, 2, 0.5f); }},
        ReverseCase{"RotateBy", [] { return RotateBy::create(0.5, 200); }},
        ReverseCase{"RotateBy3DX", [] { return RotateBy::create3DX(0.5, 45); }},
        ReverseCase{"FadeInThenOut", [] { return FadeIn::create(0.5); }},
        ReverseCase{"Hide", [] { return Hide::create(); }},
        ReverseCase{"ToggleVisibility", [] { return ToggleVisibility::create(); }},
        ReverseCase{"Sequence",
                    [] {
                        // Lasts 0.2 + 0.1 + 0.2 = 0.5 s; the threefold scale has to be undone by a
                        // third.
                        return Sequence::create(MoveBy::create(0.2, Vec2(10, 0)),
                                                DelayTime::create(0.1), ScaleBy::create(0.2, 3),
                                                nullptr);
                    }},
        ReverseCase{"SpawnOfUnequalBranches",
                    [] {
                        // The branches last 0.5 s and 0.2 s, so the reverse has to keep the full
                        // 0.5 s although one branch is shorter.
                        return Spawn::create(MoveBy::create(0.5, Vec2(10, 0)),
                                             RotateBy::create(0.2, 90), nullptr);
                    }},
        ReverseCase{"Repeat", [] { return Repeat::create(MoveBy::create(0.1, Vec2(5, 5)), 4); }},
        ReverseCase{"Eased", [] { return EaseBackIn::create(MoveBy::create(0.5, Vec2(0, 50))); }},
        ReverseCase{"RateEased",
                    [] { return EaseInOut::create(RotateBy::create(0.5, -70), 2.5f); }}),
    [](const ::testing::TestParamInfo<ReverseCase>& info) { return info.param.name; });

using NoReverseTest = ActionTest;

// One child without a reverse is enough to leave its container without one: the first Sequence
// holds a reversible MoveBy and still gives null, not a half reverse.
TEST_F(NoReverseTest, ToActionsAndWhatHoldsThemHaveNone) {
    const FiniteTimeAction* none[] = {
        MoveTo::create(1, Vec2(1, 1)),
        JumpTo::create(1, Vec2(1, 1), 5, 1),
        BezierTo::create(1, BezierConfig{}),
        ScaleTo::create(1, 2),
        RotateTo::create(1, 90),
        FadeTo::create(1, 10),
        TintTo::create(1, Color3B::RED),
        Sequence::create(MoveBy::create(1, Vec2(1, 0)), MoveTo::create(1, Vec2()), nullptr),
        Spawn::create(MoveTo::create(1, Vec2()), nullptr),
        Repeat::create(ScaleTo::create(1, 2), 2),
        EaseSineOut::create(RotateTo::create(1, 3)),
    };
    for (const FiniteTimeAction* a : none) EXPECT_EQ(a->reverse(), nullptr);
    // Their copies still work.
    for (const FiniteTimeAction* a : none) EXPECT_NE(a->clone(), nullptr);
}

}  // namespace
