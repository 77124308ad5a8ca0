/*
 * Builds a sprite item from image files by loading each into a Sprite and handing the nodes to
 * initWithNormalSprite.
 */
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
  return create(normalFile, selectedFile, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
  auto* item = new (std::nothrow) MenuItemImage();
  if (item && item->initWithFiles(normalFile, selectedFile, disabledFile, std::move(callback))) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, Callback callback) {
  Node* normal = Sprite::create(normalFile);
  // Checked before anything is attached to the item; create() then deletes the item and returns
  // null.
  if (!normal) return false;
  // An empty name leaves the slot null, and so does a null result from Sprite::create. The item
  // still works, because updateImagesVisibility shows the normal image for that state.
  Node* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
  Node* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
  return initWithNormalSprite(normal, selected, disabled, std::move(callback));
}

}  // namespace engine
