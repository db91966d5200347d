#pragma once

#include "engine/core/Action.h"

namespace eng {

// Blinks the target `times` times over its duration by toggling its visibility; its stop
// step puts back the visibility it had at the start (a discarded blink leaves it as is).
class Blink : public ActionInterval {
public:
    // Autoreleased; 0 times leaves the visibility alone.
    static Blink* create(double duration, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    // A copy.
    Blink* reverse() const override;

private:
    unsigned times_ = 0;
    bool originalVisible_ = true;
};

}  // namespace eng
