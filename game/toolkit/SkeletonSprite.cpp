#include "toolkit/SkeletonSprite.h"

#include <new>

#include "engine/base/Log.h"
#include "engine/image/Texture2D.h"
#include "engine/image/TextureCache.h"
#include "skeleton/Bone.h"
#include "skeleton/SkeletonAnimation.h"

namespace {
constexpr const char* kTag = "SkeletonSprite";
// After the skeletons' own updates (priority 0), so the bone is posed for this frame.
constexpr int kUpdatePriority = 1;
}  // namespace

SkeletonSprite* SkeletonSprite::create(const std::string& file, skel::SkeletonAnimation* skeleton) {
    if (!skeleton) {
        eng::logWrite(eng::LogPriority::Error, kTag, "no skeleton for " + file);
        return nullptr;
    }
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(file);
    if (!texture || texture->isEmpty()) return nullptr;  // the cache has logged it
    auto* sprite = new (std::nothrow) SkeletonSprite();
    if (!sprite) return nullptr;
    if (!sprite->initWithTexture(texture, nullptr)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    sprite->skeleton_ = skeleton;
    skeleton->addChild(sprite, 0);
    return sprite;
}

void SkeletonSprite::AttachBone(const std::string& boneName, float offsetX, float offsetY) {
    bone_ = skeleton_ && getParent() == skeleton_ ? skeleton_->findBone(boneName) : nullptr;
    offset_ = eng::Vec2(offsetX, offsetY);
}

void SkeletonSprite::CanUpdateRotation(bool follow) {
    updateRotation_ = follow;
}

// Scheduled only while running, so that a sprite that never enters is not kept alive by
// the scheduler.
void SkeletonSprite::onEnter() {
    Sprite::onEnter();
    scheduleUpdateWithPriority(kUpdatePriority);
}

void SkeletonSprite::onExit() {
    unscheduleUpdate();
    Sprite::onExit();
}

void SkeletonSprite::update(float) {
    follow();
}

skel::Bone* SkeletonSprite::liveBone() const {
    // The bone lives as long as the skeleton, which outlives its children only while the
    // sprite is one of them.
    return bone_ && skeleton_ && getParent() == skeleton_ ? bone_ : nullptr;
}

void SkeletonSprite::follow() {
    skel::Bone* bone = liveBone();
    if (!bone) return;
    setPosition(bone->getWorldPosition() + offset_);
    if (updateRotation_) setRotation(-bone->getWorldRotationX());
    setScaleX(bone->getWorldScaleX());
    setScaleY(bone->getWorldScaleY());
}
