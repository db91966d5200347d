#pragma once

#include "engine/core/actions/ActionEase.h"

namespace eng {

// Back curves: a short pull back before leaving (in), an overshoot past the end before settling
// (out).

class EaseBackIn : public ActionEase {
public:
    // Autoreleased; null for a null action.
    static EaseBackIn* create(ActionInterval* action);
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseBackIn* clone() const override;
    // An EaseBackOut of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

class EaseBackOut : public ActionEase {
public:
    // Autoreleased; null for a null action.
    static EaseBackOut* create(ActionInterval* action);
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseBackOut* clone() const override;
    // An EaseBackIn of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

class EaseBackInOut : public ActionEase {
public:
    // Autoreleased; null for a null action.
    static EaseBackInOut* create(ActionInterval* action);
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseBackInOut* clone() const override;
    // The same curve of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

}  // namespace eng
