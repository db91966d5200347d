#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/core/actions/ActionComposite.h"

namespace eng {

// Runs an action a number of times, counting whole cycles (up to 4,294,967,295, kept in
// 64 bits). Each cycle restarts the action from the target's state at that moment and ends
// with its stop step; the last cycle's stop step runs with the repeat's own. A body of
// length 0 runs all its cycles in the repeat's single frame.
class Repeat : public ActionComposite {
public:
    // Autoreleased; null for a null action. 0 times does nothing and ends at once.
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    // Passes the discard on to the body while a cycle runs.
    void onDiscarded() override;
    // A copy; null if the body has no copy.
    Repeat* clone() const override;
    // The reversed body, as many times; null if the body has no reverse.
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    uint64_t getTimes() const { return times_; }
    // The cycle running now, from 0.
    uint64_t getCycle() const { return cycle_; }

protected:
    void updateAt(double t) override;

private:
    // Stops the body and starts its next cycle; false when that discarded the repeat.
    bool nextCycle();

    RefPtr<FiniteTimeAction> inner_;
    ActionComposite* innerComposite_ = nullptr;
    uint64_t times_ = 0;
    uint64_t cycle_ = 0;
    double cycleLength_ = 0;  // the body's duration, read at the start
    double perSecond_ = 0;    // 1 / cycleLength_
    bool running_ = false;    // the body has been started and not stopped
    bool applied_ = false;    // a zero-length body has had its update in this cycle
};

}  // namespace eng
