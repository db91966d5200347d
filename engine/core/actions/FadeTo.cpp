/*
 * Fades a node's opacity from the value read when the action starts to a fixed end value. FadeIn
 * and FadeOut only preset that end, to 255 and 0, and are each other's reverse.
 */
#include "engine/core/actions/FadeTo.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/actions/Autoreleased.h"

namespace eng {

namespace {
// Eased times may overshoot; the channel stays within its range.
uint8_t channelAt(uint8_t from, uint8_t to, float t) {
    // From 200 to 255 at t = 1.2 gives 266, held at 255; unclamped, it would not fit the cast.
    const double v = std::clamp(from + (double(to) - from) * t, 0.0, 255.0);
    // The cast truncates, so adding 0.5 rounds: 127.5 becomes 128.
    return uint8_t(v + 0.5);
}
}  // namespace

FadeTo* FadeTo::create(double duration, uint8_t opacity) {
    FadeTo* a = autoreleased(new FadeTo());
    a->initWithDuration(duration);
    a->to_ = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(channelAt(from_, to_, t));
}

FadeTo* FadeTo::clone() const {
    return create(duration_, to_);
}

FadeTo* FadeTo::reverse() const {
    return nullptr;
}

FadeIn* FadeIn::create(double duration) {
    FadeIn* a = autoreleased(new FadeIn());
    a->initWithDuration(duration);
    a->to_ = 255;
    return a;
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

// The reverse ends at 0, not at the opacity this fade began from.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(double duration) {
    FadeOut* a = autoreleased(new FadeOut());
    a->initWithDuration(duration);
    a->to_ = 0;
    return a;
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

}  // namespace eng
