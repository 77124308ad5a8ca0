#pragma once
// Lock: an invisible full-screen layer that swallows every touch for a
// fixed time and then removes itself.
//
// Screens add one (z-order and tag 8374) over whatever must not be
// interrupted: a move and its cascades, a reshuffle, a window's closing
// steps, the start of a rewarded video. Its touch order is the scene
// graph's: every node drawn beneath it gets no touch while it exists, a node
// drawn above it (higher z in the same parent, a window opened later on top)
// still does. Callers that must not stack locks remove the earlier one by
// its tag first; removing a lock early also drops its touch listener.

#include "engine/scene/Layer.h"

class Lock : public engine::LayerColor {
 public:
  static constexpr int kTag = 8374;

  // A lock that lives `seconds` once it is on the stage; nullptr when the
  // layer cannot be built.
  static Lock* create(float seconds);
  virtual bool init(float seconds);

 private:
  using engine::LayerColor::init;
};
