// The automatic player on real stages: a clear followed to the next scene,
// the help pages closed with their OK button, a slow player beaten by the
// rival with the offer declined or bought, and the stall guard's message.
#include <gtest/gtest.h>

#include <cstdio>

#include "AutoPlayer.h"
#include "StageRunner.h"

namespace autoplay {
namespace {

class AutoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(runner_.error(), ""); }
  StageRunner runner_;
};

TEST_F(AutoPlayerTest, PlaysAStageToAClearAndThroughTheClearSequence) {
  const Result r = runner_.play(1, 1);
  EXPECT_EQ(r.outcome, Outcome::Won) << r.message;
  EXPECT_GT(r.moves, 0);
  EXPECT_GE(r.movesLeft, 0);
  EXPECT_EQ(r.rejected, 0) << "every move offered by the hint search is one the scene takes";
  EXPECT_GT(r.seconds, 5.0) << "the start sequence and the clear run on the virtual clock";
}

TEST_F(AutoPlayerTest, ClosesTheStagesHelpPagesWithTheirButton) {
  // Stage 13 shows one page when it starts; stage 41 another.
  for (int stage : {13, 41}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    const Result r = runner_.play(stage, 3);
    EXPECT_FALSE(isFailure(r.outcome)) << r.message;
    EXPECT_EQ(r.pagesClosed, 1);
  }
}

TEST_F(AutoPlayerTest, ASlowPlayerLosesToTheRivalAndDeclinesTheOffer) {
  Options slow;
  slow.thinkSeconds = 20.0;
  const Result r = runner_.play(1, 2, slow);
  EXPECT_EQ(r.outcome, Outcome::RivalWon) << r.message;
  EXPECT_EQ(r.continues, 0);
  EXPECT_GE(r.pagesClosed, 1) << "the continue offer's help page comes first";
}

TEST_F(AutoPlayerTest, BuysContinuesWhenAsked) {
  Options slow;
  slow.thinkSeconds = 20.0;
  slow.takeContinues = true;
  const Result r = runner_.play(1, 2, slow);
  EXPECT_FALSE(isFailure(r.outcome)) << r.message;
  EXPECT_GE(r.continues, 1);
  if (r.outcome != Outcome::Won) EXPECT_EQ(r.continues, 3) << "10,000 coins pay for all three";
  std::printf("with continues: %s after %d moves and %d continues\n", outcomeName(r.outcome), r.moves,
              r.continues);
}

TEST_F(AutoPlayerTest, AMoveThatDoesNotSettleInTimeStopsTheRunWithItsPlace) {
  Options hasty;
  hasty.settleSeconds = 0.05;
  const Result r = runner_.play(1, 1, hasty);
  EXPECT_EQ(r.outcome, Outcome::Stalled);
  EXPECT_NE(r.message.find("move 1 did not settle within 0.05 s"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("stage 1, move 1"), std::string::npos) << r.message;
}

}  // namespace
}  // namespace autoplay
