// The play scene's set-up: the stage's level in both boards, the board's
// decoration, the HUD with moves, goals, gauges and item buttons, item
// arming, and the game-end stamp.

#include <algorithm>
#include <set>

#include "PlaySceneFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "ui/Modal.h"

namespace playtest {
namespace {

// Looks at direct children only. A lookup by tag gives back one node even when a redraw has left a
// second behind, so the tests count wherever they must prove there is no duplicate.
int countTag(engine::Node* parent, int tag) {
  return static_cast<int>(std::count_if(parent->getChildren().begin(), parent->getChildren().end(),
                                        [tag](engine::Node* n) { return n->getTag() == tag; }));
}

// Walks depth first, the node itself before its children, so labels at any depth inside a button
// are found, in tree order.
void collectLabels(engine::Node* node, std::vector<std::string>& out) {
  if (auto* label = dynamic_cast<engine::Label*>(node)) out.push_back(label->getString());
  for (engine::Node* child : node->getChildren()) collectLabels(child, out);
}

// A dynamic_cast of a null pointer gives null, so a missing node and a node that is no label both
// end as "<no label>". The comparison then fails with a readable message instead of crashing the
// run.
std::string text(engine::Node* node) {
  auto* label = dynamic_cast<engine::Label*>(node);
  return label ? label->getString() : "<no label>";
}

class PuzzleSetupTest : public PlaySceneTest {
 protected:
  // The stocks cover the button's cases: none, one, the largest number shown as it is, and one
  // past it. The arming tests lean on them too: item 1 must have stock to be armed, and item 0
  // must have none to open the shop.
  savetest::Rows rows() const override {
    return {{"_itemNum_0", "0"}, {"_itemNum_1", "1"}, {"_itemNum_2", "99"}, {"_itemNum_3", "100"}};
  }
};

TEST_F(PuzzleSetupTest, EveryStageLoadsIntoBothBoardsWithItsMovesAndGoals) {
  for (int stage = 1; stage <= 10; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    // Both managers are singletons and outlive a scene. Dropping them before the scene is created
    // keeps the previous stage's cells and goals out of this one, and it is why their pointers are
    // fetched anew in each round.
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    TestPuzzle* puzzle = TestPuzzle::create(stage);
    driver_->runWithScene(puzzle);
    // The scene may not be running yet when runWithScene returns; one frame lets the switch
    // finish. The set-up checks below need a scene that has been entered.
    if (!puzzle->isRunning()) driver_->tick();
    ASSERT_TRUE(puzzle->isRunning());

    FrameManager* level = FrameManager::getInstance();
    BlocksManager* model = BlocksManager::getInstance();
    EXPECT_GT(level->getMaxTurn(), 0);
    EXPECT_EQ(puzzle->getCurrentTurn(), level->getMaxTurn());
    EXPECT_EQ(text(puzzle->getChildByTag(Puzzle::kTagTurnLabel)), std::to_string(level->getMaxTurn()));
    EXPECT_EQ(model->getMaxTile(), level->getMaxTile());

    // Both boards hold the same cells and the same pieces; no match is left.
    const auto player = model->getBlocks(false);
    const auto rival = model->getBlocks(true);
    ASSERT_EQ(player.size(), rival.size());
    // The sizes are already known to be equal, so looking up each player cell on the rival's side
    // is enough: an extra piece over there would have shown as a different size.
    for (const BlockStruct& c : player) EXPECT_EQ(model->getBlock(c.grid, true), c) << "cell " << c.grid;
    EXPECT_TRUE(model->getMatches(player).empty());

    int cells = 0;
    std::set<int> columns;
    // Cells are numbered row by row on a 9 x 9 grid, so g / 9 is the row and g % 9 the column:
    // cell 40 is row 4, column 4. Cells the stage disables are skipped, and nothing is checked
    // about them.
    for (int g = 0; g < 81; ++g) {
      if (!model->isEnableGrid(g)) continue;
      ++cells;
      columns.insert(g % 9);
      EXPECT_NE(puzzle->getChildByTag(Puzzle::kTagCellSquare + g), nullptr) << "cell " << g;
      EXPECT_NE(puzzle->getChildByTag(Puzzle::kTagRivalCellSquare + g), nullptr) << "cell " << g;
      // The picture goes on even cells, which makes a checkerboard because a row has an odd
      // length: cell 0 has one, 1 and 9 do not, 10 does.
      EXPECT_EQ(puzzle->getChildByTag(Puzzle::kTagCellPicture + g) != nullptr, g % 2 == 0) << "cell " << g;
    }
    EXPECT_GT(cells, 0);
    // There is one cover for each column with at least one enabled cell, not one for each cell. A
    // column that is disabled throughout gets none.
    EXPECT_EQ(countTag(puzzle, Puzzle::kTagCover), static_cast<int>(columns.size()));
    EXPECT_EQ(countTag(puzzle, Puzzle::kTagRivalCover), static_cast<int>(columns.size()));
    // The number of frame tiles depends on the stage's outline, so only agreement between frame,
    // shadow and rival frame is asked here.
    EXPECT_EQ(countTag(puzzle, Puzzle::kTagFrame), countTag(puzzle, Puzzle::kTagFrameShadow));
    EXPECT_EQ(countTag(puzzle, Puzzle::kTagFrame), countTag(puzzle, Puzzle::kTagRivalFrame));

    for (int goal : {0, 1}) {
      EXPECT_EQ(puzzle->getGoalCount(goal, false), 0);
      EXPECT_EQ(puzzle->getGoalCount(goal, true), 0);
      // A negative colour marks a goal slot the stage does not use; it must get no icon. For a
      // used slot the label shows what is still needed, which is the full number while the count
      // is 0.
      const bool used = level->getVConditionsColor(goal) >= 0;
      EXPECT_EQ(puzzle->getChildByTag(Puzzle::kTagGoalIcon0 + goal) != nullptr, used);
      if (used) {
        EXPECT_EQ(text(puzzle->getChildByTag(Puzzle::kTagGoalCount + goal)),
                  std::to_string(level->getVConditionsNum(goal)));
      }
    }
    // Both gauges full at the start.
    for (int side : {0, 1}) {
      auto* bar = puzzle->getChildByTag<engine::ProgressTimer*>(Puzzle::kTagGaugeBar + side);
      ASSERT_NE(bar, nullptr);
      EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    }
    EXPECT_EQ(model->getClearState(), 0);

    EXPECT_NE(puzzle->getStartModal(), nullptr);
    EXPECT_EQ(puzzle->getChildByTag(Puzzle::kTagWindow), puzzle->getStartModal());
    EXPECT_EQ(text(puzzle->getChildByTag(Puzzle::kTagTimeLabel)), "3.0");
    EXPECT_NE(puzzle->getChildByTag(Puzzle::kTagRabit), nullptr);
    EXPECT_NE(puzzle->getChildByTag(Puzzle::kTagEnemy), nullptr);
    EXPECT_NE(puzzle->getChildByTag(Puzzle::kTagSettingButton), nullptr);
    EXPECT_EQ(store_->getGameEndTime(), now_);
  }
}

TEST_F(PuzzleSetupTest, AFullBoardGetsTheRectangleFrame) {
  // Stage 1 has every cell: an edge tile on each of the 36 border sides, 4
  // corners, and along each side the 8 edge ends where the next cell
  // carries the edge on; no inner corner.
  TestPuzzle* puzzle = start(1);
  EXPECT_EQ(countTag(puzzle, Puzzle::kTagFrame), 36 + 4 + 4 * 8);
  EXPECT_EQ(countTag(puzzle, Puzzle::kTagRivalFrame), 36 + 4 + 4 * 8);
}

TEST_F(PuzzleSetupTest, TheEditorsTestPlayLoadsItsOwnFile) {
  FrameManager* level = FrameManager::getInstance();
  // The stage's file is written first, with a turn limit of 33 to recognise it by. The manager is
  // then destroyed so that the scene has to read the 33 back from the file instead of finding it
  // in memory.
  level->load(engine::FileUtils::getInstance().getWritablePath() + level->getDbName(4), false);
  level->setMaxTurn(33);
  level->save(4);
  FrameManager::destroyInstance();

  TestPuzzle* puzzle = start(4, true);
  EXPECT_EQ(puzzle->getCurrentTurn(), 33);
}

TEST_F(PuzzleSetupTest, AStageBelowOneKeepsTheBuiltInBoard) {
  TestPuzzle* puzzle = start(-1);
  EXPECT_EQ(puzzle->getCurrentTurn(), 0);
  EXPECT_FALSE(BlocksManager::getInstance()->getBlocks(false).empty());
  EXPECT_EQ(puzzle->getGoalCount(0, false), 0);
  EXPECT_EQ(puzzle->getGoalCount(1, true), 0);
  EXPECT_EQ(puzzle->getChildByTag(Puzzle::kTagGoalIcon0), nullptr);
}

TEST_F(PuzzleSetupTest, GoalIconsStayOnePerGoalOverManyRedraws) {
  for (int stage : {1, 32}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    TestPuzzle* puzzle = TestPuzzle::create(stage);
    driver_->runWithScene(puzzle);
    if (!puzzle->isRunning()) driver_->tick();
    const int goals = stage == 32 ? 2 : 1;
    // Taken before the redraws as the baseline. The total also catches leftover nodes under tags
    // that are not counted one by one below.
    const size_t children = puzzle->getChildrenCount();
    for (int i = 0; i < 500; ++i) {
      // The count runs through 0 to 6, below the first goal of both stages (12 and 10), so the
      // number is redrawn each time and never gives way to the check mark.
      puzzle->setGoalCount(0, false, i % 7);
      puzzle->showConditions();
    }
    EXPECT_EQ(countTag(puzzle, Puzzle::kTagGoalIcon0), 1);
    EXPECT_EQ(countTag(puzzle, Puzzle::kTagGoalIcon1), goals == 2 ? 1 : 0);
    EXPECT_EQ(countTag(puzzle, Puzzle::kTagGoalCount), 1);
    EXPECT_EQ(puzzle->getChildrenCount(), children);
  }
}

TEST_F(PuzzleSetupTest, GoalCountersTurnIntoCheckMarksAndTheClearFollows) {
  TestPuzzle* puzzle = start(32);  // goals 2 x 10 and 0 x 8
  BlocksManager* model = BlocksManager::getInstance();
  // 20 is 10 more than the first goal asks for. The surplus must not help the second goal: what is
  // left is 0 + 8 out of 10 + 8, about 44.4 percent.
  puzzle->setGoalCount(0, false, 20);
  puzzle->showConditions();
  EXPECT_EQ(puzzle->getChildByTag(Puzzle::kTagGoalCount), nullptr);
  EXPECT_NE(puzzle->getChildByTag(Puzzle::kTagGoalDone), nullptr);
  EXPECT_EQ(text(puzzle->getChildByTag(Puzzle::kTagGoalCount + 1)), "8");
  EXPECT_EQ(model->getClearState(), 0) << "the clear waits for both goals";
  // The rival's gauge shows what the player still needs: 8 of 18.
  EXPECT_FLOAT_EQ(puzzle->getChildByTag<engine::ProgressTimer*>(Puzzle::kTagGaugeBar + 1)->getPercentage(),
                  100.0f * 8 / 18);

  // State 2 stands for running out of moves. It is set before the last goal is met to show that
  // the clear wins over it and resets it to 0.
  model->setLoseState(2);
  puzzle->setGoalCount(1, false, 8);
  puzzle->showConditions();
  EXPECT_EQ(model->getClearState(), 1);
  EXPECT_EQ(model->getLoseState(), 0);
}

TEST_F(PuzzleSetupTest, TheRivalFinishingFirstEmptiesThePlayersGaugeOnce) {
  TestPuzzle* puzzle = start(1);  // goal 0 x 12
  puzzle->setGoalCount(0, true, 12);
  // Called twice on purpose: the second call finds the gauge already empty and must add neither a
  // second pair of frames nor a second sound.
  puzzle->showHp();
  puzzle->showHp();
  EXPECT_FLOAT_EQ(puzzle->getChildByTag<engine::ProgressTimer*>(Puzzle::kTagGaugeBar)->getPercentage(), 0);
  EXPECT_EQ(countTag(puzzle, Puzzle::kTagTimeUp), 1);
  EXPECT_EQ(countTag(puzzle, Puzzle::kTagTimeUp + 1), 1);
  EXPECT_EQ(starts("se/puzzle_lose.mp3"), 1);
  // A continue rolls the rival back: the frames go.
  puzzle->setGoalCount(0, true, 6);
  puzzle->showHp();
  EXPECT_EQ(countTag(puzzle, Puzzle::kTagTimeUp), 0);
  // The rival now has 6 of 12, so it still needs half, and the player's gauge shows that half.
  EXPECT_FLOAT_EQ(puzzle->getChildByTag<engine::ProgressTimer*>(Puzzle::kTagGaugeBar)->getPercentage(), 50);
}

TEST_F(PuzzleSetupTest, ItemButtonsShowTheirStock) {
  TestPuzzle* puzzle = start(1);
  struct Case {
    int item;
    int count;
    const char* badge;  // "" none (locked)
    std::string number;
  };
  const Case cases[] = {{0, 0, "badge_1.png", ""},
                        {1, 1, "badge_0.png", "1"},
                        {2, 99, "badge_0.png", "99"},
                        {3, 100, "badge_0.png", "99+"},
                        {3, -1, "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item) + " count " + std::to_string(c.count));
    // The store takes a difference, not a new value. For the last case item 3 stands at 100, so
    // -101 is added to reach -1, the locked state.
    store_->addItemNum(c.item, c.count - store_->getItemNum(c.item));
    ASSERT_EQ(store_->getItemNum(c.item), c.count);
    puzzle->showItemBtn(c.item);
    EXPECT_EQ(countTag(puzzle, Puzzle::kTagItemButton + c.item), 1) << "a redraw replaces the button";
    engine::Node* button = puzzle->getChildByTag(Puzzle::kTagItemButton + c.item);
    std::vector<std::string> numbers;
    collectLabels(button, numbers);
    // Even a locked item keeps a node under its button tag, as the count above shows; what it
    // lacks is the tappable "item" inside and any number.
    if (c.count < 0) {
      EXPECT_EQ(driver_->findByName("item", button), nullptr) << "a locked item is no button";
      EXPECT_TRUE(numbers.empty());
    } else {
      EXPECT_NE(driver_->findByName("item", button), nullptr);
      EXPECT_EQ(numbers, c.number.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.number});
    }
  }
}

TEST_F(PuzzleSetupTest, AnItemButtonArmsAndDisarms) {
  TestPuzzle* puzzle = start(1);
  at(5.2);  // the start blocker is gone
  BlocksManager* model = BlocksManager::getInstance();
  // Looked up afresh for every tap, because a redraw replaces the button and a pointer kept from
  // before could be stale.
  auto button = [&](int item) {
    return driver_->findByName("item", puzzle->getChildByTag(Puzzle::kTagItemButton + item));
  };

  driver_->tap(button(1));
  EXPECT_EQ(model->getUseItem(), 1);
  EXPECT_NE(puzzle->getChildByTag(Puzzle::kTagFilter), nullptr);
  EXPECT_NE(puzzle->getChildByTag(Puzzle::kTagFilterMarker), nullptr);
  EXPECT_NE(puzzle->getChildByTag(Puzzle::kTagKira), nullptr);
  EXPECT_EQ(puzzle->getChildByTag(Puzzle::kTagItemButton + 1)->getLocalZOrder(), Puzzle::kZArmedItem);
  EXPECT_EQ(starts("se/item_click.mp3"), 1);

  driver_->tap(button(1));
  EXPECT_EQ(model->getUseItem(), -1) << "the armed button again disarms";
  EXPECT_EQ(puzzle->getChildByTag(Puzzle::kTagFilter), nullptr);
  EXPECT_EQ(puzzle->getChildByTag(Puzzle::kTagKira), nullptr);
  // At rest a button's z-order equals its own tag; only while armed is it raised to kZArmedItem.
  EXPECT_EQ(puzzle->getChildByTag(Puzzle::kTagItemButton + 1)->getLocalZOrder(), Puzzle::kTagItemButton + 1);
  EXPECT_EQ(store_->getItemNum(1), 1) << "arming spends nothing";

  // A tap beside the board disarms through the filter.
  driver_->tap(button(2));
  // Without this check the -1 below could simply mean that item 2 had never been armed.
  ASSERT_EQ(model->getUseItem(), 2);
  driver_->tap(engine::Vec2(30, 300));
  EXPECT_EQ(model->getUseItem(), -1);
  EXPECT_EQ(puzzle->getChildByTag(Puzzle::kTagFilter), nullptr);

  // No stock: the item shop opens instead.
  driver_->tap(button(0));
  EXPECT_EQ(model->getUseItem(), -1);
  EXPECT_NE(puzzle->getChildByName("item_shop"), nullptr);
}

TEST_F(PuzzleSetupTest, AnItemCannotBeArmedOnceTheStageIsLost) {
  TestPuzzle* puzzle = start(1);
  // Waits until the start blocker is gone, so that the lose state, not a blocked tap, is what
  // keeps the item from being armed.
  at(5.2);
  BlocksManager::getInstance()->setLoseState(1);
  driver_->tap(driver_->findByName("item", puzzle->getChildByTag(Puzzle::kTagItemButton + 1)));
  EXPECT_EQ(BlocksManager::getInstance()->getUseItem(), -1);
  EXPECT_EQ(puzzle->getChildByTag(Puzzle::kTagFilter), nullptr);
}

TEST_F(PuzzleSetupTest, LeavingRefreshesTheStampUnlessAClearZeroedIt) {
  for (bool cleared : {false, true}) {
    SCOPED_TRACE(cleared ? "cleared" : "left");
    // The reference keeps the scene alive after it is replaced, so that isRunning can still be
    // asked of it below.
    engine::RefPtr<TestPuzzle> puzzle(start(1));
    driver_->tick();
    // Moves the clock on from the entry stamp; otherwise a stamp refreshed on leaving would look
    // the same as one left untouched.
    now_ += 100;
    // Zero is the mark a clear leaves. Leaving must keep it and not write the current time over
    // it.
    if (cleared) store_->setGameEndTime(0);
    driver_->director()->replaceScene(engine::Scene::create());
    driver_->tick();
    EXPECT_FALSE(puzzle->isRunning());
    EXPECT_EQ(store_->getGameEndTime(), cleared ? 0 : now_);
  }
}

}  // namespace
}  // namespace playtest
