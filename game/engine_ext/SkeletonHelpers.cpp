/*
 * Looks up parts of a skeleton by name. Slot visibility goes through a single alpha setter, while
 * the duration query and the log read the skeleton data through one accessor that tolerates a null
 * node.
 */
#include "engine_ext/SkeletonHelpers.h"

#include "engine/base/Log.h"
#include "skeleton/Animation.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Slot.h"

namespace {

constexpr const char* kTag = "SkeletonHelpers";

void setSlotAlpha(skel::SkeletonAnimation* skeleton, const std::string& slotName, float alpha) {
    if (!skeleton) return;
    // Only the alpha is written: red, green, blue and the attachment stay as they are, so showing
    // the slot again has nothing else to restore.
    if (skel::Slot* slot = skeleton->findSlot(slotName)) slot->color.a = alpha;
}

const skel::SkeletonData* dataOf(const skel::SkeletonAnimation* skeleton) {
    return skeleton ? skeleton->getSkeletonData() : nullptr;
}

}  // namespace

void HideSlot(skel::SkeletonAnimation* skeleton, const std::string& slotName) {
    setSlotAlpha(skeleton, slotName, 0.0f);
}

void ShowSlot(skel::SkeletonAnimation* skeleton, const std::string& slotName) {
    setSlotAlpha(skeleton, slotName, 1.0f);
}

float GetAnimationDuration(skel::SkeletonAnimation* skeleton, const std::string& animationName) {
    const skel::SkeletonData* data = dataOf(skeleton);
    if (!data) return 0.0f;
    const skel::Animation* animation = data->findAnimation(animationName);
    // A result of 0 can mean a missing skeleton or name as well as an animation of no length.
    return animation ? animation->getDuration() : 0.0f;
}

void PrintAllAnimation(skel::SkeletonAnimation* skeleton) {
    const skel::SkeletonData* data = dataOf(skeleton);
    if (!data) return;
    for (const auto& animation : data->getAnimations())
        eng::logPrint(eng::LogPriority::Debug, kTag, "%s,%f", animation->getName().c_str(),
                      static_cast<double>(animation->getDuration()));
}
