/*
 * Fades through a colour with one timed action: a colour layer grows opaque, the scenes are
 * swapped behind it, and it clears again. The base class manages the scenes themselves; this class
 * adds the cover, created in startTransition() and removed in onExit().
 */
#include "engine/core/TransitionFade.h"

#include <algorithm>
#include <climits>

#include "engine/core/LayerColor.h"
#include "engine/core/TimedCallback.h"

namespace eng {

namespace {
uint8_t toOpacity(float fraction) {
    // Clamped to 0..1, then rounded by adding 0.5: a fraction of 0.5 gives 128.
    return uint8_t(std::min(1.0f, std::max(0.0f, fraction)) * 255.0f + 0.5f);
}
}  // namespace

TransitionFade::TransitionFade() = default;

TransitionFade* TransitionFade::create(double duration, Scene* incoming, const Color3B& color) {
    auto* t = new TransitionFade();
    if (!t->initWithDuration(duration, incoming, color)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionFade::initWithDuration(double duration, Scene* incoming, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, incoming)) return false;
    color_ = color;
    return true;
}

bool TransitionFade::initWithDuration(double duration, Scene* incoming) {
    return initWithDuration(duration, incoming, Color3B::BLACK);
}

void TransitionFade::startTransition() {
    // The incoming scene is drawn on top by default and would hide the outgoing one during the
    // first half.
    in_->setVisible(false);
    cover_ = LayerColor::create(Color4B(color_, 0));
    addChild(cover_, INT_MAX);
    // One action over the whole duration, so that the swap lands exactly at d / 2.
    bool swapped = false;
    runAction(TimedCallback::create(
        duration_,
        [this, swapped](float t) mutable {
            if (t < 0.5f) {
                cover_->setOpacity(toOpacity(t * 2));
                return;
            }
            // Swaps once only, and still does so when a slow frame jumps from t = 0.4 to 0.9.
            if (!swapped) {
                swapped = true;
                hideOutShowIn();
            }
            // At t = 0.75 the fraction is 0.5, so the opacity is 128; at t = 1 it is 0.
            cover_->setOpacity(toOpacity((1 - t) * 2));
        },
        [this] { finish(); }));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    if (cover_) {
        removeChild(cover_, false);
        cover_ = nullptr;
    }
}

}  // namespace eng
