// A won stage, headless on the virtual clock: the stamp window and the coin
// count-up, the bonus sweep at four times the speed, the final sweep, the
// piggy-bank share with its cap, the result window with its first-clear
// records and coin count-down, the one save and the scene that follows; and
// a real stage played by its best moves to a clear.

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "LevelSource.h"
#include "PlaySceneFixture.h"
#include "board/PieceKinds.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scheduler.h"
#include "engine/ui/Button.h"
#include "home/AreaOpen.h"
#include "home/Main.h"
#include "play/BlockBase.h"
#include "play/ClearRules.h"
#include "ui/Header.h"
#include "ui/Modal.h"

namespace playtest {
namespace {

// This tag names a label that sits on the scene itself, not inside the window. The stamp window's
// "x 50" uses it, and so does the number the result window counts down.
constexpr int kTagStampCoin = 8360;

// The play scene under test, with the screen names it would send kept in a list, so that a test
// can compare them with what a first clear or a replay should report.
class WinPuzzle : public TestPuzzle {
 public:
  static WinPuzzle* create(int stage, bool debug = false) {
    WinPuzzle* scene = engine::createRef<WinPuzzle>();
    if (scene) scene->setStage(stage, debug);
    return scene;
  }
  void sendScreen(const std::string& name) override { screens.push_back(name); }
  std::vector<std::string> screens;
};

// A label's texts as they change, tick by tick.
class TextTrace {
 public:
  // Samples may be taken before the label exists or after it has gone, so null is skipped. Equal
  // texts in a row are stored once, which makes the trace a list of changes, independent of how
  // many ticks a value stayed up.
  void sample(const engine::Label* label) {
    if (!label) return;
    if (texts.empty() || texts.back() != label->getString()) texts.push_back(label->getString());
  }
  std::vector<std::string> texts;
  // The last few, for a failure message.
  std::string tail() const {
    std::string out;
    // The size is compared before the subtraction because it is unsigned: with two texts, size - 4
    // would wrap to a huge start index and print nothing.
    for (size_t i = texts.size() > 4 ? texts.size() - 4 : 0; i < texts.size(); ++i) out += texts[i] + " ";
    return out;
  }
};

// What a trace sampled once a tick shows of a count that steps every
// 0.02 s: every value, except that the first may pass before the first tick
// and the last step shares its tick with the end value.
std::vector<std::string> seenOf(std::vector<std::string> expected, const std::vector<std::string>& trace) {
  // For a count from 0 to 50 this drops "49" if the trace went straight from "48" to "50". The
  // size check keeps the first and the last value out of reach. A value missing anywhere else in
  // the middle stays in the list, so the comparison still fails.
  if (expected.size() >= 3 &&
      std::find(trace.begin(), trace.end(), expected[expected.size() - 2]) == trace.end())
    expected.erase(expected.end() - 2);
  // The start value is forgiven in the same way. Just one entry goes, so an empty trace still
  // differs from any longer expected count.
  if (!expected.empty() && (trace.empty() || trace.front() != expected.front()))
    expected.erase(expected.begin());
  return expected;
}

// Both ends are included: counted(0, 50, 1) gives 51 texts. The sign of step picks the direction
// and step must not be 0, or the loop would not advance. If step does not divide the distance, the
// list stops short of `to`.
std::vector<std::string> counted(int from, int to, int step) {
  std::vector<std::string> out;
  for (int v = from; step > 0 ? v <= to : v >= to; v += step) out.push_back(std::to_string(v));
  return out;
}

// Drives the win flow on the driver's clock. A test either plays the winning move and lets the
// clear state run on, or sets the state and calls one step of the flow directly. The clear states
// seen here are 0 in play, 1 at the stamp window, 2 and 3 during the bonus sweep, and 4 from the
// final sweep on.
class ClearTest : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    // The piggy bank is on unless a test sets this key to 0 itself.
    engine::UserDefault::getInstance().setIntegerForKey("keypig", 1);
    ASSERT_GT(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("spsheets/main3.plist"), 0u);
  }
  void TearDown() override {
    engine::UserDefault::destroyInstance();
    PlaySceneTest::TearDown();
  }

  // The default save has four stages cleared, so stage 5 would be a first clear. Tests that depend
  // on other progress replace store_ before they call enter().
  savetest::Rows rows() const override {
    return {{"_coin", "1000"}, {"_star", "4"}, {"_clearLevel", "4"}, {"_lifeNum", "5"}};
  }

  // Enters `stage` (a missing level plays the built-in board) until play starts.
  // Each stage starts on a fresh director, board model and sound record.
  WinPuzzle* enter(int stage, bool debug = false) {
    // The old driver goes before the board and frame managers are destroyed, and the new one comes
    // after, so no scene runs across the change of models. Pointers from an earlier enter() must
    // not be used after this.
    driver_.reset();
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    driver_.emplace();
    // A new recorder also resets the counts that starts() reports, so a case that checks for
    // exactly one start is not upset by the case before it.
    audio_ = std::make_shared<engine::HeadlessAudio>(0.05f);
    engine::AudioEngine::setBackend(audio_);
    for (const char* sheet :
         {"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main2.plist", "spsheets/main3.plist"})
      engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    puzzle_ = enterScene(WinPuzzle::create(stage, debug));
    holdRival();
    return puzzle_;
  }

  // Puts `rows` on both boards with fresh pieces, goal 0 and the moves.
  void setBoard(const std::string& rows, int kind, int num, int turns) {
    setBoards(rows, "", {kind, num}, {}, turns);
  }

  int clearState() const { return BlocksManager::getInstance()->getClearState(); }
  float timeScale() const { return engine::Director::getInstance()->getScheduler()->getTimeScale(); }
  // Gives null when the tagged node is not there yet, which lets a trace sample it from before the
  // balloon appears.
  engine::Label* labelIn(int tag) const {
    engine::Node* node = puzzle_->getChildByTag(tag);
    return node ? node->getChildByName<engine::Label*>("label") : nullptr;
  }
  Modal* window() const { return puzzle_->getChildByTag<Modal*>(Puzzle::kTagWindow); }
  engine::Node* inWindow(const std::string& name) const {
    return window() ? driver_->findByName(name, window()) : nullptr;
  }
  // Counts from the board model, not from the pieces on screen, so a special counts from the
  // moment its cell changes, before the piece has finished its animation.
  int specialsOnBoard(bool rival) const {
    int n = 0;
    for (const BlockStruct& b : BlocksManager::getInstance()->getBlocks(rival))
      if (ClearRules::isSweepSpecial(b.color)) ++n;
    return n;
  }
  // Compares addresses without touching the scene, so it is valid even after the scene has been
  // released.
  bool left() const { return driver_->contentScene() != puzzle_; }

  // Runs until the play scene has been left, counting the save file's writes.
  int runToTheNextScene(double seconds) {
    int writes = 0;
    // The starting content is the baseline, so what was saved earlier is not counted. Writes are
    // detected as changes of the bytes between two polls: a save with identical content goes
    // unnoticed, and two saves between polls count as one.
    std::vector<std::uint8_t> last = fileBytes();
    const bool done = driver_->runUntil(
        [&] {
          // The file is compared before left() is asked, so that a save made in the same tick as
          // the scene change is still counted.
          std::vector<std::uint8_t> now = fileBytes();
          if (now != last) ++writes;
          last = std::move(now);
          return left();
        },
        seconds);
    EXPECT_TRUE(done) << "the play scene is left";
    return writes;
  }

  WinPuzzle* puzzle_ = nullptr;
};

TEST_F(ClearTest, TheWinningMoveOpensTheStampWindowAndCountsTheCoinsIntoTheBalloon) {
  enter(0);
  // Goal 0 needs 3 of kind 5 and there is one move, so the move that wins is also the one that
  // uses up the turns. That is the case in which a loss could be declared by mistake, hence the
  // check of the lose state below.
  setBoard(boardWith(kRun), 5, 3, 1);
  playRun();
  ASSERT_TRUE(driver_->runUntil([&] { return window() != nullptr; }, 10.0));
  EXPECT_EQ(clearState(), 1) << "declared when the last goal icon landed";
  EXPECT_EQ(puzzle_->hints, 0);
  EXPECT_EQ(BlocksManager::getInstance()->getLoseState(), 0) << "the last move won, it did not run out";
  EXPECT_NE(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr);
  EXPECT_EQ(starts("bgm/puzzle_clear_first.mp3"), 1);
  for (const char* name : {"chara_carrot", "chara_cabbage", "effect"})
    EXPECT_NE(inWindow(name), nullptr) << name;
  auto* stamp = puzzle_->getChildByTag<engine::Label*>(kTagStampCoin);
  ASSERT_NE(stamp, nullptr);
  EXPECT_EQ(stamp->getString(), "x 50");

  // The extra tick takes the clock past the 2 s mark, so that a step due exactly then has run.
  driver_->advance(2.0 + 1.0 / 60);
  ASSERT_NE(labelIn(Puzzle::kTagClearCoinWindow), nullptr) << "the coin balloon";
  EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagRabit)->getLocalZOrder(), 8362) << "the rabbit before it";
  EXPECT_EQ(inWindow("effect"), nullptr);
  TextTrace balloon, stampCount;
  // Fifty steps of 0.02 s take 1 s, or 60 ticks; 70 leave room for the end value to show. Both
  // labels are sampled before the tick, as the balloon counts up while the stamp's label counts
  // down by the same coins.
  for (int tick = 0; tick < 70; ++tick) {
    balloon.sample(labelIn(Puzzle::kTagClearCoinWindow));
    stampCount.sample(puzzle_->getChildByTag<engine::Label*>(kTagStampCoin));
    driver_->tick();
  }
  EXPECT_EQ(balloon.texts, seenOf(counted(0, 50, 1), balloon.texts)) << balloon.tail();
  std::vector<std::string> stampTexts;
  for (int v = 50; v >= 0; --v) stampTexts.push_back("x " + std::to_string(v));
  EXPECT_EQ(stampCount.texts, seenOf(stampTexts, stampCount.texts)) << stampCount.tail();
  EXPECT_EQ(inWindow("chara_carrot"), nullptr) << "the characters moved away";
  EXPECT_EQ(puzzle_->getClearCoin(), 50);

  // 1.5 s after the count-up began the window closes and the sweep starts.
  ASSERT_TRUE(driver_->runUntil([&] { return clearState() != 1; }, 1.0));
  // The window is still a child of the scene when the state changes, which is why it can be asked
  // for its flag here.
  EXPECT_FALSE(window()->getCloseOkFlg());
  EXPECT_EQ(puzzle_->getChildByTag(kTagStampCoin), nullptr);
  EXPECT_EQ(timeScale(), 4.0f);
}

TEST_F(ClearTest, TheBonusSweepSetsOffTheSpecialsAndTurnsTheMovesLeftIntoMore) {
  struct Case {
    const char* name;
    std::map<int, std::string> cells;
    int turns;  // before the winning move
    int made;   // specials the moves left become
  };
  // The winning move itself costs a turn, so `made` is turns - 1: four turns leave three moves,
  // and these become three specials.
  const Case cases[] = {
      {"nothing left: straight to the final sweep", kRun, 1, 0},
      {"three moves left and no special", kRun, 4, 3},
      {"specials left, blasting each other, and no move", with(kRun, {{10, "10"}, {13, "11"}, {40, "30"}}), 1,
       0},
      {"specials and moves", with(kRun, {{2, "11"}, {50, "30"}}), 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    enter(0);
    setBoard(boardWith(c.cells), 5, 3, c.turns);
    // Taken before the winning move, because the sweep uses these specials up. It covers the
    // player's board alone, since the rival's specials pay no coins.
    const int before = specialsOnBoard(false);
    playRun();
    ASSERT_TRUE(driver_->runUntil([&] { return clearState() == 2; }, 10.0));
    ASSERT_EQ(timeScale(), 4.0f);

    // Watch the sweep: the most moves ever turned, specials seen leaving.
    int turned = 0;
    int turns = puzzle_->getCurrentTurn();
    double turnedAt = -1, sweptAt = -1;
    // The turn counter dropping to 0 between two polls marks the moment the moves are turned, so
    // `turns` is updated after the comparison. At that moment the specials from the start have
    // already gone off, and the count equals those just made. With no move left the counter never
    // drops and `turned` stays 0, as those cases expect.
    ASSERT_TRUE(driver_->runUntil(
        [&] {
          if (clearState() == 3 && turnedAt < 0) turnedAt = driver_->now();
          if (turns > 0 && puzzle_->getCurrentTurn() == 0) turned = specialsOnBoard(false);
          turns = puzzle_->getCurrentTurn();
          if (clearState() == 4) sweptAt = driver_->now();
          return sweptAt >= 0;
        },
        60.0));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(turned, c.made);
    EXPECT_EQ(puzzle_->getCurrentTurn(), 0);
    // The specials that left paid one coin each, at least those on the board
    // and those the moves made; the rival's paid nothing.
    EXPECT_GE(puzzle_->getClearCoin(), 50 + before + c.made);
    // turnedAt is taken at state 3, after the first second has passed, so just the second wait is
    // measured: 0.5 s at four times the speed is 0.125 s on the driver's clock, give or take two
    // ticks.
    if (before + c.made == 0) {
      EXPECT_EQ(puzzle_->getClearCoin(), 50);
      // 1 s and then 0.5 s of scene time at four times the speed.
      EXPECT_NEAR(sweptAt - turnedAt, 0.125, 2.0 / 60);
    }
    ASSERT_NE(labelIn(Puzzle::kTagClearCoinWindow), nullptr);
    EXPECT_EQ(labelIn(Puzzle::kTagClearCoinWindow)->getString(), std::to_string(puzzle_->getClearCoin()));

    // The final sweep empties the board from the top-left within 0.9 s.
    EXPECT_EQ(starts("se/puzzle_end.mp3"), 1);
    // Halfway through, the first cell is empty and the last still has its piece, which proves the
    // order of the sweep and not just its result.
    driver_->advance(0.5);
    EXPECT_EQ(puzzle_->getChildByTag(kTagBlock + 0), nullptr);
    EXPECT_NE(puzzle_->getChildByTag(kTagBlock + 80), nullptr);
    driver_->advance(0.5);
    for (int g = 0; g < 81; ++g) EXPECT_EQ(puzzle_->getChildByTag(kTagBlock + g), nullptr) << g;
    EXPECT_EQ(clearState(), 4);
  }
}

TEST_F(ClearTest, DuringTheSweepOnlyThePlayersSpecialsPayACoin) {
  enter(0);
  setBoard(boardWith({{10, "10"}, {20, "30"}}), 5, 3, 5);
  puzzle_->setClearCoin(50);
  BlocksManager::getInstance()->setClearState(2);
  struct Leaving {
    int tag;
    int coins;  // the clear's coins after it left
  };
  // A rival special, a player bean, a player special.
  for (Leaving l : {Leaving{kTagEBlock + 10, 50}, Leaving{kTagBlock + 11, 50}, Leaving{kTagBlock + 10, 51}}) {
    ASSERT_NE(puzzle_->getChildByTag(l.tag), nullptr) << l.tag;
    // Removing the piece is all it takes to be paid; no blast is needed.
    puzzle_->removeChildByTag(l.tag);
    EXPECT_EQ(puzzle_->getClearCoin(), l.coins) << l.tag;
  }
  // Past the sweep nothing pays.
  BlocksManager::getInstance()->setClearState(4);
  puzzle_->removeChildByTag(kTagBlock + 20);
  EXPECT_EQ(puzzle_->getClearCoin(), 51);
}

TEST_F(ClearTest, OnlyCellsThatHoldAPieceBecomeBonusSpecials) {
  enter(0);
  // Jelly everywhere but six plain pieces: 20 and 21 keep their pieces, 30
  // has lost its sprite, 31 is empty, 40 is chained and 41 an obstacle.
  std::map<int, std::string> cells;
  // The colour is column + 2 * row, modulo 5, so neighbours differ by 1 along a row and by 2 down
  // a column, and no match forms. Cell 20 is column 2 of row 2: 6 % 5 = 1.
  for (int g = 0; g < 81; ++g) cells[g] = std::to_string((g % 9 + 2 * (g / 9)) % 5) + "j1";
  for (int g : {20, 21, 30, 31}) cells[g] = std::to_string((g % 9 + 2 * (g / 9)) % 5);
  cells[40] = "1c1";
  cells[41] = "101";
  setBoard(boardWith(cells), 5, 3, 5);
  BlocksManager* model = BlocksManager::getInstance();
  // Just the sprite goes here; the model still holds a plain piece at 30. Cell 31 below loses
  // both, so the two ways of having nothing to turn are told apart.
  puzzle_->removeChildByTag(kTagBlock + 30);
  std::vector<BlockStruct> blocks = model->getBlocks(false);
  for (BlockStruct& b : blocks)
    if (b.grid == 31) b.color = PieceKind::kNone;
  model->setBlocks(blocks);
  puzzle_->removeChildByTag(kTagBlock + 31);
  const int plainAt30 = model->getBlock(30, false).color;

  // The test calls the turning step directly, so it first sets the state and the speed that the
  // sweep would have reached by then.
  model->setClearState(3);
  engine::Director::getInstance()->getScheduler()->setTimeScale(4.0f);
  puzzle_->turnToSpblock();
  // Five moves meet two cells that can take one, 20 and 21, so three are lost. The counter must
  // still reach 0, and the state goes back to 2 for the new specials to be set off.
  EXPECT_EQ(puzzle_->getCurrentTurn(), 0) << "the moves no cell could take are lost";
  EXPECT_EQ(clearState(), 2);
  for (int g : {20, 21}) EXPECT_TRUE(ClearRules::isSweepSpecial(model->getBlock(g, false).color)) << g;
  EXPECT_EQ(model->getBlock(30, false).color, plainAt30) << "no special where no piece shows it";
  EXPECT_EQ(model->getBlock(31, false).color, PieceKind::kNone) << "an empty cell stays empty";
  EXPECT_EQ(model->getBlock(40, false).color, 1);
  EXPECT_EQ(model->getBlock(41, false).color, 101);
  EXPECT_EQ(specialsOnBoard(false), 2);
  // The pieces show what the model holds once their change has played.
  driver_->advance(0.5);
  for (int g = 0; g < 81; ++g) {
    const BlockStruct b = model->getBlock(g, false);
    if (!ClearRules::isSweepSpecial(b.color)) continue;
    auto* piece = dynamic_cast<BlockBase*>(puzzle_->getChildByTag(kTagBlock + g));
    ASSERT_NE(piece, nullptr) << g;
    EXPECT_EQ(piece->getBlockStruct().color, b.color) << g;
  }
}

TEST_F(ClearTest, ThePiggyBankTakesEightTimesTheCoinsUpToItsCap) {
  struct Case {
    const char* name;
    int keypig;
    int clearLevel;
    int banked;
    int clearCoin;
    bool window;
    int after;
  };
  // `after` is the bank plus eight times the coins, cut at 12000: 0 + 8 * 50 = 400, while 11990 +
  // 8 * 55 = 12430 becomes 12000. The clear levels 28 and 29 sit on either side of the limit that
  // lets the bank take part.
  const Case cases[] = {
      {"piggy bank off", 0, 40, 100, 50, false, 100},
      {"stage 28 not yet passed", 1, 28, 100, 50, false, 100},
      {"an empty bank", 1, 29, 0, 50, true, 400},
      {"it fills up during the count", 1, 40, 11990, 55, true, 12000},
      {"a full bank", 1, 40, 12000, 60, true, 12000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::UserDefault::getInstance().setIntegerForKey("keypig", c.keypig);
    store_ = playingStore({{"_clearLevel", std::to_string(c.clearLevel)},
                           {"_pigCoin", std::to_string(c.banked)},
                           {"_coin", "1000"}});
    enter(c.clearLevel);  // a replay: the piggy share alone changes
    puzzle_->setClearCoin(c.clearCoin);
    puzzle_->showClearWindow3();
    EXPECT_NE(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr);
    if (!c.window) {
      EXPECT_NE(inWindow("result_star"), nullptr) << "the result window at once";
      EXPECT_EQ(starts("se/pig_huru.mp3"), 0);
    } else {
      EXPECT_EQ(inWindow("result_star"), nullptr);
      EXPECT_EQ(starts("se/pig_huru.mp3"), 1);
      auto* pig = dynamic_cast<engine::Sprite*>(inWindow("pig"));
      ASSERT_NE(pig, nullptr);
      // Decided by the bank before this clear. At 11990 the piggy still shows the body that is not
      // full, and its share, although the count will fill it.
      const bool full = c.banked >= 12000;
      EXPECT_TRUE(pig->isFrameDisplayed(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(
          full ? "piggy_body_1.png" : "piggy_body_0.png")));
      EXPECT_EQ(inWindow("pig_share") != nullptr, !full);
      if (!full) {
        auto* share = inWindow("pig_share")->getChildByName<engine::Label*>("label");
        EXPECT_EQ(share->getString(), "+ " + std::to_string(8 * c.clearCoin));
      }
      auto* count = inWindow("pig_balloon")->getChildByName<engine::Label*>("label");
      TextTrace trace;
      for (int tick = 0; tick < 70; ++tick) {
        trace.sample(count);
        driver_->tick();
      }
      std::vector<std::string> expected;
      int shown = c.banked;
      expected.push_back(ClearRules::pigText(shown));
      // The count makes 49 equal steps and then jumps to the final value. The product is divided,
      // not the coins: 60 coins give 480 / 50 = 9 a step. Repeated texts are left out because the
      // trace records changes alone.
      for (int k = 0; k < 49; ++k) {
        shown += 8 * c.clearCoin / 50;
        if (expected.back() != ClearRules::pigText(shown)) expected.push_back(ClearRules::pigText(shown));
      }
      if (expected.back() != ClearRules::pigText(c.after)) expected.push_back(ClearRules::pigText(c.after));
      EXPECT_EQ(trace.texts, seenOf(expected, trace.texts)) << trace.tail();
      EXPECT_EQ(store_->getPigCoin(), c.after) << "banked when the count ends";
      EXPECT_EQ(inWindow("result_star"), nullptr) << "the result window waits 2 s";
      at(6.0 + 2.0 + 1.0 / 60);
      EXPECT_NE(inWindow("result_star"), nullptr);
    }
    runToTheNextScene(5.0);
    // Checked again after the scene is left, so a share banked a second time on the way out would
    // show.
    EXPECT_EQ(store_->getPigCoin(), c.after);
    EXPECT_EQ(fileMap()["_pigCoin"], std::to_string(c.after));
  }
}

TEST_F(ClearTest, TheResultWindowRecordsAFirstClearPaysTheCoinsSavesOnceAndLeaves) {
  struct Case {
    const char* name;
    int clearLevel;
    int stage;
    bool editor;
    int clearCoin;
    int clearLevelAfter;
    int stars;  // given
    bool screen;
    bool areaOpening;
  };
  // The coin amounts test the rounding of the countdown. None is below 50, as the step would then
  // be 0 and the expected list would repeat its first value.
  const Case cases[] = {
      {"first clear", 4, 5, false, 50, 5, 1, true, false},
      {"replay", 9, 5, false, 51, 9, 0, false, false},
      {"first clear of stage 30 opens an area", 29, 30, false, 99, 30, 1, true, true},
      {"a replay of stage 30 goes home", 45, 30, false, 100, 45, 0, false, false},
      {"stage 120 opens no area", 119, 120, false, 137, 120, 1, true, false},
      {"stage 200 opens one", 199, 200, false, 50, 200, 1, true, true},
      {"stage 700 opens none", 699, 700, false, 50, 700, 1, true, false},
      {"an editor file: the star only", 29, 30, true, 50, 29, 1, false, false},
  };
  engine::UserDefault::getInstance().setIntegerForKey("keypig", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_ = playingStore({{"_clearLevel", std::to_string(c.clearLevel)}, {"_coin", "1000"}, {"_star", "4"}});
    enter(c.stage, c.editor);
    const int stamp = store_->getGameEndTime();
    EXPECT_GT(stamp, 0);
    puzzle_->setClearCoin(c.clearCoin);
    // Read before the window opens, so that the 3 s to the leave step are measured from the call
    // and not from the end of the trace.
    const double opened = driver_->now();
    puzzle_->showClearWindow4();
    EXPECT_EQ(starts("bgm/puzzle_clear_end.mp3"), 1);
    // The clear level and the star change at once, in the call itself; the coins follow later.
    EXPECT_EQ(store_->getClearLevel(), c.clearLevelAfter);
    EXPECT_EQ(store_->getStar(), 4 + c.stars);
    EXPECT_EQ(puzzle_->screens, c.screen ? std::vector<std::string>{"clear_" + std::to_string(c.stage)}
                                         : std::vector<std::string>{});
    EXPECT_EQ(puzzle_->getAreaOpenFlag(), c.areaOpening);
    EXPECT_EQ(inWindow("result_cleared") != nullptr, c.stars == 0) << "a replay shows it was cleared before";
    auto* header = puzzle_->getChildByTag<Header*>(Header::kTag);
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(dynamic_cast<engine::ui::Widget*>(header->getChildByTag(8365))->isEnabled());

    // The coins are paid 1 s in, while the label counts down to 0.
    auto* count = puzzle_->getChildByTag<engine::Label*>(kTagStampCoin);
    ASSERT_NE(count, nullptr);
    TextTrace trace;
    // 60 ticks cover the wait of 1 s and 70 the count. The check at tick 58 comes before that tick
    // runs, about 0.97 s in, just ahead of the payment.
    for (int tick = 0; tick < 60 + 70; ++tick) {
      trace.sample(count);
      if (tick == 58) EXPECT_EQ(store_->getCoin(), 1000) << "not paid before 1 s";
      driver_->tick();
    }
    std::vector<std::string> expected = {std::to_string(c.clearCoin)};
    // The step is the coins divided by 50, rounded down, and the last step takes whatever is left:
    // 137 goes down by 2 to 39 and then to 0, and 99 goes down by 1 to 50 and then to 0.
    for (int k = 1; k <= 49; ++k) expected.push_back(std::to_string(c.clearCoin - k * (c.clearCoin / 50)));
    if (expected.back() != "0") expected.push_back("0");
    EXPECT_EQ(trace.texts, seenOf(expected, trace.texts)) << trace.tail();
    EXPECT_EQ(store_->getCoin(), 1000 + c.clearCoin);
    // The store already has the coins while the file still shows the old sum, so the save counted
    // below has to carry them.
    EXPECT_EQ(fileMap()["_coin"], "1000") << "nothing written before the leave step";

    const int writes = runToTheNextScene(3.0);
    EXPECT_EQ(writes, 1);
    EXPECT_NEAR(driver_->now() - opened, 3.0, 2.0 / 60) << "the leave step 3 s after the window opened";
    const bool toArea = dynamic_cast<AreaOpen*>(driver_->contentScene()) != nullptr;
    EXPECT_EQ(toArea, c.areaOpening);
    if (!toArea) {
      EXPECT_TRUE(
          driver_->runUntil([&] { return dynamic_cast<Main*>(driver_->runningScene()) != nullptr; }, 1.5))
          << "home after a 1 s cross-fade";
    }
    std::map<std::string, std::string> file = fileMap();
    EXPECT_EQ(file["_clearLevel"], std::to_string(c.clearLevelAfter));
    EXPECT_EQ(file["_star"], std::to_string(4 + c.stars));
    EXPECT_EQ(file["_coin"], std::to_string(1000 + c.clearCoin));
    EXPECT_EQ(file["_gameEndTime"], "0") << "no life charged for a cleared stage";
    EXPECT_EQ(store_->getLifeNum(), 5);
  }
}

// A real stage, played by its best move each time through touches on the
// board, to a clear and on to the next scene; the save file is checked after.
TEST_F(ClearTest, ARealStagePlayedToAClear) {
  struct Case {
    const char* name;
    int clearLevel;
    int pigCoin;
    bool first;
  };
  const Case cases[] = {
      {"first clear of stage 5", 4, 0, true},
      {"a replay past stage 28 feeds the piggy bank", 40, 300, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a fixed seed the refills repeat, so the number of moves needed is the same from run to
    // run.
    engine::Random::seed(5);
    store_ = playingStore({{"_clearLevel", std::to_string(c.clearLevel)},
                           {"_pigCoin", std::to_string(c.pigCoin)},
                           {"_coin", "1000"},
                           {"_star", "4"},
                           {"_helpFlg_11", "1"}});
    engine::UserDefault::getInstance().setIntegerForKey("keypig", 1);
    // The reference keeps the scene alive after the director has left it, because its coins and
    // screen names are read at the end of the case.
    engine::RefPtr<WinPuzzle> kept(enter(5));
    ASSERT_EQ(puzzle_->getCurrentTurn(), 20) << "stage 5's level database is generated into the build";
    ASSERT_EQ(FrameManager::getInstance()->getVConditionsColor(0), 0) << "stage 5 asks for 24 of kind 0";
    BlocksManager* model = BlocksManager::getInstance();
    int moves = 0;
    while (clearState() == 0) {
      // The board takes a move once the lock is gone, but the stage may also be won while waiting,
      // and then there is nothing left to play. The state is therefore asked again right after.
      ASSERT_TRUE(driver_->runUntil(
          [&] { return clearState() != 0 || puzzle_->getChildByTag(Puzzle::kTagLock) == nullptr; }, 30.0));
      if (clearState() != 0) break;
      ASSERT_LT(moves, 20) << "the stage is won within its moves";
      const HintStruct best = model->getHints(model->getBlocks(false), false);
      ASSERT_GE(best.grid, 0) << "a move is left";
      // Direction 5 is played as a tap on the cell itself. The others are drags to a neighbour on
      // the board of nine columns: 1 up, 2 down, 3 left, otherwise right. From cell 40 they lead
      // to 31, 49, 39 and 41.
      if (best.direction == 5) {
        driver_->tap(cell(best.grid));
      } else {
        const int to = best.grid + (best.direction == 1   ? -9
                                    : best.direction == 2 ? 9
                                    : best.direction == 3 ? -1
                                                          : 1);
        driver_->drag(cell(best.grid), cell(to), 6);
      }
      ++moves;
      driver_->tick();
    }
    // Read before the sweep, which turns the moves left into specials and sets the counter to 0.
    const int movesLeft = puzzle_->getCurrentTurn();
    EXPECT_EQ(movesLeft, 20 - moves);
    const int writes = runToTheNextScene(120.0);
    EXPECT_EQ(writes, 1) << "the whole state written once, at the leave step";
    EXPECT_GE(puzzle_->getClearCoin(), 50 + movesLeft) << "each move left became a paying special";
    EXPECT_TRUE(
        driver_->runUntil([&] { return dynamic_cast<Main*>(driver_->runningScene()) != nullptr; }, 1.5));

    const int coin = puzzle_->getClearCoin();
    std::map<std::string, std::string> file = fileMap();
    EXPECT_EQ(file["_clearLevel"], std::to_string(c.first ? 5 : c.clearLevel));
    EXPECT_EQ(file["_coin"], std::to_string(1000 + coin));
    EXPECT_EQ(file["_star"], std::to_string(c.first ? 5 : 4));
    // At clear level 4 the bank takes nothing. In the replay 60 coins would bring it from 300 to
    // 300 + 480 = 780.
    EXPECT_EQ(file["_pigCoin"], std::to_string(c.first ? c.pigCoin : c.pigCoin + 8 * coin));
    EXPECT_EQ(file["_gameEndTime"], "0");
    EXPECT_EQ(puzzle_->screens, c.first ? std::vector<std::string>{"clear_5"} : std::vector<std::string>{});
    EXPECT_EQ(timeScale(), 1.0f);
    std::printf("%s: won in %d moves, %d coins\n", c.name, moves, coin);
  }
}

// Scanning every stage from 0 to 800 also proves the gaps: the steps of 30 end at 90 and those of
// 100 run from 200 to 600, so 100, 120 and 700 open nothing.
TEST(ClearRulesTest, TheStagesThatOpenAnArea) {
  std::vector<int> opening;
  for (int stage = 0; stage <= 800; ++stage)
    if (ClearRules::opensArea(stage)) opening.push_back(stage);
  EXPECT_EQ(opening, (std::vector<int>{30, 60, 90, 200, 300, 400, 500, 600}));
}

}  // namespace
}  // namespace playtest
