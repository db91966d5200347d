#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

// Elapsed times within this much of a duration count as having reached it, so that
// frame steps that sum to a duration in floating point finish on that frame.
constexpr double kTimeEpsilon = 1e-6;

// An action changes its target over time. The action manager owns running actions and
// calls startWithTarget once, then step(dt) once per frame until isDone(), then stop().
// Removing an action discards it: onDiscarded() instead of stop().
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh copy, not started (autoreleased). The default returns null.
    virtual Action* clone() const;
    // The opposite action, not started (autoreleased); null where it has no meaning.
    virtual Action* reverse() const;
    // Called once before the first step; the target is not retained by the action.
    virtual void startWithTarget(Node* target);
    // Called once when the action completes; clears the target.
    virtual void stop();
    // One frame of dt seconds.
    virtual void step(float dt);
    // t is the elapsed fraction (0 at the start, 1 at the end; eases may pass values
    // outside [0, 1]).
    virtual void update(float t);
    // The default: done once stepped.
    virtual bool isDone() const;
    // Called when the action manager removes the action before it completes (stop-all,
    // stop-one, by tag, clean-up), possibly from inside the action's own step; stop() is
    // not called then. Containers pass it on to the children they run. The default does
    // nothing.
    virtual void onDiscarded();

    Node* getTarget() const { return target_; }
    // For actions that drive inner actions on another node.
    void setTarget(Node* target) { target_ = target; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setOriginalTarget(Node* target) { originalTarget_ = target; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action();

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
    bool stepped_ = false;
};

// An action with a duration in seconds (kept in double).
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }
    void setDuration(double duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override { return nullptr; }
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    double duration_ = 0;
};

// An action spread over its duration. The first step has elapsed 0; elapsed then grows by
// each frame's dt; update(t) gets elapsed / duration clamped to [0, 1] (1 for duration 0).
// Done in the first step whose elapsed reaches the duration, which calls update(1).
class ActionInterval : public FiniteTimeAction {
public:
    double getElapsed() const { return elapsed_; }
    bool isFirstTick() const { return firstTick_; }

    bool initWithDuration(double duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    ActionInterval* clone() const override { return nullptr; }
    ActionInterval* reverse() const override { return nullptr; }

protected:
    double elapsed_ = 0;
    bool firstTick_ = true;
};

// An action that happens at once: its first step calls update(1) and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    ActionInstant* clone() const override { return nullptr; }
    ActionInstant* reverse() const override { return nullptr; }

protected:
    bool done_ = false;
};

}  // namespace eng
