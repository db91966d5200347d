#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "skeleton/AnimationState.h"
#include "skeleton/AnimationStateData.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"

namespace skel {

// A skeleton in the scene graph. Skeleton space is the node's own space: the skeleton's
// origin sits at the node's position, and the node's scale, rotation and a negative X
// scale (a mirror) apply to it like to any child. Its content size is zero. While it
// runs, it advances its animation state by the frame step and poses the skeleton.
// Nothing of it is drawn into render textures.
//
// A node whose data could not be had has no skeleton: every animation, slot and bone
// call on it does nothing (or gives null), and its bounding box is empty.
class SkeletonAnimation : public eng::Node {
public:
    // Asked for the data whenever a node is made from files. Returns the data (null when
    // it cannot be had) and sets `ownsData`: true hands the returned reference to the node;
    // false means the provider keeps its own and the node takes another.
    using DataProvider = std::function<SkeletonData*(
        const std::string& jsonFile, const std::string& atlasFile, float scale, bool& ownsData)>;

    // Autoreleased; never null. The data comes from the provider when one is set, else
    // from loadData() (owned by the node).
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile,
                                                 const std::string& atlasFile, float scale = 1);
    // Autoreleased; never null. ownsData: the node takes over the caller's reference
    // (freeing the data on destruction unless someone else holds one); otherwise it takes
    // a reference of its own. Null data gives a node without a skeleton (logged).
    static SkeletonAnimation* createWithData(SkeletonData* data, bool ownsData = false);

    // Replaces the provider; an empty function restores loading every file anew. The
    // provider lives until replaced, so whoever installs one also resets it.
    static void setDataProvider(DataProvider provider);
    static bool hasDataProvider();
    // The built-in loader (atlas, then JSON at the scale): a new reference or null with
    // one log line and the reason in `error`.
    static SkeletonData* loadData(const std::string& jsonFile, const std::string& atlasFile,
                                  float scale, std::string* error = nullptr);

    // --- data and pose ------------------------------------------------------------
    bool hasSkeleton() const { return skeleton_ != nullptr; }
    // Null without a skeleton. The node holds one reference while it lives.
    SkeletonData* getSkeletonData() const { return data_.get(); }
    // Whether the node was given the data's reference to keep (see createWithData).
    bool ownsSkeletonData() const { return ownsData_; }
    // Owned by the node; null without a skeleton.
    Skeleton* getSkeleton() const { return skeleton_.get(); }
    AnimationState* getState() const { return state_.get(); }
    AnimationStateData* getStateData() const { return stateData_.get(); }

    // --- animation ----------------------------------------------------------------
    // See AnimationState for the rules. Null for an unknown name (logged) or without a
    // skeleton. The entry belongs to the node's state.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    TrackEntry* getCurrent(int track = 0) const;
    void clearTracks();
    void clearTrack(int track = 0);
    // False for an unknown name.
    bool setMix(const std::string& from, const std::string& to, float duration);
    void setDefaultMix(float duration);
    void setTimeScale(float scale);
    float getTimeScale() const;

    // For every entry of every track; called after the entry's own listener.
    void setStartListener(EntryListener listener);
    void setInterruptListener(EntryListener listener);
    void setEndListener(EntryListener listener);
    void setCompleteListener(EntryListener listener);
    void setEventListener(EventListener listener);
    // For one entry; a null entry is ignored.
    void setTrackStartListener(TrackEntry* entry, EntryListener listener);
    void setTrackEndListener(TrackEntry* entry, EntryListener listener);
    void setTrackCompleteListener(TrackEntry* entry, EntryListener listener);
    void setTrackEventListener(TrackEntry* entry, EventListener listener);

    // --- pose -----------------------------------------------------------------------
    // Each also recomputes the world transforms.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

    // Null when absent (or without a skeleton). Owned by the skeleton.
    Bone* findBone(const std::string& name) const;
    Slot* findSlot(const std::string& name) const;
    // An empty attachment name clears the slot. False (logged) when either is unknown.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    // An empty name means the default skin only. False (logged) for an unknown skin.
    bool setSkin(const std::string& skinName);
    // Shows the whole picture in the slot as a new region attachment, placed where the
    // slot's previous region was, with the given scale and rotation (degrees). False,
    // with the slot unchanged, for an unknown slot or a picture that cannot be loaded.
    bool setTexture(const std::string& file, const std::string& slotName, float scaleX,
                    float scaleY, float rotation);

    // The union of the region attachments of the slots that show something (an
    // attachment, alpha above 0), with the bones in the setup pose, under the
    // node-to-parent transform. With none: an empty rectangle at the node's position.
    eng::Rect getBoundingBox() const override;

    // --- engine hooks -----------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    // Advances the state by dt, applies it and updates the world transforms.
    void update(float dt) override;

protected:
    SkeletonAnimation();
    ~SkeletonAnimation() override;
    // Asks the provider (or loads the files) and takes the data; false without data.
    bool initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale);
    // Takes the data as createWithData says; false (and no skeleton) for null data.
    bool initWithData(SkeletonData* data, bool ownsData);

private:
    static DataProvider& provider();

    // Members in this order so that the state and the skeleton go before their data.
    eng::RefPtr<SkeletonData> data_;
    bool ownsData_ = false;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationStateData> stateData_;
    std::unique_ptr<AnimationState> state_;
};

}  // namespace skel
