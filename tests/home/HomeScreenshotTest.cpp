// The home scene drawn offscreen at several clear levels, the tent window
// over it and the area-opening scene, kept as build/<flavour>/home/*.png for
// a look. The checks are coarse: the buttons' and characters' pixels differ
// from the bare background where they stand, the window dims the scene, and
// the area opening's rays and band are drawn.

#include <gtest/gtest.h>

#include <string>

#include "ScreenshotFixture.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "engine/platform/Bitmap.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "home/AreaOpen.h"
#include "home/Main.h"

namespace {

using engine::Director;
using Pixel = shottest::Rgb;

class HomeScreenshotTest : public shottest::ScreenshotTest {
 protected:
  HomeScreenshotTest() : ScreenshotTest("home") {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenshotTest::SetUp());
    quietAudio();
    seedRandom(7);
    freshBoards();
    ASSERT_NO_FATAL_FAILURE(openView("home"));
    loadSheets({"spsheets/main2.plist", "spsheets/main3.plist"});
  }

  // The home scene of a player at `cleared`, `seconds` after entry.
  Main* shootHome(int cleared, double seconds, const savetest::Rows& extra = {}) {
    savetest::Rows rows = {
        {"_clearLevel", std::to_string(cleared)}, {"_startPigFlg", "1"}, {"_reviewFlg", "1"}};
    rows.insert(rows.end(), extra.begin(), extra.end());
    playingStore(rows);
    TranslateManager::getInstance()->load();
    Main* home = Main::create(false);
    Director::getInstance()->runWithScene(home);
    run(seconds);
    return home;
  }
};

TEST_F(HomeScreenshotTest, TheHomeSceneAtSeveralClearLevels) {
  struct Case {
    const char* name;
    int cleared;
    savetest::Rows rows;
  };
  const Case cases[] = {
      {"home_first_area", 5, {{"_star", "1"}}},
      {"home_second_area", 40, {{"_star", "4"}, {"_pigCoin", "12000"}, {"_mailNum", "3"}}},
      {"home_all_cleared", 200, {{"_star", "9"}, {"_pigCoin", "8000"}, {"_mailNum", "120"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shootHome(c.cleared, 8.0, c.rows);
    engine::Bitmap shot = capture(c.name);
    ASSERT_EQ(shot.width, 709);
    // The play button's plate, the tent in the corner, the login-bonus box.
    EXPECT_NE(px(shot, 384, 110), px(shot, 384, 400)) << "play button";
    EXPECT_GT(brightness(px(shot, 100, 60)), 0);
    EXPECT_NE(px(shot, 619, 240), px(shot, 619, 600)) << "login-bonus box";
    ASSERT_NO_FATAL_FAILURE(reopenView());
    loadSheets({"spsheets/main2.plist", "spsheets/main3.plist"});
  }
}

// A stage left unfinished: the scene opens from the centre outwards.
TEST_F(HomeScreenshotTest, TheIrisHalfOpen) {
  shootHome(8, 1.0, {{"_gameEndTime", std::to_string(now_ - 60)}});
  engine::Bitmap shot = capture("home_iris");
  ASSERT_EQ(shot.width, 709);
  EXPECT_EQ(brightness(px(shot, 5, 5)), 0) << "the corners still black";
  EXPECT_EQ(brightness(px(shot, 704, 1530)), 0);
  EXPECT_GT(brightness(px(shot, 354, 768)), 100) << "the middle open";
}

TEST_F(HomeScreenshotTest, TheTentWindow) {
  Main* home = shootHome(12, 1.0, {{"_star", "5"}});
  DataManager::getInstance()->setHelpFlg(7, true);
  home->showTentWindow();
  run(1.0);
  engine::Bitmap shot = capture("home_tent_window");
  ASSERT_EQ(shot.width, 709);
  // The scene outside the window is dimmed; the window's frame is light.
  EXPECT_LT(brightness(px(shot, 20, 1300)), 300);
  EXPECT_GT(brightness(px(shot, 354, 768 + 180)), 450) << "inside the window";
  EXPECT_NE(px(shot, 224, 768), px(shot, 354, 768 + 180)) << "the story button";
}

TEST_F(HomeScreenshotTest, TheAreaOpeningScene) {
  playingStore({{"_clearLevel", "30"}});
  Director::getInstance()->runWithScene(AreaOpen::createScene());
  run(0.2);
  engine::Bitmap dark = capture("area_open_start");
  EXPECT_LT(brightness(px(dark, 354, 1200)), 30) << "black before the iris opens";
  run(2.0);
  engine::Bitmap shot = capture("area_open");
  ASSERT_EQ(shot.width, 709);
  EXPECT_GT(brightness(px(shot, 354, 1200)), 30) << "open";
  EXPECT_NE(px(shot, 20, 668), px(shot, 20, 900)) << "the band across the screen";
}

}  // namespace

TEST_F(HomeScreenshotTest, TheTutorialHandAndVeilOnThePlayButton) {
  storeWith({{"_tutorialState", "1"}});
  TranslateManager::getInstance()->load();
  Main* home = Main::create(false);
  ASSERT_NE(home, nullptr);
  Director::getInstance()->runWithScene(home);
  run(0.5);
  home->tutorial();
  run(1.0);
  engine::Bitmap shot = capture("home_tutorial_hand");
  ASSERT_EQ(shot.width, 709);
  engine::Node* play = home->getChildByTag(Main::kPlayButtonTag);
  ASSERT_NE(play, nullptr);
  // Dark away from the button, clear in the hole around it.
  const int holeX = static_cast<int>(play->getPositionX() + 10);
  const int holeY = static_cast<int>(play->getPositionY() + 50);
  EXPECT_LT(brightness(px(shot, 354, 1000)), 200) << "veiled";
  EXPECT_GT(brightness(px(shot, holeX, holeY)), brightness(px(shot, 354, 1000))) << "the hole";
}
