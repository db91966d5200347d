// The cache knows an atlas by its file name alone: whatever JSON file and scale a later
// skeleton names, it gets the data first loaded for that atlas.

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine_ext/SkeletonDataCache.h"
#include "skeleton/Bone.h"
#include "skeleton/SkeletonAnimation.h"
#include "tests/game/engine_ext/SkeletonFiles.h"
#include "tests/support/EngineFixture.h"

using eng::RefPtr;
using skel::SkeletonAnimation;

namespace {

class SkeletonCacheKeyTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        writeFile("hero.json", engine_ext_test::skeletonJson());
        writeFile("hero.atlas", engine_ext_test::skeletonAtlas());
        // Another skeleton whose arm bone sits elsewhere.
        std::string other = engine_ext_test::skeletonJson();
        other.replace(other.find("\"x\": 60"), 7, "\"x\": 10");
        writeFile("other.json", other);
        SkeletonDataCache::install();
        SkeletonDataCache::resetStoredKeys();
    }
    void TearDown() override {
        SkeletonDataCache::destroyInstance();
        EngineFixture::TearDown();
    }
};

TEST_F(SkeletonCacheKeyTest, ALaterSkeletonOfTheSameAtlasGetsTheFirstData) {
    RefPtr<SkeletonAnimation> first(SkeletonAnimation::createWithJsonFile("hero.json", "hero.atlas", 1));
    RefPtr<SkeletonAnimation> later(SkeletonAnimation::createWithJsonFile("other.json", "hero.atlas", 2));
    ASSERT_TRUE(later->hasSkeleton());
    EXPECT_EQ(later->getSkeletonData(), first->getSkeletonData());
    EXPECT_FLOAT_EQ(later->findBone("arm")->getWorldPosition().x, 60.0f);

    // Without the cache the same files give their own data.
    SkeletonDataCache::destroyInstance();
    RefPtr<SkeletonAnimation> uncached(SkeletonAnimation::createWithJsonFile("other.json", "hero.atlas", 2));
    ASSERT_TRUE(uncached->hasSkeleton());
    EXPECT_FLOAT_EQ(uncached->findBone("arm")->getWorldPosition().x, 20.0f);
}

}  // namespace
