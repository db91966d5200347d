#pragma once

#include <cstddef>

#include "engine/core/Action.h"

namespace eng {

// Base of the interval actions that drive other actions (sequence, spawn, repeat, eases).
// Time flows through them as a double fraction, so that long bodies (a delay of days, a
// repeat of billions of cycles) keep frame accuracy; leaves still get update(float).
class ActionComposite : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    // Same timing as ActionInterval::step, computed in double.
    void step(float dt) override;
    // Also false while a frame was cut short (see Watch), so the rest runs on resumption.
    bool isDone() const override;
    // Forwards to updatePrecise.
    void update(float t) override;
    // t is the elapsed fraction; may lie outside [0, 1] under an ease.
    void updatePrecise(double t) {
        interrupted_ = false;
        updateAt(t);
    }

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
    // off the scene; the composite must then stop driving children in this frame. The
    // action manager does not tell a discarded action, so this is read off the target:
    // it left the scene, or it lost all its actions, during the call.
    struct Watch {
        bool running = false;
        size_t actions = 0;
    };
    Watch watch() const;
    // True when the call since `before` cut this frame short; marks it interrupted.
    bool abandoned(const Watch& before);

    bool interrupted_ = false;

private:
    double perSecond_ = 0;  // 1 / duration, read at the start
};

}  // namespace eng
