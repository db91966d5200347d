/*
 * Wraps one retained texture, the rectangle of it to show, and the flip and blend settings that
 * draw() passes to the renderer. The factories all go through initWithTexture(), which calls
 * setTexture(); the draw path relies on this, since it uses texture_ without a null check.
 * Changing the texture or the rectangle also resets the node's content size.
 */
#include "engine/core/Sprite.h"

#include "engine/core/draw/Renderer.h"
#include "engine/image/Texture2D.h"
#include "engine/image/TextureCache.h"

namespace eng {

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect* rect) {
    setTexture(texture);
    // Must follow setTexture(), which resets the rectangle to the whole picture.
    if (rect) setTextureRect(*rect);
    return true;
}

Sprite* Sprite::create() { return createWithTexture(nullptr); }

Sprite* Sprite::create(const std::string& file) {
    return createWithTexture(TextureCache::getInstance()->addImage(file));
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance()->addImage(file), rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = new Sprite();
    s->initWithTexture(texture, nullptr);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    Sprite* s = new Sprite();
    s->initWithTexture(texture, &rect);
    s->autorelease();
    return s;
}

void Sprite::setTexture(const std::string& file) { setTexture(TextureCache::getInstance()->addImage(file)); }

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) texture = Texture2D::createEmpty();
    // Retained before the old one is released, so that setting the current texture again cannot
    // drop its last reference.
    texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToTarget) {
    if (texture_->isEmpty()) return;
    renderer.drawTexture(texture_, rect_, nodeToTarget, getDisplayedColor(), getDisplayedOpacity(), blend_,
                         flipX_, flipY_);
}

}  // namespace eng
