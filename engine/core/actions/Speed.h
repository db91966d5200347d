#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Action.h"

namespace eng {

// Runs an action faster or slower: each frame's step is multiplied by the speed.
class Speed : public Action {
public:
    // Autoreleased; null for a null action. Negative speeds count as 0 (frozen).
    static Speed* create(ActionInterval* action, float speed);

    void startWithTarget(Node* target) override;
    void stop() override;
    // Passes the discard on to the inner action.
    void onDiscarded() override;
    void step(float dt) override;
    bool isDone() const override;
    // A copy; null if the inner action has no copy.
    Speed* clone() const override;
    // The reversed inner action at the same speed; null if it has no reverse.
    Speed* reverse() const override;

    float getSpeed() const { return speed_; }
    // Allowed while running; takes effect from the next frame.
    void setSpeed(float speed);
    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<ActionInterval> inner_;
    float speed_ = 1;
};

}  // namespace eng
