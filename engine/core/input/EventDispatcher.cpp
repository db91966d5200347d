/*
 * Keeps the registered listeners by type and offers them touches, keys and tilt samples. Adding or
 * removing a listener marks its type's list dirty; the next press, key or tilt sample sorts that
 * list if needed and walks a copy of it, so handlers may add, remove or dispatch again. A press
 * records which listeners claimed it, and its moves and end go only to those claimants.
 * beginDispatch() and endDispatch() must be paired, because the depth they count chooses the
 * snapshot buffer and holds back the release of removed listeners.
 */
#include "engine/core/input/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/input/Device.h"
#include "engine/core/input/SceneGraphKey.h"

namespace eng {

namespace {
const char* const kTag = "EventDispatcher";
// What findTouch() returns for no match; it is the largest size_t, so it cannot be a real index.
constexpr size_t kNone = static_cast<size_t>(-1);

// The three enum values give 0 to 2, the slots of lists_; another type would need a longer array.
size_t typeIndex(EventListener::Type type) { return static_cast<size_t>(type); }

// Keeps a listener's node alive for the length of one callback (the handler may remove it).
class NodeHold {
public:
    explicit NodeHold(Node* node) : node_(node) { if (node_) node_->retain(); }
    ~NodeHold() { if (node_) node_->release(); }
    // A copy would release the node twice for a single retain.
    NodeHold(const NodeHold&) = delete;
    NodeHold& operator=(const NodeHold&) = delete;

private:
    Node* node_;
};
}  // namespace

struct EventDispatcher::ListenerList {
    struct Entry {
        // Holds no reference of its own. After a removal it may point to a freed listener, but
        // `dirty` is set by then and collect() rebuilds the order before reading it.
        EventListener* listener;
        SceneGraphKey key;  // scene-graph listeners only
    };
    std::vector<EventListener*> registered;  // in order of registration, one reference each
    std::vector<Entry> ordered;              // dispatch order; valid unless `dirty`
    bool dirty = true;
};

struct EventDispatcher::TouchRecord {
    uint64_t serial;  // tells a record from a later one of the same id
    RefPtr<Touch> touch;
    // Not retained: unregister() takes a listener out of here before its registration reference is
    // given up.
    std::vector<EventListener*> claimants;  // registered listeners, in claim order
};

EventDispatcher::EventDispatcher() {
    // listFor() dereferences its slot without a check, so every slot must be filled here.
    for (auto& list : lists_) list = std::make_unique<ListenerList>();
}

EventDispatcher::~EventDispatcher() {
    touches_.clear();
    removeAllEventListeners();
    for (EventListener* listener : graveyard_) listener->release();
}

void EventDispatcher::setEnabled(bool enabled) { enabled_ = enabled; }

EventDispatcher::ListenerList& EventDispatcher::listFor(EventListener::Type type) const {
    return *lists_[typeIndex(type)];
}

// --- registration ------------------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logWrite(LogPriority::Error, kTag, "scene-graph listener refused: null listener or node");
        return;
    }
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) {
        logWrite(LogPriority::Error, kTag, "fixed-priority listener refused: null listener");
        return;
    }
    addListener(listener, nullptr, fixedPriority);
}

void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority) {
    if (listener->registered_) {
        logWrite(LogPriority::Error, kTag, "listener refused: it is registered already");
        return;
    }
    listener->retain();
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = node ? 0 : fixedPriority;
    ListenerList& list = listFor(listener->getType());
    list.registered.push_back(listener);
    // Sorting waits for the next collect(), so adding many listeners in a row costs one sort.
    // Snapshots already taken do not change.
    list.dirty = true;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    ListenerList& list = listFor(listener->getType());
    if (std::find(list.registered.begin(), list.registered.end(), listener) == list.registered.end()) {
        return;  // registered with another dispatcher
    }
    unregister(listener);
}

void EventDispatcher::unregister(EventListener* listener) {
    ListenerList& list = listFor(listener->getType());
    // Releasing one listener can free a node whose destructor removes others meanwhile.
    auto it = std::find(list.registered.begin(), list.registered.end(), listener);
    if (it == list.registered.end()) return;
    list.registered.erase(it);
    list.dirty = true;
    // Claimants hold no reference, so the pointer has to leave every touch. A record left with no
    // claimants stays in touches_ until its touch ends, and getActiveTouch() still finds it.
    for (auto& record : touches_) {
        auto& c = record->claimants;
        c.erase(std::remove(c.begin(), c.end(), listener), c.end());
    }
    // isActive() reads this flag, so a dispatch that still has the listener in its snapshot skips
    // it from now on.
    listener->registered_ = false;
    listener->node_ = nullptr;
    // A dispatch in progress may still hold the pointer in its snapshot.
    if (depth_ > 0) {
        // The registration's reference passes to the graveyard, and endDispatch() releases it once
        // the outermost dispatch is over.
        graveyard_.push_back(listener);
    } else {
        listener->release();
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (auto& list : lists_) {
        // Matches are gathered first, because unregister() erases from the very vector being
        // searched.
        std::vector<EventListener*> found;
        for (EventListener* listener : list->registered) {
            if (listener->node_ == node) found.push_back(listener);
        }
        for (EventListener* listener : found) unregister(listener);
    }
    if (recursive) {
        const std::vector<Node*> children = node->getChildren();
        for (Node* child : children) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    // This must be a copy: unregister() erases from the original and would invalidate the loop.
    const std::vector<EventListener*> all = listFor(type).registered;
    for (EventListener* listener : all) unregister(listener);
}

void EventDispatcher::removeAllEventListeners() {
    for (auto type : {EventListener::Type::TouchOneByOne, EventListener::Type::Keyboard,
                      EventListener::Type::Acceleration}) {
        removeEventListenersForType(type);
    }
}

size_t EventDispatcher::getListenerCount(EventListener::Type type) const {
    return listFor(type).registered.size();
}

// --- order -------------------------------------------------------------------------------

void EventDispatcher::rebuildOrder(ListenerList& list) {
    std::vector<ListenerList::Entry> before, graph, after;
    std::vector<Node*> roots;  // ranked by first registration, so separate trees keep a fixed order
    for (EventListener* listener : list.registered) {
        if (!listener->node_) {
            (listener->fixedPriority_ < 0 ? before : after).push_back({listener, {}});
            continue;
        }
        SceneGraphKey key = SceneGraphKey::of(listener->node_);
        // Listeners registered in trees A, B, A give the roots A, B, so both listeners of A come
        // before the one of B.
        if (std::find(roots.begin(), roots.end(), key.getRoot()) == roots.end()) {
            roots.push_back(key.getRoot());
        }
        graph.push_back({listener, std::move(key)});
    }
    auto byPriority = [](const ListenerList::Entry& a, const ListenerList::Entry& b) {
        return a.listener->fixedPriority_ < b.listener->fixedPriority_;
    };
    auto rootRank = [&roots](Node* root) {
        return std::find(roots.begin(), roots.end(), root) - roots.begin();
    };
    auto byDrawing = [&rootRank](const ListenerList::Entry& a, const ListenerList::Entry& b) {
        // Only keys under the same root reach drawnAbove(); separate trees are ordered by rank
        // alone.
        if (a.key.getRoot() != b.key.getRoot()) return rootRank(a.key.getRoot()) < rootRank(b.key.getRoot());
        return SceneGraphKey::drawnAbove(a.key, b.key);
    };
    // Stable sorts: ties keep the order of registration.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(graph.begin(), graph.end(), byDrawing);
    std::stable_sort(after.begin(), after.end(), byPriority);
    list.ordered.clear();
    list.ordered.reserve(before.size() + graph.size() + after.size());
    for (auto* part : {&before, &graph, &after}) {
        for (auto& entry : *part) list.ordered.push_back(std::move(entry));
    }
    list.dirty = false;
}

// Uses the cached order but checks the keys of running nodes on the way. Changes in the node tree
// do not set `dirty`, so a key that no longer holds is how they are noticed here.
void EventDispatcher::collect(EventListener::Type type, std::vector<EventListener*>& out) {
    ListenerList& list = listFor(type);
    if (list.dirty) rebuildOrder(list);
    out.clear();
    out.reserve(list.ordered.size());
    const Node* verified = nullptr;  // siblings share their chain: check it once
    for (const auto& entry : list.ordered) {
        Node* node = entry.listener->node_;
        // Only running nodes need a current key: the others are skipped anyway.
        if (node && node->isRunning()) {
            if (!entry.key.holds(node, verified)) {
                // Rebuilding replaces the entries this loop is walking, so the snapshot is
                // refilled from the start and the method returns instead of going on.
                rebuildOrder(list);
                out.clear();
                for (const auto& e : list.ordered) out.push_back(e.listener);
                return;
            }
            verified = entry.key.getParent();
        }
        out.push_back(entry.listener);
    }
}

// The dispatch loops ask this just before each callback rather than when the snapshot is taken,
// since an earlier handler may have removed or disabled the listener or stopped its node.
bool EventDispatcher::isActive(const EventListener* listener) {
    return listener->registered_ && listener->enabled_ &&
           (!listener->node_ || listener->node_->isRunning());
}

// Gives each nesting level its own buffer. The outer dispatch takes scratch_[0] and raises the
// depth to 1, so one started by a handler takes scratch_[1]. The vectors sit behind unique_ptr, so
// growing scratch_ leaves the outer loop's reference valid.
std::vector<EventListener*>& EventDispatcher::beginDispatch() {
    if (scratch_.size() <= static_cast<size_t>(depth_)) {
        scratch_.push_back(std::make_unique<std::vector<EventListener*>>());
    }
    return *scratch_[depth_++];
}

void EventDispatcher::endDispatch() {
    // Outer snapshots may still hold the removed listeners, so only the outermost dispatch goes on
    // to release them.
    if (--depth_ > 0) return;
    std::vector<EventListener*> dead;
    // Swapped out before the loop, because a release can run destructors that remove further
    // listeners and may add to graveyard_.
    dead.swap(graveyard_);
    for (EventListener* listener : dead) listener->release();
}

// --- touches -----------------------------------------------------------------------------

Touch* EventDispatcher::getActiveTouch(int id) const {
    const size_t i = findTouch(id);
    return i == kNone ? nullptr : touches_[i]->touch.get();
}

size_t EventDispatcher::findTouch(int id) const {
    for (size_t i = 0; i < touches_.size(); ++i) {
        if (touches_[i]->touch->getID() == id) return i;
    }
    return kNone;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& glPoint) {
    const Director* director = Director::peekInstance();
    // Without a director the GL point also serves as the view point.
    dispatchTouch(phase, id, glPoint, director ? director->convertToUI(glPoint) : glPoint);
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& glPoint, const Vec2& viewPoint) {
    const size_t index = findTouch(id);
    if (phase == TouchPhase::Began) {
        // A press on an id still down means its end was never reported: cancel the old one.
        if (index != kNone) finishTouch(TouchPhase::Cancelled, index, glPoint, viewPoint);
        if (enabled_) beginTouch(id, glPoint, viewPoint);
        return;
    }
    if (index == kNone) return;  // never claimed, or began while input was off
    if (phase == TouchPhase::Moved) {
        // A move that arrives while input is off is not stored, so the touch keeps its last point.
        if (enabled_) moveTouch(index, glPoint, viewPoint);
    } else {
        // Called even while input is off, so that the record and its claims are dropped.
        finishTouch(phase, index, glPoint, viewPoint);
    }
}

void EventDispatcher::beginTouch(int id, const Vec2& glPoint, const Vec2& viewPoint) {
    auto record = std::make_unique<TouchRecord>();
    // The serial tells apart two touches with one id. If id 0 starts as serial 1 and a handler
    // ends it and presses again as serial 2, current() in the outer call finds serial 2 and
    // returns nullptr.
    const uint64_t serial = record->serial = nextTouchSerial_++;
    record->touch = new Touch(id, glPoint, viewPoint);
    record->touch->release();  // RefPtr holds the one reference
    Touch* touch = record->touch.get();
    // Stored before any listener is asked, so handlers can find the touch through getActiveTouch()
    // and nested dispatches can end it.
    touches_.push_back(std::move(record));
    // The record while it is still this touch's: a nested press or end on the id replaces it.
    auto current = [this, id, serial]() -> TouchRecord* {
        const size_t at = findTouch(id);
        return at != kNone && touches_[at]->serial == serial ? touches_[at].get() : nullptr;
    };

    std::vector<EventListener*>& snapshot = beginDispatch();
    collect(EventListener::Type::TouchOneByOne, snapshot);
    // One event serves the whole loop: a stop set by one listener lasts, while the current target
    // is set anew for each.
    Event event(Event::Type::Touch);
    for (EventListener* listener : snapshot) {
        if (!enabled_) break;  // a handler switched input off
        if (!isActive(listener)) continue;
        auto* l = static_cast<EventListenerTouchOneByOne*>(listener);
        if (!l->onTouchBegan) continue;
        bool claimed;
        {
            NodeHold hold(l->node_);
            event.setCurrentTarget(l->node_);
            claimed = l->onTouchBegan(touch, &event);
        }
        if (claimed) {
            TouchRecord* rec = current();
            // The claim is dropped if the handler unregistered its own listener or the touch has
            // already been replaced or ended. Swallowing, tested next, still applies in both
            // cases.
            if (l->registered_ && rec) rec->claimants.push_back(l);
            // Listeners further down never see this press, so they cannot claim it and get none of
            // its moves or its end.
            if (l->isSwallowTouches()) break;
        }
        if (event.isStopped()) break;
    }
    endDispatch();

    // A press nobody claimed is forgotten, which is why its later moves and end are ignored. The
    // index is looked up again because handlers may have changed touches_.
    if (TouchRecord* rec = current(); rec && rec->claimants.empty()) {
        touches_.erase(touches_.begin() + findTouch(id));
    }
}

void EventDispatcher::moveTouch(size_t index, const Vec2& glPoint, const Vec2& viewPoint) {
    TouchRecord& record = *touches_[index];
    // Held here because a handler may end this touch, which destroys its record while the loop
    // still passes the touch on.
    RefPtr<Touch> touch = record.touch;
    // The position is updated before the callbacks, even if no claimant is active to hear of it.
    touch->moveTo(glPoint, viewPoint);
    std::vector<EventListener*>& snapshot = beginDispatch();
    // A copy in claim order, as unregister() may shorten the record's own list during the loop.
    // The order is not sorted again if the nodes have moved since the press.
    snapshot = record.claimants;
    Event event(Event::Type::Touch);
    for (EventListener* listener : snapshot) {
        if (!enabled_) break;
        if (!isActive(listener)) continue;  // disabled: it misses this move, keeps its claim
        auto* l = static_cast<EventListenerTouchOneByOne*>(listener);
        if (!l->onTouchMoved) continue;
        NodeHold hold(l->node_);
        event.setCurrentTarget(l->node_);
        l->onTouchMoved(touch.get(), &event);
        if (event.isStopped()) break;
    }
    endDispatch();
}

void EventDispatcher::finishTouch(TouchPhase phase, size_t index, const Vec2& glPoint, const Vec2& viewPoint) {
    // The touch is over whatever the listeners do: take it out first.
    std::unique_ptr<TouchRecord> record = std::move(touches_[index]);
    // Handlers of the end can therefore press the same id again and get a fresh record instead of
    // cancelling this one.
    touches_.erase(touches_.begin() + index);
    if (!enabled_) return;  // lost, and its claims end with it
    RefPtr<Touch> touch = record->touch;
    touch->moveTo(glPoint, viewPoint);
    std::vector<EventListener*>& snapshot = beginDispatch();
    snapshot = record->claimants;
    Event event(Event::Type::Touch);
    for (EventListener* listener : snapshot) {
        if (!enabled_) break;
        if (!isActive(listener)) continue;
        auto* l = static_cast<EventListenerTouchOneByOne*>(listener);
        // Any phase other than Ended is reported as a cancel, including the one dispatchTouch()
        // makes up for a repeated press.
        auto& callback = phase == TouchPhase::Ended ? l->onTouchEnded : l->onTouchCancelled;
        if (!callback) continue;
        NodeHold hold(l->node_);
        event.setCurrentTarget(l->node_);
        callback(touch.get(), &event);
        if (event.isStopped()) break;
    }
    endDispatch();
}

// --- keys and tilt -----------------------------------------------------------------------

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    std::vector<EventListener*>& snapshot = beginDispatch();
    collect(EventListener::Type::Keyboard, snapshot);
    Event event(Event::Type::Keyboard);
    for (EventListener* listener : snapshot) {
        if (!enabled_) break;
        if (!isActive(listener)) continue;
        auto* l = static_cast<EventListenerKeyboard*>(listener);
        auto& callback = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (!callback) continue;
        NodeHold hold(l->node_);
        event.setCurrentTarget(l->node_);
        callback(key, &event);
        if (event.isStopped()) break;
    }
    // The breaks above all end up here; a return from inside the loop would leave depth_ raised
    // and removed listeners unreleased.
    endDispatch();
}

void EventDispatcher::dispatchAcceleration(const Acceleration& sample) {
    // Leaving here is fine for the depth count, as beginDispatch() has not run yet.
    if (!enabled_ || !Device::isAccelerometerEnabled()) return;
    std::vector<EventListener*>& snapshot = beginDispatch();
    collect(EventListener::Type::Acceleration, snapshot);
    Event event(Event::Type::Acceleration);
    for (EventListener* listener : snapshot) {
        // Both switches are read again for each listener, so a handler that turns off the
        // accelerometer stops this sample for those after it.
        if (!enabled_ || !Device::isAccelerometerEnabled()) break;
        if (!isActive(listener)) continue;
        auto* l = static_cast<EventListenerAcceleration*>(listener);
        if (!l->onAccelerationEvent) continue;
        Acceleration copy = sample;  // each listener gets the sample as the host sent it
        NodeHold hold(l->node_);
        event.setCurrentTarget(l->node_);
        l->onAccelerationEvent(&copy, &event);
        if (event.isStopped()) break;
    }
    endDispatch();
}

}  // namespace eng
