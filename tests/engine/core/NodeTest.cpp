/*
 * Checks the node tree: child order and lookup, refused adds, lifecycle calls, transforms, drawing
 * order, cascading colour and node lifetime. Most tests build a small tree and read results at
 * once, since ordering, transforms and enter or exit calls take effect immediately; the timer and
 * action checks need a running scene and frames. Lifecycle and drawing are observed through nodes
 * that append their names to a list, so whole sequences can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/draw/Renderer.h"
#include "tests/engine/core/CoreTestKit.h"
#include "tests/support/EngineFixture.h"

using namespace eng;

namespace {

class NodeTest : public EngineFixture {
protected:
    std::vector<std::string> log;
};

// Lists children in the parent's own order, with the tags serving as their identities.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* c : parent->getChildren()) tags.push_back(c->getTag());
    return tags;
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
    Node* parent = Node::create();
    const int zs[] = {0, -1, 5, 0, -1, 5, 2};
    // The tag is the order of arrival. Sorted by z this gives -1: 1 and 4, 0: 0 and 3, 2: 6, 5: 2
    // and 5, with ties kept in arrival order.
    for (int i = 0; i < 7; ++i) parent->addChild(Node::create(), zs[i], i);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 4, 0, 3, 6, 2, 5}));

    // A new z puts the child last among its new equals.
    parent->getChildByTag(0)->setLocalZOrder(2);
    // Child 0 now stands behind 6, which already had z 2, although 0 was added first: changing z
    // counts as a new arrival.
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 4, 3, 6, 0, 2, 5}));

    // Without a z argument the child keeps its own.
    Node* own = Node::create();
    own->setLocalZOrder(-1);
    parent->addChild(own, -1, 9);
    Node* implicit = Node::create();
    implicit->setLocalZOrder(3);
    implicit->setTag(10);
    // Its z of 3 puts it between the children at 2 and those at 5, and it keeps the tag it was
    // given beforehand.
    parent->addChild(implicit);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 4, 9, 3, 6, 0, 10, 2, 5}));
}

TEST_F(NodeTest, AddChildRefusesNodesThatCannotBeAdded) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child, 0, 1);
    clearLog();

    struct Case {
        const char* name;
        Node* parent;
        Node* child;
    };
    // Adding a below its own child would close a loop in the tree, so walks up or down it would
    // not end.
    const std::vector<Case> cases = {
        {"already has a parent", b, child},
        {"already a child of the same parent", a, child},
        {"itself", a, a},
        {"its own ancestor", child, a},
        {"null", a, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = c.parent->getChildrenCount();
        // The z and tag differ from the child's 0 and 1, so a refusal that had already stored
        // either would show in the checks below.
        c.parent->addChild(c.child, 4, 2);
        EXPECT_EQ(c.parent->getChildrenCount(), before);
    }
    // One error line for each refused add. The log was cleared after the valid add, so nothing
    // else is counted.
    EXPECT_EQ(logLines().size(), cases.size());
    for (const LogLine& l : logLines()) EXPECT_EQ(l.priority, LogPriority::Error);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(child->getTag(), 1) << "a refused add changes nothing";
    EXPECT_EQ(child->getLocalZOrder(), 0);
}

TEST_F(NodeTest, LookupAndRemovalByTagTakeTheFirstMatch) {
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    first->setName("x");
    second->setName("x");
    parent->addChild(first, 0, 7);
    parent->addChild(second, 0, 7);
    EXPECT_EQ(parent->getChildByTag(7), first);
    EXPECT_EQ(parent->getChildByName("x"), first);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    // Removes one child only; the second node with the same tag becomes the first match.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(parent->getChildByTag(7), second);
    EXPECT_EQ(Node::create()->getTag(), Node::INVALID_TAG);
}

TEST_F(NodeTest, RemovalWithoutCleanupKeepsActionsAndTimers) {
    Scene* scene = Scene::create();
    runScene(scene);
    for (bool cleanup : {false, true}) {
        SCOPED_TRACE(cleanup ? "with clean-up" : "without clean-up");
        // The test's own references keep the node and its action alive while they are off the
        // scene and the pool drains.
        RefPtr<Node> n = Node::create();
        scene->addChild(n.get());
        RefPtr<coretest::ProbeAction> a = coretest::ProbeAction::create(10);
        n->runAction(a.get());
        int ticks = 0;
        n->schedule([&](float) { ++ticks; }, "tick");
        frames(2);
        n->removeFromParentAndCleanup(cleanup);
        EXPECT_FALSE(n->isRunning());
        frames(5);
        EXPECT_EQ(ticks, 2) << "nothing advances off the scene";
        scene->addChild(n.get());
        frames(3);
        // Kept timers go on where they stopped: 2 ticks before removal plus 3 after the return
        // make 5. With clean-up they are gone and the count stays at 2. The action's updates
        // follow the same sums.
        EXPECT_EQ(ticks, cleanup ? 2 : 5);
        EXPECT_EQ(a->ts.size(), cleanup ? 2u : 5u);
        EXPECT_EQ(n->getNumberOfRunningActions(), cleanup ? 0u : 1u);
        // The timer writes to this round's counter by reference, so the node has to leave the
        // scene before the round ends.
        n->removeFromParent();
    }
}

struct PointCase {
    const char* name;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation, rotation3DX;
    Vec2 local, expectedParent;
};

// A point is taken relative to the anchor, scaled, rotated and then moved to the position. In the
// anchored scale case (40, 20) less the anchor (20, 10) is (20, 10), scaled to (40, 30), placed at
// (140, 130). In the scaled rotation case (1, 0) becomes (2, 0), turns clockwise to (0, -2) and
// lands at (5, 3).
TEST_F(NodeTest, NodeToParentTransformPlacesContentPoints) {
    const std::vector<PointCase> cases = {
        {"plain offset", {10, 20}, {0, 0}, {4, 4}, 1, 1, 0, 0, {1, 2}, {11, 22}},
        {"anchor in points of the size", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, 0, {0, 0}, {80, 90}},
        {"scale about the anchor", {100, 100}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, 0, {40, 20}, {140, 130}},
        {"rotation is clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, 0, {1, 0}, {0, -1}},
        {"rotation after scale", {5, 5}, {0, 0}, {10, 10}, 2, 1, 90, 0, {1, 0}, {5, 3}},
        {"x-axis rotation is a vertical cos scale", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, 60, {4, 4}, {4, 2}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        n->setRotation3DX(c.rotation3DX);
        Vec2 p = n->getNodeToParentTransform().apply(c.local);
        EXPECT_NEAR(p.x, c.expectedParent.x, 1e-4);
        EXPECT_NEAR(p.y, c.expectedParent.y, 1e-4);
    }
}

TEST_F(NodeTest, ScaleGetterAndSetter) {
    Node* n = Node::create();
    n->setScale(2);
    EXPECT_EQ(n->getScaleX(), 2);
    EXPECT_EQ(n->getScaleY(), 2);
    n->setScaleY(0.5f);
    // With unequal scales the uniform getter can't describe the node, so callers who need Y must
    // ask for it.
    EXPECT_EQ(n->getScale(), 2) << "the uniform getter returns X";
    n->setOpacity(254);
    EXPECT_EQ(n->getOpacity(), 254);
}

TEST_F(NodeTest, LayersAndScenesPivotAboutTheWindowCentre) {
    Layer* layer = Layer::create();
    Scene* scene = Scene::create();
    for (Node* n : {static_cast<Node*>(layer), static_cast<Node*>(scene)}) {
        EXPECT_EQ(n->getContentSize(), Size(768, 1024));
        EXPECT_EQ(n->getAnchorPoint(), Vec2(0.5f, 0.5f));
        // The position places the bottom-left corner.
        EXPECT_EQ(n->getNodeToParentTransform().apply(Vec2(0, 0)), Vec2(0, 0));
        n->setScaleY(0.8f);
        Vec2 p = n->getNodeToParentTransform().apply(Vec2(100, 1064.4f));
        // Scaling leaves the window's middle fixed: 512 + (1064.4 - 512) * 0.8 = 953.92. The
        // middle itself, y = 512, doesn't move.
        EXPECT_NEAR(p.y, 953.92f, 1e-3);
        EXPECT_NEAR(p.x, 100, 1e-4);
        EXPECT_NEAR(n->getNodeToParentTransform().apply(Vec2(0, 512)).y, 512, 1e-4);
    }
    // Back to full scale first: at 0.8 the bottom edge would sit 102.4 higher, and the corner
    // would no longer equal the position.
    layer->setScaleY(1);
    layer->setPosition(10, 20);
    EXPECT_EQ(layer->getNodeToParentTransform().apply(Vec2(0, 0)), Vec2(10, 20));
}

TEST_F(NodeTest, BoundingBoxAndSpaceConversions) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(5, 5);
    child->setRotation(90);
    parent->addChild(child);

    // The box is in the parent's space and ignores the parent's own scale. The 10x20 child turned
    // by 90 degrees covers 20x10 around (5, 5), so x runs from -5 to 15 and y from 0 to 10.
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), -5, 1e-4);
    EXPECT_NEAR(box.getMinY(), 0, 1e-4);
    EXPECT_NEAR(box.size.width, 20, 1e-4);
    EXPECT_NEAR(box.size.height, 10, 1e-4);

    Vec2 world = child->convertToWorldSpace(Vec2(5, 10));  // the child's centre
    // The centre is at (5, 5) in the parent, doubled and then offset by (100, 200): (110, 210).
    // Turning about the centre doesn't move it.
    EXPECT_NEAR(world.x, 110, 1e-4);
    EXPECT_NEAR(world.y, 210, 1e-4);
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
    // The AR variants measure from the anchor point, so the centre is (0, 0) here and (5, 10) in
    // the plain version.
    Vec2 ar = child->convertToNodeSpaceAR(world);
    EXPECT_NEAR(ar.x, 0, 1e-4);
    EXPECT_NEAR(ar.y, 0, 1e-4);
    Vec2 w2 = child->convertToWorldSpaceAR(Vec2(0, 0));
    EXPECT_NEAR(w2.x, 110, 1e-4);
    EXPECT_NEAR(w2.y, 210, 1e-4);
}

TEST_F(NodeTest, RunningBetweenEnterAndExitWithChildrenFollowing) {
    using coretest::RecordingNode;
    Scene* scene = Scene::create();
    runScene(scene);
    auto* parent = RecordingNode::create("p", &log);
    auto* child = RecordingNode::create("c", &log);
    parent->addChild(child);
    // Having a parent is not enough: the child runs only once the parent is itself in a running
    // scene.
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    // The recorder notes entering after the base (children first) and exits before it.
    EXPECT_EQ(log, (std::vector<std::string>{"c.enter", "p.enter", "c.enterDone", "p.enterDone"}));

    log.clear();
    auto* late = RecordingNode::create("l", &log);
    parent->addChild(late);
    // Joining a parent that is already running gives both enter calls within addChild, and the
    // siblings are not notified again.
    EXPECT_EQ(log, (std::vector<std::string>{"l.enter", "l.enterDone"}));

    log.clear();
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    // Each phase passes through the whole subtree before the next begins, so every node has exited
    // before the first is cleaned up.
    EXPECT_EQ(log, (std::vector<std::string>{"p.exitStart", "c.exitStart", "l.exitStart", "p.exit", "c.exit", "l.exit",
                                             "p.cleanup", "c.cleanup", "l.cleanup"}));
}

// Draws record their order instead of pixels.
class DrawProbe : public Node {
public:
    static DrawProbe* create(std::vector<std::string>* order, const std::string& name) {
        auto* d = new DrawProbe();
        d->order_ = order;
        d->setName(name);
        d->autorelease();
        return d;
    }
    // The target and transform are ignored; only the moment of the call matters.
    void draw(Renderer&, const AffineTransform&) override { order_->push_back(getName()); }

private:
    std::vector<std::string>* order_ = nullptr;
};

TEST_F(NodeTest, VisitDrawsNegativeZChildrenFirstAndSkipsInvisibleSubtrees) {
    std::vector<std::string> order;
    auto* root = DrawProbe::create(&order, "root");
    root->addChild(DrawProbe::create(&order, "front"), 1);
    root->addChild(DrawProbe::create(&order, "zero"), 0);
    root->addChild(DrawProbe::create(&order, "back"), -1);
    auto* hidden = DrawProbe::create(&order, "hidden");
    // This child is visible in its own right, so its absence from the list shows that the whole
    // subtree is skipped.
    hidden->addChild(DrawProbe::create(&order, "hiddenChild"));
    hidden->setVisible(false);
    root->addChild(hidden, 2);
    Renderer target(4, 4);
    root->visit(target, AffineTransform::IDENTITY);
    // A node draws itself between its negative-z children and the rest, which is why root comes
    // after "back" even though "back" is its child.
    EXPECT_EQ(order, (std::vector<std::string>{"back", "root", "zero", "front"}));

    // Without arguments it draws into the current target only.
    order.clear();
    root->visit();
    EXPECT_TRUE(order.empty());
    // The current target is a pointer to this local renderer, so it is popped before the test
    // returns.
    Renderer::pushCurrent(&target);
    root->visit();
    Renderer::popCurrent();
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(0, 255, 255));
    child->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    // Switched on after the child exists and both have their values, so enabling has to refresh
    // the child's displayed values at once.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // Integer arithmetic: 25600 / 255 gives 100. The child's own opacity stays at 200, so the
    // parent's share can be worked out afresh.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(0, 255, 255));
    EXPECT_EQ(child->getOpacity(), 200);
}

TEST_F(NodeTest, LiveNodeCountFollowsTheTree) {
    const int64_t base = Node::liveNodeCount();
    {
        RefPtr<Node> root = Node::create();
        for (int i = 0; i < 3; ++i) root->addChild(Node::create());
        // Drops the pool's references, leaving the root held by the RefPtr and the three children
        // by the root: four live nodes. Without the drain the pool would keep them alive past the
        // inner block and the last count would be too high.
        AutoreleasePool::current().drain();
        EXPECT_EQ(Node::liveNodeCount(), base + 4);
    }
    EXPECT_EQ(Node::liveNodeCount(), base);
}

}  // namespace
