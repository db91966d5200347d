/*
 * Turns a node by a fixed angle, measured from the rotation it has when the action starts. The two
 * helpers choose between the node's rotations by axis, so one class serves both.
 */
#include "engine/core/actions/RotateBy.h"

#include "engine/core/Node.h"
#include "engine/core/actions/Autoreleased.h"

namespace eng {

float rotationOn(const Node* node, RotationAxis axis) {
    return axis == RotationAxis::Z ? node->getRotation() : node->getRotation3DX();
}

void setRotationOn(Node* node, RotationAxis axis, float degrees) {
    if (axis == RotationAxis::Z)
        node->setRotation(degrees);
    else
        node->setRotation3DX(degrees);
}

// The start angle is not a parameter: clones and reversed actions made here read their own when
// they are started.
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
    start_ = rotationOn(target, axis_);
}

void RotateBy::update(float t) {
    if (!target_) return;
    // Computed from the stored start, not from the current rotation, so rounding does not build up
    // over frames. From 30 with a delta of 90, t = 0.5 gives 75.
    setRotationOn(target_, axis_, start_ + delta_ * t);
}

RotateBy* RotateBy::clone() const {
    return make(duration_, delta_, axis_);
}

RotateBy* RotateBy::reverse() const {
    return make(duration_, -delta_, axis_);
}

}  // namespace eng
