#pragma once

#include "engine/base/Geometry.h"
#include "skeleton/BoneData.h"
#include "skeleton/BoneTransform.h"

namespace skel {

// A bone of a skeleton instance: its current local pose (which animations and callers
// change) and the world transform computed from it.
class Bone {
public:
    // `parent` (null for a root) must outlive the bone; the data is not owned.
    Bone(const BoneData& data, Bone* parent);

    const BoneData& getData() const { return data_; }
    // Owned by the skeleton; null for a root.
    Bone* getParent() const { return parent_; }

    // The local pose, relative to the parent (degrees counter-clockwise).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;

    // The local pose only; the world transform follows at the next update.
    void setToSetupPose();
    // From the local pose and the parent's world transform, which must be current.
    void updateWorldTransform();

    // World values in skeleton space (the node's own space), as of the last update.
    // The whole transform; the getters below read parts of it.
    const BoneTransform& getWorldTransform() const { return world_; }
    float getWorldX() const { return world_.x; }
    float getWorldY() const { return world_.y; }
    eng::Vec2 getWorldPosition() const { return {world_.x, world_.y}; }
    float getWorldRotationX() const { return world_.rotationX(); }
    float getWorldScaleX() const { return world_.scaleX(); }
    float getWorldScaleY() const { return world_.scaleY(); }
    // A point in bone space to skeleton space.
    eng::Vec2 localToWorld(const eng::Vec2& p) const { return world_.apply(p); }

private:
    const BoneData& data_;
    Bone* parent_;
    BoneTransform world_;
};

}  // namespace skel
