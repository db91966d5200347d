/*
 * Loops a body action without end on a clock of its own. The work is done in step, not in
 * updateAt: it adds the frame's time to cycleElapsed_, finishes and restarts the body for each
 * whole cycle passed, and drives it with what is left.
 */
#include "engine/core/actions/RepeatForever.h"

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/core/actions/Autoreleased.h"

namespace eng {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logWrite(LogPriority::Error, "engine", "RepeatForever::create: null action");
        return nullptr;
    }
    RepeatForever* r = autoreleased(new RepeatForever());
    r->inner_ = action;
    r->innerComposite_ = asComposite(action);
    // The length passed here is nominal; step measures time against cycleLength_ instead.
    r->initWithDuration(0);
    return r;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionComposite::startWithTarget(target);
    cycleElapsed_ = 0;
    cycleLength_ = inner_->getDuration();
    perSecond_ = cycleLength_ > 0 ? 1 / cycleLength_ : 0;
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (firstTick_) {
        // The first step counts as time 0 whatever dt is, so the body begins at its start state.
        firstTick_ = false;
        cycleElapsed_ = 0;
    } else {
        cycleElapsed_ += dt;
    }
    stepped_ = true;
    interrupted_ = false;
    if (!target_) return;
    const double d = cycleLength_;
    // With a 0.5 s body and 1.2 s elapsed, two cycles are finished, 0.2 s is left and the body is
    // driven to 0.4. If a drive is cut short, cycleElapsed_ is not reduced, so the next step
    // finishes the same cycle.
    while (cycleElapsed_ + kTimeEpsilon >= d) {
        RefPtr<Node> keep(target_);
        const Mark m = mark();
        drive(inner_.get(), innerComposite_, 1);
        if (cutShort(m)) return;
        inner_->stop();
        if (ended(m.discards)) return;
        inner_->startWithTarget(target_);
        if (ended(m.discards)) return;
        if (d <= 0) {
            cycleElapsed_ = 0;
            return;  // a zero-length body restarts once per frame
        }
        cycleElapsed_ -= d;
    }
    // The epsilon can end a cycle slightly early, which leaves a tiny negative remainder.
    if (cycleElapsed_ < 0) cycleElapsed_ = 0;
    drive(inner_.get(), innerComposite_, cycleElapsed_ * perSecond_);
}

bool RepeatForever::isDone() const {
    return false;
}

void RepeatForever::stop() {
    if (target_) inner_->stop();
    ActionComposite::stop();
}

void RepeatForever::onDiscarded() {
    ActionComposite::onDiscarded();
    if (target_) inner_->onDiscarded();
}

RepeatForever* RepeatForever::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

}  // namespace eng
