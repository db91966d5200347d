// Cost of the frame loop and of the scene graph's objects.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/image/TextureCache.h"

using namespace eng;

namespace {

// Moves its target a little each frame, forever.
class Drift : public ActionInterval {
public:
    // The returned action is autoreleased, so it must be given to a node or retained before the
    // pool is next drained.
    static Drift* create() {
        auto* d = new Drift();
        // With a length of 1e9 s the action doesn't end during a run. At 60 frames a second t
        // grows by about 1.7e-11 a frame, so the position is written every time while the node
        // hardly moves.
        d->initWithDuration(1e9);
        d->autorelease();
        return d;
    }
    void update(float t) override { getTarget()->setPositionX(t); }
};

// Destroying the director first clears what an earlier benchmark left, and the fixed seed gives
// each run the same random numbers. The view has to be set before a scene is run.
void startDirector() {
    Director::destroyInstance();
    Random::seed(1);
    GLView* v = GLView::create("bench");
    v->setDesignResolutionSize(768, 1024, ResolutionPolicy::EXACT_FIT);
    Director::getInstance()->setOpenGLView(v);
}

// The first drain frees autoreleased objects while the director still exists; the second takes
// whatever its teardown autoreleased. The texture cache goes last, after the nodes that may use
// its textures.
void stopDirector() {
    AutoreleasePool::current().drain();
    Director::destroyInstance();
    AutoreleasePool::current().drain();
    TextureCache::destroyInstance();
}

// One frame of 300 nodes, each with a running action and a repeating timer; nothing drawn.
void BM_FrameOf300Nodes(benchmark::State& state) {
    startDirector();
    Director* d = Director::getInstance();
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    d->mainLoop();
    for (int i = 0; i < 300; ++i) {
        Node* n = Node::create();
        scene->addChild(n, i % 7);
        n->runAction(Drift::create());
        n->schedule([n](float) { n->setRotation(n->getRotation() + 1); }, 0.0, "spin");
    }
    // One untimed frame with the nodes in place keeps their first-frame work out of the
    // measurement.
    d->mainLoop();
    for (auto _ : state) d->mainLoop();
    state.SetLabel("target <= 50 us per frame");
    stopDirector();
}
BENCHMARK(BM_FrameOf300Nodes)->Unit(benchmark::kMicrosecond);

size_t heapInUse() { return mallinfo2().uordblks; }

template <class Make>
void bytesPer(benchmark::State& state, Make make) {
    startDirector();
    const int count = 10000;
    std::vector<Node*> nodes;
    // Reserved before the first heap reading, so the array's growth isn't counted as node memory;
    // clear() keeps the capacity for later passes.
    nodes.reserve(count);
    double perNode = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        for (int i = 0; i < count; ++i) {
            Node* n = make();
            n->retain();
            nodes.push_back(n);
        }
        // The pool's references go before the second reading, leaving each node alive on the
        // retain above. A growth of 3,200,000 bytes would give 320 per node.
        AutoreleasePool::current().drain();
        perNode = double(heapInUse() - before) / count;
        for (Node* n : nodes) n->release();
        nodes.clear();
    }
    state.counters["bytes_per_node"] = perNode;
    state.SetLabel("target < 400 bytes");
    stopDirector();
}

void BM_BytesPerNode(benchmark::State& state) {
    bytesPer(state, [] { return Node::create(); });
}
// Each pass overwrites the figure, so the last of the three is reported, with one-off allocations
// of the first already in its baseline.
BENCHMARK(BM_BytesPerNode)->Iterations(3);

void BM_BytesPerSprite(benchmark::State& state) {
    bytesPer(state, [] { return static_cast<Node*>(Sprite::create()); });
}
BENCHMARK(BM_BytesPerSprite)->Iterations(3);

}  // namespace
