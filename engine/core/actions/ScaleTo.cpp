/*
 * Scales a node between two pairs of values, one per axis. ScaleBy reuses the update of ScaleTo
 * and differs only in its end values, which it works out when it starts.
 */
#include "engine/core/actions/ScaleTo.h"

#include "engine/core/Node.h"
#include "engine/core/actions/Autoreleased.h"

namespace eng {

ScaleTo* ScaleTo::create(double duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(double duration, float scaleX, float scaleY) {
    ScaleTo* a = autoreleased(new ScaleTo());
    a->initWithDuration(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // This form is exact at both ends.
    target_->setScaleX(startX_ * (1 - t) + endX_ * t);
    // From 1 to 3, t = 0.25 gives 0.75 + 0.75 = 1.5.
    target_->setScaleY(startY_ * (1 - t) + endY_ * t);
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

ScaleTo* ScaleTo::reverse() const {
    return nullptr;
}

ScaleBy* ScaleBy::create(double duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(double duration, float factorX, float factorY) {
    ScaleBy* a = autoreleased(new ScaleBy());
    a->initWithDuration(duration);
    a->factorX_ = factorX;
    a->factorY_ = factorY;
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    // The base call must come first, because it reads the start scale used below. The ends are
    // worked out anew at each start, so repeating a factor of 1.5 on a scale of 2 gives 3, then
    // 4.5.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

ScaleBy* ScaleBy::clone() const {
    // Passes the factors, not the ends, which belong to one run.
    return create(duration_, factorX_, factorY_);
}

ScaleBy* ScaleBy::reverse() const {
    if (factorX_ == 0 || factorY_ == 0) return nullptr;
    return create(duration_, 1 / factorX_, 1 / factorY_);
}

}  // namespace eng
