#pragma once
// DevScenes: the developer scenes by name, for the desktop launcher's
// --dev-scene option: the level editor's stage list ("editor"), the cheat
// scene ("cheat"), the story tester ("stories"), the template scene
// ("hello") and the stage map ("map"). No screen of the game opens them.
// Engine thread only.

#include <string>
#include <vector>

namespace engine {
class Scene;
}

class DevScenes {
 public:
  static const std::vector<std::string>& names();
  static bool isKnown(const std::string& name);
  // A new scene for `name`; null (logged) for a name not in names().
  static engine::Scene* create(const std::string& name);
};
