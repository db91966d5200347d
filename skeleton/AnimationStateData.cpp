/*
 * Stores blend times by animation pair, resolving names when a mix is set so that lookups compare
 * only pointers.
 */
#include "skeleton/AnimationStateData.h"

namespace skel {

AnimationStateData::AnimationStateData(const SkeletonData& data) : data_(data) {}

bool AnimationStateData::setMix(const std::string& from, const std::string& to, float seconds) {
    const Animation* a = data_.findAnimation(from);
    const Animation* b = data_.findAnimation(to);
    if (!a || !b) return false;
    // The pair is ordered: a mix from A to B does not cover B to A.
    mixes_[{a, b}] = seconds < 0 ? 0 : seconds;
    return true;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
    if (!from) return defaultMix_;
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? defaultMix_ : it->second;
}

}  // namespace skel
