#pragma once
// AreaOpen: the short celebration between a stage clear that opens a new
// area and the home scene. The new area's background, turning rays, the
// rabbit's cheer and a band, with the iris opening over them; after 3 s it
// cross-fades (2 s) to a new home scene. It takes no input.

#include "engine/scene/Scene.h"

class AreaOpen : public engine::Scene {
 public:
  static constexpr const char* kName = "AreaOpen";
  static constexpr int kRabbitTag = 2;
  static constexpr float kShowSeconds = 3.0f;
  static constexpr float kFadeSeconds = 2.0f;
  static constexpr float kRaysDegreesPerSecond = 60.0f;

  // A new area-opening scene; nullptr when its set-up fails.
  static AreaOpen* createScene();

  ~AreaOpen() override;
  bool init() override;

  // Replaces the running scene by a new home scene through the cross-fade.
  void gameStart(float);
};
