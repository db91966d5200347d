#pragma once

#include "engine/base/Ref.h"
#include "engine/render/MenuItem.h"

namespace eng {

// A menu item shown by nodes (usually sprites): the normal image, the selected image
// while pressed, the disabled image while disabled (each falls back to the normal one).
// The images are children placed at the item's bottom-left; content size = the normal
// image's size.
class MenuItemSprite : public MenuItem {
public:
    // Autoreleased; `selected` may be null.
    static MenuItemSprite* create(Node* normal, Node* selected, const MenuCallback& callback = nullptr);
    // Autoreleased; `selected` and `disabled` may be null.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);

    // Not owned by the caller; null when unset.
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }
    // Each replaces the previous image (removed from the item); null removes it.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    bool initWithImages(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);

private:
    void replace(Node*& slot, Node* image);
    void updateLook();

    Node* normal_ = nullptr;    // children, owned through the scene graph
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace eng
