// The play scene drawn offscreen and kept as
// build/<flavour>/playscene/<moment>.png for a look: the start animation,
// the stage when play begins, a stage under way, and the windows of a lost
// or left stage and the pre-stage window. The checks are coarse:
// the board's cells and the header put their colours where they belong.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LevelSource.h"
#include "ScreenshotFixture.h"
#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "engine/platform/Bitmap.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/MenuItem.h"
#include "play/BlockBase.h"
#include "play/Booster.h"
#include "play/Puzzle.h"

namespace {

using engine::Director;

class PuzzleScreenshotTest : public shottest::ScreenshotTest {
 protected:
  PuzzleScreenshotTest() : ScreenshotTest("playscene") {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenshotTest::SetUp());
    playingStore({{"_itemNum_0", "3"},
                  {"_itemNum_1", "0"},
                  {"_itemNum_2", "120"},
                  {"_clearLevel", "40"},
                  {"_helpFlg_8", "1"},
                  {"_helpFlg_11", "1"},
                  {"_helpFlg_15", "1"},
                  {"_helpFlg_16", "1"},
                  {"_helpFlg_17", "1"},
                  {"_helpFlg_20", "1"},
                  {"_helpFlg_29", "1"}});
    TranslateManager::getInstance()->load();
    freshBoards();
    seedRandom(7);
    quietAudio();
    ASSERT_NO_FATAL_FAILURE(openView("playscene"));
    loadEverySheet();
  }
};

TEST_F(PuzzleScreenshotTest, StartPlayAndUnderWay) {
  Puzzle* puzzle = Puzzle::create(32, false);  // two goals
  ASSERT_NE(puzzle, nullptr);
  Director::getInstance()->runWithScene(puzzle);

  run(2.7);
  engine::Bitmap versus = capture("start");
  ASSERT_EQ(versus.width, 709);

  run(3.0);
  engine::Bitmap play = capture("play");
  // An odd cell of the board shows its plain square, undimmed.
  const BoardPoint odd = BlocksManager::getInstance()->getPosition(41, false);
  const auto square = px(play, odd.x + 30, odd.y + 30);
  EXPECT_GT(square[1], 120) << "the board is not dimmed once play begins";

  // Under way: goals partly met on both sides, moves spent, an item armed.
  puzzle->setGoalCount(0, false, 15);
  puzzle->setGoalCount(1, false, 6);
  puzzle->setGoalCount(0, true, 9);
  puzzle->setCurrentTurn(9);
  puzzle->showCurrentTurn(false);
  puzzle->showConditions();
  puzzle->setRivalWaitTime(1.7f);
  puzzle->showTime();
  BlocksManager::getInstance()->setUseItem(0);
  puzzle->showFilter();
  puzzle->showUseItemKira(0);
  run(1.0);
  engine::Bitmap underway = capture("underway");
  const auto dimmedSquare = px(underway, odd.x + 30, odd.y + 30);
  EXPECT_LT(dimmedSquare[1], square[1]) << "the armed item's filter darkens the scene";
}

// Boards with holes and warps, once play has begun.
TEST_F(PuzzleScreenshotTest, BoardsWithTheirFeatures) {
  for (int stage : {5, 16}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    Director::getInstance()->replaceScene(Puzzle::create(stage, false));
    run(5.5);
    char name[32];
    std::snprintf(name, sizeof name, "board_s%04d", stage);
    engine::Bitmap shot = capture(name);
    ASSERT_EQ(shot.width, 709);
    // A hole shows the background, not a cell square.
    BlocksManager* model = BlocksManager::getInstance();
    for (int g = 0; g < 81; ++g) {
      if (model->isEnableGrid(g)) continue;
      const BoardPoint p = model->getPosition(g, false);
      const auto c = px(shot, p.x, p.y);
      EXPECT_FALSE(c[0] == 150 && c[1] == 174 && c[2] == 174) << "hole " << g;
    }
  }
}

// The windows of a lost stage and of leaving it, and the pre-stage window.
TEST_F(PuzzleScreenshotTest, ContinueQuitSettingAndBoosterWindows) {
  DataManager::getInstance()->setHelpFlg(6, true);
  DataManager::getInstance()->addCoin(3200);
  Puzzle* puzzle = Puzzle::create(2, false);
  ASSERT_NE(puzzle, nullptr);
  Director::getInstance()->runWithScene(puzzle);
  run(6.0);
  const engine::Vec2 c(709 / 2.0f, 1536 / 2.0f);

  puzzle->setGoalCount(0, false, 15);
  puzzle->setCurrentTurn(0);
  puzzle->showCurrentTurn(false);
  BlocksManager::getInstance()->setLoseState(2);
  puzzle->showContinueWindow(true);
  run(0.5);
  engine::Bitmap offer = capture("continue");
  EXPECT_GT(px(offer, c.x, c.y - 100)[0], 150) << "the window's frame stands over the dimmed scene";
  EXPECT_LT(px(offer, 20, 20)[0], 80) << "the scene beneath is dimmed";
  puzzle->removeChildByName("continue");
  puzzle->removeChildByTag(8359);

  BlocksManager::getInstance()->setLoseState(0);
  puzzle->showSetting();
  run(0.3);
  engine::Bitmap setting = capture("setting");
  EXPECT_NE(puzzle->getChildByTag(Puzzle::kTagSettingPanel), nullptr);

  puzzle->showQuitWindow();
  run(0.5);
  engine::Bitmap quit = capture("quit");
  EXPECT_GT(px(quit, c.x, c.y - 100)[0], 150);
  puzzle->removeChildByTag(Puzzle::kTagWindow);

  engine::Scene* home = engine::Scene::create();
  home->setName("Main");
  Director::getInstance()->replaceScene(home);
  run(0.1);
  DataManager::getInstance()->addItemNum(4, 2);
  DataManager::getInstance()->addItemNum(6, 0);
  Booster* window = Booster::create(3);
  home->addChild(window, Booster::kHomeTag, Booster::kHomeTag);
  window->createWindow(false);
  run(0.5);
  engine::Bitmap booster = capture("booster");
  EXPECT_GT(px(booster, c.x, c.y - 70)[0], 150);
}

// A move on both boards: the pieces breaking, then falling and entering.
TEST_F(PuzzleScreenshotTest, AMoveBreaksAndFalls) {
  Puzzle* puzzle = Puzzle::create(2, false);
  ASSERT_NE(puzzle, nullptr);
  Director::getInstance()->runWithScene(puzzle);
  run(6.0);
  BlocksManager* model = BlocksManager::getInstance();
  for (bool rival : {false, true}) {
    const HintStruct hint = model->getHints(model->getBlocks(rival), rival);
    ASSERT_GE(hint.grid, 0);
    ASSERT_GE(hint.direction, 1);
    ASSERT_LE(hint.direction, 4);
    const int step[] = {0, -9, 9, -1, 1};
    const int target = hint.grid + step[hint.direction];
    auto* piece = dynamic_cast<BlockBase*>(puzzle->getChildByTag((rival ? kTagEBlock : kTagBlock) + target));
    ASSERT_NE(piece, nullptr);
    piece->preMove(hint.grid, target);
  }
  run(0.2);
  capture("move-break");
  run(0.6);
  capture("move-fall");
  run(4.0);
  engine::Bitmap rest = capture("move-rest");
  // At rest every cell of the player's board shows its piece again: the
  // centre of a cell is no longer the plain square's colour.
  for (int cell : {4, 40, 76}) {
    if (model->getBlock(cell, false).color < 0) continue;
    const BoardPoint p = model->getPosition(cell, false);
    const auto centre = px(rest, p.x, p.y);
    EXPECT_NE(centre, (std::array<int, 3>{150, 174, 174})) << cell;
  }
}

// Items through their buttons: item 2 armed with the plain pieces lifted
// above the filter, then item 0's hammer over the piece it takes.
TEST_F(PuzzleScreenshotTest, ItemsArmedAndAtWork) {
  DataManager::getInstance()->addItemNum(0, 3);
  DataManager::getInstance()->addItemNum(2, 3);
  Puzzle* puzzle = Puzzle::create(2, false);
  ASSERT_NE(puzzle, nullptr);
  Director::getInstance()->runWithScene(puzzle);
  run(6.0);
  auto press = [&](int item) {
    auto* face = dynamic_cast<engine::MenuItem*>(
        puzzle->getChildByTag(Puzzle::kTagItemButton + item)->getChildByName("item"));
    ASSERT_NE(face, nullptr);
    face->activate();
  };
  // The meadow below the board, before and while the item is armed.
  const engine::Vec2 meadow(354, 60);
  const auto bright = px(capture("item_before"), meadow.x, meadow.y);
  press(2);
  run(0.6);
  engine::Bitmap armed = capture("item_armed");
  EXPECT_LT(px(armed, meadow.x, meadow.y)[1], bright[1]) << "the filter darkens the scene";

  press(2);  // disarmed
  press(0);
  auto* piece = dynamic_cast<BlockBase*>(puzzle->getChildByTag(kTagBlock + 40));
  ASSERT_NE(piece, nullptr);
  piece->touchBegan(piece->getPosition());
  run(0.25);
  capture("item_hammer");
  EXPECT_EQ(BlocksManager::getInstance()->getUseItem(), -1);
}

// The hint of a board at rest, and both shuffle banners over boards that
// have no move.
TEST_F(PuzzleScreenshotTest, HintAndShuffleBanners) {
  Puzzle* puzzle = Puzzle::create(2, false);
  ASSERT_NE(puzzle, nullptr);
  Director::getInstance()->runWithScene(puzzle);
  run(6.3);
  BlocksManager* model = BlocksManager::getInstance();
  std::vector<int> hinted;
  for (int g = 0; g < 81; ++g)
    if (puzzle->getChildByTag(Puzzle::kTagHint + g)) hinted.push_back(g);
  ASSERT_FALSE(hinted.empty()) << "the stage opens with a move to show";
  engine::Bitmap hint = capture("hint");

  // Without the hint the same cells look different.
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("removeHint");
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("cardUnBlink");
  engine::Bitmap plain = capture("hint_gone");
  int changed = 0;
  for (int g : hinted) {
    const BoardPoint p = model->getPosition(g, false);
    for (int dx = -30; dx <= 30; dx += 6)
      for (int dy = -30; dy <= 30; dy += 6) {
        const auto a = px(hint, p.x + dx, p.y + dy);
        const auto b = px(plain, p.x + dx, p.y + dy);
        changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
      }
  }
  EXPECT_GT(changed, 10) << "the hint shows on its cells";

  // Neither board has a move: both are reshuffled behind their banners.
  const char* dead =
      "0 1 3 4 0 1 3 4 0\n3 4 0 1 3 4 0 1 3\n0 1 3 4 0 1 3 4 0\n"
      "3 4 0 1 3 4 0 1 3\n0 1 3 4 0 1 3 4 0\n3 4 0 1 3 4 0 1 3\n"
      "0 1 3 4 0 1 3 4 0\n3 4 0 1 3 4 0 1 3\n0 1 3 4 0 1 3 4 0\n";
  std::vector<BlockStruct> cells = *levelc::parseBoard(dead);
  // Holes stay holes.
  for (BlockStruct& c : cells)
    if (!model->isEnableGrid(c.grid)) c = {c.grid, -1, -1, 0};
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("forceRemove");
  for (int g = 0; g < 81; ++g) puzzle->removeChildByTag(kTagEBlock + g);
  model->setBlocks(cells);
  model->cpBlockToEblock();
  puzzle->deployBlocks();
  puzzle->deployEBlocks();
  puzzle->hint();
  puzzle->setRivalWaitTime(0);
  run(0.3);
  int banners = 0;
  for (engine::Node* child : puzzle->getChildren()) banners += child->getTag() == Puzzle::kTagShuffleBanner;
  EXPECT_EQ(banners, 2);
  engine::Bitmap shuffle = capture("shuffle");
  const engine::Vec2 c = Director::getInstance()->getVisibleOrigin() +
                         engine::Vec2(Director::getInstance()->getVisibleSize().width / 2,
                                      Director::getInstance()->getVisibleSize().height / 2);
  int differs = 0;
  for (const engine::Vec2& at : {engine::Vec2(c.x, c.y - 120), engine::Vec2(c.x - 220, c.y + 350)})
    for (int dx = -60; dx <= 60; dx += 10) {
      const auto a = px(shuffle, at.x + dx, at.y);
      const auto b = px(plain, at.x + dx, at.y);
      differs += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
    }
  EXPECT_GT(differs, 8) << "the banners cover both boards' centres";
}

}  // namespace
