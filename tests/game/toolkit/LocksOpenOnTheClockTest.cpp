// Both sound locks open on the engine clock, not through the node that asked: a node that
// is gone with its scene cannot keep a lock closed.

#include <functional>
#include <string>

#include "SoundTestKit.h"

namespace {

using tk1::ToolkitFixture;

using LocksOpenOnTheClockTest = ToolkitFixture;

TEST_F(LocksOpenOnTheClockTest, EachLockOpensOnTimeAfterItsNodeIsDestroyed) {
    struct Channel {
        const char* name;
        std::function<void(eng::Node*, const std::string&)> request;
        double lock;
    };
    const Channel channels[] = {
        {"voice", playVocal, 2.0},
        {"rub", playRubSFX, 0.5},
    };
    for (const Channel& c : channels) {
        SCOPED_TRACE(c.name);
        audio()->clearEvents();
        eng::Layer* first = runLayerScene();
        eng::Node* asker = eng::Node::create();
        first->addChild(asker);
        const int64_t withAsker = eng::Node::liveNodeCount();
        const double t0 = now();
        c.request(asker, "first.mp3");
        ASSERT_EQ(plays().size(), 1u);

        advance(c.lock / 4);
        eng::Layer* next = runLayerScene();  // the asker's scene is replaced and freed
        EXPECT_EQ(eng::Node::liveNodeCount(), withAsker - 1);

        while (now() < t0 + c.lock - 1.5 * frame()) frames(1);
        c.request(next, "early.mp3");  // a frame before the lock's end: dropped
        EXPECT_EQ(plays().size(), 1u);
        frames(1);
        c.request(next, "next scene.mp3");
        ASSERT_EQ(plays().size(), 2u);
        EXPECT_EQ(plays()[1].file, "next scene.mp3");
        advance(c.lock + frame());
    }
}

}  // namespace
