#pragma once
// Menu: a container of MenuItems that turns taps into item callbacks.
//
// Touch rules, one finger at a time:
//   began  on an enabled, shown item (the topmost one under the finger, not
//          clipped away by an enclosing scroll view), with the menu itself
//          shown and enabled -> claimed and swallowed; the item is selected
//          (its selected image shows). Anywhere else -> not claimed.
//   moved  the item stays selected only while the finger is over it. When
//          an enclosing scroll view takes the touch (a drag), the item is
//          unselected and the touch is dropped.
//   ended  on the same item -> unselected, then activated. Elsewhere -> only
//          unselected.
// Items hidden themselves, or under a hidden ancestor, take no touch.
//
// The menu sits at (0, 0) with its anchor at the bottom-left; items are
// placed in its space.

#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;
class Event;

class Menu : public Node {
 public:
  static Menu* create();
  // Items given in order (the list may hold nulls, which are skipped).
  static Menu* createWithArray(const std::vector<MenuItem*>& items);
  template <class... Items>
  static Menu* create(MenuItem* first, Items*... rest) {
    return createWithArray(std::vector<MenuItem*>{first, rest...});
  }
  bool init() override { return initWithArray({}); }
  bool initWithArray(const std::vector<MenuItem*>& items);
  ~Menu() override;

  // A disabled menu takes no touch.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // Lays the items out in a column (or row), centred on the menu's origin,
  // `padding` points apart.
  void alignItemsVertically(float padding = 5);
  void alignItemsHorizontally(float padding = 5);

  void onEnter() override;
  void onExit() override;

  // The item being pressed (null when none).
  MenuItem* getSelectedItem() const { return selectedItem_.get(); }

 private:
  enum class State { Waiting, TrackingTouch };

  bool onTouchBegan(Touch* touch, Event* event);
  void onTouchMoved(Touch* touch, Event* event);
  void onTouchEnded(Touch* touch, Event* event);
  void onTouchCancelled(Touch* touch, Event* event);
  MenuItem* itemForTouch(const Vec2& worldPoint) const;
  void installListener();

  bool enabled_ = true;
  State state_ = State::Waiting;
  WeakRef<MenuItem> selectedItem_;  // an item may be removed mid-touch
  bool takenByScroll_ = false;
  EventListenerTouchOneByOne* listener_ = nullptr;  // retained
};

}  // namespace engine
