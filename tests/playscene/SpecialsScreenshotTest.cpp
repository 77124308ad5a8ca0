// Special pieces going off, drawn offscreen and kept as
// build/<flavour>/playscene/special_<moment>.png for a look: a line blast
// with its beams, a bomb's flash, colour-bomb projectiles and an airplane in
// flight. The checks are coarse: the effect changes the board where it runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "LevelSource.h"
#include "ScreenshotFixture.h"
#include "board/BlocksManager.h"
#include "core/TranslateManager.h"
#include "engine/platform/Bitmap.h"
#include "engine/scene/Director.h"
#include "play/BlockBase.h"
#include "play/Puzzle.h"

namespace {

using engine::Director;

struct Moment;

class SpecialsScreenshotTest : public shottest::ScreenshotTest {
 protected:
  // Enters a stage, puts the moment's board on it, sets the move off and
  // shoots the board before and while it runs.
  void shootMoment(const Moment& moment);

  SpecialsScreenshotTest() : ScreenshotTest("playscene") {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenshotTest::SetUp());
    playingStore({});
    TranslateManager::getInstance()->load();
    freshBoards();
    seedRandom(17);
    quietAudio();
    ASSERT_NO_FATAL_FAILURE(openView("specials"));
    loadEverySheet();
  }

  // The stage under way with `cells` put on the pattern board, both boards.
  void setBoard(const std::map<int, std::string>& cells) {
    std::string rows;
    for (int cell = 0; cell < 81; ++cell) {
      auto found = cells.find(cell);
      rows += found != cells.end() ? found->second : std::to_string((cell % 9 + 2 * (cell / 9)) % 5);
      rows += cell % 9 == 8 ? "\n" : " ";
    }
    for (int cell = 0; cell < 81; ++cell) {
      puzzle_->removeChildByTag(kTagBlock + cell);
      puzzle_->removeChildByTag(kTagEBlock + cell);
    }
    auto board = levelc::parseBoard(rows);
    ASSERT_TRUE(board.has_value());
    BlocksManager::getInstance()->setBlocks(*board);
    BlocksManager::getInstance()->cpBlockToEblock();
    puzzle_->deployBlocks();
    puzzle_->deployEBlocks();
  }

  void enter() {
    puzzle_ = Puzzle::create(0, false);
    ASSERT_NE(puzzle_, nullptr);
    Director::getInstance()->runWithScene(puzzle_);
    run(5.2);
    // The rival waits: the moves shown are the test's.
    puzzle_->setRivalWaitTime(1e6f);
    puzzle_->setCurrentTurn(20);
    puzzle_->showCurrentTurn(false);
  }

  // Pixels of the board's area that differ clearly between two shots.
  static int changed(const engine::Bitmap& a, const engine::Bitmap& b) {
    int n = 0;
    for (int y = 0; y < a.height; y += 2)
      for (int x = 0; x < a.width; x += 2) {
        const uint8_t* p = a.at(x, y);
        const uint8_t* q = b.at(x, y);
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++n;
      }
    return n;
  }

  void swap(int a, int b, bool rival) {
    auto* piece = dynamic_cast<BlockBase*>(puzzle_->getChildByTag((rival ? kTagEBlock : kTagBlock) + b));
    ASSERT_NE(piece, nullptr);
    piece->preMove(a, b);
  }

  Puzzle* puzzle_ = nullptr;
};

struct Moment {
  const char* name;
  std::map<int, std::string> cells;
  int from, to;  // a swap; `to` -1 sets `from` off in place
  bool rival;    // the same move on the rival's board too
  double after;  // seconds from the move to the shot
};

void SpecialsScreenshotTest::shootMoment(const Moment& m) {
  enter();
  setBoard(m.cells);
  run(0.2);
  const engine::Bitmap before = capture(std::string(m.name) + "_before");
  for (bool rival : {false, true}) {
    if (rival && !m.rival) continue;
    if (m.to < 0)
      puzzle_->removeBlocks(m.from, -1, rival ? kTagEBlock : kTagBlock);
    else
      swap(m.from, m.to, rival);
  }
  run(m.after);
  const engine::Bitmap during = capture(m.name);
  ASSERT_EQ(during.width, before.width);
  EXPECT_GT(changed(before, during), 400) << "the effect shows on the board";
}

// Two lines make a cross: four beams leave 41 with their ghosts.
TEST_F(SpecialsScreenshotTest, LineBlast) {
  shootMoment({"special_line_blast", {{40, "10"}, {41, "11"}}, 40, 41, false, 0.17});
}

TEST_F(SpecialsScreenshotTest, Bomb) { shootMoment({"special_bomb", {{40, "30"}}, 40, -1, false, 0.28}); }

// Projectiles on both boards, each trailing its smoke.
TEST_F(SpecialsScreenshotTest, ColourBombInFlight) {
  shootMoment({"special_colour_bomb", {{40, "50"}}, 40, 41, true, 0.6});
}

TEST_F(SpecialsScreenshotTest, AirplaneInFlight) {
  shootMoment({"special_airplane", {{40, "20"}, {0, "9"}}, 40, -1, false, 0.35});
}

}  // namespace
