#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;
class EventDispatcher;

// Base of the listeners. The dispatcher keeps one reference while it is registered.
// A listener is registered with one dispatcher at most, once.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Acceleration };

    Type getType() const { return type_; }
    // A disabled listener gets nothing; what arrives while it is off is lost.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // True from its addition to a dispatcher until its removal.
    bool isRegistered() const { return registered_; }
    // The node it is bound to with scene-graph priority; nullptr for a fixed priority or unregistered.
    Node* getAssociatedNode() const { return node_; }
    // The fixed priority it was added with; 0 for a scene-graph one.
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;  // not retained: the node removes its listeners when it goes
    int fixedPriority_ = 0;
};

}  // namespace eng
