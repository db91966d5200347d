/*
 * Finds parts of loaded skeleton data by name with linear scans that stop at the first exact,
 * case-sensitive match. Bone and slot lookups get an index first and turn it into a pointer; the
 * others return the pointer straight from their loop. The pointers refer to storage this object
 * owns, so they must not be used after it is destroyed.
 */
#include "skeleton/SkeletonData.h"

namespace skel {

SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

const BoneData* SkeletonData::findBone(const std::string& name) const {
    const int i = findBoneIndex(name);
    // Points into the vector itself, so growing the vector would invalidate it.
    return i < 0 ? nullptr : &c_.bones[i];
}

int SkeletonData::findBoneIndex(const std::string& name) const {
    for (size_t i = 0; i < c_.bones.size(); ++i)
        if (c_.bones[i].name == name) return static_cast<int>(i);
    return -1;
}

const SlotData* SkeletonData::findSlot(const std::string& name) const {
    const int i = findSlotIndex(name);
    return i < 0 ? nullptr : &c_.slots[i];
}

int SkeletonData::findSlotIndex(const std::string& name) const {
    for (size_t i = 0; i < c_.slots.size(); ++i)
        if (c_.slots[i].name == name) return static_cast<int>(i);
    return -1;
}

const Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& s : c_.skins)
        if (s->getName() == name) return s.get();
    return nullptr;
}

const EventData* SkeletonData::findEvent(const std::string& name) const {
    for (const EventData& e : c_.events)
        if (e.name == name) return &e;
    return nullptr;
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (const auto& a : c_.animations)
        if (a->getName() == name) return a.get();
    return nullptr;
}

}  // namespace skel
