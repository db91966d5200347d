/*
 * Drives actions frame by frame through nodes of a running scene and checks when they are stepped,
 * how they leave and what their callbacks may do meanwhile. Each test gives ProbeAction objects to
 * a node, lets frames pass, and reads the recorded times, log entries and discard counts. Many
 * tests change the manager's state from inside a step or a discard hook, when it is in the middle
 * of its own work. The order in which nodes got their actions matters where one node observes
 * another in the same frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/CoreTestKit.h"
#include "tests/support/EngineFixture.h"

using namespace eng;
using coretest::ProbeAction;

namespace {

// The base set-up comes first because the scene is run on the engine it prepares. The node joins a
// scene that is already running, so its actions step from the next frame on.
class ActionManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionManagerTest, FirstStepHasElapsedZeroAndTheLastLandsOnOne) {
    // The test's own reference keeps the probe readable after the manager has let go of it. The
    // same holds for the other RefPtr probes here.
    RefPtr<ProbeAction> a = ProbeAction::create(0.05);  // three frames of 1/60
    node->runAction(a.get());
    EXPECT_TRUE(a->ts.empty()) << "nothing happens before the next frame";
    frames(1);
    ASSERT_EQ(a->elapsedSeen.size(), 1u);
    EXPECT_EQ(a->elapsedSeen[0], 0.0);
    EXPECT_EQ(a->ts[0], 0.0f);
    frames(2);
    EXPECT_FALSE(a->isDone());
    frames(1);
    // Four steps for three frames of duration: elapsed 0, 1/60, 2/60 and 3/60.
    ASSERT_EQ(a->ts.size(), 4u);
    EXPECT_EQ(a->ts.back(), 1.0f);
    EXPECT_TRUE(a->isDone());
    frames(3);
    EXPECT_EQ(a->ts.size(), 4u) << "a finished action is not stepped again";
}

TEST_F(ActionManagerTest, ZeroDurationFinishesInItsFirstStep) {
    RefPtr<ProbeAction> a = ProbeAction::create(0);
    node->runAction(a.get());
    frames(1);
    // With no duration there is no step at 0; the first and only step goes straight to the end
    // value.
    EXPECT_EQ(a->ts, (std::vector<float>{1.0f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// How an action leaves: completion runs the stop step, every removal the discard hook.
TEST_F(ActionManagerTest, OnlyCompletionRunsTheStopStep) {
    struct Case {
        const char* name;
        std::function<void(Node*, Action*)> remove;
        bool stops;
    };
    const std::vector<Case> cases = {
        {"completes", [](Node*, Action*) {}, true},
        {"stopAllActions", [](Node* n, Action*) { n->stopAllActions(); }, false},
        {"stopAction", [](Node* n, Action* a) { n->stopAction(a); }, false},
        {"stopActionByTag", [](Node* n, Action*) { n->stopActionByTag(7); }, false},
        {"stopAllActionsByTag", [](Node* n, Action*) { n->stopAllActionsByTag(7); }, false},
        {"cleanup", [](Node* n, Action*) { n->cleanup(); }, false},
        {"removed with clean-up", [](Node* n, Action*) { n->removeFromParent(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case has a node of its own, held here because some of the removals take it out of
        // the scene.
        RefPtr<Node> n = Node::create();
        scene->addChild(n.get());
        std::vector<std::string> log;
        RefPtr<ProbeAction> a = ProbeAction::create(0.1, &log);
        a->setTag(7);
        n->runAction(a.get());
        // After two frames only 1/60 s of the 0.1 s has elapsed, so the removal meets a running
        // action.
        frames(2);
        c.remove(n.get(), a.get());
        // Ten more frames are enough for the untouched action to complete and would expose a
        // removed one that kept running.
        frames(10);
        // Comparing the two booleans also proves that no stop was logged after a removal.
        EXPECT_EQ(log.back() == "stop", c.stops);
        EXPECT_EQ(a->discards, c.stops ? 0 : 1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST_F(ActionManagerTest, TagLookupAndRemovalTakeTheFirstMatch) {
    RefPtr<ProbeAction> a = ProbeAction::create(1);
    RefPtr<ProbeAction> b = ProbeAction::create(1);
    RefPtr<ProbeAction> c = ProbeAction::create(1);
    a->setTag(1);
    b->setTag(1);
    c->setTag(2);
    node->runAction(a.get());
    node->runAction(b.get());
    node->runAction(c.get());
    EXPECT_EQ(node->getActionByTag(1), a.get());
    // Takes only `a`, which was run first; `b` has the same tag and must stay.
    node->stopActionByTag(1);
    EXPECT_EQ(node->getActionByTag(1), b.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAllActionsByTag(1);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    EXPECT_EQ(node->getActionByTag(2), c.get());
}

TEST_F(ActionManagerTest, AnActionCountsUntilTheEndOfTheFrameInWhichItFinishes) {
    RefPtr<ProbeAction> a = ProbeAction::create(0.05);
    node->runAction(a.get());
    // A node stepped after `node` in the same frame looks at the count.
    Node* watcher = Node::create();
    scene->addChild(watcher);
    std::vector<size_t> seen;
    watcher->runAction(ProbeAction::create(10, nullptr, [&](float) { seen.push_back(node->getNumberOfRunningActions()); }));
    frames(4);
    // The last 1 comes from the fourth frame, in which the action has already completed but is
    // still counted.
    EXPECT_EQ(seen, (std::vector<size_t>{1, 1, 1, 1}));
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "gone once the frame is over";
}

TEST_F(ActionManagerTest, ActionsOfANodeThatIsNotRunningWaitUntilItEnters) {
    Node* loose = Node::create();
    RefPtr<ProbeAction> a = ProbeAction::create(0.5);
    loose->runAction(a.get());
    // Twice the action's duration passes without a step. The waiting time is not made up later:
    // the first step after entering has elapsed 0.
    frames(60);
    EXPECT_TRUE(a->ts.empty());
    EXPECT_EQ(loose->getNumberOfRunningActions(), 1u);
    scene->addChild(loose);
    frames(1);
    ASSERT_EQ(a->elapsedSeen.size(), 1u);
    EXPECT_EQ(a->elapsedSeen[0], 0.0);
}

TEST_F(ActionManagerTest, ActionRunInsideAnActionStepStartsNextFrame) {
    RefPtr<ProbeAction> inner;
    // The zero duration makes the callback run a single time, so only one inner action is created.
    RefPtr<ProbeAction> outer = ProbeAction::create(0, nullptr, [&](float) {
        inner = ProbeAction::create(1);
        node->runAction(inner.get());
    });
    node->runAction(outer.get());
    frames(1);
    ASSERT_TRUE(inner);
    // The new action was added to the node being stepped, and the running pass must not pick it
    // up.
    EXPECT_TRUE(inner->ts.empty());
    frames(1);
    EXPECT_EQ(inner->ts.size(), 1u);
}

TEST_F(ActionManagerTest, ACallbackMayStopTheActionsOfItsOwnNode) {
    std::vector<std::string> log;
    RefPtr<ProbeAction> sibling = ProbeAction::create(1, &log);
    // Runs first on the node and removes itself and the sibling behind it, before the sibling had
    // any step.
    node->runAction(ProbeAction::create(1, &log, [&](float) { node->stopAllActions(); }));
    node->runAction(sibling.get());
    frames(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(sibling->ts.empty()) << "a discarded action is not stepped later in the frame";
    EXPECT_EQ(std::count(log.begin(), log.end(), "stop"), 0);
}

TEST_F(ActionManagerTest, AnActionThatCompletedThisFrameIsNotToldOfItsRemoval) {
    std::vector<std::string> log;
    RefPtr<ProbeAction> a = ProbeAction::create(0.05, &log);
    node->runAction(a.get());
    // Stepped after `node`, in the frame in which `a` completes, while it still counts.
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(ProbeAction::create(10, nullptr, [&](float) {
        // True from the fourth frame on. At that point `a` has had its stop step but is still
        // listed, so the removal must not add a discard to it.
        if (a->isDone()) node->stopAllActions();
    }));
    frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "stop"}));
    EXPECT_EQ(a->discards, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, TheDiscardHookMayUseTheManager) {
    // Removed by its node's clean-up, the hook runs a new action on the node and asks to
    // remove the other one, which is already on its way out.
    Node* n = Node::create();
    scene->addChild(n);
    RefPtr<ProbeAction> first = ProbeAction::create(1);
    RefPtr<ProbeAction> second = ProbeAction::create(1);
    RefPtr<ProbeAction> fresh = ProbeAction::create(0.1);
    // Called in the middle of the node's clean-up. It refers to local variables, which outlive
    // every frame run by this test.
    first->onDiscard = [&] {
        n->stopAction(second.get());
        n->runAction(fresh.get());
    };
    n->runAction(first.get());
    n->runAction(second.get());
    frames(2);
    // The scene's reference goes with the removal, so the test needs its own until the node is
    // added again.
    n->retain();
    n->removeFromParent();
    // Only the action started by the hook is left; the clean-up must not sweep it away with the
    // old ones.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    scene->addChild(n);
    n->release();
    frames(10);
    EXPECT_TRUE(fresh->isDone());
    // Two steps from the two frames before the removal and none after the node came back.
    EXPECT_EQ(first->ts.size(), 2u);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, NodeRemovedInsideItsOwnActionIsSafe) {
    Node* victim = Node::create();
    scene->addChild(victim);
    // Counted with the victim already in the scene, so its end shows as one node fewer.
    const int64_t before = Node::liveNodeCount();
    int steps = 0;
    victim->runAction(ProbeAction::create(1, nullptr, [&](float) {
        ++steps;
        victim->removeFromParent();
        victim->setOpacity(10);  // still alive for the rest of the step
    }));
    frames(3);
    // The action would last 1 s, but its node is gone after the first step.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(Node::liveNodeCount(), before - 1);
}

TEST_F(ActionManagerTest, NodeReparentedInsideItsOwnActionKeepsRunningIt) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    Node* mover = Node::create();
    a->addChild(mover);
    bool moved = false;
    RefPtr<ProbeAction> act = ProbeAction::create(0.1, nullptr, [&](float) {
        // The callback runs at every step, while the move is to happen only in the first.
        if (moved) return;
        moved = true;
        // Leaving `a` gives up the parent's reference, so the node is held until `b` has taken it.
        mover->retain();
        // Passing false keeps the actions; the default removal would discard the one being
        // stepped.
        mover->removeFromParentAndCleanup(false);
        b->addChild(mover);
        mover->release();
    });
    mover->runAction(act.get());
    frames(10);
    EXPECT_EQ(mover->getParent(), b);
    EXPECT_EQ(act->ts.back(), 1.0f);
}

TEST_F(ActionManagerTest, ReplacingTheSceneInsideAnActionIsSafe) {
    auto* next = Scene::create();
    node->runAction(ProbeAction::create(0, nullptr, [&](float) { director()->replaceScene(next); }));
    // The old scene and its single node. The next scene exists before the count is taken and so
    // does not change the difference.
    const int64_t nodesOfOld = 2;
    const int64_t before = Node::liveNodeCount();
    frames(2);
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_EQ(Node::liveNodeCount(), before - nodesOfOld);
}

TEST_F(ActionManagerTest, PausedTargetsHoldTheirPlace) {
    RefPtr<ProbeAction> a = ProbeAction::create(1);
    node->runAction(a.get());
    frames(2);
    node->pause();
    frames(30);
    EXPECT_EQ(a->ts.size(), 2u);
    node->resume();
    frames(1);
    // Two frames had brought the action to 1/60 s. The 30 paused frames add nothing, so the next
    // step stands at 2/60 s.
    EXPECT_NEAR(a->getElapsed(), 2.0 / 60, 1e-6);
}

}  // namespace
