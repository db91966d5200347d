/*
 * Derives visibility from the elapsed fraction alone, and puts back the state saved in
 * startWithTarget() when stopped.
 */
#include "engine/core/actions/Blink.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/actions/Autoreleased.h"

namespace eng {

Blink* Blink::create(double duration, unsigned times) {
    Blink* a = autoreleased(new Blink());
    a->initWithDuration(duration);
    a->times_ = times;
    return a;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_ || times_ == 0) return;
    // Each blink is hidden for its first half and shown for its second.
    const double phase = std::fmod(double(t) * times_, 1.0);
    // With 2 blinks, t = 0.1 gives phase 0.2 (hidden) and t = 0.3 gives 0.6 (shown).
    target_->setVisible(phase > 0.5);
}

void Blink::stop() {
    // Needed because t = 1 gives phase 0, which leaves the target hidden.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

Blink* Blink::clone() const {
    return create(duration_, times_);
}

Blink* Blink::reverse() const {
    return create(duration_, times_);
}

}  // namespace eng
