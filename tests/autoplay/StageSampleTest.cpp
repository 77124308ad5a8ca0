// A sample of the shipped stages, spread over the mechanics, each auto-played
// through the play scene on a few seeds: every one must be won in most of
// them. The whole table comes from scripts/stage-report.sh.
#include <gtest/gtest.h>

#include <string>

#include "StageRunner.h"

#ifndef KAMBRI_SAMPLE_SEEDS
#define KAMBRI_SAMPLE_SEEDS 5
#endif

namespace autoplay {
namespace {

class StageSampleTest : public ::testing::TestWithParam<int> {};

TEST_P(StageSampleTest, IsWonInMostSeeds) {
  const int stage = GetParam();
  StageRunner runner;
  ASSERT_EQ(runner.error(), "");
  int won = 0;
  std::string lost;
  for (int seed = 1; seed <= KAMBRI_SAMPLE_SEEDS; ++seed) {
    const Result r = runner.play(stage, static_cast<uint64_t>(seed));
    EXPECT_FALSE(isFailure(r.outcome)) << "seed " << seed << ": " << r.message;
    if (r.outcome == Outcome::Won) {
      ++won;
      EXPECT_LE(r.moves, r.turns) << "seed " << seed << ": won within the stage's moves";
    } else {
      lost += " seed " + std::to_string(seed) + " (" + outcomeName(r.outcome) + ")";
    }
  }
  EXPECT_GT(2 * won, KAMBRI_SAMPLE_SEEDS)
      << "stage " << stage << " won in " << won << " of " << KAMBRI_SAMPLE_SEEDS << " seeds; lost:" << lost;
}

// The first stages of plain play, lines, the colour bomb, moons; crates,
// warps, chicks, two goals, stones with ice, and late mixed stages.
INSTANTIATE_TEST_SUITE_P(Shipped, StageSampleTest,
                         ::testing::Values(1, 2, 5, 9, 13, 16, 20, 32, 41, 71, 101, 200),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Stage" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace autoplay
