/*
 * Reshapes the progress of a wrapped interval action so that it backs off before leaving or
 * overshoots before settling. ease() picks the curve by class. clone and reverse copy or reverse
 * the inner action first, then wrap the result.
 */
#include "engine/core/actions/EaseBack.h"

#include "engine/core/actions/TweenFunction.h"

namespace eng {

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return made(new EaseBackIn(), action);
}

double EaseBackIn::ease(double t) const {
    return tween::backEaseIn(t);
}

EaseBackIn* EaseBackIn::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

// Played backwards, a pull back at the start becomes an overshoot at the end, so the curve swaps
// to out.
ActionEase* EaseBackIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBackOut::create(r) : nullptr;
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return made(new EaseBackOut(), action);
}

double EaseBackOut::ease(double t) const {
    return tween::backEaseOut(t);
}

EaseBackOut* EaseBackOut::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

ActionEase* EaseBackOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBackIn::create(r) : nullptr;
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    return made(new EaseBackInOut(), action);
}

double EaseBackInOut::ease(double t) const {
    return tween::backEaseInOut(t);
}

EaseBackInOut* EaseBackInOut::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

// In-out has both effects, so it keeps its own class.
ActionEase* EaseBackInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBackInOut::create(r) : nullptr;
}

}  // namespace eng
