#pragma once
// Headless stage for the pieces: a save store in a scratch folder, the
// generated piece and effect sheets, the silent audio backend, a fresh board
// model and level store, and a small host scene that stands in for the play
// scene. The host turns touches into "touchBegan"/"touchMove" as the play
// scene does, records every call the pieces make on it, and counts busy
// cells per board so that unpaired or doubled ends show.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "HeadlessSceneFixture.h"
#include "LevelSource.h"
#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "play/Block.h"
#include "play/BlockBtn.h"
#include "play/EBlock.h"
#include "play/PuzzleHost.h"
#include "ui/Lock.h"

namespace piecetest {

inline void PrintTo(const BlockStruct& cell, std::ostream* out) {
  *out << "{" << cell.grid << ", " << cell.color << ", " << cell.type << ", " << cell.stage << "}";
}

// The play scene as far as the pieces see it.
class PieceHost : public engine::Scene, public PuzzleHost {
 public:
  static PieceHost* create() { return engine::createRef<PieceHost>(); }

  bool init() override {
    if (!Scene::init()) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch* touch, engine::Event*) {
      BlocksManager::getInstance()->setLockGrid(false);
      engine::Vec2 at = touch->getLocation();
      dispatcher()->dispatchCustomEvent("touchBegan", &at);
      return true;
    };
    listener->onTouchMoved = [](engine::Touch* touch, engine::Event*) {
      engine::Vec2 at = touch->getLocation();
      dispatcher()->dispatchCustomEvent("touchMove", &at);
    };
    listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
  }

  static engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
  }

  // ---- PuzzleHost ------------------------------------------------------------
  int getCurrentTurn() override { return turns; }
  void setCurrentTurn(int value) override { turns = value; }
  void showCurrentTurn(bool) override { ++turnShows; }
  void removeBlocks(int a, int b, kTag board) override { moves.emplace_back(a, b, board); }
  void lock(float seconds) override {
    removeChildByTag(Lock::kTag);
    addChild(Lock::create(seconds), Lock::kTag, Lock::kTag);
    ++locks;
  }
  void showFilter() override { ++filters; }
  void deleteFilter() override { ++filterRemovals; }
  void showItemBtn(int item) override { itemButtons.push_back(item); }
  void useItem0(int cell, kTag board) override { items.emplace_back(0, cell, board); }
  void useItem1(int cell, kTag board) override { items.emplace_back(1, cell, board); }
  void useItem2(int cell, kTag board) override { items.emplace_back(2, cell, board); }
  void cancelUseItem() override {
    ++cancels;
    BlocksManager::getInstance()->setUseItem(-1);
    BlocksManager::getInstance()->setBeganGrid(-1);
  }
  void blockActionStart(int cell, bool rival) override {
    ++busy[{rival, cell}];
    ++starts;
  }
  void blockActionEnd(int cell, bool rival) override {
    int& n = busy[{rival, cell}];
    if (n <= 0) ++strayEnds;
    --n;
    ++ends;
  }
  void incAndShowClearAddCoin() override { ++coins; }

  // ---- What the test looks at ------------------------------------------------
  bool idle() const {
    for (const auto& [cell, n] : busy)
      if (n != 0) return false;
    return true;
  }
  // What the play scene does when a move has resolved and the board settled.
  void settle() {
    BlocksManager::getInstance()->setBeganGrid(-1);
    BlocksManager::getInstance()->setMoveGrid(-1);
    removeChildByTag(Lock::kTag);
  }

  int turns = 20;
  int turnShows = 0;
  std::vector<std::tuple<int, int, int>> moves;  // removeBlocks(a, b, board)
  std::vector<std::tuple<int, int, int>> items;  // useItemN(cell, board): {n, cell, board}
  std::vector<int> itemButtons;
  int locks = 0;
  int filters = 0;
  int filterRemovals = 0;
  int cancels = 0;
  int coins = 0;
  std::map<std::pair<bool, int>, int> busy;  // (rival, cell) -> starts without their end
  int starts = 0;
  int ends = 0;
  int strayEnds = 0;
};

class PieceTest : public scenetest::HeadlessSceneTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HeadlessSceneTest::SetUp());
    startHeadless(20260101);
    loadSheets({"spsheets/main0.plist", "spsheets/main1.plist"});
    model_ = BlocksManager::getInstance();
    frames_ = FrameManager::getInstance();
    host_ = PieceHost::create();
    driver_->runWithScene(host_);
    driver_->tick();
  }

  // Installs the drawn board (level source cell codes) on both boards and
  // deploys the pieces and the cell buttons as the play scene does.
  void deploy(const std::string& rows) {
    std::string error;
    auto cells = levelc::parseBoard(rows, &error);
    ASSERT_TRUE(cells.has_value()) << error;
    model_->setBlocks(*cells);
    model_->cpBlockToEblock();
    for (const BlockStruct& cell : model_->getBlocks(false)) {
      if (!model_->isEnableGrid(cell.grid)) continue;
      BlockBtn* button = BlockBtn::create(cell.grid);
      ASSERT_NE(button, nullptr);
      button->setPosition(at(cell.grid));
      host_->addChild(button, 610 + cell.grid, 610 + cell.grid);
      if (cell.color < 0) continue;
      Block* piece = Block::create(cell);
      ASSERT_NE(piece, nullptr) << "kind " << cell.color;
      piece->setPosition(at(cell.grid));
      host_->addChild(piece, kTagBlock + cell.grid, kTagBlock + cell.grid);
    }
    for (const BlockStruct& cell : model_->getBlocks(true)) {
      if (cell.color < 0) continue;
      EBlock* piece = EBlock::create(cell);
      ASSERT_NE(piece, nullptr) << "kind " << cell.color;
      piece->setPosition(at(cell.grid, true));
      host_->addChild(piece, kTagEBlock + cell.grid, kTagEBlock + cell.grid);
    }
  }

  // A save store holding five of item 3 (writing it takes a while, so only
  // the tests that spend items make one).
  void stockItems() { playingStore({{"_itemNum_3", "5"}}); }

  engine::Vec2 at(int grid, bool rival = false) const {
    BoardPoint p = model_->getPosition(grid, rival);
    return {p.x, p.y};
  }

  BlockBase* piece(int grid, bool rival = false) const {
    return dynamic_cast<BlockBase*>(host_->getChildByTag((rival ? kTagEBlock : kTagBlock) + grid));
  }

  // Every piece of a board stands where the model says, with the model's
  // record and the tag of its cell; every piece the model holds is there.
  // A piece at `except` (its own cell) is counted but not placed.
  void expectInStep(bool rival = false, int except = -1) const {
    const int base = rival ? kTagEBlock : kTagBlock;
    int shown = 0;
    for (engine::Node* child : host_->getChildren()) {
      auto* p = dynamic_cast<BlockBase*>(child);
      if (!p || p->isEnemy() != rival) continue;
      ++shown;
      if (p->getBlockStruct().grid == except) continue;
      const BlockStruct own = p->getBlockStruct();
      EXPECT_EQ(p->getTag(), base + own.grid);
      EXPECT_EQ(model_->getBlock(own.grid, rival), own) << "cell " << own.grid;
      EXPECT_NEAR(p->getPositionX(), at(own.grid, rival).x, 0.01) << "cell " << own.grid;
      EXPECT_NEAR(p->getPositionY(), at(own.grid, rival).y, 0.01) << "cell " << own.grid;
      EXPECT_FLOAT_EQ(p->getScale(), p->getBaseScale()) << "cell " << own.grid;
    }
    int held = 0;
    for (const BlockStruct& cell : model_->getBlocks(rival))
      if (cell.color >= 0 && cell.type >= 0) ++held;
    EXPECT_EQ(shown, held);
  }

  BlocksManager* model_ = nullptr;
  FrameManager* frames_ = nullptr;
  PieceHost* host_ = nullptr;
};

}  // namespace piecetest
