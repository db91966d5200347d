/*
 * Creates tilt listeners that are autoreleased, so one lasts only if it gets registered or
 * retained.
 */
#include "engine/core/input/EventListenerAcceleration.h"

#include <utility>

namespace eng {

EventListenerAcceleration* EventListenerAcceleration::create(Callback callback) {
    auto* listener = new EventListenerAcceleration();
    listener->onAccelerationEvent = std::move(callback);
    listener->autorelease();
    return listener;
}

}  // namespace eng
