#pragma once
// AreaOpenRoute: the way from a won stage to the area-opening scene, which
// leads on to the home scene and so cannot be named by the play scene
// without a circle of includes. The area-opening scene registers its creator
// when its code is linked in.

#include <functional>

namespace engine {
class Scene;
}

class AreaOpenRoute {
 public:
  using Creator = std::function<engine::Scene*()>;

  static void set(Creator creator);
  // A new area-opening scene, or nullptr when none is linked in or it could
  // not be set up (logged either way).
  static engine::Scene* create();
};
