#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace eng {

// Base of the interval actions that drive other actions (sequence, spawn, repeat, eases).
// Time flows through them as a double fraction, so that long bodies (a delay of days, a
// repeat of billions of cycles) keep frame accuracy; leaves still get update(float).
class ActionComposite : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    // Same timing as ActionInterval::step, computed in double.
    void step(float dt) override;
    // Also false while a frame was cut short by the node leaving the scene (see Mark), so
    // that the rest runs once it is back.
    bool isDone() const override;
    // Forwards to updatePrecise.
    void update(float t) override;
    // t is the elapsed fraction; may lie outside [0, 1] under an ease.
    void updatePrecise(double t) {
        interrupted_ = false;
        updateAt(t);
    }
    // Counts the discard, so that a loop over children sees it; the containers also pass
    // it on to the children they run.
    void onDiscarded() override;

protected:
    ActionComposite() = default;

    virtual void updateAt(double t) = 0;

    // Updates `child` at fraction t, in double when the child is one of ours.
    static void drive(FiniteTimeAction* child, ActionComposite* asComposite, double t) {
        if (asComposite)
            asComposite->updatePrecise(t);
        else
            child->update(static_cast<float>(t));
    }
    // Looked up once per child, when it is adopted.
    static ActionComposite* asComposite(FiniteTimeAction* child);

    // A child may run game code (a callback) that discards this action or takes its node
    // off the scene. A discard ends the action: no further child runs. A node that left
    // the scene pauses it: the rest of the frame runs once the node is back (see isDone).
    struct Mark {
        uint64_t discards = 0;
        bool running = false;
    };
    Mark mark() const { return {discards_, target_ && target_->isRunning()}; }
    // True when the call since `before` cut this frame short: the action ended, or its node
    // left the scene (the frame is then marked interrupted).
    bool cutShort(const Mark& before) {
        if (ended(before.discards)) return true;
        if (!before.running || target_->isRunning()) return false;
        interrupted_ = true;
        return true;
    }
    // True when the action was discarded or stopped since `discards` was read: nothing more
    // may be done to its children.
    bool ended(uint64_t discards) const { return discards != discards_ || !target_; }

    uint64_t discards_ = 0;
    bool interrupted_ = false;

private:
    double perSecond_ = 0;  // 1 / duration, read at the start
};

}  // namespace eng
