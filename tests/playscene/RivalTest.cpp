// The rival on the virtual clock: its timer and where it stops, its moves
// through its own pieces, its reshuffle, its win, the time a player's
// cascade gives back, and that none of it reaches the player's touch.

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "LevelSource.h"
#include "PlaySceneFixture.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "play/BlockBase.h"
#include "ui/Modal.h"

namespace playtest {
namespace {

// The play scene as it is, with each of the rival's moves written down.
class RivalPuzzle : public Puzzle {
 public:
  struct Move {
    long tick;           // frames after entry
    std::string before;  // the rival's board as it was
    HintStruct move;

    friend bool operator==(const Move&, const Move&) = default;
  };

  static RivalPuzzle* create(int stage) {
    RivalPuzzle* scene = engine::createRef<RivalPuzzle>();
    if (scene) scene->setStage(stage, false);
    return scene;
  }
  void npcMove() override;
  void showContinueWindow(bool) override { ++continueWindows; }

  std::function<long()> clock;
  std::vector<Move> moves;
  int continueWindows = 0;
};

void RivalPuzzle::npcMove() {
  const std::string before = boardText(true);
  Puzzle::npcMove();
  // A board that still held a match is asked again next frame: no move yet.
  if (getRivalWaitTime() > 0) moves.push_back({clock ? clock() : 0, before, getRivalMove()});
}

// Column 0 loses three 5s; the 6 above lands between two 6s: a cascade.
const std::map<int, std::string> kCascade = {{54, "5"}, {63, "5"}, {73, "5"},
                                             {72, "6"}, {74, "6"}, {45, "6"}};

class RivalTest : public PlaySceneTest {
 protected:
  // Enters the stage and waits until play has started (5.1 s).
  RivalPuzzle* enter(int stage = 0, double until = 6.0) {
    puzzle_ = RivalPuzzle::create(stage);
    puzzle_->clock = [this] { return static_cast<long>(std::lround((driver_->now() - entered_) * 60)); };
    return enterScene(puzzle_, until);
  }

  int rivalPieces() const {
    int n = 0;
    for (int cell = 0; cell < 81; ++cell) n += piece(cell, true) != nullptr;
    return n;
  }

  // Every rival cell with a piece has its sprite, showing the model's record.
  void expectRivalPiecesInStep() const {
    BlocksManager* model = BlocksManager::getInstance();
    for (int g = 0; g < 81; ++g) {
      const BlockStruct b = model->getBlock(g, true);
      BlockBase* p = piece(g, true);
      EXPECT_EQ(p != nullptr, b.color >= 0) << g;
      if (p) EXPECT_EQ(p->getBlockStruct(), b) << g;
    }
  }

  std::string timerText() const {
    auto* label = dynamic_cast<engine::Label*>(puzzle_->getChildByTag(Puzzle::kTagTimeLabel));
    return label ? label->getString() : "";
  }

  RivalPuzzle* puzzle_ = nullptr;
};

TEST_F(RivalTest, TheClockRunsOnlyWhileNoWindowIsOpenAndTheStageGoesOn) {
  puzzle_ = RivalPuzzle::create(1);
  driver_->runWithScene(puzzle_);
  entered_ = driver_->now();
  driver_->tick();
  EXPECT_EQ(timerText(), "3.0");
  // The start blocker holds the clock until it goes at 5.1 s.
  at(5.05);
  EXPECT_FLOAT_EQ(puzzle_->getRivalWaitTime(), 3.0f);
  EXPECT_TRUE(puzzle_->isRivalReady());
  at(5.6);
  EXPECT_NEAR(puzzle_->getRivalWaitTime(), 2.5f, 0.05f);
  EXPECT_EQ(timerText(), "2.5");

  struct Pause {
    const char* what;
    std::function<void()> open;
    std::function<void()> close;
    bool holds;
  };
  BlocksManager* model = BlocksManager::getInstance();
  const Pause pauses[] = {
      {"quit window", [this] { puzzle_->showQuitWindow(); },
       [this] {
         if (auto* window = dynamic_cast<Modal*>(puzzle_->getChildByTag(Puzzle::kTagWindow)))
           window->close(true);
         driver_->runUntil([this] { return !puzzle_->getChildByTag(Puzzle::kTagWindow); }, 5.0);
       },
       true},
      {"help window", [this] { puzzle_->showHelpWindow(3); },
       [this] {
         if (auto* window = dynamic_cast<Modal*>(puzzle_->getChildByTag(Puzzle::kTagWindow)))
           window->close(false);
         driver_->runUntil([this] { return !puzzle_->getChildByTag(Puzzle::kTagWindow); }, 5.0);
       },
       true},
      {"piggy-bank window", [this] { puzzle_->addChild(engine::Node::create(), 8358, 8358); },
       [this] { puzzle_->removeChildByTag(8358); }, true},
      {"player won", [model] { model->setClearState(1); }, [model] { model->setClearState(0); }, true},
      {"rival won", [model] { model->setLoseState(1); }, [model] { model->setLoseState(0); }, true},
      {"out of moves", [model] { model->setLoseState(2); }, [model] { model->setLoseState(0); }, true},
      // The settings panel leaves the stage going.
      {"settings panel", [this] { puzzle_->showSetting(); },
       [this] { puzzle_->removeChildByTag(Puzzle::kTagSettingPanel); }, false},
  };
  for (const Pause& p : pauses) {
    SCOPED_TRACE(p.what);
    puzzle_->setRivalWaitTime(2.0f);
    p.open();
    driver_->advance(1.0);
    if (p.holds) {
      EXPECT_FLOAT_EQ(puzzle_->getRivalWaitTime(), 2.0f);
      EXPECT_EQ(timerText(), "2.0");
    } else {
      EXPECT_NEAR(puzzle_->getRivalWaitTime(), 1.0f, 0.05f);
    }
    p.close();
    const float resumed = puzzle_->getRivalWaitTime();
    driver_->advance(0.5);
    EXPECT_NEAR(puzzle_->getRivalWaitTime(), resumed - 0.5f, 0.05f) << "it goes on from where it stood";
    EXPECT_TRUE(puzzle_->moves.empty());
  }

  // At 0 the rival moves and its clock starts again from 3.0.
  puzzle_->setRivalWaitTime(0.2f);
  driver_->advance(0.3);
  ASSERT_EQ(puzzle_->moves.size(), 1u);
  EXPECT_GE(puzzle_->moves[0].move.grid, 0);
  EXPECT_FALSE(puzzle_->isRivalReady());
  EXPECT_FLOAT_EQ(puzzle_->getRivalWaitTime(), 3.0f);
  EXPECT_EQ(timerText(), "3.0");
}

TEST_F(RivalTest, TheRivalAlonePlaysToItsWinTheSameWayUnderOneSeed) {
  auto play = [this](std::vector<RivalPuzzle::Move>* log, std::string* end) {
    driver_->runWithScene(engine::Scene::create());
    driver_->tick(2);
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    engine::Random::seed(424242);
    enter(0, 5.5);
    setBoards(boardWith({}), "", {2, 15}, {}, 20);
    const std::string playerBefore = boardText(false);
    const int loseSounds = starts("se/puzzle_lose.mp3");
    // The player has picked a piece and then leaves the board alone.
    driver_->tap(cell(40));
    ASSERT_EQ(BlocksManager::getInstance()->getBeganGrid(), 40);

    ASSERT_TRUE(driver_->runUntil([] { return BlocksManager::getInstance()->getLoseState() == 1; }, 600.0))
        << "the rival reaches its goal";
    BlocksManager* model = BlocksManager::getInstance();
    EXPECT_GE(puzzle_->getGoalCount(0, true), 15);
    // The time-up overlay and the defeat sound.
    EXPECT_NE(puzzle_->getChildByTag(Puzzle::kTagTimeUp), nullptr);
    EXPECT_EQ(starts("se/puzzle_lose.mp3"), loseSounds + 1);
    ASSERT_TRUE(driver_->runUntil([this] { return !puzzle_->isScheduled("downBlocks_1"); }, 30.0));
    driver_->advance(1.0);
    // Decided: the rival's board rests and its clock stays.
    EXPECT_FALSE(puzzle_->isRivalReady());
    const float frozen = puzzle_->getRivalWaitTime();
    const size_t count = puzzle_->moves.size();
    driver_->advance(5.0);
    EXPECT_FLOAT_EQ(puzzle_->getRivalWaitTime(), frozen);
    EXPECT_EQ(puzzle_->moves.size(), count);

    // Nothing of the player's changed: board, moves, selection, lock.
    EXPECT_EQ(boardText(false), playerBefore);
    EXPECT_EQ(puzzle_->getCurrentTurn(), 20);
    EXPECT_EQ(puzzle_->getGoalCount(0, false), 0);
    EXPECT_EQ(model->getBeganGrid(), 40);
    EXPECT_EQ(model->getMoveGrid(), -1);
    EXPECT_FALSE(model->getLockGrid());
    EXPECT_EQ(model->getUseItem(), -1);
    EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr);
    EXPECT_EQ(puzzle_->continueWindows, 0) << "the player's board decides the turn, not the rival's";

    // Moves come at least 3 s apart; a reshuffle (no move) keeps its board a
    // further second.
    ASSERT_GE(puzzle_->moves.size(), 2u);
    int played = 0;
    for (size_t i = 0; i < puzzle_->moves.size(); ++i) {
      played += puzzle_->moves[i].move.grid >= 0;
      if (i > 0)
        EXPECT_GE(puzzle_->moves[i].tick - puzzle_->moves[i - 1].tick,
                  puzzle_->moves[i - 1].move.grid < 0 ? 240 : 180)
            << i;
    }
    EXPECT_GE(played, 2);
    *log = puzzle_->moves;

    *end = boardText(true);
  };

  std::vector<RivalPuzzle::Move> first, second;
  std::string firstEnd, secondEnd;
  play(&first, &firstEnd);
  play(&second, &secondEnd);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.size(), second.size());
  for (size_t i = 0; i < std::min(first.size(), second.size()); ++i) {
    EXPECT_EQ(first[i].tick, second[i].tick) << i;
    EXPECT_EQ(first[i].before, second[i].before) << i;
    EXPECT_EQ(first[i].move, second[i].move) << i;
  }
  EXPECT_EQ(firstEnd, secondEnd);
}

TEST_F(RivalTest, ARivalMoveInTheMiddleOfThePlayersTouchLeavesItAlone) {
  enter();
  setBoards(boardWith(kRun), "", {5, 30}, {}, 12);
  // The player picks 75; the rival's move comes meanwhile.
  driver_->tap(cell(75));
  BlocksManager* model = BlocksManager::getInstance();
  ASSERT_EQ(model->getBeganGrid(), 75);
  puzzle_->setRivalWaitTime(0.05f);
  ASSERT_TRUE(driver_->runUntil([this] { return !puzzle_->moves.empty(); }, 1.0));
  driver_->advance(0.1);
  // The rival's board is busy, the player's is untouched and unlocked.
  EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr);
  EXPECT_EQ(model->getBeganGrid(), 75);
  EXPECT_EQ(model->getMoveGrid(), -1);
  EXPECT_FALSE(model->getLockGrid());
  ASSERT_TRUE(driver_->runUntil([this] { return puzzle_->isRivalReady(); }, 30.0));
  EXPECT_EQ(puzzle_->getCurrentTurn(), 12) << "the rival's moves cost the player nothing";
  EXPECT_EQ(model->getBeganGrid(), 75);
  ASSERT_NE(piece(75, false), nullptr);
  EXPECT_NE(piece(75, false)->getChildByTag(BlockBase::kTagMark), nullptr) << "the selection mark stays";
  expectRivalPiecesInStep();

  // The player's touch goes on to its swap.
  driver_->tap(cell(74));
  driver_->advance(0.1);
  EXPECT_EQ(puzzle_->getCurrentTurn(), 11);
  EXPECT_NE(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr);
}

TEST_F(RivalTest, ARivalBoardWithoutAMoveIsReshuffledBehindItsBannerAndPlayedThreeSecondsLater) {
  enter();
  setBoards(boardWith(kRun), kNoMoveBoard, {5, 30}, {}, 12);
  BlocksManager* model = BlocksManager::getInstance();
  ASSERT_LT(model->getHints(model->getBlocks(true), true).grid, 0);
  puzzle_->setRivalWaitTime(0.05f);
  ASSERT_TRUE(driver_->runUntil([this] { return !puzzle_->moves.empty(); }, 1.0));
  EXPECT_LT(puzzle_->moves[0].move.grid, 0);
  const double shuffled = driver_->now();

  // The rival's pieces are gone and the banner stands over its board.
  EXPECT_EQ(rivalPieces(), 0);
  EXPECT_FALSE(puzzle_->isRivalReady());
  EXPECT_GE(model->getHints(model->getBlocks(true), true).grid, 0) << "the model holds a board with a move";
  EXPECT_TRUE(model->getMatches(model->getBlocks(true)).empty());
  auto* banner = dynamic_cast<engine::Sprite*>(puzzle_->getChildByTag(Puzzle::kTagShuffleBanner));
  ASSERT_NE(banner, nullptr);
  const engine::Vec2 c = engine::Director::getInstance()->getVisibleOrigin() +
                         engine::Vec2(engine::Director::getInstance()->getVisibleSize().width / 2,
                                      engine::Director::getInstance()->getVisibleSize().height / 2);
  EXPECT_EQ(banner->getPosition(), engine::Vec2(c.x - 220, c.y + 350));
  EXPECT_FLOAT_EQ(banner->getScale(), 0.35f);
  EXPECT_EQ(banner->getLocalZOrder(), Puzzle::kTagShuffleBanner);
  auto* dontMove = banner->getChildByName<engine::Label*>("dontmove");
  auto* shuffle = banner->getChildByName<engine::Label*>("shuffle");
  ASSERT_NE(dontMove, nullptr);
  ASSERT_NE(shuffle, nullptr);
  EXPECT_EQ(dontMove->getString(), TranslateManager::getInstance()->getString("dontmove"));
  EXPECT_EQ(shuffle->getString(), "- SHUFFLE -");
  EXPECT_GT(dontMove->getPosition().y, shuffle->getPosition().y);

  // 1.0 s later: the banner is gone, the pieces are back, the clock runs.
  at(driver_->now() - entered_ + 0.9);
  EXPECT_EQ(rivalPieces(), 0);
  EXPECT_NE(puzzle_->getChildByTag(Puzzle::kTagShuffleBanner), nullptr);
  ASSERT_TRUE(driver_->runUntil([this] { return puzzle_->isRivalReady(); }, 0.3));
  EXPECT_NEAR(driver_->now() - shuffled, 1.0, 0.05);
  EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagShuffleBanner), nullptr);
  expectRivalPiecesInStep();
  EXPECT_FLOAT_EQ(puzzle_->getRivalWaitTime(), 3.0f);

  // The reshuffled board is played after the rival's usual wait.
  ASSERT_TRUE(driver_->runUntil([this] { return puzzle_->moves.size() == 2; }, 4.0));
  EXPECT_NEAR(driver_->now() - shuffled, 4.0, 0.05);
  EXPECT_GE(puzzle_->moves[1].move.grid, 0);
}

TEST_F(RivalTest, ARivalBoardThatNoReshuffleCanHelpStopsTheRivalAndNothingElse) {
  enter();
  setBoards(boardWith(kRun), stuckBoard(), {5, 30}, {}, 12);
  puzzle_->setRivalWaitTime(0.05f);
  ASSERT_TRUE(driver_->runUntil([this] { return !puzzle_->moves.empty(); }, 1.0));
  driver_->advance(1.2);
  // The pieces come back as they were; the rival waits for good.
  expectRivalPiecesInStep();
  EXPECT_FALSE(puzzle_->isRivalReady());
  EXPECT_FALSE(puzzle_->isScheduled("shuffleAllEBlock"));
  driver_->advance(10.0);
  EXPECT_EQ(puzzle_->moves.size(), 1u);
  EXPECT_FLOAT_EQ(puzzle_->getRivalWaitTime(), 3.0f);
  // The player plays on.
  driver_->tap(cell(75));
  driver_->tap(cell(74));
  driver_->advance(0.1);
  EXPECT_EQ(puzzle_->getCurrentTurn(), 11);
}

TEST_F(RivalTest, ALineAirplaneOrBombHintedInPlaceGoesOffWhereItStands) {
  FrameManager* level = FrameManager::getInstance();
  for (const char* kind : {"10", "11", "20", "30"}) {
    SCOPED_TRACE(kind);
    enter();
    // Stop bars round cell 40 leave the special no swap: in place is its move.
    std::string rows = kNoMoveBoard;
    rows.replace(4 * 18 + 8, 1, kind);
    setBoards(boardWith(kRun), rows, {5, 30}, {}, 12);
    for (MovePosition side : {MovePositionUp, MovePositionDown, MovePositionLeft, MovePositionRight})
      level->setStopBar(40, side, true);
    BlocksManager* model = BlocksManager::getInstance();
    ASSERT_EQ(model->getBlock(40, true).color, std::stoi(kind));
    const int removedBefore = model->getEScore();
    puzzle_->setRivalWaitTime(0.05f);
    ASSERT_TRUE(driver_->runUntil([this] { return !puzzle_->moves.empty(); }, 1.0));
    const HintStruct move = puzzle_->moves[0].move;
    EXPECT_EQ(move.grid, 40);
    EXPECT_EQ(move.direction, 5);
    ASSERT_TRUE(driver_->runUntil([this] { return puzzle_->isRivalReady(); }, 30.0));
    EXPECT_GT(model->getEScore(), removedBefore + 1) << "it went off and took others with it";
    EXPECT_NE(boardText(true), puzzle_->moves[0].before);
    expectRivalPiecesInStep();
    EXPECT_EQ(puzzle_->getCurrentTurn(), 12);
    for (MovePosition side : {MovePositionUp, MovePositionDown, MovePositionLeft, MovePositionRight})
      level->setStopBar(40, side, false);
  }
}

TEST_F(RivalTest, EachNewCascadeStepOfThePlayersMoveGivesTheRivalsBonusOnce) {
  enter();
  puzzle_->setRivalWaitTime(2.0f);
  BlocksManager* model = BlocksManager::getInstance();
  auto bonusLabels = [this] {
    int n = 0;
    for (engine::Node* child : puzzle_->getChildren()) n += child->getTag() == 3502;
    return n;
  };
  // Steps: cascade steps to add first, then who removes a piece; the
  // expected clock after it. Stage 0 plays against rival 3: 0.9 s.
  struct Step {
    const char* what;
    int addSteps;
    bool rival;
    int clearState;
    float clock;
    int labels;
  };
  const Step steps[] = {
      {"a move's own removal", 0, false, 0, 2.0f, 0},
      {"first cascade step", 1, false, 0, 2.9f, 1},
      {"more pieces of the same step", 0, false, 0, 2.9f, 1},
      {"second cascade step", 1, false, 0, 3.8f, 2},
      {"a step of the rival's board", 1, true, 0, 3.8f, 2},
      {"a step after the player won", 1, false, 1, 3.8f, 2},
  };
  puzzle_->resetCmb(false);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    model->setClearState(s.clearState);
    for (int i = 0; i < s.addSteps; ++i) puzzle_->incCmb(false);
    puzzle_->showCmb(s.rival);
    EXPECT_NEAR(puzzle_->getRivalWaitTime(), s.clock, 1e-4f);
    EXPECT_EQ(bonusLabels(), s.labels);
  }
  model->setClearState(0);
  // The label: "+0.9" above the clock, rising 30 points in 0.8 s.
  auto* label = dynamic_cast<engine::Label*>(puzzle_->getChildByTag(3502));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "+0.9");
  const engine::Vec2 start = label->getPosition();
  const engine::Vec2 c = engine::Director::getInstance()->getVisibleOrigin() +
                         engine::Vec2(engine::Director::getInstance()->getVisibleSize().width / 2,
                                      engine::Director::getInstance()->getVisibleSize().height / 2);
  EXPECT_EQ(start, engine::Vec2(c.x, c.y + 432));
  // The clock's label swells to 1.5 and jumps back.
  auto* timer = puzzle_->getChildByTag(Puzzle::kTagTimeLabel);
  driver_->advance(0.2);
  EXPECT_GT(timer->getScale(), 1.2f);
  driver_->advance(0.3);
  EXPECT_FLOAT_EQ(timer->getScale(), 1.0f);
  driver_->advance(0.25);
  ASSERT_EQ(bonusLabels(), 2);
  EXPECT_NEAR(label->getPosition().y, start.y + 30 * 0.75f / 0.8f, 1.0f);
  driver_->advance(0.1);
  EXPECT_EQ(bonusLabels(), 0);
  // A new move starts from step 1 again.
  puzzle_->setRivalWaitTime(2.0f);
  puzzle_->resetCmb(false);
  puzzle_->showCmb(false);
  EXPECT_FLOAT_EQ(puzzle_->getRivalWaitTime(), 2.0f);
}

TEST_F(RivalTest, APlayersMoveGivesTheBonusOnlyForItsCascade) {
  struct Case {
    const char* name;
    std::map<int, std::string> board;
    int a, b;
    float gained;
  };
  const Case cases[] = {
      {"run of three, no cascade", kRun, 74, 75, 0.0f},
      {"one cascade", kCascade, 72, 73, 0.9f},
  };
  enter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setBoards(boardWith(c.board), kNoMoveBoard, {5, 30}, {}, 12);
    // The rival waits far off: its clock runs all along, so what the move
    // gave is what is left above the time that passed.
    puzzle_->setRivalWaitTime(100.0f);
    const double started = driver_->now();
    engine::Random::seed(7);
    driver_->tap(cell(c.a));
    driver_->tap(cell(c.b));
    ASSERT_TRUE(driver_->runUntil([this] { return !puzzle_->getChildByTag(Puzzle::kTagLock); }, 30.0));
    EXPECT_EQ(puzzle_->getCurrentTurn(), 11);
    const double passed = driver_->now() - started;
    EXPECT_NEAR(puzzle_->getRivalWaitTime() - (100.0 - passed), c.gained, 0.02);
  }
}

}  // namespace
}  // namespace playtest
