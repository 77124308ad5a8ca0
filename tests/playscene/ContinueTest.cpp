// A lost stage, headless: the continue offer with its prices and balloons,
// coins spent, five more moves and the rival rolled back; declining into the
// retry window or home; the save store after each step.

#include <map>
#include <string>

#include "LevelSource.h"
#include "PlaySceneFixture.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "home/Main.h"
#include "play/BlockBase.h"
#include "play/Booster.h"
#include "play/Loading.h"
#include "ui/Header.h"
#include "ui/Modal.h"

namespace playtest {
namespace {

// Each test puts a stage into a lost state, acts on the window that follows through simulated taps
// and time steps, and then reads the result from the scene, the BlocksManager singleton and the
// save store. A loss is either played out with the last move or set directly through setLoseState
// before showContinueWindow. This scene subclass only counts wins, so the stage stays in place to
// be inspected afterwards. The fixture below it keeps the current scene in puzzle_, which enter()
// must fill before another helper is used. Results that must hold at once are checked before time
// is advanced, delayed ones after it.
class ContinuePuzzle : public TestPuzzle {
 public:
  static ContinuePuzzle* create() {
    ContinuePuzzle* scene = engine::createRef<ContinuePuzzle>();
    if (scene) scene->setStage(0, false);
    return scene;
  }
  void showClearWindow0() override { ++clearWindows; }
  int clearWindows = 0;
};

class ContinueTest : public PlaySceneTest {
 protected:
  savetest::Rows rows() const override {
    // Help flag 6 is preset so that showContinueWindow goes straight to the offer; the help page
    // test clears it again. The 5000 coins cover a first continue at 1000.
    return {{"_lifeNum", "5"}, {"_coin", "5000"}, {"_helpFlg_6", "1"}, {"_clearLevel", "5"}};
  }

  // The last test calls this once per row, so a pointer kept from an earlier call must not be used
  // after the next one.
  ContinuePuzzle* enter() { return puzzle_ = enterScene(ContinuePuzzle::create()); }

  // The run board on both boards, goal 0 of `kind` x `num` (and goal 1).
  void setBoard(int kind, int num, int turns, int kind1 = -1, int num1 = -1) {
    // Both goals are handed over for both sides; a kind and number of -1 stand for no second goal.
    // With turns at 1 the run is the last move, with 0 the stage is already out of moves.
    setBoards(boardWith(kRun), "", {kind, num}, {kind1, num1}, turns);
  }

  // The retry window (the offer, still closing, holds the same tag).
  Booster* retryWindow() const {
    // A plain lookup by tag could return the closing offer. The cast to Booster rules that out,
    // because the offer is another kind of Modal.
    for (engine::Node* child : puzzle_->getChildren())
      if (auto* b = dynamic_cast<Booster*>(child); b && child->getTag() == Booster::kRetryTag) return b;
    return nullptr;
  }
  Modal* offer() const { return dynamic_cast<Modal*>(puzzle_->getChildByName("continue")); }
  engine::Node* inOffer(const std::string& name) const {
    // Null means either that no offer is up or that the offer has no such node, so tests that
    // expect a missing node establish the offer first.
    return offer() ? driver_->findByName(name, offer()) : nullptr;
  }
  std::string textOf(const std::string& name) const {
    auto* label = dynamic_cast<engine::Label*>(inOffer(name));
    // A missing label gives an empty string, so the caller's comparison fails instead of
    // dereferencing null.
    return label ? label->getString() : "";
  }
  bool waitForOffer() {
    return driver_->runUntil([&] { return offer() != nullptr; }, 5.0);
  }

  ContinuePuzzle* puzzle_ = nullptr;
};

TEST_F(ContinueTest, OutOfMovesThenContinuedWithCoinsThenWon) {
  enter();
  // One move against a goal of 6: the run collects 3, the move count drops to 0 and the goal text
  // reads "3 / 6".
  setBoard(5, 6, 1);
  playRun();
  ASSERT_TRUE(waitForOffer()) << "the last move settles into the offer";
  EXPECT_EQ(BlocksManager::getInstance()->getLoseState(), 2);
  EXPECT_EQ(puzzle_->getCurrentTurn(), 0);
  EXPECT_EQ(textOf("price"), "1000");
  EXPECT_EQ(textOf("times"), "0/3");
  EXPECT_EQ(textOf("goal_0"), "3 / 6");
  EXPECT_EQ(inOffer("movie_btn"), nullptr) << "no video ready without the activity";
  EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr) << "the player can touch the offer";
  EXPECT_EQ(starts("bgm/puzzle_continue.mp3"), 1);
  // The store after the loss: nothing spent, the stage's life still pending.
  EXPECT_EQ(store_->getCoin(), 5000);
  EXPECT_EQ(store_->getLifeNum(), 5);
  EXPECT_GT(store_->getGameEndTime(), 0);

  driver_->advance(0.5);
  driver_->tap(inOffer("coin_btn"));
  // Checked with no time step after the tap: the price, 5000 - 1000, the continue count and the
  // lose state change at once, while the extra moves come only about 2 s later.
  EXPECT_EQ(store_->getCoin(), 4000);
  EXPECT_EQ(puzzle_->getContinueCount(), 1);
  EXPECT_EQ(BlocksManager::getInstance()->getLoseState(), 0);
  EXPECT_FLOAT_EQ(puzzle_->getRivalWaitTime(), 10.0f);
  driver_->advance(2.1);
  EXPECT_EQ(puzzle_->getCurrentTurn(), 5) << "five more moves 2 s in";
  driver_->advance(0.5);
  EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr);
  EXPECT_EQ(puzzle_->getChildByTag(Header::kTag), nullptr) << "the offer's header went";
  EXPECT_EQ(offer(), nullptr);

  // Play on and win: the rest of the goal in one run.
  const int counted = puzzle_->getGoalCount(0, false);
  // The board is laid out anew, so the count read above is put back afterwards. The 3 already
  // collected plus 3 from this run meet the goal of 6, and 5 moves become 4.
  setBoard(5, 6, 5);
  puzzle_->setGoalCount(0, false, counted);
  playRun();
  ASSERT_TRUE(driver_->runUntil([&] { return puzzle_->clearWindows > 0; }, 5.0));
  EXPECT_EQ(BlocksManager::getInstance()->getClearState(), 1);
  EXPECT_EQ(puzzle_->getCurrentTurn(), 4) << "an item-free move costs one";
  EXPECT_EQ(store_->getCoin(), 4000);
  EXPECT_EQ(store_->getLifeNum(), 5) << "a continued stage costs no life of its own";
}

TEST_F(ContinueTest, EachOfferShowsItsPriceCounterAndBalloon) {
  struct Case {
    // Continues already used on this stage; it decides the price, the counter and the images.
    int taken;
    const char* price;
    const char* times;
    const char* coinFrame;  // the button's image
    // Null means that no additional picture is expected in the balloon.
    const char* extra;      // what the balloon adds
  };
  const Case cases[] = {{0, "1000", "0/3", "window_button_0.png", nullptr},
                        {1, "1500", "1/3", "window_button_l.png", "window_button_pop_img_30.png"},
                        {2, "2500", "2/3", "window_button_l.png", "window_button_pop_img_50.png"}};
  enter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taken);
    setBoard(5, 6, 0);
    // Must precede showContinueWindow, since the offer's contents follow this count: 1 gives a
    // price of 1500 and the counter "1/3".
    puzzle_->setContinueCount(c.taken);
    BlocksManager::getInstance()->setLoseState(2);
    puzzle_->showContinueWindow(true);
    ASSERT_NE(offer(), nullptr);
    EXPECT_EQ(textOf("price"), c.price);
    EXPECT_EQ(textOf("times"), c.times);
    auto* coins = dynamic_cast<engine::ui::Button*>(inOffer("coin_btn"));
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->getRendererNormal()->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance().getSpriteFrameByName(c.coinFrame)));
    // The matches are or-ed over the balloon's children, so the picture may sit at any position;
    // children that are not sprites fail the cast and are skipped.
    bool extra = false;
    for (engine::Node* n : inOffer("balloon")->getChildren())
      if (c.extra)
        extra |= dynamic_cast<engine::Sprite*>(n) &&
                 dynamic_cast<engine::Sprite*>(n)->isFrameDisplayed(
                     engine::SpriteFrameCache::getInstance().getSpriteFrameByName(c.extra));
    EXPECT_EQ(extra, c.extra != nullptr);
    // A second call while it is open changes nothing.
    puzzle_->showContinueWindow(true);
    int offers = 0;
    // Counting is needed here because a lookup by name would succeed just the same with two offers
    // open. Each comparison adds 0 or 1.
    for (engine::Node* child : puzzle_->getChildren()) offers += child->getName() == "continue";
    EXPECT_EQ(offers, 1);
    // An offer left open would turn the next row's call into a no-op. The header is a child of the
    // scene, not of the offer, so it has to be removed separately.
    offer()->removeFromParent();
    puzzle_->removeChildByTag(Header::kTag);
  }
}

TEST_F(ContinueTest, ShortOfCoinsTheOfferStaysAndTheCoinCounterShakes) {
  store_->addCoin(-4500);  // 500 left
  enter();
  setBoard(5, 6, 0);
  BlocksManager::getInstance()->setLoseState(2);
  puzzle_->showContinueWindow(true);
  driver_->advance(0.5);
  int errors = 0;
  // The listener holds a reference to the local counter, so it is removed before the test ends.
  // Only events sent during the tap itself are counted.
  auto* listener = events()->addCustomEventListener("error_coin", [&](engine::EventCustom*) { ++errors; });
  driver_->tap(inOffer("coin_btn"));
  events()->removeEventListener(listener);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(store_->getCoin(), 500);
  EXPECT_EQ(puzzle_->getContinueCount(), 0);
  EXPECT_NE(offer(), nullptr);
  // The refused purchase must leave the offer closable, or the player could neither pay nor
  // decline.
  EXPECT_TRUE(offer()->getCloseOkFlg());
}

TEST_F(ContinueTest, TheFirstLossEverShowsTheHelpPageFirst) {
  // Overrides the preset row before the scene is entered.
  store_->setHelpFlg(6, false);
  enter();
  setBoard(5, 6, 0);
  BlocksManager::getInstance()->setLoseState(2);
  puzzle_->showContinueWindow(true);
  auto* help = dynamic_cast<Modal*>(puzzle_->getChildByName("helpwindow"));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(offer(), nullptr);
  // The flag is stored when the page opens, not when it closes.
  EXPECT_TRUE(store_->getHelpFlg(6));
  puzzle_->showContinueWindow(true);  // the board again, while the page is up
  EXPECT_EQ(offer(), nullptr);
  driver_->advance(0.5);
  help->close(true);
  EXPECT_NE(offer(), nullptr) << "closing the page brings the offer";
}

TEST_F(ContinueTest, AContinueRollsTheRivalsColourGoalBack) {
  struct Case {
    const char* name;
    int kind0, num0, kind1, num1;
    int rival0, rival1;  // the rival's counts when it won
    // The rival's counts expected right after the continue is bought.
    int after0, after1;
  };
  // The amount given back depends on the goal: 30 loses 10 and 24 loses 8, a third each, while 12
  // loses 6. In the clamped row 35 is first cut to 30 and then reduced to 20; without the cut it
  // would end at 25.
  const Case cases[] = {
      {"goal of 30 at 30", 3, 30, -1, -1, 30, 0, 20, 0},
      {"goal of 12 at 12", 3, 12, -1, -1, 12, 0, 6, 0},
      {"above the count: clamped first", 3, 30, -1, -1, 35, 0, 20, 0},
      {"small goal: never below 0", 2, 5, -1, -1, 5, 0, 0, 0},
      {"the collectible first: the colour goal 1 goes back", 9, 4, 2, 24, 4, 24, 4, 16},
      // Without a colour goal the rival's won goal gives back the same share.
      {"only a collectible goal", 9, 3, -1, -1, 3, 0, 0, 0},
  };
  enter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setBoard(c.kind0, c.num0, 0, c.kind1, c.num1);
    // Pays for this row's continue, which costs 1000 because the continue count is set back to 0
    // after each row.
    store_->addCoin(1000);
    puzzle_->setGoalCount(0, true, c.rival0);
    puzzle_->setGoalCount(1, true, c.rival1);
    // Compares the rival's counts with its goals and sets lose state 1, the rival's win, as
    // opposed to 2 for running out of moves.
    puzzle_->showConditionNumsE();
    ASSERT_EQ(BlocksManager::getInstance()->getLoseState(), 1);
    ASSERT_NE(puzzle_->getChildByTag(Puzzle::kTagTimeUp), nullptr) << "the defeat display";
    puzzle_->showContinueWindow(true);
    ASSERT_NE(offer(), nullptr);
    EXPECT_NE(inOffer("balloon"), nullptr);
    driver_->advance(0.5);

    driver_->tap(inOffer("coin_btn"));
    EXPECT_EQ(puzzle_->getGoalCount(0, true), c.after0);
    EXPECT_EQ(puzzle_->getGoalCount(1, true), c.after1);
    EXPECT_EQ(BlocksManager::getInstance()->getLoseState(), 0);
    EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagTimeUp), nullptr) << "the time-up frames went";
    auto* gauge = dynamic_cast<engine::ProgressTimer*>(puzzle_->getChildByTag(Puzzle::kTagGaugeBar));
    ASSERT_NE(gauge, nullptr);
    EXPECT_GT(gauge->getPercentage(), 0.0f) << "the player's gauge is back";
    // Runs the same check on the reduced counts. In the two-goal row goal 0 is still full at 4 of
    // 4, but goal 1 stands at 16 of 24, so the rival has not won.
    puzzle_->showConditionNumsE();
    EXPECT_EQ(BlocksManager::getInstance()->getLoseState(), 0) << "the rival has not won again";
    // Lets the continue finish and the old offer disappear before the next row opens its own.
    driver_->advance(3.0);
    // Without this the price would rise from row to row, and after three continues no offer would
    // open at all.
    puzzle_->setContinueCount(0);
  }
}

TEST_F(ContinueTest, DecliningLeadsToTheRetryWindowThenHome) {
  enter();
  setBoard(5, 6, 1);
  playRun();
  ASSERT_TRUE(waitForOffer());
  driver_->advance(0.5);
  // The close button is reached by position, as the first child of the close menu in the window's
  // child layer.
  driver_->tap(offer()->getChildLayer()->getChildByTag(Modal::kCloseMenuTag)->getChildren().front());
  EXPECT_EQ(puzzle_->getChildByTag(Header::kTag), nullptr) << "the offer's header goes at once";
  // Looked up with no time step in between, so the offer may still be closing beside it.
  auto* retry = retryWindow();
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(retry->getName(), "modal_layer");
  EXPECT_TRUE(puzzle_->isPlayStopped());
  EXPECT_FALSE(puzzle_->isScheduled("downBlocks_0"));
  EXPECT_FALSE(puzzle_->isScheduled("downBlocks_1"));
  EXPECT_EQ(starts("bgm/puzzle_retry.mp3"), 1);
  // The store at the retry window: nothing charged yet.
  EXPECT_EQ(store_->getLifeNum(), 5);
  EXPECT_EQ(store_->getCoin(), 5000);

  driver_->advance(0.5);
  driver_->tap(retry->getChildLayer()->getChildByTag(Modal::kCloseMenuTag)->getChildren().front());
  // The scene change takes effect over the following ticks, so the home scene is looked up only
  // after them.
  driver_->tick(2);
  auto* home = dynamic_cast<Main*>(driver_->contentScene());
  ASSERT_NE(home, nullptr);
  EXPECT_FALSE(home->getLifeWindowFlg());
  // Home charged the lost stage's life through the game-end stamp.
  EXPECT_EQ(store_->getLifeNum(), 4);
  EXPECT_EQ(store_->getGameEndTime(), 0);
  EXPECT_EQ(store_->getCoin(), 5000);
}

TEST_F(ContinueTest, TheRetryWindowStopsTheStageBeforeItsBoardModelGoes) {
  enter();
  // Both boards mid-move: pieces breaking, goal icons flying to the header
  // (a goal of 3 that the run meets), falls under way.
  setBoard(5, 3, 4);
  playRun();
  if (auto* rivalPiece = dynamic_cast<BlockBase*>(puzzle_->getChildByTag(kTagEBlock + 75)))
    rivalPiece->preMove(74, 75);
  driver_->advance(0.45);
  // Guards the premise: had the icons landed already, stopping them in flight would go untested.
  ASSERT_EQ(BlocksManager::getInstance()->getClearState(), 0) << "the icons are still in flight";

  puzzle_->showReStartWindow();
  ASSERT_NE(retryWindow(), nullptr);
  // Fetched after the retry window opens, because that replaces the board model; a pointer taken
  // earlier would refer to the old one.
  BlocksManager* fresh = BlocksManager::getInstance();
  // These are copies, so a later change to the model shows up as a difference.
  const std::vector<BlockStruct> player = fresh->getBlocks(false);
  const std::vector<BlockStruct> rival = fresh->getBlocks(true);
  std::map<int, engine::Vec2> where;
  for (engine::Node* child : puzzle_->getChildren())
    if (dynamic_cast<BlockBase*>(child)) where[child->getTag()] = child->getPosition();

  // Long enough for leftover falls, breaks or icon flights to show themselves if one of them had
  // kept running.
  driver_->advance(5.0);
  EXPECT_EQ(BlocksManager::getInstance(), fresh);
  EXPECT_EQ(fresh->getClearState(), 0) << "no landing icon cleared the next attempt's model";
  EXPECT_EQ(fresh->getLoseState(), 0);
  EXPECT_EQ(fresh->getScore(), 0);
  EXPECT_EQ(fresh->getEScore(), 0);
  EXPECT_EQ(fresh->getBlocks(false), player);
  EXPECT_EQ(fresh->getBlocks(true), rival);
  // Only pieces whose tag was recorded are compared; one that has been removed since is not
  // visited.
  for (engine::Node* child : puzzle_->getChildren())
    if (dynamic_cast<BlockBase*>(child) && where.count(child->getTag()))
      EXPECT_EQ(child->getPosition(), where[child->getTag()]) << "piece " << child->getTag() << " moved on";
  EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr) << "the stage's lock went with it";
  ASSERT_NE(retryWindow(), nullptr);
  // Stopping the stage must not disable the window's own button.
  driver_->tap(driver_->findByName("start", retryWindow()));
  driver_->tick(2);
  EXPECT_NE(dynamic_cast<Loading*>(driver_->contentScene()), nullptr) << "the retry window answers";
}

TEST_F(ContinueTest, RetryStartChargesTheLostLifeAndStartsTheStageAgain) {
  enter();
  setBoard(5, 6, 0);
  BlocksManager::getInstance()->setLoseState(2);
  // Opens the retry window directly, without going through the offer.
  puzzle_->showReStartWindow();
  auto* retry = retryWindow();
  ASSERT_NE(retry, nullptr);
  driver_->advance(0.5);
  driver_->tap(driver_->findByName("start", retry));
  driver_->tick(2);
  ASSERT_NE(dynamic_cast<Loading*>(driver_->contentScene()), nullptr);
  // Starting again charges the life on this path, 5 to 4, without a visit to home.
  EXPECT_EQ(store_->getLifeNum(), 4);
}

TEST_F(ContinueTest, WithOneLifeOrAfterThreeContinuesTheStageEnds) {
  struct Case {
    const char* name;
    int lives;
    int taken;
    bool home;  // else the retry window
  };
  // Three used continues suppress the offer whatever the number of lives. The lives then decide
  // where the stage ends: 5 lead to the retry window, 1 leads home.
  const Case cases[] = {{"a fourth loss: no offer", 5, 3, false},
                        {"one life: home with its life window", 1, 3, true},
                        {"one life, declining the first offer", 1, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from a store of its own, because a row can use up a life. It has to be in
    // place before enter() builds the scene.
    store_ = playingStore({{"_lifeNum", std::to_string(c.lives)},
                           {"_lastLifeTime", std::to_string(now_)},
                           {"_coin", "5000"},
                           {"_helpFlg_6", "1"}});
    enter();
    setBoard(5, 6, 0);
    puzzle_->setContinueCount(c.taken);
    BlocksManager::getInstance()->setLoseState(2);
    puzzle_->showContinueWindow(true);
    // With continues left the offer has to be declined first; with none left showContinueWindow
    // moves on by itself.
    if (c.taken < 3) {
      ASSERT_NE(offer(), nullptr);
      driver_->advance(0.5);
      driver_->tap(offer()->getChildLayer()->getChildByTag(Modal::kCloseMenuTag)->getChildren().front());
    } else {
      EXPECT_EQ(offer(), nullptr);
    }
    driver_->tick(2);
    auto* home = dynamic_cast<Main*>(driver_->contentScene());
    EXPECT_EQ(home != nullptr, c.home);
    if (home) {
      EXPECT_TRUE(home->getLifeWindowFlg());
      // The single life is charged on arrival, which leaves 0 and is why home opens its life
      // window.
      EXPECT_EQ(store_->getLifeNum(), 0) << "the stamp took the last life";
    } else {
      // puzzle_ is consulted only in the row that stayed in the play scene.
      EXPECT_NE(retryWindow(), nullptr);
    }
  }
}

}  // namespace
}  // namespace playtest
