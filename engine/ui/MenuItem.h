#pragma once
// Menu items: the tappable entries of a Menu (see Menu.h for the touch rules).
//
//   MenuItem        an item with a callback and an enabled flag; its content
//                   size is its hit area
//   MenuItemSprite  normal / selected / disabled image nodes; the same node
//                   may serve as both normal and selected image
//   MenuItemImage   the same, from two (or three) image files
//   MenuItemLabel   a text node; grows a little while pressed
//
// An item's opacity reaches its images (or its label), so an item can be
// made invisible as a whole; other children keep their own.
//
// Engine thread only.

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
 public:
  using Callback = std::function<void(Ref* sender)>;

  static MenuItem* create(Callback callback = nullptr);
  bool init() override { return initWithCallback(nullptr); }
  bool initWithCallback(Callback callback);

  // Runs the callback (when enabled). A callback may remove the item.
  virtual void activate();
  // The press look: on while a touch that began on the item is over it.
  virtual void selected();
  virtual void unselected();
  bool isSelected() const { return selected_; }

  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }

  void setCallback(Callback callback) { callback_ = std::move(callback); }

  // The item's rectangle in its parent's (the menu's) space.
  Rect rect() const { return getBoundingBox(); }

 private:
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

class MenuItemSprite : public MenuItem {
 public:
  // `selected` may be the same node as `normal`; `disabled` may be null.
  static MenuItemSprite* create(Node* normal, Node* selected, Callback callback = nullptr);
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
  bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback);

  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return normal_; }
  Node* getSelectedImage() const { return selected_; }
  Node* getDisabledImage() const { return disabled_; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;
  void setOpacity(uint8_t opacity) override;

 private:
  void replaceImage(Node*& slot, Node* image);
  void updateImagesVisibility();

  Node* normal_ = nullptr;  // children of the item
  Node* selected_ = nullptr;
  Node* disabled_ = nullptr;
};

class MenuItemImage : public MenuItemSprite {
 public:
  // Files through the search paths; nullptr when the normal image is missing.
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               Callback callback = nullptr);
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile, Callback callback);
  bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                     const std::string& disabledFile, Callback callback);
};

class MenuItemLabel : public MenuItem {
 public:
  static constexpr float kPressedScale = 1.2f;

  // `label` is any node that shows text (a Label); its size is the hit area.
  static MenuItemLabel* create(Node* label, Callback callback = nullptr);
  bool initWithLabel(Node* label, Callback callback);

  Node* getLabel() const { return label_; }
  void setOpacity(uint8_t opacity) override;
  void selected() override;
  void unselected() override;

 private:
  Node* label_ = nullptr;
  float originalScale_ = 1;
};

}  // namespace engine
