/*
 * Wraps an action and scales the time passed to it. It keeps no clock: start, stop and discard are
 * handed on, and the inner action decides when it is done.
 */
#include "engine/core/actions/Speed.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/actions/Autoreleased.h"

namespace eng {

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action) {
        logWrite(LogPriority::Error, "engine", "Speed::create: null action");
        return nullptr;
    }
    Speed* s = autoreleased(new Speed());
    s->inner_ = action;
    s->setSpeed(speed);
    return s;
}

void Speed::setSpeed(float speed) {
    // With 0 as the first argument, a NaN speed also becomes 0.
    speed_ = std::max(0.0f, speed);
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

void Speed::onDiscarded() {
    if (target_) inner_->onDiscarded();
}

void Speed::step(float dt) {
    // The base step is not called here, so the flag is set by hand. At speed 0 the inner action is
    // still stepped, with a dt of 0.
    stepped_ = true;
    inner_->step(dt * speed_);
}

bool Speed::isDone() const {
    return inner_->isDone();
}

Speed* Speed::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy, speed_) : nullptr;
}

Speed* Speed::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r, speed_) : nullptr;
}

}  // namespace eng
