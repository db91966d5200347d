#pragma once

#include <string>
#include <vector>

#include "skeleton/Timeline.h"

namespace skel {

// Which attachment a slot shows, switched at each key (no blending).
class AttachmentTimeline : public Timeline {
public:
    struct Key {
        float time = 0;
        bool hasAttachment = false;  // false: the slot shows nothing from this key on
        std::string name;
    };

    // Sorts the keys by time (stable).
    AttachmentTimeline(int slotIndex, std::vector<Key> keys);

    int getSlotIndex() const { return slot_; }
    const std::vector<Key>& getKeys() const { return keys_; }

    // Any alpha above 0 switches the attachment.
    void apply(Skeleton& skeleton, float time, float alpha) const override;
    float getDuration() const override;

private:
    int slot_;
    std::vector<Key> keys_;
};

}  // namespace skel
