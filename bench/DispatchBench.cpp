// Touch dispatch through 200 overlapping scene-graph listeners.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/input/EventDispatcher.h"

namespace {

using namespace eng;

constexpr int kListeners = 200;

// 200 siblings over one running root; each claims only touches on its own column, so a
// touch on the bottom one is offered to all of them.
struct Board {
    Node* root;
    std::vector<Node*> items;
    int claims = 0;

    Board() {
        root = Node::create();
        root->retain();
        root->onEnter();
        EventDispatcher* d = Director::getInstance()->getEventDispatcher();
        for (int i = 0; i < kListeners; ++i) {
            Node* n = Node::create();
            n->setTag(i);
            root->addChild(n, i % 3 - 1);
            auto* l = EventListenerTouchOneByOne::create();
            l->onTouchBegan = [n](Touch* t, Event*) { return static_cast<int>(t->getLocation().x) == n->getTag(); };
            l->onTouchEnded = [this](Touch*, Event*) { ++claims; };
            l->setSwallowTouches(true);
            d->addEventListenerWithSceneGraphPriority(l, n);
            items.push_back(n);
        }
        AutoreleasePool::current().drain();
    }
    ~Board() {
        root->onExit();
        root->cleanup();
        root->release();
        AutoreleasePool::current().drain();
        Director::destroyInstance();
        AutoreleasePool::current().drain();
    }
    // The node drawn lowest: first in the lowest z group.
    float bottomX() const { return static_cast<float>(root->getChildren().front()->getTag()); }
};

void BM_TapThrough200Listeners(benchmark::State& state) {
    Board board;
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    const Vec2 p(board.bottomX(), 10);
    for (auto _ : state) {
        d->dispatchTouch(TouchPhase::Began, 0, p, p);
        d->dispatchTouch(TouchPhase::Ended, 0, p, p);
    }
    if (board.claims != static_cast<int>(state.iterations())) state.SkipWithError("touch not claimed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TapThrough200Listeners);

// The same after every tap one node changes z: the order is taken again each time.
void BM_TapAfterReorder(benchmark::State& state) {
    Board board;
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    const Vec2 p(-5, 10);  // claimed by nobody
    int z = 0;
    for (auto _ : state) {
        board.items[100]->setLocalZOrder(z++ % 2);
        d->dispatchTouch(TouchPhase::Began, 0, p, p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TapAfterReorder);

}  // namespace
