/*
 * Sorts one touch into a tap, a long tap or a swipe. _gesture stays None until a scheduled hold
 * check or a movement decides it, and the first decision holds for the rest of the touch. If
 * nothing was decided by the time the finger lifts, the touch counts as a tap. Ending and
 * cancelling both reset the state for the next touch.
 */
#include "characters/EventListenerGesture.h"

#include <cstdlib>

#include "engine/base/Ref.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Touch.h"

using namespace engine;

namespace {
const char* const kHoldCheckKey = "gesture_hold_check";
constexpr float kHoldCheckInterval = 0.05f;
}  // namespace

EventListenerGesture* EventListenerGesture::create() { return createRef<EventListenerGesture>(); }

bool EventListenerGesture::init() {
  if (!EventListenerTouchOneByOne::init()) return false;
  onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
  onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
  onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
  onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
  return true;
}

// The scheduled check captures this, so it must not outlive the listener.
EventListenerGesture::~EventListenerGesture() { stopHoldCheck(); }

void EventListenerGesture::setLongTapThreshouldSeconds(const float& seconds) {
  if (seconds > 0) _longTapThreshold = seconds;
}

void EventListenerGesture::setSwipeThreshouldDistance(const float& distance) {
  if (distance > 0) _swipeThreshold = distance;
}

bool EventListenerGesture::checkAvailable() { return static_cast<bool>(onTouchBegan); }

EventListenerGesture* EventListenerGesture::clone() {
  // create runs init, which binds the touch handlers to the copy itself; copying this listener's
  // handlers would send the copy's touches here. Only callbacks and thresholds carry over, not a
  // touch in progress.
  auto* copy = create();
  if (!copy) return nullptr;
  copy->onTap = onTap;
  copy->onLongTapBegan = onLongTapBegan;
  copy->onLongTapEnded = onLongTapEnded;
  copy->onSwipe = onSwipe;
  copy->_longTapThreshold = _longTapThreshold;
  copy->_swipeThreshold = _swipeThreshold;
  return copy;
}

bool EventListenerGesture::touchBegan(Touch* touch) {
  // A second finger is refused while the first is down, so it cannot overwrite the start time and
  // position.
  if (_inTouch) return false;
  _inTouch = true;
  // A steady clock: a wall-clock jump mid-touch must not fake or hide a hold.
  _touchStartMicros = Clock::monotonicMicroseconds();
  _startPosition = touch->getLocation();
  _currentPosition = _startPosition;
  Director::getInstance()->getScheduler()->schedule([this](float) { checkHold(); }, this, kHoldCheckInterval,
                                                    false, kHoldCheckKey);
  return true;
}

void EventListenerGesture::checkHold() {
  // Once a long tap or swipe is decided, the next check removes itself from the scheduler.
  if (_gesture != None) {
    stopHoldCheck();
    return;
  }
  double elapsed = static_cast<double>(Clock::monotonicMicroseconds() - _touchStartMicros) / 1000000.0;
  // Holds are noticed only at a check. With the 0.1 s threshold, a check at 0.09 s followed by a
  // release at 0.12 s still gives a tap.
  if (elapsed > _longTapThreshold) {
    _gesture = LongTap;
    if (onLongTapBegan) onLongTapBegan(_currentPosition);
  }
}

void EventListenerGesture::touchMoved(Touch* touch) {
  if (_gesture != None) return;
  _currentPosition = touch->getLocation();
  // The fraction is cut off before comparing, so with a threshold of 10 a move of 10.9 points is
  // no swipe but one of 11 is.
  int dx = static_cast<int>(_currentPosition.x - _startPosition.x);
  int dy = static_cast<int>(_currentPosition.y - _startPosition.y);
  int ax = std::abs(dx);
  int ay = std::abs(dy);
  SwipeDirection direction;
  // Equal distances count as horizontal: a move of (12, 12) is a swipe to the right.
  if (ax < ay) {
    if (!(static_cast<float>(ay) > _swipeThreshold)) return;
    direction = dy < 0 ? SwipeDirection::Down : SwipeDirection::Up;
  } else {
    if (!(static_cast<float>(ax) > _swipeThreshold)) return;
    direction = dx >= 0 ? SwipeDirection::Right : SwipeDirection::Left;
  }
  _gesture = Swipe;
  if (onSwipe) onSwipe(_startPosition, direction);
}

void EventListenerGesture::touchEnded(Touch* touch) {
  // The result is kept in a local because the state is reset before the callbacks run, leaving the
  // listener ready for a new touch. A finished swipe reports nothing more here.
  int gesture = _gesture;
  stopHoldCheck();
  _gesture = None;
  _inTouch = false;
  if (gesture == None) {
    if (onTap) onTap(touch->getDelta());
  } else if (gesture == LongTap) {
    if (onLongTapEnded) onLongTapEnded(touch->getDelta());
  }
}

void EventListenerGesture::touchCancelled() {
  stopHoldCheck();
  _gesture = None;
  _inTouch = false;
}

void EventListenerGesture::stopHoldCheck() {
  if (Director* director = Director::peekInstance())
    if (Scheduler* scheduler = director->getScheduler()) scheduler->unschedule(kHoldCheckKey, this);
}
