// The start of a stage on the virtual clock: what is on the screen, what
// plays and who may move at each moment, without and with boosters, and the
// help pages that open when the start blocker goes.

#include "PlaySceneFixture.h"
#include "engine/scene/Layer.h"
#include "ui/Help.h"
#include "ui/Modal.h"

namespace playtest {
namespace {

// Compares what a stage start shows with tables of expected moments, and drives boosters,
// continues and help pages through their steps. look() reads the scene, the block and frame
// managers and the recorded sound starts into a Moment, and check() moves the clock to a row's
// time before it compares. Times given to at() count from entered_, so a test that puts its own
// puzzle on the driver has to set entered_ again before it uses at(). Such tests also destroy both
// managers first, because they are singletons and would carry blocks and flags from one puzzle to
// the next.
class StartSequenceTest : public PlaySceneTest {
 protected:
  // What a moment of the start looks like.
  struct Moment {
    // The rows below fill these fields by position, so the order here must match the column line
    // above each table; two swapped bools would still compile.
    bool blocker = false;  // the start blocker (tag 8356) is up
    bool versus = false;   // the mission panel and versus layer is on it
    bool lock = false;     // the touch lock (tag 8374)
    bool filter = false;   // the dark filter (tags 3497, 4319)
    int jingles = 0;       // starts of the start jingle so far
    int music = 0;         // starts of the play music so far
    bool rivalReady = false;
    bool rivalClock = false;  // the rival's timer may count down
    int hints = 0;
    bool playerTouch = false;  // a touch on the board reaches it
    int moves = 0;             // moves left above the level's limit

    // A new field joins this comparison by itself, but look(), the printer and the rows have to be
    // extended by hand.
    friend bool operator==(const Moment&, const Moment&) = default;
  };

  // Lets a failed EXPECT_EQ print a readable Moment, in the order of the table columns.
  friend std::ostream& operator<<(std::ostream& out, const Moment& m) {
    return out << "{blocker " << m.blocker << ", versus " << m.versus << ", lock " << m.lock << ", filter "
               << m.filter << ", jingles " << m.jingles << ", music " << m.music << ", rivalReady "
               << m.rivalReady << ", rivalClock " << m.rivalClock << ", hints " << m.hints << ", playerTouch "
               << m.playerTouch << ", moves +" << m.moves << "}";
  }

  // Takes one snapshot, and taps the board while doing so. The tree, the sounds and the rival are
  // read before the tap, so its effects cannot show in those fields; moves is read after it.
  Moment look(TestPuzzle* puzzle) {
    Moment m;
    Modal* blocker = puzzle->getStartModal();
    // A pointer to the modal is not enough: it counts as up while it is still a child of the
    // puzzle.
    m.blocker = blocker && blocker->getParent() == puzzle;
    // Looks for a layer other than the modal's own child layer, and looks while the blocker is up,
    // so versus cannot be true without blocker.
    if (m.blocker)
      for (engine::Node* child : blocker->getChildren())
        if (dynamic_cast<engine::Layer*>(child) && child != blocker->getChildLayer()) m.versus = true;
    m.lock = puzzle->getChildByTag(Puzzle::kTagLock) != nullptr;
    m.filter = puzzle->getChildByTag(Puzzle::kTagFilter) && puzzle->getChildByTag(Puzzle::kTagFilterMarker);
    m.jingles = starts("bgm/puzzle_start_1.mp3");
    m.music = starts("bgm/puzzle.mp3");
    m.rivalReady = puzzle->isRivalReady();
    BlocksManager* model = BlocksManager::getInstance();
    // Worked out here from the conditions instead of being read from the puzzle: the rival is
    // ready, neither a window nor the node with tag 8358 is present, and the stage is neither
    // cleared nor lost.
    m.rivalClock = m.rivalReady && !puzzle->getChildByTag(Puzzle::kTagWindow) &&
                   !puzzle->getChildByTag(8358) && model->getClearState() == 0 && model->getLoseState() == 0;
    m.hints = puzzle->hints;
    // The counter has to exist before the tap. A tap that arrived twice would count 2 and read as
    // false.
    BoardTouches touches;
    driver_->tap(cell(40));
    m.playerTouch = touches.count == 1;
    // Measured against the level's limit, so the three extra moves of booster 7 read as 3, and a
    // move that has been spent lowers the value.
    m.moves = puzzle->getCurrentTurn() - FrameManager::getInstance()->getMaxTurn();
    return m;
  }

  struct Row {
    double at;
    Moment expect;
  };

  void check(TestPuzzle* puzzle, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      // Moves the clock on before the snapshot, so the rows have to be in rising order of time.
      at(row.at);
      EXPECT_EQ(look(puzzle), row.expect) << "at " << row.at << " s";
    }
  }
};

// Neighbouring rows hold a change between them. The rival becomes ready and the hint comes between
// 4.45 and 4.55, and the blocker goes, with the music starting, between 5.05 and 5.15. Moving a
// step by 0.1 s or more can therefore break a row.
TEST_F(StartSequenceTest, WithoutBoostersThePlayerAndTheRivalStartAfterFiveSeconds) {
  TestPuzzle* puzzle = start(1);
  //                   blocker versus lock  filter jingle music ready  clock  hints touch moves
  check(puzzle, {
                    {0.05, {true, false, false, false, 0, 0, false, false, 0, false, 0}},
                    {0.95, {true, false, false, false, 0, 0, false, false, 0, false, 0}},
                    {1.05, {true, true, false, false, 1, 0, false, false, 0, false, 0}},
                    {3.00, {true, true, false, false, 1, 0, false, false, 0, false, 0}},
                    {4.45, {true, true, false, false, 1, 0, false, false, 0, false, 0}},
                    {4.55, {true, true, false, false, 1, 0, true, false, 1, false, 0}},
                    {4.65, {true, false, false, false, 1, 0, true, false, 1, false, 0}},
                    {5.05, {true, false, false, false, 1, 0, true, false, 1, false, 0}},
                    {5.15, {false, false, false, false, 1, 1, true, true, 1, true, 0}},
                    {8.05, {false, false, false, false, 1, 1, true, true, 1, true, 0}},
                    // The rival's first move, 3 s after the blocker went: its
                    // board resolves and its clock waits at 3.0 meanwhile.
                    {8.20, {false, false, false, false, 1, 1, false, false, 1, true, 0}},
                });
  // Relies on check() having left the clock at 8.20, just after the rival chose its move.
  EXPECT_FLOAT_EQ(puzzle->getRivalWaitTime(), 3.0f);
  EXPECT_GE(puzzle->getRivalMove().grid, 0);
  EXPECT_EQ(AudioManager::getInstance()->getCurrentPlayFileName(), "bgm/puzzle.mp3");
}

TEST_F(StartSequenceTest, BoostersDropInUnderALockAndPlayStartsAtSixPointEight) {
  BlocksManager* model = BlocksManager::getInstance();
  // The boosters are set before start(1), and the same model is read afterwards, so this needs
  // start() to keep the existing instance. Compared with the plain start, the lock outlives the
  // blocker: at 5.15 the blocker is gone, but the touch, the hint and the rival wait until 6.85.
  model->setUseBoostItem(4, true);
  model->setUseBoostItem(7, true);
  TestPuzzle* puzzle = start(1);
  //                   blocker versus lock  filter jingle music ready  clock  hints touch moves
  check(puzzle, {
                    {4.45, {true, true, false, false, 1, 0, false, false, 0, false, 0}},
                    {4.55, {true, true, true, true, 1, 0, false, false, 0, false, 0}},
                    {5.15, {false, false, true, true, 1, 1, false, false, 0, false, 0}},
                    {6.45, {false, false, true, true, 1, 1, false, false, 0, false, 0}},
                    {6.55, {false, false, true, true, 1, 1, false, false, 0, false, 3}},
                    {6.75, {false, false, true, true, 1, 1, false, false, 0, false, 3}},
                    {6.85, {false, false, false, false, 1, 1, true, true, 1, true, 3}},
                });
  int bombs = 0, lines = 0;
  for (const BlockStruct& c : model->getBlocks(false)) {
    // Colour 30 counts as a bomb, and either 10 or 11 as a line, so the test does not depend on
    // which line booster 4 drops.
    bombs += c.color == 30;
    lines += c.color == 10 || c.color == 11;
  }
  EXPECT_EQ(bombs, 1);
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(model->getUseBoostItem(4));
  EXPECT_FALSE(model->getUseBoostItem(7)) << "a later continue does not grant it again";
}

// Calls deployBoost() directly, without waiting for the start sequence. The effects add up:
// booster 4 gives a bomb and a line, 5 gives two bombs and 6 a colour bomb, so the three together
// give 3, 1 and 1.
TEST_F(StartSequenceTest, TheBoostersOnTheShuffledWalk) {
  struct Case {
    const char* name;
    std::vector<int> boosters;
    int continues;
    int bombs, lines, colourBombs;
  };
  const Case cases[] = {
      {"bomb and line", {4}, 0, 1, 1, 0}, {"two bombs", {5}, 0, 2, 0, 0},
      {"colour bomb", {6}, 0, 0, 0, 1},   {"all three", {4, 5, 6}, 0, 3, 1, 1},
      {"first continue", {}, 1, 0, 0, 0}, {"second continue", {}, 2, 1, 0, 0},
      {"third continue", {}, 3, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both managers go before the puzzle is created, and the model is fetched again afterwards,
    // since a pointer from the last round would point to a destroyed object.
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    engine::RefPtr<TestPuzzle> puzzle(TestPuzzle::create(1));
    driver_->runWithScene(puzzle.get());
    // The driver may not have entered the new scene yet; one tick brings it in before the board is
    // used.
    if (!puzzle->isRunning()) driver_->tick();
    BlocksManager* model = BlocksManager::getInstance();
    for (int b : c.boosters) model->setUseBoostItem(b, true);
    puzzle->setContinueCount(c.continues);
    // An equal count afterwards shows that boosters change blocks in place instead of adding some.
    const size_t before = model->getBlocks(false).size();
    puzzle->deployBoost();
    int bombs = 0, lines = 0, colourBombs = 0;
    for (const BlockStruct& cell : model->getBlocks(false)) {
      bombs += cell.color == 30;
      lines += cell.color == 10 || cell.color == 11;
      colourBombs += cell.color == 50;
    }
    EXPECT_EQ(bombs, c.bombs);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(colourBombs, c.colourBombs);
    EXPECT_EQ(model->getBlocks(false).size(), before);
    for (int b : c.boosters) EXPECT_FALSE(model->getUseBoostItem(b)) << "booster " << b << " used up";
  }
}

// The stage start has used up booster 7, so the continue takes the moves from 0 to 5. If its three
// moves were granted again, this would read 8.
TEST_F(StartSequenceTest, AContinueAddsFiveMovesAndNotTheThreeOfAnEarlierBooster) {
  BlocksManager* model = BlocksManager::getInstance();
  model->setUseBoostItem(7, true);
  TestPuzzle* puzzle = start(1);
  at(7.0);
  const int max = FrameManager::getInstance()->getMaxTurn();
  EXPECT_EQ(puzzle->getCurrentTurn(), max + 3);
  puzzle->setCurrentTurn(0);
  puzzle->setContinueCount(1);
  puzzle->startBoostAnimation(true);
  // Checked without moving the clock: the lock has to be there as soon as the animation starts.
  EXPECT_NE(puzzle->getChildByTag(Puzzle::kTagLock), nullptr);
  at(7.0 + 2.05);
  EXPECT_EQ(puzzle->getCurrentTurn(), 5);
  at(7.0 + 2.35);
  EXPECT_EQ(puzzle->getChildByTag(Puzzle::kTagLock), nullptr);
  // One hint from the stage start and one from the continue.
  EXPECT_EQ(puzzle->hints, 2);
}

class TutorialStartTest : public StartSequenceTest {
 protected:
  // Seeds the save data with tutorial state 2, which turns to 3 when the blocker goes.
  savetest::Rows rows() const override { return {{"_tutorialState", "2"}}; }
};

TEST_F(TutorialStartTest, TheTutorialStageOpensHelpPagesZeroToThreeInARow) {
  TestPuzzle* puzzle = start(1);
  EXPECT_EQ(puzzle->getChildByTag(Puzzle::kTagSettingButton), nullptr) << "no settings during the tutorial";
  at(5.05);
  EXPECT_EQ(puzzle->getChildByName("helpwindow"), nullptr);
  at(5.15);
  EXPECT_EQ(store_->getTutorialState(), 3);
  // Pressing back closes a page and brings up the next, so the following round finds its window
  // without a further wait. Page 3 is the last: flag 4 stays unset, and no press reaches the quit
  // window.
  for (int page = 0; page <= 3; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    EXPECT_TRUE(store_->getHelpFlg(page));
    EXPECT_NE(puzzle->getChildByName("helpwindow"), nullptr);
    // at() takes a time since entry, so this means half a second from now; the first round goes
    // from 5.15 to 5.65.
    at(driver_->now() - entered_ + 0.5);
    driver_->pressBack();
  }
  at(driver_->now() - entered_ + 0.5);
  EXPECT_EQ(puzzle->getChildByName("helpwindow"), nullptr);
  EXPECT_FALSE(store_->getHelpFlg(4));
  EXPECT_EQ(puzzle->quitWindows, 0);
}

TEST_F(StartSequenceTest, StageSixShowsItsThreePagesOneAfterAnother) {
  for (int seen : {-1, 12}) {
    SCOPED_TRACE(seen < 0 ? "none seen" : "page 12 seen");
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    // The save store outlives the managers destroyed above, so the flags of the last round must be
    // written back here.
    for (int page : {12, 13, 14}) store_->setHelpFlg(page, page == seen);
    engine::RefPtr<TestPuzzle> puzzle(TestPuzzle::create(6));
    driver_->runWithScene(puzzle.get());
    if (!puzzle->isRunning()) driver_->tick();
    entered_ = driver_->now();
    at(5.15);
    std::vector<int> pages;
    // Gathers pages by their flags, not by what the window shows. A page whose flag was set
    // beforehand is therefore listed in the first pass, in the order 12, 13, 14. The loop ends
    // early once no help window is open or the open one cannot be closed yet.
    for (int i = 0; i < 4; ++i) {
      auto* help = dynamic_cast<Help*>(puzzle->getChildByTag(Puzzle::kTagWindow));
      if (!help || !help->getCloseOkFlg()) break;
      for (int page : {12, 13, 14})
        if (store_->getHelpFlg(page) && std::find(pages.begin(), pages.end(), page) == pages.end())
          pages.push_back(page);
      help->close(true);
      at(driver_->now() - entered_ + 0.4);
    }
    if (seen < 0)
      EXPECT_EQ(pages, (std::vector<int>{12, 13, 14}));
    else
      EXPECT_EQ(pages, (std::vector<int>{12, 13, 14})) << "12 was seen before; 13 and 14 follow";
    EXPECT_EQ(puzzle->getChildByTag(Puzzle::kTagWindow), nullptr);
  }
}

TEST_F(StartSequenceTest, HelpGiftsComeOnceWithTheirPage) {
  struct Case {
    int stage, page, item;
  };
  for (const Case& c : {Case{8, 16, 0}, Case{16, 20, 1}, Case{20, 24, 3}, Case{26, 27, 2}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    // The second round builds a new puzzle on the same store. The page flag is set by then, so the
    // count has to stay at 4.
    for (int round = 0; round < 2; ++round) {
      BlocksManager::destroyInstance();
      FrameManager::destroyInstance();
      engine::RefPtr<TestPuzzle> puzzle(TestPuzzle::create(c.stage));
      driver_->runWithScene(puzzle.get());
      if (!puzzle->isRunning()) driver_->tick();
      // Without this, 5.15 would count from the entry of an earlier puzzle and the start would not
      // have run its course.
      entered_ = driver_->now();
      at(5.15);
      EXPECT_EQ(store_->getItemNum(c.item), 4) << "round " << round;
      EXPECT_TRUE(store_->getHelpFlg(c.page));
    }
  }
}

}  // namespace
}  // namespace playtest
