#pragma once
// BootRoute: the way back to the boot loading scene for the screens that
// restart the game (the cloud save screen after a cloud load), which lie
// beyond the home scene and cannot name the boot loading scene without
// including it in a circle. The boot loading scene registers its creator
// when its code is linked in.

#include <functional>

namespace engine {
class Scene;
}

class BootRoute {
 public:
  using Creator = std::function<engine::Scene*()>;

  static void set(Creator creator);
  // Replaces the running scene by a new boot loading scene, without a
  // transition; false (logged, and the scene stays) when none can be made.
  static bool go();
};
