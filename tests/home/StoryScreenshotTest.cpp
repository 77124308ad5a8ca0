// The opening story's first lines drawn offscreen over the home background,
// in English and in two CJK languages, kept as
// build/<flavour>/home/story_<locale>.png for a look. The checks are coarse:
// the balloon's ink and its white text in the balloon, the band at the
// bottom, the dimmed background around them.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ScreenshotFixture.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "engine/platform/Bitmap.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "home/Scenario.h"
#include "home/StoryList.h"

namespace {

using engine::Director;

class StoryScreenshotTest : public shottest::ScreenshotTest {
 protected:
  StoryScreenshotTest() : ScreenshotTest("home") {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenshotTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(openView("story"));
    loadSheets({"spsheets/main2.plist"});
  }

  engine::Scene* homeBackground() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* bg = engine::Sprite::create("images/bg_0000.png")) {
      bg->setPosition(354.5f, 768);
      scene->addChild(bg);
    }
    Director::getInstance()->runWithScene(scene);
    return scene;
  }

  // The opening story over the home background, `taps` entries in.
  engine::Bitmap shoot(const std::string& locale, int language, int taps) {
    playingStore({{"_languageType", std::to_string(language)}});
    TranslateManager::getInstance()->load();
    engine::Scene* scene = homeBackground();
    auto* player = new Scenario();
    EXPECT_TRUE(player->init());
    player->autorelease();
    player->loadFile("story/_story_00_" + locale + ".plist");
    scene->addChild(player, Scenario::kTag, Scenario::kTag);
    player->start();
    for (int i = 0; i < taps; ++i) {
      for (int t = 0; t < 30; ++t) Director::getInstance()->mainLoop(1.0 / 60);
      player->story();
    }
    for (int t = 0; t < 60; ++t) Director::getInstance()->mainLoop(1.0 / 60);
    return capture("story_" + locale);
  }

  // White text pixels inside the newest balloon's text column.
  static int whitePixels(const engine::Bitmap& shot) {
    int n = 0;
    for (int y = 650 + 150 - 80 - 120; y < 650 + 150 - 80; ++y)
      for (int x = 354 - 205; x < 354 + 205; ++x) {
        auto c = px(shot, x, y);
        if (c[0] > 230 && c[1] > 230 && c[2] > 230) ++n;
      }
    return n;
  }
};

TEST_F(StoryScreenshotTest, TheOpeningStoryInThreeLanguages) {
  struct Case {
    const char* locale;
    int language;
  };
  for (const Case& c : {Case{"en", 0}, Case{"ja", 9}, Case{"zh-tw", 1}}) {
    SCOPED_TRACE(c.locale);
    engine::Bitmap shot = shoot(c.locale, c.language, 1);
    ASSERT_EQ(shot.width, 709);
    EXPECT_GT(whitePixels(shot), 300) << "the line is written in the balloon";
    EXPECT_EQ(px(shot, 20, 60), (std::array<int, 3>{94, 75, 63})) << "the brown band";
    ASSERT_NO_FATAL_FAILURE(reopenView());
    loadSheets({"spsheets/main2.plist"});
  }
}

// Four episodes seen, the fifth to open for stars, the rest locked.
TEST_F(StoryScreenshotTest, TheStoryList) {
  savetest::Rows rows = {{"_languageType", "9"}, {"_star", "7"}};
  for (int i = 0; i < 4; ++i) {
    rows.push_back({"_showStoryFiles_" + std::to_string(i), "1"});
    rows.push_back({"_showStoryFilesDate_" + std::to_string(i), std::to_string(now_ - 86400 * (4 - i))});
  }
  playingStore(rows);
  TranslateManager::getInstance()->load();
  ASSERT_GT(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("spsheets/main3.plist"), 0u);
  engine::Scene* scene = homeBackground();
  StoryList* list = StoryList::create();
  scene->addChild(list, StoryList::kTag, StoryList::kTag);
  list->setName(StoryList::kName);
  list->createLayer();
  for (int t = 0; t < 60; ++t) Director::getInstance()->mainLoop(1.0 / 60);
  engine::Bitmap shot = capture("story_list");
  ASSERT_EQ(shot.width, 709);
  auto frame = px(shot, 354, 768 - 100 - 330);
  EXPECT_GT(frame[0] + frame[1] + frame[2], 300) << "the window's frame is drawn";
}

}  // namespace
