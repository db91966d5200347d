/*
 * Changes a node's drawing order from inside a sequence, so that it happens between two other
 * steps. startWithTarget does all the work, which leaves update empty, and clone makes a new
 * action from the stored value.
 */
#include "toolkit/LocalZOrderAction.h"

#include "engine/core/Node.h"

LocalZOrderAction* LocalZOrderAction::create(const unsigned& value) {
    auto* action = new LocalZOrderAction();
    action->init(value);
    action->autorelease();
    return action;
}

bool LocalZOrderAction::init(const unsigned& value) {
    value_ = value;
    return initWithDuration(0);
}

void LocalZOrderAction::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    if (target) target->setLocalZOrder(static_cast<int>(value_));
}

void LocalZOrderAction::update(float) {}

LocalZOrderAction* LocalZOrderAction::clone() const { return create(value_); }
