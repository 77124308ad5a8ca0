#pragma once
// A one-finger touch listener that reports a tap, a long tap (start and end)
// or a swipe in one of four directions. Register it with the event
// dispatcher like any touch listener and fill in the function objects; an
// empty one means that gesture is recognised but not reported.

#include <cstdint>
#include <functional>

#include "engine/math/Vec2.h"
#include "engine/scene/EventListener.h"

class EventListenerGesture : public engine::EventListenerTouchOneByOne {
 public:
  enum class SwipeDirection { Up = 1, Down = 2, Left = 3, Right = 4 };

  static EventListenerGesture* create();
  bool init() override;
  ~EventListenerGesture() override;

  std::function<void(engine::Vec2)> onTap;
  std::function<void(engine::Vec2)> onLongTapBegan;
  std::function<void(engine::Vec2)> onLongTapEnded;
  std::function<void(engine::Vec2, SwipeDirection)> onSwipe;

  // Values of zero or below keep the previous threshold.
  void setLongTapThreshouldSeconds(const float& seconds);
  void setSwipeThreshouldDistance(const float& distance);
  float getLongTapThreshouldSeconds() const { return _longTapThreshold; }
  float getSwipeThreshouldDistance() const { return _swipeThreshold; }

  bool checkAvailable() override;
  EventListenerGesture* clone() override;

 private:
  enum Gesture { None = 0, LongTap = 2, Swipe = 3 };

  bool touchBegan(engine::Touch* touch);
  void touchMoved(engine::Touch* touch);
  void touchEnded(engine::Touch* touch);
  void touchCancelled();
  void checkHold();
  void stopHoldCheck();

  float _longTapThreshold = 0.1f;
  float _swipeThreshold = 10.0f;
  int64_t _touchStartMicros = 0;
  engine::Vec2 _startPosition;
  engine::Vec2 _currentPosition;
  int _gesture = None;
  bool _inTouch = false;
};
