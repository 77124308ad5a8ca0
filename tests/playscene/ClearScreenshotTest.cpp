// A won stage drawn offscreen and kept as build/<flavour>/playscene/clear_<moment>.png
// for a look: the stamp window, the coin count-up, the bonus sweep turning
// the moves left into specials, the piggy window and the result window. The
// checks are coarse: each window puts its own colours where they belong.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ScreenshotFixture.h"
#include "board/BlocksManager.h"
#include "core/TranslateManager.h"
#include "engine/platform/Bitmap.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "play/Puzzle.h"

namespace {

using engine::Director;

class ClearScreenshotTest : public shottest::ScreenshotTest {
 protected:
  ClearScreenshotTest() : ScreenshotTest("playscene") {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenshotTest::SetUp());
    playingStore({{"_clearLevel", "40"},
                  {"_coin", "2300"},
                  {"_star", "12"},
                  {"_pigCoin", "5200"},
                  {"_helpFlg_11", "1"}});
    engine::UserDefault::getInstance().setIntegerForKey("keypig", 1);
    TranslateManager::getInstance()->load();
    freshBoards();
    seedRandom(11);
    quietAudio();
    ASSERT_NO_FATAL_FAILURE(openView("playscene"));
    loadEverySheet();
  }
  void TearDown() override {
    Director::destroyInstance();
    engine::UserDefault::destroyInstance();
    ScreenshotTest::TearDown();
  }
};

// A replay of stage 1 past stage 28, won with six moves left. Stage 1 holds
// no special bean, so the sweep turns the moves left at once.
TEST_F(ClearScreenshotTest, FromTheStampToTheResultWindow) {
  Puzzle* puzzle = Puzzle::create(1, false);
  ASSERT_NE(puzzle, nullptr);
  Director::getInstance()->runWithScene(puzzle);
  run(6.0);
  const engine::Vec2 c(709 / 2.0f, 1536 / 2.0f);
  puzzle->setRivalWaitTime(1e6f);
  puzzle->setCurrentTurn(6);
  puzzle->showCurrentTurn(false);
  puzzle->setGoalCount(0, false, 12);
  puzzle->showConditions();
  ASSERT_EQ(BlocksManager::getInstance()->getClearState(), 1);
  puzzle->showClearWindow0();

  run(1.0);
  engine::Bitmap stamp = capture("clear_stamp");
  ASSERT_EQ(stamp.width, 709);
  const auto red = px(stamp, c.x, c.y + 120);
  EXPECT_GT(red[0], 150) << "the stamp's red ring over the dimmed board";
  EXPECT_GT(red[0], red[2] + 60);

  run(1.6);
  engine::Bitmap count = capture("clear_countup");
  EXPECT_NE(puzzle->getChildByTag(Puzzle::kTagClearCoinWindow), nullptr);

  // The sweep: 1.5 s after the count-up began, then 0.25 s real to the
  // turn, whose pieces glow and change over the next 0.4 s.
  run(0.9 + 0.25 + 0.2);
  engine::Bitmap sweep = capture("clear_sweep");
  EXPECT_EQ(puzzle->getCurrentTurn(), 0);
  run(0.6);
  engine::Bitmap specials = capture("clear_sweep_specials");

  ASSERT_TRUE([&] {
    for (int i = 0; i < 60 * 60 && BlocksManager::getInstance()->getClearState() != 4; ++i)
      Director::getInstance()->mainLoop(1.0 / 60);
    return BlocksManager::getInstance()->getClearState() == 4;
  }());
  run(2.5);
  engine::Bitmap piggy = capture("clear_piggy");
  const auto pink = px(piggy, c.x - 240, c.y - 150);
  EXPECT_GT(pink[0], 200) << "the piggy window's light panel";

  run(2.0);
  engine::Bitmap result = capture("clear_result");
  const auto star = px(result, c.x, c.y + 100);
  EXPECT_GT(star[0], 180) << "the star in the middle of the result window";
  EXPECT_GT(star[1], 140);
  EXPECT_LT(star[2], 140);
}

}  // namespace
