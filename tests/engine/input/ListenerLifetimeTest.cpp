// Listeners and their nodes coming and going, also from inside the handlers.
#include "tests/engine/input/InputFixture.h"

namespace eng::testing {
namespace {

using ListenerLifetime = InputFixture;

TEST_F(ListenerLifetime, NodeRemovedInsideItsOwnBeganLivesUntilTheHandlerReturns) {
    Node* button = node(root(), "button");
    auto* l = listen(button, true);
    // Replaces the recorder's own handler, so no "button:began" line is written; the recorder's
    // move and end handlers stay and would log if they were called.
    l->onTouchBegan = [this, button](Touch*, Event*) {
        button->removeFromParent();
        AutoreleasePool::current().drain();  // nothing else may hold it now
        // Still usable: the dispatcher holds it for the length of the call.
        log().push_back(button->getName() + (button->isRunning() ? " running" : " stopped"));
        // The touch is claimed, yet the claim has no effect: the listener left together with its
        // node, so the move and the end below log nothing.
        return true;
    };
    began();
    moved();
    ended();
    EXPECT_EQ(take(), (Lines{"button stopped"}));
    // The node could not be freed inside the handler, so the pool is drained once more before live
    // nodes are counted.
    AutoreleasePool::current().drain();
    EXPECT_EQ(Node::liveNodeCount(), 1);  // only the root remains
    EXPECT_EQ(dispatcher().getListenerCount(EventListener::Type::TouchOneByOne), 0u);
}

TEST_F(ListenerLifetime, NodeRemovedInsideItsMoveGetsNoEnd) {
    Node* item = node(root(), "item");
    auto* l = listen(item, true);
    l->onTouchMoved = [this, item](Touch*, Event*) {
        log().push_back("moved");
        item->removeFromParent();
        // Touching the node here would fail if its removal had freed it; the dispatcher's hold
        // covers move handlers as well as began handlers.
        item->setPosition(1, 1);  // after its removal, still inside the handler
    };
    began();
    moved();
    // The touch is still down but its claimant is gone, so neither this move nor the end is
    // delivered.
    moved();
    ended();
    EXPECT_EQ(take(), (Lines{"item:began", "moved"}));
}

TEST_F(ListenerLifetime, ListenerRemovedByAnEarlierHandlerGetsNothing) {
    auto* victim = listen(node(root(), "victim", 0), true);
    auto* killer = listen(node(root(), "killer", 1), true);
    killer->onTouchBegan = [this, victim](Touch*, Event*) {
        log().push_back("killer:began");
        // The victim comes later in the dispatch already under way, so the dispatcher has to
        // notice the removal before it reaches it.
        dispatcher().removeEventListener(victim);
        // The touch is declined and would normally travel on to the victim, so the removal alone
        // explains its silence.
        return false;
    };
    began();
    ended();
    EXPECT_EQ(take(), (Lines{"killer:began"}));
}

TEST_F(ListenerLifetime, RemovingAClaimantDuringTheEndSkipsItsTurn) {
    Node* a = node(root(), "a", 1);
    Node* b = node(root(), "b", 0);
    auto* la = listen(a, true);
    listen(b, true);
    // Both nodes claimed the touch, and a has its turn first because of its higher z. Removing b
    // at this point takes it out while the end is still being handed round.
    la->onTouchEnded = [this, b](Touch*, Event*) {
        log().push_back("a:ended");
        b->removeFromParent();
    };
    began();
    ended();
    EXPECT_EQ(take(), (Lines{"a:began", "b:began", "a:ended"}));
}

TEST_F(ListenerLifetime, ListenerAddedDuringADispatchStartsWithTheNextEvent) {
    Node* top = node(root(), "top", 5);
    auto* adder = listen(node(root(), "adder", 1), false);
    adder->onTouchBegan = [this, top](Touch*, Event*) {
        log().push_back("adder:began");
        // The count guard adds the second listener once: it is 1 during the first touch and 2
        // during the second. Without it, each touch would register another listener on the same
        // node.
        if (dispatcher().getListenerCount(EventListener::Type::TouchOneByOne) == 1) listen(top, false);
        return false;
    };
    began(0);
    // The new listener sits at z 5, above the adder at z 1, so it leads in the second touch
    // although it was absent from the first.
    began(1);
    EXPECT_EQ(take(), (Lines{"adder:began", "top:began", "adder:began"}));
}

TEST_F(ListenerLifetime, NodeThatIsNotRunningGetsNothing) {
    Node* loose = Node::create();
    loose->setName("loose");
    // Registering for a node outside the running tree is allowed; the listener just waits.
    listen(loose, true);
    tap();
    EXPECT_TRUE(log().empty());
    root()->addChild(loose);  // enters with its parent
    // No second registration is needed: entering the tree is enough to make the waiting listener
    // active.
    tap(1);
    EXPECT_EQ(take(), (Lines{"loose:began", "loose:ended"}));
}

TEST_F(ListenerLifetime, NodeDetachedWithoutCleanupPausesItsListener) {
    Node* n = node(root(), "n");
    // The parent gives up its reference on removal, so the test holds its own until the node has
    // been added again.
    n->retain();
    listen(n, true);
    // Passing false skips the cleanup that would remove the listener. It stays registered but
    // paused, and adding the node back wakes it.
    n->removeFromParentAndCleanup(false);
    tap();
    EXPECT_TRUE(log().empty());
    root()->addChild(n);
    n->release();
    tap(1);
    EXPECT_EQ(take(), (Lines{"n:began", "n:ended"}));
}

TEST_F(ListenerLifetime, ClaimedTouchOfADetachedNodeResumesOnlyWhileItRuns) {
    Node* n = node(root(), "n");
    n->retain();
    listen(n, true);
    // The claim is made before the node is detached, and it outlives the time the node spends
    // outside the tree.
    began();
    n->removeFromParentAndCleanup(false);
    // This move is lost and not kept for later, which is why the log holds one move although two
    // were sent.
    moved();
    root()->addChild(n);
    n->release();
    moved();
    ended();
    EXPECT_EQ(take(), (Lines{"n:began", "n:moved", "n:ended"}));
}

TEST_F(ListenerLifetime, CleanupRemovesTheListenersOfTheSubtree) {
    Node* parent = node(root(), "parent");
    Node* child = node(parent, "child");
    listen(parent);
    listen(child);
    ASSERT_EQ(dispatcher().getListenerCount(EventListener::Type::TouchOneByOne), 2u);
    // The cleanup goes down the tree, so the child's listener leaves as well although only the
    // parent was removed.
    parent->removeFromParent();
    EXPECT_EQ(dispatcher().getListenerCount(EventListener::Type::TouchOneByOne), 0u);
}

TEST_F(ListenerLifetime, RecursiveRemovalForATargetReachesTheDescendants) {
    Node* parent = node(root(), "parent");
    Node* child = node(parent, "child");
    Node* other = node(root(), "other");
    listen(parent);
    listen(child);
    listen(other);
    // Without the second argument the removal covers the named node alone: three listeners become
    // two.
    dispatcher().removeEventListenersForTarget(parent);
    EXPECT_EQ(dispatcher().getListenerCount(EventListener::Type::TouchOneByOne), 2u);
    // The parent has no listener left by now, so the drop from two to one is the child's.
    dispatcher().removeEventListenersForTarget(parent, true);
    EXPECT_EQ(dispatcher().getListenerCount(EventListener::Type::TouchOneByOne), 1u);
    tap();
    EXPECT_EQ(take(), (Lines{"other:began", "other:ended"}));
}

TEST_F(ListenerLifetime, DispatcherHoldsTheListenerWhileRegistered) {
    RefPtr<EventListenerTouchOneByOne> l(EventListenerTouchOneByOne::create());
    // Drops the pool's reference from create, leaving the RefPtr as the one owner, so the counts
    // below change with registration alone.
    AutoreleasePool::current().drain();
    ASSERT_EQ(l->getReferenceCount(), 1u);
    dispatcher().addEventListenerWithFixedPriority(l.get(), 1);
    EXPECT_EQ(l->getReferenceCount(), 2u);
    EXPECT_TRUE(l->isRegistered());
    dispatcher().removeEventListener(l.get());
    EXPECT_EQ(l->getReferenceCount(), 1u);
    EXPECT_FALSE(l->isRegistered());
}

TEST_F(ListenerLifetime, HandlerMayRemoveEveryListenerAndDispatchAgain) {
    auto* a = listen(node(root(), "a", 1), true);
    listen(node(root(), "b", 0), true);
    a->onTouchBegan = [this](Touch*, Event*) {
        log().push_back("a:began");
        // This also removes the listener of the handler now running, and b, which has not had its
        // turn in the outer dispatch.
        dispatcher().removeAllEventListeners();
        AutoreleasePool::current().drain();
        // Id 9 differs from the outer touch's 0, so the nested press is a separate touch and does
        // not cancel the one being dispatched.
        began(9);  // nested dispatch with nobody listening
        return true;
    };
    began();
    ended();
    EXPECT_EQ(take(), (Lines{"a:began"}));
}

}  // namespace
}  // namespace eng::testing
