#pragma once
// ScrollView: a window (its content size) onto a larger inner container.
//
// Children added to the scroll view go into the inner container. The inner
// container's position is its bottom-left corner in the view:
//   vertical   : y runs from viewH - innerH (its top in view; where a new
//                view starts) to 0 (scrolled to its end)
//   horizontal : x runs from 0 (its left end in view; the start) to
//                viewW - innerW (its right end)
// An inner container smaller than the view is stretched to the view.
// Changing the inner size keeps the part in view: a vertical list keeps its
// distance from the top, a horizontal one its distance from the left.
//
// Touch: a finger that comes down in the view (on empty space, or on a
// button or menu item inside it) drags the container once it has moved
// more than kDragThreshold points along a scrolling axis; from then on the
// button or item under the finger is cancelled and does not fire. On
// release the container coasts, and eases back if it was pulled past an end
// (bounce on), see ScrollAxis.h. Children are drawn only inside the view,
// and touches outside the view never reach them.
//
// The scroll bar (on by default; shown only while the container is longer
// than the view) is a thin bar drawn over the view: width, distance from
// the corner, colour and opacity.

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollAxis.h"

namespace engine::ui {

class ScrollView : public Layout, public TouchInterceptor {
 public:
  enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
  static constexpr float kDragThreshold = 10.0f;

  ENGINE_CREATE_FUNC(ScrollView)
  bool init() override;
  ~ScrollView() override;

  // --- Shape --------------------------------------------------------------
  virtual void setDirection(Direction direction);
  Direction getDirection() const { return direction_; }
  // The view's size.
  void setContentSize(const Size& size) override;
  void setInnerContainerSize(const Size& size);
  const Size& getInnerContainerSize() const;
  Layout* getInnerContainer() const { return inner_; }

  // --- Position -------------------------------------------------------------
  Vec2 getInnerContainerPosition() const;
  // Clamped to the range; stops any motion.
  void setInnerContainerPosition(const Vec2& position);
  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  // Constant speed over `seconds` (no easing; `attenuated` is accepted for
  // callers that pass it and ignored). A touch stops the scroll.
  void scrollToTop(float seconds, bool attenuated = false);
  void scrollToBottom(float seconds, bool attenuated = false);
  void scrollToLeft(float seconds, bool attenuated = false);
  void scrollToRight(float seconds, bool attenuated = false);
  // Moves the container's corner to `position` (clamped) over `seconds`.
  void scrollToPosition(const Vec2& position, float seconds);
  bool isAutoScrolling() const;
  // True from the moment a finger drags the container until it is lifted.
  bool isDragging() const { return dragging_; }

  void setBounceEnabled(bool enabled);
  bool isBounceEnabled() const { return xAxis_.isBounceEnabled(); }

  // --- Scroll bar -------------------------------------------------------------
  void setScrollBarEnabled(bool enabled) { barEnabled_ = enabled; }
  bool isScrollBarEnabled() const { return barEnabled_; }
  void setScrollBarWidth(float width) { barWidth_ = width; }
  float getScrollBarWidth() const { return barWidth_; }
  // Distance of the bar from the view's corner (x from the right edge for a
  // vertical bar, y from the bottom edge for a horizontal one).
  void setScrollBarPositionFromCorner(const Vec2& offset) { barCorner_ = offset; }
  const Vec2& getScrollBarPositionFromCorner() const { return barCorner_; }
  void setScrollBarColor(const Color3B& color) { barColor_ = color; }
  const Color3B& getScrollBarColor() const { return barColor_; }
  void setScrollBarOpacity(uint8_t opacity) { barOpacity_ = opacity; }
  uint8_t getScrollBarOpacity() const { return barOpacity_; }
  // The bar's rectangles in the view's space (empty when not shown):
  // vertical first, then horizontal.
  Rect getVerticalScrollBarRect() const;
  Rect getHorizontalScrollBarRect() const;

  // --- Children go to the inner container ----------------------------------------
  void addChild(Node* child) override;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  // Look-ups search the inner container.
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  const std::vector<Node*>& getChildren() const;

  // --- TouchInterceptor ------------------------------------------------------------
  bool interceptTouch(TouchPhase phase, Touch* touch) override;
  Rect getClippingRectInWorld() const override;

  void update(float dt) override;
  void onEnter() override;
  void onExit() override;
  void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

 protected:
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;
  bool acceptsTouchAt(const Vec2& worldPoint) const override;

  bool scrollsX() const { return direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH; }
  bool scrollsY() const { return direction_ == Direction::VERTICAL || direction_ == Direction::BOTH; }
  // Called when a finger lets go of a drag; pages override it to settle on a page.
  virtual void onDragReleased(const Vec2& dragged);
  // Copies the axes' offsets into the container's position.
  void applyOffsets();
  ScrollAxis& xAxis() { return xAxis_; }
  ScrollAxis& yAxis() { return yAxis_; }

 private:
  void updateAxisLengths();

  Direction direction_ = Direction::VERTICAL;
  Layout* inner_ = nullptr;  // child of this node
  ScrollAxis xAxis_;
  ScrollAxis yAxis_;

  // The touch being followed: where it came down in this node's space.
  Touch* tracking_ = nullptr;  // retained while followed
  Vec2 touchStart_;
  bool dragging_ = false;

  bool barEnabled_ = true;
  float barWidth_ = 5;
  Vec2 barCorner_{5, 5};
  Color3B barColor_{52, 65, 87};
  uint8_t barOpacity_ = 100;
};

}  // namespace engine::ui
