/*
 * Plays child actions one after another on a shared timeline laid out when the sequence is
 * created. updateAt turns the fraction into seconds and drives the current child through the
 * cached now_; when the time reaches a later child, moveOn finishes, stops and starts children in
 * order until it gets there. current_ ties this together: stop and onDiscarded use it to find the
 * child that is still open.
 */
#include "engine/core/actions/Sequence.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/core/actions/Autoreleased.h"

namespace eng {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    Sequence* s = autoreleased(new Sequence());
    double at = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            logWrite(LogPriority::Error, "engine", "Sequence::create: null action skipped");
            continue;
        }
        const double d = a->getDuration();
        s->children_.push_back(
            Child{RefPtr<FiniteTimeAction>(a), asComposite(a), at, d, d > 0 ? 1 / d : 0});
        // Durations of 1, 0 and 2 give starts of 0, 1 and 1 and a total of 3.
        at += d;
    }
    s->initWithDuration(at);
    return s;
}

// A null first action is skipped here and the second still runs, whereas the variadic create would
// end its list there.
Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return create(std::vector<FiniteTimeAction*>{one, two});
}

void Sequence::startWithTarget(Node* target) {
    ActionComposite::startWithTarget(target);
    current_ = -1;
}

void Sequence::stop() {
    if (current_ >= 0) {
        children_[size_t(current_)].action->stop();
        current_ = -1;
    }
    ActionComposite::stop();
}

void Sequence::onDiscarded() {
    ActionComposite::onDiscarded();
    if (current_ >= 0) children_[size_t(current_)].action->onDiscarded();
}

void Sequence::updateAt(double t) {
    if (!target_) return;
    const double at = t * duration_;
    // Without children there is never a current one.
    if (current_ < 0 || at + kTimeEpsilon >= now_.nextStart || (t >= 1 && !now_.last)) {
        // The t >= 1 test above makes sure the last child is reached even if rounding leaves the
        // time short of its start. The empty check must come before moveOn, which computes n - 1.
        if (children_.empty() || !moveOn(t, at)) return;
    }
    if (now_.duration <= 0) return;  // applied once, when entered
    double local = (at - now_.start) * now_.perSecond;
    if (t == 1 && now_.last) {
        local = 1;
    } else if (local < 0 && at + kTimeEpsilon >= now_.start) {
        local = 0;  // a step a hair before the child's start (rounding) counts as its start
    }
    drive(now_.action, now_.composite, local);
}

bool Sequence::moveOn(double t, double at) {
    const size_t n = children_.size();
    // The child that `at` falls in; never one before the current.
    size_t want = current_ < 0 ? 0 : size_t(current_);
    // With durations of 1, 0 and 2, a jump from the first child to 2 s finishes and stops it,
    // starts, applies and stops the second, then starts the third, which updateAt drives to (2 -
    // 1) * 0.5 = 0.5.
    if (t >= 1) {
        want = n - 1;
    } else {
        while (want + 1 < n && children_[want + 1].start <= at + kTimeEpsilon) ++want;
    }
    RefPtr<Node> keep(target_);
    while (current_ < long(want)) {
        if (current_ >= 0) {
            Child& done = children_[size_t(current_)];
            // A zero-length child was already driven to 1 when it was entered, so it is only
            // stopped here. If the drive of a longer child is cut short, current_ has not moved
            // and the next frame finishes that child again.
            if (done.duration > 0) {
                const Mark m = mark();
                drive(done.action.get(), done.composite, 1);
                if (cutShort(m)) return false;
            }
            const uint64_t before = discards_;
            done.action->stop();
            if (ended(before)) return false;
        }
        Child& next = children_[size_t(++current_)];
        // Filled before the child starts, so current_ and now_ already agree when the child's own
        // code runs. The infinite nextStart keeps the time test in updateAt from firing in the
        // last child.
        now_ = Now{next.action.get(),
                   next.composite,
                   next.start,
                   next.duration,
                   next.perSecond,
                   size_t(current_) + 1 < n ? children_[size_t(current_) + 1].start : HUGE_VAL,
                   size_t(current_) + 1 == n};
        const uint64_t before = discards_;
        next.action->startWithTarget(target_);
        if (ended(before)) return false;
        if (next.duration <= 0) {
            const Mark m = mark();
            drive(next.action.get(), next.composite, 1);
            if (cutShort(m)) return false;
        }
    }
    return true;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> list;
    list.reserve(children_.size());
    for (const Child& c : children_) {
        FiniteTimeAction* copy = c.action->clone();
        if (!copy) return nullptr;
        list.push_back(copy);
    }
    return create(list);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> list;
    list.reserve(children_.size());
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        FiniteTimeAction* r = it->action->reverse();
        if (!r) return nullptr;
        list.push_back(r);
    }
    return create(list);
}

}  // namespace eng
