#pragma once

#include "engine/core/Action.h"
#include "engine/core/actions/RotateBy.h"

namespace eng {

// Turns the target to an angle the shortest way: the start is taken mod 360 and the turn
// brought into (-180, 180], so 0 -> 360 turns by nothing. It ends exactly on
// start mod 360 + turn, which is congruent to the requested angle.
class RotateTo : public ActionInterval {
public:
    // Autoreleased; the 2-D rotation.
    static RotateTo* create(double duration, float angle);
    // Autoreleased; the rotation about the x axis.
    static RotateTo* create3DX(double duration, float angleX);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    // Null: the start is known only once running.
    RotateTo* reverse() const override;
    // The turn chosen at the start, in degrees.
    double getTurn() const { return turn_; }

private:
    static RotateTo* make(double duration, float angle, RotationAxis axis);

    float end_ = 0;
    double start_ = 0;
    double turn_ = 0;
    RotationAxis axis_ = RotationAxis::Z;
};

}  // namespace eng
