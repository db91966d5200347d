#pragma once

#include <functional>

#include "engine/core/Action.h"

namespace eng {

// An interval action that hands each frame's elapsed fraction to a function, and calls
// another once when it completes (not when it is removed).
class TimedCallback : public ActionInterval {
public:
    // Autoreleased. Either function may be empty.
    static TimedCallback* create(double duration, std::function<void(float t)> onUpdate,
                                 std::function<void()> onDone);

    void update(float t) override;
    void stop() override;
    TimedCallback* clone() const override;

private:
    TimedCallback() = default;

    std::function<void(float)> onUpdate_;
    std::function<void()> onDone_;
};

}  // namespace eng
