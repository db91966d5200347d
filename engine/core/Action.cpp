/*
 * Supplies the timing behind actions: step turns frame times into a fraction and passes it to
 * update, which subclasses override, while isDone tells the caller when to stop. startWithTarget
 * resets the progress, so an action can be started again.
 */
#include "engine/core/Action.h"

#include <algorithm>

namespace eng {

Action::Action() = default;

Action* Action::clone() const { return nullptr; }

Action* Action::reverse() const { return nullptr; }

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    stepped_ = false;
}

void Action::stop() { target_ = nullptr; }

void Action::step(float) { stepped_ = true; }

void Action::update(float) {}

bool Action::isDone() const { return stepped_; }

void Action::onDiscarded() {}

bool ActionInterval::initWithDuration(double duration) {
    duration_ = std::max(0.0, duration);
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    // The first step ignores its dt, so the time before the action was first stepped does not
    // count.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    float t = 1;
    // t stays 1 once isDone holds: with duration 1 and elapsed 0.9999995, the last update gets
    // exactly 1.
    if (!isDone() && duration_ > 0) t = float(std::min(1.0, std::max(0.0, elapsed_ / duration_)));
    update(t);
}

bool ActionInterval::isDone() const { return !firstTick_ && elapsed_ + kTimeEpsilon >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

bool ActionInstant::isDone() const { return done_; }

}  // namespace eng
