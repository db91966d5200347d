#pragma once

#include "engine/base/Ref.h"
#include "engine/core/actions/ActionComposite.h"

namespace eng {

// Reshapes the time of an inner action through a curve; the inner action may get times
// outside [0, 1] (the back and elastic curves overshoot) and ends on its own end value,
// since every curve maps 1 to 1.
class ActionEase : public ActionComposite {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    // Passes the discard on to the inner action.
    void onDiscarded() override;
    ActionInterval* getInnerAction() const { return inner_.get(); }
    // The curve at fraction t.
    virtual double ease(double t) const = 0;

protected:
    // False (logged) for a null action.
    bool initWithAction(ActionInterval* action);
    void updateAt(double t) override;

    // For the factories: the ease, or null (and the object dropped) for a null action.
    template <class E>
    static E* made(E* ease, ActionInterval* action) {
        if (!static_cast<ActionEase*>(ease)->initWithAction(action)) {
            ease->release();
            return nullptr;
        }
        ease->autorelease();
        return ease;
    }

    RefPtr<ActionInterval> inner_;
    ActionComposite* innerComposite_ = nullptr;
};

// An ease whose curve has a rate (a power).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return rate_; }
    void setRate(float rate) { rate_ = rate; }

protected:
    float rate_ = 2;
};

}  // namespace eng
