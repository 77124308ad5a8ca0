#pragma once
// HelloWorld: the bare test screen the project grew from: a close button,
// a title, a picture, and a red button that goes straight into a play
// scene (stage -1, which has no level file and plays the built-in board).
// Nothing in the game opens it. Engine thread only.

#include "engine/scene/Scene.h"

namespace engine {
class Ref;
}

class HelloWorld : public engine::Scene {
 public:
  static HelloWorld* createScene();
  bool init() override;
  // Asks the engine to end.
  void menuCloseCallback(engine::Ref* sender);
};
