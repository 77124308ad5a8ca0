// Whole moves on the play scene, headless: a swap resolves through removal,
// overlay and obstacle hits, goal counting, falls, warps, refills and
// cascades to the move counter and the end of the move, on either board.

#include <cmath>
#include <map>
#include <sstream>

#include "LevelSource.h"
#include "PlaySceneFixture.h"
#include "board/GoalRules.h"
#include "engine/render/ProgressTimer.h"
#include "play/BlockBase.h"

namespace playtest {
namespace {

class MoveTest : public PlaySceneTest {
 protected:
  // Enters the built-in stage and waits until play starts.
  MovePuzzle* enter() { return puzzle_ = enterScene(MovePuzzle::create()); }

  // Puts `rows` on both boards with fresh pieces, the goals and the moves.
  void setBoard(const std::string& rows, Goal goal0, Goal goal1, int turns) {
    ASSERT_NO_FATAL_FAILURE(setBoards(rows, "", goal0, goal1, turns));
    ASSERT_TRUE(BlocksManager::getInstance()->getMatches(BlocksManager::getInstance()->getBlocks()).empty())
        << rows;
    holdRival();
  }

  MovePuzzle* puzzle_ = nullptr;
};

// Rows 1 to 8 of the run board once the run of three has gone: columns 0 to
// 2 have fallen one cell and 75 holds the 3 swapped in.
const std::string kBelowTheRun =
    "0 1 2 0 1 2 3 4 0\n"
    "2 3 4 2 3 4 0 1 2\n"
    "4 0 1 4 0 1 2 3 4\n"
    "1 2 3 1 2 3 4 0 1\n"
    "3 4 0 3 4 0 1 2 3\n"
    "0 1 2 0 1 2 3 4 0\n"
    "2 3 4 2 3 4 0 1 2\n"
    "4 0 1 3 0 1 2 3 4\n";

TEST_F(MoveTest, WholeMovesOnThePlayersBoard) {
  struct Case {
    const char* name;
    std::map<int, std::string> board;
    int a, b;
    Goal goal0, goal1;
    int turns;
    uint32_t seed;
    // Goal counts, the combo counter, moves left, lose and clear state, and
    // how the move ended: hints, continue offers, clear windows.
    int count0, count1, combo, movesLeft, loseState, clearState;
    int hints, continues, clears;
    std::string after;  // the board at rest
  };
  const Case cases[] = {
      // clang-format off
      // The run of three goes, the column falls and refills.
      {"RunOfThree", kRun, 74, 75, {5, 10}, {}, 12, 1,
       3, 0, 2, 11, 0, 0, 1, 0, 0,
       "1 2 1 3 4 0 1 2 3\n" + kBelowTheRun},
      // Four in a row: the line piece appears at the swapped cell.
      {"FourInARow", with(kRun, {{65, "5"}}), 65, 74, {5, 10}, {}, 12, 2,
       4, 0, 2, 11, 0, 0, 1, 0, 0,
       "2 4 2 0 4 0 1 2 3\n"
       "0 1 4 3 1 2 3 4 0\n"
       "2 3 1 0 3 4 0 1 2\n"
       "4 0 3 2 0 1 2 3 4\n"
       "1 2 0 4 2 3 4 0 1\n"
       "3 4 2 1 4 0 1 2 3\n"
       "0 1 4 3 1 2 3 4 0\n"
       "2 3 3 0 3 4 0 1 2\n"
       "4 0 10 2 0 1 2 3 4\n"},
      // A jellied bean of the run loses one jelly level and stays.
      {"JellyInTheRun", with(kRun, {{73, "5j2"}}), 74, 75, {5, 10}, {}, 12, 3,
       2, 0, 2, 11, 0, 0, 1, 0, 0,
       "0 1 1 3 4 0 1 2 3\n"
       "0 3 2 0 1 2 3 4 0\n"
       "2 0 4 2 3 4 0 1 2\n"
       "4 2 1 4 0 1 2 3 4\n"
       "1 4 3 1 2 3 4 0 1\n"
       "3 1 0 3 4 0 1 2 3\n"
       "0 3 2 0 1 2 3 4 0\n"
       "2 0 4 2 3 4 0 1 2\n"
       "4 5j1 1 3 0 1 2 3 4\n"},
      // The collectible above the run breaks and counts for its goal.
      {"CollectibleBesideTheRun", with(kRun, {{64, "9"}}), 74, 75, {5, 10}, {9, 3}, 12, 4,
       3, 1, 2, 11, 0, 0, 1, 0, 0,
       "4 3 2 3 4 0 1 2 3\n"
       "0 4 2 0 1 2 3 4 0\n"
       "2 1 4 2 3 4 0 1 2\n"
       "4 3 1 4 0 1 2 3 4\n"
       "1 0 3 1 2 3 4 0 1\n"
       "3 2 0 3 4 0 1 2 3\n"
       "0 4 2 0 1 2 3 4 0\n"
       "2 1 4 2 3 4 0 1 2\n"
       "4 3 1 3 0 1 2 3 4\n"},
      {"ObstacleBesideTheRun", with(kRun, {{64, "103"}}), 74, 75, {5, 10}, {}, 12, 5,
       3, 0, 2, 11, 0, 0, 1, 0, 0,
       "3 1 3 3 4 0 1 2 3\n"
       "3 3 2 0 1 2 3 4 0\n"
       "0 0 4 2 3 4 0 1 2\n"
       "2 2 1 4 0 1 2 3 4\n"
       "4 4 3 1 2 3 4 0 1\n"
       "1 1 0 3 4 0 1 2 3\n"
       "3 3 2 0 1 2 3 4 0\n"
       "0 102 4 2 3 4 0 1 2\n"
       "4 2 1 3 0 1 2 3 4\n"},
      // A bonus-turn piece gives three moves when its break ends.
      {"BonusTurnBesideTheRun", with(kRun, {{64, "63"}}), 74, 75, {5, 10}, {}, 12, 6,
       3, 0, 2, 14, 0, 0, 1, 0, 0,
       "0 4 4 3 4 0 1 2 3\n"
       "0 2 2 0 1 2 3 4 0\n"
       "2 1 4 2 3 4 0 1 2\n"
       "4 3 1 4 0 1 2 3 4\n"
       "1 0 3 1 2 3 4 0 1\n"
       "3 2 0 3 4 0 1 2 3\n"
       "0 4 2 0 1 2 3 4 0\n"
       "2 1 4 2 3 4 0 1 2\n"
       "4 3 1 3 0 1 2 3 4\n"},
      // Column 0 loses three 5s; the 6 above lands between two 6s: a cascade.
      {"Cascade", {{54, "5"}, {63, "5"}, {73, "5"}, {72, "6"}, {74, "6"}, {45, "6"}}, 72, 73, {5, 10}, {6, 10}, 12, 7,
       3, 3, 3, 11, 0, 0, 1, 0, 0,
       "4 0 4 3 4 0 1 2 3\n"
       "4 1 2 0 1 2 3 4 0\n"
       "2 3 4 2 3 4 0 1 2\n"
       "3 0 1 4 0 1 2 3 4\n"
       "0 2 3 1 2 3 4 0 1\n"
       "2 4 0 3 4 0 1 2 3\n"
       "4 1 2 0 1 2 3 4 0\n"
       "1 3 4 2 3 4 0 1 2\n"
       "3 0 1 4 0 1 2 3 4\n"},
      {"OutOfMoves", kRun, 74, 75, {5, 10}, {}, 1, 8,
       3, 0, 2, 0, 2, 0, 0, 1, 0,
       "4 2 3 3 4 0 1 2 3\n" + kBelowTheRun},
      // The last move reaches the goal: the win comes before running out.
      {"WinOnTheLastMove", kRun, 74, 75, {5, 3}, {}, 1, 9,
       3, 0, 2, 0, 0, 1, 0, 0, 1,
       "0 2 4 3 4 0 1 2 3\n" + kBelowTheRun},
      // clang-format on
  };
  enter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setBoard(boardWith(c.board), c.goal0, c.goal1, c.turns);
    puzzle_->continueWindows = puzzle_->clearWindows = 0;
    const std::string rivalBefore = boardText(true);
    engine::Random::seed(c.seed);
    swap(c.a, c.b, false);
    ASSERT_TRUE(driver_->runUntil([&] { return puzzle_->moveEnded(); }, 30.0));
    driver_->advance(1.0);  // nothing more may follow
    EXPECT_EQ(boardText(false), c.after);
    EXPECT_EQ(puzzle_->getGoalCount(0, false), c.count0);
    EXPECT_EQ(puzzle_->getGoalCount(1, false), c.count1);
    EXPECT_EQ(puzzle_->getCmb(false), c.combo);
    EXPECT_EQ(puzzle_->getCurrentTurn(), c.movesLeft);
    EXPECT_EQ(BlocksManager::getInstance()->getLoseState(), c.loseState);
    EXPECT_EQ(BlocksManager::getInstance()->getClearState(), c.clearState);
    EXPECT_EQ(puzzle_->hints, c.hints);
    EXPECT_EQ(puzzle_->continueWindows, c.continues);
    EXPECT_EQ(puzzle_->clearWindows, c.clears);
    // At rest: the lock is gone, nothing is busy, the rival's board is as it was.
    EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr);
    for (int g = 0; g < 81; ++g) EXPECT_FALSE(puzzle_->isBusy(g, false)) << g;
    EXPECT_EQ(boardText(true), rivalBefore);
    EXPECT_TRUE(BlocksManager::getInstance()->getMatches(BlocksManager::getInstance()->getBlocks()).empty());
    // Every piece on the screen stands on its cell with its own record.
    for (int g = 0; g < 81; ++g) {
      const BlockStruct b = BlocksManager::getInstance()->getBlock(g, false);
      auto* piece = dynamic_cast<BlockBase*>(puzzle_->getChildByTag(kTagBlock + g));
      EXPECT_EQ(piece != nullptr, b.color >= 0) << g;
      if (piece) {
        EXPECT_EQ(piece->getBlockStruct(), b) << g;
        EXPECT_EQ(piece->getPosition(), cell(g)) << g;
      }
    }
  }
}

TEST_F(MoveTest, TheRivalsMoveSettlesItsOwnBoardAlone) {
  enter();
  setBoard(boardWith(kRun), {5, 10}, {}, 12);
  const std::string playerBefore = boardText(false);
  const int callCount = puzzle_->getCallCount();
  engine::Random::seed(1);
  swap(74, 75, true);
  // The rival's board is busy while the player's stays idle.
  driver_->advance(0.1);
  bool rivalBusy = false;
  for (int g = 0; g < 81; ++g) {
    rivalBusy = rivalBusy || puzzle_->isBusy(g, true);
    EXPECT_FALSE(puzzle_->isBusy(g, false)) << g;
  }
  EXPECT_TRUE(rivalBusy);
  ASSERT_TRUE(driver_->runUntil([&] { return atRest(true); }, 30.0));
  driver_->advance(1.0);
  EXPECT_TRUE(puzzle_->isRivalReady());

  EXPECT_EQ(boardText(true), "2 3 0 3 4 0 1 2 3\n" + kBelowTheRun);
  EXPECT_EQ(puzzle_->getGoalCount(0, true), 3);
  EXPECT_EQ(puzzle_->getCmb(true), 2);
  EXPECT_EQ(puzzle_->getCallCountE(), 3);
  // Nothing of the player's moved: board, moves, counts, combo, hints.
  EXPECT_EQ(boardText(false), playerBefore);
  EXPECT_EQ(puzzle_->getCurrentTurn(), 12);
  EXPECT_EQ(puzzle_->getGoalCount(0, false), 0);
  EXPECT_EQ(puzzle_->getCmb(false), 1);
  EXPECT_EQ(puzzle_->getCallCount(), callCount);
  EXPECT_EQ(puzzle_->hints, 0);
  EXPECT_EQ(puzzle_->continueWindows, 0);
}

TEST_F(MoveTest, BothBoardsMoveAtOnceEachOnItsOwnKeysCountersAndBusyCells) {
  enter();
  // The rival's cascade board against the player's run of three.
  setBoard(boardWith(kRun), {5, 10}, {6, 10}, 12);
  BlocksManager* model = BlocksManager::getInstance();
  {
    std::string error;
    auto rival = levelc::parseBoard(
        boardWith({{54, "5"}, {63, "5"}, {73, "5"}, {72, "6"}, {74, "6"}, {45, "6"}}), &error);
    ASSERT_TRUE(rival.has_value()) << error;
    const std::vector<BlockStruct> player = model->getBlocks();
    model->setBlocks(*rival);
    model->cpBlockToEblock();
    model->setBlocks(player);
    for (int g = 0; g < 81; ++g) puzzle_->removeChildByTag(kTagEBlock + g);
    puzzle_->deployEBlocks();
  }
  engine::Random::seed(2);
  swap(74, 75, false);
  swap(72, 73, true);
  driver_->advance(0.05);
  EXPECT_TRUE(puzzle_->isScheduled("downBlocks_0") || puzzle_->getChildByTag(Puzzle::kTagLock));
  ASSERT_TRUE(driver_->runUntil([&] { return puzzle_->moveEnded(); }, 30.0));
  ASSERT_TRUE(driver_->runUntil([&] { return atRest(true); }, 30.0));
  driver_->advance(1.0);

  EXPECT_EQ(puzzle_->hints, 1);
  EXPECT_EQ(puzzle_->getCurrentTurn(), 11);
  // Each board counted its own pieces and its own fall series.
  EXPECT_EQ(puzzle_->getGoalCount(0, false), 3);
  EXPECT_EQ(puzzle_->getGoalCount(1, false), 0);
  EXPECT_EQ(puzzle_->getGoalCount(0, true), 3);
  EXPECT_EQ(puzzle_->getGoalCount(1, true), 3);
  EXPECT_EQ(puzzle_->getCmb(false), 2);
  EXPECT_EQ(puzzle_->getCmb(true), 3);
  for (bool rival : {false, true}) {
    EXPECT_TRUE(model->getEmptyGrid(model->getBlocks(rival)).empty()) << rival;
    EXPECT_TRUE(model->getMatches(model->getBlocks(rival)).empty()) << rival;
    for (int g = 0; g < 81; ++g) EXPECT_FALSE(puzzle_->isBusy(g, rival)) << g;
    EXPECT_FALSE(puzzle_->isScheduled(rival ? "downBlocks_1" : "downBlocks_0"));
  }
}

TEST_F(MoveTest, AWarpThatFeedsItsOwnRegionStillEndsTheMove) {
  enter();
  // Column 8 above row 4 is holes and 80 warps to 44: the gap left by the
  // run at 78-80 would go round column 8 for ever.
  std::map<int, std::string> cells = {{8, "#"}, {17, "#"}, {26, "#"}, {35, "#"}};
  // Row 8 is 1 2 3 4 0 1 2 3 4: 78 and 79 become 5s, 80 takes a 5 from 71.
  cells[78] = "5";
  cells[79] = "5";
  cells[71] = "5";
  setBoard(boardWith(cells), {5, 10}, {}, 12);
  FrameManager::getInstance()->setWarp(80, 44);
  engine::Random::seed(3);
  swap(71, 80, false);
  ASSERT_TRUE(driver_->runUntil([&] { return puzzle_->moveEnded(); }, 120.0));
  EXPECT_EQ(puzzle_->hints, 1);
  EXPECT_EQ(puzzle_->getGoalCount(0, false), 3);
  EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr);
  // Every piece still stands on a cell of its own.
  BlocksManager* model = BlocksManager::getInstance();
  for (int g = 0; g < 81; ++g) {
    const BlockStruct b = model->getBlock(g, false);
    auto* piece = dynamic_cast<BlockBase*>(puzzle_->getChildByTag(kTagBlock + g));
    EXPECT_EQ(piece != nullptr, b.color >= 0) << g;
  }
}

TEST_F(MoveTest, AGoalThatRequiresNothingFillsTheGaugesInsteadOfDividingByZero) {
  enter();
  setBoard(boardWith(kRun), {5, 0}, {}, 12);
  auto* playerBar = dynamic_cast<engine::ProgressTimer*>(puzzle_->getChildByTag(Puzzle::kTagGaugeBar));
  auto* rivalBar = dynamic_cast<engine::ProgressTimer*>(puzzle_->getChildByTag(Puzzle::kTagGaugeBar + 1));
  ASSERT_NE(playerBar, nullptr);
  ASSERT_NE(rivalBar, nullptr);
  // Nothing to clear is all cleared: the player has won at once, so the
  // rival's gauge is empty and the player's shows no defeat.
  EXPECT_EQ(BlocksManager::getInstance()->getClearState(), 1);
  EXPECT_FLOAT_EQ(rivalBar->getPercentage(), 0);
  EXPECT_FLOAT_EQ(playerBar->getPercentage(), 0);
  EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagTimeUp), nullptr);
  engine::Random::seed(4);
  swap(74, 75, false);
  ASSERT_TRUE(driver_->runUntil([&] { return puzzle_->moveEnded(); }, 30.0));
  EXPECT_EQ(puzzle_->clearWindows, 1);
  EXPECT_FALSE(std::isnan(rivalBar->getPercentage()));
}

// The rival meets the goal first, but the player's move then meets it too
// before the board settles: the stage is won, not lost.
TEST_F(MoveTest, APlayersMoveThatMeetsTheGoalAfterTheRivalDidStillWins) {
  enter();
  setBoard(boardWith(kRun), {5, 3}, {}, 12);
  puzzle_->setGoalCount(0, true, 3);
  puzzle_->showConditionNumsE();
  BlocksManager* model = BlocksManager::getInstance();
  ASSERT_EQ(model->getLoseState(), 1);
  ASSERT_NE(puzzle_->getChildByTag(Puzzle::kTagTimeUp), nullptr);
  engine::Random::seed(5);
  swap(74, 75, false);
  ASSERT_TRUE(driver_->runUntil([&] { return puzzle_->moveEnded(); }, 30.0));
  EXPECT_EQ(model->getClearState(), 1);
  EXPECT_EQ(model->getLoseState(), 0);
  EXPECT_EQ(puzzle_->clearWindows, 1);
  EXPECT_EQ(puzzle_->continueWindows, 0);
  EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagTimeUp), nullptr) << "the defeat display went";
}

TEST_F(MoveTest, AnEndReportedForAnIdleCellSchedulesNothing) {
  enter();
  setBoard(boardWith({}), {5, 10}, {}, 12);
  puzzle_->blockActionEnd(40, false);
  EXPECT_FALSE(puzzle_->isScheduled("downBlocks_0"));
  puzzle_->blockActionStart(40, false);
  puzzle_->blockActionStart(41, false);
  puzzle_->blockActionEnd(40, false);
  EXPECT_FALSE(puzzle_->isScheduled("downBlocks_0"));
  puzzle_->blockActionEnd(41, false);
  EXPECT_TRUE(puzzle_->isScheduled("downBlocks_0"));
  EXPECT_FALSE(puzzle_->isScheduled("downBlocks_1"));
  // A step asked for again while one is pending keeps the pending one.
  driver_->advance(0.1);
  puzzle_->blockActionStart(41, false);
  puzzle_->blockActionEnd(41, false);
  driver_->advance(0.11);
  EXPECT_FALSE(puzzle_->isScheduled("downBlocks_0"));
  // The full board was at rest: the move ended with a hint.
  EXPECT_EQ(puzzle_->hints, 1);
}

}  // namespace
}  // namespace playtest
