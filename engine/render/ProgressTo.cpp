#include "engine/render/ProgressTo.h"

#include "engine/render/ProgressTimer.h"

namespace eng {

ProgressTo* ProgressTo::create(double duration, float percent) {
    auto* action = new ProgressTo();
    action->initWithDuration(duration);
    action->to_ = percent;
    action->autorelease();
    return action;
}

ProgressTo* ProgressTo::clone() const { return create(getDuration(), to_); }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) from_ = timer->getPercentage();
}

void ProgressTo::update(float t) {
    auto* timer = dynamic_cast<ProgressTimer*>(getTarget());
    if (!timer) return;
    // The end value is set, not computed, so that callers can test it for equality.
    timer->setPercentage(t == 1.0f ? to_ : from_ + (to_ - from_) * t);
}

}  // namespace eng
