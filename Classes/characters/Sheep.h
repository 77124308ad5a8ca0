#pragma once
// The sheep: a walker that never pauses and only ever plays its two walks.

#include "characters/CharaBase.h"

class Sheep : public CharaBase {
 public:
  static Sheep* create(float scale);
  bool init(float scale);

  // Walks in from beyond a screen edge and keeps walking.
  void move();
  void startAnimation() override;
};
