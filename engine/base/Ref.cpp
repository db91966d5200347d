/*
 * Counts live objects and defers releases: autorelease queues a reference in the single static
 * pool without changing the object's count, and drain drops it later.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <atomic>

namespace eng {

namespace {
std::atomic<int64_t> g_live{0};
}

Ref::Ref() { ++g_live; }

Ref::~Ref() { --g_live; }

int64_t Ref::liveCount() { return g_live.load(); }

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects; keep going until nothing is left.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        // Swapped out first, since a release that autoreleases would otherwise grow the vector
        // under the loop.
        batch.swap(objects_);
        for (Ref* o : batch) o->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace eng
