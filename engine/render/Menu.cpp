/*
 * Turns touches on a menu into selection and activation of its items. initWithArray builds the
 * listener, whose callbacks lead into the four touch handlers, and onEnter registers it. The
 * handlers share tracked_ and trackedTouch_: a touch that hits an item fills them, and its end,
 * its cancellation or the menu's exit clears them. While they are set, the menu follows that one
 * touch and claims no other.
 */
#include "engine/render/Menu.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/input/EventDispatcher.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine/render/MenuItem.h"

namespace eng {

Menu::Menu() = default;

Menu::~Menu() = default;

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray({item}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->initWithArray(items);
    menu->autorelease();
    return menu;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Layer::init();
    Size win = Director::getInstance()->getWinSize();
    setPosition(Vec2(win.width / 2, win.height / 2));
    int z = 0;
    for (MenuItem* item : items) {
        // The rising z order follows the array, counting only the entries that are not null.
        if (item) addChild(item, z++);
    }
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The callbacks hold a plain pointer to the menu, so they must not be called once it is
    // destroyed.
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    // Registered on entry rather than at creation, so that a menu re-added after a
    // clean-up (which removes its listeners) takes touches again.
    if (!listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    }
}

void Menu::onExit() {
    // Without this, a menu that left during a touch would come back with tracked_ set and refuse
    // new touches.
    if (tracked_) {
        tracked_->unselected();
        tracked_.reset();
        trackedTouch_ = -1;
    }
    Layer::onExit();
}

// Checks the whole parent chain, as an item can be flagged visible under a hidden ancestor.
bool Menu::hasVisibleAncestors() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::getItemForLocation(const Vec2& worldPoint) const {
    AffineTransform toWorld = getNodeToWorldTransform();
    float det = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
    // Written as a negated comparison so that a NaN determinant is rejected too; inverting needs a
    // usable determinant.
    if (!(std::fabs(det) > 1e-12f)) return nullptr;  // drawn collapsed: nothing to hit
    Vec2 local = toWorld.invert().apply(worldPoint);
    const std::vector<Node*>& children = getChildren();
    // Goes backwards so that, where items overlap, the later child wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->getBoundingBox().containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (!enabled_ || tracked_ || !hasVisibleAncestors()) return false;
    MenuItem* item = getItemForLocation(touch->getLocation());
    if (!item) return false;
    tracked_ = item;
    trackedTouch_ = touch->getID();
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!tracked_ || touch->getID() != trackedTouch_) return;
    // Sliding off the item only deselects it; the touch stays tracked, so sliding back selects it
    // again. Other items are not picked up on the way.
    bool over = getItemForLocation(touch->getLocation()) == tracked_.get();
    if (over && !tracked_->isSelected()) tracked_->selected();
    if (!over && tracked_->isSelected()) tracked_->unselected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!tracked_ || touch->getID() != trackedTouch_) return;
    // The local reference keeps the item alive through activate, and the tracking state is cleared
    // first, so whatever activation triggers finds the menu ready for a new touch.
    RefPtr<MenuItem> item = tracked_;
    tracked_.reset();
    trackedTouch_ = -1;
    item->unselected();
    // Checked afresh because the menu or item may have been disabled, hidden or moved while the
    // touch was down.
    if (enabled_ && getItemForLocation(touch->getLocation()) == item.get()) item->activate();
}

// Ends the touch like onTouchEnded, but never activates the item.
void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (!tracked_ || touch->getID() != trackedTouch_) return;
    tracked_->unselected();
    tracked_.reset();
    trackedTouch_ = -1;
}

}  // namespace eng
