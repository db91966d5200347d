/*
 * Moves a node along a straight path with parabolic hops added to y. JumpBy compares the node with
 * the position it last set, so outside moves shift its path; JumpTo overwrites them.
 * startWithTarget must run before update, as it records the start.
 */
#include "engine/core/actions/JumpBy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/actions/Autoreleased.h"

namespace eng {

namespace {
// Height above the straight path at fraction t of `jumps` hops (0 at every landing).
float jumpArc(float t, float height, int jumps) {
    if (jumps <= 0 || height == 0) return 0;
    const double frac = std::fmod(double(t) * jumps, 1.0);
    // The product 4 * frac * (1 - frac) peaks at 1 in mid-hop. With 2 jumps of height 40, t = 0.25
    // gives frac 0.5 and height 40; t = 0.5 and t = 1 give frac 0, a landing.
    return float(height * 4 * frac * (1 - frac));
}
}  // namespace

JumpBy* JumpBy::create(double duration, const Vec2& delta, float height, int jumps) {
    JumpBy* a = autoreleased(new JumpBy());
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->height_ = height;
    a->jumps_ = std::max(0, jumps);
    return a;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target ? target->getPosition() : Vec2();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // If something else moved the node by 5 since the last update, the start moves by 5 too.
    start_ += target_->getPosition() - previous_;
    const Vec2 p = start_ + delta_ * t + Vec2(0, jumpArc(t, height_, jumps_));
    target_->setPosition(p);
    previous_ = p;
}

JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

JumpBy* JumpBy::reverse() const {
    return create(duration_, -delta_, height_, jumps_);
}

JumpTo* JumpTo::create(double duration, const Vec2& position, float height, int jumps) {
    JumpTo* a = autoreleased(new JumpTo());
    a->initWithDuration(duration);
    a->end_ = position;
    a->height_ = height;
    a->jumps_ = std::max(0, jumps);
    return a;
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getPosition() : Vec2();
}

void JumpTo::update(float t) {
    if (!target_) return;
    // At t = 1 the start term and the arc are both 0, leaving exactly the end.
    target_->setPosition(start_ * (1 - t) + end_ * t + Vec2(0, jumpArc(t, height_, jumps_)));
}

JumpTo* JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}

JumpTo* JumpTo::reverse() const {
    return nullptr;
}

}  // namespace eng
