#pragma once

namespace eng {

// Hands a fresh action to the pool and gives it back with its own type (for factories).
template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

}  // namespace eng
