/*
 * Makes a wrapped interval action spring about its start, its end or both, with a period kept in
 * the shared base. clone and reverse pass on the current period, so a setPeriod made after
 * creation carries into later copies.
 */
#include "engine/core/actions/EaseElastic.h"

#include "engine/core/actions/TweenFunction.h"

namespace eng {

// The test also sends NaN to the default: -1, 0 and NaN all give 0.3, while 0.5 is kept.
void EaseElastic::setPeriod(float period) {
    period_ = period > 0 ? period : float(tween::kElasticPeriod);
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    EaseElasticIn* e = made(new EaseElasticIn(), action);
    // made() gives null for a null action, so there may be nothing to set the period on.
    if (e) e->setPeriod(period);
    return e;
}

double EaseElasticIn::ease(double t) const {
    return tween::elasticEaseIn(t, period_);
}

EaseElasticIn* EaseElasticIn::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy, period_) : nullptr;
}

ActionEase* EaseElasticIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseElasticOut::create(r, period_) : nullptr;
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    EaseElasticOut* e = made(new EaseElasticOut(), action);
    if (e) e->setPeriod(period);
    return e;
}

double EaseElasticOut::ease(double t) const {
    return tween::elasticEaseOut(t, period_);
}

EaseElasticOut* EaseElasticOut::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy, period_) : nullptr;
}

ActionEase* EaseElasticOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseElasticIn::create(r, period_) : nullptr;
}

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    EaseElasticInOut* e = made(new EaseElasticInOut(), action);
    if (e) e->setPeriod(period);
    return e;
}

double EaseElasticInOut::ease(double t) const {
    return tween::elasticEaseInOut(t, period_);
}

EaseElasticInOut* EaseElasticInOut::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy, period_) : nullptr;
}

// In-out springs at both ends, so reversing keeps the class and the period.
ActionEase* EaseElasticInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseElasticInOut::create(r, period_) : nullptr;
}

}  // namespace eng
