/*
 * Implements actions that do their whole work in one update(), ignoring the fraction they are
 * given. Each acts on target_ only if there is one, and clone() and reverse() build fresh
 * autoreleased objects through create(), carrying over the stored position or clean-up flag.
 */
#include "engine/core/actions/ActionInstants.h"

#include "engine/core/Node.h"
#include "engine/core/actions/Autoreleased.h"

namespace eng {

Show* Show::create() {
    return autoreleased(new Show());
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
Show* Show::clone() const {
    return create();
}
ActionInstant* Show::reverse() const {
    // Show and Hide reverse into each other, so reversing twice gives the starting type again.
    return Hide::create();
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}
void ToggleVisibility::update(float) {
    // Depends on the current state, so a second update would undo the first.
    if (target_) target_->setVisible(!target_->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
ToggleVisibility* ToggleVisibility::reverse() const {
    return create();
}

Place* Place::create(const Vec2& position) {
    Place* a = autoreleased(new Place());
    a->position_ = position;
    return a;
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}
Place* Place::clone() const {
    return create(position_);
}
Place* Place::reverse() const {
    return create(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* a = autoreleased(new RemoveSelf());
    a->cleanup_ = cleanup;
    return a;
}
void RemoveSelf::update(float) {
    // Must stay the last step: the removal may discard this action, so no member is read after it.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}
RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}
RemoveSelf* RemoveSelf::reverse() const {
    return create(cleanup_);
}

}  // namespace eng
