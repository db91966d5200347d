/*
 * Plays one body action several times within a single span by turning the fraction it is given
 * into a cycle number and a fraction inside that cycle. A frame that passes the end of one or more
 * cycles first drives the body to 1 and restarts it through nextCycle for each of them, then
 * drives the cycle it lands in. The body's stop and discard are passed on only while running_ is
 * set.
 */
#include "engine/core/actions/Repeat.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/core/actions/Autoreleased.h"

namespace eng {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logWrite(LogPriority::Error, "engine", "Repeat::create: null action");
        return nullptr;
    }
    Repeat* r = autoreleased(new Repeat());
    r->inner_ = action;
    r->innerComposite_ = asComposite(action);
    r->times_ = times;
    r->initWithDuration(action->getDuration() * double(times));
    return r;
}

void Repeat::startWithTarget(Node* target) {
    ActionComposite::startWithTarget(target);
    cycle_ = 0;
    applied_ = false;
    cycleLength_ = inner_->getDuration();
    perSecond_ = cycleLength_ > 0 ? 1 / cycleLength_ : 0;
    running_ = times_ > 0;
    if (running_) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (running_) {
        // Cleared before the body's stop, so a nested call to stop does not stop the body twice.
        running_ = false;
        inner_->stop();
    }
    ActionComposite::stop();
}

void Repeat::onDiscarded() {
    ActionComposite::onDiscarded();
    if (running_) inner_->onDiscarded();
}

bool Repeat::nextCycle() {
    const uint64_t before = discards_;
    inner_->stop();
    if (ended(before)) return false;
    ++cycle_;
    applied_ = false;
    inner_->startWithTarget(target_);
    return !ended(before);
}

void Repeat::updateAt(double t) {
    // With 0 times running_ stays false, so times_ - 1 below cannot wrap round.
    if (!running_ || !target_) return;
    const double d = cycleLength_;

    if (d <= 0) {
        RefPtr<Node> keep(target_);
        for (;;) {
            if (!applied_) {
                // Set before the drive, so that after a frame cut short here the next one goes on
                // to the following cycle instead of applying the body again.
                applied_ = true;
                const Mark m = mark();
                drive(inner_.get(), innerComposite_, 1);
                if (cutShort(m)) return;
            }
            if (cycle_ + 1 >= times_) return;
            if (!nextCycle()) return;
        }
    }

    const double at = t * duration_;
    uint64_t want = cycle_;
    if (t >= 1) {
        want = times_ - 1;
    } else if (at > 0) {
        const double whole = std::floor((at + kTimeEpsilon) / d);
        // A 2 s body run 3 times has at = 4.5 for t = 0.75, so want is 2 and the body is driven to
        // (4.5 - 4) * 0.5 = 0.25. The max keeps an ease that swings back from returning to an
        // earlier cycle.
        want = std::max(cycle_, std::min<uint64_t>(times_ - 1, uint64_t(whole)));
    }
    if (cycle_ < want) {
        RefPtr<Node> keep(target_);
        while (cycle_ < want) {
            const Mark m = mark();
            drive(inner_.get(), innerComposite_, 1);
            if (cutShort(m)) return;
            if (!nextCycle()) return;
        }
    }

    const double cycleStart = double(cycle_) * d;
    double local = (at - cycleStart) * perSecond_;
    if (t == 1) {
        local = 1;
    } else if (local < 0 && at + kTimeEpsilon >= cycleStart) {
        local = 0;  // a step a hair before the cycle's start (rounding) counts as its start
    }
    drive(inner_.get(), innerComposite_, local);
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* copy = inner_->clone();
    return copy ? create(copy, unsigned(times_)) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, unsigned(times_)) : nullptr;
}

}  // namespace eng
