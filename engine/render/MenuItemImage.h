#pragma once

#include <string>

#include "engine/render/MenuItemSprite.h"

namespace eng {

// A MenuItemSprite whose images are sprites made from picture files. An empty file name
// leaves that image out; a missing picture gives an empty sprite (size 0).
class MenuItemImage : public MenuItemSprite {
public:
    // Autoreleased.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const MenuCallback& callback = nullptr);
    // Autoreleased.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, const MenuCallback& callback);

protected:
    MenuItemImage() = default;
};

}  // namespace eng
