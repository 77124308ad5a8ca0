// The stage map and the cheat scene drawn offscreen, kept as
// build/<flavour>/devtools/*.png for a look. Coarse checks: the map's frame
// and its buttons' colours, open and locked, stand where they are laid out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "ScreenshotFixture.h"
#include "core/TranslateManager.h"
#include "devtools/Cheat.h"
#include "engine/platform/Bitmap.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "home/StageSelect.h"

namespace {

using engine::Director;
using Pixel = shottest::Rgb;

class DevtoolsScreenshotTest : public shottest::ScreenshotTest {
 protected:
  DevtoolsScreenshotTest() : ScreenshotTest("devtools") {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenshotTest::SetUp());
    quietAudio();
    seedRandom(7);
    freshBoards();
    ASSERT_NO_FATAL_FAILURE(openView("devtools"));
    loadSheets({"spsheets/main2.plist", "spsheets/main3.plist"});
  }
};

TEST_F(DevtoolsScreenshotTest, TheStageMap) {
  playingStore({{"_clearLevel", "3"}});
  TranslateManager::getInstance()->load();
  engine::Scene* scene = engine::Scene::create();
  Director::getInstance()->runWithScene(scene);
  StageSelect* map = StageSelect::create();
  scene->addChild(map);
  map->showPageView(engine::Size());
  run(1.0);
  const engine::Bitmap shot = capture("stage_map");

  auto centre = [&](const std::string& name) {
    std::function<engine::Node*(engine::Node*)> walk = [&](engine::Node* at) -> engine::Node* {
      if (at->getName() == name) return at;
      for (engine::Node* child : at->getChildren())
        if (engine::Node* hit = walk(child)) return hit;
      return nullptr;
    };
    engine::Node* node = walk(map);
    EXPECT_NE(node, nullptr) << name;
    return node ? node->convertToWorldSpace(
                      engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2))
                : engine::Vec2();
  };
  // An open stage carries the orange start mark, a locked one the grey lock,
  // both 15 points below the button's centre; the frame is cream.
  const engine::Vec2 first = centre("stage_1");
  const engine::Vec2 ninth = centre("stage_9");
  const Pixel open = px(shot, first.x, first.y - 15);
  const Pixel locked = px(shot, ninth.x + 25, ninth.y - 15);
  EXPECT_GT(open[0], open[2] + 60) << "the start mark is orange";
  EXPECT_LT(std::abs(locked[0] - locked[2]), 30) << "the lock is grey";
  const Pixel frame = px(shot, 709 / 2.0f, first.y + 120);
  EXPECT_GT(frame[0] + frame[1] + frame[2], 3 * 220) << "the map's frame is drawn";
}

TEST_F(DevtoolsScreenshotTest, TheCheatScene) {
  playingStore({{"_coin", "4200"}});
  TranslateManager::getInstance()->load();
  Cheat* cheat = Cheat::createScene();
  Director::getInstance()->runWithScene(cheat);
  run(0.5);
  const engine::Bitmap shot = capture("cheat");
  // White title text on the black scene, in the middle band the view shows.
  int ink = 0;
  for (int y = 470; y < 1070; y += 4)
    for (int x = 150; x < 560; x += 4)
      if (px(shot, x, y)[0] > 200) ++ink;
  EXPECT_GT(ink, 50) << "the buttons' titles are drawn";
}

}  // namespace
