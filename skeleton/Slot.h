#pragma once

#include "skeleton/Attachment.h"
#include "skeleton/SlotColor.h"
#include "skeleton/SlotData.h"

namespace skel {

class Bone;

// A slot of a skeleton instance: its current colour and attachment. An alpha of 0 hides
// what it shows.
class Slot {
public:
    // The data and the bone are not owned and must outlive the slot.
    Slot(const SlotData& data, Bone& bone);

    const SlotData& getData() const { return data_; }
    // Owned by the skeleton.
    Bone& getBone() const { return bone_; }

    // The current tint; alpha 0 hides the attachment. Animations may key it.
    SlotColor color;
    // The dark tint of two-colour slots.
    SlotColor darkColor;

    // Not owned (it belongs to a skin of the data, or to the skeleton); null: nothing.
    Attachment* getAttachment() const { return attachment_; }
    // The attachment must outlive the slot's use of it (take it from the skeleton).
    void setAttachment(Attachment* attachment) { attachment_ = attachment; }
    // Something to show, and not fully transparent.
    bool isShowing() const { return attachment_ && color.a > 0; }

    // Colour only; the skeleton sets the setup attachment, which it looks up in its skins.
    void setColorToSetup();

private:
    const SlotData& data_;
    Bone& bone_;
    Attachment* attachment_ = nullptr;
};

}  // namespace skel
