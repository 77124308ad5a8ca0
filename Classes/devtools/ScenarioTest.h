#pragma once
// ScenarioTest: a developer screen that lists the story files copied into
// the writable folder (names beginning with "_", in byte order) and plays
// the one tapped with the story player (tag 8356). Files are opened by full
// path: the writable folder never joins the search paths, where its files
// could stand in for packaged ones.
//
//   Director::getInstance()->replaceScene(ScenarioTest::scene());
//
// Nothing in the game opens it. Engine thread only.

#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class ScenarioTest : public engine::LayerColor {
 public:
  static constexpr int kTagPlayer = 8356;

  static engine::Scene* scene();
  static ScenarioTest* create();
  bool init() override;

  // Entry names of `folder` ("." and ".." included) in file-system order,
  // leaving out names beginning with "_skill" or "_area".
  static std::vector<std::string> getDirContents(const std::string& folder);

 private:
  void play(const std::string& fullPath);

  engine::Size visibleSize;
  engine::Vec2 visibleOrigin;
};
