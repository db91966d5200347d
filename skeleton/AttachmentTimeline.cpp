/*
 * Sorts a slot's attachment keys once, then at each apply finds the key for the time and hands its
 * attachment, or null, to the slot.
 */
#include "skeleton/AttachmentTimeline.h"

#include "skeleton/Skeleton.h"

namespace skel {

AttachmentTimeline::AttachmentTimeline(int slotIndex, std::vector<Key> keys)
    : slot_(slotIndex), keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& l, const Key& r) { return l.time < r.time; });
}

float AttachmentTimeline::getDuration() const {
    return keys_.empty() ? 0 : keys_.back().time;
}

void AttachmentTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    const int i = keyAt(keys_, time);
    Slot* slot = skeleton.getSlot(slot_);
    // Alpha only gates the switch: 0.01 changes the attachment as fully as 1.
    if (i < 0 || !slot || alpha <= 0) return;
    const Key& k = keys_[i];
    slot->setAttachment(k.hasAttachment ? skeleton.getAttachment(slot_, k.name) : nullptr);
}

}  // namespace skel
