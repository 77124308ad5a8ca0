#pragma once
// Iris: the black screen that opens from the centre outwards when the home
// scene or the area-opening scene comes in. An inverted clipping node over a
// black sprite the size of the screen, with the round "mask.png" as its
// stencil: the stencil waits 0.5 s, grows from nothing to 5x in 1 s, and then
// the iris removes itself (and the touch lock the caller put up, if any).

#include "engine/scene/Node.h"

class Iris {
 public:
  static constexpr int kTag = 8369;
  static constexpr float kWaitSeconds = 0.5f;
  static constexpr float kOpenSeconds = 1.0f;
  static constexpr float kOpenScale = 5.0f;

  // Adds the iris to `scene` at z and tag 8369; when `lockTag` is not 0 the
  // scene's child with that tag goes too once the iris is open. Null when the
  // clipping node cannot be built.
  static engine::Node* open(engine::Node* scene, int lockTag = 0);
};
