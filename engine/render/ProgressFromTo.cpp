#include "engine/render/ProgressFromTo.h"

#include "engine/render/ProgressTimer.h"

namespace eng {

ProgressFromTo* ProgressFromTo::create(double duration, float from, float to) {
    auto* action = new ProgressFromTo();
    action->initWithDuration(duration);
    action->from_ = from;
    action->to_ = to;
    action->autorelease();
    return action;
}

ProgressFromTo* ProgressFromTo::clone() const { return create(getDuration(), from_, to_); }

ProgressFromTo* ProgressFromTo::reverse() const { return create(getDuration(), to_, from_); }

void ProgressFromTo::startWithTarget(Node* target) { ActionInterval::startWithTarget(target); }

void ProgressFromTo::update(float t) {
    auto* timer = dynamic_cast<ProgressTimer*>(getTarget());
    if (!timer) return;
    // The end value is set, not computed, so that callers can test it for equality.
    timer->setPercentage(t == 1.0f ? to_ : from_ + (to_ - from_) * t);
}

}  // namespace eng
