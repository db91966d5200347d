/*
 * Turns picture file names into sprites and hands them to the sprite-based menu item, which takes
 * them as children and does the showing and hiding.
 */
#include "engine/render/MenuItemImage.h"

#include "engine/core/Sprite.h"

namespace eng {

namespace {
Node* spriteOrNull(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const MenuCallback& callback) {
    // The empty third name becomes a null image, so the item shows its normal image while
    // disabled.
    return create(normalFile, selectedFile, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const MenuCallback& callback) {
    auto* item = new MenuItemImage();
    item->initWithImages(spriteOrNull(normalFile), spriteOrNull(selectedFile), spriteOrNull(disabledFile), callback);
    item->autorelease();
    return item;
}

}  // namespace eng
