/*
 * Builds and copies an ordered list of frames, each a texture and a rectangle of it, with its
 * timing settings. The ways of adding a frame all end in the two-argument
 * addSpriteFrameWithTexture(). New objects come back autoreleased, so a caller must retain one to
 * keep it.
 */
#include "engine/render/Animation.h"

#include "engine/image/Texture2D.h"
#include "engine/image/TextureCache.h"

namespace eng {

Animation::~Animation() = default;

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithFiles(const std::vector<std::string>& files, double delayPerUnit,
                                      unsigned loops) {
    Animation* animation = create();
    for (const std::string& file : files) animation->addSpriteFrameWithFile(file);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    // A null from addImage() adds no frame, so the animation may have fewer frames than files were
    // given.
    addSpriteFrameWithTexture(TextureCache::getInstance()->addImage(file));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return;
    frames_.push_back(Frame{RefPtr<Texture2D>(texture), rect});
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture) {
    // Checked here too, because the content size is read from the texture.
    if (!texture) return;
    addSpriteFrameWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Animation* Animation::clone() const {
    Animation* copy = create();
    // Copies the list but shares the textures.
    copy->frames_ = frames_;
    copy->delayPerUnit_ = delayPerUnit_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

}  // namespace eng
