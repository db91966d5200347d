/*
 * Maps a track time to a time within the animation and applies the timelines there, in stored
 * order.
 */
#include "skeleton/Animation.h"

#include <cmath>

namespace skel {

Animation::Animation(std::string name, float duration,
                     std::vector<std::unique_ptr<Timeline>> timelines,
                     std::unique_ptr<EventTimeline> events)
    : name_(std::move(name)),
      duration_(duration),
      timelines_(std::move(timelines)),
      events_(std::move(events)) {}

float Animation::localTime(double time, bool loop) const {
    if (duration_ <= 0 || time <= 0) return 0;
    // Wraps in double before narrowing, so long-running loops keep their precision. With duration
    // 2, time 5 gives 1 here, and 2 without looping.
    if (loop) return static_cast<float>(std::fmod(time, static_cast<double>(duration_)));
    return time < duration_ ? static_cast<float>(time) : duration_;
}

void Animation::apply(Skeleton& skeleton, double time, bool loop, float alpha) const {
    const float t = localTime(time, loop);
    for (const auto& timeline : timelines_) timeline->apply(skeleton, t, alpha);
}

}  // namespace skel
