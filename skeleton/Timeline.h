#pragma once

#include <algorithm>
#include <vector>

namespace skel {

class Skeleton;

// Keys for one property of one bone or slot over an animation's time.
class Timeline {
public:
    virtual ~Timeline();
    // Poses the skeleton at `time` (within the animation); alpha 1 sets the keyed value,
    // less moves the current value that far towards it. Before the first key: no effect.
    virtual void apply(Skeleton& skeleton, float time, float alpha) const = 0;
    // The time of the last key.
    virtual float getDuration() const = 0;

protected:
    // Index of the last key at or before `time`, -1 before the first. Keys are sorted.
    template <class Key>
    static int keyAt(const std::vector<Key>& keys, float time) {
        auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                   [](float t, const Key& k) { return t < k.time; });
        return static_cast<int>(it - keys.begin()) - 1;
    }
};

}  // namespace skel
