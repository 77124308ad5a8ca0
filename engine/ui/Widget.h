#pragma once
// Widget: the base of the touchable controls (buttons, scroll and page
// views, layouts, edit boxes, the web view).
//
// Touch behaviour, one finger at a time, as a table (the tests step through
// the same rows):
//
//   event   | condition                                   | result
//   --------+---------------------------------------------+--------------------------------------
//   began   | not running / hidden (itself or an ancestor)| not claimed
//           | disabled or touch-disabled                  | not claimed
//           | outside the widget, or clipped away by an   | not claimed
//           | enclosing scroll view                       |
//           | otherwise                                   | claimed and swallowed; highlighted;
//           |                                             | BEGAN reported
//   moved   | the enclosing scroll view took the touch    | highlight off, CANCELED reported once,
//           | (the finger dragged it)                     | nothing more for this touch
//           | otherwise                                   | highlighted while over the widget; MOVED
//   ended   | taken by a scroll view                      | nothing
//           | over the widget                             | ENDED reported, then the click callback
//           | elsewhere                                   | CANCELED reported
//   cancel  | any                                         | CANCELED reported
//
// Opacity plays no part: a widget at opacity 0 still takes taps. A widget
// passes its touch on to the nearest enclosing scroll view (the
// TouchInterceptor), which watches for drags.
//
// Engine thread only.

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;
class Event;

namespace ui {

enum class TouchPhase { Began, Moved, Ended, Canceled };

// A container that may take over touches its children claimed (a scroll
// view takes a touch once the finger drags it).
class TouchInterceptor {
 public:
  virtual ~TouchInterceptor() = default;
  // Sees every phase of a touch claimed by a widget or menu inside it.
  // Returns true once the container has taken the touch: the child then
  // cancels its press and ignores the rest of the touch.
  virtual bool interceptTouch(TouchPhase phase, Touch* touch) = 0;
  // The world-space rectangle outside which children take no touches.
  virtual Rect getClippingRectInWorld() const = 0;
};

// Nearest ancestor (not the node itself) that intercepts touches, or null.
TouchInterceptor* findTouchInterceptor(const Node* node);
// True when the node and every ancestor are visible and the node is running.
bool isShownInTree(const Node* node);
// True when no enclosing interceptor clips `worldPoint` away.
bool isInsideEnclosingClips(const Node* node, const Vec2& worldPoint);
// True when `worldPoint` falls in the node's (0, 0, content size) rectangle.
bool hitsContent(const Node* node, const Vec2& worldPoint);
// Unregisters and releases a listener the caller retained; null afterwards.
void dropTouchListener(EventListenerTouchOneByOne*& listener);

class Widget : public Node {
 public:
  enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
  // Where widget images come from.
  enum class TextureResType { LOCAL, PLIST };

  using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
  using ClickCallback = std::function<void(Ref* sender)>;

  ENGINE_CREATE_FUNC(Widget)
  bool init() override;
  ~Widget() override;

  // A disabled widget shows its disabled look (where it has one) and takes
  // no touch.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // Touch-disabled but still looking enabled (locked map buttons).
  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // Whether a claimed touch stops there (default true).
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const;

  bool isHighlighted() const { return highlighted_; }

  void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
  void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

  // Whether `worldPoint` hits this widget (its content rectangle by default).
  virtual bool hitTest(const Vec2& worldPoint) const;

  void onEnter() override;
  // A touch in progress is forgotten: a widget re-added later starts unpressed.
  void onExit() override;

 protected:
  // Hooks for subclasses: the press look and the events.
  virtual void onPressStateChanged(bool highlighted) {}
  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);
  // Whether this widget takes a touch beginning at `worldPoint` at all
  // (after the shown / enabled checks).
  virtual bool acceptsTouchAt(const Vec2& worldPoint) const;

  void setHighlighted(bool highlighted);
  void report(TouchEventType type);
  // True when the enclosing scroll view has taken the current touch.
  bool takenByInterceptor() const { return takenByInterceptor_; }
  // Passes a phase to the enclosing interceptor; returns true once it has taken the touch.
  bool passToInterceptor(TouchPhase phase, Touch* touch);

 private:
  void installListener();

  bool enabled_ = true;
  bool touchEnabled_ = false;
  bool highlighted_ = false;
  bool swallow_ = true;
  bool takenByInterceptor_ = false;
  EventListenerTouchOneByOne* listener_ = nullptr;  // retained while installed
  TouchCallback touchCallback_;
  ClickCallback clickCallback_;
};

}  // namespace ui
}  // namespace engine
