#pragma once

namespace eng {

class Node;

// The event handed to a listener's callback; lives on the dispatcher's stack for one
// dispatch. Do not keep a pointer to it past the callback.
class Event {
public:
    enum class Type { Touch, Keyboard, Acceleration };

    explicit Event(Type type) : type_(type) {}

    Type getType() const { return type_; }
    // Stops the event being offered to the listeners after the current one.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called (nullptr for a fixed-priority listener).
    Node* getCurrentTarget() const { return currentTarget_; }
    // Dispatcher only.
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

}  // namespace eng
