/*
 * Ties a skeleton and its animation state to a scene graph node. Data comes from a process-wide
 * provider or the built-in loader, and initWithData() builds the skeleton and both state objects
 * together or not at all, so a single null check tells the other methods whether the node can
 * work. Each frame advances the state, applies it to the skeleton and then recomputes the world
 * transforms, in that order. Calls that may run listeners hold a reference to the node until they
 * return.
 */
#include "skeleton/SkeletonAnimation.h"

#include <new>

#include "engine/base/Log.h"
#include "engine/image/Texture2D.h"
#include "engine/image/TextureCache.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonJson.h"

namespace skel {

namespace {
const char* const kTag = "skeleton";
}

SkeletonAnimation::DataProvider& SkeletonAnimation::provider() {
    // A function-local static is constructed on first use, so a provider can be installed even
    // during static initialization elsewhere. It starts empty, which selects the built-in loader.
    static DataProvider p;
    return p;
}

void SkeletonAnimation::setDataProvider(DataProvider p) {
    provider() = std::move(p);
}

bool SkeletonAnimation::hasDataProvider() {
    return static_cast<bool>(provider());
}

SkeletonData* SkeletonAnimation::loadData(const std::string& jsonFile, const std::string& atlasFile,
                                          float scale, std::string* error) {
    return SkeletonJson::readFiles(jsonFile, atlasFile, scale, error);
}

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile,
                                                         const std::string& atlasFile,
                                                         float scale) {
    auto* node = new (std::nothrow) SkeletonAnimation();
    if (!node) return nullptr;
    // The result is not checked: a failed load still yields a node, only one without a skeleton.
    // hasSkeleton() tells the two apart.
    node->initWithJsonFile(jsonFile, atlasFile, scale);
    node->autorelease();
    return node;
}

bool SkeletonAnimation::initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                         float scale) {
    // True suits loadData(), which returns a new reference. A provider that leaves the flag alone
    // therefore hands its reference over as well.
    bool owns = true;
    SkeletonData* data = nullptr;
    if (DataProvider p = provider())  // a copy: the provider may replace itself
        data = p(jsonFile, atlasFile, scale, owns);
    else
        data = loadData(jsonFile, atlasFile, scale);
    return initWithData(data, owns);
}

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data, bool ownsData) {
    auto* node = new (std::nothrow) SkeletonAnimation();
    if (!node) {
        // The caller gave its reference away with the call, so it has to be dropped here too or
        // the data would leak.
        if (data && ownsData) data->release();
        return nullptr;
    }
    if (!data) eng::logWrite(eng::LogPriority::Error, kTag, "Skeleton node made without data");
    node->initWithData(data, ownsData);
    node->autorelease();
    return node;
}

bool SkeletonAnimation::initWithData(SkeletonData* data, bool ownsData) {
    if (!init() || !data) {
        // Failure also consumes a handed-over reference, so callers need no cleanup of their own.
        if (data && ownsData) data->release();
        return false;
    }
    // The node takes its own reference before the caller's is released. With a count of 1 this
    // goes 1, 2, 1; releasing first would reach 0 and free the data. Without ownsData the count
    // stays at 2 and the caller still has its own reference to release.
    data_ = data;
    if (ownsData) data->release();  // the node's reference is the caller's, handed over
    ownsData_ = ownsData;
    skeleton_ = std::make_unique<Skeleton>(*data);
    stateData_ = std::make_unique<AnimationStateData>(*data);
    // Built last because it works on the mix settings in *stateData_, which must outlive it.
    state_ = std::make_unique<AnimationState>(*stateData_);
    return true;
}

// --- animation ---------------------------------------------------------------------

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    if (!state_) return nullptr;
    eng::RefPtr<SkeletonAnimation> keep(this);  // a listener may drop the last reference
    return state_->setAnimation(track, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop,
                                            float delay) {
    // Without a state nothing is queued for later; the call is simply dropped.
    if (!state_) return nullptr;
    eng::RefPtr<SkeletonAnimation> keep(this);
    return state_->addAnimation(track, name, loop, delay);
}

TrackEntry* SkeletonAnimation::getCurrent(int track) const {
    return state_ ? state_->getCurrent(track) : nullptr;
}

void SkeletonAnimation::clearTracks() {
    if (!state_) return;
    eng::RefPtr<SkeletonAnimation> keep(this);
    state_->clearTracks();
}

void SkeletonAnimation::clearTrack(int track) {
    if (!state_) return;
    eng::RefPtr<SkeletonAnimation> keep(this);
    state_->clearTrack(track);
}

bool SkeletonAnimation::setMix(const std::string& from, const std::string& to, float duration) {
    if (!stateData_) return false;
    if (stateData_->setMix(from, to, duration)) return true;
    eng::logWrite(eng::LogPriority::Error, kTag,
                  "Mix not set, unknown animation: " + from + " -> " + to);
    return false;
}

void SkeletonAnimation::setDefaultMix(float duration) {
    if (stateData_) stateData_->setDefaultMix(duration);
}

void SkeletonAnimation::setTimeScale(float scale) {
    if (state_) state_->setTimeScale(scale);
}

float SkeletonAnimation::getTimeScale() const {
    // Without a state the neutral factor 1 is reported, whatever was passed to setTimeScale().
    return state_ ? state_->getTimeScale() : 1.0f;
}

void SkeletonAnimation::setStartListener(EntryListener l) {
    // The listener is stored in the state, not in the node. On a node without a skeleton it is
    // discarded, and the same holds for the four setters below.
    if (state_) state_->setStartListener(std::move(l));
}
void SkeletonAnimation::setInterruptListener(EntryListener l) {
    if (state_) state_->setInterruptListener(std::move(l));
}
void SkeletonAnimation::setEndListener(EntryListener l) {
    if (state_) state_->setEndListener(std::move(l));
}
void SkeletonAnimation::setCompleteListener(EntryListener l) {
    if (state_) state_->setCompleteListener(std::move(l));
}
void SkeletonAnimation::setEventListener(EventListener l) {
    if (state_) state_->setEventListener(std::move(l));
}
void SkeletonAnimation::setTrackStartListener(TrackEntry* e, EntryListener l) {
    // The listener goes straight into the entry and the node's own state is not consulted. This
    // lets the result of setAnimation() be passed on without a null check.
    if (e) e->setStartListener(std::move(l));
}
void SkeletonAnimation::setTrackEndListener(TrackEntry* e, EntryListener l) {
    if (e) e->setEndListener(std::move(l));
}
void SkeletonAnimation::setTrackCompleteListener(TrackEntry* e, EntryListener l) {
    if (e) e->setCompleteListener(std::move(l));
}
void SkeletonAnimation::setTrackEventListener(TrackEntry* e, EventListener l) {
    if (e) e->setEventListener(std::move(l));
}

// --- pose --------------------------------------------------------------------------

void SkeletonAnimation::setToSetupPose() {
    if (!skeleton_) return;
    skeleton_->setToSetupPose();
    // Resetting changes only the bones' local values, so the world transforms have to be
    // recomputed afterwards or the old pose would remain visible to readers.
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::setBonesToSetupPose() {
    if (!skeleton_) return;
    skeleton_->setBonesToSetupPose();
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::setSlotsToSetupPose() {
    // Colours and attachments do not enter the bone transforms, so no recomputation follows.
    if (skeleton_) skeleton_->setSlotsToSetupPose();
}

void SkeletonAnimation::updateWorldTransform() {
    if (skeleton_) skeleton_->updateWorldTransform();
}

Bone* SkeletonAnimation::findBone(const std::string& name) const {
    return skeleton_ ? skeleton_->findBone(name) : nullptr;
}

Slot* SkeletonAnimation::findSlot(const std::string& name) const {
    return skeleton_ ? skeleton_->findSlot(name) : nullptr;
}

bool SkeletonAnimation::setAttachment(const std::string& slotName,
                                      const std::string& attachmentName) {
    // A node without a skeleton fails silently; the log line below is kept for names that could
    // not be resolved.
    if (!skeleton_) return false;
    if (skeleton_->setAttachment(slotName, attachmentName)) return true;
    eng::logWrite(
        eng::LogPriority::Error, kTag,
        "Attachment not set: slot \"" + slotName + "\", attachment \"" + attachmentName + "\"");
    return false;
}

bool SkeletonAnimation::setSkin(const std::string& skinName) {
    if (!skeleton_) return false;
    if (skeleton_->setSkin(skinName)) return true;
    eng::logWrite(eng::LogPriority::Error, kTag, "Skin not found: " + skinName);
    return false;
}

bool SkeletonAnimation::setTexture(const std::string& file, const std::string& slotName,
                                   float scaleX, float scaleY, float rotation) {
    // Null can mean either no skeleton or an unknown slot, and only the latter is logged. Past
    // this check skeleton_ is known to be set.
    Slot* slot = findSlot(slotName);
    if (!slot) {
        if (skeleton_) eng::logWrite(eng::LogPriority::Error, kTag, "Slot not found: " + slotName);
        return false;
    }
    // The picture is loaded before the slot is touched, so a failure leaves the old attachment
    // showing. Only its pixel size is used here; the attachment remembers the file through `path`.
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(file);
    if (!texture || texture->isEmpty()) return false;  // the cache has logged it
    auto region = std::make_unique<RegionAttachment>(file);
    region->path = file;
    // Only the position carries over, and the type test is what makes the cast valid. An empty
    // slot, or one showing another kind of attachment, leaves the new region at the bone's origin.
    if (const Attachment* old = slot->getAttachment();
        old && old->getType() == AttachmentType::Region) {
        const auto* previous = static_cast<const RegionAttachment*>(old);
        region->x = previous->x;
        region->y = previous->y;
    }
    // One pixel counts as one unit before scaling: a picture 200 pixels wide with scaleX 0.5
    // covers 100 units in the bone's space.
    region->width = static_cast<float>(texture->getPixelsWide());
    region->height = static_cast<float>(texture->getPixelsHigh());
    region->scaleX = scaleX;
    region->scaleY = scaleY;
    region->rotation = rotation;
    // The skeleton takes ownership and keeps each picture's attachment until it is destroyed, so
    // repeated calls add up.
    return skeleton_->putAttachment(slot->getData().index, std::move(region)) != nullptr;
}

eng::Rect SkeletonAnimation::getBoundingBox() const {
    eng::Rect local;
    // Setup-pose bones keep the box from changing with every animation frame, though swapping
    // attachments can still change it. The zero rectangle goes through the transform too, so the
    // result lies at the node's position and not at the parent's origin.
    if (!skeleton_ || !skeleton_->getSetupBounds(local))
        return getNodeToParentTransform().apply(eng::Rect(0, 0, 0, 0));
    return getNodeToParentTransform().apply(local);
}

// --- engine hooks ------------------------------------------------------------------

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    // Scheduled only while running: the scheduler keeps its targets alive, and a node
    // that never enters must not be kept.
    if (state_) scheduleUpdate();
}

void SkeletonAnimation::onExit() {
    // Ends the scheduling begun in onEnter(), so that the scheduler no longer keeps a node alive
    // after it has left the scene.
    if (state_) unscheduleUpdate();
    Node::onExit();
}

void SkeletonAnimation::update(float dt) {
    if (!state_) return;
    eng::RefPtr<SkeletonAnimation> keep(this);
    // Time moves first so that apply() poses the skeleton for the new moment, and the world
    // transforms follow because they derive from the values just applied. The reference above
    // keeps skeleton_ valid if a listener lets go of the node in between.
    state_->update(dt);
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

}  // namespace skel
