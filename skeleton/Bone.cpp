/*
 * Copies a bone's setup values into its local pose and composes its world transform from that pose
 * and its parent's.
 */
#include "skeleton/Bone.h"

namespace skel {

Bone::Bone(const BoneData& data, Bone* parent) : data_(data), parent_(parent) {
    // The world transform stays the identity until the first updateWorldTransform().
    setToSetupPose();
}

void Bone::setToSetupPose() {
    x = data_.x, y = data_.y;
    rotation = data_.rotation;
    scaleX = data_.scaleX, scaleY = data_.scaleY;
    shearX = data_.shearX, shearY = data_.shearY;
}

void Bone::updateWorldTransform() {
    world_ = BoneTransform::compose(parent_ ? &parent_->world_ : nullptr, data_.transformMode, x, y,
                                    rotation, scaleX, scaleY, shearX, shearY);
}

}  // namespace skel
