#pragma once

#include "engine/core/Action.h"

namespace eng {

// Waits for its duration and changes nothing.
class DelayTime : public ActionInterval {
public:
    // Autoreleased; negative durations count as 0.
    static DelayTime* create(double duration);
    void update(float t) override;
    DelayTime* clone() const override;
    // A copy.
    DelayTime* reverse() const override;
};

}  // namespace eng
