#pragma once
// HomeRoute: the way back to the home scene for the screens the home scene
// itself leads to (the pre-stage window, the play scene), which cannot name
// it without including each other in a circle. The home scene registers its
// creator when its code is linked in.

#include <functional>

namespace engine {
class Scene;
}

class HomeRoute {
 public:
  using Creator = std::function<engine::Scene*(bool lifeWindowFlg)>;

  static void set(Creator creator);
  // A new home scene, or nullptr (logged) when none can be made.
  static engine::Scene* create(bool lifeWindowFlg);
  // Replaces the running scene by a new home scene, without a transition;
  // false (and the scene stays) when none can be made.
  static bool go(bool lifeWindowFlg);
};
