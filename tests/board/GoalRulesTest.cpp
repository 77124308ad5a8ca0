// Goal counting and the duel gauges' progress.
#include <gtest/gtest.h>

#include "board/GoalRules.h"

namespace {

using Goals = GoalRules::Goals;
using Counts = GoalRules::Counts;

TEST(GoalRules, PiecesPastTheRequiredNumberCountButDoNotFly) {
  const Goals goals{{{2, 20}, {9, 3}}};
  Counts counts{19, 0};
  EXPECT_TRUE(GoalRules::count(goals, counts, 2));   // the 20th flies
  EXPECT_FALSE(GoalRules::count(goals, counts, 2));  // the 21st does not
  EXPECT_EQ(counts, (Counts{21, 0}));
  EXPECT_FALSE(GoalRules::count(goals, counts, 5));  // no goal's kind
  EXPECT_EQ(counts, (Counts{21, 0}));
  EXPECT_TRUE(GoalRules::count(goals, counts, 9));
  EXPECT_EQ(counts, (Counts{21, 1}));
  // A kind that is both goals counts for both.
  const Goals same{{{4, 1}, {4, 5}}};
  Counts both{1, 0};
  EXPECT_TRUE(GoalRules::count(same, both, 4));
  EXPECT_EQ(both, (Counts{2, 1}));
  // An unused goal (-1) never counts an empty cell.
  const Goals none{{{-1, -1}, {-1, -1}}};
  Counts zero{0, 0};
  EXPECT_FALSE(GoalRules::count(none, zero, -1));
  EXPECT_EQ(zero, (Counts{0, 0}));
}

TEST(GoalRules, MetAndProgress) {
  struct Case {
    const char* name;
    Goals goals;
    Counts counts;
    bool met;
    float progress;
  };
  const Case cases[] = {
      {"Start", {{{2, 20}, {9, 5}}}, {0, 0}, false, 0},
      {"Half", {{{2, 20}, {9, 5}}}, {10, 2}, false, 48},
      {"OneMetOtherNot", {{{2, 20}, {9, 5}}}, {25, 2}, false, 88},
      {"BothMet", {{{2, 20}, {9, 5}}}, {20, 9}, true, 100},
      {"OneGoal", {{{3, 10}, {-1, -1}}}, {4, 0}, false, 40},
      {"OneGoalPast", {{{3, 10}, {-1, -1}}}, {40, 0}, true, 100},
      // A level that requires nothing is complete at once: its gauges must
      // not divide by zero.
      {"ZeroRequired", {{{3, 0}, {-1, -1}}}, {0, 0}, true, 100},
      {"ZeroRequiredBoth", {{{3, 0}, {9, 0}}}, {0, 0}, true, 100},
      {"NoGoals", {{{-1, -1}, {-1, -1}}}, {0, 0}, true, 100},
      {"NegativeNumber", {{{3, -4}, {-1, -1}}}, {0, 0}, true, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GoalRules::met(c.goals, c.counts), c.met) << c.name;
    EXPECT_FLOAT_EQ(GoalRules::progress(c.goals, c.counts), c.progress) << c.name;
  }
}

TEST(GoalRules, RemainingOfUnusedGoalIsZero) {
  const Goals goals{{{2, 20}, {-1, -1}}};
  EXPECT_EQ(GoalRules::remaining(goals, {5, 7}, 0), 15);
  EXPECT_EQ(GoalRules::remaining(goals, {5, 7}, 1), 0);
  EXPECT_EQ(GoalRules::remaining(goals, {25, 7}, 0), -5);
  EXPECT_EQ(GoalRules::remaining(goals, {5, 7}, 2), 0);
}

}  // namespace
