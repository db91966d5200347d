#pragma once

#include "engine/core/actions/ActionEase.h"

namespace eng {

// Bounce curves: the motion lands and bounces like a dropped ball (out), or the mirror of that
// (in).

class EaseBounceIn : public ActionEase {
public:
    // Autoreleased; null for a null action.
    static EaseBounceIn* create(ActionInterval* action);
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseBounceIn* clone() const override;
    // An EaseBounceOut of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

class EaseBounceOut : public ActionEase {
public:
    // Autoreleased; null for a null action.
    static EaseBounceOut* create(ActionInterval* action);
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseBounceOut* clone() const override;
    // An EaseBounceIn of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

class EaseBounceInOut : public ActionEase {
public:
    // Autoreleased; null for a null action.
    static EaseBounceInOut* create(ActionInterval* action);
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseBounceInOut* clone() const override;
    // The same curve of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

}  // namespace eng
