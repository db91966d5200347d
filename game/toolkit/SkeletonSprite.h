#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/core/Sprite.h"

namespace skel {
class Bone;
class SkeletonAnimation;
}  // namespace skel

// A picture carried by a skeleton: a child of the skeleton node that, once attached to a
// bone, takes every frame the bone's world position plus an offset, minus its world
// rotation (unless switched off) and its world scale. It follows only while it is a child
// of the skeleton it was made for.
class SkeletonSprite : public eng::Sprite {
  public:
    // Autoreleased, added to the skeleton at local z 0; null when the picture cannot be
    // loaded or there is no skeleton node.
    static SkeletonSprite* create(const std::string& file, skel::SkeletonAnimation* skeleton);

    // Follows the named bone from the next frame on; an unknown name stops the following.
    void AttachBone(const std::string& boneName, float offsetX, float offsetY);
    // Whether the bone's rotation is followed (on at creation).
    void CanUpdateRotation(bool follow);

    bool isFollowingBone() const { return bone_ != nullptr; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

  protected:
    SkeletonSprite() = default;

  private:
    // The bone to follow while the sprite is still under its skeleton; else null.
    skel::Bone* liveBone() const;
    void follow();

    skel::SkeletonAnimation* skeleton_ = nullptr;  // the parent it was made for; not owned
    skel::Bone* bone_ = nullptr;                   // owned by the skeleton's instance
    eng::Vec2 offset_;
    bool updateRotation_ = true;
};
