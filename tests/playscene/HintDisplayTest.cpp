// The player's hint on the virtual clock: the best move shown on its cells,
// the blink that follows a second later, its end when the next move starts,
// the reshuffle of a board without a move behind its banner and lock, and a
// board that no reshuffle can help.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "LevelSource.h"
#include "PlaySceneFixture.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "play/BlockBase.h"
#include "play/BlockHint.h"

namespace playtest {
namespace {

// The play scene as it is; a lost stage only counts its offer.
class HintPuzzle : public Puzzle {
 public:
  static HintPuzzle* create() {
    HintPuzzle* scene = engine::createRef<HintPuzzle>();
    if (scene) scene->setStage(0, false);
    return scene;
  }
  void showContinueWindow(bool) override { ++continueWindows; }
  int continueWindows = 0;
};

// Every "cardBlink" the pieces hear, with its move.
class Blinks {
 public:
  Blinks() {
    listener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "cardBlink", [this](engine::EventCustom* event) {
          const auto* hint = static_cast<const HintStruct*>(event->getUserData());
          moves.push_back(hint ? *hint : HintStruct{-2, 0, {}, 0});
        });
  }
  ~Blinks() {
    if (auto* d = engine::Director::peekInstance()) d->getEventDispatcher()->removeEventListener(listener_);
  }
  std::vector<HintStruct> moves;

 private:
  engine::EventListenerCustom* listener_ = nullptr;
};

class HintDisplayTest : public PlaySceneTest {
 protected:
  HintPuzzle* enter() { return puzzle_ = enterScene(HintPuzzle::create()); }

  // The player's board from level rows (the rival keeps a board without a
  // move and waits), a goal far off, fresh pieces.
  void setBoard(const std::string& rows) {
    for (int cell = 0; cell < 81; ++cell) puzzle_->removeChildByTag(Puzzle::kTagHint + cell);
    setBoards(rows, kNoMoveBoard, {5, 30}, {}, 12);
    holdRival();
  }

  // The cells that show a hint sprite.
  std::set<int> hintCells() const {
    std::set<int> cells;
    for (engine::Node* child : puzzle_->getChildren())
      if (dynamic_cast<BlockHint*>(child)) cells.insert(child->getTag() - Puzzle::kTagHint);
    return cells;
  }

  void expectPiecesInStep() const {
    BlocksManager* model = BlocksManager::getInstance();
    for (int g = 0; g < 81; ++g) {
      const BlockStruct b = model->getBlock(g, false);
      BlockBase* p = piece(g);
      EXPECT_EQ(p != nullptr, b.color >= 0) << g;
      if (p) {
        EXPECT_EQ(p->getBlockStruct(), b) << g;
        EXPECT_EQ(p->getPosition(), cell(g)) << g;
      }
    }
  }

  bool touchReachesBoard() {
    BoardTouches touches;
    driver_->tap(cell(0));
    return touches.count == 1;
  }

  HintPuzzle* puzzle_ = nullptr;
};

TEST_F(HintDisplayTest, AnIdleBoardShowsItsBestMoveBlinksASecondLaterAndLosesItWhenTheNextMoveStarts) {
  enter();
  setBoard(boardWith(kRun));
  // A stop bar, closed as a board in motion shows it.
  FrameManager::getInstance()->setStopBar(10, MovePositionRight, true);
  puzzle_->showStopBar(10, false);
  puzzle_->openCloseStopBar(true, false);
  Blinks blinks;
  puzzle_->hint();

  ASSERT_EQ(blinks.moves.size(), 1u);
  const HintStruct shown = blinks.moves[0];
  // The one move, either way round: 74 right or 75 left makes 72-74.
  EXPECT_TRUE((shown.grid == 74 && shown.direction == 4) || (shown.grid == 75 && shown.direction == 3))
      << shown.grid << " " << shown.direction;
  EXPECT_EQ(std::set<int>(shown.grids.begin(), shown.grids.end()), (std::set<int>{72, 73}));
  EXPECT_EQ(shown.count, 2u);
  // One sprite per cell of the move, under the pieces.
  EXPECT_EQ(hintCells(), std::set<int>(shown.grids.begin(), shown.grids.end()));
  for (int c : shown.grids) {
    engine::Node* ring = puzzle_->getChildByTag(Puzzle::kTagHint + c);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getLocalZOrder(), Puzzle::kTagHint + c);
    EXPECT_LT(ring->getLocalZOrder(), piece(c)->getLocalZOrder());
    EXPECT_EQ(ring->getPosition(), cell(c));
  }
  // Stop bars open again.
  engine::SpriteFrame* open = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("on_bar_0.png");
  int bars = 0;
  for (engine::Node* child : puzzle_->getChildren())
    if (child->getName() == "stopbar") {
      ++bars;
      EXPECT_EQ(static_cast<engine::Sprite*>(child)->getSpriteFrame(), open);
    }
  EXPECT_EQ(bars, 1);

  // The named pieces start to blink once the board has been idle a second.
  const std::set<int> named = {shown.grid, 72, 73};
  driver_->advance(0.9);
  for (int g = 0; g < 81; ++g)
    if (piece(g)) EXPECT_FLOAT_EQ(piece(g)->getScale(), 1.0f) << g;
  driver_->advance(0.15);
  for (int g = 0; g < 81; ++g)
    if (piece(g)) EXPECT_EQ(piece(g)->getScale() > 1.0f, named.count(g) == 1) << g;

  // Picking a piece is no move yet: the hint stays.
  driver_->tap(cell(0));
  driver_->tap(cell(74));
  EXPECT_EQ(hintCells().size(), 2u);
  // The swap starts the move: the hint goes at once.
  driver_->tap(cell(75));
  driver_->advance(0.1);
  EXPECT_TRUE(hintCells().empty());
  for (int g : named)
    if (piece(g)) EXPECT_FLOAT_EQ(piece(g)->getScale(), 1.0f) << g;

  // When the move has settled, the new board's hint.
  ASSERT_TRUE(driver_->runUntil([&] { return blinks.moves.size() == 2; }, 30.0));
  EXPECT_EQ(puzzle_->getCurrentTurn(), 11);
  const HintStruct next = blinks.moves[1];
  if (next.grid >= 0)
    EXPECT_EQ(hintCells(), std::set<int>(next.grids.begin(), next.grids.end()));
  else
    EXPECT_NE(puzzle_->getChildByTag(Puzzle::kTagShuffleBanner), nullptr);
}

TEST_F(HintDisplayTest, ABoardWithoutAMoveIsReshuffledBehindTheBannerAndRedealtASecondLater) {
  enter();
  setBoard(kNoMoveBoard);
  std::vector<engine::WeakRef<BlockBase>> before;
  for (int g = 0; g < 81; ++g) before.emplace_back(piece(g));
  Blinks blinks;
  puzzle_->hint();
  const double shuffled = driver_->now();

  // Told: a hint of no move (the pieces show nothing), the lock, the banner.
  ASSERT_EQ(blinks.moves.size(), 1u);
  EXPECT_EQ(blinks.moves[0], (HintStruct{-1, 0, {}, 0}));
  EXPECT_TRUE(hintCells().empty());
  EXPECT_NE(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr);
  auto* banner = dynamic_cast<engine::Sprite*>(puzzle_->getChildByTag(Puzzle::kTagShuffleBanner));
  ASSERT_NE(banner, nullptr);
  const engine::Vec2 c = engine::Director::getInstance()->getVisibleOrigin() +
                         engine::Vec2(engine::Director::getInstance()->getVisibleSize().width / 2,
                                      engine::Director::getInstance()->getVisibleSize().height / 2);
  EXPECT_EQ(banner->getPosition(), engine::Vec2(c.x, c.y - 120));
  EXPECT_FLOAT_EQ(banner->getScale(), 1.0f);
  auto* dontMove = banner->getChildByName<engine::Label*>("dontmove");
  auto* shuffle = banner->getChildByName<engine::Label*>("shuffle");
  ASSERT_NE(dontMove, nullptr);
  ASSERT_NE(shuffle, nullptr);
  EXPECT_EQ(dontMove->getString(), TranslateManager::getInstance()->getString("dontmove"));
  EXPECT_EQ(shuffle->getString(), "- SHUFFLE -");
  const engine::Vec2 middle(banner->getContentSize().width / 2, banner->getContentSize().height / 2);
  EXPECT_EQ(dontMove->getPosition(), middle + engine::Vec2(0, 20));
  EXPECT_EQ(shuffle->getPosition(), middle - engine::Vec2(0, 20));
  // The model already holds the new board; the screen still the old one.
  BlocksManager* model = BlocksManager::getInstance();
  EXPECT_GE(model->getHints(model->getBlocks(false), false).grid, 0);
  EXPECT_TRUE(model->getMatches(model->getBlocks(false)).empty());
  EXPECT_FALSE(touchReachesBoard()) << "the lock keeps touches away";

  at(driver_->now() - entered_ + 0.9);
  EXPECT_NE(puzzle_->getChildByTag(Puzzle::kTagShuffleBanner), nullptr);
  EXPECT_NE(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr);
  EXPECT_TRUE(before[40]) << "the old pieces stay until the redeal";

  // 1.0 s after: every piece replaced, the lock gone, the new board's hint.
  ASSERT_TRUE(driver_->runUntil([&] { return blinks.moves.size() == 2; }, 0.3));
  EXPECT_NEAR(driver_->now() - shuffled, 1.0, 0.05);
  for (int g = 0; g < 81; ++g) EXPECT_FALSE(before[g]) << g;
  expectPiecesInStep();
  EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr);
  const HintStruct next = blinks.moves[1];
  ASSERT_GE(next.grid, 0);
  EXPECT_EQ(hintCells(), std::set<int>(next.grids.begin(), next.grids.end()));
  driver_->advance(0.1);
  EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagShuffleBanner), nullptr);
  EXPECT_TRUE(touchReachesBoard());
}

TEST_F(HintDisplayTest, ABoardThatNoReshuffleCanHelpIsRedealtOnceAndLeftOpen) {
  enter();
  setBoard(stuckBoard());
  Blinks blinks;
  puzzle_->hint();
  ASSERT_EQ(blinks.moves.size(), 1u);
  EXPECT_LT(blinks.moves[0].grid, 0);
  driver_->advance(1.1);
  // Redealt as it was, unlocked, and not tried again.
  expectPiecesInStep();
  EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr);
  EXPECT_FALSE(puzzle_->isScheduled("shuffleAllBlock"));
  driver_->advance(5.0);
  EXPECT_EQ(blinks.moves.size(), 1u);
  EXPECT_TRUE(touchReachesBoard());
  EXPECT_EQ(puzzle_->getCurrentTurn(), 12);
  EXPECT_EQ(puzzle_->continueWindows, 0);
}

TEST_F(HintDisplayTest, DebugLinesGatherInOneLabel) {
  enter();
  puzzle_->debugLog("first");
  puzzle_->debugLog("second");
  int labels = 0;
  for (engine::Node* child : puzzle_->getChildren()) labels += child->getTag() == 8379;
  EXPECT_EQ(labels, 1);
  auto* label = dynamic_cast<engine::Label*>(puzzle_->getChildByTag(8379));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "first\nsecond");
  EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0, 0));
}

}  // namespace
}  // namespace playtest
