// Hits, refills, the clean-up and the reshuffle.
#include <map>

#include "BoardTestSupport.h"

namespace {

using Removal = BoardTest;

TEST_F(Removal, HitsWearDownOverlaysAndObstacles) {
  struct Case {
    const char* code;
    // The four numbers are cell, kind, overlay type and the hits the overlay has left. 3f2 thus
    // goes from one hit left, to a free bean, to an empty cell: the hit that ends the overlay does
    // not touch the bean under it.
    std::vector<BlockStruct> afterEachHit;  // the cell after hit 1, 2, ...
  };
  // Some obstacles wear down by changing kind: 103 becomes 102, then 101, then an empty cell. 112
  // becomes 111 and is then gone, without passing through 110.
  const Case cases[] = {
      {"3f2", {{0, 3, 2, 1}, {0, 3, 0, 0}, {0, -1, 0, 0}}},
      {"3c", {{0, 3, 0, 0}, {0, -1, 0, 0}}},
      {"4j3", {{0, 4, 3, 2}, {0, 4, 3, 1}, {0, 4, 0, 0}, {0, -1, 0, 0}}},
      {"103", {{0, 102, 0, 0}, {0, 101, 0, 0}, {0, -1, 0, 0}}},
      {"101", {{0, -1, 0, 0}}},
      {"112", {{0, 111, 0, 0}, {0, -1, 0, 0}}},
      {"121", {{0, -1, 0, 0}}},
      {"30", {{0, -1, 0, 0}}},
      {"9", {{0, -1, 0, 0}}},
      {"90", {{0, 90, 0, 0}, {0, 90, 0, 0}}},  // off a moon exit it stays
      {".", {{0, -1, 0, 0}}},
  };
  for (const Case& c : cases) {
    std::string rows = std::string(c.code) + " . . . . . . . .\n";
    for (int y = 1; y < 9; ++y) rows += ". . . . . . . . .\n";
    use(rows);
    // The board is not redrawn between hits, so their effects add up.
    for (size_t hit = 0; hit < c.afterEachHit.size(); ++hit) {
      model->removeGrid(0, false);
      EXPECT_EQ(model->getBlock(0, false), c.afterEachHit[hit]) << c.code << " after hit " << hit + 1;
    }
  }
}

TEST_F(Removal, MoonPiecesLeaveOnlyThroughMoonExits) {
  use(filled("90"));
  frames->setMoonExit(76, true);
  for (int hit = 0; hit < 5; ++hit) model->removeGrid(40, false);
  EXPECT_EQ(model->getBlock(40, false).color, 90);
  model->removeGrid(76, false);
  EXPECT_EQ(model->getBlock(76, false).color, -1);
  model->removeGrid(300, false);  // no such cell: nothing happens
  // The whole board is compared, so a hit that changed some other cell shows up as well.
  EXPECT_EQ(model->getBlocks(), [&] {
    auto cells = board(filled("90"));
    cells[76].color = -1;
    return cells;
  }());
}

TEST_F(Removal, RemovedGoalPiecesQueueForRefills) {
  struct Case {
    int goalKind;
    const char* removed;
    std::vector<int> playerQueue, rivalQueue;
  };
  const Case cases[] = {
      {3, "3", {3}, {}},  // the rival queues only collectibles and moon pieces
      {9, "9", {9}, {9}},   {90, "90", {90}, {90}}, {3, "2", {}, {}}, {-1, "3", {}, {}},  // no second goal
      {101, "101", {}, {}},  // obstacles never queue
  };
  for (const Case& c : cases) {
    frames->resetLevel();
    // The second goal needs a first one: after the reset the list is empty, and writing entry 1
    // would append it as entry 0.
    frames->setVConditionsColor(0, 0);
    frames->setVConditionsColor(1, c.goalKind);
    // Lets a moon piece in cell 0 leave; with no exit it would stay and nothing would be queued.
    frames->setMoonExit(0, true);
    // A new instance starts with empty queues, so a case does not see pieces queued by the one
    // before. The model pointer has to be fetched again because it referred to the old instance.
    BlocksManager::destroyInstance();
    model = BlocksManager::getInstance();
    std::string rows = std::string(c.removed) + " . . . . . . . .\n";
    for (int y = 1; y < 9; ++y) rows += ". . . . . . . . .\n";
    use(rows);
    model->removeGrid(0, false);
    model->removeGrid(0, true);
    EXPECT_EQ(model->getVictoryColors(false), c.playerQueue) << c.removed;
    EXPECT_EQ(model->getVictoryColors(true), c.rivalQueue) << c.removed;
  }
}

TEST_F(Removal, NewPiecesAreRandomBeansOrTheGivenKind) {
  use(filled("."));
  // A count of 4 means kinds 0 to 3. With 400 draws, missing one of them is practically
  // impossible, so the size check does not hang on luck.
  model->setMaxTile(4);
  EXPECT_EQ(model->getNewBlockStruct(5, false, 30, true), (BlockStruct{5, 30, 0, 0}));
  std::map<int, int> seen;
  for (int i = 0; i < 400; ++i) seen[model->getNewBlockStruct(6, false, -1, true).color]++;
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen.begin()->first, 0);
  EXPECT_EQ(seen.rbegin()->first, 3);

  // The clear bonus refills with all seven beans; the rival keeps the count.
  model->setClearState(1);
  seen.clear();
  for (int i = 0; i < 700; ++i) seen[model->getNewBlockStruct(6, false, -1, false).color]++;
  EXPECT_EQ(seen.size(), 7u);
  seen.clear();
  for (int i = 0; i < 400; ++i) seen[model->getNewBlockStruct(6, true, -1, false).color]++;
  EXPECT_EQ(seen.size(), 4u);

  // Overlays stay on the cell; a missing cell is not invented.
  std::vector<BlockStruct> cells = model->getBlocks();
  cells[7] = {7, -1, 2, 1};
  model->setBlocks(cells);
  EXPECT_EQ(model->getNewBlockStruct(7, false, 2, false), (BlockStruct{7, 2, 2, 1}));
  EXPECT_EQ(model->getNewBlockStruct(99, false, 2, false).grid, -1);
}

TEST_F(Removal, AboutOneRefillInFiveTakesAQueuedGoalPiece) {
  frames->setVConditionsColor(0, 0);
  frames->setVConditionsColor(1, 9);
  use(filled("9"));
  for (int cell = 0; cell < 81; ++cell) model->removeGrid(cell, true);
  ASSERT_EQ(model->getVictoryColors(true).size(), 81u);
  // Kind 9 is not among the random beans, so counting nines counts the pieces taken from the
  // queue.
  int drawn = 0;
  const int tries = 300;
  for (int i = 0; i < tries; ++i)
    if (model->getNewBlockStruct(40, true, -1, true).color == 9) ++drawn;
  // One in five of 300 is 60, so 40 to 80 passes. The queue of 81 cannot run dry inside that
  // range, which would pull the rate down.
  EXPECT_NEAR(drawn, tries / 5, 20);
  // A drawn goal piece leaves the queue, so one removal brings back at most one piece.
  EXPECT_EQ(model->getVictoryColors(true).size(), 81u - drawn);
  // Without mayGoal the queue is left alone.
  for (int i = 0; i < 50; ++i) EXPECT_NE(model->getNewBlockStruct(40, true, -1, false).color, 9);
  EXPECT_EQ(model->getVictoryColors(true).size(), 81u - drawn);
}

TEST_F(Removal, ListsEmptyCells) {
  use(". 3 # . . 1 1 1 1\n" + filled("2").substr(19));
  // The hole at cell 2 is listed along with the empty cells 0, 3 and 4.
  EXPECT_EQ(model->getEmptyGrid(model->getBlocks()), (std::vector<int>{0, 2, 3, 4}));
  use(filled("2"));
  EXPECT_TRUE(model->getEmptyGrid(model->getBlocks()).empty());
}

TEST_F(Removal, CleanUpRecoloursOnlyPlainMatchedPieces) {
  use("5 5f 5 5 0 1 0 1 0\n"
      "1 0 1 0 1 0 1 0 1\n"
      "30 30 30 1 0 1 0 1 0\n"
      "1 0 1 0 1 0 1 0 1\n"
      "0 1 0 1 0 1 0 1 0\n"
      "1 0 1 0 1 0 1 0 1\n"
      "0 1 0 1 0 1 0 1 0\n"
      "1 0 1 0 1 0 1 0 1\n"
      "0 1 0 1 0 1 0 1 0\n");
  const std::vector<BlockStruct> before = model->getBlocks();
  model->matchesShuffle();
  const std::vector<BlockStruct> after = model->getBlocks();
  // The run from 0 to 3 can be broken just at its free cells 0, 2 and 3, so their new kinds are
  // left open. The bombs at 18 to 20 stand in a row too, but that is no match and they must stay.
  EXPECT_TRUE(model->getMatches(after).empty());
  EXPECT_EQ(after[1], before[1]);  // the frozen bean keeps its kind
  for (int cell = 4; cell < 81; ++cell) EXPECT_EQ(after[cell], before[cell]) << cell;
  EXPECT_EQ(model->getBlocks(true), before);  // the rival's board is its own
}

TEST_F(Removal, InitLoadsTheBuiltInBoardWithoutItsHole) {
  use(filled("4"));
  const std::vector<BlockStruct> rival = model->getBlocks(true);
  model->init(9, 9, 5);
  const std::vector<BlockStruct> cells = model->getBlocks();
  // Cell 0 is the hole and is absent from the list, so positions no longer equal cell numbers: the
  // front entry is cell 1. getBlock goes by cell number and gives grid -1 for the gap.
  ASSERT_EQ(cells.size(), 80u);
  EXPECT_EQ(cells.front(), (BlockStruct{1, 10, 0, 0}));
  EXPECT_EQ(cells.back(), (BlockStruct{80, 30, 0, 0}));
  EXPECT_EQ(model->getBlock(38, false), (BlockStruct{38, 2, 1, 2}));
  EXPECT_EQ(model->getBlock(43, false), (BlockStruct{43, 2, 2, 2}));
  EXPECT_EQ(model->getBlock(0, false).grid, -1);
  EXPECT_TRUE(model->getMatches(cells).empty());
  EXPECT_EQ(model->getMaxTile(), 5);
  EXPECT_EQ(model->getBlocks(true), rival);
}

// What a reshuffle must keep: every cell that is not a plain piece.
void expectFixedCellsKept(const std::vector<BlockStruct>& before, const std::vector<BlockStruct>& after) {
  // A failed ASSERT leaves just this helper, not the calling test; it keeps the loop from reading
  // past a shorter list.
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    // Plain means a kind from 0 to 8 with no overlay. An overlaid bean such as 4c is fixed, though
    // its kind is in range.
    const bool plain = before[i].color >= 0 && before[i].color <= 8 && before[i].type == 0;
    EXPECT_EQ(after[i].grid, before[i].grid);
    if (!plain) {
      EXPECT_EQ(after[i], before[i]) << "cell " << before[i].grid;
    }
  }
}

// Counts the kinds of the movable pieces by the same rule as above; equal maps before and after
// mean the same pieces in another arrangement.
std::map<int, int> plainKinds(const std::vector<BlockStruct>& cells) {
  std::map<int, int> kinds;
  for (const BlockStruct& cell : cells)
    if (cell.color >= 0 && cell.color <= 8 && cell.type == 0) kinds[cell.color]++;
  return kinds;
}

TEST_F(Removal, ReshuffleEndsWithAMoveAndNoMatchKeepingFixedCells) {
  use("101 0 1 3 4 0 1 3 4\n"
      "3 4 0 1 3 4 0 1 3\n"
      "0 1 3 4c 0 1 3 4 0\n"
      "3 4 0 1 3 4 0 1 3\n"
      "0 1 3 4 90 1 3 4 0\n"
      "3 4 0 1 3 4 0 1 3\n"
      "0 1 3 4 0 1 3f2 4 0\n"
      "3 4 0 1 3 4 0 1 3\n"
      "0 1 3 4 0 1 3 4 9\n");
  model->setMaxTile(5);
  // A grid below 0 from getHints means there is no move. The board must start stuck, or the later
  // check for a move would prove nothing.
  ASSERT_LT(model->getHints(model->getBlocks(), false).grid, 0);
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    // Fixed seeds make the shuffles repeatable while still trying five different ones.
    engine::Random::seed(seed);
    const std::vector<BlockStruct> before = model->getBlocks();
    EXPECT_TRUE(model->shuffleAllBlock());
    const std::vector<BlockStruct> after = model->getBlocks();
    expectFixedCellsKept(before, after);
    EXPECT_GE(model->getHints(after, false).grid, 0);
    EXPECT_TRUE(model->getMatches(after).empty());
    EXPECT_EQ(model->getShuffleCount(false), 0);
    // Puts the stuck board back, so the next seed starts from the same place.
    model->setBlocks(before);
  }
}

TEST_F(Removal, ReshuffleKeepsThePlainKindsWhenNothingNeedsCleaning) {
  // Plain pieces kept apart by obstacles can never match, so the shuffle is
  // all that happens: the same kinds, moved around; the bomb gives the move.
  use("0 101 1 101 2 101 3 101 4\n"
      "101 101 101 101 101 101 101 101 101\n"
      "5 101 0 101 1 101 2 101 3\n"
      "101 101 101 101 101 101 101 101 101\n"
      "4 101 5 101 30 101 0 101 1\n"
      "101 101 101 101 101 101 101 101 101\n"
      "2 101 3 101 4 101 5 101 0\n"
      "101 101 101 101 101 101 101 101 101\n"
      "1 101 2 101 3 101 4 101 5\n");
  const std::vector<BlockStruct> before = model->getBlocks();
  EXPECT_TRUE(model->shuffleAllBlock());
  const std::vector<BlockStruct> after = model->getBlocks();
  expectFixedCellsKept(before, after);
  EXPECT_EQ(plainKinds(after), plainKinds(before));
  EXPECT_NE(after, before);
}

TEST_F(Removal, RivalReshuffleLeavesThePlayersBoardAlone) {
  use(noMoveBoard());
  model->setMaxTile(5);
  const std::vector<BlockStruct> player = model->getBlocks();
  EXPECT_TRUE(model->shuffleAllEBlock());
  EXPECT_EQ(model->getBlocks(), player);
  // The rival's board must reach the same end state as the player's: at least one move and no
  // match waiting.
  EXPECT_GE(model->getHints(model->getBlocks(true), false).grid, 0);
  EXPECT_TRUE(model->getMatches(model->getBlocks(true)).empty());
}

TEST_F(Removal, ABoardThatCanNeverMoveIsReportedStuck) {
  // Two plain pieces and obstacles: no arrangement or colouring makes a move.
  std::string rows = "0 1 ";
  for (int i = 2; i < 81; ++i) rows += (i % 9 == 8) ? "101\n" : "101 ";
  use(rows);
  model->setMaxTile(3);
  const std::vector<BlockStruct> before = model->getBlocks();
  // A false result still leaves a board in order: fixed cells kept, no match, and the shuffle
  // count back at 0.
  EXPECT_FALSE(model->shuffleAllBlock());
  expectFixedCellsKept(before, model->getBlocks());
  EXPECT_EQ(model->getShuffleCount(false), 0);
  EXPECT_TRUE(model->getMatches(model->getBlocks()).empty());
  // A later call tries again from the start and gives the same answer.
  EXPECT_FALSE(model->shuffleAllBlock());
}

TEST_F(Removal, DamagedColourCountsNeitherDivideByZeroNorLoop) {
  use(filled("0"));
  // Counts of 0 and -2 give the same result as 1, with kind 0 as the sole bean; taking a remainder
  // by 0 would be undefined.
  for (int colours : {0, 1, -2}) {
    model->setMaxTile(colours);
    EXPECT_EQ(model->getNewBlockStruct(3, false, -1, false).color, 0);
    model->matchesShuffle();  // one colour can never clear a match: it gives up
    // The result is ignored: what counts is that the call returns and the 81 cells remain.
    model->shuffleAllBlock();
    EXPECT_EQ(model->getBlocks().size(), 81u);
  }
}

}  // namespace
