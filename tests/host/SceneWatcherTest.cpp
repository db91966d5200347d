#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/render/ProgressTimer.h"
#include "host/SceneWatcher.h"

// Every node a scene's tree keeps alive is counted: its tree and a progress timer's sprite, which
// the timer holds outside the tree.
TEST(SceneWatcherTest, TheCountHoldsEveryNodeTheSceneKeepsAlive) {
    const int64_t before = eng::Node::liveNodeCount();
    {
        eng::RefPtr<eng::Node> scene(eng::Node::create());
        eng::Node* frame = eng::Sprite::create();
        scene->addChild(frame);
        frame->addChild(eng::ProgressTimer::create(eng::Sprite::create()));
        scene->addChild(eng::Node::create());
        eng::AutoreleasePool::current().drain();
        EXPECT_EQ(SceneWatcher::countNodes(scene.get()), 5);
        EXPECT_EQ(eng::Node::liveNodeCount() - before, 5);
    }
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(eng::Node::liveNodeCount(), before);
}
