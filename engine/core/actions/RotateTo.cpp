/*
 * Turns a node to a given angle. The start reads the rotation through rotationOn and fixes the
 * signed turn; each update then adds a fraction of that turn to the reduced start.
 */
#include "engine/core/actions/RotateTo.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/actions/Autoreleased.h"
#include "engine/core/actions/TweenFunction.h"

namespace eng {

RotateTo* RotateTo::make(double duration, float angle, RotationAxis axis) {
    RotateTo* a = autoreleased(new RotateTo());
    a->initWithDuration(duration);
    a->end_ = angle;
    a->axis_ = axis;
    return a;
}

RotateTo* RotateTo::create(double duration, float angle) {
    return make(duration, angle, RotationAxis::Z);
}

RotateTo* RotateTo::create3DX(double duration, float angleX) {
    return make(duration, angleX, RotationAxis::X);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    const double now = rotationOn(target, axis_);
    // fmod keeps the sign, so -400 becomes -40. A node at 350 sent to 10 gets a turn of 20 and
    // ends at 370, the same direction as 10.
    start_ = std::fmod(now, 360.0);
    turn_ = tween::shortestTurn(start_, end_);
}

void RotateTo::update(float t) {
    if (!target_) return;
    // The sum is made in double and narrowed only when it is written.
    setRotationOn(target_, axis_, float(start_ + turn_ * t));
}

RotateTo* RotateTo::clone() const {
    return make(duration_, end_, axis_);
}

RotateTo* RotateTo::reverse() const {
    return nullptr;
}

}  // namespace eng
