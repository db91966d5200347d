#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "skeleton/AnimationStateData.h"
#include "skeleton/Skeleton.h"
#include "skeleton/TrackEntry.h"

namespace skel {

// Plays animations on numbered tracks; higher tracks are applied after lower ones, so
// they win where both key the same property.
//
// Timing rules:
// - setAnimation replaces what plays on the track at once and drops what was queued.
//   With a mix duration for the pair (or a default mix) the new entry blends in from the
//   old one over that time; the old one ends when the blend is over, otherwise at once.
// - addAnimation queues after the last entry of the track. A delay > 0 starts it when the
//   previous entry's track time reaches the delay. A delay <= 0 starts it at the end of
//   the previous entry: the end of the loop that entry is in at the time of the call (the
//   first loop if it has not started yet), or of its one play when it does not loop (at
//   once if that is already over). On an empty track the entry becomes current and starts
//   after the delay (at once when the delay is <= 0).
// - A non-looping entry that has played through holds its last pose until it is replaced
//   or cleared.
//
// Listeners: start (when an entry becomes current and starts), interrupt (when
// setAnimation replaces a started entry), complete (each time the animation reaches its
// end: every loop of a looping entry, once otherwise), event (each event key passed), end
// (when a started entry is no longer applied: replaced, cleared, or followed by its queued
// successor). At a hand-over the order is: complete of the old, end of the old, start of
// the new. Entries dropped from the queue before they started get no calls. Listeners
// are called after the state's own bookkeeping and may call anything on the state.
class AnimationState {
public:
    // Tracks are numbered 0 .. kMaxTracks - 1.
    static constexpr int kMaxTracks = 1000;

    // The data is not owned and must outlive the state.
    explicit AnimationState(const AnimationStateData& data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // The mixes it was made with (not owned).
    const AnimationStateData& getData() const { return data_; }

    // Advances every track by dt seconds (times the time scale) and calls the listeners.
    void update(float dt);
    // Poses the skeleton from the tracks (lowest first); world transforms are not updated.
    void apply(Skeleton& skeleton) const;

    // Null, with a log line, for an unknown name (logged once per name) or a track outside
    // 0..kMaxTracks-1.
    // The entry belongs to the state (see TrackEntry for how long it stays valid).
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* setAnimation(int track, const Animation& animation, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    TrackEntry* addAnimation(int track, const Animation& animation, bool loop, float delay);
    // Ends what plays on every track (lowest first) and drops what is queued. The pose
    // stays as it is.
    void clearTracks();
    void clearTrack(int track);
    // What plays on the track (or waits there to start); null when empty.
    TrackEntry* getCurrent(int track) const;
    // One more than the highest track ever used.
    int getTrackCount() const { return static_cast<int>(tracks_.size()); }

    // Multiplies every update's step (default 1).
    float getTimeScale() const { return timeScale_; }
    // Negative values count as 0.
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    // For every entry, after the entry's own listener; an empty function removes one.
    void setStartListener(EntryListener l) { onStart_ = std::move(l); }
    void setInterruptListener(EntryListener l) { onInterrupt_ = std::move(l); }
    void setEndListener(EntryListener l) { onEnd_ = std::move(l); }
    void setCompleteListener(EntryListener l) { onComplete_ = std::move(l); }
    void setEventListener(EventListener l) { onEvent_ = std::move(l); }

private:
    enum class Kind { Start, Interrupt, End, Complete, Event };
    struct Pending {
        Kind kind;
        std::shared_ptr<TrackEntry> entry;
        const Event* event;
    };
    using EntryPtr = std::shared_ptr<TrackEntry>;

    bool validTrack(int track) const;
    // The named animation of the data; null (logged the first time) when it has none.
    const Animation* findAnimation(const std::string& name);
    void updateTrack(size_t index, double delta);
    void advanceTo(const EntryPtr& entry, double trackTime);
    void advanceMixing(TrackEntry& entry, double delta);
    void startEntry(const EntryPtr& entry);
    void endChain(EntryPtr entry);
    void fireEvents(const EntryPtr& entry, double after, double upTo);
    void queue(Kind kind, const EntryPtr& entry, const Event* event = nullptr);
    void drain();
    static void applyEntry(const TrackEntry& entry, Skeleton& skeleton);

    const AnimationStateData& data_;
    std::vector<EntryPtr> tracks_;
    std::vector<Pending> pending_;
    bool draining_ = false;
    std::shared_ptr<bool> alive_;
    float timeScale_ = 1;
    EntryListener onStart_, onInterrupt_, onEnd_, onComplete_;
    EventListener onEvent_;
    std::set<std::string> missingLogged_;  // names asked for that the data lacks
};

}  // namespace skel
