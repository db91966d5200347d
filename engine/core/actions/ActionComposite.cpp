/*
 * Turns frame times into a double fraction and sends it through updatePrecise() to the subclass's
 * updateAt().
 */
#include "engine/core/actions/ActionComposite.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace eng {

void ActionComposite::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    perSecond_ = duration_ > 0 ? 1 / duration_ : 0;
}

void ActionComposite::step(float dt) {
    if (firstTick_) {
        // The first tick ignores dt, so the action starts at elapsed time 0 however long that
        // frame was.
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    stepped_ = true;
    // Stays exactly 1 for a zero duration, or once the elapsed time is within kTimeEpsilon of the
    // end.
    double t = 1;
    if (duration_ > 0 && elapsed_ + kTimeEpsilon < duration_)
        t = std::max(0.0, elapsed_ * perSecond_);
    updatePrecise(t);
}

bool ActionComposite::isDone() const {
    return !interrupted_ && ActionInterval::isDone();
}

void ActionComposite::update(float t) {
    updatePrecise(t);
}

ActionComposite* ActionComposite::asComposite(FiniteTimeAction* child) {
    return dynamic_cast<ActionComposite*>(child);
}

void ActionComposite::onDiscarded() { ++discards_; }

}  // namespace eng
