#pragma once

#include "engine/base/Geometry.h"
#include "skeleton/BoneData.h"

namespace skel {

// A bone's world transform in skeleton space: a point (px, py) in bone space lands at
// (a*px + b*py + x, c*px + d*py + y). The columns (a, c) and (b, d) are the bone's axes.
struct BoneTransform {
    float a = 1, b = 0, c = 0, d = 1;
    float x = 0, y = 0;

    eng::Vec2 apply(const eng::Vec2& p) const {
        return {a * p.x + b * p.y + x, c * p.x + d * p.y + y};
    }
    // Degrees, counter-clockwise, of the bone's x axis.
    float rotationX() const;
    float scaleX() const;
    float scaleY() const;

    // The world transform of a bone with these local values under `parent` (null: a
    // root, placed in skeleton space as it is).
    static BoneTransform compose(const BoneTransform* parent, TransformMode mode, float x, float y,
                                 float rotation, float scaleX, float scaleY, float shearX,
                                 float shearY);
};

}  // namespace skel
