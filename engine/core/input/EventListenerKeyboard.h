#pragma once

#include <functional>

#include "engine/core/input/Event.h"
#include "engine/core/input/EventListener.h"
#include "engine/core/input/KeyCode.h"

namespace eng {

// Key presses and releases (the back key among them).
class EventListenerKeyboard : public EventListener {
public:
    // A new enabled listener with no callbacks. Autoreleased.
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace eng
