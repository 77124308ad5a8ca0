// The fall series: straight and diagonal passes, warps, refills, their
// order and delays, and the cap that ends a warp loop.
#include <map>

#include "BoardTestSupport.h"
#include "board/FallPlanner.h"

namespace {

using Step = FallPlanner::Step;

}  // namespace

void PrintTo(const FallPlanner::Step& step, std::ostream* out) {
  static const char* kinds[] = {"move", "wait", "enter"};
  *out << kinds[step.kind] << "(" << step.from << " -> " << step.to << (step.warp ? " warp" : "");
  if (step.kind == Step::Enter) *out << ", kind " << step.piece.color << ", after " << step.spawnDelay;
  *out << ")";
}

namespace {

// The cells by index: a move exchanges the indices of two entries in place.
std::vector<BlockStruct> byCell(std::vector<BlockStruct> cells) {
  std::sort(cells.begin(), cells.end(),
            [](const BlockStruct& a, const BlockStruct& b) { return a.grid < b.grid; });
  return cells;
}

class Falls : public BoardTest {
 protected:
  // New pieces are always kind 0 with one spawning kind.
  void SetUp() override {
    BoardTest::SetUp();
    model->setMaxTile(1);
  }

  FallPlanner::Plan run(int turn, std::map<int, int> warps = {}, bool rival = false) {
    FallPlanner::Input input;
    input.rival = rival;
    input.currentTurn = turn;
    for (auto [from, to] : warps) input.warps[from] = to;
    return FallPlanner::plan(*model, input, spawnDelay);
  }

  static Step move(int from, int to, bool warp = false) { return {Step::Move, from, to, warp, {}, 0}; }
  static Step wait(int at) { return {Step::Wait, at, at, false, {}, 0}; }
  static Step enter(int at, float delay) { return {Step::Enter, -1, at, false, {at, 0, 0, 0}, delay}; }

  std::map<int, float> spawnDelay;
};

// A full board of kinds 1-5 in a pattern, with the level codes of `cells`
// put in at their cells.
std::string pattern(int cell) { return std::to_string(1 + (cell % 9 + cell / 9) % 5); }

std::string boardWith(const std::map<int, std::string>& cells) {
  std::string rows;
  for (int cell = 0; cell < 81; ++cell) {
    auto found = cells.find(cell);
    rows += found != cells.end() ? found->second : pattern(cell);
    rows += cell % 9 == 8 ? "\n" : " ";
  }
  return rows;
}

// The cells of a column from `top` down to `bottom` each take the piece
// that stood one cell above; a new 0 enters at `top`.
void shiftColumn(std::map<int, std::string>& cells, int top, int bottom) {
  for (int cell = bottom; cell > top; cell -= 9) cells[cell] = pattern(cell - 9);
  cells[top] = "0";
}

std::vector<Step> movesOf(const FallPlanner::Plan& plan) {
  std::vector<Step> moves;
  for (const Step& step : plan.steps)
    if (step.kind != Step::Wait) moves.push_back(step);
  return moves;
}

TEST_F(Falls, WholeSeries) {
  struct Case {
    const char* name;
    std::map<int, std::string> before;
    std::map<int, int> warps;
    int turn;
    std::function<void(std::map<int, std::string>&)> after;  // from the full pattern
    std::vector<Step> moves;                                 // checked when not empty
    int passes;
  };
  const Case cases[] = {
      {"OneGapAtTheBottom",
       {{76, "."}},
       {},
       2,
       [](auto& cells) { shiftColumn(cells, 4, 76); },
       {move(67, 76), move(58, 67), move(49, 58), move(40, 49), move(31, 40), move(22, 31), move(13, 22),
        move(4, 13), enter(4, 0)},
       3},
      {"ThreeGapsAtTheTopEnterSpaced",
       {{4, "."}, {13, "."}, {22, "."}},
       {},
       0,
       [](auto& cells) { cells[4] = cells[13] = cells[22] = "0"; },
       {enter(4, 0), move(4, 13), enter(4, FallPlanner::kStep), move(13, 22), move(4, 13),
        enter(4, FallPlanner::kStep + FallPlanner::kStep)},
       5},
      {"ObstacleIsPassedDiagonallyFromTheRightOnEvenMoves",
       {{40, "101"}, {49, "."}},
       {},
       0,
       [](auto& cells) {
         cells[40] = "101";
         cells[49] = pattern(41);
         shiftColumn(cells, 5, 41);
       },
       {move(41, 49), move(32, 41), move(23, 32), move(14, 23), move(5, 14), enter(5, FallPlanner::kStep)},
       0},
      {"ObstacleIsPassedDiagonallyFromTheLeftOnOddMoves",
       {{40, "101"}, {49, "."}},
       {},
       1,
       [](auto& cells) {
         cells[40] = "101";
         cells[49] = pattern(39);
         shiftColumn(cells, 3, 39);
       },
       {},
       0},
      {"WarpFeedsAFencedOffCell",
       // Column 8 above row 4 is holes: 44 is fed only by the warp from 36.
       {{8, "#"}, {17, "#"}, {26, "#"}, {35, "#"}, {44, "."}},
       {{36, 44}},
       0,
       [](auto& cells) {
         for (int hole : {8, 17, 26, 35}) cells[hole] = "#";
         cells[44] = pattern(36);
         shiftColumn(cells, 0, 36);
       },
       {move(36, 44, true), move(27, 36), move(18, 27), move(9, 18), move(0, 9), enter(0, 0)},
       3},
      {"WarpExitIsNeverRefilledFromTheTop",
       // 4 is a top cell but the exit of a warp whose chained source holds.
       {{4, "."}, {80, "3c"}},
       {{80, 4}},
       0,
       [](auto& cells) {
         cells[4] = ".";
         cells[80] = "3c";
       },
       {},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    use(boardWith(c.before));
    spawnDelay.clear();
    const FallPlanner::Plan plan = run(c.turn, c.warps);
    std::map<int, std::string> after;
    c.after(after);
    EXPECT_EQ(byCell(model->getBlocks()), board(boardWith(after)));
    if (!c.moves.empty()) {
      EXPECT_EQ(movesOf(plan), c.moves);
    }
    if (c.passes > 0) {
      EXPECT_EQ(plan.passes, c.passes);
    }
    EXPECT_FALSE(plan.capped);
    EXPECT_EQ(plan.queued, static_cast<int>(movesOf(plan).size()));
    // Obstacles and chained pieces never move or wait.
    for (const Step& step : plan.steps) {
      if (c.before.count(40)) {
        EXPECT_NE(step.from, 40);
      }
      if (c.before.count(80)) {
        EXPECT_NE(step.from, 80);
      }
    }
  }
}

TEST_F(Falls, BlockedPiecesWaitAStepEachPass) {
  use(boardWith({{76, "."}}));
  const FallPlanner::Plan plan = run(0);
  // Pass one from cell 80 down: the bottom row cannot fall and waits.
  ASSERT_GE(plan.steps.size(), 4u);
  EXPECT_EQ(plan.steps[0], wait(80));
  EXPECT_EQ(plan.steps[1], wait(79));
  EXPECT_EQ(plan.steps[2], wait(78));
  EXPECT_EQ(plan.steps[3], wait(77));
  const int waits = static_cast<int>(plan.steps.size() - movesOf(plan).size());
  // Three passes over 81 cells: every piece that does not move waits.
  EXPECT_EQ(waits, 72 + 81 + 81);
  EXPECT_FLOAT_EQ(spawnDelay[0], 3 * FallPlanner::kStep);
}

TEST_F(Falls, ParityOfTheMovesLeftPicksTheFirstScanningOrder) {
  // Two gaps at both ends of the bottom row: the even count scans from
  // cell 80 down, the odd one row by row from the bottom left.
  for (int turn : {4, 7, -3}) {
    use(boardWith({{72, "."}, {80, "."}}));
    const FallPlanner::Plan plan = run(turn);
    ASSERT_FALSE(plan.steps.empty());
    EXPECT_EQ(movesOf(plan).front(), turn % 2 == 0 ? move(71, 80) : move(63, 72)) << turn;
  }
}

TEST_F(Falls, RivalsBoardFallsAloneAndPlayersStaysUntouched) {
  use(boardWith({}));
  std::vector<BlockStruct> rival = board(boardWith({{76, "."}}));
  std::vector<BlockStruct> player = model->getBlocks();
  model->setBlocks(rival);
  model->cpBlockToEblock();
  model->setBlocks(player);
  const FallPlanner::Plan plan = run(0, {}, true);
  EXPECT_EQ(plan.queued, 9);
  EXPECT_EQ(byCell(model->getBlocks(false)), player);
  EXPECT_TRUE(model->getEmptyGrid(model->getBlocks(true)).empty());
}

TEST_F(Falls, WarpLoopEndsAtTheCap) {
  // Column 8 below row 3 is fed only by the warp from its own bottom cell:
  // the gap goes round for ever.
  use(boardWith({{8, "#"}, {17, "#"}, {26, "#"}, {35, "#"}, {44, "."}}));
  const std::vector<BlockStruct> before = model->getBlocks();
  const FallPlanner::Plan plan = run(0, {{80, 44}});
  EXPECT_TRUE(plan.capped);
  EXPECT_EQ(plan.passes, FallPlanner::kMaxPasses);
  // Pieces went round but none was lost or made.
  auto kinds = [](std::vector<BlockStruct> cells) {
    std::multiset<int> k;
    for (const BlockStruct& c : cells) k.insert(c.color);
    return k;
  };
  EXPECT_EQ(kinds(model->getBlocks()), kinds(before));
}

TEST_F(Falls, FullBoardPlansNothing) {
  use(boardWith({}));
  const FallPlanner::Plan plan = run(0);
  EXPECT_TRUE(movesOf(plan).empty());
  EXPECT_EQ(plan.queued, 0);
  EXPECT_EQ(plan.passes, 2);  // one straight, one diagonal
}

TEST_F(Falls, CapLiesFarAboveAnEmptiedBoard) {
  use(filled("."));
  const FallPlanner::Plan plan = run(0);
  EXPECT_FALSE(plan.capped);
  EXPECT_LT(plan.passes, FallPlanner::kMaxPasses / 10);
  EXPECT_EQ(plan.queued, 81 + 8 * 9 * 9 / 2);  // 81 entries, each falls to its row
  EXPECT_TRUE(model->getEmptyGrid(model->getBlocks()).empty());
}

TEST_F(Falls, GoalPiecesMayComeWhileTheBoardHoldsFewerThanNeeded) {
  struct Case {
    int kind, num, count, onBoard;
    bool may;
  };
  const Case cases[] = {
      {9, 5, 2, 2, true},    // 3 more needed, 2 on the board
      {9, 5, 2, 3, false},   // 3 on the board already
      {90, 4, 0, 0, true},   // moon pieces too
      {9, 5, 5, 0, false},   // met
      {9, 5, 9, 0, false},   // met and past
      {2, 20, 0, 0, false},  // colours never queue
      {-1, -1, 0, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FallPlanner::mayGoal(c.kind, c.num, c.count, c.onBoard), c.may)
        << c.kind << " " << c.num << " " << c.count << " " << c.onBoard;
}

TEST_F(Falls, QueuedCollectibleEntersWhenGoalStillNeedsIt) {
  // The goal 1 collectible removed earlier waits in the queue; the draw that
  // brings it is one in five, so refill until it comes.
  frames->setVConditionsColor(0, 1);
  frames->setVConditionsNum(0, 10);
  frames->setVConditionsColor(1, 9);
  frames->setVConditionsNum(1, 3);
  use(boardWith({{4, "9"}}));
  model->removeGrid(4, false);
  ASSERT_EQ(model->getVictoryColors(false), std::vector<int>{9});
  FallPlanner::Input input;
  input.goal1Kind = 9;
  input.goal1Num = 3;
  bool came = false;
  for (int round = 0; round < 50 && !came; ++round) {
    FallPlanner::plan(*model, input, spawnDelay);
    came = model->getBlock(4, false).color == 9;
    if (!came) model->removeGrid(4, false);
  }
  EXPECT_TRUE(came);
}

}  // namespace
