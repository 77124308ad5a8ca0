#pragma once
// Headless play scene: a headless scene with the board's sprite sheets, a
// save store with the tutorial finished, and the home music playing as when
// a stage is chosen.
//
// `TestPuzzle` is the play scene with the steps that other parts of the
// scene carry out replaced by counters, so a test sees when they are asked;
// `MovePuzzle` counts the ends of a move as well. Boards are written as level
// rows.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "HeadlessSceneFixture.h"
#include "LevelSource.h"
#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "core/AudioManager.h"
#include "core/TranslateManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "play/BlockBase.h"
#include "play/Puzzle.h"

namespace playtest {

class TestPuzzle : public Puzzle {
 public:
  static TestPuzzle* create(int stage, bool debug = false) {
    TestPuzzle* scene = engine::createRef<TestPuzzle>();
    if (scene) scene->setStage(stage, debug);
    return scene;
  }
  void hint() override { ++hints; }
  void showQuitWindow() override { ++quitWindows; }
  void showSetting() override { ++settings; }

  int hints = 0;
  int quitWindows = 0;
  int settings = 0;
};

// The play scene whose moves end in counters: the hint asked for, a
// continue offer or a clear window.
class MovePuzzle : public TestPuzzle {
 public:
  static MovePuzzle* create(int stage = 0) {
    MovePuzzle* scene = engine::createRef<MovePuzzle>();
    if (scene) scene->setStage(stage, false);
    return scene;
  }
  void showContinueWindow(bool) override { ++continueWindows; }
  void showClearWindow0() override { ++clearWindows; }

  // The player's move has ended one way or another.
  bool moveEnded() const { return hints + continueWindows + clearWindows > 0; }

  int continueWindows = 0;
  int clearWindows = 0;
};

// A board without any match: kind (x + 2y) mod 5, with the level codes of
// `cells` put in and, when given, `rest` in every other cell.
inline std::string boardWith(const std::map<int, std::string>& cells, const char* rest = nullptr) {
  std::string rows;
  for (int cell = 0; cell < 81; ++cell) {
    auto found = cells.find(cell);
    rows += found != cells.end() ? found->second
            : rest               ? rest
                                 : std::to_string((cell % 9 + 2 * (cell / 9)) % 5);
    rows += cell % 9 == 8 ? "\n" : " ";
  }
  return rows;
}

// Row 8 is 1 2 3 4 0 1 2 3 4 in the pattern; 72, 73 and 75 become 5s, so
// swapping 74 and 75 makes a run of three 5s at 72-74 (5 never falls in).
inline const std::map<int, std::string> kRun = {{72, "5"}, {73, "5"}, {75, "5"}};

// `cells` with the codes of `more` put over them.
inline std::map<int, std::string> with(std::map<int, std::string> cells,
                                       const std::map<int, std::string>& more) {
  for (const auto& [cell, code] : more) cells[cell] = code;
  return cells;
}

// No swap makes a match and no special stands.
inline constexpr const char* kNoMoveBoard =
    "0 1 3 4 0 1 3 4 0\n"
    "3 4 0 1 3 4 0 1 3\n"
    "0 1 3 4 0 1 3 4 0\n"
    "3 4 0 1 3 4 0 1 3\n"
    "0 1 3 4 0 1 3 4 0\n"
    "3 4 0 1 3 4 0 1 3\n"
    "0 1 3 4 0 1 3 4 0\n"
    "3 4 0 1 3 4 0 1 3\n"
    "0 1 3 4 0 1 3 4 0\n";

// Obstacles everywhere but two beans: no arrangement or colouring can make
// a move.
inline std::string stuckBoard() {
  std::string rows;
  for (int cell = 0; cell < 81; ++cell) {
    rows += cell == 40 ? "1" : cell == 41 ? "2" : "101";
    rows += cell % 9 == 8 ? "\n" : " ";
  }
  return rows;
}

// The board as level codes, row by row.
inline std::string boardText(bool rival) {
  BlocksManager* model = BlocksManager::getInstance();
  std::ostringstream out;
  for (int cell = 0; cell < 81; ++cell) {
    const BlockStruct b = model->getBlock(cell, rival);
    if (b.type < 0)
      out << "#";
    else if (b.color < 0)
      out << ".";
    else
      out << b.color;
    if (b.type > 0) out << "cfj"[b.type - 1] << b.stage;
    out << (cell % 9 == 8 ? "\n" : " ");
  }
  return out.str();
}

// A goal of the stage: `num` pieces of `kind`; -1 for none.
struct Goal {
  int kind = -1;
  int num = -1;
};

class PlaySceneTest : public scenetest::HeadlessSceneTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HeadlessSceneTest::SetUp());
    store_ = playingStore(rows());
    TranslateManager::getInstance()->load();
    startHeadless(20261229);
    AudioManager::destroyInstance();  // its counts wait for the old backend's copies
    // The home music plays when a stage is chosen.
    AudioManager::getInstance()->playBGM("bgm/main.mp3");
    loadSheets({"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main2.plist"});
  }

  // Rows of the save file the test starts from (the tutorial is finished).
  virtual savetest::Rows rows() const { return {}; }

  // The stage's play scene, entered at virtual time 0 of the driver.
  TestPuzzle* start(int stage, bool debug = false) {
    TestPuzzle* scene = TestPuzzle::create(stage, debug);
    EXPECT_NE(scene, nullptr);
    driver_->runWithScene(scene);
    entered_ = driver_->now();
    scene_ = scene;
    return scene;
  }

  // Enters `scene` and runs to `seconds` after entry (play starts at 5.1 s).
  template <class Scene>
  Scene* enterScene(Scene* scene, double seconds = 6.0) {
    EXPECT_NE(scene, nullptr);
    driver_->runWithScene(scene);
    entered_ = driver_->now();
    scene_ = scene;
    at(seconds);
    return scene;
  }

  engine::Vec2 cell(int grid, bool rival = false) const {
    const BoardPoint p = BlocksManager::getInstance()->getPosition(grid, rival);
    return {p.x, p.y};
  }

  BlockBase* piece(int cell, bool rival = false) const {
    return dynamic_cast<BlockBase*>(scene_->getChildByTag((rival ? kTagEBlock : kTagBlock) + cell));
  }

  // The piece at a moves onto b as a swap of that board does.
  void swap(int a, int b, bool rival) {
    BlockBase* target = piece(b, rival);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(BlocksManager::getInstance()->isMovingGrid(a, b, rival)) << a << " " << b;
    target->preMove(a, b);
  }

  // The player's move that makes the run of `kRun` (the piece charges the
  // move).
  void playRun() {
    BlockBase* target = piece(75);
    ASSERT_NE(target, nullptr);
    target->preMove(74, 75);
  }

  // The rival waits: the moves on either board are the test's.
  void holdRival() { scene_->setRivalWaitTime(1e6f); }

  bool busy(bool rival) const {
    for (int g = 0; g < 81; ++g)
      if (scene_->isBusy(g, rival)) return true;
    return scene_->isScheduled(rival ? "downBlocks_1" : "downBlocks_0");
  }

  // Nothing runs on the board, nothing is pending, and it is full without
  // a match.
  bool atRest(bool rival) const {
    BlocksManager* model = BlocksManager::getInstance();
    return !busy(rival) && model->getEmptyGrid(model->getBlocks(rival)).empty() &&
           model->getMatches(model->getBlocks(rival)).empty();
  }

  // Both boards from level rows (the rival's from `rivalRows` when given)
  // with fresh pieces, the goals and the moves; nothing counted yet and the
  // stage neither won nor lost.
  void setBoards(const std::string& rows, const std::string& rivalRows, Goal goal0, Goal goal1, int turns) {
    BlocksManager* model = BlocksManager::getInstance();
    FrameManager* level = FrameManager::getInstance();
    for (int cell = 0; cell < 81; ++cell) {
      scene_->removeChildByTag(kTagBlock + cell);
      scene_->removeChildByTag(kTagEBlock + cell);
    }
    std::string error;
    auto rival = levelc::parseBoard(rivalRows.empty() ? rows : rivalRows, &error);
    ASSERT_TRUE(rival.has_value()) << error;
    auto player = levelc::parseBoard(rows, &error);
    ASSERT_TRUE(player.has_value()) << error;
    model->setBlocks(*rival);
    model->cpBlockToEblock();
    model->setBlocks(*player);
    level->setVConditionsColor(0, goal0.kind);
    level->setVConditionsNum(0, goal0.num);
    level->setVConditionsColor(1, goal1.kind);
    level->setVConditionsNum(1, goal1.num);
    for (bool side : {false, true})
      for (int goal : {0, 1}) scene_->setGoalCount(goal, side, 0);
    model->setClearState(0);
    model->setLoseState(0);
    scene_->setCurrentTurn(turns);
    scene_->deployBlocks();
    scene_->deployEBlocks();
    scene_->showConditions();
    if (auto* counted = dynamic_cast<TestPuzzle*>(scene_)) counted->hints = 0;
  }

  engine::EventDispatcher* events() const { return engine::Director::getInstance()->getEventDispatcher(); }

  DataManager* store_ = nullptr;
  Puzzle* scene_ = nullptr;  // the play scene entered last
};

// Counts "touchBegan" events: a touch that reached the board.
class BoardTouches {
 public:
  BoardTouches() {
    listener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "touchBegan", [this](engine::EventCustom*) { ++count; });
  }
  ~BoardTouches() {
    if (auto* d = engine::Director::peekInstance()) d->getEventDispatcher()->removeEventListener(listener_);
  }
  int count = 0;

 private:
  engine::EventListenerCustom* listener_ = nullptr;
};

}  // namespace playtest
