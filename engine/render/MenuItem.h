#pragma once

#include <functional>

#include "engine/core/Node.h"

namespace eng {

// Called with the item that was chosen.
using MenuCallback = std::function<void(Ref* sender)>;

// A choosable node inside a Menu. The menu selects it while a touch that began on it is
// over it, and activates it when that touch ends over it.
class MenuItem : public Node {
public:
    // Autoreleased, size 0 (can't be hit until it gets a size).
    static MenuItem* create(const MenuCallback& callback = nullptr);

    // Calls the callback with this item as the sender, if the item is enabled.
    virtual void activate();
    // Pressed look.
    virtual void selected();
    // Normal look.
    virtual void unselected();
    bool isSelected() const { return selected_; }
    // A disabled item can't be hit and ignores activate().
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setCallback(const MenuCallback& callback) { callback_ = callback; }

protected:
    MenuItem();

private:
    MenuCallback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace eng
