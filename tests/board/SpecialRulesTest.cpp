// The special pieces' cell walks: line scans, blast tables, three lines,
// what a blast does to a caught piece, the airplane's target and the colour
// bomb's colour.
#include <set>

#include "BoardTestSupport.h"
#include "board/SpecialRules.h"

namespace {

using Rules = SpecialRules;
using Specials = BoardTest;

// A full board of kind 1 with some cells replaced.
std::string withCells(std::initializer_list<std::pair<int, const char*>> cells) {
  std::vector<std::string> codes(81, "1");
  // The index is not checked, so cells must lie in 0 to 80. A later entry for the same cell
  // replaces an earlier one.
  for (const auto& [cell, code] : cells) codes[cell] = code;
  std::string rows;
  for (int i = 0; i < 81; ++i) rows += codes[i] + (i % 9 == 8 ? "\n" : " ");
  return rows;
}

// Drops the -1 entries that the blast tables keep for places off the board, and leaves the order
// as it was.
std::vector<int> onBoard(const std::vector<int>& cells) {
  std::vector<int> kept;
  for (int c : cells)
    if (c >= 0) kept.push_back(c);
  return kept;
}

// A scan lists the line from its low end to its high end and leaves out the starting cell, which
// is why a clear line has 8 cells and not 9.
TEST_F(Specials, LineScans) {
  struct Case {
    const char* name;
    std::string board;
    int cell;
    bool row;
    std::vector<int> cells;
  };
  // A wall is itself reached, but nothing behind it is: with 111 at cell 13 the column of cell 40
  // loses cell 4 and keeps 13. Kind 121 lets the scan pass. Empty cells and holes are left out
  // without stopping it, so 4, 22 and 67 vanish while 13 and 76 stay. A negative cell gives an
  // empty list.
  const Case cases[] = {
      {"ColumnStopsAfterWallAbove", withCells({{13, "111"}}), 40, false, {13, 22, 31, 49, 58, 67, 76}},
      {"ColumnStopsAfterWallBelow", withCells({{58, "112"}}), 40, false, {4, 13, 22, 31, 49, 58}},
      {"WornWallDoesNotStop", withCells({{13, "121"}}), 40, false, {4, 13, 22, 31, 49, 58, 67, 76}},
      {"ColumnSkipsEmptyAndHoles",
       withCells({{4, "."}, {22, "#"}, {67, "."}}),
       40,
       false,
       {13, 31, 49, 58, 76}},
      {"ColumnFromTop", filled("1"), 2, false, {11, 20, 29, 38, 47, 56, 65, 74}},
      {"ColumnFromBottom", filled("1"), 78, false, {6, 15, 24, 33, 42, 51, 60, 69}},
      {"RowFromFirstCell", filled("1"), 0, true, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"RowFromLastCellOfRow", filled("1"), 8, true, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"RowStaysInItsRow", filled("1"), 9, true, {10, 11, 12, 13, 14, 15, 16, 17}},
      {"RowStopsAtWallsBothWays", withCells({{38, "112"}, {43, "111"}}), 40, true, {38, 39, 41, 42, 43}},
      {"RowSkipsEmptyAndHoles", withCells({{36, "."}, {44, "#"}}), 40, true, {37, 38, 39, 41, 42, 43}},
      {"NegativeCellReachesNothing", filled("1"), -1, false, {}},
      {"NegativeCellReachesNoRow", filled("1"), -1, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    use(c.board);
    const std::vector<int> cells =
        c.row ? Rules::rowCells(*model, c.cell, false) : Rules::columnCells(*model, c.cell, false);
    EXPECT_EQ(cells, c.cells);
  }
}

TEST_F(Specials, ScansReadTheirOwnBoard) {
  use(filled("1"));
  std::vector<BlockStruct> player = board(withCells({{13, "111"}}));
  // Replaces the player's board alone. The other one still holds the plain beans from use, so the
  // wall at 13 may shorten the scan with false and must not touch the one with true.
  model->setBlocks(player);
  EXPECT_EQ(Rules::columnCells(*model, 40, false), (std::vector<int>{13, 22, 31, 49, 58, 67, 76}));
  EXPECT_EQ(Rules::columnCells(*model, 40, true), (std::vector<int>{4, 13, 22, 31, 49, 58, 67, 76}));
}

TEST_F(Specials, BlastTables) {
  struct Case {
    const char* name;
    bool big;
    int centre;
    std::vector<int> reached;  // cells on the board, sorted
  };
  const Case cases[] = {
      {"BombInTheCornerReachesTheQuarterSquare", false, 0, {1, 2, 9, 10, 11, 18, 19}},
      {"BombInTheLastCorner", false, 80, {61, 62, 69, 70, 71, 78, 79}},
      {"BombOnTheLeftEdge", false, 36, {18, 19, 27, 28, 29, 37, 38, 45, 46, 47, 54, 55}},
      {"BombInTheMiddle", false, 40, {21, 22, 23, 29, 30, 31, 32, 33, 38, 39,
                                      41, 42, 47, 48, 49, 50, 51, 57, 58, 59}},
      {"TwoBombsInTheCorner", true, 0, {1, 2, 3, 9, 10, 11, 12, 18, 19, 20, 27, 28}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> cells = c.big ? Rules::bigBlast(c.centre) : Rules::singleBlast(c.centre);
    // The table keeps its full length wherever the centre is. For a bomb at cell 0, 7 of the 20
    // entries are real cells and the other 13 are negative, so callers must skip those before
    // indexing the board.
    EXPECT_EQ(cells.size(), c.big ? 36u : 20u);
    // Sorting hides the order on purpose here, as this test is about which cells are reached. The
    // left edge row also shows that no step wraps: from cell 36 nothing lands in column 8.
    EXPECT_EQ(sorted(onBoard(cells)), c.reached);
  }
}

TEST_F(Specials, BlastOrderHitsTheNearRingFirst) {
  // The four sides come first (up, left, down, right), then the four diagonals, then the outer
  // cells. Changing the table's order changes which piece is hit first, even though the set of
  // cells stays the same.
  EXPECT_EQ(Rules::singleBlast(40), (std::vector<int>{31, 39, 49, 41, 32, 50, 30, 48, 21, 22,
                                                      23, 38, 29, 47, 57, 58, 59, 33, 42, 51}));
  const std::vector<int> big = Rules::bigBlast(40);
  EXPECT_EQ(std::vector<int>(big.begin(), big.begin() + 8),
            (std::vector<int>{31, 39, 49, 41, 32, 50, 30, 48}));
}

TEST_F(Specials, BigBlastIsTheSquareAndTheSidesOfTheNextRing) {
  std::set<int> expected;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      // The 5 by 5 square without its centre gives 24 cells, and the three middle cells on each of
      // the four sides of the next ring add 12, which makes the 36 of the table.
      const bool square = std::abs(dx) <= 2 && std::abs(dy) <= 2;
      const bool side = (std::abs(dx) == 3 && std::abs(dy) <= 1) || (std::abs(dy) == 3 && std::abs(dx) <= 1);
      // Cell 40 is row 4, column 4, so offsets up to 3 stay within rows and columns 1 to 7. With a
      // centre nearer the edge this sum could wrap into a neighbouring row.
      if ((square || side) && !(dx == 0 && dy == 0)) expected.insert(40 + dy * 9 + dx);
    }
  const std::vector<int> cells = Rules::bigBlast(40);
  EXPECT_EQ(std::set<int>(cells.begin(), cells.end()), expected);
  // The set comparison above would hide a repeated cell, so the sizes are compared as well.
  EXPECT_EQ(cells.size(), expected.size());  // no cell twice
  // A step off the board loses every cell reached through it.
  EXPECT_EQ(Rules::bigBlast(-1), std::vector<int>(36, -1));
}

TEST_F(Specials, ThreeLines) {
  use(filled("1"));
  {
    SCOPED_TRACE("BombInColumnZero");
    const Rules::ThreeLines lines = Rules::threeLines(*model, 36, false);
    // The order is the centre's own column, then the one to its left, then the one to its right.
    // Cell 36 is in column 0, so the left entry is -1 and adds no cells. Rows follow the same
    // pattern: own, above, below.
    EXPECT_EQ(lines.columns, (std::array<int, 3>{36, -1, 37}));
    EXPECT_EQ(lines.rows, (std::array<int, 3>{36, 27, 45}));
    std::vector<int> expected = Rules::columnCells(*model, 36, false);
    for (int c : {37}) {
      const std::vector<int> col = Rules::columnCells(*model, c, false);
      expected.insert(expected.end(), col.begin(), col.end());
    }
    for (int c : {36, 27, 45}) {
      const std::vector<int> row = Rules::rowCells(*model, c, false);
      expected.insert(expected.end(), row.begin(), row.end());
    }
    // Order counts as well as content: the column cells come before the row cells, and each line
    // is scanned from its own start cell.
    EXPECT_EQ(lines.cells, expected);
    // 8 + 8 column cells and three rows of 8: cells where lines cross twice.
    EXPECT_EQ(lines.cells.size(), 40u);
    // Cell 28 is row 3, column 1. It is reached by the column through 37 and again by the row
    // through 27, and repeats are kept, so a caller that hits every entry hits such a cell twice.
    EXPECT_EQ(std::count(lines.cells.begin(), lines.cells.end(), 28), 2);
  }
  {
    SCOPED_TRACE("BombInTheTopRow");
    const Rules::ThreeLines lines = Rules::threeLines(*model, 4, false);
    EXPECT_EQ(lines.columns, (std::array<int, 3>{4, 3, 5}));
    EXPECT_EQ(lines.rows, (std::array<int, 3>{4, -1, 13}));
    // Row 0 has nothing above it, so one row is missing, and three columns and two rows of 8 make
    // 40.
    EXPECT_EQ(lines.cells.size(), 8u + 8u + 8u + 8u + 8u);
  }
}

TEST_F(Specials, WhatABlastDoesToACaughtPiece) {
  struct Case {
    BlockStruct cell;
    Rules::Caught caught;
  };
  // Kinds 10, 11, 20, 30 and 50 set off their own effect when caught without an overlay. Kind 12
  // does not and is simply hit. An empty cell gives Nothing, whether its overlay type is 0 or -1.
  const Case cases[] = {
      {{0, -1, 0, 0}, Rules::Caught::Nothing},
      {{0, -1, -1, 0}, Rules::Caught::Nothing},
      {{0, 3, 0, 0}, Rules::Caught::Hit},
      {{0, 7, 3, 1}, Rules::Caught::Hit},
      {{0, 9, 0, 0}, Rules::Caught::Hit},
      {{0, 10, 0, 0}, Rules::Caught::Column},
      {{0, 11, 0, 0}, Rules::Caught::Row},
      {{0, 12, 0, 0}, Rules::Caught::Hit},
      {{0, 20, 0, 0}, Rules::Caught::Airplane},
      {{0, 30, 0, 0}, Rules::Caught::Bomb},
      {{0, 50, 0, 0}, Rules::Caught::ColourBomb},
      {{0, 63, 0, 0}, Rules::Caught::Hit},
      {{0, 90, 0, 0}, Rules::Caught::Hit},
      {{0, 103, 0, 0}, Rules::Caught::Hit},
      // An overlay takes the hit before the special under it.
      {{0, 30, 1, 1}, Rules::Caught::Hit},
      {{0, 10, 2, 2}, Rules::Caught::Hit},
  };
  for (const Case& c : cases) EXPECT_EQ(Rules::caught(c.cell), c.caught) << testing::PrintToString(c.cell);
}

TEST_F(Specials, AirplaneTarget) {
  using Goals = GoalRules::Goals;
  using Counts = GoalRules::Counts;
  struct Case {
    const char* name;
    std::string board;
    // Two pairs of kind and amount wanted, with kind -1 for an unused goal. The counts beside it
    // are the progress so far, so {4, 5} with a count of 5 is met and no longer attracts the
    // airplane.
    Goals goals;
    Counts counts;
    std::vector<int> excluded;
    int target;
  };
  const Goals none{{{-1, 0}, {-1, 0}}};
  // An open goal 1 is tried before goal 0. Without a usable goal the order is overlay, obstacle,
  // collectible, bean, special. A goal of 101 also accepts 103 but not 111. An open goal of 90
  // looks down the column below the moon instead: empty cells, specials and excluded cells are
  // passed over, an obstacle is taken, and a hole ends the search, so the choice falls back to the
  // usual order. Kind 100 and empty cells are no target, and -1 means none was found.
  const Case cases[] = {
      {"GoalPiecesBeforeOverlaysAndObstacles",
       withCells({{3, "1c1"}, {5, "101"}, {70, "4"}}),
       Goals{{{4, 5}, {-1, 0}}},
       Counts{0, 0},
       {},
       70},
      {"MetGoalAttractsNothing",
       withCells({{3, "1c1"}, {5, "101"}, {70, "4"}}),
       Goals{{{4, 5}, {-1, 0}}},
       Counts{5, 0},
       {},
       3},
      {"GoalOneBeforeGoalZero",
       withCells({{10, "4"}, {70, "9"}}),
       Goals{{{4, 5}, {9, 2}}},
       Counts{0, 0},
       {},
       70},
      {"GoalOneMetFallsBackToGoalZero",
       withCells({{10, "4"}, {70, "9"}}),
       Goals{{{4, 5}, {9, 2}}},
       Counts{0, 2},
       {},
       10},
      {"ObstacleGoalCountsThreeKinds",
       withCells({{3, "1c1"}, {60, "103"}}),
       Goals{{{101, 4}, {-1, 0}}},
       Counts{0, 0},
       {},
       60},
      {"ObstacleGoalStopsAtItsFamily",
       withCells({{3, "1c1"}, {60, "111"}}),
       Goals{{{101, 4}, {-1, 0}}},
       Counts{0, 0},
       {},
       3},
      {"OverlayBeforeObstacle", withCells({{70, "101"}, {71, "2j1"}}), none, Counts{0, 0}, {}, 71},
      {"ObstacleBeforeCollectible", withCells({{70, "9"}, {71, "102"}}), none, Counts{0, 0}, {}, 71},
      {"CollectibleBeforeBean", withCells({{70, "9"}}), none, Counts{0, 0}, {}, 70},
      {"FirstBeanInOrder", filled("1"), none, Counts{0, 0}, {}, 0},
      {"SpecialsLast", filled("30"), none, Counts{0, 0}, {}, 0},
      {"KindHundredAndEmptyNever", filled("100"), none, Counts{0, 0}, {}, -1},
      {"EmptyBoard", filled("."), none, Counts{0, 0}, {}, -1},
      {"ExcludedCellsNever", withCells({{70, "9"}, {71, "9"}}), none, Counts{0, 0}, {70}, 71},
      {"MoonPathTakesTheFirstPieceBelow",
       withCells({{4, "90"}, {13, "."}, {22, "20"}, {31, "10"}}),
       Goals{{{-1, 0}, {90, 2}}},
       Counts{0, 0},
       {},
       40},
      {"MoonPathSkipsExcludedCells",
       withCells({{4, "90"}}),
       Goals{{{-1, 0}, {90, 2}}},
       Counts{0, 0},
       {13},
       22},
      {"MoonPathTakesObstacles",
       withCells({{4, "90"}, {13, "101"}}),
       Goals{{{-1, 0}, {90, 2}}},
       Counts{0, 0},
       {},
       13},
      {"MoonPathEndsAtAHole",
       withCells({{4, "90"}, {13, "#"}, {70, "9"}}),
       Goals{{{-1, 0}, {90, 2}}},
       Counts{0, 0},
       {},
       70},
      {"MoonGoalMetUsesGoalZero",
       withCells({{4, "90"}, {70, "3"}}),
       Goals{{{3, 2}, {90, 2}}},
       Counts{0, 2},
       {},
       70},
      {"MoonPathWithoutAMoon", withCells({{70, "9"}}), Goals{{{-1, 0}, {90, 2}}}, Counts{0, 0}, {}, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    use(c.board);
    EXPECT_EQ(Rules::advanceGrid(*model, model->getBlocks(false), c.excluded, c.goals, c.counts), c.target);
  }
}

TEST_F(Specials, AirplaneTargetIsRandomAmongEquals) {
  use(withCells({{3, "9"}, {50, "9"}, {77, "9"}}));
  const GoalRules::Goals none{{{-1, 0}, {-1, 0}}};
  std::set<int> seen;
  // If the pick is even, 60 draws miss one of the three cells about once in ten billion runs.
  // Beans differ from these equals: the full board of kind 1 above expects cell 0.
  for (int i = 0; i < 60; ++i) seen.insert(Rules::advanceGrid(*model, false, {}, none, {0, 0}));
  EXPECT_EQ(seen, (std::set<int>{3, 50, 77}));
}

TEST_F(Specials, ColourBombColour) {
  struct Case {
    const char* name;
    std::string board;
    int maxTile;
    int colour;
  };
  // With the list form the first piece that fits wins: 30 and 9 are passed over and the 4 at cell
  // 2 beats all the later 1s. A kind equal to maxTile still counts, and 0 is the answer when no
  // bean is left.
  const Case cases[] = {
      {"FirstPieceInOrder", withCells({{0, "30"}, {1, "9"}, {2, "4"}}), 5, 4},
      {"MaxTileIsInclusive", withCells({{0, "6"}}), 6, 6},
      {"KindsAboveMaxTileNever", withCells({{0, "6"}, {1, "6"}}), 5, 1},
      {"NoBeanFallsBackToZero", filled("9"), 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rules::targetColour(board(c.board), c.maxTile), c.colour);
  }
  std::vector<BlockStruct> few = board(filled("."));
  few[10].color = 3;
  few[20].color = 2;
  few[30].color = 1;
  // Kind 9 lies above the maximum of 3 set below, so it must never turn up among the colours seen.
  few[40].color = 9;
  model->setBlocks(few);
  model->setMaxTile(3);
  std::set<int> seen;
  // This form reads the board and the highest kind from the model and varies between calls, so
  // setMaxTile has to come before it.
  for (int i = 0; i < 60; ++i) seen.insert(Rules::targetColour(*model, false));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

}  // namespace
