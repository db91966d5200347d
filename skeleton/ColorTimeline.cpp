/*
 * Tints a slot from its keyed colours. apply() blends the current key with the next along the
 * key's curve, then moves the slot's colour towards the result by alpha. The dark colour is
 * blended the same way but reaches the slot only in the two-colour form.
 */
#include "skeleton/ColorTimeline.h"

#include "skeleton/Skeleton.h"

namespace skel {

namespace {
SlotColor mix(const SlotColor& from, const SlotColor& to, float t) {
    // Nothing is clamped, so a t outside 0..1, which a Bézier curve can give, goes past the two
    // colours.
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}
}  // namespace

ColorTimeline::ColorTimeline(int slotIndex, bool twoColor, std::vector<Key> keys)
    : slot_(slotIndex), twoColor_(twoColor), keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& l, const Key& r) { return l.time < r.time; });
}

float ColorTimeline::getDuration() const {
    return keys_.empty() ? 0 : keys_.back().time;
}

void ColorTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    const int i = keyAt(keys_, time);
    Slot* slot = skeleton.getSlot(slot_);
    if (i < 0 || !slot) return;

    SlotColor light = keys_[i].color, dark = keys_[i].dark;
    if (i + 1 < static_cast<int>(keys_.size())) {
        const Key& k0 = keys_[i];
        const Key& k1 = keys_[i + 1];
        const float span = k1.time - k0.time;
        const float p = k0.curve.apply(span > 0 ? (time - k0.time) / span : 1.0f);
        light = mix(k0.color, k1.color, p);
        dark = mix(k0.dark, k1.dark, p);
    }
    // Starts from the slot's present colour, so repeated calls add up: with alpha 0.5 and a key
    // red of 0, red goes from 1 to 0.5, then 0.25.
    slot->color = mix(slot->color, light, alpha);
    if (twoColor_) slot->darkColor = mix(slot->darkColor, dark, alpha);
}

}  // namespace skel
