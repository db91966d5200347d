/*
 * Keeps up to three image nodes as children of the item and shows at most one of them at a time. A
 * change of image or state is stored first, and then updateLook() picks the visible child from
 * what is now set. The image pointers hold no reference of their own, so swapping goes through
 * replace(), which changes child and pointer together.
 */
#include "engine/render/MenuItemSprite.h"

#include <initializer_list>

namespace eng {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const MenuCallback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback) {
    auto* item = new MenuItemSprite();
    item->initWithImages(normal, selected, disabled, callback);
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback) {
    setCallback(callback);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replace(Node*& slot, Node* image) {
    if (image == slot) return;
    // A node that already has a parent (another item, or this item's other image) is refused.
    if (image && image->getParent()) return;
    if (slot) removeChild(slot, true);
    slot = nullptr;
    if (image) {
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image);
        slot = image;
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replace(normal_, image);
    // Without a normal image the size is zero, so the item can't be hit even when its other images
    // are set.
    setContentSize(normal_ ? normal_->getContentSize() : Size::ZERO);
    updateLook();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replace(selected_, image);
    updateLook();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replace(disabled_, image);
    updateLook();
}

void MenuItemSprite::updateLook() {
    Node* shown = normal_;
    // Disabled wins over pressed: an item disabled while selected shows the disabled image, or the
    // normal one if there is none, but not the selected one.
    if (!isEnabled() && disabled_) shown = disabled_;
    else if (isEnabled() && isSelected() && selected_) shown = selected_;
    for (Node* n : {normal_, selected_, disabled_}) {
        if (n) n->setVisible(n == shown);
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateLook();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateLook();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateLook();
}

}  // namespace eng
