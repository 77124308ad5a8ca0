// Touches on the player's board as a player makes them (taps and drags at
// design coordinates), the swaps, bumps and go-and-returns they lead to, the
// states that refuse input, the in-stage items, and the rival's moves on the
// same piece operations without touching the player's touch state.

#include "PieceFixture.h"
#include "board/MovePosition.h"
#include "core/DataManager.h"

namespace piecetest {
namespace {

// No match anywhere; one legal swap (38 with 39 makes 2 2 2 on the left of
// row 4), a line piece and a bomb side by side (72, 73), a line piece (19), an
// empty cell (20) and a colour bomb (21) beside a moon piece (22), a hole
// (60), an obstacle that shakes (8), a chained bean (17) and a bonus-turn
// piece (26). A stop bar is put between 40 and 41 by the tests.
const char* const kBoard =
    "0  1  3  4  0  1  3  4  111\n"
    "3  4  0  1  3  4  0  1  3c1\n"
    "0  11 .  50 90 1  3  4  63\n"
    "3  4  0  1  3  4  0  1  3\n"
    "2  2  3  2  0  1  3  4  0\n"
    "3  4  0  1  3  4  0  1  3\n"
    "0  1  3  4  0  1  #  4  0\n"
    "3  4  0  1  3  4  0  1  3\n"
    "10 30 3  4  0  1  3  4  0\n";

class PieceInputTest : public PieceTest {
 protected:
  void SetUp() override {
    PieceTest::SetUp();
    frames_->setStopBar(40, MovePositionRight, true);
    deploy(kBoard);
    ASSERT_TRUE(model_->getMatches(model_->getBlocks(false)).empty()) << "the board starts without a match";
    before_ = model_->getBlocks(false);
  }

  void tapCell(int cell) {
    driver_->tap(at(cell));
    driver_->tick();
  }
  void dragCells(int from, int to) {
    driver_->drag(at(from), at(to), 6);
    driver_->tick();
  }

  BlockStruct was(int cell) const {
    for (const BlockStruct& c : before_)
      if (c.grid == cell) return c;
    return {};
  }
  // The model is as it was, but for the listed cells' exchange.
  void expectModelSwapped(int a, int b) const {
    EXPECT_EQ(model_->getBlock(a, false).color, was(b).color);
    EXPECT_EQ(model_->getBlock(b, false).color, was(a).color);
    for (const BlockStruct& c : before_)
      if (c.grid != a && c.grid != b) EXPECT_EQ(model_->getBlock(c.grid, false), c);
  }
  void expectModelUnchanged() const {
    for (const BlockStruct& c : before_) EXPECT_EQ(model_->getBlock(c.grid, false), c);
  }
  bool marked(int cell) const { return piece(cell) && piece(cell)->getChildByTag(BlockBase::kTagMark); }

  std::vector<BlockStruct> before_;
};

// ---------------------------------------------------------------------------
// The table of swaps
// ---------------------------------------------------------------------------

enum class Gesture { Taps, Drag };
enum class Outcome {
  Swapped,     // model exchanged, both pieces on their new cells, move charged, resolution asked
  Combined,    // model unchanged, the leader on the other's cell, move charged, resolution asked
  Bounced,     // both went and came back, selection cleared, lock gone
  Bumped,      // the selected piece pushed towards the other and back, still selected
  Refused,     // nothing moved, the first piece still selected
  Reselected,  // the second piece is selected instead
};

struct SwapCase {
  const char* name;
  Gesture gesture;
  int a;
  int b;
  Outcome outcome;
};

void PrintTo(const SwapCase& c, std::ostream* out) { *out << c.name; }

class SwapTable : public PieceInputTest, public testing::WithParamInterface<SwapCase> {};

TEST_P(SwapTable, LeavesModelAndSpritesInStep) {
  const SwapCase& c = GetParam();
  if (c.gesture == Gesture::Taps) {
    tapCell(c.a);
    tapCell(c.b);
  } else {
    dragCells(c.a, c.b);
  }
  driver_->advance(0.5);

  const std::vector<std::tuple<int, int, int>> resolved{{c.a, c.b, kTagBlock}};
  switch (c.outcome) {
    case Outcome::Swapped:
      expectModelSwapped(c.a, c.b);
      expectInStep();
      EXPECT_EQ(host_->moves, resolved);
      EXPECT_EQ(host_->turns, 19);
      EXPECT_EQ(host_->turnShows, 1);
      EXPECT_EQ(piece(c.b)->getLocalZOrder(), kTagBlock + c.a) << "z back to the tag the step began with";
      break;
    case Outcome::Combined: {
      expectModelUnchanged();
      expectInStep(false, c.a);
      BlockBase* leader = piece(c.a);
      ASSERT_NE(leader, nullptr) << "the leader keeps its cell, tag and record";
      EXPECT_EQ(leader->getBlockStruct(), was(c.a));
      EXPECT_EQ(leader->getPosition(), at(c.b)) << "it lies on the other piece";
      EXPECT_EQ(host_->moves, resolved);
      EXPECT_EQ(host_->turns, 19);
      break;
    }
    case Outcome::Bounced:
      expectModelUnchanged();
      expectInStep();
      EXPECT_TRUE(host_->moves.empty());
      EXPECT_EQ(host_->turns, 20);
      EXPECT_EQ(model_->getBeganGrid(), -1);
      EXPECT_EQ(host_->getChildByTag(Lock::kTag), nullptr) << "the first back removes the lock";
      EXPECT_FALSE(marked(c.a));
      break;
    case Outcome::Bumped:
    case Outcome::Refused:
      expectModelUnchanged();
      expectInStep();
      EXPECT_TRUE(host_->moves.empty());
      EXPECT_EQ(host_->turns, 20);
      EXPECT_EQ(model_->getBeganGrid(), c.a);
      EXPECT_TRUE(marked(c.a));
      break;
    case Outcome::Reselected:
      expectModelUnchanged();
      expectInStep();
      EXPECT_TRUE(host_->moves.empty());
      EXPECT_EQ(model_->getBeganGrid(), c.b);
      EXPECT_TRUE(marked(c.b));
      EXPECT_FALSE(marked(c.a));
      break;
  }
  EXPECT_EQ(host_->strayEnds, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, SwapTable,
    testing::Values(SwapCase{"legal_by_taps", Gesture::Taps, 38, 39, Outcome::Swapped},
                    SwapCase{"legal_by_drag", Gesture::Drag, 39, 38, Outcome::Swapped},
                    SwapCase{"no_match_by_taps", Gesture::Taps, 0, 1, Outcome::Bounced},
                    SwapCase{"no_match_by_drag", Gesture::Drag, 1, 0, Outcome::Bounced},
                    SwapCase{"special_pair_by_drag", Gesture::Drag, 72, 73, Outcome::Combined},
                    SwapCase{"special_pair_by_taps", Gesture::Taps, 73, 72, Outcome::Combined},
                    SwapCase{"into_stop_bar_by_drag", Gesture::Drag, 40, 41, Outcome::Bumped},
                    SwapCase{"into_stop_bar_by_taps", Gesture::Taps, 40, 41, Outcome::Reselected},
                    SwapCase{"onto_hole_by_drag", Gesture::Drag, 59, 60, Outcome::Refused},
                    SwapCase{"across_hole_by_taps", Gesture::Taps, 59, 61, Outcome::Reselected},
                    SwapCase{"special_into_empty_cell", Gesture::Drag, 19, 20, Outcome::Swapped},
                    SwapCase{"bean_into_empty_cell_without_match", Gesture::Drag, 11, 20, Outcome::Bounced},
                    SwapCase{"colour_bomb_into_empty_cell", Gesture::Drag, 21, 20, Outcome::Refused},
                    SwapCase{"colour_bomb_onto_moon", Gesture::Drag, 21, 22, Outcome::Refused},
                    SwapCase{"onto_chained_bean", Gesture::Drag, 16, 17, Outcome::Refused},
                    SwapCase{"diagonal_by_taps", Gesture::Taps, 38, 48, Outcome::Reselected}),
    [](const testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Motion of the refusals
// ---------------------------------------------------------------------------

TEST_F(PieceInputTest, AGoAndReturnReachesTheOtherCellThenComesBackUnderALock) {
  tapCell(0);
  driver_->tap(at(1));
  EXPECT_NE(host_->getChildByTag(Lock::kTag), nullptr);
  EXPECT_EQ(piece(0)->getLocalZOrder(), BlockBase::kRaisedZ) << "the leader is raised";
  driver_->advance(0.1);
  EXPECT_NEAR(piece(0)->getPositionX(), at(1).x, 0.01) << "there in 0.1 s";
  EXPECT_NEAR(piece(1)->getPositionX(), at(0).x, 0.01);
  driver_->advance(0.05);
  EXPECT_EQ(piece(0)->getPosition(), at(0)) << "back in 0.05 s";
  EXPECT_EQ(piece(0)->getLocalZOrder(), kTagBlock + 0);
  EXPECT_EQ(piece(0)->getChildByTag(BlockBase::kTagGlow), nullptr);
  EXPECT_EQ(host_->getChildByTag(Lock::kTag), nullptr);
}

TEST_F(PieceInputTest, ABumpPushesTenPointsTowardsTheBlockedNeighbour) {
  driver_->touchDown(at(40));
  driver_->tick();
  driver_->touchMove(at(41));
  driver_->tick(6);
  EXPECT_NEAR(piece(40)->getPositionX(), at(40).x + 10, 0.01);
  driver_->advance(0.2);
  EXPECT_EQ(piece(40)->getPosition(), at(40));
  driver_->touchUp(at(41));
}

TEST_F(PieceInputTest, TappingAnOverlayPulsesAndAnObstacleShakes) {
  tapCell(17);
  driver_->tick(5);
  EXPECT_GT(piece(17)->getScale(), 1.0f) << "a pulse";
  EXPECT_EQ(piece(17)->getPosition(), at(17));
  tapCell(8);
  driver_->tick(5);
  EXPECT_GT(piece(8)->getPositionX(), at(8).x) << "a sideways shake";
  EXPECT_FLOAT_EQ(piece(8)->getScale(), 1.0f);
  EXPECT_EQ(model_->getBeganGrid(), -1) << "neither can be selected";
}

// ---------------------------------------------------------------------------
// Specials set off in place
// ---------------------------------------------------------------------------

TEST_F(PieceInputTest, ASecondTapSetsALinePieceOffAndChargesAMove) {
  tapCell(19);
  tapCell(19);
  const std::vector<std::tuple<int, int, int>> resolved{{19, -1, kTagBlock}};
  EXPECT_EQ(host_->moves, resolved);
  EXPECT_EQ(host_->turns, 19);
  EXPECT_EQ(model_->getBeganGrid(), -1);
  EXPECT_EQ(model_->getMoveGrid(), -1);
}

TEST_F(PieceInputTest, ASecondTapOnAColourBombKeepsItSelected) {
  tapCell(21);
  tapCell(21);
  EXPECT_TRUE(host_->moves.empty());
  EXPECT_EQ(host_->turns, 20);
  EXPECT_EQ(model_->getBeganGrid(), 21);
  EXPECT_TRUE(marked(21));
}

// ---------------------------------------------------------------------------
// States that refuse input
// ---------------------------------------------------------------------------

TEST_F(PieceInputTest, OneAttemptPerTouch) {
  driver_->touchDown(at(40));
  driver_->tick();
  driver_->touchMove(at(41));  // bumps against the bar
  driver_->tick();
  EXPECT_TRUE(model_->getLockGrid());
  driver_->touchMove(at(40));
  driver_->tick();
  driver_->touchMove(at(31));  // a swap of 40 with 31 would be refused anyway; it is not even tried
  driver_->tick();
  driver_->touchUp(at(31));
  driver_->advance(0.5);
  EXPECT_EQ(host_->locks, 0) << "no go-and-return was started";
  EXPECT_EQ(model_->getBeganGrid(), 40);
  expectModelUnchanged();

  // The next touch may try again.
  dragCells(40, 31);
  driver_->advance(0.5);
  EXPECT_EQ(host_->locks, 1) << "this time the refused swap goes and returns";
  EXPECT_EQ(model_->getBeganGrid(), -1);
}

TEST_F(PieceInputTest, AMoveInFlightRefusesEveryTouch) {
  tapCell(38);
  driver_->tap(at(39));  // the swap starts...
  driver_->tap(at(37));  // ...and taps in its flight reach nothing
  driver_->tap(at(29));
  driver_->drag(at(47), at(48), 3);
  driver_->advance(0.5);
  const std::vector<std::tuple<int, int, int>> resolved{{38, 39, kTagBlock}};
  EXPECT_EQ(host_->moves, resolved);
  expectModelSwapped(38, 39);
  expectInStep();
  EXPECT_NE(host_->getChildByTag(Lock::kTag), nullptr) << "held until the board settles";

  host_->settle();
  tapCell(0);
  EXPECT_EQ(model_->getBeganGrid(), 0) << "the board takes touches again";
}

// ---------------------------------------------------------------------------
// In-stage items
// ---------------------------------------------------------------------------

struct ItemCase {
  int item;
  int cell;
  int expected;  // the item used, or -1 when the tap disarms it
};

TEST_F(PieceInputTest, AnArmedItemTakesTheTapOrIsDisarmed) {
  // 0 bean, 8 obstacle, 19 line piece, 26 bonus-turn, 17 chained bean, 22 moon.
  const ItemCase cases[] = {{0, 0, 0},   {0, 8, 0}, {0, 19, -1}, {0, 22, -1}, {1, 0, 1},   {1, 8, 1},
                            {1, 26, -1}, {2, 0, 2}, {2, 17, -1}, {2, 8, -1},  {2, 19, -1}, {1, 17, 1}};
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " on cell " << c.cell);
    host_->items.clear();
    host_->cancels = 0;
    model_->setUseItem(c.item);
    tapCell(c.cell);
    if (c.expected >= 0) {
      const std::vector<std::tuple<int, int, int>> used{{c.expected, c.cell, kTagBlock}};
      EXPECT_EQ(host_->items, used);
      EXPECT_EQ(host_->cancels, 0);
    } else {
      EXPECT_TRUE(host_->items.empty());
      EXPECT_EQ(host_->cancels, 1);
    }
    EXPECT_EQ(model_->getBeganGrid(), -1) << "an item tap selects nothing";
    EXPECT_TRUE(host_->moves.empty());
    model_->setUseItem(-1);
  }
}

TEST_F(PieceInputTest, ItemThreeSwapsTwoNeighboursFreely) {
  stockItems();
  model_->setUseItem(3);
  tapCell(0);
  EXPECT_EQ(model_->getBeganGrid(), 0);
  EXPECT_EQ(host_->filters, 1);
  EXPECT_EQ(piece(0)->getLocalZOrder(), BlockBase::kRaisedZ);
  EXPECT_EQ(piece(1)->getLocalZOrder(), BlockBase::kRaisedZ) << "movable neighbours are lifted";
  EXPECT_EQ(piece(9)->getLocalZOrder(), BlockBase::kRaisedZ);
  EXPECT_EQ(piece(10)->getLocalZOrder(), kTagBlock + 10) << "a diagonal is not";

  tapCell(1);  // no match: only the item allows it
  EXPECT_EQ(DataManager::getInstance()->getItemNum(3), 4);
  EXPECT_EQ(host_->itemButtons, std::vector<int>{3});
  EXPECT_NE(host_->getChildByTag(Lock::kTag), nullptr);
  EXPECT_NE(driver_->findByName("hand"), nullptr);
  EXPECT_TRUE(host_->moves.empty()) << "the hand points first";

  driver_->advance(1.2);
  const std::vector<std::tuple<int, int, int>> resolved{{0, 1, kTagBlock}};
  EXPECT_EQ(host_->moves, resolved);
  expectModelSwapped(0, 1);
  expectInStep();
  EXPECT_EQ(host_->turns, 20) << "no move is charged";
  EXPECT_EQ(model_->getBeganGrid(), -1);
  EXPECT_GE(host_->filterRemovals, 1);
  driver_->advance(0.4);
  EXPECT_EQ(driver_->findByName("hand"), nullptr);
  EXPECT_EQ(starts("se/item_3.mp3"), 1);
}

TEST_F(PieceInputTest, ItemThreeDoesNotCombineTwoSpecials) {
  model_->setUseItem(3);
  tapCell(72);
  tapCell(73);
  driver_->advance(1.5);
  expectModelSwapped(72, 73);
  expectInStep();
}

// ---------------------------------------------------------------------------
// The rival's moves keep to the rival's board
// ---------------------------------------------------------------------------

TEST_F(PieceInputTest, ARivalMoveDuringAPlayersDragLeavesTheDragIntact) {
  const int locksBefore = host_->locks;
  driver_->touchDown(at(38));  // the player's finger is down on 38...
  driver_->tick();
  ASSERT_EQ(model_->getBeganGrid(), 38);

  // ...while the rival bounces a bean off an empty cell, moves a line piece
  // into it, swaps two beans and combines two specials.
  piece(11, true)->emptyTouchMove(20);
  driver_->advance(0.3);
  piece(19, true)->emptyTouchMove(20);
  driver_->advance(0.1);
  piece(39, true)->preMove(38, 39);
  driver_->advance(0.1);
  piece(73, true)->preMove(72, 73);
  driver_->advance(0.1);

  EXPECT_EQ(model_->getBeganGrid(), 38);
  EXPECT_EQ(model_->getMoveGrid(), -1);
  EXPECT_FALSE(model_->getLockGrid());
  EXPECT_TRUE(marked(38));
  EXPECT_EQ(piece(38)->getPosition(), at(38)) << "the player's piece never went anywhere";
  EXPECT_EQ(host_->locks, locksBefore) << "the rival puts up no touch lock";
  EXPECT_EQ(host_->turns, 20) << "the rival's moves cost the player nothing";

  // The drag goes on and makes the player's swap.
  driver_->touchMove(at(39));
  driver_->tick();
  driver_->touchUp(at(39));
  driver_->advance(0.5);
  const std::vector<std::tuple<int, int, int>> all{
      {19, 20, kTagEBlock}, {38, 39, kTagEBlock}, {72, 73, kTagEBlock}, {38, 39, kTagBlock}};
  EXPECT_EQ(host_->moves, all);
  expectModelSwapped(38, 39);
  expectInStep();
  EXPECT_EQ(host_->turns, 19);
}

TEST_F(PieceInputTest, ARivalGoAndReturnLeavesThePlayersTouchLock) {
  host_->lock(10);
  piece(11, true)->emptyTouchMove(20);
  driver_->advance(0.5);
  EXPECT_NE(host_->getChildByTag(Lock::kTag), nullptr);
  expectInStep(true);
}

TEST_F(PieceInputTest, ARivalSpecialPairCombinesWhileThePlayerHoldsItemThree) {
  model_->setUseItem(3);
  tapCell(0);  // the player's free swap has begun
  piece(73, true)->preMove(72, 73);
  driver_->advance(0.2);
  const std::vector<std::tuple<int, int, int>> resolved{{72, 73, kTagEBlock}};
  EXPECT_EQ(host_->moves, resolved);
  EXPECT_EQ(model_->getBlock(72, true).color, 10) << "a combination leaves the rival's model as it is";
  EXPECT_EQ(model_->getBeganGrid(), 0);
  EXPECT_EQ(model_->getUseItem(), 3);
}

}  // namespace
}  // namespace piecetest
