// Cost of running actions: nodes each running an endless sequence of a move, a scale and a
// fade, stepped by the action manager alone. Reported as time per running action per frame,
// beside a flat-array loop that does the same arithmetic for the same number of nodes (the
// floor that the node graph, the virtual calls and the scattered memory are measured
// against) and the ratio of the two.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/core/actions/Actions.h"

using namespace eng;

namespace {

// The state of one node and its action, side by side in one array.
struct FlatNode {
    float x = 0, y = 0, scale = 1;
    uint8_t opacity = 255;
    // The running action: its length per child, the time into the cycle, the child being
    // run, its progress so far and what it started from.
    double len = 1, elapsed = 0;
    int child = -1;
    float done = 0, fromScale = 1;
    uint8_t fromOpacity = 255;
};

// One frame of the repeat-forever sequence (move by (10, 5), scale to 1.2, fade to 40, each
// `len` long) on every node: a child that ends is brought to its end value, the next one
// starts from the node's values as they are then.
void stepSequences(std::vector<FlatNode>& nodes, double dt) {
    for (FlatNode& n : nodes) {
        n.elapsed += dt;
        const double cycle = 3 * n.len;
        for (;;) {
            const int child = n.elapsed >= cycle ? 3 : int(n.elapsed / n.len);
            if (child != n.child && n.child >= 0) {
                // The child that was running ends on its end value.
                if (n.child == 0) {
                    n.x += 10 * (1 - n.done);
                    n.y += 5 * (1 - n.done);
                } else if (n.child == 1) {
                    n.scale = 1.2f;
                } else {
                    n.opacity = 40;
                }
            }
            if (child == 3) {
                n.elapsed -= cycle;
                n.child = -1;
                continue;
            }
            if (child != n.child) {
                n.child = child;
                n.done = 0;
                n.fromScale = n.scale;
                n.fromOpacity = n.opacity;
            }
            break;
        }
        const float t = float((n.elapsed - n.child * n.len) / n.len);
        if (n.child == 0) {
            n.x += 10 * (t - n.done);
            n.y += 5 * (t - n.done);
        } else if (n.child == 1) {
            n.scale = n.fromScale + (1.2f - n.fromScale) * t;
        } else {
            n.opacity = uint8_t(float(n.fromOpacity) + (40.0f - float(n.fromOpacity)) * t);
        }
        n.done = t;
    }
}

// One frame of a plain endless move by (10, 5) over 1e9 s on every node.
void stepMoves(std::vector<FlatNode>& nodes, double dt) {
    for (FlatNode& n : nodes) {
        n.elapsed += dt;
        const float t = float(n.elapsed / 1e9);
        n.x += 10 * (t - n.done);
        n.y += 5 * (t - n.done);
        n.done = t;
    }
}

// The same number of frames of the flat loop, from fresh nodes; seconds taken.
template <class Step>
double timeFlatLoop(int count, double lengthOf(int), benchmark::IterationCount frames, Step step) {
    std::vector<FlatNode> nodes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) nodes[size_t(i)].len = lengthOf(i);
    const auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount f = 0; f < frames; ++f) {
        step(nodes, 1.0 / 60);
        benchmark::ClobberMemory();
    }
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(nodes.data());
    return std::chrono::duration<double>(end - start).count();
}

// A running scene of `count` nodes, each running what `make` gives; then frames of the
// action manager alone.
template <class Make, class Step>
void runNodes(benchmark::State& state, Make make, double lengthOf(int), Step flatStep) {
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
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) actions->update(dt);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_action_frame"] =
        benchmark::Counter(double(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // In the same run: the flat loop over as many frames, and how many times it is faster.
    const double flatSeconds = timeFlatLoop(count, lengthOf, state.iterations(), flatStep);
    state.counters["flat_ns_per_node_frame"] =
        flatSeconds * 1e9 / (double(state.iterations()) * count);
    state.counters["ratio"] = flatSeconds > 0 ? seconds / flatSeconds : 0;
    AutoreleasePool::current().drain();
    Director::destroyInstance();
    AutoreleasePool::current().drain();
}

// Staggered lengths so that the nodes cross child boundaries in different frames.
double sequenceLength(int i) {
    return 0.25 + 0.01 * (i % 17);
}

double moveLength(int) {
    return 1e9;
}

void BM_RepeatForeverSequence(benchmark::State& state) {
    runNodes(
        state,
        [](int i) {
            const double len = sequenceLength(i);
            return RepeatForever::create(Sequence::create(MoveBy::create(len, Vec2(10, 5)),
                                                          ScaleTo::create(len, 1.2f),
                                                          FadeTo::create(len, 40), nullptr));
        },
        sequenceLength, stepSequences);
}

// The floor for comparison: one plain move per node, never finishing.
void BM_PlainMove(benchmark::State& state) {
    runNodes(
        state, [](int) { return MoveBy::create(1e9, Vec2(10, 5)); }, moveLength, stepMoves);
}

}  // namespace

BENCHMARK(BM_RepeatForeverSequence)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMove)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
