// Falls, warps and the busy reports of tracked actions on the virtual clock;
// the board-wide events a player piece answers; the boost transformation,
// the clear-bonus coin and the hint ring.

#include <functional>

#include "PieceFixture.h"
#include "board/HintStruct.h"
#include "engine/render/Label.h"
#include "engine/scene/Actions.h"
#include "play/BlockHint.h"

namespace piecetest {
namespace {

// Column 2 is empty in rows 2 and 3; a bomb at 44, a captive piece at 53, a
// collectible at 61, an obstacle at 62, a moon piece at 79, a bonus-turn
// piece at 80, a line piece at 72 and a chained bean at 73.
const char* const kBoard =
    "0   1   3  4  0  1  3  4  0\n"
    "3   4   0  1  3  4  0  1  3\n"
    "0   1   .  4  0  1  3  4  0\n"
    "3   4   .  1  3  4  0  1  3\n"
    "0   1   3  4  0  1  3  4  30\n"
    "3   4   0  1  3  4  0  1  7c1\n"
    "0   1   3  4  0  1  3  9  111\n"
    "3   4   0  1  3  4  0  1  3\n"
    "10  2c1 3  4  0  1  3  90 63\n";

// Both boards hold the same drawing, so piece(n) and piece(n, true) start as twins. That lets a
// test run one motion on each side, or check that the rival's twin stayed out of it.
class PieceMotionTest : public PieceTest {
 protected:
  // The base set-up has to run first: deploy() writes through model_ and host_, which are assigned
  // there.
  void SetUp() override {
    PieceTest::SetUp();
    deploy(kBoard);
  }
  // The 0.01 tolerance absorbs float error from interpolated positions, and `when` names the
  // moment, since one test calls this at many points of a timeline.
  void expectAt(BlockBase* p, engine::Vec2 where, const char* when) const {
    EXPECT_NEAR(p->getPositionX(), where.x, 0.01) << when;
    EXPECT_NEAR(p->getPositionY(), where.y, 0.01) << when;
  }
};

// ---------------------------------------------------------------------------
// Fall series
// ---------------------------------------------------------------------------

TEST_F(PieceMotionTest, AQueuedSeriesWaitsMovesAndSquashesWhileTheModelIsAlreadyThere) {
  // Cell 11 is row 1, column 2 (1 * 9 + 2), a bean of colour 0. Cells 20 and 29 are the two empty
  // cells straight below it.
  BlockBase* p = piece(11);
  p->addDelay(0.05f);
  p->addMoveAction(20);
  p->addDelay(0.05f);
  p->addMoveAction(29);
  EXPECT_EQ(p->getMoveActionCount(), 2);
  EXPECT_EQ(p->getAllActionCount(), 4);
  // Queuing a move already rewrites the model, the piece's record and its tag; only the sprite
  // lags behind. Code that runs between addMoveAction() and the landing must therefore look the
  // piece up at 29, not at 11.
  EXPECT_EQ(model_->getBlock(29, false).color, 0) << "the model shows the piece at 29 at once";
  EXPECT_EQ(model_->getBlock(11, false).color, -1);
  EXPECT_EQ(p->getTag(), kTagBlock + 29);
  EXPECT_EQ(p->getLocalZOrder(), kTagBlock + 11) << "falls keep the z-order";
  expectAt(p, at(11), "nothing moves before the series starts");

  // Starting empties the queue at once, though the motion has yet to play, so the counts tell what
  // is queued and not what is running. The whole series reports a single start, booked on its last
  // cell, 29.
  p->startAction();
  EXPECT_EQ(p->getMoveActionCount(), 0);
  EXPECT_EQ(p->getAllActionCount(), 0);
  EXPECT_EQ(host_->starts, 1);
  EXPECT_EQ((host_->busy[{false, 29}]), 1);

  driver_->advance(0.05);
  expectAt(p, at(11), "0.05 s: still waiting");
  driver_->advance(0.05);
  expectAt(p, at(20), "0.10 s: at 20");
  driver_->advance(0.05);
  expectAt(p, at(20), "0.15 s: waiting at 20");
  driver_->advance(0.05);
  expectAt(p, at(29), "0.20 s: at 29");
  // The landing begins on arrival at 0.20 s. After 0.05 s it is halfway: the scale is between 1
  // and 0.8, and the sink is half of 75 / 5 = 15 points, which gives 7.5.
  driver_->advance(0.05);
  EXPECT_NEAR(p->getScaleY(), 0.9f, 1e-4) << "0.25 s: squashing towards 80 %";
  EXPECT_NEAR(p->getPositionY(), at(29).y - 7.5f, 0.01) << "sinking towards a fifth of a cell";
  driver_->advance(0.1);
  EXPECT_FLOAT_EQ(p->getScaleY(), 1.0f) << "0.35 s: sprung back";
  EXPECT_NEAR(p->getPositionY(), at(29).y - 7.5f, 0.01) << "rising";
  // The series still counts as busy while the piece rises. Its end is reported after the landing,
  // not on reaching the cell, so a board that waits for idle also waits for the squash.
  EXPECT_EQ(host_->ends, 0);
  driver_->advance(0.05);
  EXPECT_FLOAT_EQ(p->getScaleY(), 1.0f);
  expectAt(p, at(29), "0.40 s: landed");
  EXPECT_EQ(host_->ends, 1);
  EXPECT_TRUE(host_->idle());
  expectInStep();
}

TEST_F(PieceMotionTest, AStepOutOfAWarpDropsInFromOneCellAboveTheExit) {
  // One warp entry serves both boards; the loop below moves a player piece and a rival piece
  // through it.
  frames_->setWarp(11, 29);
  for (bool rival : {false, true}) {
    SCOPED_TRACE(rival ? "rival" : "player");
    BlockBase* p = piece(11, rival);
    p->addMoveAction(29);
    p->startAction();
    driver_->tick();
    // The cell height follows the piece's base scale, because the boards may be drawn at different
    // sizes. The drop lasts three ticks, so after one tick two thirds remain: 75 * 2 / 3 = 50
    // points at scale 1.
    const float cell = 75 * p->getBaseScale();
    expectAt(p, at(29, rival) + engine::Vec2(0, cell * 2 / 3),
             "one tick of the 0.05 s drop from a cell above");
    driver_->advance(0.4);
    expectAt(p, at(29, rival), "landed");
    expectInStep(rival);
  }
}

TEST_F(PieceMotionTest, SpawnDelaysAddUpAndAreSpentBySeries) {
  BlockBase* p = piece(11);
  // Two calls of 0.1 s must give a wait of 0.2 s. If the second replaced the first, the piece
  // would already have left cell 11 at the check below.
  p->setSpawnDelay(0.1f);
  p->setSpawnDelay(0.1f);
  p->addMoveAction(20);
  p->startAction();
  driver_->advance(0.2);
  expectAt(p, at(11), "waits 0.2 s");
  driver_->advance(0.05);
  expectAt(p, at(20), "then falls");
  // Long enough for the 0.2 s landing to finish, so that the next series starts from a piece at
  // rest.
  driver_->advance(0.3);

  // The fall itself takes 0.05 s, so the piece can be at 29 after that time only if the first
  // series used up the whole spawn delay.
  p->addMoveAction(29);
  p->startAction();
  driver_->advance(0.05);
  expectAt(p, at(29), "the next series starts at once");
}

TEST_F(PieceMotionTest, StartingAnEmptyQueueOnlyDropsItsWaits) {
  BlockBase* p = piece(11);
  p->addDelay(0.05f);
  p->setSpawnDelay(0.3f);
  // With no move queued there is nothing to run, so no start may be reported: it would leave the
  // cell busy with no action to end it. The queued 0.05 s and the spawn delay of 0.3 s are both
  // discarded.
  p->startAction();
  EXPECT_EQ(host_->starts, 0);
  EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
  p->addMoveAction(20);
  p->startAction();
  driver_->advance(0.05);
  expectAt(p, at(20), "no wait was left over");
}

TEST_F(PieceMotionTest, ADirectMoveChangesModelCellAndTag) {
  BlockBase* p = piece(11);
  // Unlike a queued fall, down() needs no startAction(): model, record and tag are checked without
  // any time passing.
  p->down(11, 20);
  EXPECT_EQ(model_->getBlock(20, false).color, 0);
  EXPECT_EQ(p->getBlockStruct().grid, 20);
  EXPECT_EQ(p->getTag(), kTagBlock + 20);
}

TEST_F(PieceMotionTest, AWarpJumpShrinksIntoOneCellAndGrowsOutOfTheOther) {
  BlockBase* p = piece(11);
  // warp() moves the tag at once but does not write the model, unlike down() and addMoveAction().
  // A caller that wants the two in step has to update the model itself.
  p->warp(29);
  EXPECT_EQ(p->getTag(), kTagBlock + 29);
  EXPECT_EQ(model_->getBlock(11, false).color, 0) << "the model is the caller's";
  // The shrink from 1 to 0.1 takes three ticks, 0.3 each, so the first tick leaves 0.7. The sink
  // of 37.5 points is split the same way, 12.5 per tick.
  driver_->tick();
  EXPECT_NEAR(p->getScale(), 0.7f, 1e-4) << "shrinking";
  expectAt(p, at(11) - engine::Vec2(0, 12.5f), "sinking towards half its height below");
  // At the third tick the piece is at its smallest and has already been placed above the exit, so
  // the jump between the cells happens while it is hardly visible.
  driver_->tick(2);
  EXPECT_NEAR(p->getScale(), 0.1f, 1e-4);
  expectAt(p, at(29) + engine::Vec2(0, 37.5f), "put half its height above the other cell");
  driver_->advance(0.05);
  EXPECT_NEAR(p->getScale(), 1.0f, 1e-4);
  expectAt(p, at(29), "out of the other cell");
}

// ---------------------------------------------------------------------------
// Every tracked action reports its end once
// ---------------------------------------------------------------------------

TEST_F(PieceMotionTest, EveryTrackedStartHasExactlyOneEnd) {
  using engine::DelayTime;
  using engine::RemoveSelf;
  using engine::Sequence;
  struct Case {
    const char* name;
    std::function<void(BlockBase*)> run;
    // Also the number of starts expected, since each start must be matched by one end.
    int ends;
  };
  const Case cases[] = {
      {"completes", [](BlockBase* p) { p->runSpeedAction(DelayTime::create(0.1f), true); }, 1},
      {"ends by removing its piece",
       [](BlockBase* p) {
         // The piece leaves the scene from inside its own tracked action. Completion and removal
         // coincide here, and together they may report only one end.
         p->runSpeedAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()), true);
       },
       1},
      {"piece removed while it runs",
       [](BlockBase* p) {
         p->runSpeedAction(DelayTime::create(1.0f), true);
         // The removal runs as a separate, untracked action and cuts the tracked one off at 0.1 s
         // of its 1.0 s.
         p->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
       },
       1},
      {"piece removed after it ended",
       [](BlockBase* p) {
         p->runSpeedAction(DelayTime::create(0.1f), true);
         p->runAction(Sequence::create(DelayTime::create(0.3f), RemoveSelf::create()));
       },
       1},
      {"untracked, then removed",
       [](BlockBase* p) {
         p->runSpeedAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()), false);
       },
       0},
      {"two side by side",
       [](BlockBase* p) {
         p->runSpeedAction(DelayTime::create(0.1f), true);
         p->runSpeedAction(DelayTime::create(0.2f), true);
       },
       2},
      {"piece moved to another cell meanwhile",
       [](BlockBase* p) {
         p->runSpeedAction(DelayTime::create(0.1f), true);
         // The start was booked on cell 11, and the record says 20 by the time the action ends.
         // The end must still go to 11; booked on 20, it would count as stray and leave 11 busy
         // for good.
         p->down(p->getBlockStruct().grid, 20);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one host, so its counters are cleared before each.
    host_->busy.clear();
    host_->starts = host_->ends = host_->strayEnds = 0;
    Block* p = Block::create({11, 0, 0, 0});
    ASSERT_NE(p, nullptr);
    p->setPosition(at(11));
    host_->addChild(p, 5000, 5000);
    c.run(p);
    // Covers the longest wait that should finish, 0.3 s, but stays below the 1.0 s action, whose
    // end can thus come only from the removal.
    driver_->advance(0.5);
    EXPECT_EQ(host_->starts, c.ends);
    EXPECT_EQ(host_->ends, c.ends);
    EXPECT_EQ(host_->strayEnds, 0);
    // Equal totals could still hide an end booked on the wrong cell; idle() checks that each
    // cell's balance is zero.
    EXPECT_TRUE(host_->idle());
    host_->removeChildByTag(5000);
    EXPECT_EQ(host_->ends, c.ends) << "leaving afterwards owes nothing";
  }
}

TEST_F(PieceMotionTest, TrackedActionsRunAtTheBoardsSpeed) {
  // At speed 4 the 1.0 s delay is over after 1.0 / 4 = 0.25 s.
  model_->setSpeed(4.0f);
  BlockBase* p = piece(11);
  p->runSpeedAction(engine::DelayTime::create(1.0f), true);
  EXPECT_EQ(p->getNumberOfRunningActionsByTag(BlockBase::kActionSpeed), 1u);
  driver_->advance(0.25);
  EXPECT_EQ(host_->ends, 1);
}

// ---------------------------------------------------------------------------
// The clear-bonus coin
// ---------------------------------------------------------------------------

TEST_F(PieceMotionTest, APlayerSpecialLeavingDuringTheClearBonusPaysACoin) {
  struct Case {
    int clearState;
    int kind;
    bool rival;
    int coins;
  };
  // A coin needs all three at once: clear state 2, a player piece, and one of the kinds 10, 30 or
  // 50. The other rows each break one of these conditions.
  const Case cases[] = {{2, 30, false, 1}, {2, 10, false, 1}, {2, 50, false, 1}, {2, 0, false, 0},
                        {2, 63, false, 0}, {2, 30, true, 0},  {0, 30, false, 0}, {1, 10, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.clearState << " kind " << c.kind
                                    << (c.rival ? " rival" : ""));
    host_->coins = 0;
    model_->setClearState(c.clearState);
    // Played sounds add up over the cases, so only the difference counts; host_->coins is reset
    // instead.
    const int soundsBefore = starts("se/coin_puzzle_get.mp3");
    BlockBase* p = c.rival ? static_cast<BlockBase*>(EBlock::create({5, c.kind, 0, 0}))
                           : static_cast<BlockBase*>(Block::create({5, c.kind, 0, 0}));
    ASSERT_NE(p, nullptr);
    host_->addChild(p, 6000, 6000);
    // Leaving the scene is what pays, so the coin is counted at once, without a tick.
    p->removeFromParent();
    EXPECT_EQ(host_->coins, c.coins);
    EXPECT_EQ(starts("se/coin_puzzle_get.mp3") - soundsBefore, c.coins);
    if (c.coins) {
      EXPECT_NE(host_->getChildByTag(3431), nullptr) << "the spinning coin";
      auto* plus = dynamic_cast<engine::Label*>(host_->getChildByTag(3442));
      ASSERT_NE(plus, nullptr);
      EXPECT_EQ(plus->getString(), "+1");
      // Also clears the stage for the next paying case, which would otherwise find this coin and
      // label under the same tags.
      driver_->advance(2.8);
      EXPECT_EQ(host_->getChildByTag(3431), nullptr) << "gone after rising";
      EXPECT_EQ(host_->getChildByTag(3442), nullptr);
    }
  }
}

// ---------------------------------------------------------------------------
// Board-wide events
// ---------------------------------------------------------------------------

TEST_F(PieceMotionTest, ItemTargetingRaisesTheKindsTheItemTakes) {
  struct Case {
    const char* event;
    std::vector<int> raised;  // cells among the probes that go above the filter
  };
  // Probes: 0 bean, 53 captive (chained), 61 collectible, 62 obstacle, 44 bomb,
  // 72 line piece, 79 moon, 80 bonus-turn, 73 chained bean.
  const std::vector<int> probes{0, 53, 61, 62, 44, 72, 79, 80, 73};
  // Chained pieces and the obstacle answer only the first event. Bomb, line piece, moon and
  // bonus-turn piece answer neither.
  const Case cases[] = {{"targetNomalPlusGrid", {0, 53, 61, 62, 73}}, {"targetNomalGrid", {0, 61}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // Lowers what the previous case raised. Without it cells 53, 62 and 73 would still be up when
    // the second event is checked.
    host_->dispatcher()->dispatchCustomEvent("returnZorder");
    host_->dispatcher()->dispatchCustomEvent(c.event);
    for (int cell : probes) {
      const bool up = std::find(c.raised.begin(), c.raised.end(), cell) != c.raised.end();
      EXPECT_EQ(piece(cell)->getLocalZOrder(), up ? BlockBase::kRaisedZ : kTagBlock + cell)
          << "cell " << cell;
    }
    EXPECT_EQ(piece(0, true)->getLocalZOrder(), kTagEBlock) << "rival pieces hear nothing";
  }
  host_->dispatcher()->dispatchCustomEvent("returnZorder");
  for (int cell : probes) EXPECT_EQ(piece(cell)->getLocalZOrder(), kTagBlock + cell);
}

TEST_F(PieceMotionTest, ReturnZorderPutsEveryPieceAtItsCurrentTag) {
  BlockBase* p = piece(11);
  // The piece was deployed with the z-order of cell 11; after the move its tag is that of 20, and
  // the event goes by the tag, not by the order it had before it was raised.
  p->down(11, 20);
  p->setLocalZOrder(BlockBase::kRaisedZ);
  host_->dispatcher()->dispatchCustomEvent("returnZorder");
  EXPECT_EQ(p->getLocalZOrder(), kTagBlock + 20);
}

TEST_F(PieceMotionTest, HintBlinksOnlyTheNamedPiecesAndUnblinkSettlesEveryone) {
  // The pieces to blink are the first cell, 38, together with the listed 36 and 37.
  HintStruct hint{38, 4, {36, 37}, 3};
  host_->dispatcher()->dispatchCustomEvent("cardBlink", &hint);
  for (int cell : {36, 37, 38})
    EXPECT_NE(piece(cell)->getActionByTag(BlockBase::kActionBlink), nullptr) << cell;
  EXPECT_EQ(piece(39)->getActionByTag(BlockBase::kActionBlink), nullptr);
  EXPECT_EQ(piece(38, true)->getActionByTag(BlockBase::kActionBlink), nullptr);
  driver_->advance(1.1);
  EXPECT_GT(piece(38)->getScale(), 1.0f) << "after a second's wait it swells";
  // Cell 39 never blinked. Its scale is upset by hand to show that the event resets every player
  // piece and not only those with a blink to stop.
  piece(39)->setScale(0.5f);
  host_->dispatcher()->dispatchCustomEvent("cardUnBlink");
  for (int cell : {36, 37, 38, 39}) {
    EXPECT_EQ(piece(cell)->getActionByTag(BlockBase::kActionBlink), nullptr);
    EXPECT_FLOAT_EQ(piece(cell)->getScale(), 1.0f) << cell;
  }
}

TEST_F(PieceMotionTest, TheMarkEventHidesEveryMark) {
  piece(0)->visibleSelectedMark(true);
  piece(1)->visibleSelectedMark(true);
  host_->dispatcher()->dispatchCustomEvent("invisibleSelectedMark");
  EXPECT_EQ(piece(0)->getChildByTag(BlockBase::kTagMark), nullptr);
  EXPECT_EQ(piece(1)->getChildByTag(BlockBase::kTagMark), nullptr);
}

TEST_F(PieceMotionTest, ForceRemoveTakesThePlayersPiecesAndTheirListenersAway) {
  // The lower bound gives the zero at the end its meaning: listeners were there to begin with. The
  // drawing has 79 pieces, 81 cells less the two empty ones.
  const size_t before = host_->dispatcher()->countCustomListeners("returnZorder");
  EXPECT_GT(before, 60u);
  host_->dispatcher()->dispatchCustomEvent("forceRemove");
  for (int cell = 0; cell < 81; ++cell) EXPECT_EQ(piece(cell), nullptr) << cell;
  EXPECT_NE(piece(0, true), nullptr) << "rival pieces stay";
  // Since rival pieces are still on stage, zero also shows that they hold no listener for this
  // event.
  EXPECT_EQ(host_->dispatcher()->countCustomListeners("returnZorder"), 0u);
  EXPECT_EQ(host_->strayEnds, 0);
}

TEST_F(PieceMotionTest, APieceThatNeverEnteredDropsItsListenersWithItself) {
  const size_t before = host_->dispatcher()->countCustomListeners("forceRemove");
  { Block::create({5, 1, 0, 0}); }
  // The pool holds the last reference, so clearing it destroys the piece here. It never entered a
  // scene, so clean-up tied to leaving one would not have removed its listeners.
  engine::AutoreleasePool::defaultPool().clear();
  EXPECT_EQ(host_->dispatcher()->countCustomListeners("forceRemove"), before);
  host_->dispatcher()->dispatchCustomEvent("forceRemove");  // would reach a dead piece otherwise
}

// ---------------------------------------------------------------------------
// Boost transformation and hint ring
// ---------------------------------------------------------------------------

TEST_F(PieceMotionTest, ABoostTurnsABeanIntoABombOnItsSchedule) {
  BlockBase* p = piece(0);
  p->changeColorBoost(30);
  EXPECT_EQ(p->getLocalZOrder(), BlockBase::kRaisedZ);
  EXPECT_NE(p->getChildByTag(BlockBase::kTagGlow), nullptr) << "glows at once";
  EXPECT_EQ(starts("se/puzzle_item_start.mp3"), 1);
  // The order matters: the blast comes first and the flash second. The size is asserted before
  // indexing.
  std::vector<engine::Node*> effects = driver_->findAllByTag(3505);
  ASSERT_EQ(effects.size(), 2u) << "a blast and a flash";
  engine::Node* blast = effects[0];
  engine::Node* flash = effects[1];
  EXPECT_EQ(blast->getColor(), BlockBase::getBeanColor(0)) << "tinted with the bean's colour";
  EXPECT_FALSE(blast->isVisible());

  // The advances add up, and the times noted beside them count from the call to
  // changeColorBoost().
  driver_->advance(0.95);
  EXPECT_FLOAT_EQ(p->getScale(), 1.0f) << "still waiting";
  EXPECT_FALSE(blast->isVisible());
  driver_->advance(0.3);  // 1.25 s
  EXPECT_LT(p->getScale(), 0.5f) << "shrinking since 1.0 s";
  EXPECT_TRUE(blast->isVisible()) << "the blast shows from 1.2 s";
  EXPECT_EQ(p->getBlockStruct().color, 0);
  driver_->advance(0.1);  // 1.35 s
  EXPECT_EQ(p->getBlockStruct().color, 30) << "the bomb shows from 1.3 s";
  EXPECT_EQ(p->getChildByTag(BlockBase::kTagGlow), nullptr);
  EXPECT_NE(p->getActionByTag(BlockBase::kActionLoop), nullptr);
  driver_->advance(0.35);  // 1.7 s
  EXPECT_FLOAT_EQ(p->getScale(), 1.0f);
  driver_->advance(0.15);  // 1.85 s
  // The blast has left the scene by now, so its plain pointer must not be used from here on; the
  // flash is still on stage.
  EXPECT_EQ(driver_->findAllByTag(3505).size(), 1u) << "the blast is over, the flash shows";
  EXPECT_TRUE(flash->isVisible());
  driver_->advance(0.8);  // 2.65 s
  EXPECT_TRUE(driver_->findAllByTag(3505).empty());
  // Only the piece's own record becomes 30. Until the caller writes the model as well, the two
  // disagree on cell 0.
  EXPECT_EQ(model_->getBlock(0, false).color, 0) << "the caller changes the model";
  EXPECT_EQ(p->getLocalZOrder(), BlockBase::kRaisedZ) << "until the next returnZorder";
}

TEST_F(PieceMotionTest, TheHintRingLoopsOnItsCellUntilRemoveHint) {
  BlockHint* hint = BlockHint::create(40);
  ASSERT_NE(hint, nullptr);
  // The ring takes its position from the cell given to create(), so none is set here. Its tag, 408
  // + 40 = 448, is what the lookups below use.
  host_->addChild(hint, 408 + 40, 408 + 40);
  EXPECT_EQ(hint->getPosition(), at(40));
  driver_->advance(3.0);
  EXPECT_NE(host_->getChildByTag(448), nullptr) << "the fourteen frames loop";
  host_->dispatcher()->dispatchCustomEvent("removeHint");
  EXPECT_EQ(host_->getChildByTag(448), nullptr);
  EXPECT_EQ(host_->dispatcher()->countCustomListeners("removeHint"), 0u);
}

}  // namespace
}  // namespace piecetest
