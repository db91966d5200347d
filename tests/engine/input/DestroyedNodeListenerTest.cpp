// A listener whose node is destroyed goes with it: nothing is offered to a dead node, also
// when the node dies in the middle of a touch or of a dispatch.
#include "tests/engine/input/InputFixture.h"

namespace eng::testing {
namespace {

using DestroyedNodeListener = InputFixture;

size_t touchListeners(EventDispatcher& d) {
    return d.getListenerCount(EventListener::Type::TouchOneByOne);
}

TEST_F(DestroyedNodeListener, NodeThatNeverRanTakesItsListenerWithIt) {
    Node* loose = Node::create();
    loose->setName("loose");
    listen(loose, true);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode, Event*) { log().push_back("key"); };
    dispatcher().addEventListenerWithSceneGraphPriority(keys, loose);
    AutoreleasePool::current().drain();  // frees the node: nothing else held it

    EXPECT_EQ(Node::liveNodeCount(), 1);  // the root
    EXPECT_EQ(touchListeners(dispatcher()), 0u);
    EXPECT_EQ(dispatcher().getListenerCount(EventListener::Type::Keyboard), 0u);
    tap();
    dispatcher().dispatchKey(KeyCode::KEY_BACK, false);
    EXPECT_TRUE(log().empty());
}

// The node holding a claimed touch is taken off without clean-up and then freed: the rest
// of that touch reaches nobody, and the next touch works for the others.
TEST_F(DestroyedNodeListener, ClaimantFreedMidTouchGetsNothingMore) {
    Node* holder = node(root(), "holder", 1);
    listen(node(root(), "other", 0), true);
    listen(holder, true);
    holder->retain();
    began();
    holder->removeFromParentAndCleanup(false);
    AutoreleasePool::current().drain();
    holder->release();  // the last reference
    ASSERT_EQ(Node::liveNodeCount(), 2);

    moved();
    ended();
    tap(1);
    EXPECT_EQ(take(), (Lines{"holder:began", "other:began", "other:moved", "other:ended",
                             "other:began", "other:ended"}));
    EXPECT_EQ(touchListeners(dispatcher()), 1u);
}

// A handler frees a node lower in the offer order before its turn comes.
TEST_F(DestroyedNodeListener, NodeFreedByAnEarlierHandlerIsSkipped) {
    Node* victim = node(root(), "victim", 0);
    victim->retain();
    listen(victim, true);
    auto* killer = listen(node(root(), "killer", 1), false);
    killer->onTouchBegan = [this, victim](Touch*, Event*) {
        log().push_back("killer:began");
        victim->removeFromParentAndCleanup(false);
        AutoreleasePool::current().drain();
        victim->release();  // freed here, in the middle of the offer
        return false;
    };
    began();
    ended();
    EXPECT_EQ(take(), (Lines{"killer:began"}));
    EXPECT_EQ(Node::liveNodeCount(), 2);
}

}  // namespace
}  // namespace eng::testing
