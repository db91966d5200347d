#include "engine_ext/SkeletonDataCache.h"

#include <array>
#include <climits>

#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"

skel::SkeletonData* mydata[200] = {};

namespace {

constexpr const char* kTag = "SkeletonDataCache";
constexpr const char* kIndexKey = "SpineIndex";
constexpr const char* kResetKey = "SpineResetData";
constexpr const char* kFirstTimeKey = "IsAppOpenFirsTime_Spine";

// The atlas each slot was filled from in this run; what the store claims is checked here.
std::array<std::string, SkeletonDataCache::kSlots> slotAtlas;

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}

std::string flagKey(const std::string& atlas) {
    return "SpineDataFlag_" + atlas;
}
std::string indexKey(const std::string& atlas) {
    return "SpineDataIndexNumber_" + atlas;
}

bool inRange(int slot) {
    return slot >= SkeletonDataCache::kFirstSlot && slot <= SkeletonDataCache::kLastSlot;
}

void setBool(const std::string& key, bool value) {
    store()->setBoolForKey(key.c_str(), value);
    store()->flush();
}

void setInt(const std::string& key, int value) {
    store()->setIntegerForKey(key.c_str(), value);
    store()->flush();
}

skel::SkeletonData* cachedFor(int slot, const std::string& atlas) {
    if (!inRange(slot) || !mydata[slot] || slotAtlas[slot] != atlas) return nullptr;
    return mydata[slot];
}

// Puts freshly loaded data (its reference passes to the cache) in the next slot and
// records it in the store. False, with nothing stored, when there is no usable slot.
bool registerData(const std::string& atlas, skel::SkeletonData* data) {
    const int slot = store()->getIntegerForKey(kIndexKey);
    if (!inRange(slot) || mydata[slot]) {
        eng::logWrite(eng::LogPriority::Warn, kTag,
                      atlas + " not cached: no free slot at " + std::to_string(slot));
        return false;
    }
    setBool(flagKey(atlas), true);
    mydata[slot] = data;
    slotAtlas[slot] = atlas;
    setInt(indexKey(atlas), slot);
    eng::logWrite(eng::LogPriority::Debug, kTag, std::to_string(slot) + " Created From File index");
    setInt(kIndexKey, slot + 1);
    const int listed = store()->getIntegerForKey(kResetKey);
    store()->setStringForKey(std::to_string(listed).c_str(), atlas);
    store()->flush();
    setInt(kResetKey, listed < INT_MAX ? listed + 1 : listed);
    return true;
}

}  // namespace

void SkeletonDataCache::install() {
    skel::SkeletonAnimation::setDataProvider(&provide);
}

bool SkeletonDataCache::isInstalled() {
    return skel::SkeletonAnimation::hasDataProvider();
}

void SkeletonDataCache::destroyInstance() {
    skel::SkeletonAnimation::setDataProvider(nullptr);
    clear();
}

void SkeletonDataCache::clear() {
    for (int i = 0; i < kSlots; ++i) {
        if (mydata[i]) mydata[i]->release();
        mydata[i] = nullptr;
        slotAtlas[i].clear();
    }
}

void SkeletonDataCache::resetStoredKeys() {
    // The stored end is re-read on every pass, as it was written by this cache; the fixed
    // bound keeps a damaged value from running the loop away.
    constexpr int kListEnd = kResetListStart + kSlots;
    if (store()->getIntegerForKey(kResetKey) >= kResetListStart) {
        for (int n = kResetListStart; n <= kListEnd; ++n) {
            const std::string atlas = store()->getStringForKey(std::to_string(n).c_str());
            setBool(flagKey(atlas), false);
            if (n >= store()->getIntegerForKey(kResetKey)) break;
        }
    }
    setInt(kIndexKey, kFirstSlot);
    setBool(kFirstTimeKey, false);
    setInt(kResetKey, kResetListStart);
    clear();
}

skel::SkeletonData* SkeletonDataCache::provide(const std::string& jsonFile,
                                               const std::string& atlasFile, float scale,
                                               bool& ownsData) {
    const bool known = store()->getBoolForKey(flagKey(atlasFile).c_str(), false);
    if (known) {
        eng::logWrite(eng::LogPriority::Debug, kTag, atlasFile + " Created From Cache Animations ");
        const int slot = store()->getIntegerForKey(indexKey(atlasFile).c_str());
        if (skel::SkeletonData* data = cachedFor(slot, atlasFile)) {
            ownsData = false;
            return data;
        }
    }

    std::string error;
    skel::SkeletonData* data =
        skel::SkeletonAnimation::loadData(jsonFile, atlasFile, scale, &error);
    ownsData = true;
    if (!data) {
        eng::logWrite(eng::LogPriority::Error, kTag,
                      "cannot load " + jsonFile + " with " + atlasFile + ": " + error);
        return nullptr;
    }
    // A flag left by an earlier run, or a slot that does not hold this atlas: the node
    // keeps what it loaded.
    if (!known && registerData(atlasFile, data)) ownsData = false;
    return data;
}

std::string SkeletonDataCache::atlasInSlot(int slot) {
    return inRange(slot) && mydata[slot] ? slotAtlas[slot] : std::string();
}
