#pragma once
// Bg: a plain layer showing the area background of the player's progress.
// Nothing in the game creates one. Engine thread only.

#include "engine/scene/Layer.h"

class Bg : public engine::Layer {
 public:
  // A new plain layer (not a Bg), as the class has always given.
  static engine::Layer* createLayer();
  bool init() override;
};
