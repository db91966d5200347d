/*
 * Moves a node in a straight line, by an offset or to a position. MoveBy can share the node with
 * other movers, since it corrects its start at each update; MoveTo sets the position outright.
 */
#include "engine/core/actions/MoveBy.h"

#include "engine/core/Node.h"
#include "engine/core/actions/Autoreleased.h"

namespace eng {

MoveBy* MoveBy::create(double duration, const Vec2& delta) {
    MoveBy* a = autoreleased(new MoveBy());
    a->initWithDuration(duration);
    a->delta_ = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin equal, so the first update finds no outside move unless the node has really
    // moved.
    start_ = previous_ = target ? target->getPosition() : Vec2();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Adds what others moved the node since the last update: left at 10 and found at 13, the start
    // shifts by 3.
    start_ += target_->getPosition() - previous_;
    const Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

MoveBy* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

MoveTo* MoveTo::create(double duration, const Vec2& position) {
    MoveTo* a = autoreleased(new MoveTo());
    a->initWithDuration(duration);
    a->end_ = position;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getPosition() : Vec2();
}

void MoveTo::update(float t) {
    if (!target_) return;
    // This form is exact at both ends.
    target_->setPosition(start_ * (1 - t) + end_ * t);
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

MoveTo* MoveTo::reverse() const {
    return nullptr;
}

}  // namespace eng
