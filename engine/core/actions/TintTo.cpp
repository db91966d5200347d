/*
 * Fades a node's colour from the one it has at the start to a given one, channel by channel,
 * always working from the stored start colour.
 */
#include "engine/core/actions/TintTo.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/actions/Autoreleased.h"

namespace eng {

namespace {
uint8_t channelAt(uint8_t from, uint8_t to, float t) {
    // The clamp matters when an ease overshoots: from 0 to 255, t = 1.1 gives 280.5, which does
    // not fit the byte.
    const double v = std::clamp(from + (double(to) - from) * t, 0.0, 255.0);
    // Adding 0.5 rounds to nearest, as the cast truncates: 11.5 becomes 12, and 255.5 still
    // becomes 255.
    return uint8_t(v + 0.5);
}
}  // namespace

TintTo* TintTo::create(double duration, const Color3B& color) {
    TintTo* a = autoreleased(new TintTo());
    a->initWithDuration(duration);
    a->to_ = color;
    return a;
}

TintTo* TintTo::create(double duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(channelAt(from_.r, to_.r, t), channelAt(from_.g, to_.g, t),
                              channelAt(from_.b, to_.b, t)));
}

TintTo* TintTo::clone() const {
    return create(duration_, to_);
}

TintTo* TintTo::reverse() const {
    return nullptr;
}

}  // namespace eng
