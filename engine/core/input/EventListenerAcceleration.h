#pragma once

#include <functional>

#include "engine/core/input/Acceleration.h"
#include "engine/core/input/Event.h"
#include "engine/core/input/EventListener.h"

namespace eng {

// Tilt samples; they arrive only while Device's accelerometer switch is on.
class EventListenerAcceleration : public EventListener {
public:
    using Callback = std::function<void(Acceleration*, Event*)>;

    // A new enabled listener calling `callback` for each sample. Autoreleased.
    static EventListenerAcceleration* create(Callback callback);

    Callback onAccelerationEvent;

private:
    EventListenerAcceleration() : EventListener(Type::Acceleration) {}
};

}  // namespace eng
