#pragma once

#include "engine/core/actions/ActionEase.h"

namespace eng {

// Exponential curves: a very slow start (in), a very slow end (out), or both.

class EaseExponentialIn : public ActionEase {
public:
    // Autoreleased; null for a null action.
    static EaseExponentialIn* create(ActionInterval* action);
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseExponentialIn* clone() const override;
    // An EaseExponentialOut of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

class EaseExponentialOut : public ActionEase {
public:
    // Autoreleased; null for a null action.
    static EaseExponentialOut* create(ActionInterval* action);
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseExponentialOut* clone() const override;
    // An EaseExponentialIn of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

class EaseExponentialInOut : public ActionEase {
public:
    // Autoreleased; null for a null action.
    static EaseExponentialInOut* create(ActionInterval* action);
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseExponentialInOut* clone() const override;
    // The same curve of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

}  // namespace eng
