// Actions and timers of a node that is destroyed are dropped with it: nothing steps or calls
// into the dead node, and an action the game still holds can be run again elsewhere.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/CoreTestKit.h"
#include "tests/support/EngineFixture.h"

using namespace eng;

namespace {

class DestroyedNodeActionTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        runScene(scene);
    }
    Scene* scene = nullptr;
};

TEST_F(DestroyedNodeActionTest, RemovedWithCleanUpTheNodeGoesAndItsActionIsReleased) {
    std::vector<std::string> steps;
    RefPtr<coretest::ProbeAction> held =
        coretest::ProbeAction::create(1.0, &steps, [&](float) { steps.push_back("update"); });
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(held.get());
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick");
    frames(3);
    const int64_t withNode = Node::liveNodeCount();

    n->removeFromParent();
    frames(1);  // the pool drains: the node has no other owner
    EXPECT_EQ(Node::liveNodeCount(), withNode - 1);
    EXPECT_EQ(held->getReferenceCount(), 1u) << "only the test still holds the action";
    const size_t stepsSoFar = steps.size();
    const int ticksSoFar = ticks;
    frames(30);
    EXPECT_EQ(steps.size(), stepsSoFar);
    EXPECT_EQ(ticks, ticksSoFar);

    // The same action object starts afresh on another node.
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(held.get());
    frames(2);
    ASSERT_GE(held->elapsedSeen.size(), 2u);
    EXPECT_EQ(held->elapsedSeen[held->elapsedSeen.size() - 2], 0.0);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
}

}  // namespace
