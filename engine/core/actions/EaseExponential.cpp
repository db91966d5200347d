/*
 * Wraps an interval action so that it creeps at its start, its end or both and rushes elsewhere.
 * These eases add no settings of their own, so a copy or reverse needs only the inner action's
 * copy or reverse, put in a new wrapper of the right class.
 */
#include "engine/core/actions/EaseExponential.h"

#include "engine/core/actions/TweenFunction.h"

namespace eng {

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return made(new EaseExponentialIn(), action);
}

double EaseExponentialIn::ease(double t) const {
    return tween::expoEaseIn(t);
}

EaseExponentialIn* EaseExponentialIn::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

// A slow start seen backwards is a slow end, which is why an in ease turns into an out ease.
ActionEase* EaseExponentialIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseExponentialOut::create(r) : nullptr;
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return made(new EaseExponentialOut(), action);
}

double EaseExponentialOut::ease(double t) const {
    return tween::expoEaseOut(t);
}

EaseExponentialOut* EaseExponentialOut::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

ActionEase* EaseExponentialOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseExponentialIn::create(r) : nullptr;
}

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
    return made(new EaseExponentialInOut(), action);
}

double EaseExponentialInOut::ease(double t) const {
    return tween::expoEaseInOut(t);
}

EaseExponentialInOut* EaseExponentialInOut::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

ActionEase* EaseExponentialInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    // Slow at both ends either way round, so the class stays.
    return r ? EaseExponentialInOut::create(r) : nullptr;
}

}  // namespace eng
