#pragma once

#include <vector>

#include "skeleton/Curve.h"
#include "skeleton/Timeline.h"

namespace skel {

// Rotation, translation, scale or shear keys of one bone. Values are relative to the
// setup pose: rotation, translation and shear are added to it, scale multiplies it.
class BoneTimeline : public Timeline {
public:
    enum class Kind { Rotate, Translate, Scale, Shear };
    struct Key {
        float time = 0;
        float x = 0, y = 0;  // a rotation uses x only (degrees)
        Curve curve;         // towards the next key
    };

    // Sorts the keys by time (stable).
    BoneTimeline(Kind kind, int boneIndex, std::vector<Key> keys);

    Kind getKind() const { return kind_; }
    int getBoneIndex() const { return bone_; }
    const std::vector<Key>& getKeys() const { return keys_; }

    void apply(Skeleton& skeleton, float time, float alpha) const override;
    float getDuration() const override;

private:
    Kind kind_;
    int bone_;
    std::vector<Key> keys_;
};

}  // namespace skel
