#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/BoneData.h"
#include "skeleton/EventData.h"
#include "skeleton/Skin.h"
#include "skeleton/SlotData.h"

namespace skel {

class SkeletonJson;

// The parsed, read-only description of a skeleton, shared by every node made from it.
// Reference counted: whoever holds a reference keeps it alive; the reader hands out a
// new object with one reference that the caller owns.
class SkeletonData : public eng::Ref {
public:
    SkeletonData();
    ~SkeletonData() override;

    // Everything the file holds; filled by the reader only.
    struct Contents {
        std::string hash, version;
        float width = 0, height = 0;
        std::vector<BoneData> bones;
        std::vector<SlotData> slots;
        std::vector<std::unique_ptr<Skin>> skins;
        const Skin* defaultSkin = nullptr;
        std::vector<EventData> events;
        std::vector<std::unique_ptr<Animation>> animations;
        std::shared_ptr<const Atlas> atlas;
    };

    // The export's fingerprint ("skeleton" / "hash"); "" when absent.
    const std::string& getHash() const { return c_.hash; }
    // The editor version that wrote the file ("skeleton" / "spine").
    const std::string& getVersion() const { return c_.version; }
    // The setup pose's size as the editor measured it, scaled at load.
    float getWidth() const { return c_.width; }
    float getHeight() const { return c_.height; }

    // In file order; parents come before their children.
    const std::vector<BoneData>& getBones() const { return c_.bones; }
    // In file order, which is also the setup draw order.
    const std::vector<SlotData>& getSlots() const { return c_.slots; }
    const std::vector<std::unique_ptr<Skin>>& getSkins() const { return c_.skins; }
    // The skin named "default"; null when the file has none.
    const Skin* getDefaultSkin() const { return c_.defaultSkin; }
    const std::vector<EventData>& getEvents() const { return c_.events; }
    // In file order.
    const std::vector<std::unique_ptr<Animation>>& getAnimations() const { return c_.animations; }
    // The atlas the data was read with; null when read without one.
    const Atlas* getAtlas() const { return c_.atlas.get(); }

    // First match by exact name; null (or -1) when absent.
    const BoneData* findBone(const std::string& name) const;
    int findBoneIndex(const std::string& name) const;
    const SlotData* findSlot(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    const EventData* findEvent(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;

private:
    friend class SkeletonJson;
    Contents c_;
};

}  // namespace skel
