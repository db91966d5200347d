/*
 * Softens the start, the end or both of a wrapped interval action along a sine curve. clone and
 * reverse go through create, so their results are autoreleased like any other ease made here.
 */
#include "engine/core/actions/EaseSine.h"

#include "engine/core/actions/TweenFunction.h"

namespace eng {

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return made(new EaseSineIn(), action);
}

double EaseSineIn::ease(double t) const {
    return tween::sineEaseIn(t);
}

// The inner action is copied too, since two eases must not share running state such as a recorded
// start position.
EaseSineIn* EaseSineIn::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

ActionEase* EaseSineIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseSineOut::create(r) : nullptr;
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return made(new EaseSineOut(), action);
}

double EaseSineOut::ease(double t) const {
    return tween::sineEaseOut(t);
}

EaseSineOut* EaseSineOut::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

// Reversed, the gentle end comes first, so a sine-in takes over.
ActionEase* EaseSineOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseSineIn::create(r) : nullptr;
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return made(new EaseSineInOut(), action);
}

double EaseSineInOut::ease(double t) const {
    return tween::sineEaseInOut(t);
}

EaseSineInOut* EaseSineInOut::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

ActionEase* EaseSineInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseSineInOut::create(r) : nullptr;
}

}  // namespace eng
