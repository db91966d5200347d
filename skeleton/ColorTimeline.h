#pragma once

#include <vector>

#include "skeleton/Curve.h"
#include "skeleton/SlotColor.h"
#include "skeleton/Timeline.h"

namespace skel {

// A slot's tint over time, absolute (not relative to the setup colour); the two-colour
// form also keys the dark colour.
class ColorTimeline : public Timeline {
public:
    struct Key {
        float time = 0;
        SlotColor color;
        SlotColor dark{0, 0, 0, 1};  // used by the two-colour form only
        Curve curve;
    };

    // Sorts the keys by time (stable).
    ColorTimeline(int slotIndex, bool twoColor, std::vector<Key> keys);

    int getSlotIndex() const { return slot_; }
    bool isTwoColor() const { return twoColor_; }
    const std::vector<Key>& getKeys() const { return keys_; }

    void apply(Skeleton& skeleton, float time, float alpha) const override;
    float getDuration() const override;

private:
    int slot_;
    bool twoColor_;
    std::vector<Key> keys_;
};

}  // namespace skel
