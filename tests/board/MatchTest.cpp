// Match finding, the special piece each shape earns, and the swap test.
#include "BoardTestSupport.h"

namespace {

using Matches = BoardTest;

// The result lists the starting cell first, then the cells to its right going outwards, then those
// to its left: from cell 1 that gives 1, 2, 0. The order depends on the start, so checks that care
// just about the set sort first.
TEST_F(Matches, RunsStartFromTheirOwnCellAndListNearestFirst) {
  use("2 2 2 . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n");
  const std::vector<BlockStruct> cells = model->getBlocks();
  EXPECT_EQ(model->getMatchSingle(cells, cells[0]), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(model->getMatchSingle(cells, cells[1]), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(model->getMatchSingle(cells, cells[2]), (std::vector<int>{2, 1, 0}));
  EXPECT_TRUE(model->getMatchSingle(cells, cells[3]).empty());
}

TEST_F(Matches, SquaresAreFoundFromEachCorner) {
  use("2 2 . . . . . . .\n"
      "2 2 . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n");
  const std::vector<BlockStruct> cells = model->getBlocks();
  // From corner 0 a lone square lists the opposite corner first and the starting cell last, unlike
  // a run. The other corners are compared sorted, so their order is not pinned here.
  EXPECT_EQ(model->getMatchSingle(cells, cells[0]), (std::vector<int>{10, 1, 9, 0}));
  for (int corner : {1, 9, 10})
    EXPECT_EQ(sorted(model->getMatchSingle(cells, cells[corner])), (std::vector<int>{0, 1, 9, 10}));

  use("2 2 2 . . . . . .\n"
      "2 2 . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n");
  const std::vector<BlockStruct> plus = model->getBlocks();
  // Cell 0 has both a run (0, 1, 2) and a square. The run comes first and the square adds just its
  // missing cells, 10 and 9, so no cell appears twice.
  EXPECT_EQ(model->getMatchSingle(plus, plus[0]), (std::vector<int>{0, 1, 2, 10, 9}));
}

// Each shape, drawn with kind 3 among empty cells, with the group that
// getMatch finds from one of its cells and the special piece it earns.
struct Shape {
  // Also becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* rows;
  int from;
  // Must be in ascending order, because the result of getMatch is compared with it unsorted.
  std::vector<int> group;
  // The kind getNewBlockColor gives, or -1 when the group earns no special piece.
  int special;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Shape's namespace;
// without it a failure prints raw bytes.
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

class ShapeTable : public BoardTest, public testing::WithParamInterface<Shape> {};

TEST_P(ShapeTable, EarnsItsSpecialPiece) {
  const Shape& shape = GetParam();
  use(shape.rows);
  // The search starts at one cell but must return the whole shape. For LShape, cell 30 lies on the
  // run 28 to 30, and 10 and 19 are reached just through the column that crosses it at 28.
  const std::vector<int> group = model->getMatch(false, model->getBlock(shape.from, false));
  EXPECT_EQ(group, shape.group);
  EXPECT_EQ(model->getNewBlockColor(group), shape.special);
  EXPECT_EQ(sorted(model->getMatches(model->getBlocks())), shape.group);
}

// Direction matters for four in a line (10 across, 11 down) but not for five (50 either way).
// LongL is four cells across and three down and earns 30, so crossing runs win over a run of four.
const Shape kShapes[] = {
    {"RunOfThreeAcross",
     ". . . . . . . . .\n. 3 3 3 . . . . .\n"
     ". . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . "
     ". . . . .\n. . . . . . . . .\n",
     10,
     {10, 11, 12},
     -1},
    {"RunOfThreeDown",
     ". 3 . . . . . . .\n. 3 . . . . . . .\n. 3 . . . . . . .\n"
     ". . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . "
     ". . . . .\n",
     19,
     {1, 10, 19},
     -1},
    {"RunOfFourAcross",
     ". . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n"
     ". . . . . 3 3 3 3\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n",
     41,
     {41, 42, 43, 44},
     10},
    {"RunOfFourDown",
     ". . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n"
     ". . . . . . . . 3\n. . . . . . . . 3\n. . . . . . . . 3\n. . . . . . . . 3\n. . . . . . . . .\n",
     62,
     {44, 53, 62, 71},
     11},
    {"RunOfFiveAcross",
     ". . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n"
     ". . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n3 3 3 3 3 . . . .\n",
     72,
     {72, 73, 74, 75, 76},
     50},
    {"RunOfFiveDown",
     "3 . . . . . . . .\n3 . . . . . . . .\n3 . . . . . . . .\n3 . . . . . . . .\n"
     "3 . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n",
     0,
     {0, 9, 18, 27, 36},
     50},
    {"Square",
     ". . . . . . . . .\n. . . . . . . . .\n. . . . 3 3 . . .\n. . . . 3 3 . . .\n"
     ". . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n",
     31,
     {22, 23, 31, 32},
     20},
    {"SquarePlusOne",
     ". . . . . . . . .\n. . . . . . . . .\n. . . . 3 3 3 . .\n. . . . 3 3 . . .\n"
     ". . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n",
     24,
     {22, 23, 24, 31, 32},
     20},
    {"LShape",
     ". . . . . . . . .\n. 3 . . . . . . .\n. 3 . . . . . . .\n. 3 3 3 . . . . .\n"
     ". . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n",
     30,
     {10, 19, 28, 29, 30},
     30},
    {"TShape",
     ". . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n"
     ". . . . . . . . .\n. . . . . . . . .\n. . 3 3 3 . . . .\n. . . 3 . . . . .\n. . . 3 . . . . .\n",
     75,
     {56, 57, 58, 66, 75},
     30},
    {"PlusShape",
     ". . . . . . . . .\n. . . . 3 . . . .\n. . . 3 3 3 . . .\n. . . . 3 . . . .\n"
     ". . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n",
     13,
     {13, 21, 22, 23, 31},
     30},
    {"LongL",
     "3 3 3 3 . . . . .\n3 . . . . . . . .\n3 . . . . . . . .\n. . . . . . . . .\n"
     ". . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n",
     3,
     {0, 1, 2, 3, 9, 18},
     30},
};

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTable, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& info) {
                           return std::string(info.param.name);
                         });

// The kind follows from how many rows and columns the cells touch, together with the number of
// cells. {0, 1, 2, 12} and {0, 1, 2, 3, 9} both touch four columns and two rows, but the first has
// four cells and earns nothing, while the second has five and earns 10.
TEST_F(Matches, SpecialKindFollowsTheCellsSpread) {
  struct Case {
    std::vector<int> cells;
    int special;
  };
  const Case cases[] = {
      {{0, 1, 2}, -1},
      {{0, 9, 18, 27}, 11},
      {{0, 1, 2, 3}, 10},
      {{0, 1, 9, 10}, 20},
      {{0, 1, 2, 12}, -1},       // four cells of no shape
      {{0, 9, 18, 27, 36}, 50},  // five rows
      {{0, 1, 2, 3, 4}, 50},     // five columns
      {{0, 1, 2, 10, 19}, 30},   // three rows, three columns
      {{0, 9, 18, 27, 1}, 11},   // four rows, two columns
      {{0, 1, 2, 3, 9}, 10},     // four columns, two rows
      {{0, 1, 9, 10, 2}, 20},    // a square with one more
      {{0, 1, 9, 10, 18, 19}, 20},
      {{}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(model->getNewBlockColor(c.cells), c.special) << testing::PrintToString(c.cells);
}

TEST_F(Matches, HolesAndOtherKindsEndRuns) {
  use("4 4 # 4 4 . . . .\n"
      "4 4 5 4 4 . . . .\n"
      ". . . . . . . . .\n"
      "4 . 4 4 . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n");
  // Only the two squares match; no run crosses the hole or the 5.
  EXPECT_EQ(sorted(model->getMatches(model->getBlocks())), (std::vector<int>{0, 1, 3, 4, 9, 10, 12, 13}));
  // Cell 27 has two more fours in its row, at 29 and 30, but the empty cell 28 cuts it off.
  EXPECT_TRUE(model->getMatch(false, model->getBlock(27, false)).empty());
}

TEST_F(Matches, OverlaidPiecesJoinButNeverStart) {
  use(". . . . . . . . .\n"
      "6 6c 6 . . . . . .\n"
      ". . . . . . . . .\n"
      ". 1f2 . . . . . . .\n"
      ". 1 . . . . . . .\n"
      ". 1 . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n");
  const std::vector<BlockStruct> cells = model->getBlocks();
  // The overlaid piece at 10 counts as part of the run from 9 or from 11, although a search from
  // 10 itself finds nothing.
  EXPECT_EQ(model->getMatchSingle(cells, cells[9]), (std::vector<int>{9, 10, 11}));
  EXPECT_EQ(model->getMatchSingle(cells, cells[11]), (std::vector<int>{11, 10, 9}));
  EXPECT_TRUE(model->getMatchSingle(cells, cells[10]).empty());
  EXPECT_TRUE(model->getMatch(false, cells[10]).empty());
  EXPECT_EQ(model->getMatch(false, cells[46]), (std::vector<int>{28, 37, 46}));
  // The board-wide search still includes 10 and 28, because their free neighbours start the runs
  // that take them in.
  EXPECT_EQ(sorted(model->getMatches(cells)), (std::vector<int>{9, 10, 11, 28, 37, 46}));
}

TEST_F(Matches, CaptivePiecesMatchOnTheBoardButStartNoGroup) {
  use(". . . . . . . . .\n"
      ". . . . . . . . .\n"
      "7 7 7 . . . . . .\n"
      ". . . . . . . . .\n"
      "7c 7 7 . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n");
  // Kind 7 shows up in getMatches but yields nothing from getMatch, so a cell in the matched set
  // does not always lead to a group.
  EXPECT_TRUE(model->getMatch(false, model->getBlock(18, false)).empty());
  EXPECT_TRUE(model->getMatch(false, model->getBlock(40, false)).empty());  // empty cell
  // The overlaid captive joins the free ones' run.
  EXPECT_EQ(sorted(model->getMatches(model->getBlocks())), (std::vector<int>{18, 19, 20, 36, 37, 38}));
}

TEST_F(Matches, KindsOutsideZeroToEightNeverMatch) {
  for (const char* kind : {"9", "10", "11", "12", "20", "30", "50", "63", "90", "101", "."}) {
    // Three equal codes side by side in the top-left corner, which would be a run for a bean such
    // as 2.
    std::string rows = std::string(kind) + " " + kind + " " + kind + " . . . . . .\n";
    for (int y = 1; y < 9; ++y) rows += ". . . . . . . . .\n";
    use(rows);
    EXPECT_TRUE(model->getMatches(model->getBlocks()).empty()) << kind;
    EXPECT_TRUE(model->getMatch(false, model->getBlock(0, false)).empty()) << kind;
  }
}

TEST_F(Matches, SwapsNeedAMatchSomewhereOrASpecialPiece) {
  // The %d marks are replaced as text below and never reach a formatter. They cover cells 30 to
  // 32.
  const std::string rows =
      "1 2 1 1 . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . %d %d %d . . .\n"
      ". . 8 . . . . . .\n"
      ". . . . . . . . .\n"
      "30 4 . . . . . . .\n"
      "6 0 . . . . . . .\n"
      "50 12 . . . . . . .\n";
  struct Case {
    int a, b;
    bool allowed;             // on a board without a match elsewhere
    // isMovingGrid judges the whole board after the swap, so a match already lying elsewhere
    // permits a swap that makes none itself.
    bool allowedBesideMatch;  // with a run of three elsewhere already
  };
  const Case cases[] = {
      {0, 1, true, true},                           // 1 moves right: 1 1 1
      {1, 0, true, true},    {1, 10, false, true},  // a bean and an empty cell: nothing new matches
      {54, 55, true, true},                         // a bomb goes with anything
      {72, 63, true, true},                         // so does a colour bomb
      {73, 64, false, true},                        // the cross piece is no special for the swap test
      {63, 64, false, true},
  };
  for (bool besideMatch : {false, true}) {
    std::string drawn = rows;
    // Eight is the length of the three marks with their spaces. The fill is either a run of three
    // or two fives kept apart by an empty cell.
    drawn.replace(drawn.find("%d %d %d"), 8, besideMatch ? "5 5 5" : "5 . 5");
    use(drawn);
    // The cases share one board, so isMovingGrid must not leave the pieces swapped: 0 with 1 is
    // tried and then 1 with 0, and the second would find no match if the first had stayed in
    // place.
    for (const Case& c : cases)
      EXPECT_EQ(model->isMovingGrid(c.a, c.b, false), besideMatch ? c.allowedBesideMatch : c.allowed)
          << c.a << " <-> " << c.b << (besideMatch ? " beside a match" : "");
  }
}

TEST_F(Matches, StopBarsRefuseSwapsEvenWhenTheyWouldMatch) {
  use("1 2 1 1 . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      "30 4 . . . . . . .\n"
      ". . . . . . . . .\n");
  // The first bar blocks a swap that would line up 1 1 1, the second a swap with a bomb, so a bar
  // overrides both reasons to allow a move.
  frames->setStopBar(0, MovePositionRight, true);
  frames->setStopBar(63, MovePositionRight, true);
  EXPECT_FALSE(model->isMovingGrid(0, 1, false));
  EXPECT_FALSE(model->isMovingGrid(1, 0, false));
  EXPECT_FALSE(model->isMovingGrid(63, 64, false));
  // The bomb can still go up to 54, since its bar is on the right side.
  EXPECT_TRUE(model->isMovingGrid(63, 54, false));
}

}  // namespace
