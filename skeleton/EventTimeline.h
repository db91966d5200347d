#pragma once

#include <vector>

#include "skeleton/Event.h"

namespace skel {

// The events an animation fires, each at its key's time.
class EventTimeline {
public:
    // Sorts the events by time (stable).
    explicit EventTimeline(std::vector<Event> events);

    const std::vector<Event>& getEvents() const { return events_; }
    // Appends the events with after < time <= upTo, in time order.
    void collect(float after, float upTo, std::vector<const Event*>& out) const;
    float getDuration() const;

private:
    std::vector<Event> events_;
};

}  // namespace skel
