// The board model: defaults, geometry, piece-kind rules, boosters, positions.

#include "BoardTestSupport.h"
#include "board/BoardGeometry.h"
#include "board/PieceKinds.h"

namespace {

// `area` is public so that a test can change it after positions have been asked for. Its centre is
// (354.5, 768).
class FixedViewport : public BoardViewport {
 public:
  BoardRect area{0, 0, 709, 1536};
  BoardRect getVisibleArea() const override { return area; }
};

using BoardModel = BoardTest;

// The values set first differ from the defaults, so any that outlived the old instance would show.
// The fixture's pointer has to be fetched again, as destroyInstance() ends the object it pointed
// to.
TEST_F(BoardModel, StartsFromItsDefaultsAfterEveryDestruction) {
  model->setMaxTile(4);
  model->setBeganGrid(12);
  model->setUseBoostItem(7, true);
  model->setClearState(2);
  BlocksManager::destroyInstance();
  model = BlocksManager::getInstance();
  EXPECT_EQ(model->getRow(), 9);
  EXPECT_EQ(model->getCol(), 9);
  EXPECT_EQ(model->getMaxTile(), 6);
  EXPECT_EQ(model->getScore(), 0);
  EXPECT_EQ(model->getEScore(), 0);
  EXPECT_EQ(model->getBeganGrid(), -1);
  EXPECT_EQ(model->getMoveGrid(), -1);
  EXPECT_EQ(model->getUseItem(), -1);
  EXPECT_FALSE(model->getLockGrid());
  EXPECT_FLOAT_EQ(model->getSpeed(), 1.0f);
  EXPECT_FLOAT_EQ(model->getSpeedMag(), 1.0f);
  EXPECT_EQ(model->getClearState(), 0);
  EXPECT_EQ(model->getLoseState(), 0);
  EXPECT_FALSE(model->didUseBoostItem());
  EXPECT_TRUE(model->getBlocks().empty());
  EXPECT_TRUE(model->getBlocks(true).empty());
}

// Cells are numbered row by row, nine to a row, so 40 is row 4, column 4: right is +1, up is -9
// and down-right is +10. A side beyond the edge reads -1, as for the corners 8 and 72, and an
// invalid cell has eight of them.
TEST_F(BoardModel, NeighboursComeInFixedOrderAndSkipHolesWhenAsked) {
  use(filled("0"));
  // right, left, up, down, down-right, up-right, up-left, down-left
  EXPECT_EQ(model->getGridNo(8, true), (std::vector<int>{-1, 7, -1, 17, -1, -1, -1, 16}));
  EXPECT_EQ(model->getGridNo(40, true), (std::vector<int>{41, 39, 31, 49, 50, 32, 30, 48}));
  EXPECT_EQ(model->getGridNo(72, false), (std::vector<int>{73, -1, 63, -1, -1, 64, -1, -1}));
  EXPECT_EQ(model->getGridNo(-3, false), std::vector<int>(8, -1));

  std::vector<BlockStruct> cells = board(filled("0"));
  cells[41].type = -1;  // a hole right of 40
  model->setBlocks(cells);
  // With true a hole counts as no neighbour; with false only the geometry is asked, so 41 is still
  // named.
  EXPECT_EQ(model->getGridNo(40, true)[0], -1);
  EXPECT_EQ(model->getGridNo(40, false)[0], 41);
  EXPECT_FALSE(model->isEnableGrid(41));
  EXPECT_TRUE(model->isEnableGrid(40));
  EXPECT_FALSE(model->isEnableGrid(-1));
  EXPECT_FALSE(model->isEnableGrid(81));
}

// True means that the two are not orthogonal neighbours. The difference alone is not enough: 17
// and 18 differ by 1 but lie in different rows. 0 -> -9 passes as one step up, so the answer does
// not tell whether the cell exists.
TEST_F(BoardModel, TellsOrthogonalNeighbours) {
  struct Case {
    int a, b;
    bool invalid;
  };
  const Case cases[] = {
      {9, 8, true},    // 9 starts row 1, 8 ends row 0
      {9, 0, false},   // straight up
      {10, 12, true},  // two apart
      {10, 11, false}, {10, 19, false}, {17, 18, true}, {40, 50, true}, {0, -9, false},
  };
  for (const Case& c : cases) EXPECT_EQ(model->inValidGrid(c.a, c.b), c.invalid) << c.a << " -> " << c.b;
}

TEST_F(BoardModel, FindsColumnTopsAndTopCellsAcrossHoles) {
  use("# # # # # # # # #\n"
      "0 0 0 0 0 0 0 0 0\n"
      "0 0 0 0 0 0 0 0 0\n"
      "0 0 0 0 0 0 0 0 0\n"
      "0 0 0 0 0 0 0 0 0\n"
      "0 0 0 0 0 0 0 0 0\n"
      "0 0 0 0 0 0 0 0 0\n"
      "0 0 0 0 0 0 0 0 0\n"
      "0 0 0 0 0 0 0 0 0\n");
  // Row 0 is all holes, so column 3 begins one row down, at 3 + 9 = 12. Cell 13 lies in that same
  // row, 22 one row lower.
  EXPECT_EQ(model->getColTop(3), 12);
  EXPECT_TRUE(model->isTopGrid(13));
  EXPECT_FALSE(model->isTopGrid(22));
  EXPECT_TRUE(model->isTopGrid(-1));

  // One existing cell anywhere in row 0 makes row 1 no longer the top.
  std::vector<BlockStruct> cells = model->getBlocks();
  // isTopGrid() goes by the first row that has any cell, so now 2 passes although it is a hole
  // itself. getColTop() looks at one column: only column 8 changes, to 8.
  cells[8].type = 0;
  model->setBlocks(cells);
  EXPECT_FALSE(model->isTopGrid(13));
  EXPECT_TRUE(model->isTopGrid(2));
  EXPECT_EQ(model->getColTop(3), 12);
  EXPECT_EQ(model->getColTop(8), 8);
}

TEST_F(BoardModel, FindsTheCellAPieceDropsFrom) {
  std::vector<BlockStruct> cells = board(filled("1"));
  // The fields are cell, kind, overlay and overlay level. A chained piece cannot fall, so 40 has
  // to be fed from a diagonal: up-right (32) with false, up-left (30) with true. Cell 4 in row 0
  // has nothing above and gives itself.
  cells[31] = {31, 1, 1, 1};  // chained above 40
  model->setBlocks(cells);
  EXPECT_EQ(model->getMoveTopGrid(40, false, false), 32);
  EXPECT_EQ(model->getMoveTopGrid(40, true, false), 30);
  EXPECT_EQ(model->getMoveTopGrid(4, true, false), 4);

  // The flag only sets which side is preferred: with up-left blocked as well, the answer changes
  // to 32. Once 32 is chained too, nothing can drop in and the result is -1.
  cells[30] = {30, 101, 0, 0};  // an obstacle up-left
  model->setBlocks(cells);
  EXPECT_EQ(model->getMoveTopGrid(40, true, false), 32);
  cells[32] = {32, 1, 1, 1};
  model->setBlocks(cells);
  EXPECT_EQ(model->getMoveTopGrid(40, true, false), -1);
}

TEST_F(BoardModel, PlacesCellsOnScreenOnceAndCachesThem) {
  FixedViewport view;
  model->setViewport(&view);
  // The player's cells are 75 apart and the rival's 26. Cell 0 lies four columns left of and four
  // rows above cell 40, so 4 * 75 = 300 each way; cell 80 on the rival's board is 4 * 26 = 104
  // away. Larger y is higher up.
  const float cx = 709 / 2.0f, cy = 1536 / 2.0f;
  EXPECT_EQ(model->getPosition(40, false), (BoardPoint{cx, cy - 120}));
  EXPECT_EQ(model->getPosition(40, true), (BoardPoint{cx - 220, cy + 350}));
  EXPECT_EQ(model->getPosition(0, false), (BoardPoint{cx - 300, cy - 120 + 300}));
  EXPECT_EQ(model->getPosition(80, true), (BoardPoint{cx + 104 - 220, cy - 120 - 104 + 470}));
  // -1 is placed as row -1, column -1, one step outside cell 0: 5 * 75 = 375.
  EXPECT_EQ(model->getPosition(-1, false), (BoardPoint{cx - 375, cy - 120 + 375}));
  // Cell 40 was asked for before, so its position must not follow the new area.
  view.area = {100, 100, 10, 10};
  EXPECT_EQ(model->getPosition(40, false), (BoardPoint{cx, cy - 120}));
  // The view is local to this test, so the model must not keep a pointer to it.
  model->setViewport(nullptr);
}

TEST_F(BoardModel, JudgesPieceKinds) {
  struct Case {
    BlockStruct cell;
    bool special, canMove, canRemove, falls;
  };
  // Moving, removing and falling are judged apart: a frozen piece can neither be moved nor removed
  // but still falls, and an overlay level above 0 blocks removal even without a chain.
  const Case cases[] = {
      {{4, 3, 0, 0}, false, true, true, true},
      {{4, -1, 0, 0}, false, true, true, true},    // an empty cell can take a piece
      {{4, 3, 0, 1}, false, true, false, true},    // overlay level left
      {{4, 3, 1, 1}, false, false, false, false},  // chain
      {{4, 3, 2, 1}, false, false, false, true},   // frozen still falls
      {{4, 3, 3, 1}, false, false, false, false},  // jelly
      {{4, 10, 0, 0}, true, true, true, true},
      {{4, 11, 0, 0}, true, true, true, true},
      {{4, 12, 0, 0}, false, true, true, true},  // the cross is no special here
      {{4, 20, 0, 0}, true, true, true, true},
      {{4, 30, 0, 0}, true, true, true, true},
      {{4, 50, 0, 0}, true, true, true, true},
      {{4, 99, 0, 0}, false, true, true, true},
      {{4, 90, 0, 0}, false, true, true, true},
      {{-1, 3, 0, 0}, false, true, true, false},   // no cell
      {{4, -1, -1, 0}, false, true, true, false},  // a hole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.cell.color << " type " << c.cell.type);
    EXPECT_EQ(model->isSpBlock(c.cell), c.special);
    EXPECT_EQ(model->canMoveBlock(c.cell), c.canMove);
    EXPECT_EQ(model->canRemoveBlock(c.cell), c.canRemove);
    EXPECT_EQ(model->isDownBlock(c.cell), c.falls);
  }
  // No kind from 100 to 129 can be moved or removed by the player's rules; the seven listed here
  // also stay in place when others fall.
  for (int kind = 100; kind <= 129; ++kind) {
    const bool fixed =
        kind == 101 || kind == 102 || kind == 103 || kind == 111 || kind == 112 || kind == 121 || kind == 122;
    EXPECT_EQ(model->isDownBlock({4, kind, 0, 0}), !fixed) << kind;
    EXPECT_FALSE(model->canMoveBlock({4, kind, 0, 0}));
    EXPECT_FALSE(model->canRemoveBlock({4, kind, 0, 0}));
  }
}

TEST_F(BoardModel, SwapsAndRecoloursCellsByIndex) {
  std::vector<BlockStruct> cells = board(filled("0"));
  cells[3] = {3, 5, 2, 1};
  cells[4] = {4, 1, 0, 0};
  cells[5] = {5, 103, 0, 0};
  cells[6] = {6, PieceKind::kMoon, 0, 0};
  model->setBlocks(cells);
  // The contents change places while each entry keeps its own cell number: what was {3, 5, 2, 1}
  // is now found as {4, 5, 2, 1}. Swapping a cell with itself changes nothing.
  model->changeGrid(3, 4, false);
  EXPECT_EQ(model->getBlock(4, false), (BlockStruct{4, 5, 2, 1}));
  EXPECT_EQ(model->getBlock(3, false), (BlockStruct{3, 1, 0, 0}));
  model->changeGrid(3, 3, false);
  EXPECT_EQ(model->getBlock(3, false), (BlockStruct{3, 1, 0, 0}));
  model->changeGrid(3, 99, false);  // a cell the board lacks
  EXPECT_EQ(model->getBlock(99, false), (BlockStruct{99, 1, 0, 0}));
  // Brings the piece back from 99, so that cell 3 exists for the recolouring below.
  model->changeGrid(99, 3, false);

  model->changeColor(4, 2, false);   // overlaid: keeps its kind
  model->changeColor(5, 2, false);   // obstacle: keeps its kind
  model->changeColor(6, 30, false);  // a moon: keeps its kind (an airplane carrying a bomb onto it)
  model->changeColor(3, 2, false);
  EXPECT_EQ(model->getBlock(4, false).color, 5);
  EXPECT_EQ(model->getBlock(5, false).color, 103);
  EXPECT_EQ(model->getBlock(6, false).color, PieceKind::kMoon);
  EXPECT_EQ(model->getBlock(3, false).color, 2);
  // An unknown cell gives an entry of -1 values rather than an error.
  EXPECT_EQ(model->getBlock(200, false), (BlockStruct{-1, -1, -1, 0}));

  // The rival's board is separate once copied.
  model->cpBlockToEblock();
  model->changeColor(3, 4, true);
  EXPECT_EQ(model->getBlock(3, true).color, 4);
  EXPECT_EQ(model->getBlock(3, false).color, 2);
  // Clears the player's board only; the rival's copy keeps its 81 cells.
  model->reset();
  EXPECT_TRUE(model->getBlocks().empty());
  EXPECT_EQ(model->getBlocks(true).size(), 81u);
}

// Swaps between cells, existing or not, keep the layout that neighbour
// queries read in step with the cells: a cell exists where an entry with an
// overlay (no hole) names it.
TEST_F(BoardModel, SwapsKeepTheLayoutInStep) {
  std::vector<BlockStruct> cells = board(filled("0"));
  cells[10].type = Overlay::kNoCell;
  cells[20].type = Overlay::kNoCell;
  model->setBlocks(cells);
  // The order matters, as each swap works on the result of the last: the hole from 10 goes to 11,
  // 12 and 13, and 20's hole moves to 10. The pairs with 99 take an entry off the board and bring
  // one back.
  const std::pair<int, int> swaps[] = {{40, 41}, {10, 11}, {11, 12}, {20, 10},
                                       {12, 13}, {13, 99}, {99, 5},  {0, 1}};
  for (const auto& [a, b] : swaps) {
    model->getGridNo(a, true);  // the layout is read before each swap
    model->changeGrid(a, b, false);
    // 100 slots, because the swaps use cell 99 besides the board's 0 to 80.
    std::vector<bool> exists(100, false);
    for (const BlockStruct& cell : model->getBlocks())
      if (cell.grid >= 0 && cell.grid < 100 && cell.type >= Overlay::kNone) exists[cell.grid] = true;
    for (int g = 0; g < 81; ++g) {
      // The expected list is built from plain geometry and the current cells, not from the model's
      // layout. An answer left over from before the swap would differ from it.
      std::array<int, 8> expected = BoardGeometry::neighbours(g, 9, 9);
      for (int& n : expected)
        if (n >= 0 && !exists[n]) n = -1;
      EXPECT_EQ(model->getGridNo(g, true), std::vector<int>(expected.begin(), expected.end()))
          << a << "-" << b << " at " << g;
      EXPECT_EQ(model->isEnableGrid(g), exists[g]) << a << "-" << b << " at " << g;
    }
  }
}

TEST_F(BoardModel, RemembersBoosterChoices) {
  EXPECT_FALSE(model->getUseBoostItem(5));
  model->setUseBoostItem(7, true);
  EXPECT_TRUE(model->didUseBoostItem());
  // The answer follows the current choices: taking the only booster back makes it false again.
  model->setUseBoostItem(7, false);
  EXPECT_FALSE(model->didUseBoostItem());
  model->setUseBoostItem(2, true);  // an in-stage item is no booster
  EXPECT_FALSE(model->didUseBoostItem());
}

// getRowNum() gives the place within a row and getColNum() the row's index: for 17 these are 17 %
// 9 = 8 and 17 / 9 = 1. Cell 40 would not tell them apart, as both are 4. Negative cells give -1
// for both.
TEST_F(BoardModel, ColumnAndRowOfACell) {
  EXPECT_EQ(model->getRowNum(40), 4);
  EXPECT_EQ(model->getColNum(40), 4);
  EXPECT_EQ(model->getRowNum(17), 8);
  EXPECT_EQ(model->getColNum(17), 1);
  EXPECT_EQ(model->getRowNum(-5), -1);
  EXPECT_EQ(model->getColNum(-5), -1);
}

}  // namespace
