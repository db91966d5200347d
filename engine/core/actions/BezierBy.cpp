/*
 * Moves a node along a cubic curve evaluated separately for x and y. BezierBy adds offsets to a
 * start that it keeps shifting, while BezierTo works in absolute coordinates from a start fixed
 * when it begins. Both read the node's position in startWithTarget(), which must therefore run
 * before update().
 */
#include "engine/core/actions/BezierBy.h"

#include "engine/core/Node.h"
#include "engine/core/actions/Autoreleased.h"
#include "engine/core/actions/TweenFunction.h"

namespace eng {

namespace {
Vec2 curve(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, float t) {
    return Vec2(float(tween::bezierAt(a.x, b.x, c.x, d.x, t)),
                float(tween::bezierAt(a.y, b.y, c.y, d.y, t)));
}
}  // namespace

BezierBy* BezierBy::create(double duration, const BezierConfig& config) {
    BezierBy* a = autoreleased(new BezierBy());
    a->initWithDuration(duration);
    a->config_ = config;
    return a;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target ? target->getPosition() : Vec2();
}

void BezierBy::update(float t) {
    if (!target_) return;
    // Folds in movement by others: if this action last set x = 10 and the node is now at 13,
    // start_ moves by 3 and the rest of the path with it.
    start_ += target_->getPosition() - previous_;
    const Vec2 p = start_ + curve(Vec2(), config_.controlPoint_1, config_.controlPoint_2,
                                  config_.endPosition, t);
    target_->setPosition(p);
    previous_ = p;
}

BezierBy* BezierBy::clone() const {
    return create(duration_, config_);
}

BezierBy* BezierBy::reverse() const {
    // Seen from the end point, the control points swap and every offset shifts by -end.
    BezierConfig r;
    r.endPosition = -config_.endPosition;
    // With x values of 2 and 6 for the control points and 10 for the end, the reverse gets -4, -8
    // and -10.
    r.controlPoint_1 = config_.controlPoint_2 - config_.endPosition;
    r.controlPoint_2 = config_.controlPoint_1 - config_.endPosition;
    return create(duration_, r);
}

BezierTo* BezierTo::create(double duration, const BezierConfig& config) {
    BezierTo* a = autoreleased(new BezierTo());
    a->initWithDuration(duration);
    a->config_ = config;
    return a;
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getPosition() : Vec2();
}

void BezierTo::update(float t) {
    if (!target_) return;
    // Written absolutely, so a move made by others is overwritten at the next update.
    target_->setPosition(
        curve(start_, config_.controlPoint_1, config_.controlPoint_2, config_.endPosition, t));
}

BezierTo* BezierTo::clone() const {
    return create(duration_, config_);
}

BezierTo* BezierTo::reverse() const {
    return nullptr;
}

}  // namespace eng
