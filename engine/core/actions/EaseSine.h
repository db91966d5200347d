#pragma once

#include "engine/core/actions/ActionEase.h"

namespace eng {

// Sine curves: gentle start (in), gentle end (out), or both.

class EaseSineIn : public ActionEase {
public:
    // Autoreleased; null for a null action.
    static EaseSineIn* create(ActionInterval* action);
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseSineIn* clone() const override;
    // An EaseSineOut of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

class EaseSineOut : public ActionEase {
public:
    // Autoreleased; null for a null action.
    static EaseSineOut* create(ActionInterval* action);
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseSineOut* clone() const override;
    // An EaseSineIn of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

class EaseSineInOut : public ActionEase {
public:
    // Autoreleased; null for a null action.
    static EaseSineInOut* create(ActionInterval* action);
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseSineInOut* clone() const override;
    // The same curve of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

}  // namespace eng
