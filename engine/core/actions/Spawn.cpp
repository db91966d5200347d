/*
 * Runs several branches against one clock, each with its own state. updateAt converts the fraction
 * to seconds, gives each open branch its share, and finishes and stops the shorter ones as their
 * time runs out. The longest branches stay open until stop. A branch's state decides whether it
 * may still be driven, stopped or told of a discard.
 */
#include "engine/core/actions/Spawn.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/core/actions/Autoreleased.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/Sequence.h"

namespace eng {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    Spawn* s = autoreleased(new Spawn());
    double longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            logWrite(LogPriority::Error, "engine", "Spawn::create: null action skipped");
            continue;
        }
        s->branches_.push_back(
            Branch{RefPtr<FiniteTimeAction>(a), asComposite(a), a->getDuration(), State::Running});
        longest = std::max(longest, a->getDuration());
    }
    s->initWithDuration(longest);
    return s;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return create(std::vector<FiniteTimeAction*>{one, two});
}

void Spawn::startWithTarget(Node* target) {
    ActionComposite::startWithTarget(target);
    for (Branch& b : branches_) {
        // Reset so that the spawn can be run again, for instance as the body of a repeat.
        b.state = State::Running;
        b.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Branch& b : branches_) {
        if (b.state == State::Stopped) continue;
        // Marked before the call, so a nested stop skips this branch.
        b.state = State::Stopped;
        b.action->stop();
    }
    ActionComposite::stop();
}

void Spawn::onDiscarded() {
    ActionComposite::onDiscarded();
    // Branches are created as Running, so their state alone does not show whether the spawn has a
    // target.
    if (!target_) return;
    for (Branch& b : branches_) {
        if (b.state != State::Stopped) b.action->onDiscarded();
    }
}

void Spawn::updateAt(double t) {
    if (!target_) return;
    const double at = t * duration_;
    for (Branch& b : branches_) {
        if (b.state == State::Stopped) continue;
        const bool longest = b.duration > 0 && b.duration >= duration_;
        const Mark m = mark();
        if (longest) {
            // Passing t itself avoids the rounding of a multiply and divide by the same duration,
            // so t = 1 arrives as exactly 1. An ease that overshoots also reaches these branches
            // unchanged.
            drive(b.action.get(), b.composite, t);
            if (cutShort(m)) return;
            continue;
        }
        // For branches of 1 s and 3 s, t = 0.5 is 1.5 s: the short one is driven to 1 and stopped,
        // while the long one gets 0.5. Later frames skip the short one.
        const bool ends = t >= 1 || at + kTimeEpsilon >= b.duration;
        if (!ends) {
            // A zero-length branch under an undershooting ease waits for time 0.
            if (b.duration > 0) {
                drive(b.action.get(), b.composite, at / b.duration);
                if (cutShort(m)) return;
            }
            continue;
        }
        if (b.state == State::Running) {
            // A zero-length branch is applied once; a longer one may be driven again to
            // finish a frame that was cut short.
            if (b.duration <= 0) b.state = State::Applied;
            drive(b.action.get(), b.composite, 1);
            if (cutShort(m)) return;
        }
        // Reached without a drive when an earlier frame was cut short after a zero-length branch
        // had been applied; only its stop is then still due.
        b.state = State::Stopped;
        b.action->stop();
        if (ended(m.discards)) return;
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> list;
    for (const Branch& b : branches_) {
        FiniteTimeAction* copy = b.action->clone();
        if (!copy) return nullptr;
        list.push_back(copy);
    }
    return create(list);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> list;
    for (const Branch& b : branches_) {
        FiniteTimeAction* r = b.action->reverse();
        if (!r) return nullptr;
        // For branches of 1 s and 3 s, the reversed short one waits 2 s first, so both end at 3 s.
        // The closing nullptr ends the argument list.
        if (b.duration < duration_)
            r = Sequence::create(DelayTime::create(duration_ - b.duration), r, nullptr);
        list.push_back(r);
    }
    return create(list);
}

}  // namespace eng
