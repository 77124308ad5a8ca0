#pragma once
// Splash: the launch image, shown for 1.5 s before the boot loading layer.

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class Splash : public engine::Layer {
 public:
  ENGINE_CREATE_FUNC(Splash)
  // A new scene holding one Splash layer.
  static engine::Scene* scene();

  bool init() override;
  // The one-shot timer: replaces the running scene by the boot loading layer.
  void gameStart(float dt);

  static constexpr float kShowSeconds = 1.5f;
  static constexpr const char* kImage = "images/LaunchScreenBackground.png";
};
