/*
 * Keeps the enabled and pressed flags of tappable items and turns them into a visible look. The
 * base class owns the flags and the callback; the sprite variant answers a change by showing one
 * of up to three child nodes, and the label variant by scaling itself. Overrides call the base
 * method as well, since isSelected() and isEnabled() read the base flags. The order of that call
 * matters in the label variant, which compares the flag before and after.
 */
#include "engine/ui/MenuItem.h"

namespace engine {

// ---------------------------------------------------------------------------
// MenuItem

MenuItem* MenuItem::create(Callback callback) {
  auto* item = new (std::nothrow) MenuItem();
  if (item && item->initWithCallback(std::move(callback))) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

bool MenuItem::initWithCallback(Callback callback) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  callback_ = std::move(callback);
  return true;
}

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The callback may drop the last other reference to this item, and activate() can be called
  // without a menu holding one.
  RefPtr<MenuItem> keepAlive(this);
  Callback callback = callback_;  // the callback may replace itself
  callback(this);
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  // The call is virtual, so disabling a pressed item also restores a subclass's look, such as the
  // label's scale.
  if (!enabled && selected_) unselected();
}

// ---------------------------------------------------------------------------
// MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
  return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
  auto* item = new (std::nothrow) MenuItemSprite();
  if (item && item->initWithNormalSprite(normal, selected, disabled, std::move(callback))) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback) {
  // The normal image is required because it gives the item its content size, and so its hit area.
  if (!normal || !initWithCallback(std::move(callback))) return false;
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
  if (slot == image) return;
  Node* old = slot;
  // `slot` refers to one of the three members, so it must be written before the test below. If A
  // is both normal and selected, replacing normal with B keeps A attached; replacing selected with
  // B as well then detaches A, and B is not added twice.
  slot = image;
  // One node may fill several slots; only detach it when no slot keeps it.
  if (old && old != normal_ && old != selected_ && old != disabled_) old->removeFromParent();
  if (image && image->getParent() != this) {
    image->setAnchorPoint(Vec2::ZERO);
    image->setPosition(Vec2::ZERO);
    addChild(image);
  }
}

void MenuItemSprite::setNormalImage(Node* image) {
  replaceImage(normal_, image);
  // The size is copied at this moment: resizing the image later does not change the hit area, and
  // clearing the image leaves the last size in place.
  if (normal_) setContentSize(normal_->getContentSize());
  updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
  replaceImage(selected_, image);
  updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
  replaceImage(disabled_, image);
  updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
  // Pick the image to show, then hide every other one; a node shared by two
  // slots ends up shown when either shows.
  Node* shown = normal_;
  // Disabled outranks selected, and a state without its own image falls back to the normal one.
  if (!isEnabled() && disabled_) {
    shown = disabled_;
  } else if (isSelected() && selected_) {
    shown = selected_;
  }
  for (Node* image : {normal_, selected_, disabled_}) {
    if (image) image->setVisible(image == shown);
  }
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
  MenuItem::setOpacity(opacity);
  for (Node* image : {normal_, selected_, disabled_}) {
    if (image) image->setOpacity(opacity);
  }
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImagesVisibility();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  // Needed even though the base may call unselected(): an item that was not pressed gets no other
  // refresh.
  updateImagesVisibility();
}

// ---------------------------------------------------------------------------
// MenuItemLabel

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
  auto* item = new (std::nothrow) MenuItemLabel();
  if (item && item->initWithLabel(label, std::move(callback))) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

bool MenuItemLabel::initWithLabel(Node* label, Callback callback) {
  if (!label || !initWithCallback(std::move(callback))) return false;
  label_ = label;
  label_->setAnchorPoint(Vec2::ZERO);
  label_->setPosition(Vec2::ZERO);
  addChild(label_);
  setContentSize(label_->getContentSize());
  return true;
}

void MenuItemLabel::setOpacity(uint8_t opacity) {
  MenuItem::setOpacity(opacity);
  if (label_) label_->setOpacity(opacity);
}

void MenuItemLabel::selected() {
  // The scale is saved only on the first of repeated calls, otherwise the growth would compound.
  // An item at 0.5 goes to 0.6 and stays at 0.6 if selected() is called again.
  if (!isSelected()) originalScale_ = getScale();
  MenuItem::selected();
  setScale(originalScale_ * kPressedScale);
}

void MenuItemLabel::unselected() {
  // The flag must be tested before the base clears it. Without a press there is no saved scale to
  // restore, and a scale set by the program would be overwritten.
  if (isSelected()) setScale(originalScale_);
  MenuItem::unselected();
}

}  // namespace engine
