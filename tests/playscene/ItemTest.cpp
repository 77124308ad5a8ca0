// The in-stage items, headless: what each armed item lifts above the filter
// and may take, a tap on a piece using the item or disarming it, and what
// items 0 to 3 remove, each at the cost of one from the stock and no move.

#include <map>
#include <string>

#include "LevelSource.h"
#include "PlaySceneFixture.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "play/BlockBase.h"
#include "ui/Header.h"
#include "ui/Modal.h"

namespace playtest {
namespace {

// One piece of each sort an item may or may not take.
constexpr int kPlain = 40;        // a bean of kind 2
constexpr int kChained = 10;      // a bean of kind 3 in a chain
constexpr int kFrozen = 12;       // a bean of kind 0 under ice
constexpr int kSpecial = 20;      // a column line piece
constexpr int kObstacle = 30;     // an obstacle that takes one hit
constexpr int kCollectible = 58;  // a collectible
const std::map<int, std::string> kSorts = {
    {kChained, "3c"}, {kFrozen, "0f"}, {kSpecial, "10"}, {kObstacle, "101"}, {kCollectible, "9"}};

class ItemTest : public PlaySceneTest {
 protected:
  savetest::Rows rows() const override {
    return {{"_itemNum_0", "5"}, {"_itemNum_1", "5"}, {"_itemNum_2", "5"}, {"_itemNum_3", "5"}};
  }

  void enter() {
    puzzle_ = start(0);
    at(6.0);
  }

  // `cells` on both boards with fresh pieces, goal 0 of `kind` x 40.
  void setBoard(const std::map<int, std::string>& cells, int goalKind = 4) {
    ASSERT_NO_FATAL_FAILURE(setBoards(boardWith(cells), "", {goalKind, 40}, {}, 12));
    ASSERT_TRUE(BlocksManager::getInstance()->getMatches(BlocksManager::getInstance()->getBlocks()).empty());
    puzzle_->showCurrentTurn(false);
  }

  engine::Node* button(int item) const {
    return driver_->findByName("item", puzzle_->getChildByTag(Puzzle::kTagItemButton + item));
  }
  engine::Node* piece(int cell) const { return puzzle_->getChildByTag(kTagBlock + cell); }
  void arm(int item) {
    driver_->tap(button(item));
    ASSERT_EQ(BlocksManager::getInstance()->getUseItem(), item);
  }
  std::string badge(int item) const {
    std::string text;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
      if (auto* label = dynamic_cast<engine::Label*>(n)) text = label->getString();
      for (engine::Node* child : n->getChildren()) walk(child);
    };
    walk(puzzle_->getChildByTag(Puzzle::kTagItemButton + item));
    return text;
  }
  // The board has settled after the item: the lock is gone and a hint was asked.
  bool settled() {
    return driver_->runUntil([&] { return puzzle_->hints > 0 && !puzzle_->getChildByTag(Puzzle::kTagLock); },
                             10.0);
  }

  TestPuzzle* puzzle_ = nullptr;
};

// Arming lifts above the filter what the item may take; a tap on a piece
// then uses the item on it or, for anything else, disarms.
TEST_F(ItemTest, EachItemLiftsAndTakesItsOwnTargets) {
  struct Case {
    int item;
    int cell;
    bool takes;
  };
  // clang-format off
  const Case cases[] = {
      {0, kPlain, true}, {0, kChained, true}, {0, kFrozen, true}, {0, kSpecial, false},
      {0, kObstacle, true}, {0, kCollectible, true},
      {1, kPlain, true}, {1, kChained, true}, {1, kFrozen, true}, {1, kSpecial, false},
      {1, kObstacle, true}, {1, kCollectible, true},
      {2, kPlain, true}, {2, kChained, false}, {2, kFrozen, false}, {2, kSpecial, false},
      {2, kObstacle, false}, {2, kCollectible, true},
      // Item 3 lifts what it may swap; its taps are the pieces' own.
      {3, kPlain, true}, {3, kChained, false}, {3, kFrozen, false}, {3, kSpecial, true},
      {3, kObstacle, false}, {3, kCollectible, true},
  };
  // clang-format on
  enter();
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item) + " on cell " + std::to_string(c.cell));
    setBoard(kSorts);
    const int stock = store_->getItemNum(c.item);
    arm(c.item);
    ASSERT_NE(piece(c.cell), nullptr);
    EXPECT_EQ(piece(c.cell)->getLocalZOrder(), c.takes ? Puzzle::kZRaised : kTagBlock + c.cell);
    if (c.item == 3) {
      driver_->tap(button(3));
      continue;
    }
    driver_->tap(cell(c.cell));
    BlocksManager* model = BlocksManager::getInstance();
    EXPECT_EQ(model->getUseItem(), -1) << "a use or a disarm";
    EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagKira), nullptr);
    EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagItemButton + c.item)->getLocalZOrder(),
              Puzzle::kTagItemButton + c.item);
    EXPECT_EQ(store_->getItemNum(c.item), c.takes ? stock - 1 : stock);
    const int left = c.takes ? stock - 1 : stock;
    EXPECT_EQ(badge(c.item), left == 0 ? "" : std::to_string(left)) << "the button redrawn at once";
    if (!c.takes) {
      EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagFilter), nullptr);
      EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr);
      for (int g : {kPlain, kChained, kSpecial})
        EXPECT_EQ(piece(g)->getLocalZOrder(), kTagBlock + g) << "everything back in its layer";
      continue;
    }
    EXPECT_NE(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr) << "the board is locked while it works";
    EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagFilter) != nullptr, c.item == 0)
        << "item 0 keeps the filter until its hammer lands";
    ASSERT_TRUE(settled());
    EXPECT_EQ(puzzle_->getCurrentTurn(), 12) << "no move charged";
    EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagFilter), nullptr);
    EXPECT_EQ(model->getLoseState(), 0);
  }
}

// What each use removes, counted by a goal of the kind it hits, taken just
// after the removal (before refills can cascade), and the board settled.
TEST_F(ItemTest, EachItemRemovesWhatItShould) {
  struct Case {
    const char* name;
    int item;
    int cell;
    std::map<int, std::string> board;
    int goalKind;
    double removedAt;          // seconds after the tap
    int removed;               // goal pieces removed
    std::map<int, int> after;  // cells and their kind right after the removal
  };
  // Row 4 is 3 4 0 1 2 3 4 0 1, column 4 is 4 1 3 0 2 4 1 3 0.
  const Case cases[] = {
      {"item 0 takes the one piece", 0, kPlain, {}, 2, 0.55, 1, {{kPlain, -1}, {kPlain + 1, 3}}},
      {"item 0 only wears a chain off", 0, kChained, kSorts, 3, 0.55, 0, {{kChained, 3}}},
      {"item 0 breaks an obstacle", 0, kObstacle, kSorts, 4, 0.55, 0, {{kObstacle, -1}}},
      {"item 1 clears the row and the column",
       1,
       kPlain,
       {},
       3,
       2.05,
       4,
       {{36, -1}, {44, -1}, {4, -1}, {76, -1}, {kPlain, -1}, {kPlain + 9 + 1, 0}}},
      {"item 1 stops behind a wall",
       1,
       kPlain,
       {{42, "111"}},
       3,
       2.05,
       4,
       {{36, -1}, {41, -1}, {43, 0}, {44, 1}}},
      {"item 2 takes every piece of the colour", 2, kPlain, {}, 2, 3.9, 17, {{kPlain, -1}, {kPlain - 1, 1}}},
      {"item 2 of a colour seen once", 2, 27, {{27, "5"}}, 5, 2.6, 1, {{27, -1}}},
  };
  enter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setBoard(c.board, c.goalKind);
    const int stock = store_->getItemNum(c.item);
    arm(c.item);
    driver_->tap(cell(c.cell));
    EXPECT_EQ(store_->getItemNum(c.item), stock - 1);
    driver_->advance(c.removedAt);
    EXPECT_EQ(puzzle_->getGoalCount(0, false), c.removed);
    BlocksManager* model = BlocksManager::getInstance();
    for (const auto& [g, kind] : c.after) EXPECT_EQ(model->getBlock(g, false).color, kind) << "cell " << g;
    ASSERT_TRUE(settled());
    EXPECT_EQ(puzzle_->getCurrentTurn(), 12) << "no move charged";
    EXPECT_TRUE(model->getEmptyGrid(model->getBlocks(false)).empty()) << "the board refilled";
    EXPECT_EQ(store_->getItemNum(c.item), stock - 1) << "one use, one from the stock";
  }
}

// Item 3: a piece, then a neighbour; the pair trades places for free.
TEST_F(ItemTest, ItemThreeSwapsForFree) {
  enter();
  // Row 8 is 4 0 1 2 3 4 0 1 2 with 72, 73 and 75 as 5s: 74 and 75 make a run.
  setBoard({{72, "5"}, {73, "5"}, {75, "5"}}, 5);
  arm(3);
  driver_->tap(cell(75));
  EXPECT_EQ(BlocksManager::getInstance()->getBeganGrid(), 75);
  driver_->tap(cell(74));
  ASSERT_TRUE(settled());
  EXPECT_EQ(puzzle_->getGoalCount(0, false), 3);
  EXPECT_EQ(puzzle_->getCurrentTurn(), 12) << "no move charged";
  EXPECT_EQ(store_->getItemNum(3), 4);
  EXPECT_EQ(BlocksManager::getInstance()->getUseItem(), -1);
  EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagFilter), nullptr);
}

// No stock: the item shop instead of arming; a purchase there shows the new
// stock on the play scene's button at once.
TEST_F(ItemTest, AnEmptyItemOpensTheShopWhereABuyShowsTheNewStock) {
  store_->addItemNum(1, -store_->getItemNum(1));
  store_->addCoin(5000);
  enter();
  puzzle_->showItemBtn(1);
  driver_->tap(button(1));
  EXPECT_EQ(BlocksManager::getInstance()->getUseItem(), -1) << "nothing armed";
  EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagFilter), nullptr);
  auto* shop = dynamic_cast<Modal*>(puzzle_->getChildByName("item_shop"));
  ASSERT_NE(shop, nullptr);
  driver_->advance(0.5);
  engine::Node* buy = nullptr;
  for (engine::Node* n : shop->getChildLayer()->getChildren())
    if (dynamic_cast<engine::ui::Button*>(n)) buy = n;
  ASSERT_NE(buy, nullptr);
  driver_->tap(buy);
  driver_->advance(1.0);
  ASSERT_GT(store_->getItemNum(1), 0);
  EXPECT_EQ(badge(1), std::to_string(store_->getItemNum(1)));
  arm(1);
}

}  // namespace
}  // namespace playtest
