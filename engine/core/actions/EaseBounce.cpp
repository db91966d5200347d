/*
 * Gives a wrapped interval action a bouncing arrival, a bouncing departure or both. The classes
 * differ in the curve that ease() picks and in the ease that reverse() builds. clone wraps a copy
 * of the inner action, not the action itself.
 */
#include "engine/core/actions/EaseBounce.h"

#include "engine/core/actions/TweenFunction.h"

namespace eng {

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    return made(new EaseBounceIn(), action);
}

double EaseBounceIn::ease(double t) const {
    return tween::bounceEaseIn(t);
}

EaseBounceIn* EaseBounceIn::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

ActionEase* EaseBounceIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    // An inner action such as MoveTo has no reverse; the whole ease then has none either.
    return r ? EaseBounceOut::create(r) : nullptr;
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return made(new EaseBounceOut(), action);
}

double EaseBounceOut::ease(double t) const {
    return tween::bounceEaseOut(t);
}

EaseBounceOut* EaseBounceOut::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

// When time runs backwards the bounces of the landing come first, hence the in curve.
ActionEase* EaseBounceOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBounceIn::create(r) : nullptr;
}

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    return made(new EaseBounceInOut(), action);
}

double EaseBounceInOut::ease(double t) const {
    return tween::bounceEaseInOut(t);
}

EaseBounceInOut* EaseBounceInOut::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

ActionEase* EaseBounceInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBounceInOut::create(r) : nullptr;
}

}  // namespace eng
