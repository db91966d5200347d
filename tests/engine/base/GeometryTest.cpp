/*
 * Checks small building blocks of the engine one at a time: rectangle containment, affine
 * transforms, the seeded random source and the autorelease pool. The random source, the pool and
 * the live object count are shared by the whole program. The random tests therefore seed before
 * they draw, and the pool test compares counts with the one it started from.
 */
#include <gtest/gtest.h>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"

using namespace eng;

// A rectangle without width or height contains nothing, not even a point on its edge such as (0,
// 5) in a 0x10 rectangle.
TEST(Rect, ContainmentCountsEdgesAndRefusesZeroSize) {
    struct Case {
        Rect rect;
        Vec2 point;
        bool inside;
    } cases[] = {
        {{0, 0, 10, 10}, {0, 0}, true},      {{0, 0, 10, 10}, {10, 10}, true},
        {{0, 0, 10, 10}, {5, 10.01f}, false}, {{0, 0, 0, 10}, {0, 5}, false},
        {{0, 0, 10, 0}, {5, 0}, false},      {{-5, -5, 10, 10}, {-5, 5}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.containsPoint(c.point), c.inside)
            << c.rect.origin.x << "," << c.rect.origin.y << " " << c.rect.size.width << "x"
            << c.rect.size.height << " point " << c.point.x << "," << c.point.y;
    }
}

TEST(AffineTransform, ConcatAppliesRightFirstAndInvertUndoes) {
    // The scale is applied first: (1, 1) becomes (2, 3) and then (12, 23). The other order would
    // give (22, 63).
    AffineTransform t = AffineTransform::translation(10, 20).concat(AffineTransform::scale(2, 3));
    Vec2 p = t.apply(Vec2{1, 1});
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 23);
    Vec2 back = t.invert().apply(p);
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 1);
}

TEST(Random, SeedRepeatsTheSequence) {
    Random::seed(42);
    uint32_t a = eng::arc4random(), b = eng::arc4random();
    int c = eng::rand();
    Random::seed(42);
    EXPECT_EQ(eng::arc4random(), a);
    EXPECT_EQ(eng::arc4random(), b);
    EXPECT_EQ(eng::rand(), c);
    for (int i = 0; i < 1000; ++i) EXPECT_LT(eng::arc4random_uniform(7), 7u);
}

// Scripted values come first, through every source, then the seeded sequence resumes
// unshifted; a new seed drops an unused script.
TEST(Random, AScriptComesFirstThenTheSeededSequence) {
    // The same seed is drawn from once without a script, to learn what must follow after the
    // script is used up.
    Random::seed(7);
    const uint32_t a = eng::arc4random(), b = eng::arc4random();
    Random::seed(7);
    Random::script({5, 0xFFFFFFFFu, 12});
    EXPECT_EQ(eng::arc4random(), 5u);
    EXPECT_EQ(eng::arc4random(), 0xFFFFFFFFu);
    EXPECT_EQ(eng::rand(), 12);
    EXPECT_EQ(eng::arc4random(), a);
    EXPECT_EQ(eng::arc4random(), b);

    Random::script({1, 2});
    Random::seed(7);
    EXPECT_EQ(eng::arc4random(), a);
}

namespace {
// The object returned by create belongs to the pool; a caller that wants to keep it past the next
// drain must retain it.
struct Probe : Ref {
    static Probe* create() { return static_cast<Probe*>((new Probe)->autorelease()); }
};
}  // namespace

TEST(AutoreleasePool, DrainReleasesCreatedObjects) {
    int64_t before = Ref::liveCount();
    Probe* kept = Probe::create();
    kept->retain();
    Probe::create();
    EXPECT_EQ(Ref::liveCount(), before + 2);
    // Draining drops the pool's reference to both objects. The second had no other and dies; the
    // first lives on through the retain above.
    AutoreleasePool::current().drain();
    EXPECT_EQ(Ref::liveCount(), before + 1);
    kept->release();
    EXPECT_EQ(Ref::liveCount(), before);
}
