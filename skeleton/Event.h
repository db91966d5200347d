#pragma once

#include <string>

#include "skeleton/EventData.h"

namespace skel {

// One key of an event timeline: the event that fires and the values this key gives it.
struct Event {
    const EventData* data = nullptr;  // owned by the skeleton data
    float time = 0;                   // within the animation
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float volume = 1;
    float balance = 0;
};

}  // namespace skel
