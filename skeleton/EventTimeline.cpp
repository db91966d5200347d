/*
 * Keeps an animation's events sorted by time and hands out those within a time window.
 */
#include "skeleton/EventTimeline.h"

#include <algorithm>

namespace skel {

EventTimeline::EventTimeline(std::vector<Event> events) : events_(std::move(events)) {
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& l, const Event& r) { return l.time < r.time; });
}

float EventTimeline::getDuration() const {
    return events_.empty() ? 0 : events_.back().time;
}

void EventTimeline::collect(float after, float upTo, std::vector<const Event*>& out) const {
    for (const Event& e : events_) {
        if (e.time > upTo) break;
        // Adjoining windows deliver an event on their border once; one at time 0 needs a negative
        // `after`. The pointers refer to this timeline's own storage.
        if (e.time > after) out.push_back(&e);
    }
}

}  // namespace skel
