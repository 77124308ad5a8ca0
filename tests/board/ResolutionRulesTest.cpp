// What one hit does, which neighbours a removal hits, which special rule a
// pair sets off and how a settled move ends.
#include "BoardTestSupport.h"
#include "board/ResolutionRules.h"

namespace {

using Rules = ResolutionRules;
using Resolution = BoardTest;

// An overlay shields what lies under it: 101 alone is Removed, but 101 under type 3 stage 1 gives
// Overlay. Kind 90 is the one piece here whose result depends on moonExit.
TEST_F(Resolution, OneHitOnAPiece) {
  struct Case {
    // The second number is the kind, the third and fourth are the overlay's type and stage, so {0,
    // 3, 3, 2} is kind 3 under a type 3 overlay at stage 2.
    BlockStruct piece;
    bool moonExit;
    Rules::Hit hit;
  };
  const Case cases[] = {
      {{0, 3, 0, 0}, false, Rules::Hit::Removed},   {{0, 3, 3, 2}, false, Rules::Hit::Overlay},
      {{0, 3, 1, 1}, false, Rules::Hit::Overlay},   {{0, 90, 0, 0}, false, Rules::Hit::MoonStays},
      {{0, 90, 0, 0}, true, Rules::Hit::Removed},   {{0, 103, 0, 0}, false, Rules::Hit::Worn},
      {{0, 102, 0, 0}, false, Rules::Hit::Worn},    {{0, 101, 0, 0}, false, Rules::Hit::Removed},
      {{0, 112, 0, 0}, false, Rules::Hit::Worn},    {{0, 111, 0, 0}, false, Rules::Hit::Removed},
      {{0, 121, 0, 0}, false, Rules::Hit::Removed}, {{0, 63, 0, 0}, false, Rules::Hit::Removed},
      {{0, 101, 3, 1}, false, Rules::Hit::Overlay},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rules::hit(c.piece, c.moonExit), c.hit) << testing::PrintToString(c.piece) << " " << c.moonExit;
}

TEST_F(Resolution, HitSounds) {
  EXPECT_STREQ(Rules::hitSound({0, 9, 0, 0}), "se/puzzle_matu.mp3");
  EXPECT_STREQ(Rules::hitSound({0, 2, 0, 0}), "se/puzzle_piece.mp3");
  // The overlay also picks the sound: the same kind 2 plays the plain piece sound when bare and
  // the ojama sound when covered.
  EXPECT_STREQ(Rules::hitSound({0, 2, 3, 1}), "se/puzzle_ojama_0.mp3");
  EXPECT_STREQ(Rules::hitSound({0, 63, 0, 0}), "se/puzzle_restart.mp3");
  EXPECT_STREQ(Rules::hitSound({0, 102, 0, 0}), "se/puzzle_ojama_0.mp3");
}

TEST_F(Resolution, NeighbourHits) {
  struct Case {
    const char* name;
    // The order matters, because the codes are read straight into cells 31, 49, 39 and 41. "9 63 1
    // 1" therefore puts 9 above and 63 below the removed piece.
    const char* around;  // the four neighbours of cell 40: up, down, left, right
    int kind;            // the removed piece's kind
    // Cells of the match being removed. With 31 in the group the jellied bean there is spared, and
    // without it the same bean is hit, while the jellied 39 stays spared because it is still in
    // the group.
    std::vector<int> group;
    // A cell and a flag. The flag is true in the rows where 9 or 63 is hit and false where an
    // obstacle or a jelly is. The lists are compared in order, up before down.
    std::vector<Rules::NeighbourHit> hits;
  };
  const Case cases[] = {
      {"PlainBeansAreLeftAlone", "1 2 3 4", 0, {}, {}},
      {"CollectibleAndBonusBreak", "9 63 1 1", 0, {}, {{31, true}, {49, true}}},
      {"ObstaclesUpTo119", "101 112 121 1", 0, {}, {{31, false}, {49, false}}},
      {"JellyIsHit", "1j2 1 1 1", 3, {}, {{31, false}}},
      {"CaptiveSparesJelly", "1j2 1 1 1", 7, {}, {}},
      {"CaptiveStillHitsAnObstacleInJelly", "101j1 1 1 1", 7, {}, {{31, false}}},
      {"SpecialsAreNoBeans", "9 9 9 9", 10, {}, {}},
      {"CollectiblesDoNotHit", "9 9 9 9", 9, {}, {}},
      // A jellied bean of the same match takes only the match's hit.
      {"SameMatchIsNeverHitAsNeighbour", "1j2 1 1j1 1", 1, {41, 40, 39, 31}, {}},
      {"OtherJellyBesideTheMatchIsHit", "1j2 1 1j1 1", 1, {41, 40, 39}, {{31, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<int, std::string> cells;
    std::istringstream codes(c.around);
    for (int at : {31, 49, 39, 41}) codes >> cells[at];
    std::string rows;
    // The other 77 cells become plain beans of kind 5, so a hit outside the four neighbours would
    // show up as an extra entry.
    for (int cell = 0; cell < 81; ++cell) {
      rows += cells.count(cell) ? cells[cell] : "5";
      rows += cell % 9 == 8 ? "\n" : " ";
    }
    use(rows);
    EXPECT_EQ(Rules::neighbourHits(*model, false, 40, c.kind, c.group), c.hits);
    // The same layout is on both boards, so the second argument, which picks the board, must not
    // change the answer.
    EXPECT_EQ(Rules::neighbourHits(*model, true, 40, c.kind, c.group), c.hits);
  }
}

// Cell 0 has no cell above or to its left, and the one below is a hole. That leaves cell 1 with
// its 9 as the single hit, and a step left must not wrap round to another row.
TEST_F(Resolution, NeighboursOffTheBoardOrHolesAreSkipped) {
  std::string rows = "5 9 5 5 5 5 5 5 5\n# 5 5 5 5 5 5 5 5\n";
  for (int y = 2; y < 9; ++y) rows += "5 5 5 5 5 5 5 5 5\n";
  use(rows);
  EXPECT_EQ(Rules::neighbourHits(*model, false, 0, 2, {}), (std::vector<Rules::NeighbourHit>{{1, true}}));
}

TEST_F(Resolution, SpecialRuleOfAPair) {
  struct Case {
    // Kinds of the two pieces, with -1 for no piece. Swapping 20 and 30 gives Airplane both ways,
    // so the stronger kind decides and not the side: 50 first, then 20, then 30, then 10 or 11.
    // Kind 12 differs: it gives Line as from with no partner, but None as to beside a bean.
    int from, to;
    Rules::Special rule;
  };
  const Case cases[] = {
      {50, 3, Rules::Special::ColourBomb},  {3, 50, Rules::Special::ColourBomb},
      {50, 20, Rules::Special::ColourBomb}, {20, 30, Rules::Special::Airplane},
      {30, 20, Rules::Special::Airplane},   {30, 10, Rules::Special::Bomb},
      {2, 30, Rules::Special::Bomb},        {10, 11, Rules::Special::Line},
      {4, 11, Rules::Special::Line},        {12, -1, Rules::Special::Line},
      {3, 12, Rules::Special::None},        {3, 4, Rules::Special::None},
      {30, -1, Rules::Special::Bomb},       {-1, -1, Rules::Special::None},
  };
  for (const Case& c : cases) EXPECT_EQ(Rules::special(c.from, c.to), c.rule) << c.from << " " << c.to;
}

TEST_F(Resolution, CascadeSpecialGoesToTheFirstCellWithoutOverlay) {
  use(filled("1"));
  model->setBlocks([&] {
    auto cells = board(filled("1"));
    cells[44].type = 3;
    cells[44].stage = 1;
    cells[43].type = 1;
    cells[43].stage = 2;
    return cells;
  }());
  model->cpBlockToEblock();
  EXPECT_EQ(Rules::specialCell(*model, false, {44, 43, 42, 41}), 42);
  // Both cells carry an overlay, so no free cell exists and the first of the list is used after
  // all. An empty list gives -1, which a caller has to expect.
  EXPECT_EQ(Rules::specialCell(*model, false, {44, 43}), 44);
  EXPECT_EQ(Rules::specialCell(*model, true, {40, 39}), 40);
  EXPECT_EQ(Rules::specialCell(*model, false, {}), -1);
}

TEST_F(Resolution, MoveEndDecision) {
  using End = Rules::MoveEnd;
  struct Case {
    int clearState, loseState, turn;
    End end;
  };
  // The rows fix an order of checks. A clearState of 1, 2 or 3 decides whatever the other two say.
  // After that a loseState other than 0 gives Continue, even with no moves left. Last comes turn:
  // 0 or less is OutOfMoves, and 1 is Hint.
  const Case cases[] = {
      {1, 0, 5, End::ClearWindow}, {1, 2, 0, End::ClearWindow},  // a win already reached beats running out
      {1, 1, 0, End::ClearWindow}, {2, 0, 0, End::ClearSweep},  {3, 0, 0, End::TurnToSpecials},
      {0, 0, 0, End::OutOfMoves},  {0, 0, -2, End::OutOfMoves}, {0, 1, 0, End::Continue},
      {0, 1, 4, End::Continue},    {0, 2, 0, End::Continue},    {0, 0, 1, End::Hint},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rules::moveEnd(c.clearState, c.loseState, c.turn), c.end)
        << c.clearState << " " << c.loseState << " " << c.turn;
}

}  // namespace
