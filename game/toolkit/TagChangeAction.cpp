/*
 * Gives sequences an instant step: startWithTarget() does the whole work, so update() stays empty,
 * and clone() goes through create() to carry the stored value into a new action.
 */
#include "toolkit/TagChangeAction.h"

#include "engine/core/Node.h"

TagChangeAction* TagChangeAction::create(const unsigned& value) {
    auto* action = new TagChangeAction();
    action->init(value);
    action->autorelease();
    return action;
}

bool TagChangeAction::init(const unsigned& value) {
    value_ = value;
    return initWithDuration(0);
}

void TagChangeAction::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    if (target) target->setTag(static_cast<int>(value_));
}

void TagChangeAction::update(float) {}

TagChangeAction* TagChangeAction::clone() const { return create(value_); }
