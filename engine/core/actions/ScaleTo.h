#pragma once

#include "engine/core/Action.h"

namespace eng {

// Scales the target from its scale at the start to the given scale, ending exactly on it.
// A duration of 0 sets the scale in the first step.
class ScaleTo : public ActionInterval {
public:
    // Autoreleased; both axes.
    static ScaleTo* create(double duration, float scale);
    // Autoreleased; per axis.
    static ScaleTo* create(double duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    // Null: the start is known only once running.
    ScaleTo* reverse() const override;

protected:
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the target's scale at the start by a factor, per axis or on both.
class ScaleBy : public ScaleTo {
public:
    // Autoreleased; both axes.
    static ScaleBy* create(double duration, float factor);
    // Autoreleased; per axis.
    static ScaleBy* create(double duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    // A ScaleBy of the inverse factors (a factor of 0 has no inverse and gives null).
    ScaleBy* reverse() const override;

private:
    float factorX_ = 1, factorY_ = 1;
};

}  // namespace eng
