// The hint search: which moves exist, how they are weighed, how ties split.
#include <map>

#include "BoardTestSupport.h"

namespace {

using Hints = BoardTest;

// The drawn rows on top, empty rows below them.
std::string topRow(const std::string& rows) {
  // Closes the last drawn row first, because rows are counted by their newlines: one unterminated
  // row becomes count 1 and gets eight empty rows below it. An empty string counts 0 and becomes
  // nine empty rows.
  std::string out = rows;
  if (!out.empty() && out.back() != '\n') out += "\n";
  int count = 0;
  for (char c : out) count += c == '\n';
  for (; count < 9; ++count) out += ". . . . . . . . .\n";
  return out;
}

// A HintStruct reads as the moving cell, the direction, the cells it matches and the weight.
// Without a move the cell is -1 and the weight 0, on a full board as well as on an empty one.
TEST_F(Hints, ABoardWithoutMovesGivesTheNoMoveResult) {
  use(noMoveBoard());
  EXPECT_EQ(model->getHints(model->getBlocks(), false), (HintStruct{-1, 0, {}, 0}));
  EXPECT_EQ(model->getHints(model->getBlocks(), true), (HintStruct{-1, 0, {}, 0}));
  use(filled("."));
  EXPECT_EQ(model->getHints(model->getBlocks(), false), (HintStruct{-1, 0, {}, 0}));
}

// Cells are numbered row by row, nine to a row, and directions 1 to 4 are up, down, left and
// right. The weight leaves out the moving piece itself. In "four", cell 11 goes up into the gap at
// 2 and joins 3, 1 and 0 for weight 3, beating cell 3 going left, which joins only 1 and 0. In
// "square", cell 19 goes up to 10 and closes the block 0, 1, 9, 10.
TEST_F(Hints, SwapsWeighTheCellsTheyMatch) {
  struct Case {
    const char* name;
    std::string rows;
    HintStruct best;
  };
  const Case cases[] = {
      {"three", topRow("1 1 . 1 . . . . ."), {3, 3, {1, 0}, 2}},
      {"four", topRow("1 1 . 1 . . . . .\n. . 1 . . . . . ."), {11, 1, {3, 1, 0}, 3}},
      {"five", topRow("1 1 . 1 1 . . . .\n. . 1 . . . . . ."), {11, 1, {3, 4, 1, 0}, 4}},
      {"square", topRow("1 1 . . . . . . .\n1 . . . . . . . .\n. 1 . . . . . . ."), {19, 1, {0, 9, 1}, 3}},
      {"column", topRow(". . . . . . . . 4\n. . . . . . . . 4\n. . . . . . . 4 ."), {25, 4, {17, 8}, 2}},
      {"beside a moon piece", topRow("1 1 90 1 . . . . ."), {3, 3, {1, 0}, 2}},
  };
  for (const Case& c : cases) {
    use(c.rows);
    EXPECT_EQ(model->getHints(model->getBlocks(), false), c.best) << c.name;
  }
}

TEST_F(Hints, TheHeaviestMoveAlwaysWins) {
  use("1 1 . 1 . . . . .\n"
      ". . 1 . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      "2 2 . 2 2 . . . .\n"
      ". . 2 . . . . . .\n");
  // Cell 74 going up to 65 joins two beans on either side for weight 4, against 3 for cell 11 in
  // the top rows. The search is repeated because one call could land on the right move by luck.
  for (int i = 0; i < 50; ++i) {
    const HintStruct hint = model->getHints(model->getBlocks(), false);
    EXPECT_EQ(hint.grid, 74);
    EXPECT_EQ(hint.count, 4u);
  }
}

TEST_F(Hints, EqualMovesSplitEvenly) {
  use("1 1 . 1 . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . 2 . 2 2\n");
  std::map<int, int> picked;
  // Two moves of weight 2 exist: cell 3 going left and cell 77 going right. With 600 even draws
  // the spread is about 12 around 300, so a tolerance of 60 lets chance through and still catches
  // a skewed pick.
  const int calls = 600;
  for (int i = 0; i < calls; ++i) picked[model->getHints(model->getBlocks(), false).grid]++;
  // Checked before the lookups below, since operator[] would add an absent key with 0.
  ASSERT_EQ(picked.size(), 2u);
  EXPECT_NEAR(picked[3], calls / 2, 60);
  EXPECT_NEAR(picked[77], calls / 2, 60);
}

TEST_F(Hints, StopBarsAndOverlaysRemoveSwaps) {
  struct Case {
    const char* name;
    const char* row;
    int barCell;
    MovePosition barSide;
  };
  const Case cases[] = {
      {"bar on the mover's side", "1 1 . 1 . . . . .", 3, MovePositionLeft},
      {"bar on the neighbour's side", "1 1 . 1 . . . . .", 2, MovePositionRight},
      {"chained mover", "1 1 . 1c . . . . .", -1, MovePositionUp},
      {"frozen mover", "1 1 . 1f2 . . . . .", -1, MovePositionUp},
      {"jelly partner", "1 1 5j 1 . . . . .", -1, MovePositionUp},
      {"obstacle partner", "1 1 101 1 . . . . .", -1, MovePositionUp},
  };
  for (const Case& c : cases) {
    // Drops the bar set by the case before, which would otherwise block the swap of cells 3 and 2
    // in later cases too and let them pass for the wrong reason.
    frames->resetLevel();
    use(topRow(c.row));
    if (c.barCell >= 0) frames->setStopBar(c.barCell, c.barSide, true);
    EXPECT_EQ(model->getHints(model->getBlocks(), false).grid, -1) << c.name;
  }
  // A bar on another side changes nothing.
  frames->resetLevel();
  use(topRow("1 1 . 1 . . . . ."));
  frames->setStopBar(3, MovePositionDown, true);
  EXPECT_EQ(model->getHints(model->getBlocks(), false).grid, 3);
}

// Directions and weights of a special piece's candidates, in order.
std::vector<std::pair<int, uint64_t>> moves(const std::vector<HintStruct>& hints) {
  std::vector<std::pair<int, uint64_t>> out;
  for (const HintStruct& hint : hints) out.push_back({hint.direction, hint.count});
  return out;
}

using Moves = std::vector<std::pair<int, uint64_t>>;

std::string withKinds(std::string rows, const std::map<int, std::string>& kinds) {
  // Replaces cell codes of a drawn board (one or two characters each).
  std::vector<std::string> codes;
  // A code is stored only when a space or newline follows it, so the drawn rows must end with one
  // or the last cell is lost. Runs of blanks add no empty codes.
  std::string code;
  for (char c : rows) {
    if (c == ' ' || c == '\n') {
      if (!code.empty()) codes.push_back(code);
      code.clear();
    } else {
      code += c;
    }
  }
  // Keys are cell numbers and are not range-checked: each must be below the number of codes read,
  // 81 for a full board.
  for (const auto& [cell, kind] : kinds) codes[cell] = kind;
  std::string out;
  for (size_t i = 0; i < codes.size(); ++i) out += codes[i] + (i % 9 == 8 ? "\n" : " ");
  return out;
}

TEST_F(Hints, LinePiecesWeighTheirLines) {
  // Candidates come in the order in place (5), up, left, down, right. Next to another line piece a
  // direction appears twice: piece 40 going right is listed once at 9 and once at 18, twice a line
  // of nine cells. The board-wide search then reports the 18.
  use(withKinds(noMoveBoard(), {{40, "10"}, {41, "11"}}));
  EXPECT_EQ(moves(model->getHintSp4(model->getBlocks(), model->getBlock(40, false))),
            (Moves{{5, 9}, {1, 9}, {3, 9}, {2, 9}, {4, 9}, {4, 18}}));
  EXPECT_EQ(moves(model->getHintSp4(model->getBlocks(), model->getBlock(41, false))),
            (Moves{{5, 9}, {1, 9}, {3, 9}, {3, 18}, {2, 9}, {4, 9}}));
  const HintStruct inPlace = model->getHintSp4(model->getBlocks(), model->getBlock(40, false)).front();
  EXPECT_EQ(inPlace.grids, std::vector<int>{40});
  EXPECT_EQ(model->getHints(model->getBlocks(), false).count, 18u);
}

TEST_F(Hints, NoSpecialPiecePartnersAMoonPieceOrAnEmptyCell) {
  use(withKinds(filled("."), {{40, "10"}, {31, "2"}, {39, "2"}, {41, "90"}, {49, "2c"}}));
  // up, left; down is chained, right is the moon piece; in place stays.
  EXPECT_EQ(moves(model->getHintSp4(model->getBlocks(), model->getBlock(40, false))),
            (Moves{{5, 9}, {1, 9}, {3, 9}}));
  use(withKinds(filled("."), {{40, "50"}, {41, "90"}}));
  // A colour bomb has no in-place candidate either, so with only a moon piece and empty cells
  // around it the list is empty.
  EXPECT_TRUE(model->getHintSp5(model->getBlocks(), model->getBlock(40, false)).empty());
}

TEST_F(Hints, AirplanesAndBombsWeighWhatTheyReach) {
  struct Case {
    const char* name;
    int cell;
    const char* kind;
    uint64_t inPlace;
  };
  // An airplane weighs one more than the number of its side neighbours on the board: 3 in a
  // corner, 5 in the middle. A bomb reaches a 5 by 5 square without its four corners and does not
  // count itself: 21 - 1 = 20 in the middle. At cell 0 the square is cut to 3 by 3, less one
  // corner and the bomb, which gives 7; around cell 10 it is 16 - 1 - 1 = 14.
  const Case cases[] = {
      {"airplane in a corner", 0, "20", 3},      {"airplane in the middle", 40, "20", 5},
      {"airplane on an edge", 4, "20", 4},       {"bomb in the middle", 40, "30", 20},
      {"bomb in a corner", 0, "30", 7},          {"bomb on an edge", 4, "30", 12},
      {"bomb next to the corner", 10, "30", 14},
  };
  for (const Case& c : cases) {
    use(withKinds(noMoveBoard(), {{c.cell, c.kind}}));
    const BlockStruct piece = model->getBlock(c.cell, false);
    const std::vector<HintStruct> hints = std::string(c.kind) == "20"
                                              ? model->getHintSpAirPlane(model->getBlocks(), piece)
                                              : model->getHintSpBom(model->getBlocks(), piece);
    ASSERT_FALSE(hints.empty()) << c.name;
    EXPECT_EQ(hints.front().direction, 5) << c.name;
    EXPECT_EQ(hints.front().count, c.inPlace) << c.name;
    EXPECT_EQ(hints.front().grids, std::vector<int>{c.cell}) << c.name;
  }
  // Holes shrink a blast: the bomb only counts cells it can reach.
  std::vector<BlockStruct> cells = board(withKinds(noMoveBoard(), {{40, "30"}, {41, "#"}, {31, "#"}}));
  model->setBlocks(cells);
  // Lost: 41 and 31, and the cells reached only through them (21, 22, 23
  // above, 33, 42, 51 to the right).
  EXPECT_EQ(model->getHintSpBom(model->getBlocks(), model->getBlock(40, false)).front().count, 12u);
}

TEST_F(Hints, BombsMovedOntoNeighboursWeighTheTargetsBlast) {
  use(withKinds(noMoveBoard(), {{40, "30"}, {41, "30"}}));
  const std::vector<HintStruct> hints = model->getHintSpBom(model->getBlocks(), model->getBlock(40, false));
  // Stops the test before the fixed indices below are used: 0 is in place, 1 is up and 4 is right.
  ASSERT_EQ(hints.size(), 5u);
  EXPECT_EQ(hints[0].count, 20u);  // in place
  EXPECT_EQ(hints[1].count, 20u);  // up: the blast around 31
  EXPECT_EQ(hints[1].grids, (std::vector<int>{40, 31}));
  EXPECT_EQ(hints[4].direction, 4);  // onto the other bomb: the big blast around 41
  EXPECT_EQ(hints[4].count, 36u);
}

TEST_F(Hints, ColourBombsWeighWhatTheirPartnerClears) {
  struct Case {
    const char* name;
    std::string rows;
    uint64_t weight;
  };
  // The other cells are empty, so the only beans are the partner at 41 and the nine of the top
  // row. The weight of 10 counts the partner but not the colour bomb.
  std::string tenBeans = withKinds(filled("."), {{40, "50"},
                                                 {41, "2"},
                                                 {0, "2"},
                                                 {1, "2"},
                                                 {2, "2"},
                                                 {3, "2"},
                                                 {4, "2"},
                                                 {5, "2"},
                                                 {6, "2"},
                                                 {7, "2"},
                                                 {8, "2"}});
  const Case cases[] = {
      {"ten beans of its partner's kind", tenBeans, 10},
      {"a line piece", withKinds(noMoveBoard(), {{40, "50"}, {41, "10"}}), 79},
      {"an airplane", withKinds(noMoveBoard(), {{40, "50"}, {41, "20"}}), 78},
      {"a bomb", withKinds(noMoveBoard(), {{40, "50"}, {41, "30"}}), 80},
      {"another colour bomb", withKinds(noMoveBoard(), {{40, "50"}, {41, "50"}}), 81},
  };
  for (const Case& c : cases) {
    use(c.rows);
    const std::vector<HintStruct> hints = model->getHintSp5(model->getBlocks(), model->getBlock(40, false));
    // Keeps the loop from passing when no candidate points right, since the weight is checked only
    // for direction 4.
    bool found = false;
    for (const HintStruct& hint : hints) {
      EXPECT_NE(hint.direction, 5) << "a colour bomb never goes off in place";
      if (hint.direction == 4) {
        found = true;
        EXPECT_EQ(hint.count, c.weight) << c.name;
        EXPECT_EQ(hint.grids, (std::vector<int>{40, 41})) << c.name;
      }
    }
    EXPECT_TRUE(found) << c.name;
  }
}

TEST_F(Hints, TheSearchLeavesTheModelAlone) {
  use(withKinds(noMoveBoard(), {{40, "50"}, {20, "30"}}));
  // These are copies, so they keep the state from before the search.
  const std::vector<BlockStruct> player = model->getBlocks();
  const std::vector<BlockStruct> rival = model->getBlocks(true);
  model->getHints(player, false);
  model->getHints(rival, true);
  EXPECT_EQ(model->getBlocks(), player);
  EXPECT_EQ(model->getBlocks(true), rival);
}

}  // namespace
