#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Node.h"

namespace eng {

class Sprite;

// Shows part of a sprite by a percentage. BAR crops the sprite: along each axis with a
// bar-change rate of 1 the shown part grows from the midpoint with the percentage; an axis
// with rate 0 is always shown whole. RADIAL draws the whole sprite while the percentage is
// above 0 (the sweep itself is not rasterized). The sprite is retained, not a child;
// content size = the sprite's content size.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // Autoreleased; a null sprite gives a timer that draws nothing.
    static ProgressTimer* create(Sprite* sprite);

    ~ProgressTimer() override;

    // Not owned by the caller.
    Sprite* getSprite() const { return sprite_.get(); }
    // Retained; the content size follows it.
    void setSprite(Sprite* sprite);
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Clamped to 0..100 (not a number counts as 0).
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Normalised point the bar grows from (or the radial centre); clamped to 0..1.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Per axis, 1 = that axis follows the percentage, 0 = always whole; clamped to 0..1.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // Reverses the radial sweep; bars follow only midpoint and rate.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // The shown part of the content, in the timer's own space (BAR; the whole content for
    // RADIAL above 0). Zero-sized at 0 %.
    Rect getVisibleRect() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToTarget) override;

protected:
    ProgressTimer();

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
};

}  // namespace eng
