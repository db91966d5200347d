#pragma once

#include <functional>
#include <memory>

#include "skeleton/Animation.h"
#include "skeleton/Event.h"

namespace skel {

class TrackEntry;

using EntryListener = std::function<void(TrackEntry* entry)>;
using EventListener = std::function<void(TrackEntry* entry, const Event& event)>;

// One animation playing, or queued, on a track of an animation state. The state owns
// it: a pointer stays valid until the entry's end has been delivered (or, for an entry
// that never started, until it is dropped from the queue).
class TrackEntry {
public:
    // Made by the state only; the animation belongs to the skeleton data.
    TrackEntry(int track, const Animation& animation, bool loop);

    int getTrackIndex() const { return track_; }
    // Owned by the skeleton data.
    const Animation& getAnimation() const { return animation_; }
    bool getLoop() const { return loop_; }
    // Takes effect from the next update.
    void setLoop(bool loop) { loop_ = loop; }

    // Seconds since the entry started, scaled by its time scale.
    double getTrackTime() const { return trackTime_; }
    // Jumps within the entry; events between are not fired.
    void setTrackTime(double t) { trackTime_ = t; }
    // The time within the animation that is shown.
    float getAnimationTime() const { return animation_.localTime(trackTime_, loop_); }
    // For an entry queued behind another: the previous entry's track time at which it
    // starts. For the first entry of an empty track: the seconds it waits to start.
    double getDelay() const { return delay_; }
    // False while it waits behind another entry or for its delay.
    bool hasStarted() const { return started_; }
    // True once the animation has reached its end at least once.
    bool isComplete() const { return completed_; }

    // Multiplies the state's time scale for this entry (default 1).
    float getTimeScale() const { return timeScale_; }
    // Negative values count as 0.
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    // How much of this entry's pose is applied over the tracks below (0..1, default 1).
    float getAlpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }

    // Seconds over which this entry blends in from the one it replaced.
    float getMixDuration() const { return mixDuration_; }
    // Only before the entry starts; set from the state's mixes when it is made.
    void setMixDuration(float d) { mixDuration_ = d < 0 ? 0 : d; }
    // Seconds of the blend done so far.
    double getMixTime() const { return mixTime_; }
    // The entry it is still blending from; null when none.
    TrackEntry* getMixingFrom() const { return mixingFrom_.get(); }
    // The entry queued after it; null when none.
    TrackEntry* getNext() const { return next_.get(); }

    // Called for this entry only, before the state's own listener of the same kind.
    void setStartListener(EntryListener l) { onStart_ = std::move(l); }
    void setInterruptListener(EntryListener l) { onInterrupt_ = std::move(l); }
    void setEndListener(EntryListener l) { onEnd_ = std::move(l); }
    void setCompleteListener(EntryListener l) { onComplete_ = std::move(l); }
    void setEventListener(EventListener l) { onEvent_ = std::move(l); }

private:
    friend class AnimationState;

    int track_;
    const Animation& animation_;
    bool loop_;
    bool started_ = false;
    bool completed_ = false;
    bool ended_ = false;
    double trackTime_ = 0;
    double eventTime_ = -1;  // animation time up to which events have fired
    double delay_ = 0;
    float timeScale_ = 1;
    float alpha_ = 1;
    float mixDuration_ = 0;
    double mixTime_ = 0;
    std::shared_ptr<TrackEntry> mixingFrom_;
    std::shared_ptr<TrackEntry> next_;
    EntryListener onStart_, onInterrupt_, onEnd_, onComplete_;
    EventListener onEvent_;
};

}  // namespace skel
