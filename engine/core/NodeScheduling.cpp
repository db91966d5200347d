// Node's actions and timers: thin wrappers over the director's action manager and
// scheduler, passing "paused" while the node is not running.
#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"

namespace eng {

// Looked up through the director singleton on every call, so the node keeps no scheduler pointer
// of its own.
Scheduler* Node::scheduler() const { return Director::getInstance()->getScheduler(); }

ActionManager* Node::actionManager() const { return Director::getInstance()->getActionManager(); }

// --- actions -----------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        logWrite(LogPriority::Error, "engine", "runAction: null action ignored");
        return nullptr;
    }
    // The last argument is the paused flag: an action added to a node that is not running is held
    // until the node's actions are resumed.
    actionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }

// Passes no target, unlike the tag variants below: the action is identified by its pointer alone,
// and nothing here checks that it runs on this node.
void Node::stopAction(Action* action) { actionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { actionManager()->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- timers ------------------------------------------------------------------------

void Node::schedule(SEL_SCHEDULE sel) { schedule(sel, 0.0, kRepeatForever, 0.0); }

void Node::schedule(SEL_SCHEDULE sel, double interval) { schedule(sel, interval, kRepeatForever, 0.0); }

// Every member-function overload ends here. The scheduler applies !running_ only when this node
// has no timer or update yet; otherwise the existing paused state stays.
void Node::schedule(SEL_SCHEDULE sel, double interval, unsigned repeat, double delay) {
    scheduler()->schedule(sel, this, interval, repeat, delay, !running_);
}

// Repeat 0 means one fire. A delay of 2.0 makes the timer due at 2 s; with a delay of 0 the
// interval of 0 applies, so it is due at its first look.
void Node::scheduleOnce(SEL_SCHEDULE sel, double delay) { schedule(sel, 0.0, 0, delay); }

void Node::unschedule(SEL_SCHEDULE sel) { scheduler()->unschedule(sel, this); }

bool Node::isScheduled(SEL_SCHEDULE sel) const { return scheduler()->isScheduled(sel, this); }

void Node::schedule(const std::function<void(float)>& fn, const std::string& key) {
    schedule(fn, 0.0, kRepeatForever, 0.0, key);
}

void Node::schedule(const std::function<void(float)>& fn, double interval, const std::string& key) {
    schedule(fn, interval, kRepeatForever, 0.0, key);
}

void Node::schedule(const std::function<void(float)>& fn, double interval, unsigned repeat,
                    double delay, const std::string& key) {
    // Passing the node as Ref* selects the overload that retains it while the timer exists; the
    // void* overload would not.
    scheduler()->schedule(fn, static_cast<Ref*>(this), interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const std::function<void(float)>& fn, double delay, const std::string& key) {
    schedule(fn, 0.0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda holds a bare this, which stays valid because the scheduler retains the Ref target
    // while the update is registered.
    scheduler()->scheduleUpdate(static_cast<Ref*>(this), priority, !running_,
                                [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

// May drop the scheduler's reference to this node, so the caller needs another one to go on using
// it.
void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

// The scheduler records a pause only for a target it already knows. With no timers or update here,
// ones added later take their state from running_.
void Node::pause() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

}  // namespace eng
