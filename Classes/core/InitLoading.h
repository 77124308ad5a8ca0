#pragma once
// InitLoading: the boot loading layer.
//
// Its initialiser does all the loading behind a black screen: the
// localisation and save-store singletons, the off-screen sheep, the
// house-advertisement request, the forty sound effects and the four sprite
// sheets. As soon as it enters the stage it goes on to the home scene, or to
// the opening while the tutorial is unfinished. The game also restarts here
// after a cloud load.

#include <array>
#include <functional>

#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class InitLoading : public engine::LayerColor {
 public:
  ENGINE_CREATE_FUNC(InitLoading)
  // A new scene holding one InitLoading layer.
  static engine::Scene* scene();

  bool init() override;
  void onEnter() override;

  // A scene to start at instead of home or the opening, once, after the
  // loading (the desktop launcher's developer scenes); empty: the game's
  // own start.
  static void setStartScene(std::function<engine::Scene*()> creator);

  static constexpr int kSheepTag = 4333;
  // Outside the visible area.
  static inline const engine::Vec2 kSheepPosition{-500, -500};

  static const std::array<const char*, 40> LOAD_SE;
  static const std::array<const char*, 4> LOAD_IMAGE;

 private:
  // The sheep the home scene's ad offer walks in later, parked off screen.
  void addOffscreenSheep();
};
