/*
 * Builds a live set of bones and slots from shared, read-only data and resolves attachment names
 * to pointers through the skin in use, falling back to the default skin. Bones and slots are
 * addressed by their data index, and parents must precede children, which both construction and
 * the world update rely on. Slots only borrow attachments, from a skin or from ownAttachments_.
 * One routine measures bounds, fed with either the setup transforms cached at construction or the
 * current ones.
 */
#include "skeleton/Skeleton.h"

#include <algorithm>
#include <cfloat>

#include "skeleton/RegionAttachment.h"

namespace skel {

Skeleton::Skeleton(const SkeletonData& data) : data_(data) {
    for (const BoneData& b : data.getBones()) {
        // The parent is looked up among the bones already built, so its index must be lower than
        // the child's.
        Bone* parent = b.parent >= 0 ? bones_[b.parent].get() : nullptr;
        bones_.push_back(std::make_unique<Bone>(b, parent));
    }
    for (const SlotData& s : data.getSlots())
        slots_.push_back(std::make_unique<Slot>(s, *bones_[s.bone]));

    for (const BoneData& b : data.getBones()) {
        const BoneTransform* parent = b.parent >= 0 ? &setupWorld_[b.parent] : nullptr;
        // The parent pointer leads into the vector being grown. It is taken afresh for each bone,
        // and compose() has finished before push_back can reallocate.
        setupWorld_.push_back(BoneTransform::compose(parent, b.transformMode, b.x, b.y, b.rotation,
                                                     b.scaleX, b.scaleY, b.shearX, b.shearY));
    }
    // No skin is set yet, so the setup attachments come from the default skin.
    setSlotsToSetupPose();
    updateWorldTransform();
}

Skeleton::~Skeleton() = default;

Bone* Skeleton::getBone(int index) const {
    // The range check also turns the index of an unknown name into null for findBone().
    return index >= 0 && index < static_cast<int>(bones_.size()) ? bones_[index].get() : nullptr;
}

Bone* Skeleton::findBone(const std::string& name) const {
    return getBone(data_.findBoneIndex(name));
}

Slot* Skeleton::getSlot(int index) const {
    return index >= 0 && index < static_cast<int>(slots_.size()) ? slots_[index].get() : nullptr;
}

Slot* Skeleton::findSlot(const std::string& name) const {
    return getSlot(data_.findSlotIndex(name));
}

void Skeleton::updateWorldTransform() {
    for (auto& b : bones_) b->updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& b : bones_) b->setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (auto& s : slots_) {
        s->setColorToSetup();
        const std::string& name = s->getData().attachmentName;
        // The name is resolved through the current skin, so the same setup name can give different
        // attachments after a skin change. A name found in neither skin clears the slot.
        s->setAttachment(name.empty() ? nullptr : getAttachment(s->getData().index, name));
    }
}

bool Skeleton::setSkin(const std::string& name) {
    if (name.empty()) {
        setSkin(nullptr);
        return true;
    }
    const Skin* skin = data_.findSkin(name);
    if (!skin) return false;
    setSkin(skin);
    return true;
}

// With null, only skin_ changes: slots go on showing what they had until they are set again.
// Setting the current skin again changes nothing.
void Skeleton::setSkin(const Skin* skin) {
    if (skin && skin != skin_) {
        for (auto& s : slots_) {
            const int index = s->getData().index;
            Attachment* current = s->getAttachment();
            if (skin_) {
                // Compares pointers, not just names, so an attachment from the default skin or
                // from putAttachment() stays even if the old skin has one of the same name.
                if (current && skin_->getAttachment(index, current->getName()) == current) {
                    if (Attachment* a = skin->getAttachment(index, current->getName()))
                        s->setAttachment(a);
                }
            } else if (!current) {
                // Fills an empty slot whose setup attachment exists in the new skin, which covers
                // names the default skin could not resolve.
                const std::string& setup = s->getData().attachmentName;
                if (!setup.empty())
                    if (Attachment* a = skin->getAttachment(index, setup)) s->setAttachment(a);
            } else if (Attachment* a = skin->getAttachment(index, current->getName())) {
                s->setAttachment(a);
            }
        }
    }
    skin_ = skin;
}

Attachment* Skeleton::getAttachment(int slotIndex, const std::string& name) const {
    if (skin_)
        if (Attachment* a = skin_->getAttachment(slotIndex, name)) return a;
    const Skin* def = data_.getDefaultSkin();
    return def ? def->getAttachment(slotIndex, name) : nullptr;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    Slot* slot = findSlot(slotName);
    if (!slot) return false;
    if (attachmentName.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    Attachment* a = getAttachment(slot->getData().index, attachmentName);
    if (!a) return false;
    slot->setAttachment(a);
    return true;
}

Attachment* Skeleton::putAttachment(int slotIndex, std::unique_ptr<Attachment> attachment) {
    Slot* slot = getSlot(slotIndex);
    if (!slot || !attachment) return nullptr;
    // The vector holds pointers, so its growth does not move the attachments. Entries are not
    // removed when a slot changes, so a returned pointer stays valid as long as the skeleton.
    ownAttachments_.push_back(std::move(attachment));
    slot->setAttachment(ownAttachments_.back().get());
    return slot->getAttachment();
}

bool Skeleton::boundsUnder(const std::vector<BoneTransform>& world, eng::Rect& out) const {
    // Inverted extremes make the first corner replace all four values. Without the `any` flag they
    // would end up in the result when no region is showing.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    bool any = false;
    for (const auto& s : slots_) {
        // isShowing() comes first because the type test dereferences the attachment.
        if (!s->isShowing() || s->getAttachment()->getType() != AttachmentType::Region) continue;
        const auto* region = static_cast<const RegionAttachment*>(s->getAttachment());
        for (const eng::Vec2& p : region->worldCorners(world[s->getData().bone])) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        any = true;
    }
    if (any) out = eng::Rect(minX, minY, maxX - minX, maxY - minY);
    return any;
}

bool Skeleton::getSetupBounds(eng::Rect& out) const {
    // Only the bones are in the setup pose here; the slots count with the attachments and
    // visibility they have now.
    return boundsUnder(setupWorld_, out);
}

bool Skeleton::getBounds(eng::Rect& out) const {
    std::vector<BoneTransform> world;
    world.reserve(bones_.size());
    // Uses the transforms as last computed, so call updateWorldTransform() first after moving
    // bones. Bone order matches the index that boundsUnder() uses.
    for (const auto& b : bones_) world.push_back(b->getWorldTransform());
    return boundsUnder(world, out);
}

}  // namespace skel
