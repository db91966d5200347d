#pragma once

#include "engine/core/actions/ActionEase.h"

namespace eng {

// Power curves with a rate: t^rate (in), t^(1/rate) (out), or t^rate mirrored about the middle
// (in-out).

class EaseIn : public EaseRateAction {
public:
    // Autoreleased; null for a null action.
    static EaseIn* create(ActionInterval* action, float rate);
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseIn* clone() const override;
    // An EaseOut of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

class EaseOut : public EaseRateAction {
public:
    // Autoreleased; null for a null action.
    static EaseOut* create(ActionInterval* action, float rate);
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseOut* clone() const override;
    // An EaseIn of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

class EaseInOut : public EaseRateAction {
public:
    // Autoreleased; null for a null action.
    static EaseInOut* create(ActionInterval* action, float rate);
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseInOut* clone() const override;
    // The same curve of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

}  // namespace eng
