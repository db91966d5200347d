/*
 * Runs caller-supplied functions as an interval action: update() forwards the fraction unchanged,
 * and stop() calls the completion function after the base class has stopped.
 */
#include "engine/core/TimedCallback.h"

namespace eng {

TimedCallback* TimedCallback::create(double duration, std::function<void(float)> onUpdate,
                                     std::function<void()> onDone) {
    TimedCallback* a = new TimedCallback();
    a->initWithDuration(duration);
    a->onUpdate_ = std::move(onUpdate);
    a->onDone_ = std::move(onDone);
    a->autorelease();
    return a;
}

void TimedCallback::update(float t) {
    if (onUpdate_) onUpdate_(t);
}

void TimedCallback::stop() {
    ActionInterval::stop();
    if (onDone_) {
        std::function<void()> done = onDone_;  // the callback may free this action
        done();
    }
}

// The clone gets its own copies of both functions, with any state they captured by value.
TimedCallback* TimedCallback::clone() const { return create(duration_, onUpdate_, onDone_); }

}  // namespace eng
