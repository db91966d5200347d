/*
 * Keeps one current entry per track; queued entries hang off it through next_, and entries being
 * blended out through mixingFrom_. update() moves the times and hands tracks over to queued
 * entries, while apply() only reads the result to pose a skeleton. State changes never call
 * listeners directly: they add to pending_, and drain() delivers these once the tracks are
 * consistent. Entries are shared pointers, so one stays valid while a pending call still refers to
 * it.
 */
#include "skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace skel {

AnimationState::AnimationState(const AnimationStateData& data)
    : data_(data), alive_(std::make_shared<bool>(true)) {}

// drain() holds its own reference to this flag, so it can still read it after a listener has
// destroyed the state.
AnimationState::~AnimationState() {
    *alive_ = false;
}

bool AnimationState::validTrack(int track) const {
    if (track >= 0 && track < kMaxTracks) return true;
    eng::logPrint(eng::LogPriority::Error, "skeleton", "Track %d is out of range", track);
    return false;
}

TrackEntry* AnimationState::getCurrent(int track) const {
    return track >= 0 && track < static_cast<int>(tracks_.size()) ? tracks_[track].get() : nullptr;
}

const Animation* AnimationState::findAnimation(const std::string& name) {
    const Animation* a = data_.getSkeletonData().findAnimation(name);
    // A screen may ask for it every frame (a loop of zero-length steps): once is enough.
    if (!a && missingLogged_.insert(name).second)
        eng::logWrite(eng::LogPriority::Error, "skeleton", "Animation not found: " + name);
    return a;
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    const Animation* a = findAnimation(name);
    return a ? setAnimation(track, *a, loop) : nullptr;
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop,
                                         float delay) {
    const Animation* a = findAnimation(name);
    return a ? addAnimation(track, *a, loop, delay) : nullptr;
}

TrackEntry* AnimationState::setAnimation(int track, const Animation& animation, bool loop) {
    if (!validTrack(track)) return nullptr;
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
    auto entry = std::make_shared<TrackEntry>(track, animation, loop);
    EntryPtr current = tracks_[track];
    if (current) {
        current->next_.reset();  // whatever was queued never starts
        // An entry still waiting out its delay is replaced silently: no interrupt, no end and no
        // blend from it.
        if (current->started_) {
            queue(Kind::Interrupt, current);
            entry->mixDuration_ = data_.getMix(&current->animation_, &animation);
            if (entry->mixDuration_ > 0)
                entry->mixingFrom_ = current;
            else
                endChain(current);
        }
    }
    tracks_[track] = entry;
    startEntry(entry);
    drain();
    // A listener called by drain() may already have replaced or cleared the new entry; null is
    // returned then instead of an entry that has ended.
    return entry->ended_ ? nullptr : entry.get();
}

TrackEntry* AnimationState::addAnimation(int track, const Animation& animation, bool loop,
                                         float delay) {
    if (!validTrack(track)) return nullptr;
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
    auto entry = std::make_shared<TrackEntry>(track, animation, loop);
    TrackEntry* last = tracks_[track].get();
    if (!last) {
        tracks_[track] = entry;
        // With nothing before it, the delay is counted down in update time by updateTrack(), not
        // compared with another entry's track time.
        if (delay > 0)
            entry->delay_ = delay;
        else
            startEntry(entry);
        drain();
        return entry->ended_ ? nullptr : entry.get();
    }
    while (last->next_) last = last->next_.get();
    entry->mixDuration_ = data_.getMix(&last->animation_, &animation);
    if (delay > 0) {
        entry->delay_ = delay;
    } else {
        // Works out the hand-over in the last entry's track time. With a duration of 2 and a track
        // time of 5, a looping entry gives 2 * (2 + 1) = 6, the end of its current loop; a
        // non-looping one gives 5, so the next update hands over.
        const double d = last->animation_.getDuration();
        if (d <= 0)
            entry->delay_ = last->trackTime_;
        else if (last->loop_)
            entry->delay_ = d * (std::floor(last->trackTime_ / d) + 1);
        else
            entry->delay_ = std::max(d, last->trackTime_);
    }
    last->next_ = entry;
    return entry.get();
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size()) || !tracks_[track]) return;
    // The slot is emptied before anything is delivered, so listeners find the track free.
    EntryPtr current = std::move(tracks_[track]);
    tracks_[track].reset();
    current->next_.reset();
    if (current->started_) endChain(current);
    drain();
}

void AnimationState::clearTracks() {
    // When a listener makes this call, the flag stays true and the outer drain() delivers the new
    // calls.
    const bool wasDraining = draining_;
    draining_ = true;  // one delivery for all tracks, lowest first
    for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(static_cast<int>(i));
    draining_ = wasDraining;
    drain();
}

void AnimationState::update(float dt) {
    double delta = static_cast<double>(dt) * timeScale_;
    // Written as a negation so that NaN counts as 0 too. A zero step still visits the tracks, so a
    // hand-over that is due takes place.
    if (!(delta > 0)) delta = 0;
    for (size_t i = 0; i < tracks_.size(); ++i) updateTrack(i, delta);
    drain();
}

void AnimationState::updateTrack(size_t index, double delta) {
    EntryPtr entry = tracks_[index];
    if (!entry) return;
    double remaining = delta;
    if (!entry->started_) {
        if (remaining < entry->delay_) {
            entry->delay_ -= remaining;
            return;
        }
        // With a delay of 0.3 and a step of 0.5, the entry starts now and plays the remaining 0.2.
        remaining -= entry->delay_;
        entry->delay_ = 0;
        startEntry(entry);
    }
    // How much of this step belongs to the entry that is current at the end; only that much goes
    // into its blend.
    double sinceStart = remaining;
    // Each pass either finishes the step or hands over to the next entry, so one long step can run
    // through several queued entries.
    while (true) {
        TrackEntry& cur = *entry;
        const double scale = cur.timeScale_;
        const double target = cur.trackTime_ + remaining * scale;
        EntryPtr next = cur.next_;
        if (!next || target < next->delay_) {
            advanceTo(entry, target);
            break;
        }
        // The queued entry takes over within this step; the rest of the step is its own.
        const double at = std::max(next->delay_, cur.trackTime_);
        // Converts track time back to step time. At track time 1.8 with a scale of 2, a hand-over
        // at 2 uses 0.1 of the step; of a remaining 0.5, the next entry gets 0.4.
        const double used = scale > 0 ? (at - cur.trackTime_) / scale : 0;
        // Runs before the hand-over so that the old entry's last events and its complete are
        // queued ahead of its end.
        advanceTo(entry, at);
        remaining = std::max(0.0, remaining - used);
        // The old entry must not keep owning its successor: once mixingFrom_ points back, the two
        // would keep each other alive.
        cur.next_.reset();
        next->delay_ = 0;
        tracks_[index] = next;
        if (next->mixDuration_ > 0)
            next->mixingFrom_ = entry;
        else
            endChain(entry);
        startEntry(next);
        entry = next;
        sinceStart = remaining;
    }
    advanceMixing(*entry, sinceStart);
}

// Moves an entry to a track time and queues what it passed. eventTime_ is the animation time up to
// which events were already fired, so successive calls cover adjoining windows.
void AnimationState::advanceTo(const EntryPtr& entry, double trackTime) {
    TrackEntry& e = *entry;
    const double old = e.trackTime_;
    e.trackTime_ = trackTime;
    const double d = e.animation_.getDuration();
    // Without a length there is nothing to wrap: events at 0 and complete come once, even for a
    // looping entry.
    if (d <= 0) {
        fireEvents(entry, e.eventTime_, 0);
        e.eventTime_ = 0;
        if (!e.completed_) {
            e.completed_ = true;
            queue(Kind::Complete, entry);
        }
        return;
    }
    if (e.loop_) {
        const double local = std::fmod(trackTime, d);
        // A loop end was crossed. With duration 2, going from 1.5 to 2.5 fires events up to 2,
        // then complete, then the events from the loop's start up to 0.5.
        if (std::floor(trackTime / d) > std::floor(old / d)) {
            fireEvents(entry, e.eventTime_, d);
            e.completed_ = true;
            queue(Kind::Complete, entry);
            e.eventTime_ = -1;
        }
        fireEvents(entry, e.eventTime_, local);
        e.eventTime_ = local;
        return;
    }
    // Clamped to the end, so once that is reached the event window is empty and nothing fires
    // again.
    const double local = std::min(trackTime, d);
    fireEvents(entry, e.eventTime_, local);
    e.eventTime_ = local;
    if (!e.completed_ && trackTime >= d) {
        e.completed_ = true;
        queue(Kind::Complete, entry);
    }
}

void AnimationState::advanceMixing(TrackEntry& entry, double delta) {
    if (!entry.mixingFrom_) return;
    entry.mixTime_ += delta;
    // Entries being blended out only have their track time moved on, each at its own scale. They
    // keep animating but fire no more events or completes.
    for (TrackEntry* from = entry.mixingFrom_.get(); from; from = from->mixingFrom_.get())
        from->trackTime_ += delta * from->timeScale_;
    if (entry.mixTime_ >= entry.mixDuration_) {
        EntryPtr from = std::move(entry.mixingFrom_);
        entry.mixingFrom_.reset();
        endChain(from);
    }
}

void AnimationState::fireEvents(const EntryPtr& entry, double after, double upTo) {
    const EventTimeline* events = entry->animation_.getEventTimeline();
    if (!events || upTo <= after) return;
    std::vector<const Event*> passed;
    events->collect(static_cast<float>(after), static_cast<float>(upTo), passed);
    for (const Event* e : passed) queue(Kind::Event, entry, e);
}

void AnimationState::startEntry(const EntryPtr& entry) {
    entry->started_ = true;
    entry->trackTime_ = 0;
    // Lies before time 0, so the first window is not empty even when it ends at 0, and a key at 0
    // can fire.
    entry->eventTime_ = -1;
    queue(Kind::Start, entry);
}

// Ends an entry and everything it was still blending from, newest first. The ended_ check keeps an
// entry from getting a second end call.
void AnimationState::endChain(EntryPtr entry) {
    while (entry && !entry->ended_) {
        entry->ended_ = true;
        entry->next_.reset();
        queue(Kind::End, entry);
        EntryPtr from = std::move(entry->mixingFrom_);
        entry->mixingFrom_.reset();
        entry = std::move(from);
    }
}

void AnimationState::queue(Kind kind, const EntryPtr& entry, const Event* event) {
    pending_.push_back({kind, entry, event});
}

void AnimationState::drain() {
    // A listener that changes the state gets here again; its calls are left to the outer loop,
    // which rereads the size on every pass.
    if (draining_) return;
    draining_ = true;
    std::shared_ptr<bool> alive = alive_;
    for (size_t i = 0; i < pending_.size(); ++i) {
        const Pending p = pending_[i];  // listeners may queue more and move the vector
        TrackEntry* e = p.entry.get();
        // Copies, so that a listener may replace itself while it runs.
        EntryListener own, shared;
        switch (p.kind) {
            case Kind::Start:
                own = e->onStart_, shared = onStart_;
                break;
            case Kind::Interrupt:
                own = e->onInterrupt_, shared = onInterrupt_;
                break;
            case Kind::End:
                own = e->onEnd_, shared = onEnd_;
                break;
            case Kind::Complete:
                own = e->onComplete_, shared = onComplete_;
                break;
            case Kind::Event: {
                EventListener ownEv = e->onEvent_, sharedEv = onEvent_;
                if (ownEv) ownEv(e, *p.event);
                // The listener destroyed the state, so no member may be touched any more, not even
                // to reset draining_.
                if (!*alive) return;
                if (sharedEv) sharedEv(e, *p.event);
                if (!*alive) return;
                continue;
            }
        }
        if (own) own(e);
        if (!*alive) return;
        if (shared) shared(e);
        if (!*alive) return;
    }
    pending_.clear();
    draining_ = false;
}

// Poses the oldest entry of the blend first and lays each newer one over it with a growing share:
// 0.1 into a blend of 0.4 gives 0.25 of the entry's alpha. The older entry is not faded itself.
void AnimationState::applyEntry(const TrackEntry& entry, Skeleton& skeleton) {
    float mix = 1;
    if (entry.mixingFrom_) {
        applyEntry(*entry.mixingFrom_, skeleton);
        mix = entry.mixDuration_ > 0
                  ? static_cast<float>(std::min(1.0, entry.mixTime_ / entry.mixDuration_))
                  : 1.0f;
    }
    entry.animation_.apply(skeleton, entry.trackTime_, entry.loop_, entry.alpha_ * mix);
}

void AnimationState::apply(Skeleton& skeleton) const {
    // An entry waiting out its delay leaves the pose alone.
    for (const EntryPtr& entry : tracks_)
        if (entry && entry->started_) applyEntry(*entry, skeleton);
}

}  // namespace skel
