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
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    stepped_ = true;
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

ActionComposite::Watch ActionComposite::watch() const {
    if (!target_) return {};
    return {target_->isRunning(), target_->getNumberOfRunningActions()};
}

bool ActionComposite::abandoned(const Watch& before) {
    bool cut = !target_ || (before.running && !target_->isRunning()) ||
               (before.actions > 0 && target_->getNumberOfRunningActions() == 0);
    if (cut) interrupted_ = true;
    return cut;
}

}  // namespace eng
