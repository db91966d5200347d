#pragma once

#include <functional>

#include "engine/core/input/Event.h"
#include "engine/core/input/EventListener.h"
#include "engine/core/input/Touch.h"

namespace eng {

// Touches one at a time. onTouchBegan returning true claims the touch: only claiming
// listeners get its moves and its end. Without onTouchBegan the listener claims nothing.
// onTouchCancelled is called for a cancelled claimed touch; when it is unset, the claim
// just ends (a cancel is never reported as an end, so a button is not pressed by it).
class EventListenerTouchOneByOne : public EventListener {
public:
    // A new enabled, non-swallowing listener with no callbacks. Autoreleased.
    static EventListenerTouchOneByOne* create();

    // With swallowing on, a touch this listener claims is offered to no listener after it.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    bool swallow_ = false;
};

}  // namespace eng
