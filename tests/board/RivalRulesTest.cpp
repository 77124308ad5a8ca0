// The rival's rules: the cascade bonus per rival, where a chosen move goes
// and how the play scene carries it out, and when the clock runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/RivalRules.h"

namespace {

TEST(RivalRules, CascadeBonusPerRival) {
  struct Case {
    int rival;
    float seconds;
    const char* label;
  };
  const Case cases[] = {
      {0, 1.0f, "+1.0"},  {1, 1.0f, "+1.0"},  {2, 1.0f, "+1.0"},  {3, 0.9f, "+0.9"},  {4, 0.8f, "+0.8"},
      {5, 0.8f, "+0.8"},  {6, 0.8f, "+0.8"},  {7, 0.7f, "+0.7"},  {8, 0.7f, "+0.7"},  {9, 0.7f, "+0.7"},
      {10, 0.6f, "+0.6"}, {11, 0.6f, "+0.6"}, {12, 0.6f, "+0.6"}, {13, 1.0f, "+1.0"}, {-1, 1.0f, "+1.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RivalRules::plusWaitTime(c.rival), c.seconds) << c.rival;
    EXPECT_EQ(static_cast<float>(RivalRules::plusWaitTimeText(c.rival)), c.seconds) << c.rival;
    char text[16];
    std::snprintf(text, sizeof text, "+%2.1f", RivalRules::plusWaitTimeText(c.rival));
    EXPECT_EQ(std::string(text), c.label) << c.rival;
  }
}

TEST(RivalRules, TheMoveGoesToTheNeighbourItNames) {
  // Neighbours of cell 40 in getGridNo's order: right, left, up, down, then
  // the diagonals; a hole above cell 4 reads -1.
  const std::vector<int> middle{41, 39, 31, 49, 50, 32, 30, 48};
  const std::vector<int> belowHole{5, 3, -1, 13, 14, -1, -1, 12};
  struct Case {
    int cell;
    int direction;
    const std::vector<int>& neighbours;
    int target;
  };
  const Case cases[] = {
      {40, 1, middle, 31}, {40, 2, middle, 49},   {40, 3, middle, 39},
      {40, 4, middle, 41}, {40, 5, middle, 40},   {40, 0, middle, -1},
      {40, 6, middle, -1}, {4, 1, belowHole, -1}, {4, 2, belowHole, 13},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RivalRules::target(c.cell, c.direction, c.neighbours), c.target)
        << c.cell << " " << c.direction;
}

TEST(RivalRules, HowAMoveIsPlayed) {
  using Play = RivalRules::Play;
  struct Case {
    HintStruct move;
    int kind;
    bool pieceAtTarget;
    Play play;
  };
  const Case cases[] = {
      {{-1, 0, {}, 0}, -1, false, Play::Shuffle},    {{40, 5, {40}, 9}, 10, true, Play::InPlace},
      {{40, 5, {40}, 9}, 11, true, Play::InPlace},   {{40, 5, {40}, 5}, 20, true, Play::InPlace},
      {{40, 5, {40}, 20}, 30, true, Play::InPlace},  {{40, 4, {40, 41}, 9}, 10, true, Play::Swap},
      {{40, 1, {31, 22}, 2}, 2, true, Play::Swap},   {{40, 1, {31, 22}, 2}, 2, false, Play::IntoEmpty},
      {{40, 3, {40, 39}, 16}, 50, true, Play::Swap},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RivalRules::play(c.move, c.kind, c.pieceAtTarget), c.play) << c.move.grid << " " << c.kind;
}

TEST(RivalRules, TheClockRunsOnlyWhilePlayGoesOn) {
  EXPECT_TRUE(RivalRules::clockRuns(false, true, 0, 0));
  EXPECT_FALSE(RivalRules::clockRuns(true, true, 0, 0));    // a window is open
  EXPECT_FALSE(RivalRules::clockRuns(false, false, 0, 0));  // the rival's board is busy
  EXPECT_FALSE(RivalRules::clockRuns(false, true, 1, 0));   // the rival has won
  EXPECT_FALSE(RivalRules::clockRuns(false, true, 2, 0));   // the player is out of moves
  EXPECT_FALSE(RivalRules::clockRuns(false, true, 0, 1));   // the player has won
}

}  // namespace
