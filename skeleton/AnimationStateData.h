#pragma once

#include <map>
#include <string>
#include <utility>

#include "skeleton/SkeletonData.h"

namespace skel {

// Blend times between pairs of animations of one skeleton data.
class AnimationStateData {
public:
    // The data is not owned and must outlive this object.
    explicit AnimationStateData(const SkeletonData& data);

    // The animations the mixes refer to (not owned).
    const SkeletonData& getSkeletonData() const { return data_; }
    // Used for every pair without its own duration. Default 0 (no blending).
    void setDefaultMix(float seconds) { defaultMix_ = seconds < 0 ? 0 : seconds; }
    float getDefaultMix() const { return defaultMix_; }
    // False (nothing set) when either name is unknown.
    bool setMix(const std::string& from, const std::string& to, float seconds);
    // The duration for a pair; the default when the pair has none or `from` is null.
    float getMix(const Animation* from, const Animation* to) const;

private:
    const SkeletonData& data_;
    float defaultMix_ = 0;
    std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
};

}  // namespace skel
