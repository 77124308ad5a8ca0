/*
 * Shows a movable inner container through a clipped window and turns touches into motion of that
 * container. Touches arrive either from the view's own listener or from a widget inside it, and
 * both routes meet in interceptTouch, which drives the two axes. The axes hold the true offsets;
 * applyOffsets copies them to the container after a change, and update() does so on each tick. Any
 * change of size has to pass through updateAxisLengths, so that the ranges match the container
 * again.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Renderer.h"
#include "engine/scene/Touch.h"

namespace engine::ui {

bool ScrollView::init() {
  if (!Layout::init()) return false;
  inner_ = Layout::create();
  // Goes through Node directly, because this class's own addChild would put the container into
  // itself.
  Node::addChild(inner_, 0);
  setTouchEnabled(true);
  updateAxisLengths();
  scheduleUpdate();
  return true;
}

ScrollView::~ScrollView() {
  if (tracking_) tracking_->release();
}

// ---------------------------------------------------------------------------
// Shape

void ScrollView::setDirection(Direction direction) { direction_ = direction; }

void ScrollView::setContentSize(const Size& size) {
  Layout::setContentSize(size);
  // Does nothing while inner_ is still null, so a size may be set before init has created the
  // container.
  updateAxisLengths();
}

void ScrollView::setInnerContainerSize(const Size& size) {
  if (!inner_) return;
  inner_->setContentSize(size);
  updateAxisLengths();
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

// Fits the axes to the current sizes while holding the visible part in place. With a view 100 high
// and a container of 300, an offset of -150 lies 50 below the top; when the container grows to 500
// the minimum becomes -400 and the offset -350, still 50 below the top. The jumps at the end also
// stop a running scroll or coast.
void ScrollView::updateAxisLengths() {
  if (!inner_) return;
  const Size& view = getContentSize();
  Size innerSize = inner_->getContentSize();
  Size stretched(std::max(innerSize.width, view.width), std::max(innerSize.height, view.height));
  if (stretched != innerSize) inner_->setContentSize(stretched);

  // Keep what is in view: the distance scrolled down from the top, and the
  // distance scrolled right from the left end.
  float fromTop = yAxis_.offset() - yAxis_.minOffset();
  float fromLeft = xAxis_.offset();
  // Both distances are read before this point, since setLengths changes minOffset() and may clamp
  // the offset.
  xAxis_.setLengths(view.width, stretched.width);
  yAxis_.setLengths(view.height, stretched.height);
  xAxis_.jumpTo(fromLeft);
  yAxis_.jumpTo(yAxis_.minOffset() + fromTop);
  applyOffsets();
}

// ---------------------------------------------------------------------------
// Position

Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) {
  xAxis_.jumpTo(position.x);
  yAxis_.jumpTo(position.y);
  applyOffsets();
}

void ScrollView::jumpToTop() {
  // The vertical start is the minimum offset, while the horizontal start, the left end, is the
  // maximum one.
  yAxis_.jumpTo(yAxis_.minOffset());
  applyOffsets();
}

void ScrollView::jumpToBottom() {
  yAxis_.jumpTo(yAxis_.maxOffset());
  applyOffsets();
}

void ScrollView::jumpToLeft() {
  xAxis_.jumpTo(xAxis_.maxOffset());
  applyOffsets();
}

void ScrollView::jumpToRight() {
  xAxis_.jumpTo(xAxis_.minOffset());
  applyOffsets();
}

void ScrollView::scrollToTop(float seconds, bool) {
  yAxis_.scrollTo(yAxis_.minOffset(), seconds);
  // Matters when the time is 0 or less: the axis has then jumped already, and the container
  // follows without waiting for a tick.
  applyOffsets();
}
void ScrollView::scrollToBottom(float seconds, bool) {
  yAxis_.scrollTo(yAxis_.maxOffset(), seconds);
  applyOffsets();
}
void ScrollView::scrollToLeft(float seconds, bool) {
  xAxis_.scrollTo(xAxis_.maxOffset(), seconds);
  applyOffsets();
}
void ScrollView::scrollToRight(float seconds, bool) {
  xAxis_.scrollTo(xAxis_.minOffset(), seconds);
  applyOffsets();
}

void ScrollView::scrollToPosition(const Vec2& position, float seconds) {
  xAxis_.scrollTo(position.x, seconds);
  yAxis_.scrollTo(position.y, seconds);
  applyOffsets();
}

bool ScrollView::isAutoScrolling() const { return xAxis_.isAutoScrolling() || yAxis_.isAutoScrolling(); }

void ScrollView::setBounceEnabled(bool enabled) {
  xAxis_.setBounceEnabled(enabled);
  yAxis_.setBounceEnabled(enabled);
}

void ScrollView::applyOffsets() {
  if (!inner_) return;
  Vec2 p(xAxis_.offset(), yAxis_.offset());
  // Skips the write when nothing moved, so a resting view does not set its container's position on
  // each tick.
  if (inner_->getPosition() != p) inner_->setPosition(p);
}

void ScrollView::update(float dt) {
  xAxis_.update(dt);
  yAxis_.update(dt);
  applyOffsets();
}

void ScrollView::onEnter() {
  Layout::onEnter();
  applyOffsets();
}

void ScrollView::onExit() {
  // A drag in progress ends where it is.
  if (tracking_) {
    tracking_->release();
    tracking_ = nullptr;
  }
  // The axes are released directly and not through onDragReleased, so an override that settles on
  // a page is not run for a view leaving the scene. With tracking_ cleared, later events of the
  // same touch are ignored by interceptTouch.
  dragging_ = false;
  xAxis_.endDrag();
  yAxis_.endDrag();
  Layout::onExit();
}

// ---------------------------------------------------------------------------
// Children

void ScrollView::addChild(Node* child) { inner_->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { inner_->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
  inner_->addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
  inner_->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
  // Anything that is not in the container, such as the container itself, is left to the base
  // class.
  if (child && child->getParent() == inner_) {
    inner_->removeChild(child, cleanup);
  } else {
    Layout::removeChild(child, cleanup);
  }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
  // A rebuild empties the list; the container and its offset stay.
  inner_->removeAllChildrenWithCleanup(cleanup);
}

Node* ScrollView::getChildByTag(int tag) const { return inner_->getChildByTag(tag); }
Node* ScrollView::getChildByName(const std::string& name) const { return inner_->getChildByName(name); }
const std::vector<Node*>& ScrollView::getChildren() const { return inner_->getChildren(); }

// ---------------------------------------------------------------------------
// Touches

Rect ScrollView::getClippingRectInWorld() const {
  const Size& size = getContentSize();
  return getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
}

bool ScrollView::acceptsTouchAt(const Vec2& worldPoint) const {
  return hitTest(worldPoint) && isInsideEnclosingClips(this, worldPoint);
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
  if (!isEnabled() || !isTouchEnabled() || !isShownInTree(this)) return false;
  if (!acceptsTouchAt(touch->getLocation())) return false;
  // The result is not needed: a Began phase never takes the touch away, it only records where the
  // finger came down.
  interceptTouch(TouchPhase::Began, touch);  // starts following the finger
  report(TouchEventType::BEGAN);
  return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
  interceptTouch(TouchPhase::Moved, touch);
  report(TouchEventType::MOVED);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
  interceptTouch(TouchPhase::Ended, touch);
  report(TouchEventType::ENDED);
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
  interceptTouch(TouchPhase::Canceled, touch);
  report(TouchEventType::CANCELED);
}

// Follows one touch from Began to its end. Returning true tells the calling widget that the touch
// now belongs to the scroll, which can first happen on a move past the threshold. Phases of a
// touch that is not being followed return false and change nothing.
bool ScrollView::interceptTouch(TouchPhase phase, Touch* touch) {
  if (phase == TouchPhase::Began) {
    if (tracking_ && tracking_ != touch) return false;  // one finger at a time
    // The same touch may arrive here twice, from a child and from the view itself; it is retained
    // once, to match the single release at its end.
    if (tracking_ != touch) {
      touch->retain();
      tracking_ = touch;
    }
    // Measured in the view's space and not the container's, which moves along with the finger.
    touchStart_ = convertToNodeSpace(touch->getLocation());
    dragging_ = false;
    // Begins on touch-down, before the threshold is reached, so that a mere tap already stops a
    // coasting or timed scroll.
    if (scrollsX()) xAxis_.beginDrag(touchStart_.x);
    if (scrollsY()) yAxis_.beginDrag(touchStart_.y);
    return false;
  }
  if (touch != tracking_) return false;

  Vec2 p = convertToNodeSpace(touch->getLocation());
  if (phase == TouchPhase::Moved) {
    // Only travel along a scrolling axis counts. In a vertical view, 30 points sideways and 8 up
    // do not start a drag, but 11 up do. Once started, the drag lasts until release, even if the
    // finger returns to its starting point.
    if (!dragging_) {
      float along = 0;
      if (scrollsX()) along = std::max(along, std::fabs(p.x - touchStart_.x));
      if (scrollsY()) along = std::max(along, std::fabs(p.y - touchStart_.y));
      dragging_ = along > kDragThreshold;
    }
    if (dragging_) {
      // The axis still holds the touch-down position at the first call, so the distance covered
      // before the threshold is applied in that one step.
      if (scrollsX()) xAxis_.dragTo(p.x);
      if (scrollsY()) yAxis_.dragTo(p.y);
      applyOffsets();
    }
    return dragging_;
  }

  // Ended or cancelled. A page-turn callback may remove this view.
  RefPtr<ScrollView> keepAlive(this);
  bool wasDragging = dragging_;
  dragging_ = false;
  // The members are cleared before onDragReleased runs, so if that call makes the view leave the
  // scene, onExit finds no touch to release a second time. The local pointer carries the reference
  // to the release below.
  Touch* done = tracking_;
  tracking_ = nullptr;
  if (wasDragging) {
    onDragReleased(p - touchStart_);
  } else {
    // A tap has to end the drag on the axes as well: they stand still while dragging, and one
    // caught past an end still needs its bounce-back.
    xAxis_.endDrag();
    yAxis_.endDrag();
  }
  applyOffsets();
  done->release();
  return wasDragging;
}

void ScrollView::onDragReleased(const Vec2&) {
  xAxis_.endDrag();
  yAxis_.endDrag();
}

// ---------------------------------------------------------------------------
// Scroll bars

Rect ScrollView::getVerticalScrollBarRect() const {
  const Size& view = getContentSize();
  if (!barEnabled_ || !scrollsY() || yAxis_.innerLength() <= view.height) return Rect::ZERO;
  float track = std::max(0.0f, view.height - 2 * barCorner_.y);
  // The length is the visible share of the container, but at least twice the bar's width if the
  // track has room. A view 200 high with a corner distance of 5 has a track of 190; a container of
  // 400 gives a bar of 95. The inner std::min keeps the lower bound within the track, as
  // std::clamp requires.
  float length =
      std::clamp(track * view.height / yAxis_.innerLength(), std::min(track, barWidth_ * 2), track);
  float range = yAxis_.maxOffset() - yAxis_.minOffset();
  // Runs from 0 at the top to 1 at the bottom; the clamp holds the bar on its track while the
  // container is pulled past an end.
  float f = range > 0 ? std::clamp((yAxis_.offset() - yAxis_.minOffset()) / range, 0.0f, 1.0f) : 0.0f;
  float top = view.height - barCorner_.y - f * (track - length);
  return Rect(view.width - barCorner_.x - barWidth_, top - length, barWidth_, length);
}

Rect ScrollView::getHorizontalScrollBarRect() const {
  const Size& view = getContentSize();
  if (!barEnabled_ || !scrollsX() || xAxis_.innerLength() <= view.width) return Rect::ZERO;
  float track = std::max(0.0f, view.width - 2 * barCorner_.x);
  float length = std::clamp(track * view.width / xAxis_.innerLength(), std::min(track, barWidth_ * 2), track);
  float range = xAxis_.maxOffset() - xAxis_.minOffset();
  // Counted down from the maximum, because the left end is at offset 0 and scrolling right makes
  // the offset negative.
  float f = range > 0 ? std::clamp((xAxis_.maxOffset() - xAxis_.offset()) / range, 0.0f, 1.0f) : 0.0f;
  float left = barCorner_.x + f * (track - length);
  return Rect(left, barCorner_.y, length, barWidth_);
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
  if (!isVisible()) return;
  if (!renderer) {
    Layout::visit(renderer, parentTransform, parentFlags);
    return;
  }
  // Children show only inside the view: the view's rectangle is the stencil.
  AffineTransform world = parentTransform * getNodeToParentTransform();
  const Size& size = getContentSize();
  // One state serves all the clip calls, and its visit order is taken before the children are
  // visited.
  DrawState clip{world, getGlobalZOrder(), renderer->nextVisitOrder(), this};
  renderer->beginClipStencil(clip, 1.0f, false);
  renderer->drawSolidRect(clip, Rect(0, 0, size.width, size.height), Color4B(255, 255, 255, 255));
  renderer->beginClipContent(clip);
  Layout::visit(renderer, parentTransform, parentFlags);
  renderer->endClip(clip);

  // The bars draw over the content, outside the clip.
  Color4B color(barColor_, barOpacity_);
  for (const Rect& bar : {getVerticalScrollBarRect(), getHorizontalScrollBarRect()}) {
    if (bar.size.width <= 0 || bar.size.height <= 0) continue;
    // Asks for a new visit order after the children have taken theirs, which places the bar later
    // than the content.
    DrawState state{world, getGlobalZOrder(), renderer->nextVisitOrder(), this};
    renderer->drawSolidRect(state, bar, color);
  }
}

}  // namespace engine::ui
