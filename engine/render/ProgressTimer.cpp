/*
 * Draws the part of a sprite that a percentage calls for. The setters force their input into
 * range, getVisibleRect() turns percentage, midpoint and rate into a rectangle of the content, and
 * draw() finds the matching part of the sprite's texture and hands it to the renderer. The sprite
 * lends its texture, colour, opacity, blend function and flips, while the place comes from the
 * timer's own transform.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Sprite.h"
#include "engine/core/draw/Renderer.h"
#include "engine/image/Texture2D.h"

namespace eng {

namespace {
// std::clamp would let a NaN through, so it is caught first.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

ProgressTimer::ProgressTimer() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

ProgressTimer::~ProgressTimer() = default;

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    timer->setSprite(sprite);
    timer->autorelease();
    return timer;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::isnan(percentage) ? 0.0f : std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { midpoint_ = {clamp01(midpoint.x), clamp01(midpoint.y)}; }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { barChangeRate_ = {clamp01(rate.x), clamp01(rate.y)}; }

Rect ProgressTimer::getVisibleRect() const {
    const Size& size = getContentSize();
    const float alpha = percentage_ / 100.0f;
    if (alpha <= 0) return Rect(0, 0, 0, 0);
    if (type_ == Type::RADIAL) return Rect(0, 0, size.width, size.height);
    // Fraction shown per axis, placed so that it grows out of the midpoint.
    float fx = (1 - barChangeRate_.x) + barChangeRate_.x * alpha;
    float fy = (1 - barChangeRate_.y) + barChangeRate_.y * alpha;
    // The hidden share is split around the midpoint. At 25 % with rate 1 and midpoint 0.5, fx is
    // 0.25 and minX 0.375, so 0.375 to 0.625 of the width shows.
    float minX = midpoint_.x * (1 - fx);
    float minY = midpoint_.y * (1 - fy);
    return Rect(minX * size.width, minY * size.height, fx * size.width, fy * size.height);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToTarget) {
    if (!sprite_) return;
    Texture2D* texture = sprite_->getTexture();
    const Size& size = getContentSize();
    Rect shown = getVisibleRect();
    if (!texture || texture->isEmpty() || shown.size.width <= 0 || shown.size.height <= 0 || size.width <= 0 ||
        size.height <= 0)
        return;
    // Map the shown part of the content (y up) onto the sprite's texture rectangle (y down).
    const Rect& tex = sprite_->getTextureRect();
    float sx = tex.size.width / size.width;
    float sy = tex.size.height / size.height;
    // A flipped sprite needs the mirrored part: with 0 to 25 of a width of 100 shown, u is 75.
    float u = sprite_->isFlippedX() ? size.width - shown.getMaxX() : shown.getMinX();
    float v = sprite_->isFlippedY() ? shown.getMinY() : size.height - shown.getMaxY();
    Rect texPart(tex.origin.x + u * sx, tex.origin.y + v * sy, shown.size.width * sx, shown.size.height * sy);
    // The scale undoes sx and sy, bringing the texel-sized part back to content units before it is
    // moved to the shown corner.
    AffineTransform quad = nodeToTarget.concat(AffineTransform::translation(shown.getMinX(), shown.getMinY()))
                               .concat(AffineTransform::scale(1 / sx, 1 / sy));
    uint8_t opacity = static_cast<uint8_t>(sprite_->getOpacity() * getDisplayedOpacity() / 255);
    renderer.drawTexture(texture, texPart, quad, sprite_->getColor(), opacity, sprite_->getBlendFunc(),
                         sprite_->isFlippedX(), sprite_->isFlippedY());
}

}  // namespace eng
