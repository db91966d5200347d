/*
 * Bends the progress of a wrapped interval action by a power whose exponent comes from a rate. The
 * rate travels with clone and reverse, and a null action gives a null ease before the rate is
 * touched.
 */
#include "engine/core/actions/EaseRate.h"

#include "engine/core/actions/TweenFunction.h"

namespace eng {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    EaseIn* e = made(new EaseIn(), action);
    if (e) e->setRate(rate);
    return e;
}

// With rate 2, half the time gives 0.5^2 = 0.25 of the motion.
double EaseIn::ease(double t) const {
    return tween::easeIn(t, rate_);
}

EaseIn* EaseIn::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy, rate_) : nullptr;
}

ActionEase* EaseIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    // The rate is not inverted here, as the out curve itself uses 1/rate: rate 2 turns 0.25 into
    // 0.5.
    return r ? EaseOut::create(r, rate_) : nullptr;
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    EaseOut* e = made(new EaseOut(), action);
    if (e) e->setRate(rate);
    return e;
}

double EaseOut::ease(double t) const {
    return tween::easeOut(t, rate_);
}

EaseOut* EaseOut::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy, rate_) : nullptr;
}

ActionEase* EaseOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseIn::create(r, rate_) : nullptr;
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    EaseInOut* e = made(new EaseInOut(), action);
    if (e) e->setRate(rate);
    return e;
}

double EaseInOut::ease(double t) const {
    return tween::easeInOut(t, rate_);
}

EaseInOut* EaseInOut::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy, rate_) : nullptr;
}

ActionEase* EaseInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseInOut::create(r, rate_) : nullptr;
}

}  // namespace eng
