#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "skeleton/Bone.h"
#include "skeleton/BoneTransform.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Slot.h"

namespace skel {

class RegionAttachment;

// One posable instance of skeleton data: bones, slots, the skin in use. Skeleton space
// is the space of the node that shows it (origin at the node's position, y up).
class Skeleton {
public:
    // The data is not owned and must outlive the skeleton. Starts in the setup pose with
    // world transforms computed.
    explicit Skeleton(const SkeletonData& data);
    ~Skeleton();
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return data_; }

    // In data order, parents first; owned by the skeleton.
    const std::vector<std::unique_ptr<Bone>>& getBones() const { return bones_; }
    // Null for an index out of range or an unknown name.
    Bone* getBone(int index) const;
    Bone* findBone(const std::string& name) const;
    // The first bone; null only for data without bones (which the reader refuses).
    Bone* getRootBone() const { return bones_.empty() ? nullptr : bones_[0].get(); }
    // In data order (the setup draw order); owned by the skeleton.
    const std::vector<std::unique_ptr<Slot>>& getSlots() const { return slots_; }
    Slot* getSlot(int index) const;
    Slot* findSlot(const std::string& name) const;

    // Parents first, so each bone sees its parent's new transform.
    void updateWorldTransform();

    void setToSetupPose();
    void setBonesToSetupPose();
    // Colours and setup attachments.
    void setSlotsToSetupPose();

    // The skin used before the default skin; null: the default skin only.
    const Skin* getSkin() const { return skin_; }
    // An empty name means no skin. False (nothing changes) for an unknown name. Slots
    // showing an attachment of the old skin (or, with no old skin, none at all) switch to
    // the new skin's attachment of the same name where it has one.
    bool setSkin(const std::string& name);
    void setSkin(const Skin* skin);

    // Looked up in the skin, then in the default skin; null when neither has it.
    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    // An empty attachment name clears the slot. False (nothing changes) for an unknown
    // slot or attachment.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    // Keeps an attachment made at run time for the skeleton's lifetime and shows it in
    // the slot; returns it. Null (the attachment is dropped) for a bad slot index.
    Attachment* putAttachment(int slotIndex, std::unique_ptr<Attachment> attachment);

    // The union of the region attachments' corners of the slots that show something,
    // with every bone in its setup pose. False (and `out` untouched) when there is none.
    bool getSetupBounds(eng::Rect& out) const;
    // The same under the current world transforms.
    bool getBounds(eng::Rect& out) const;

private:
    bool boundsUnder(const std::vector<BoneTransform>& world, eng::Rect& out) const;

    const SkeletonData& data_;
    std::vector<std::unique_ptr<Bone>> bones_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<BoneTransform> setupWorld_;  // fixed: the data never changes
    std::vector<std::unique_ptr<Attachment>> ownAttachments_;
    const Skin* skin_ = nullptr;
};

}  // namespace skel
