#pragma once

#include "engine/core/Action.h"

namespace eng {

// Runs a ProgressTimer's percentage from its value at the start to `percent`; other
// targets are left alone. Ends exactly on `percent` (clamped by the timer).
class ProgressTo : public ActionInterval {
public:
    // Autoreleased.
    static ProgressTo* create(double duration, float percent);

    float getTo() const { return to_; }
    ProgressTo* clone() const override;
    // No meaning without a known start: returns null.
    ProgressTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo() = default;

private:
    float to_ = 0;
    float from_ = 0;
};

}  // namespace eng
