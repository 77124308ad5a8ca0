// The play invariants on a real move, each made to fail by the fault it is
// there to catch, and a short soak: stages auto-played with every check
// after every move (scripts/soak.sh runs the long one).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "PlayInvariants.h"
#include "SoakRun.h"
#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/testing/HeadlessDriver.h"
#include "play/Block.h"
#include "play/BlockBase.h"
#include "play/Puzzle.h"

namespace soak {
namespace {

bool mentions(const std::vector<std::string>& faults, const std::string& text) {
  for (const std::string& f : faults)
    if (f.find(text) != std::string::npos) return true;
  return false;
}

std::string joined(const std::vector<std::string>& faults) {
  std::string out;
  for (const std::string& f : faults) out += f + "\n";
  return out;
}

// Stage 1 after its first move, the player's board at rest.
class PlayInvariantsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(runner_.error(), "");
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    AudioManager::destroyInstance();
    DataManager::destroyInstance();
    DataManager* store = DataManager::getInstance();
    while (!store->getTutorialEndFlg()) store->incTutorialState();
    engine::Random::seed(4);
    driver_.emplace();
    engine::AudioEngine::setBackend(std::make_shared<engine::HeadlessAudio>(0.05f));
    for (const char* sheet : {"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main2.plist"})
      engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    puzzle_ = Puzzle::create(1, false);
    driver_->runWithScene(puzzle_);
    player_ = std::make_unique<autoplay::AutoPlayer>(*driver_, puzzle_);
    ASSERT_EQ(player_->step(), autoplay::Outcome::Playing) << player_->result().message;
    ASSERT_TRUE(PlayInvariants::atRest(puzzle_, false));
    // The rival waits from here on: the boards change only as the test says.
    puzzle_->setRivalWaitTime(1e6f);
    ASSERT_TRUE(driver_->runUntil([&] { return PlayInvariants::atRest(puzzle_, true); }, 30.0));
  }
  void TearDown() override {
    player_.reset();
    driver_.reset();
    engine::AudioEngine::setBackend(nullptr);
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
  }

  BlockBase* piece(int cell, bool rival = false) const {
    return dynamic_cast<BlockBase*>(puzzle_->getChildByTag((rival ? kTagEBlock : kTagBlock) + cell));
  }

  SoakRun runner_;  // the environment of the stage runner
  std::optional<engine::HeadlessDriver> driver_;
  Puzzle* puzzle_ = nullptr;
  std::unique_ptr<autoplay::AutoPlayer> player_;
};

TEST_F(PlayInvariantsTest, ARealMoveLeavesBothBoardsInStepAndTheGoalsUp) {
  PlayInvariants checks(puzzle_);
  EXPECT_EQ(joined(checks.pieces(false)), "");
  EXPECT_EQ(joined(checks.pieces(true)), "");
  ASSERT_EQ(player_->step(), autoplay::Outcome::Playing) << player_->result().message;
  EXPECT_EQ(joined(checks.pieces(false)), "");
  EXPECT_EQ(joined(checks.goals(false)), "");
  EXPECT_GT(puzzle_->getGoalCount(0, false), 0) << "two moves of stage 1 collect some of its goal";
}

TEST_F(PlayInvariantsTest, APieceOutOfStepWithTheModelIsFound) {
  PlayInvariants checks(puzzle_);
  BlockStruct wrong = piece(40)->getBlockStruct();
  wrong.color = (wrong.color + 1) % 5;
  piece(40)->setBlockStruct(wrong);
  piece(41, true)->setPosition(piece(41, true)->getPosition() + engine::Vec2(0, 20));
  const std::vector<std::string> faults = checks.pieces(false);
  EXPECT_TRUE(mentions(faults, "player: cell 40 is {40,")) << joined(faults);
  EXPECT_TRUE(mentions(checks.pieces(true), "rival: the piece of cell 41 stands at"));
}

TEST_F(PlayInvariantsTest, AMissingOrSecondPieceOnACellIsFound) {
  PlayInvariants checks(puzzle_);
  puzzle_->removeChildByTag(kTagBlock + 12);
  Block* extra = Block::create(BlocksManager::getInstance()->getBlock(30, false));
  extra->setPosition(piece(30)->getPosition());
  puzzle_->addChild(extra, kTagBlock + 30, kTagBlock + 30);
  Block* stray = Block::create(BlocksManager::getInstance()->getBlock(31, false));
  puzzle_->addChild(stray, kTagBlock + 95, kTagBlock + 95);
  const std::vector<std::string> faults = checks.pieces(false);
  EXPECT_TRUE(mentions(faults, "cell 12 holds kind")) << joined(faults);
  EXPECT_TRUE(mentions(faults, "cell 30 holds kind")) << joined(faults);
  EXPECT_TRUE(mentions(faults, "a piece on tag " + std::to_string(kTagBlock + 95))) << joined(faults);
  EXPECT_EQ(joined(checks.pieces(true)), "") << "the rival's board is another matter";
}

// A reshuffle takes the pieces off and deals the new ones a moment later:
// the board is not at rest in between, and whole again after.
TEST_F(PlayInvariantsTest, AReshuffleUnderWayIsNoRest) {
  PlayInvariants checks(puzzle_);
  puzzle_->shuffleAllEBlock();
  EXPECT_FALSE(PlayInvariants::atRest(puzzle_, true));
  ASSERT_TRUE(driver_->runUntil([&] { return PlayInvariants::atRest(puzzle_, true); }, 5.0));
  EXPECT_EQ(joined(checks.pieces(true)), "");
}

TEST_F(PlayInvariantsTest, AGoalCountThatFallsIsFoundExceptTheRivalsAfterAContinue) {
  puzzle_->setGoalCount(0, false, 5);
  puzzle_->setGoalCount(0, true, 7);
  PlayInvariants checks(puzzle_);
  puzzle_->setGoalCount(0, true, 3);
  EXPECT_EQ(joined(checks.goals(true)), "") << "a continue gives the rival part of its goal back";
  puzzle_->setGoalCount(0, true, 2);
  puzzle_->setGoalCount(0, false, 4);
  const std::vector<std::string> faults = checks.goals(false);
  EXPECT_TRUE(mentions(faults, "player: goal 0 fell from 5 to 4")) << joined(faults);
  EXPECT_TRUE(mentions(faults, "rival: goal 0 fell from 3 to 2")) << joined(faults);
}

TEST_F(PlayInvariantsTest, ASaveThatMissesWhatTheStoreHoldsIsFound) {
  DataManager* store = DataManager::getInstance();
  store->save({});
  EXPECT_EQ(joined(PlayInvariants::saveStore()), "");
  DataManager::getInstance()->addCoin(5);
  const std::vector<std::string> faults = PlayInvariants::saveStore();
  ASSERT_EQ(faults.size(), 1u) << joined(faults);
  EXPECT_NE(faults[0].find("in memory but"), std::string::npos) << faults[0];
}

// Stages and seeds on which an airplane carrying a special once turned a
// moon into that special in the model alone: the moon's piece stayed, and
// every refill of its cell stacked another piece under its tag.
TEST(SoakTest, AnAirplaneLandingOnAMoonLeavesItAMoon) {
  SoakRun run;
  ASSERT_EQ(run.error(), "");
  for (uint64_t seed : {100496u, 100888u}) {
    const StageReport r = run.play(SoakRun::stageFor(seed), seed, SoakRun::continuesFor(seed));
    EXPECT_EQ(joined(r.faults), "") << "stage " << r.stage << " seed " << seed;
    EXPECT_GT(r.result.moves, 20);
  }
}

#ifndef KAMBRI_SHORT_SOAK_MOVES
#define KAMBRI_SHORT_SOAK_MOVES 300
#endif

// A few hundred moves over stages and seeds, continues bought for some.
TEST(SoakTest, ShortSoakKeepsEveryInvariant) {
  SoakRun run;
  ASSERT_EQ(run.error(), "");
  int moves = 0, stages = 0, continues = 0;
  double slowest = 0;
  for (uint64_t seed = 1; moves < KAMBRI_SHORT_SOAK_MOVES; ++seed) {
    const StageReport r = run.play(SoakRun::stageFor(seed), seed, SoakRun::continuesFor(seed));
    EXPECT_EQ(joined(r.faults), "") << "stage " << r.stage << " seed " << seed;
    moves += r.result.moves;
    continues += r.result.continues;
    slowest = std::max(slowest, r.slowestMove);
    ++stages;
  }
  std::printf("short soak: %d moves over %d stages, %d continues, slowest move %.2f s\n", moves, stages,
              continues, slowest);
}

}  // namespace
}  // namespace soak
