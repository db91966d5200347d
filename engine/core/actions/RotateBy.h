#pragma once

#include "engine/core/Action.h"

namespace eng {

// Which rotation of the node a rotate action drives: the 2-D one (degrees, clockwise
// positive) or the one about the x axis (Node::setRotation3DX).
enum class RotationAxis { Z, X };

// The node's rotation about the axis: the 2-D rotation (Z) or the one about the x axis.
float rotationOn(const Node* node, RotationAxis axis);
void setRotationOn(Node* node, RotationAxis axis, float degrees);

// Turns the target by a number of degrees.
class RotateBy : public ActionInterval {
public:
    // Autoreleased; the 2-D rotation.
    static RotateBy* create(double duration, float deltaAngle);
    // Autoreleased; the rotation about the x axis.
    static RotateBy* create3DX(double duration, float deltaAngleX);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    // A RotateBy of the opposite angle about the same axis.
    RotateBy* reverse() const override;
    RotationAxis getAxis() const { return axis_; }

private:
    static RotateBy* make(double duration, float delta, RotationAxis axis);

    float delta_ = 0;
    float start_ = 0;
    RotationAxis axis_ = RotationAxis::Z;
};

}  // namespace eng
