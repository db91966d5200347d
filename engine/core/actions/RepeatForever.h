#pragma once

#include "engine/base/Ref.h"
#include "engine/core/actions/ActionComposite.h"

namespace eng {

// Runs an action again and again until it is removed; never done. Each cycle restarts the
// action and ends with its stop step; time left over at the end of a cycle carries into the
// next. A body of length 0 restarts at most once per frame. Runs on its own (or under
// Speed); it cannot be a child of a sequence, spawn, repeat or ease.
class RepeatForever : public ActionComposite {
public:
    // Autoreleased; null for a null action.
    static RepeatForever* create(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Never done.
    bool isDone() const override;
    // Stops the body too (only reached when driven by hand: the manager never finishes it).
    void stop() override;
    // Passes the discard on to the body.
    void onDiscarded() override;
    // A copy; null if the body has no copy.
    RepeatForever* clone() const override;
    // The reversed body, for ever; null if the body has no reverse.
    RepeatForever* reverse() const override;

    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    // Not driven by fractions.
    void updateAt(double) override {}

private:
    RefPtr<ActionInterval> inner_;
    ActionComposite* innerComposite_ = nullptr;
    double cycleElapsed_ = 0;
    double cycleLength_ = 0;  // the body's duration, read at the start
    double perSecond_ = 0;    // 1 / cycleLength_
};

}  // namespace eng
