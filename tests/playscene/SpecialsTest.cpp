// Special pieces on the play scene, headless: each made by its shape, fired
// alone, swapped with a bean and swapped with every other special, on
// either board, ending in a settled board whose sprites match the model,
// with the goal counts of what left and the sounds on the player's board
// only; and the combinations that once left a board waiting for ever.

#include <map>
#include <string>
#include <vector>

#include "LevelSource.h"
#include "PlaySceneFixture.h"
#include "board/PieceKinds.h"
#include "engine/render/Sprite.h"
#include "play/BlockBase.h"

namespace playtest {
namespace {

int countKind(int kind, bool rival) {
  int n = 0;
  for (const BlockStruct& b : BlocksManager::getInstance()->getBlocks(rival))
    if (b.color == kind) ++n;
  return n;
}

std::string kindName(int kind) { return kind < 0 ? "bean" : std::to_string(kind); }

// Tags of sprites that live only while an effect runs.
bool isEffectTag(int tag) {
  auto in = [tag](int first, int last) { return tag >= first && tag <= last; };
  return in(1012, 1092) || in(1214, 1294) || in(2020, 2100) || in(2221, 2301) || in(3029, 3109) ||
         in(3230, 3310) || in(3504, 3889) || tag == 3914 || tag == 3915 || in(3917, 3997) || in(4118, 4198) ||
         tag == 8378;
}

class SpecialsTest : public PlaySceneTest {
 protected:
  MovePuzzle* enter() { return puzzle_ = enterScene(MovePuzzle::create()); }

  // Puts `rows` on both boards with fresh pieces, goal 0 and the moves.
  void setBoard(const std::string& rows, int goalKind, int goalNum, int turns) {
    ASSERT_NO_FATAL_FAILURE(setBoards(rows, "", {goalKind, goalNum}, {}, turns));
    holdRival();
  }

  // Runs a move that has just been set off until its board is at rest and,
  // on the player's board, the move has ended. The board is full and idle
  // before the move's first step, so that moment is passed first.
  bool settles(bool rival, double seconds = 60.0) {
    driver_->advance(0.1);
    return driver_->runUntil([&] { return atRest(rival) && (rival || puzzle_->moveEnded()); }, seconds);
  }

  // Every cell of the model with a piece has exactly one sprite under its
  // tag, showing the model's record at the cell's place; an empty cell has
  // none; and no effect sprite is left over.
  void expectInStep(bool rival) {
    const int base = rival ? kTagEBlock : kTagBlock;
    std::map<int, int> perTag;
    for (engine::Node* child : puzzle_->getChildren()) {
      ++perTag[child->getTag()];
      EXPECT_FALSE(isEffectTag(child->getTag())) << "left over: tag " << child->getTag();
    }
    BlocksManager* model = BlocksManager::getInstance();
    for (int cell = 0; cell < 81; ++cell) {
      const BlockStruct b = model->getBlock(cell, rival);
      const int sprites = perTag[base + cell];
      if (b.color < 0) {
        EXPECT_EQ(sprites, 0) << "cell " << cell << " is empty in the model";
        continue;
      }
      ASSERT_EQ(sprites, 1) << "cell " << cell;
      BlockBase* p = piece(cell, rival);
      ASSERT_NE(p, nullptr) << cell;
      EXPECT_EQ(p->getBlockStruct(), b) << "cell " << cell;
      EXPECT_TRUE(p->isVisible()) << cell;
      const BoardPoint at = model->getPosition(cell, rival);
      EXPECT_NEAR(p->getPosition().x, at.x, 0.5) << "cell " << cell;
      EXPECT_NEAR(p->getPosition().y, at.y, 0.5) << "cell " << cell;
    }
  }

  int effectSounds() const {
    int n = 0;
    for (const auto& call : audio_->callsOf("start"))
      if (call.path.rfind("se/", 0) == 0) ++n;
    return n;
  }

  MovePuzzle* puzzle_ = nullptr;
};

// Collectibles are the goal: they never refill, so what the goal counted is
// what left the board. The airplanes aim at them.
const std::map<int, std::string> kCollectibles = {{0, "9"},  {4, "9"},  {22, "9"}, {36, "9"},
                                                  {44, "9"}, {76, "9"}, {80, "9"}};
constexpr int kGoal = PieceKind::kCollectible;

struct Firing {
  int from;  // the kind at 40 (-1 a bean of the pattern)
  int to;    // the kind at 41; -2: set off in place, alone
};

std::string nameOf(const Firing& f) {
  return kindName(f.from) + (f.to == -2 ? " alone" : " with " + kindName(f.to));
}

std::vector<Firing> everyFiring() {
  std::vector<Firing> firings;
  const int specials[] = {10, 11, 20, 30, 50};
  for (int a : specials)
    for (int b : specials) firings.push_back({a, b});
  // The bonus-turn piece moves only onto a special.
  for (int s : specials) {
    firings.push_back({s, PieceKind::kBonusTurn});
    firings.push_back({PieceKind::kBonusTurn, s});
  }
  for (int s : specials) firings.push_back({s, -1});
  for (int s : {10, 11, 20, 30}) firings.push_back({s, -2});
  return firings;
}

TEST_F(SpecialsTest, EverySpecialAndEveryPairSettlesInStepWithItsGoalCounts) {
  enter();
  int seed = 1;
  for (bool rival : {false, true}) {
    for (const Firing& f : everyFiring()) {
      SCOPED_TRACE(std::string(rival ? "rival: " : "player: ") + nameOf(f));
      std::map<int, std::string> cells = kCollectibles;
      if (f.from >= 0) cells[40] = std::to_string(f.from);
      if (f.to >= 0) cells[41] = std::to_string(f.to);
      setBoard(boardWith(cells), kGoal, 99, 20);
      engine::Random::seed(static_cast<uint32_t>(seed++));
      const int before = countKind(kGoal, rival);
      const int soundsBefore = effectSounds();
      if (f.to == -2)
        puzzle_->removeBlocks(40, -1, rival ? kTagEBlock : kTagBlock);
      else
        swap(40, 41, rival);
      ASSERT_TRUE(settles(rival));
      driver_->advance(2.0);
      ASSERT_TRUE(atRest(rival));
      expectInStep(rival);
      expectInStep(!rival);
      EXPECT_EQ(puzzle_->getGoalCount(0, rival), before - countKind(kGoal, rival));
      EXPECT_EQ(puzzle_->getGoalCount(0, !rival), 0);
      if (rival)
        EXPECT_EQ(effectSounds(), soundsBefore) << "the rival's board plays no sound";
      else
        EXPECT_GT(effectSounds(), soundsBefore);
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(SpecialsTest, EachSpecialIsMadeByItsShape) {
  struct Case {
    const char* name;
    std::map<int, std::string> board;
    int a, b;
    int kind;
  };
  // Row 8 of the pattern is 1 2 3 4 0 1 2 3 4; the 5s make the shapes.
  const Case cases[] = {
      {"FourInARowMakeAColumnLine", {{72, "5"}, {73, "5"}, {75, "5"}, {65, "5"}}, 65, 74, 10},
      {"FourInAColumnMakeARowLine", {{45, "5"}, {54, "5"}, {72, "5"}, {64, "5"}}, 64, 63, 11},
      {"ASquareMakesAnAirplane", {{63, "5"}, {64, "5"}, {72, "5"}, {74, "5"}}, 74, 73, 20},
      {"AnLMakesABomb", {{58, "5"}, {67, "5"}, {75, "5"}, {77, "5"}, {78, "5"}}, 75, 76, 30},
      {"FiveInARowMakeAColourBomb", {{72, "5"}, {73, "5"}, {75, "5"}, {76, "5"}, {65, "5"}}, 65, 74, 50},
  };
  enter();
  for (bool rival : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(rival ? "rival: " : "player: ") + c.name);
      setBoard(boardWith(c.board), -1, -1, 20);
      engine::Random::seed(5);
      swap(c.a, c.b, rival);
      ASSERT_TRUE(driver_->runUntil(
          [&] { return BlocksManager::getInstance()->getBlock(c.b, rival).color == c.kind; }, 2.0));
      ASSERT_TRUE(settles(rival));
      driver_->advance(1.0);
      EXPECT_GE(countKind(c.kind, rival), 1);
      expectInStep(rival);
    }
}

// A colour bomb whose partner leaves nothing tracked behind (a cross, a
// bonus-turn piece), or that finds no piece of its colour, still lets the
// board fall and the move end. A cross never stands on the board as a
// piece of its own, so it meets the colour bomb in the model only.
TEST_F(SpecialsTest, AColourBombThatStartsNothingTrackedStillEndsTheMove) {
  enter();
  struct Case {
    const char* name;
    const char* rest;  // every cell but 40 and 41
    int partner;
  };
  const Case cases[] = {
      {"WithACross", nullptr, 12},
      {"WithABonusTurn", nullptr, 63},
      {"WithALineAndNoBeanOnTheBoard", "9", 10},
      {"WithABombAndNoBeanOnTheBoard", "9", 30},
      {"WithAnAirplaneAndNoBeanOnTheBoard", "9", 20},
      {"WithABonusTurnAndNoBeanOnTheBoard", "9", 63},
      {"WithACrossAndNoBeanOnTheBoard", "9", 12},
  };
  for (bool rival : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(rival ? "rival: " : "player: ") + c.name);
      setBoard(boardWith({{40, "50"}, {41, std::to_string(c.partner)}}, c.rest), -1, -1, 20);
      engine::Random::seed(11);
      if (c.partner == PieceKind::kCross)
        puzzle_->execSpBlock5(40, 41, rival ? kTagEBlock : kTagBlock);
      else
        swap(40, 41, rival);
      ASSERT_TRUE(settles(rival));
      driver_->advance(1.0);
      expectInStep(rival);
    }
}

// An airplane with nowhere to fly hits its neighbours and leaves with its
// cell: the refill that follows puts exactly one piece there.
TEST_F(SpecialsTest, AnAirplaneWithoutATargetLeavesNoGhost) {
  enter();
  for (bool rival : {false, true}) {
    SCOPED_TRACE(rival ? "rival" : "player");
    setBoard(boardWith({{31, "0"}, {39, "1"}, {40, "20"}, {41, "2"}, {49, "3"}}, "."), -1, -1, 20);
    engine::Random::seed(3);
    puzzle_->removeBlocks(40, -1, rival ? kTagEBlock : kTagBlock);
    driver_->advance(0.05);
    for (int cell : {31, 39, 41, 49})
      EXPECT_LT(BlocksManager::getInstance()->getBlock(cell, rival).color, 0)
          << "neighbour " << cell << " is hit";
    ASSERT_TRUE(settles(rival));
    driver_->advance(1.0);
    expectInStep(rival);
  }
}

TEST_F(SpecialsTest, ABonusTurnCaughtInABlastGivesMovesOnThePlayersBoardOnly) {
  enter();
  for (bool rival : {false, true}) {
    SCOPED_TRACE(rival ? "rival" : "player");
    // The column line at 40 reaches the bonus-turn piece at 13.
    setBoard(boardWith({{40, "10"}, {13, "63"}}), -1, -1, 20);
    puzzle_->removeBlocks(40, -1, rival ? kTagEBlock : kTagBlock);
    ASSERT_TRUE(settles(rival));
    EXPECT_EQ(puzzle_->getCurrentTurn(), rival ? 20 : 23);
  }
}

TEST_F(SpecialsTest, GoalPiecesInABlastFlyToTheirIconOnThePlayersBoardOnly) {
  enter();
  for (bool rival : {false, true}) {
    SCOPED_TRACE(rival ? "rival" : "player");
    // A row line from 40 reaches the collectibles at 36 and 44.
    std::map<int, std::string> cells = kCollectibles;
    cells[40] = "11";
    setBoard(boardWith(cells), kGoal, 3, 20);
    puzzle_->removeBlocks(40, -1, rival ? kTagEBlock : kTagBlock);
    auto flying = [&] {
      int n = 0;
      for (engine::Node* child : puzzle_->getChildren())
        if (child->getTag() == 3504) ++n;
      return n;
    };
    driver_->advance(0.1);
    EXPECT_EQ(flying(), rival ? 0 : 2);
    EXPECT_EQ(puzzle_->getGoalCount(0, rival), 2);
    ASSERT_TRUE(driver_->runUntil([&] { return flying() == 0; }, 2.0));
    ASSERT_TRUE(settles(rival));
  }
}

// A special that a line blast reaches goes off inside it, at once: each
// empties at the same moment cells that the line itself does not reach (the
// bonus turn gives its moves instead), and the board settles.
TEST_F(SpecialsTest, EverySpecialCaughtInABlastGoesOffAndTheBoardSettles) {
  struct Case {
    int kind;
    int line;                // the line fired at 40
    int at;                  // where the caught piece stands in its reach
    std::vector<int> empty;  // emptied by the caught piece alone
  };
  const Case cases[] = {
      {PieceKind::kColumnLine, PieceKind::kRowLine, 38, {2, 11, 56, 74}},
      {PieceKind::kRowLine, PieceKind::kColumnLine, 13, {9, 10, 16, 17}},
      {PieceKind::kAirplane, PieceKind::kRowLine, 38, {29, 47}},
      {PieceKind::kBomb, PieceKind::kRowLine, 38, {20, 28, 48, 56}},
      {PieceKind::kColourBomb, PieceKind::kRowLine, 38, {}},
      {PieceKind::kBonusTurn, PieceKind::kRowLine, 38, {}},
  };
  enter();
  BlocksManager* m = BlocksManager::getInstance();
  int seed = 40;
  for (bool rival : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(rival ? "rival: " : "player: ") + kindName(c.kind));
      std::map<int, std::string> cells = kCollectibles;
      cells[40] = std::to_string(c.line);
      cells[c.at] = std::to_string(c.kind);
      setBoard(boardWith(cells), kGoal, 99, 20);
      engine::Random::seed(static_cast<uint32_t>(seed++));
      const int before = countKind(kGoal, rival);
      const int sounds = effectSounds();
      puzzle_->removeBlocks(40, -1, rival ? kTagEBlock : kTagBlock);
      EXPECT_LT(m->getBlock(c.at, rival).color, 0) << "the caught piece is gone";
      for (int g : c.empty) EXPECT_LT(m->getBlock(g, rival).color, 0) << g;
      if (c.kind == PieceKind::kColourBomb) {
        // Its projectiles have claimed every piece of one colour.
        bool colourGone = false;
        for (int kind = 0; kind < 5; ++kind) colourGone = colourGone || countKind(kind, rival) == 0;
        EXPECT_TRUE(colourGone);
      }
      ASSERT_TRUE(settles(rival));
      driver_->advance(2.0);
      ASSERT_TRUE(atRest(rival));
      expectInStep(rival);
      EXPECT_EQ(puzzle_->getGoalCount(0, rival), before - countKind(kGoal, rival));
      if (rival)
        EXPECT_EQ(effectSounds(), sounds);
      else
        EXPECT_GT(effectSounds(), sounds);
      EXPECT_EQ(puzzle_->getCurrentTurn(), !rival && c.kind == PieceKind::kBonusTurn ? 23 : 20);
    }
}

// A group that makes a special takes one overlay level off a jellied piece
// of its own; that piece stays where it is instead of flying in.
TEST_F(SpecialsTest, AGroupPieceWithAnOverlayLeftStaysWhenTheSpecialIsMade) {
  enter();
  for (bool rival : {false, true}) {
    SCOPED_TRACE(rival ? "rival" : "player");
    // Row 8 of the pattern is 1 2 3 4 0 1 2 3 4: swapping 65 and 74 lines
    // up four 5s at 72-75, the one at 73 under jelly.
    setBoard(boardWith({{72, "5"}, {73, "5j2"}, {75, "5"}, {65, "5"}}), -1, -1, 20);
    engine::Random::seed(6);
    swap(65, 74, rival);
    BlocksManager* m = BlocksManager::getInstance();
    ASSERT_TRUE(
        driver_->runUntil([&] { return m->getBlock(74, rival).color == PieceKind::kColumnLine; }, 2.0));
    driver_->advance(0.1);
    const BlockStruct jellied = m->getBlock(73, rival);
    EXPECT_EQ(jellied.color, 5);
    EXPECT_EQ(jellied.type, Overlay::kJelly);
    EXPECT_EQ(jellied.stage, 1);
    BlockBase* p = piece(73, rival);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getPosition(), cell(73, rival)) << "it did not fly into the special";
    for (int g : {72, 75}) EXPECT_LT(m->getBlock(g, rival).color, 0) << g;
    ASSERT_TRUE(settles(rival));
    expectInStep(rival);
  }
}

// An airplane carrying a bomb claims an obstacle that cannot take the
// bomb's kind; the bomb still goes off where the airplane lands.
TEST_F(SpecialsTest, AnAirplaneCarryingABombSetsItOffOnAnObstacle) {
  enter();
  BlocksManager* m = BlocksManager::getInstance();
  for (bool rival : {false, true}) {
    SCOPED_TRACE(rival ? "rival" : "player");
    // The only goal piece, an obstacle at 4, is the airplane's target.
    setBoard(boardWith({{4, "101"}, {40, "20"}, {41, "30"}}), 101, 1, 20);
    engine::Random::seed(7);
    const int bombs = starts("se/special_30.mp3");
    swap(40, 41, rival);
    ASSERT_TRUE(driver_->runUntil([&] { return m->getBlock(4, rival).color < 0; }, 3.0));
    // The single blast around 4, within the board: its near ring and the
    // cells two steps down.
    for (int g : {3, 5, 13, 12, 14, 2, 6, 22, 21, 23}) EXPECT_LT(m->getBlock(g, rival).color, 0) << g;
    EXPECT_EQ(puzzle_->getGoalCount(0, rival), 1);
    EXPECT_EQ(starts("se/special_30.mp3"), bombs + (rival ? 0 : 1));
    ASSERT_TRUE(settles(rival));
    expectInStep(rival);
  }
}

// Every piece of the colour takes off as an airplane when its projectile
// lands; until then it stays on the board.
TEST_F(SpecialsTest, AColourBombWithAnAirplaneSendsOneAirplanePerPieceOfTheColour) {
  enter();
  const std::vector<int> threes = {2, 20, 60, 78};
  std::map<int, std::string> cells = {{40, "50"}, {41, "20"}};
  for (int g : threes) cells[g] = "3";
  // Collectibles have no colour: the 3s are the only one on the board.
  setBoard(boardWith(cells, "9"), -1, -1, 20);
  engine::Random::seed(8);
  const int planes = starts("se/special_20.mp3");
  swap(40, 41, false);
  BlocksManager* m = BlocksManager::getInstance();
  ASSERT_TRUE(driver_->runUntil([&] { return m->getBlock(2, false).color < 0; }, 2.0));
  driver_->advance(1.0);  // the projectiles are on their way
  for (int g : threes) {
    BlockBase* p = piece(g, false);
    ASSERT_NE(p, nullptr) << g;
    EXPECT_TRUE(p->isVisible()) << g;
  }
  driver_->advance(0.6);  // they have landed and the pieces fly
  int flying = 0;
  for (engine::Node* child : puzzle_->getChildren())
    if (child->getGlobalZOrder() == 3503) ++flying;
  EXPECT_EQ(flying, static_cast<int>(threes.size()));
  EXPECT_GT(starts("se/special_20.mp3"), planes);
  ASSERT_TRUE(settles(false));
  expectInStep(false);
}

// Two airplanes swapped: the one moved, its partner caught by its
// neighbour hits, and a third made for the pair, all in the air at once.
TEST_F(SpecialsTest, TwoAirplanesSwappedLaunchThree) {
  enter();
  for (bool rival : {false, true}) {
    SCOPED_TRACE(rival ? "rival" : "player");
    setBoard(boardWith({{40, "20"}, {41, "20"}}), -1, -1, 20);
    engine::Random::seed(9);
    swap(40, 41, rival);
    BlocksManager* m = BlocksManager::getInstance();
    ASSERT_TRUE(driver_->runUntil(
        [&] { return m->getBlock(40, rival).color < 0 && m->getBlock(41, rival).color < 0; }, 2.0));
    driver_->advance(0.3);
    int flying = 0;
    for (engine::Node* child : puzzle_->getChildren())
      if (child->getGlobalZOrder() == 3503) ++flying;
    EXPECT_EQ(flying, 3);
    ASSERT_TRUE(settles(rival));
    expectInStep(rival);
  }
}

// A trail started on a node that already leaves one replaces it.
TEST_F(SpecialsTest, ASecondTrailOnTheSameNodeReplacesTheFirst) {
  enter();
  constexpr int kTag = 7001;
  engine::Sprite* mover = engine::Sprite::createWithSpriteFrameName("piece_special_20_a_0.png");
  ASSERT_NE(mover, nullptr);
  puzzle_->addChild(mover, 0, kTag);
  auto puffs = [&] {
    int n = 0;
    for (engine::Node* child : puzzle_->getChildren())
      if (child->getTag() == 3505) ++n;
    return n;
  };
  const int before = puffs();
  puzzle_->afterImage(kTag, "piece_special_20_a_0.png", 2.0f);
  puzzle_->smoke(kTag, 0, "piece_special_ef_1.png");
  // Smoke alone: one puff every 1/30 s; the ghosts' 1/60 s would double it.
  driver_->advance(0.5);
  EXPECT_NEAR(puffs() - before, 15, 1);
  EXPECT_TRUE(puzzle_->isScheduled("smoke_7001"));
  driver_->advance(1.0);  // 25 repeats after the first tick, then it stops
  EXPECT_FALSE(puzzle_->isScheduled("smoke_7001"));
  puzzle_->removeChildByTag(kTag);
}

}  // namespace
}  // namespace playtest
