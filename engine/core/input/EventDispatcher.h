#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/input/Acceleration.h"
#include "engine/core/input/Event.h"
#include "engine/core/input/EventListener.h"
#include "engine/core/input/EventListenerAcceleration.h"
#include "engine/core/input/EventListenerKeyboard.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine/core/input/KeyCode.h"
#include "engine/core/input/Touch.h"

namespace eng {

class Node;

// Offers touches, keys and tilt samples to the registered listeners. Owned by the director.
//
// Order in which listeners are offered an event:
//   1. fixed priority < 0, lowest value first;
//   2. scene-graph listeners, the node drawn on top first: children with z >= 0 before
//      their parent, then the parent, then children with z < 0; among siblings the
//      higher z, then the later arrival, first; listeners of one node in order of addition;
//   3. fixed priority >= 0, lowest value first.
// Equal fixed priorities go in order of addition. A scene-graph listener is active only
// while its node runs. Listeners added during a dispatch get the next event, not the
// current one; a listener removed during a dispatch gets nothing more. The listener's node
// is retained for the length of each callback, so a handler may remove or free it.
// Engine thread only.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The global switch. While off, no event reaches any listener and events are lost, not
    // queued (a touch that ends meanwhile ends its claims silently). Transitions switch it off.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Binds the listener to `node` (not retained; the node removes its listeners when it is
    // cleaned up or destroyed). Retains the listener. Refused (logged) for null arguments or
    // a listener already registered.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Retains the listener. Refused (logged) for null or a listener already registered.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Unregisters and releases it, ending its claims. Unknown listeners are ignored.
    void removeEventListener(EventListener* listener);
    // Removes every listener bound to `node`, and to its descendants when `recursive`.
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    // Safe inside a handler, like every removal.
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();
    // Registered listeners of that type (active or not).
    size_t getListenerCount(EventListener::Type type) const;

    // One touch phase at a GL (design) point; the view point is derived through the director.
    // A press on an id that is still down cancels the old touch first; moves and ends of an
    // id nobody claimed are ignored.
    void dispatchTouch(TouchPhase phase, int id, const Vec2& glPoint);
    // The same, with the view point the platform reported.
    void dispatchTouch(TouchPhase phase, int id, const Vec2& glPoint, const Vec2& viewPoint);
    // To onKeyPressed or onKeyReleased of every active keyboard listener.
    void dispatchKey(KeyCode key, bool pressed);
    // Dropped unless Device::isAccelerometerEnabled().
    void dispatchAcceleration(const Acceleration& sample);

    // The touch with that id between its began and its end, or nullptr.
    Touch* getActiveTouch(int id) const;

private:
    struct ListenerList;
    struct TouchRecord;

    ListenerList& listFor(EventListener::Type type) const;
    void addListener(EventListener* listener, Node* node, int fixedPriority);
    void unregister(EventListener* listener);
    // Every registered listener of a type, in dispatch order, into `out`.
    void collect(EventListener::Type type, std::vector<EventListener*>& out);
    void rebuildOrder(ListenerList& list);
    // Enabled, registered, and its node (if any) running.
    static bool isActive(const EventListener* listener);
    size_t findTouch(int id) const;
    void beginTouch(int id, const Vec2& glPoint, const Vec2& viewPoint);
    void moveTouch(size_t index, const Vec2& glPoint, const Vec2& viewPoint);
    void finishTouch(TouchPhase phase, size_t index, const Vec2& glPoint, const Vec2& viewPoint);
    std::vector<EventListener*>& beginDispatch();
    void endDispatch();

    bool enabled_ = true;
    uint64_t nextTouchSerial_ = 1;
    int depth_ = 0;  // dispatches in progress (handlers may dispatch again)
    std::unique_ptr<ListenerList> lists_[3];
    std::vector<std::unique_ptr<TouchRecord>> touches_;
    std::vector<std::unique_ptr<std::vector<EventListener*>>> scratch_;  // one per depth
    std::vector<EventListener*> graveyard_;  // removed during a dispatch, released after it
};

}  // namespace eng
