#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skeleton/EventTimeline.h"
#include "skeleton/Timeline.h"

namespace skel {

class Skeleton;

// A named set of timelines. Its duration is the time of its last key over every
// timeline in the file, including the kinds this layer reads past without applying.
class Animation {
public:
    Animation(std::string name, float duration, std::vector<std::unique_ptr<Timeline>> timelines,
              std::unique_ptr<EventTimeline> events);

    const std::string& getName() const { return name_; }
    float getDuration() const { return duration_; }
    const std::vector<std::unique_ptr<Timeline>>& getTimelines() const { return timelines_; }
    // Null when the animation fires no events.
    const EventTimeline* getEventTimeline() const { return events_.get(); }

    // Poses the skeleton at `time` (track time; wrapped when looping, else held at the
    // end), alpha as for Timeline::apply.
    void apply(Skeleton& skeleton, double time, bool loop, float alpha) const;
    // The time within the animation that a track time shows.
    float localTime(double time, bool loop) const;

private:
    std::string name_;
    float duration_;
    std::vector<std::unique_ptr<Timeline>> timelines_;
    std::unique_ptr<EventTimeline> events_;
};

}  // namespace skel
