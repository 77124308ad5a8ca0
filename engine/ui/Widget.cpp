/*
 * Turns raw touches into highlight changes, touch reports and clicks, and shares its hit-testing
 * helpers with other touchable nodes. A widget listens only while touch is enabled, through a
 * listener installed on entering the scene or on enabling. Each touch phase is also offered to the
 * nearest enclosing interceptor, which may claim the touch for scrolling; the widget then reports
 * one cancel and stays silent until the touch ends.
 */
#include "engine/ui/Widget.h"

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Touch.h"

namespace engine::ui {

// ---------------------------------------------------------------------------
// Helpers shared by widgets and menus

TouchInterceptor* findTouchInterceptor(const Node* node) {
  // Starts at the parent, so a node that is itself an interceptor does not find itself.
  for (Node* p = node ? node->getParent() : nullptr; p; p = p->getParent()) {
    if (auto* interceptor = dynamic_cast<TouchInterceptor*>(p)) return interceptor;
  }
  return nullptr;
}

bool isShownInTree(const Node* node) {
  if (!node || !node->isRunning()) return false;
  // One hidden ancestor is enough to hide the node, whatever its own flag says.
  for (const Node* n = node; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

bool isInsideEnclosingClips(const Node* node, const Vec2& worldPoint) {
  // Checks all enclosing interceptors and not just the nearest: in nested lists a point may lie
  // inside the inner window but outside the outer one. The node's own bounds are not tested here.
  for (Node* p = node ? node->getParent() : nullptr; p; p = p->getParent()) {
    if (auto* interceptor = dynamic_cast<TouchInterceptor*>(p)) {
      if (!interceptor->getClippingRectInWorld().containsPoint(worldPoint)) return false;
    }
  }
  return true;
}

bool hitsContent(const Node* node, const Vec2& worldPoint) {
  // Testing in the node's own space lets a plain rectangle from 0,0 serve for moved or scaled
  // nodes too.
  Vec2 local = node->convertToNodeSpace(worldPoint);
  const Size& size = node->getContentSize();
  return Rect(0, 0, size.width, size.height).containsPoint(local);
}

// Takes the pointer by reference and clears it, so a second call does nothing. The listener leaves
// the dispatcher before its reference is released.
void dropTouchListener(EventListenerTouchOneByOne*& listener) {
  if (!listener) return;
  // Never brings a director back to life from a destructor at shut-down.
  if (Director* director = Director::peekInstance()) {
    director->getEventDispatcher()->removeEventListener(listener);
  }
  listener->release();
  listener = nullptr;
}

// ---------------------------------------------------------------------------
// Widget

Widget::~Widget() { dropTouchListener(listener_); }

bool Widget::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  return true;
}

void Widget::onEnter() {
  Node::onEnter();
  // Clean-up on removal drops bound listeners; a widget added again needs a new one.
  if (touchEnabled_ &&
      (!listener_ || !Director::getInstance()->getEventDispatcher()->isRegistered(listener_))) {
    installListener();
  }
}

void Widget::onExit() {
  // Forgets a touch that was claimed, so the flag does not carry over when the widget enters a
  // scene again.
  takenByInterceptor_ = false;
  setHighlighted(false);
  Node::onExit();
}

void Widget::installListener() {
  // Removes the previous listener first, so the widget never has two and no touch is handled
  // twice.
  dropTouchListener(listener_);
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  listener_ = EventListenerTouchOneByOne::create();
  // This reference belongs to the widget and is given back in dropTouchListener.
  listener_->retain();
  listener_->setSwallowTouches(swallow_);
  // Each handler keeps the widget alive: a callback may remove it mid-touch.
  listener_->onTouchBegan = [this](Touch* t, Event* e) {
    RefPtr<Widget> keep(this);
    return onTouchBegan(t, e);
  };
  listener_->onTouchMoved = [this](Touch* t, Event* e) {
    RefPtr<Widget> keep(this);
    onTouchMoved(t, e);
  };
  listener_->onTouchEnded = [this](Touch* t, Event* e) {
    RefPtr<Widget> keep(this);
    onTouchEnded(t, e);
  };
  listener_->onTouchCancelled = [this](Touch* t, Event* e) {
    RefPtr<Widget> keep(this);
    onTouchCancelled(t, e);
  };
  dispatcher->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::setEnabled(bool enabled) {
  enabled_ = enabled;
  // The listener stays in place; onTouchBegan turns new touches away while the widget is disabled.
  if (!enabled && highlighted_) setHighlighted(false);
}

void Widget::setTouchEnabled(bool enabled) {
  if (enabled == touchEnabled_) return;
  touchEnabled_ = enabled;
  if (enabled) {
    // Outside a running scene only the flag is set, and onEnter installs the listener later.
    if (isRunning()) installListener();
  } else if (listener_) {
    dropTouchListener(listener_);
    if (highlighted_) setHighlighted(false);
  }
}

void Widget::setSwallowTouches(bool swallow) {
  swallow_ = swallow;
  if (listener_) listener_->setSwallowTouches(swallow);
}

bool Widget::isSwallowTouches() const { return swallow_; }

bool Widget::hitTest(const Vec2& worldPoint) const { return hitsContent(this, worldPoint); }

bool Widget::acceptsTouchAt(const Vec2& worldPoint) const {
  return hitTest(worldPoint) && isInsideEnclosingClips(this, worldPoint);
}

void Widget::setHighlighted(bool highlighted) {
  // Lets callers set the state on each move, while onPressStateChanged runs only on a real change.
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  onPressStateChanged(highlighted);
}

void Widget::report(TouchEventType type) {
  // A callback may remove this widget; keep it alive until the report is over.
  RefPtr<Widget> keepAlive(this);
  if (touchCallback_) {
    // Runs a copy, because the callback may replace or clear itself, which would destroy the
    // function while it executes.
    TouchCallback callback = touchCallback_;
    callback(this, type);
  }
  // Read only after the touch callback has returned, so a click callback cleared there no longer
  // fires.
  if (type == TouchEventType::ENDED && clickCallback_) {
    ClickCallback callback = clickCallback_;
    callback(this);
  }
}

bool Widget::passToInterceptor(TouchPhase phase, Touch* touch) {
  TouchInterceptor* interceptor = findTouchInterceptor(this);
  return interceptor && interceptor->interceptTouch(phase, touch);
}

bool Widget::onTouchBegan(Touch* touch, Event* event) {
  takenByInterceptor_ = false;
  if (!enabled_ || !touchEnabled_ || !isShownInTree(this)) return false;
  if (!acceptsTouchAt(touch->getLocation())) return false;
  setHighlighted(true);
  // Gives the interceptor the starting point against which it measures later moves; the result is
  // not used at this stage.
  passToInterceptor(TouchPhase::Began, touch);
  report(TouchEventType::BEGAN);
  return true;
}

void Widget::onTouchMoved(Touch* touch, Event* event) {
  // The scroll view keeps following the finger after it has taken the touch.
  bool taken = passToInterceptor(TouchPhase::Moved, touch);
  // Tested after the move has been passed on, since the interceptor needs further moves to keep
  // scrolling even though the widget stays silent.
  if (takenByInterceptor_) return;
  if (taken) {
    takenByInterceptor_ = true;
    setHighlighted(false);
    report(TouchEventType::CANCELED);
    return;
  }
  // Sliding off the widget removes the highlight and sliding back restores it, as long as the
  // touch was not taken.
  setHighlighted(enabled_ && hitTest(touch->getLocation()));
  report(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event* event) {
  // Passed on even when the touch was taken, because the interceptor ends its drag on this phase.
  passToInterceptor(TouchPhase::Ended, touch);
  if (takenByInterceptor_) {
    takenByInterceptor_ = false;
    return;
  }
  // The state is checked afresh at release: a widget disabled during the touch, or a finger lifted
  // elsewhere, yields CANCELED and so no click.
  bool over = enabled_ && hitTest(touch->getLocation()) && isInsideEnclosingClips(this, touch->getLocation());
  setHighlighted(false);
  report(over ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event* event) {
  passToInterceptor(TouchPhase::Canceled, touch);
  bool wasTaken = takenByInterceptor_;
  takenByInterceptor_ = false;
  setHighlighted(false);
  // A touch taken by the interceptor has already reported CANCELED in onTouchMoved, so it is not
  // reported twice.
  if (!wasTaken) report(TouchEventType::CANCELED);
}

}  // namespace engine::ui
