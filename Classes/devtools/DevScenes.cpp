/*
 * Maps a name to a newly created developer scene, and lists the names a caller may offer or check.
 * The list and the chain of tests in create are separate, so a new scene needs an entry in both.
 */
#include "devtools/DevScenes.h"

#include <algorithm>

#include "devtools/Cheat.h"
#include "devtools/FrameEditSelect.h"
#include "devtools/HelloWorld.h"
#include "devtools/ScenarioTest.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "home/StageSelect.h"

const std::vector<std::string>& DevScenes::names() {
  static const std::vector<std::string> list = {"editor", "cheat", "stories", "hello", "map"};
  return list;
}

bool DevScenes::isKnown(const std::string& name) {
  return std::find(names().begin(), names().end(), name) != names().end();
}

engine::Scene* DevScenes::create(const std::string& name) {
  if (name == "editor") return FrameEditSelect::createScene();
  if (name == "cheat") return Cheat::createScene();
  if (name == "stories") return ScenarioTest::scene();
  if (name == "hello") return HelloWorld::createScene();
  if (name == "map") {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->setName("StageMap");
    // The map is a child of a plain scene; if it cannot be created, the scene is still returned,
    // empty, rather than null.
    if (StageSelect* map = StageSelect::create()) {
      scene->addChild(map);
      map->showPageView(engine::Size());
    }
    return scene;
  }
  engine::log("no developer scene \"%s\"", name.c_str());
  return nullptr;
}
