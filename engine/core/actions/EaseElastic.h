#pragma once

#include "engine/core/actions/ActionEase.h"
#include "engine/core/actions/TweenFunction.h"

namespace eng {

// Elastic curves: the motion springs around its start (in) or its end (out) with the given period
// (a fraction of the duration; 0 or less means the default 0.3).

// The elastic curves share their period.
class EaseElastic : public ActionEase {
public:
    float getPeriod() const { return period_; }
    // 0 or less means the default.
    void setPeriod(float period);

protected:
    float period_ = float(tween::kElasticPeriod);
};

class EaseElasticIn : public EaseElastic {
public:
    // Autoreleased; null for a null action.
    static EaseElasticIn* create(ActionInterval* action,
                                 float period = float(tween::kElasticPeriod));
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseElasticIn* clone() const override;
    // An EaseElasticOut of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

class EaseElasticOut : public EaseElastic {
public:
    // Autoreleased; null for a null action.
    static EaseElasticOut* create(ActionInterval* action,
                                  float period = float(tween::kElasticPeriod));
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseElasticOut* clone() const override;
    // An EaseElasticIn of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

class EaseElasticInOut : public EaseElastic {
public:
    // Autoreleased; null for a null action.
    static EaseElasticInOut* create(ActionInterval* action,
                                    float period = float(tween::kElasticPeriod));
    double ease(double t) const override;
    // A copy; null if the inner action has no copy.
    EaseElasticInOut* clone() const override;
    // The same curve of the reversed action; null if it has no reverse.
    ActionEase* reverse() const override;
};

}  // namespace eng
