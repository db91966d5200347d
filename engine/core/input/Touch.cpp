/*
 * Tracks a touch in GL and view coordinates together; creation sets start, previous and current
 * alike, and moves leave start untouched.
 */
#include "engine/core/input/Touch.h"

namespace eng {

Touch::Touch(int id, const Vec2& glPoint, const Vec2& viewPoint)
    : id_(id),
      location_(glPoint),
      previous_(glPoint),
      start_(glPoint),
      locationInView_(viewPoint),
      previousInView_(viewPoint),
      startInView_(viewPoint) {}

Touch* Touch::create(int id, const Vec2& glPoint, const Vec2& viewPoint) {
    auto* touch = new Touch(id, glPoint, viewPoint);
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& glPoint, const Vec2& viewPoint) {
    // Saved before location_ is overwritten, or getDelta() would be zero: (10, 10) to (13, 10)
    // gives (3, 0).
    previous_ = location_;
    previousInView_ = locationInView_;
    location_ = glPoint;
    locationInView_ = viewPoint;
}

}  // namespace eng
