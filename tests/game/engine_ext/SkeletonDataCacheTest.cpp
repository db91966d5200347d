/*
 * Checks the cache that lets skeletons of one atlas share their data, together with the records it
 * keeps in the user defaults. A load either fills the slot named by "SpineIndex" and records the
 * atlas, or finds the atlas recorded and takes the data from its slot, or falls back to data the
 * node owns. The slots in mydata live in memory while the records outlast a run, so the two can
 * disagree; several tests write the keys by hand to bring that about. resetStoredKeys puts the
 * numbering back to its start.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/UserDefault.h"
#include "engine_ext/SkeletonDataCache.h"
#include "engine_ext/SkeletonHelpers.h"
#include "skeleton/Bone.h"
#include "skeleton/SkeletonAnimation.h"
#include "tests/game/engine_ext/SkeletonFiles.h"
#include "tests/support/EngineFixture.h"

using eng::RefPtr;
using skel::SkeletonAnimation;

namespace {

class SkeletonDataCacheTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* name : {"hero", "duck"}) {
            writeFile(std::string(name) + ".json", engine_ext_test::skeletonJson());
            writeFile(std::string(name) + ".atlas", engine_ext_test::skeletonAtlas());
        }
        SkeletonDataCache::install();
        // Leaves "SpineIndex" at 1 and "SpineResetData" at 1000, the numbers from which the tests
        // count slots and list entries.
        SkeletonDataCache::resetStoredKeys();
        clearLog();
    }

    void TearDown() override {
        // Takes down the slots and the installed hook, so the next test starts without data from
        // this one.
        SkeletonDataCache::destroyInstance();
        EngineFixture::TearDown();
    }

    // A node made from files, held only by the returned pointer.
    static RefPtr<SkeletonAnimation> make(const std::string& name) {
        RefPtr<SkeletonAnimation> node(
            SkeletonAnimation::createWithJsonFile(name + ".json", name + ".atlas", 1.0f));
        // Drops the autorelease pool's hold on the node. Without this the node would outlive the
        // returned pointer and the live counts below would be off.
        eng::AutoreleasePool::current().drain();
        return node;
    }

    static eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
    static int storedInt(const std::string& key) { return store()->getIntegerForKey(key.c_str()); }
    // The key contains the atlas file name with its extension, for example
    // "SpineDataFlag_hero.atlas".
    static bool storedFlag(const std::string& atlas) {
        return store()->getBoolForKey(("SpineDataFlag_" + atlas).c_str());
    }
    static int filledSlots() {
        int n = 0;
        for (skel::SkeletonData* d : mydata) n += d != nullptr;
        return n;
    }
};

TEST_F(SkeletonDataCacheTest, FirstLoadRegistersTheAtlasInTheStoreAndTheCache) {
    RefPtr<SkeletonAnimation> node = make("hero");
    ASSERT_TRUE(node->hasSkeleton());
    EXPECT_FALSE(node->ownsSkeletonData());
    // Slots are handed out from 1, not 0.
    EXPECT_EQ(mydata[1], node->getSkeletonData());
    EXPECT_EQ(SkeletonDataCache::atlasInSlot(1), "hero.atlas");
    EXPECT_EQ(logCount("1 Created From File index"), 1u);
    EXPECT_EQ(logCount("Created From Cache Animations"), 0u);

    // Read back from the file: every write went through.
    eng::UserDefault::destroyInstance();
    EXPECT_TRUE(storedFlag("hero.atlas"));
    EXPECT_EQ(storedInt("SpineDataIndexNumber_hero.atlas"), 1);
    // Both counters name the next free place: after one atlas in slot 1 and list entry 1000 they
    // stand at 2 and 1001.
    EXPECT_EQ(storedInt("SpineIndex"), 2);
    EXPECT_EQ(store()->getStringForKey("1000"), "hero.atlas");
    EXPECT_EQ(storedInt("SpineResetData"), 1001);
}

TEST_F(SkeletonDataCacheTest, FourSkeletonsOfOneAtlasShareOneLoad) {
    std::vector<RefPtr<SkeletonAnimation>> ducks;
    for (int i = 0; i < 4; ++i) ducks.push_back(make("duck"));

    // Four nodes make one file load and three cache hits, and only the load moves "SpineIndex" on.
    EXPECT_EQ(logCount("Created From File index"), 1u);
    EXPECT_EQ(logCount("duck.atlas Created From Cache Animations "), 3u);
    EXPECT_EQ(storedInt("SpineIndex"), 2);
    EXPECT_EQ(filledSlots(), 1);
    for (const auto& d : ducks) {
        EXPECT_EQ(d->getSkeletonData(), ducks[0]->getSkeletonData());
        EXPECT_FALSE(d->ownsSkeletonData());
    }
    // A second atlas takes the next slot.
    RefPtr<SkeletonAnimation> hero = make("hero");
    EXPECT_EQ(mydata[2], hero->getSkeletonData());
    EXPECT_EQ(storedInt("SpineIndex"), 3);
    EXPECT_EQ(store()->getStringForKey("1001"), "hero.atlas");
}

TEST_F(SkeletonDataCacheTest, ASceneBuiltAgainAnimatesFromTheCachedData) {
    // Returns a plain pointer that stays valid only while its scene is running, since the scene
    // holds the node.
    auto buildMenu = [this] {
        eng::Scene* scene = eng::Scene::create();
        SkeletonAnimation* node =
            SkeletonAnimation::createWithJsonFile("hero.json", "hero.atlas", 1);
        scene->addChild(node);
        runScene(scene);
        return node;
    };
    buildMenu();
    advance(0.5);
    runScene(eng::Scene::create());  // the menu is left and destroyed
    advance(0.1);
    clearLog();

    SkeletonAnimation* again = buildMenu();
    EXPECT_EQ(logCount("hero.atlas Created From Cache Animations "), 1u);
    // The first menu's node is gone by now, so the data is still there only because the cache
    // holds it too.
    EXPECT_EQ(again->getSkeletonData(), mydata[1]);
    ASSERT_NE(again->setAnimation(0, "walk", true), nullptr);
    advance(0.5);
    // The arm rests at 90 degrees and "walk" has turned it by 30 at 0.5 s, which gives 120.
    EXPECT_NEAR(again->findBone("arm")->getWorldRotationX(), 120.0f, 1.0f);
}

TEST_F(SkeletonDataCacheTest, AFlagLeftByAnEarlierRunLoadsWithoutRegistering) {
    // An earlier run cached this atlas in slot 3, and the launch reset did not list it.
    store()->setBoolForKey("SpineDataFlag_hero.atlas", true);
    // The record points at slot 3, but the slots are empty in this run. The load misses, and
    // because the flag is already set it does not register either, so each node gets data of its
    // own.
    store()->setIntegerForKey("SpineDataIndexNumber_hero.atlas", 3);

    RefPtr<SkeletonAnimation> first = make("hero");
    RefPtr<SkeletonAnimation> second = make("hero");
    for (const auto* node : {&first, &second}) {
        ASSERT_TRUE((*node)->hasSkeleton());
        EXPECT_TRUE((*node)->ownsSkeletonData());
    }
    EXPECT_NE(first->getSkeletonData(), second->getSkeletonData());
    EXPECT_EQ(filledSlots(), 0);
    EXPECT_EQ(logCount("Created From File index"), 0u);
    EXPECT_EQ(storedInt("SpineIndex"), 1);
    // Still the start value: nothing was added to the list of atlases.
    EXPECT_EQ(storedInt("SpineResetData"), 1000);
}

TEST_F(SkeletonDataCacheTest, AWriteIndexOutsideTheSlotsLoadsUncached) {
    // Zero, a negative number, 200 and the largest int are all refused as slot numbers. The same
    // atlas can serve for every pass because a refused load leaves its flag unset.
    for (int index : {0, -5, 200, INT_MAX}) {
        SCOPED_TRACE(index);
        store()->setIntegerForKey("SpineIndex", index);
        RefPtr<SkeletonAnimation> node = make("hero");
        ASSERT_TRUE(node->hasSkeleton());
        EXPECT_TRUE(node->ownsSkeletonData());
        EXPECT_EQ(filledSlots(), 0);
        EXPECT_FALSE(storedFlag("hero.atlas"));
        // A refused index is neither advanced nor corrected, so later loads stay uncached until
        // the key is written again.
        EXPECT_EQ(storedInt("SpineIndex"), index);
        EXPECT_FALSE(store()->hasKey("1000"));
    }
    // A rewound index that names a filled slot leaves that slot to its atlas.
    store()->setIntegerForKey("SpineIndex", 1);
    RefPtr<SkeletonAnimation> duck = make("duck");
    // The duck's load moved the index from 1 to 2; setting it back makes the hero aim at the slot
    // the duck already fills.
    store()->setIntegerForKey("SpineIndex", 1);
    RefPtr<SkeletonAnimation> hero = make("hero");
    EXPECT_TRUE(hero->ownsSkeletonData());
    EXPECT_EQ(mydata[1], duck->getSkeletonData());
    EXPECT_FALSE(storedFlag("hero.atlas"));
}

TEST_F(SkeletonDataCacheTest, AReadIndexThatDoesNotHoldThisAtlasIsAMiss) {
    RefPtr<SkeletonAnimation> hero = make("hero");  // slot 1 holds the hero
    // Index 1 is the telling one: the slot is filled, but with the hero's data, so the atlas name
    // has to be compared as well. The other values lead to no cached data at all.
    for (int index : {0, -1, 1, 2, 199, 200}) {
        SCOPED_TRACE(index);
        store()->setBoolForKey("SpineDataFlag_duck.atlas", true);
        store()->setIntegerForKey("SpineDataIndexNumber_duck.atlas", index);
        RefPtr<SkeletonAnimation> duck = make("duck");
        ASSERT_TRUE(duck->hasSkeleton());
        EXPECT_TRUE(duck->ownsSkeletonData());
        // Both atlases come with identical JSON, so wrongly shared data would look right; only the
        // pointers tell them apart.
        EXPECT_NE(duck->getSkeletonData(), hero->getSkeletonData());
    }
    EXPECT_EQ(filledSlots(), 1);
    EXPECT_EQ(SkeletonDataCache::atlasInSlot(1), "hero.atlas");
}

TEST_F(SkeletonDataCacheTest, FilesThatFailToLoadGiveAQuietNodeAndRegisterNothing) {
    writeFile("broken.json", "{ \"bones\": [ ");
    writeFile("broken.atlas", engine_ext_test::skeletonAtlas());
    writeFile("noatlas.json", engine_ext_test::skeletonJson());
    struct Case {
        const char* json;
        const char* atlas;
    };
    // The three ways to fail: no JSON file beside a good atlas, JSON that breaks off in the
    // middle, and good JSON whose atlas file is missing.
    for (const Case& c : {Case{"missing.json", "hero.atlas"}, Case{"broken.json", "broken.atlas"},
                          Case{"noatlas.json", "noatlas.atlas"}}) {
        SCOPED_TRACE(c.json);
        clearLog();
        RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithJsonFile(c.json, c.atlas, 1));
        // A failed load still returns a node, just one without a skeleton, and the calls below
        // have to cope with it.
        ASSERT_NE(node.get(), nullptr);
        EXPECT_FALSE(node->hasSkeleton());
        EXPECT_EQ(node->setAnimation(0, "walk", true), nullptr);
        EXPECT_EQ(node->addAnimation(0, "walk", true), nullptr);
        EXPECT_EQ(GetAnimationDuration(node.get(), "walk"), 0.0f);
        HideSlot(node.get(), "hand");
        EXPECT_GE(logCount(std::string("cannot load ") + c.json + " with " + c.atlas + ": "), 1u);
        // A flag set before the load succeeded would shut the atlas out: as with a stale flag,
        // later loads would find no data and not register.
        EXPECT_FALSE(storedFlag(c.atlas));
    }
    EXPECT_EQ(filledSlots(), 0);
    EXPECT_EQ(storedInt("SpineIndex"), 1);
    // The atlas that failed once loads and registers normally later.
    EXPECT_FALSE(make("hero")->ownsSkeletonData());
}

TEST_F(SkeletonDataCacheTest, OwnedDataGoesWithItsNodeAndCachedDataWithTheCache) {
    store()->setBoolForKey("SpineDataFlag_duck.atlas", true);  // stale: the duck stays owned
    const int64_t before = eng::Ref::liveCount();
    // The returned pointer is dropped at once, so both nodes die here. What stays alive is decided
    // by who holds the data: the cache for the hero, the node alone for the duck.
    make("hero");
    make("duck");
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(eng::Ref::liveCount(), before + 1);  // the hero's data, in the cache
    SkeletonDataCache::clear();
    EXPECT_EQ(eng::Ref::liveCount(), before);
    // Clearing forgets the atlas names along with the data.
    EXPECT_EQ(SkeletonDataCache::atlasInSlot(1), "");
}

TEST_F(SkeletonDataCacheTest, CachedDataOutlivesTheCacheWhileANodeShowsIt) {
    RefPtr<SkeletonAnimation> node = make("hero");
    SkeletonDataCache::destroyInstance();
    EXPECT_FALSE(SkeletonDataCache::isInstalled());
    // ownsSkeletonData() is false for cached data, yet the node keeps it alive after the cache has
    // let go.
    ASSERT_NE(node->getSkeletonData(), nullptr);
    EXPECT_EQ(node->getSkeletonData()->findAnimation("walk")->getDuration(), 1.0f);
}

// The launch reset over the stored list of atlases.
TEST_F(SkeletonDataCacheTest, TheLaunchResetClearsTheListedFlagsAndRestartsTheNumbering) {
    // The reset clears the flags of list entries 1000 up to and including the stored number, but
    // none past 1200. With 1003 stored, the flags of 1000 to 1003 go and 1004 stays set; with the
    // largest int the clearing ends at 1200, which is why the entries written below run to 1201.
    struct Case {
        bool stored;
        int resetData;
        int lastCleared;  // highest list number whose flag is cleared; below 1000: none
    };
    for (const Case& c : {Case{false, 0, 999}, Case{true, 999, 999}, Case{true, 1000, 1000},
                          Case{true, 1003, 1003}, Case{true, INT_MAX, 1200}}) {
        SCOPED_TRACE(c.resetData);
        // Written anew for every case, as the reset of the case before has cleared some of the
        // flags.
        for (int n = 1000; n <= 1201; ++n) {
            const std::string atlas = "a" + std::to_string(n) + ".atlas";
            store()->setStringForKey(std::to_string(n).c_str(), atlas);
            store()->setBoolForKey(("SpineDataFlag_" + atlas).c_str(), true);
        }
        if (c.stored)
            store()->setIntegerForKey("SpineResetData", c.resetData);
        else
            store()->deleteValueForKey("SpineResetData");
        store()->setIntegerForKey("SpineIndex", 57);
        store()->setBoolForKey("IsAppOpenFirsTime_Spine", true);

        SkeletonDataCache::resetStoredKeys();
        for (int n = 1000; n <= 1201; ++n)
            ASSERT_EQ(storedFlag("a" + std::to_string(n) + ".atlas"), n > c.lastCleared) << n;
        EXPECT_EQ(storedInt("SpineIndex"), 1);
        EXPECT_EQ(storedInt("SpineResetData"), 1000);
        // The default passed here is true, so false can only come from a stored value, not from a
        // missing key.
        EXPECT_FALSE(store()->getBoolForKey("IsAppOpenFirsTime_Spine", true));
    }
}

TEST_F(SkeletonDataCacheTest, AfterTheResetTheNextRunCachesAgainFromSlotOne) {
    make("hero");
    make("duck");
    SkeletonDataCache::resetStoredKeys();  // the next launch
    EXPECT_FALSE(storedFlag("hero.atlas"));
    EXPECT_FALSE(storedFlag("duck.atlas"));
    // The reset empties the slots in memory too, not just the stored keys.
    EXPECT_EQ(filledSlots(), 0);
    clearLog();

    RefPtr<SkeletonAnimation> duck = make("duck");
    EXPECT_FALSE(duck->ownsSkeletonData());
    // The duck was in slot 2 before the reset. Loaded first this time, it takes slot 1 and
    // overwrites list entry 1000, which had named the hero.
    EXPECT_EQ(mydata[1], duck->getSkeletonData());
    EXPECT_EQ(store()->getStringForKey("1000"), "duck.atlas");
    EXPECT_EQ(logCount("Created From Cache Animations"), 0u);
}

}  // namespace
