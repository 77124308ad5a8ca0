// The level source format, the checker's reasons, and the stages the level
// compiler builds from Resources/levels/.
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "BoardTestSupport.h"
#include "LevelChecker.h"
#include "board/PieceKinds.h"

namespace {

using LevelSourceFormat = BoardTest;

TEST_F(LevelSourceFormat, CellCodesNameKindsOverlaysAndHoles) {
  struct Case {
    const char* code;
    BlockStruct cell;
  };
  // A cell reads as number, kind, overlay and hits left. "?" is stored as kind 8, an empty cell as
  // kind -1, a hole as kind and overlay -1. The letters c, f and j become overlays 1, 2 and 3,
  // with one hit when no digit follows. "3c0" parses here although the checker later refuses an
  // overlay with no hits left.
  const Case cases[] = {
      {"3", {7, 3, 0, 0}},     {"?", {7, 8, 0, 0}},   {".", {7, -1, 0, 0}},  {"#", {7, -1, -1, 0}},
      {"103", {7, 103, 0, 0}}, {"2c", {7, 2, 1, 1}},  {"2f2", {7, 2, 2, 2}}, {"?j3", {7, 8, 3, 3}},
      {"7c2", {7, 7, 1, 2}},   {"3c0", {7, 3, 1, 0}},
  };
  for (const Case& c : cases) {
    auto cell = levelc::parseCell(c.code, 7);
    ASSERT_TRUE(cell.has_value()) << c.code;
    EXPECT_EQ(*cell, c.cell) << c.code;
  }
  for (const char* bad : {"x", "3q", "3ff", "", "c", "3c-"}) {
    // Declared inside the loop so that a message left by one bad code cannot pass for the next.
    std::string error;
    EXPECT_FALSE(levelc::parseCell(bad, 7, &error).has_value()) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST_F(LevelSourceFormat, MalformedStagesNameTheirLine) {
  const std::string board = "board\n" + filled("?");
  struct Case {
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"colors five\n" + board, "line 1: colors needs one number"},
      {"goal 2 15\n" + board, "line 1: a goal reads"},
      {"goal 1 x 1\ngoal 2 x 2\ngoal 3 x 3\n" + board, "line 3: a level has at most two goals"},
      {"colors 4\n", "the level has no board"},
      {"board\n? ? ?\n", "3 cells instead of 9"},
      {board + "bar 10 sideways\n", "\"sideways\" is not a side"},
      {board + "moon 81\n", "moon exit \"81\" is not a cell"},
      {board + "warp 3 into 4\n", "a warp reads"},
      {board + "speed 3\n", "unknown entry \"speed\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(levelc::parseLevel(c.text, &error).has_value()) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << "got: " << error;
  }
}

TEST_F(LevelSourceFormat, AStageReadsIntoTheLevelStore) {
  std::string error;
  auto level = levelc::parseLevel(
      "// comment line\n"
      "colors 6   // six\n"
      "moves 30\n"
      "goal 9 x 2\n"
      "board\n" +
          filled("1") +
          "moon 80\n"
          "bar 10 right up\n"
          "warp 2 to 40\n",
      &error);
  ASSERT_TRUE(level.has_value()) << error;
  levelc::installLevel(*level);
  EXPECT_EQ(frames->getMaxTile(), 6);
  EXPECT_EQ(frames->getMaxTurn(), 30);
  EXPECT_EQ(frames->getVConditionsColor(0), 9);
  EXPECT_EQ(frames->getVConditionsNum(0), 2);
  EXPECT_EQ(frames->getVConditionsColor(1), -1);
  EXPECT_TRUE(frames->getMoonExit(80));
  // The four parts stand for up, right, down and left, whatever order the source names them in:
  // "right up" gives 1_1_0_0.
  EXPECT_EQ(frames->getStopBar(10), "1_1_0_0");
  EXPECT_EQ(frames->getWarp(2), 40);
  EXPECT_EQ(frames->getBlocks().size(), 81u);
}

// A playable level that each case below breaks in one way.
levelc::LevelData goodLevel() {
  // Four colours make beans 0 to 3, so the goal of colour 1 can spawn, and the "?" cells leave
  // their kinds to be drawn later. The checker must find nothing here, or the bad levels would
  // report more than their own fault.
  auto level = levelc::parseLevel("colors 4\nmoves 20\ngoal 1 x 10\nboard\n" + BoardTest::filled("?"));
  return *level;
}

struct BadLevel {
  const char* name;
  std::function<void(levelc::LevelData&)> damage;
  levelc::Fault fault;
};

void setCell(levelc::LevelData& level, int cell, const char* code) {
  // The number goes in twice, as the index and as the cell's own number, which have to agree. The
  // code must be a valid one, since the parse result is used unchecked. The whole cell is
  // replaced, overlay and hits included.
  level.cells[cell] = *levelc::parseCell(code, cell);
}

const std::vector<BadLevel>& badLevels() {
  using levelc::Fault;
  static const std::vector<BadLevel> table = {
      {"TwoColours", [](auto& l) { l.colors = 2; }, Fault::ColourCount},
      {"EightColours", [](auto& l) { l.colors = 8; }, Fault::ColourCount},
      {"NoMoves", [](auto& l) { l.moves = 0; }, Fault::Moves},
      {"CrossPiece", [](auto& l) { setCell(l, 40, "12"); }, Fault::CellKind},
      {"Obstacle100", [](auto& l) { setCell(l, 40, "100"); }, Fault::CellKind},
      {"Obstacle110", [](auto& l) { setCell(l, 40, "110"); }, Fault::CellKind},
      {"Obstacle120", [](auto& l) { setCell(l, 40, "120"); }, Fault::CellKind},
      {"Obstacle130", [](auto& l) { setCell(l, 40, "130"); }, Fault::CellKind},
      {"ObstacleWithoutImage", [](auto& l) { setCell(l, 40, "105"); }, Fault::CellKind},
      {"BeanOutsideTheColours", [](auto& l) { setCell(l, 40, "5"); }, Fault::CellKind},
      {"KindWithoutImage", [](auto& l) { setCell(l, 40, "42"); }, Fault::CellKind},
      {"EmptyCellAtTheStart", [](auto& l) { setCell(l, 40, "."); }, Fault::CellKind},
      {"ChainWithNoHitsLeft", [](auto& l) { setCell(l, 40, "2c0"); }, Fault::Overlay},
      {"JellyWithNoHitsLeft", [](auto& l) { setCell(l, 40, "2j0"); }, Fault::Overlay},
      {"JellyWithFourHits", [](auto& l) { setCell(l, 40, "2j4"); }, Fault::Overlay},
      {"HitsWithoutAnOverlay", [](auto& l) { l.cells[40].stage = 2; }, Fault::Overlay},
      {"FreeCaptive", [](auto& l) { setCell(l, 40, "7"); }, Fault::Captive},
      {"CellUnderHoles",
       [](auto& l) {
         // Cell 40 lies under 31, with 30 and 32 diagonally above it. With the three of them holes
         // nothing can fall into it, while 39 and 41 can still be fed from 29 and 33.
         for (int c : {30, 31, 32}) setCell(l, c, "#");
       },
       Fault::Unrefillable},
      {"RowOfHoles",
       [](auto& l) {
         for (int c = 9; c < 18; ++c) setCell(l, c, "#");
       },
       Fault::Unrefillable},
      {"WarpIntoItself", [](auto& l) { l.warps[5] = 5; }, Fault::Warp},
      {"WarpStraightDown", [](auto& l) { l.warps[5] = 14; }, Fault::Warp},
      {"WarpOffTheBoard", [](auto& l) { l.warps[5] = 90; }, Fault::Warp},
      {"WarpIntoAHole",
       [](auto& l) {
         setCell(l, 80, "#");
         l.warps[5] = 80;
       },
       Fault::Warp},
      {"WarpFeedsBackIntoItself", [](auto& l) { l.warps[72] = 0; }, Fault::WarpLoop},
      // Column 8 starts under four holes and its bottom cell leads back up
      // into it: a gap there would go round that column for ever.
      {"WarpFeedsARegionOnlyItFeeds",
       [](auto& l) {
         for (int c : {8, 17, 26, 35}) setCell(l, c, "#");
         l.warps[80] = 44;
       },
       Fault::WarpLoop},
      {"ColourGoalThatNeverSpawns",
       [](auto& l) {
         l.goals[0] = {5, 10};
       },
       Fault::GoalNeverSpawns},
      {"CollectibleGoalNotPlaced",
       [](auto& l) {
         l.goals[0] = {9, 3};
         setCell(l, 4, "9");
       },
       Fault::GoalNotPlaced},
      {"MoonGoalNotPlaced",
       [](auto& l) {
         // One of two wanted moon pieces is placed. The exit is added so that a missing exit is
         // not reported as a second fault.
         l.goals[0] = {90, 2};
         setCell(l, 4, "90");
         l.moonExits[76] = true;
       },
       Fault::GoalNotPlaced},
      {"MoonGoalWithoutExits",
       [](auto& l) {
         // The reverse case: both moon pieces are there, so the count is right and just the exit
         // is missing.
         l.goals[0] = {90, 2};
         setCell(l, 4, "90");
         setCell(l, 5, "90");
       },
       Fault::MoonExit},
      {"MoonExitOnAHole",
       [](auto& l) {
         setCell(l, 8, "#");
         l.moonExits[8] = true;
       },
       Fault::MoonExit},
      {"CaptiveGoalNotPlaced",
       [](auto& l) {
         l.goals.push_back({7, 2});
         setCell(l, 40, "7c");
       },
       Fault::GoalNotPlaced},
      {"ObstacleGoalNotPlaced",
       [](auto& l) {
         l.goals[0] = {111, 3};
         setCell(l, 40, "112");
       },
       Fault::GoalNotPlaced},
      {"GoalOfNothing",
       [](auto& l) {
         l.goals[0] = {1, 0};
       },
       Fault::GoalCount},
      {"NoGoal", [](auto& l) { l.goals.clear(); }, Fault::GoalCount},
      {"GoalOfAnUncountedKind",
       [](auto& l) {
         l.goals[0] = {30, 2};
       },
       Fault::GoalKind},
      {"NoMoveAtTheStart",
       [](auto& l) {
         // Five colours allow beans 0 to 4. With the four of the good level, a bean 4 on the fixed
         // board would add a CellKind fault.
         l.colors = 5;
         l.cells = BoardTest::board(BoardTest::noMoveBoard());
       },
       Fault::NoMove},
      {"FewerThanThreePlainPieces",
       [](auto& l) {
         // Leaves two plain beans. The bomb does not count as one, but it can go off where it
         // stands, so the board still has a move and NoMove stays out. The goal is changed to kind
         // 101, of which 78 cells remain, so that it can be met.
         for (int c = 0; c < 81; ++c) setCell(l, c, "101");
         setCell(l, 0, "0");
         setCell(l, 1, "1");
         setCell(l, 2, "30");
         l.goals[0] = {101, 10};
       },
       Fault::FewPieces},
  };
  return table;
}

class BadLevels : public BoardTest, public testing::WithParamInterface<BadLevel> {};

// GoogleTest finds this function by the type's namespace and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const BadLevel& bad, std::ostream* out) { *out << bad.name; }

TEST_F(LevelSourceFormat, TheGoodLevelPasses) { EXPECT_TRUE(levelc::checkLevel(goodLevel()).empty()); }

// A warp that carries pieces past holes and never leads back up is sound:
// it is what refills the cell under the holes.
TEST_F(LevelSourceFormat, AWarpPastHolesThatNeverLeadsBackPasses) {
  levelc::LevelData level = goodLevel();
  for (int c : {30, 31, 32}) setCell(level, c, "#");
  // Cell 22 lies right above the holes and 40 right below them, so the warp jumps from row 2 to
  // row 4 and only leads down.
  level.warps[22] = 40;
  const std::vector<levelc::Problem> problems = levelc::checkLevel(level);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front().reason;
}

TEST_P(BadLevels, AreRefusedForTheirOwnReason) {
  levelc::LevelData level = goodLevel();
  GetParam().damage(level);
  const std::vector<levelc::Problem> problems = levelc::checkLevel(level);
  ASSERT_FALSE(problems.empty());
  // A set, because one mistake can be reported for many cells. Comparing it with a set of one
  // below demands the expected fault and no other.
  std::set<levelc::Fault> faults;
  for (const levelc::Problem& problem : problems) {
    faults.insert(problem.fault);
    EXPECT_FALSE(problem.reason.empty());
  }
  EXPECT_EQ(faults, std::set<levelc::Fault>{GetParam().fault}) << problems.front().reason;
}

INSTANTIATE_TEST_SUITE_P(Checker, BadLevels, testing::ValuesIn(badLevels()),
                         [](const testing::TestParamInfo<BadLevel>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and needs them to be unique, so new table entries have to
                           // follow that.
                           return std::string(info.param.name);
                         });

// ---- The stages built from Resources/levels/ ------------------------------

std::string envPath(const char* name) {
  const char* value = std::getenv(name);
  // getenv returns null for an unset variable, and a std::string must not be built from null.
  return value ? value : "";
}

class TestStages : public BoardTest, public testing::WithParamInterface<int> {};

TEST_P(TestStages, CompileCheckAndLoad) {
  char name[32];
  std::snprintf(name, sizeof name, "s%04d", GetParam());
  const std::string source = envPath("KAMBRI_SOURCE_DIR") + "/Resources/levels/" + name + ".txt";
  const std::string compiled = envPath("KAMBRI_BINARY_DIR") + "/Resources/data/" + name + ".dat";
  std::ifstream in(source);
  ASSERT_TRUE(in) << source;
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto level = levelc::parseLevel(text.str(), &error);
  ASSERT_TRUE(level.has_value()) << error;
  for (const levelc::Problem& problem : levelc::checkLevel(*level)) ADD_FAILURE() << problem.reason;

  levelc::installLevel(*level);
  // The installed source is the reference for the compiled file. The manager is then destroyed, so
  // the loaded values cannot be leftovers of the install, and frames has to be fetched again
  // because the old pointer is gone.
  const std::vector<keyValue> expected = frames->getSaveData(0);
  FrameManager::destroyInstance();
  frames = FrameManager::getInstance();
  // Without drawing, "?" cells stay kind 8 as in the source; drawn colours would differ from the
  // expected rows.
  frames->load(compiled, false);
  EXPECT_EQ(frames->getSaveData(0), expected);

  // As the play scene loads it: random colours drawn, then into the model.
  frames->load(compiled, true);
  model->init(9, 9, 5);
  std::vector<BlockStruct> cells;
  for (const BlockStruct& cell : frames->getBlocks())
    if (cell.type >= 0) {
      EXPECT_NE(cell.color, 8);
      cells.push_back(cell);
    }
  model->setBlocks(frames->getBlocks());
  model->setMaxTile(frames->getMaxTile());
  // The drawn colours can line up by chance. The model then has to find an order without matches,
  // and the stage must still offer a move afterwards: grid is -1 when there is none.
  if (!model->getMatches(model->getBlocks()).empty()) {
    EXPECT_TRUE(model->shuffleAllBlock());
  }
  model->cpBlockToEblock();
  EXPECT_TRUE(model->getMatches(model->getBlocks()).empty());
  EXPECT_GE(model->getHints(model->getBlocks(), false).grid, 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, TestStages, testing::Range(1, 201));

// The stage on which a level first shows each mechanic's help page; no stage
// may use a mechanic before it, the hand-written first stages included.
struct MechanicUse {
  const char* name;
  int firstStage;
  std::function<bool(const levelc::LevelData&)> uses;
};

bool anyCell(const levelc::LevelData& l, const std::function<bool(const BlockStruct&)>& test) {
  return std::any_of(l.cells.begin(), l.cells.end(), test);
}

bool anyKind(const levelc::LevelData& l, std::initializer_list<int> kinds) {
  return anyCell(
      l, [&](const BlockStruct& c) { return std::find(kinds.begin(), kinds.end(), c.color) != kinds.end(); });
}

// Two special beans side by side, ready to be swapped together.
bool specialsSideBySide(const levelc::LevelData& l) {
  std::vector<bool> special(81, false);
  // Marked by the cell's own number, not its place in the vector; numbers off the board are
  // skipped before they can index the 81 flags.
  for (const BlockStruct& c : l.cells)
    if (c.grid >= 0 && c.grid < 81 && PieceKind::isSpecial(c.color)) special[c.grid] = true;
  for (int g = 0; g < 81; ++g) {
    if (!special[g]) continue;
    // Looking right and down is enough, as the left or upper bean of a pair finds the other. The
    // last column has no right neighbour: 8 and 9 are consecutive numbers but lie in different
    // rows.
    if ((g % 9 < 8 && special[g + 1]) || (g < 72 && special[g + 9])) return true;
  }
  return false;
}

std::vector<MechanicUse> mechanicUses() {
  return {
      {"line beans", 2,
       [](const levelc::LevelData& l) {
         return anyKind(l, {PieceKind::kColumnLine, PieceKind::kRowLine});
       }},
      {"bombs", 3, [](const levelc::LevelData& l) { return anyKind(l, {PieceKind::kBomb}); }},
      {"paper planes", 4, [](const levelc::LevelData& l) { return anyKind(l, {PieceKind::kAirplane}); }},
      {"rainbow balls", 5, [](const levelc::LevelData& l) { return anyKind(l, {PieceKind::kColourBomb}); }},
      {"combos", 6, specialsSideBySide},
      {"chains", 6,
       [](const levelc::LevelData& l) {
         return anyCell(l, [](const BlockStruct& c) { return c.type == Overlay::kChain; });
       }},
      {"ice", 6,
       [](const levelc::LevelData& l) {
         return anyCell(l, [](const BlockStruct& c) { return c.type == Overlay::kFrozen; });
       }},
      {"acorns", 7,
       [](const levelc::LevelData& l) {
         return anyCell(l, [](const BlockStruct& c) { return c.color == PieceKind::kCollectible; });
       }},
      {"jelly", 8,
       [](const levelc::LevelData& l) {
         return anyCell(l, [](const BlockStruct& c) { return c.type == Overlay::kJelly; });
       }},
      {"moon", 9,
       [](const levelc::LevelData& l) {
         // An exit without a moon piece counts as well, so either one alone makes the stage use
         // the mechanic.
         return anyCell(l, [](const BlockStruct& c) { return c.color == PieceKind::kMoon; }) ||
                std::count(l.moonExits.begin(), l.moonExits.end(), true) > 0;
       }},
      {"crates", 13,
       [](const levelc::LevelData& l) {
         return anyCell(l, [](const BlockStruct& c) { return c.color >= 101 && c.color <= 109; });
       }},
      {"warps", 16,
       [](const levelc::LevelData& l) {
         return std::any_of(l.warps.begin(), l.warps.end(), [](int w) { return w >= 0; });
       }},
      {"fences", 18,
       [](const levelc::LevelData& l) {
         // A cell without bars may hold an empty text or kNone; both mean no fence.
         return std::any_of(l.stopBars.begin(), l.stopBars.end(),
                            [](const std::string& b) { return !b.empty() && b != StopBar::kNone; });
       }},
      {"egg timers", 19,
       [](const levelc::LevelData& l) {
         return anyCell(l, [](const BlockStruct& c) { return c.color == 63; });
       }},
      {"chicks", 20,
       [](const levelc::LevelData& l) {
         return anyCell(l, [](const BlockStruct& c) { return c.color == PieceKind::kCaptive; });
       }},
      {"stones", 25,
       [](const levelc::LevelData& l) {
         return anyCell(l, [](const BlockStruct& c) { return c.color >= 111 && c.color <= 119; });
       }},
      {"hay bales", 26,
       [](const levelc::LevelData& l) {
         return anyCell(l, [](const BlockStruct& c) { return c.color >= 121 && c.color <= 129; });
       }},
      {"two goals", 32, [](const levelc::LevelData& l) { return l.goals.size() > 1; }},
  };
}

TEST(ShippedStages, NoStageUsesAMechanicBeforeItsHelpPage) {
  std::set<std::string> seen;
  // Runs on to the first stage number without a source file, so a gap ends the check. If the
  // folder is wrong, nothing is read and the last loop fails because the set is empty.
  for (int stage = 1;; ++stage) {
    char name[32];
    std::snprintf(name, sizeof name, "s%04d", stage);
    std::ifstream in(envPath("KAMBRI_SOURCE_DIR") + "/Resources/levels/" + name + ".txt");
    if (!in) break;
    std::stringstream text;
    text << in.rdbuf();
    auto level = levelc::parseLevel(text.str());
    ASSERT_TRUE(level.has_value()) << name;
    for (const MechanicUse& m : mechanicUses()) {
      // A mechanic enters on its own stage.
      if (stage == m.firstStage) EXPECT_TRUE(m.uses(*level)) << name << " should bring in " << m.name;
      // Stages that do use the mechanic are held to its first stage: a warp on stage 12 compares
      // 12 with 16 and fails.
      if (!m.uses(*level)) continue;
      EXPECT_GE(stage, m.firstStage) << name << " uses " << m.name;
      seen.insert(m.name);
    }
  }
  // Later stages mix what came before: every mechanic comes back.
  for (const MechanicUse& m : mechanicUses()) EXPECT_TRUE(seen.count(m.name)) << m.name << " is never used";
}

}  // namespace

namespace {

// The compiler itself: it writes good stages and refuses bad ones with a
// reason and a failing exit status.
class LevelCompiler : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // mkdtemp writes the final name over the X characters, so the pattern must be a writable array
    // and not a literal.
    char pattern[] = "/tmp/kambri-levelc-XXXXXX";
    folder = mkdtemp(pattern);
  }
  void TearDown() override {
    std::system(("rm -rf '" + folder + "'").c_str());
    BoardTest::TearDown();
  }
  int run(const std::string& arguments) {
    // Only the error stream is captured. The quotes keep the folder one shell word, and each run
    // overwrites the errors of the one before.
    const std::string command = std::string(KAMBRI_LEVELC) + " " + arguments + " 2>'" + folder + "/errors'";
    const int status = std::system(command.c_str());
    std::ifstream in(folder + "/errors");
    std::stringstream text;
    text << in.rdbuf();
    errors = text.str();
    // std::system returns a wait status, not the exit code. A run ended by a signal gives -1,
    // which matches neither expected value.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // compiler starts.
  void write(const std::string& name, const std::string& text) { std::ofstream(folder + "/" + name) << text; }

  std::string folder, errors;
};

TEST_F(LevelCompiler, WritesGoodStagesAndRefusesBadOnes) {
  write("s0042.txt", "colors 4\nmoves 9\ngoal 2 x 5\nboard\n" + filled("?"));
  write("s0043.txt", "colors 9\nmoves 9\ngoal 2 x 5\nboard\n" + filled("?"));
  write("stage.txt", "colors 4\n");

  // The out folder is not made here, so a run that succeeds has created it.
  EXPECT_EQ(run("'" + folder + "/out' '" + folder + "/s0042.txt'"), 0) << errors;
  frames->load(folder + "/out/s0042.dat", false);
  EXPECT_EQ(frames->getMaxTurn(), 9);

  EXPECT_EQ(run("'" + folder + "/out' '" + folder + "/s0043.txt'"), 1);
  EXPECT_NE(errors.find("colour count 9 is outside 3 to 7"), std::string::npos) << errors;
  // A refused stage must leave no file behind that could be loaded as a level.
  EXPECT_FALSE(std::ifstream(folder + "/out/s0043.dat").good());

  EXPECT_EQ(run("--check '" + folder + "/stage.txt'"), 1);
  EXPECT_NE(errors.find("named sNNNN.txt"), std::string::npos) << errors;
  EXPECT_EQ(run("--check '" + folder + "/s0042.txt'"), 0) << errors;
}

}  // namespace
