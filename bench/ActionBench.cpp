// Cost of running actions: nodes each running an endless sequence of a move, a scale and a
// fade, stepped by the action manager alone. Reported as time per running action per frame.

#include <benchmark/benchmark.h>

#include "engine/base/Ref.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/core/actions/Actions.h"

using namespace eng;

namespace {

// A running scene of `count` nodes, each running what `make` gives; then frames of the
// action manager alone.
template <class Make>
void runNodes(benchmark::State& state, Make make) {
    const int count = int(state.range(0));
    Director::destroyInstance();
    GLView* v = GLView::create("bench");
    v->setDesignResolutionSize(768, 1024, ResolutionPolicy::EXACT_FIT);
    Director* d = Director::getInstance();
    d->setOpenGLView(v);
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    d->mainLoop();
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(make(i));
    }
    d->mainLoop();
    ActionManager* actions = d->getActionManager();
    const float dt = 1.0f / 60;
    for (auto _ : state) actions->update(dt);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_action_frame"] =
        benchmark::Counter(double(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    AutoreleasePool::current().drain();
    Director::destroyInstance();
    AutoreleasePool::current().drain();
}

void BM_RepeatForeverSequence(benchmark::State& state) {
    runNodes(state, [](int i) {
        // Staggered lengths so that the nodes cross child boundaries in different frames.
        const double len = 0.25 + 0.01 * (i % 17);
        return RepeatForever::create(Sequence::create(MoveBy::create(len, Vec2(10, 5)),
                                                      ScaleTo::create(len, 1.2f),
                                                      FadeTo::create(len, 40), nullptr));
    });
}

// The floor for comparison: one plain move per node, never finishing.
void BM_PlainMove(benchmark::State& state) {
    runNodes(state, [](int) { return MoveBy::create(1e9, Vec2(10, 5)); });
}

}  // namespace

BENCHMARK(BM_RepeatForeverSequence)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMove)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
