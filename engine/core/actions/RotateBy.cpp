#include "engine/core/actions/RotateBy.h"

#include "engine/core/Node.h"
#include "engine/core/actions/Autoreleased.h"

namespace eng {

RotateBy* RotateBy::make(double duration, float delta, RotationAxis axis) {
    RotateBy* a = autoreleased(new RotateBy());
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->axis_ = axis;
    return a;
}

RotateBy* RotateBy::create(double duration, float deltaAngle) {
    return make(duration, deltaAngle, RotationAxis::Z);
}

RotateBy* RotateBy::create3DX(double duration, float deltaAngleX) {
    return make(duration, deltaAngleX, RotationAxis::X);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    start_ = axis_ == RotationAxis::Z ? target->getRotation() : target->getRotation3DX();
}

void RotateBy::update(float t) {
    if (!target_) return;
    const float angle = start_ + delta_ * t;
    if (axis_ == RotationAxis::Z)
        target_->setRotation(angle);
    else
        target_->setRotation3DX(angle);
}

RotateBy* RotateBy::clone() const {
    return make(duration_, delta_, axis_);
}

RotateBy* RotateBy::reverse() const {
    return make(duration_, -delta_, axis_);
}

}  // namespace eng
