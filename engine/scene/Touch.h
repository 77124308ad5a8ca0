#pragma once
// One finger on the screen. Locations are in design points (scene space,
// origin bottom-left, y up). The view (or the headless driver) owns the
// Touch objects of fingers that are down and updates them as they move.

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {

class Touch : public Ref {
 public:
  Touch() = default;

  int getId() const { return id_; }
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  // Movement since the previous event of this touch.
  Vec2 getDelta() const { return location_ - previous_; }

  // Called by the input source: the first call starts the touch.
  void setTouchInfo(int id, const Vec2& location) {
    if (!started_) {
      started_ = true;
      id_ = id;
      start_ = previous_ = location_ = location;
      return;
    }
    previous_ = location_;
    location_ = location;
  }

 private:
  int id_ = 0;
  bool started_ = false;
  Vec2 location_, previous_, start_;
};

}  // namespace engine
