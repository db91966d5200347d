#pragma once

#include "engine/core/Action.h"

namespace eng {

// Runs a ProgressTimer's percentage from `from` to `to`; other targets are left alone.
// Starts on `from` and ends exactly on `to` (both clamped by the timer).
class ProgressFromTo : public ActionInterval {
public:
    // Autoreleased.
    static ProgressFromTo* create(double duration, float from, float to);

    float getFrom() const { return from_; }
    float getTo() const { return to_; }
    ProgressFromTo* clone() const override;
    // From `to` back to `from` over the same duration.
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressFromTo() = default;

private:
    float from_ = 0;
    float to_ = 0;
};

}  // namespace eng
