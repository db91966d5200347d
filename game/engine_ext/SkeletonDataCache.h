#pragma once

#include <string>

namespace skel {
class SkeletonData;
}

// Cache slots of parsed skeleton data, one per atlas file loaded in this run. Slot 0 is
// never used; slots 1 to 199 are filled in order of first load ("SpineIndex"). Each
// filled slot holds one reference, owned by the cache until clear().
extern skel::SkeletonData* mydata[200];

// The skeleton-data cache. Installed as the skeleton layer's data provider, so every
// skeleton node made from files asks it first. Its bookkeeping lives in the settings store:
// "SpineDataFlag_<atlas>" (loaded in this run), "SpineDataIndexNumber_<atlas>" (its slot),
// "SpineIndex" (the next slot), and the list of atlas names under "1000", "1001", ...
// up to "SpineResetData" for the launch reset. What the store says is checked against an
// in-memory record of the atlas held by each slot: a stale or foreign slot is a miss.
class SkeletonDataCache {
  public:
    static constexpr int kSlots = 200;
    static constexpr int kFirstSlot = 1;
    static constexpr int kLastSlot = kSlots - 1;
    // First number of the stored list of registered atlases.
    static constexpr int kResetListStart = 1000;

    // Plugs the cache into skeleton nodes made from files (replaces any other provider).
    static void install();
    static bool isInstalled();
    // Takes the cache out of the skeleton layer and frees every cached data; nodes that
    // still show one keep their own reference. Tests call it.
    static void destroyInstance();
    // Frees every cached data and forgets which atlas each slot held.
    static void clear();

    // The launch reset: clears the flag of every atlas listed under 1000 up to the stored
    // "SpineResetData" (inclusive, never past 1000 + kSlots), then sets "SpineIndex" to 1,
    // "IsAppOpenFirsTime_Spine" to false and "SpineResetData" to 1000. Also empties the
    // in-memory slots, so that the numbering and the contents restart together.
    static void resetStoredKeys();

    // The data for a node made from these files: the cached data (ownsData false), or data
    // loaded now: registered in the cache on the first load of the atlas in this run
    // (ownsData false), else handed to the node (ownsData true). Null, logged with the
    // reader's error, when the files cannot be read; nothing is registered then.
    static skel::SkeletonData* provide(const std::string& jsonFile, const std::string& atlasFile,
                                       float scale, bool& ownsData);

    // The atlas whose data a slot holds; empty for an empty or out-of-range slot.
    static std::string atlasInSlot(int slot);
};
