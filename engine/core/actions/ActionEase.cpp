/*
 * Plays an inner action with its time bent by ease(): start, stop and discard are passed on to it,
 * and updateAt() drives it at the curved fraction.
 */
#include "engine/core/actions/ActionEase.h"

#include "engine/base/Log.h"

namespace eng {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        logWrite(LogPriority::Error, "engine", "ease: null action");
        return false;
    }
    inner_ = action;
    innerComposite_ = asComposite(action);
    // Taking over the inner duration makes both span the same time.
    initWithDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionComposite::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionComposite::stop();
}

void ActionEase::onDiscarded() {
    ActionComposite::onDiscarded();
    if (target_) inner_->onDiscarded();
}

void ActionEase::updateAt(double t) {
    drive(inner_.get(), innerComposite_, ease(t));
}

}  // namespace eng
