#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Layer.h"

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

// A layer of menu items with its own swallowing one-by-one touch listener. A touch that
// begins on an enabled, visible item claims it and selects the item; the item is activated
// when that touch ends on it. Hit test: the item's bounding box in the menu's space (a
// zero-size box, or a menu drawn at scale 0, can't be hit). Placed at the window centre by
// default; its position places its origin (the anchor is ignored, as for layers).
class Menu : public Layer {
public:
    // Autoreleased, no items.
    static Menu* create();
    // Autoreleased; the items in order, up to a terminating nullptr.
    template <class... Rest>
    static Menu* create(MenuItem* item, Rest... rest) {
        std::vector<MenuItem*> items;
        collect(items, item, rest...);
        return createWithArray(items);
    }
    // Autoreleased; null entries are skipped.
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    // Autoreleased.
    static Menu* createWithItem(MenuItem* item);

    ~Menu() override;

    // A disabled menu claims no touch.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The topmost enabled, visible item under a GL point; null when none.
    MenuItem* getItemForLocation(const Vec2& worldPoint) const;
    // Not owned by the caller; registered with the director's dispatcher while the menu runs.
    EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

    // Registers the touch listener (again after a clean-up).
    void onEnter() override;
    // Drops a touch in progress without activating its item.
    void onExit() override;

protected:
    Menu();
    bool initWithArray(const std::vector<MenuItem*>& items);

private:
    static void collect(std::vector<MenuItem*>&) {}
    template <class... Rest>
    static void collect(std::vector<MenuItem*>& out, MenuItem* item, Rest... rest) {
        if (item) out.push_back(item);
        collect(out, rest...);
    }

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    bool hasVisibleAncestors() const;

    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> tracked_;
    int trackedTouch_ = -1;
    bool enabled_ = true;
};

}  // namespace eng
