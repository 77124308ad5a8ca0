/*
 * Plays one puzzle scene to its end through simulated touches and reports how it ended. play()
 * repeats step(), which waits for the board to rest, ranks the candidate moves against the open
 * goals and offers them to the scene, best first, until one is accepted. Board state is read from
 * the BlocksManager and FrameManager singletons, while input goes out through the driver's taps
 * and drags. waitForTurn() also answers pop-up windows as it ticks, so it has to run before a
 * ranking. Once step() has returned an outcome other than Playing, further calls only return it.
 */
#include "AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "board/HintSearch.h"
#include "board/LevelFeatures.h"
#include "board/PieceKinds.h"
#include "board/ResolutionRules.h"
#include "board/RivalRules.h"
#include "core/DataManager.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "play/Puzzle.h"
#include "ui/Help.h"
#include "ui/Modal.h"

namespace autoplay {

namespace {

// The board is a square of 9 by 9 cells numbered row by row: cell 23 is column 5 of row 2, since
// 23 = 2 * 9 + 5.
constexpr int kWidth = 9;

struct Goal {
  int kind;
  int left;
};

// Lists the goals still short of their target. A negative kind in the first slot ends the list
// before the second is read, and a goal already met is left out so that it no longer draws moves.
std::vector<Goal> openGoals(const Puzzle* puzzle) {
  FrameManager* level = FrameManager::getInstance();
  std::vector<Goal> goals;
  for (int i : {0, 1}) {
    const int kind = level->getVConditionsColor(i);
    if (kind < 0) break;
    const int left = level->getVConditionsNum(i) - puzzle->getGoalCount(i, false);
    if (left > 0) goals.push_back({kind, left});
  }
  return goals;
}

// What one hit on the piece does for the open goals.
double hitValue(const BlockStruct& b, const std::vector<Goal>& goals) {
  double value = 0;
  for (const Goal& goal : goals) {
    if (PieceKind::isColour(goal.kind) && b.color == goal.kind) {
      value += b.stage == 0 ? 1.0 : 0.4;  // an overlay level goes first
    } else if (PieceKind::isObstacle(goal.kind) && PieceKind::isObstacle(b.color) &&
               b.color / 10 == goal.kind / 10) {
      // Kinds that share their tens are one obstacle family, so 121 and 123 would both count as
      // 12. An obstacle with obstacleHits() of 1 or less scores more than a tougher one.
      value += PieceKind::obstacleHits(b.color) <= 1 ? 1.0 : 0.6;
    } else if (goal.kind == PieceKind::kCaptive && b.color == PieceKind::kCaptive && b.stage > 0) {
      value += 1.0;
    } else if (goal.kind == PieceKind::kCollectible && b.color == PieceKind::kCollectible) {
      value += 1.0;
    }
  }
  return value;
}

bool wantsMoons(const std::vector<Goal>& goals) {
  return std::any_of(goals.begin(), goals.end(), [](const Goal& g) { return g.kind == PieceKind::kMoon; });
}

// Goals that no match next door reaches: hay bales and chicks under chains
// or ice go only to special pieces.
bool wantsSpecials(const std::vector<Goal>& goals) {
  return std::any_of(goals.begin(), goals.end(), [](const Goal& g) {
    return g.kind == PieceKind::kCaptive || (PieceKind::isObstacle(g.kind) && g.kind / 10 == 12);
  });
}

// Steps from a moon at `cell` to the nearest exit below it or level with it.
int moonDistance(int cell, const std::vector<int>& exits) {
  // The start value 18 is more than the longest way on the board, 8 + 8 = 16. A moon at cell 13
  // (column 4, row 1) is 0 + 7 = 7 steps from an exit at 76 (column 4, row 8). Without any exits
  // each cell gets 18, so differences between cells come out as 0.
  int best = 2 * kWidth;
  for (int exit : exits) {
    if (exit / kWidth < cell / kWidth) continue;
    best = std::min(best, std::abs(exit % kWidth - cell % kWidth) + exit / kWidth - cell / kWidth);
  }
  return best;
}

// Cells a special sets off, as far as the board shows them before the move.
std::vector<int> blastOf(const std::vector<BlockStruct>& board, const HintStruct& move, int target) {
  BlocksManager* model = BlocksManager::getInstance();
  const BlockStruct piece = model->getBlock(move.grid, false);
  const BlockStruct other =
      target >= 0 && target != move.grid ? model->getBlock(target, false) : BlockStruct{};
  std::vector<int> cells;
  // Cells off the board or not enabled are dropped here, so the shapes below need no edge checks.
  // A cell may be listed twice, as at the crossing of two lines; the caller's set merges them.
  auto add = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kWidth) return;
    const int g = y * kWidth + x;
    if (model->isEnableGrid(g)) cells.push_back(g);
  };
  // A swapped special goes off in the cell it lands on, a tapped one (target -1) where it is.
  const int at = target >= 0 ? target : move.grid;
  const int x = at % kWidth, y = at / kWidth;
  switch (piece.color) {
    case PieceKind::kColumnLine:
    case PieceKind::kRowLine: {
      const bool both = PieceKind::isLine(other.color);
      for (int i = 0; i < kWidth; ++i) {
        if (piece.color == PieceKind::kColumnLine || both) add(x, i);
        if (piece.color == PieceKind::kRowLine || both) add(i, y);
      }
      break;
    }
    case PieceKind::kAirplane:
      add(x, y);
      add(x - 1, y), add(x + 1, y), add(x, y - 1), add(x, y + 1);
      break;
    case PieceKind::kBomb: {
      // The distance test trims the square's corners: reach 2 gives 25 - 4 = 21 cells, and two
      // bombs with reach 3 give 49 - 12 = 37, less what falls off the board.
      const int reach = other.color == PieceKind::kBomb ? 3 : 2;
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
          if (std::abs(dx) + std::abs(dy) <= reach + 1) add(x + dx, y + dy);
      break;
    }
    case PieceKind::kColourBomb:
      for (const BlockStruct& b : board)
        if (b.grid >= 0 && (PieceKind::isSpecial(other.color) || b.color == other.color))
          cells.push_back(b.grid);
      break;
    default:
      break;
  }
  return cells;
}

std::string describe(const HintStruct& move) {
  char text[64];
  std::snprintf(text, sizeof text, "cell %d direction %d", move.grid, move.direction);
  return text;
}

}  // namespace

const char* outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Playing:
      return "playing";
    case Outcome::Won:
      return "won";
    case Outcome::OutOfMoves:
      return "out of moves";
    case Outcome::RivalWon:
      return "rival won";
    case Outcome::Stalled:
      return "stalled";
    case Outcome::Stuck:
      return "stuck";
  }
  return "?";
}

AutoPlayer::AutoPlayer(engine::HeadlessDriver& driver, Puzzle* puzzle, Options options)
    : driver_(driver), puzzle_(puzzle), options_(options) {
  // The reference keeps the scene's memory valid after the driver moves to another one; step()
  // still reads the final turn count through puzzle_ then.
  if (puzzle_) puzzle_->retain();
  if (puzzle_ && !puzzle_->isRunning()) driver_.tick();
  if (puzzle_) result_.turns = puzzle_->getCurrentTurn();
  began_ = driver_.now();
}

AutoPlayer::~AutoPlayer() {
  if (puzzle_) puzzle_->release();
}

// Scores each candidate by what it would hit on the board as it stands, without simulating falls
// or refills. The result is sorted best first and is empty when the search offers no usable move.
std::vector<AutoPlayer::Choice> AutoPlayer::rankMoves(const Puzzle* puzzle) {
  BlocksManager* model = BlocksManager::getInstance();
  const std::vector<BlockStruct> board = model->getBlocks(false);
  std::vector<bool> existing(kWidth * kWidth, false);
  for (const BlockStruct& b : board)
    if (b.grid >= 0 && b.grid < kWidth * kWidth && b.type >= Overlay::kNone) existing[b.grid] = true;
  HintSearch search(board, model->getRow(), model->getCol(), existing, LevelFeatures::current());
  const std::vector<Goal> goals = openGoals(puzzle);
  const bool moons = wantsMoons(goals);
  // One full goal hit is worth 10 points, so 12 puts making a special above it when a goal needs
  // specials; 3 keeps it below otherwise.
  const double specialBonus = wantsSpecials(goals) ? 12.0 : 3.0;
  FrameManager* level = FrameManager::getInstance();
  std::vector<int> exits;
  for (int g = 0; g < kWidth * kWidth; ++g)
    if (level->getMoonExit(g)) exits.push_back(g);

  std::vector<Choice> ranked;
  for (const HintStruct& move : search.candidates()) {
    const BlockStruct piece = model->getBlock(move.grid, false);
    // Direction 5 means a tap on the piece where it stands; other directions name a swap, and a
    // negative target means there is no partner cell.
    const int target = move.direction == 5
                           ? move.grid
                           : RivalRules::target(move.grid, move.direction, model->getGridNo(move.grid, true));
    if (target < 0) continue;
    std::set<int> hit;
    double bonus = 0;
    if (PieceKind::isMatchKind(piece.color)) {
      std::vector<int> group(move.grids.begin(), move.grids.end());
      group.push_back(target);
      hit.insert(group.begin(), group.end());
      for (int cell : group)
        for (const ResolutionRules::NeighbourHit& n :
             ResolutionRules::neighbourHits(*model, false, cell, piece.color, group))
          hit.insert(n.cell);
      // A match of four or more leaves a special piece behind.
      if (model->getNewBlockColor(group) >= PieceKind::kColumnLine) bonus += specialBonus;
      // The partner takes the piece's place: a moon may come nearer an exit.
      const BlockStruct other = model->getBlock(target, false);
      // With a moon at cell 13 (distance 7 to an exit at 76) swapped down to 22 (distance 6), this
      // adds 8 * (7 - 6) = 8; a swap that takes the moon away from the exit subtracts.
      if (moons && other.color == PieceKind::kMoon)
        bonus += 8.0 * (moonDistance(target, exits) - moonDistance(move.grid, exits));
    } else {
      for (int cell : blastOf(board, move, move.direction == 5 ? -1 : target)) hit.insert(cell);
      bonus += 1.0;
    }
    double value = 0;
    for (int cell : hit) value += hitValue(model->getBlock(cell, false), goals);
    // Each hit cell below a moon adds by itself: two of them in a column that ends on an exit give
    // 2 * 0.8 = 1.6, or 16 points of score.
    if (moons) {
      // Cells cleared under a moon let it fall towards an exit.
      for (int cell : hit)
        for (int above = cell - kWidth; above >= 0; above -= kWidth)
          if (model->getBlock(above, false).color == PieceKind::kMoon) {
            // Worth most in a column that ends on an exit.
            value += moonDistance(above, exits) == 8 - above / kWidth ? 0.8 : 0.3;
          }
    }
    // As an example of the score, a move that hits 3 cells, one of them a full goal hit, with no
    // bonus and its piece in row 5 gets 10 + 0.9 + 0 + 0.05 = 10.95.
    Choice choice;
    choice.move = move;
    // Goals first, then the size of the move, then moves low on the board,
    // whose refills stir more of it.
    choice.score = 10.0 * value + 0.3 * static_cast<double>(hit.size()) + bonus + 0.01 * (move.grid / kWidth);
    ranked.push_back(std::move(choice));
  }
  // The sort is stable, so equal scores keep the search's order.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Choice& a, const Choice& b) { return a.score > b.score; });
  return ranked;
}

bool AutoPlayer::sceneLeft() const { return driver_.contentScene() != puzzle_ || !puzzle_->isRunning(); }

bool AutoPlayer::boardAtRest() const {
  for (int g = 0; g < kWidth * kWidth; ++g)
    if (puzzle_->isBusy(g, false)) return false;
  // Empty cells are no sign: a cell under a stone may stay empty for good.
  BlocksManager* model = BlocksManager::getInstance();
  return !puzzle_->isScheduled("downBlocks_0") && model->getMatches(model->getBlocks(false)).empty();
}

// A clear state other than 0 ends play even while the scene stays up; step() uses the same value
// to tell a win from a loss.
bool AutoPlayer::ended() {
  return sceneLeft() || puzzle_->isPlayStopped() || BlocksManager::getInstance()->getClearState() != 0;
}

// An action on the node or on a parent below the puzzle may still move it, and a tap at its
// present centre could miss. Null counts as not settled.
bool AutoPlayer::settled(const engine::Node* node) const {
  for (const engine::Node* n = node; n && n != puzzle_; n = n->getParent())
    if (n->getNumberOfRunningActions() > 0) return false;
  return node != nullptr;
}

// Presses one button on the topmost window if it is a Help page or the one named "continue", and
// returns true only if it tapped. It never waits: a window still in motion is left for the next
// call from waitForTurn().
bool AutoPlayer::answerWindow() {
  // The newest window lies on top and gets the touch.
  Modal* top = nullptr;
  for (engine::Node* child : puzzle_->getChildren())
    if (auto* modal = dynamic_cast<Modal*>(child); modal && modal->getCloseOkFlg()) top = modal;
  if (!top || top == puzzle_->getStartModal()) return false;
  engine::Node* layer = top->getChildLayer();
  if (!layer || !settled(layer)) return false;
  // One touch per half second: a window may take a moment to take it.
  if (windowSince_ >= 0 && driver_.now() - windowSince_ < 0.5) return false;

  engine::Node* button = nullptr;
  if (dynamic_cast<Help*>(top)) {
    for (engine::Node* child : layer->getChildren())
      if (dynamic_cast<engine::ui::Button*>(child)) button = child;
    if (button && settled(button)) {
      ++result_.pagesClosed;
    } else {
      button = nullptr;
    }
  } else if (top->getName() == "continue") {
    // Kept now because step() needs it at the end to tell a rival's win, value 1, from running out
    // of moves.
    loseState_ = BlocksManager::getInstance()->getLoseState();
    DataManager* store = DataManager::getInstance();
    // Continue counts 0, 1 and 2 pick their own price; a count of 3 or more stays at index 2.
    const int price = Puzzle::kContinuePrices[std::min(puzzle_->getContinueCount(), 2)];
    if (options_.takeContinues && store->getCoin() >= price && store->getLifeNum() > 0) {
      button = driver_.findByName("coin_btn", layer);
      if (button) ++result_.continues;
    } else if (engine::Node* menu = layer->getChildByTag(Modal::kCloseMenuTag);
               menu && !menu->getChildren().empty()) {
      button = menu->getChildren().front();
    }
    // No tap goes to a button in motion, so the continue counted above is taken back; otherwise
    // each retry would count it again.
    if (button && !settled(button)) {
      if (options_.takeContinues && button->getName() == "coin_btn") --result_.continues;
      button = nullptr;
    }
  }
  if (!button) return false;
  windowSince_ = driver_.now();
  driver_.tap(driver_.centreOf(button));
  return true;
}

AutoPlayer::Wait AutoPlayer::waitForTurn(double seconds) {
  const double until = driver_.now() + seconds;
  while (driver_.now() < until) {
    if (ended()) return Wait::Ended;
    answerWindow();
    bool windowOpen = false;
    for (engine::Node* child : puzzle_->getChildren())
      if (dynamic_cast<Modal*>(child)) windowOpen = true;
    // A board with no turns left may rest too, so a count above 0 is required; the loop then goes
    // on until a continue, the end or the timeout.
    if (!windowOpen && !puzzle_->getChildByTag(Puzzle::kTagLock) && puzzle_->getCurrentTurn() > 0 &&
        boardAtRest())
      return Wait::Ready;
    driver_.tick();
  }
  return ended() ? Wait::Ended : Wait::Timeout;
}

bool AutoPlayer::tryMove(const HintStruct& move) {
  BlocksManager* model = BlocksManager::getInstance();
  const int target = move.direction == 5
                         ? move.grid
                         : RivalRules::target(move.grid, move.direction, model->getGridNo(move.grid, true));
  if (target < 0) return false;
  auto at = [model](int grid) {
    const BoardPoint p = model->getPosition(grid, false);
    return engine::Vec2(p.x, p.y);
  };
  const int before = puzzle_->getCurrentTurn();
  if (move.direction == 5) {
    // The first tap selects the piece, the second sets it off.
    driver_.tap(at(move.grid));
    driver_.tick();
    // The second tap goes out only if the first one selected this cell; without it the turn count
    // is not expected to change and the move counts as refused.
    if (model->getBeganGrid() == move.grid) driver_.tap(at(move.grid));
  } else {
    driver_.drag(at(move.grid), at(target), 6);
  }
  // The move is charged when the swap lands, a few ticks on.
  for (int tick = 0; tick < 30; ++tick) {
    if (puzzle_->getCurrentTurn() != before || ended()) return true;
    driver_.tick();
  }
  return false;
}

void AutoPlayer::fail(Outcome outcome, const std::string& what) {
  result_.outcome = outcome;
  result_.message = what + " (" + where() + ")";
}

std::string AutoPlayer::where() const {
  BlocksManager* model = BlocksManager::getInstance();
  int busy = 0;
  for (int g = 0; g < kWidth * kWidth; ++g)
    if (puzzle_->isBusy(g, false)) ++busy;
  std::string windows;
  for (engine::Node* child : puzzle_->getChildren())
    if (dynamic_cast<Modal*>(child)) windows += (windows.empty() ? "" : ",") + child->getName();
  char text[320];
  std::snprintf(text, sizeof text,
                "stage %d, move %d, %.1f s in, %d moves left, clear state %d, lose state %d, %s, "
                "%d busy cells, %zu empty, %zu matched, windows [%s]",
                puzzle_->getStageNumber(), result_.moves, driver_.now() - began_, puzzle_->getCurrentTurn(),
                model->getClearState(), model->getLoseState(),
                puzzle_->getChildByTag(Puzzle::kTagLock) ? "locked" : "unlocked", busy,
                model->getEmptyGrid(model->getBlocks(false)).size(),
                model->getMatches(model->getBlocks(false)).size(), windows.c_str());
  return text;
}

void AutoPlayer::finishClear() {
  // The turn count is read at once, before any clear sequence is followed, so later changes do not
  // reach it. A sequence that overruns clearSeconds turns Won into Stalled.
  result_.outcome = Outcome::Won;
  result_.movesLeft = puzzle_->getCurrentTurn();
  if (!options_.followClear || sceneLeft()) return;
  if (!driver_.runUntil([this] { return sceneLeft(); }, options_.clearSeconds))
    fail(Outcome::Stalled, "the clear sequence did not leave the scene in time");
}

Outcome AutoPlayer::step() {
  if (result_.outcome != Outcome::Playing) return result_.outcome;
  auto finish = [this]() {
    // The clear state is tested first, so a win on the last turn is not taken for OutOfMoves.
    if (BlocksManager::getInstance()->getClearState() != 0) {
      finishClear();
    } else {
      result_.movesLeft = puzzle_->getCurrentTurn();
      result_.outcome = loseState_ == 1 ? Outcome::RivalWon : Outcome::OutOfMoves;
    }
    result_.seconds = driver_.now() - began_;
    return result_.outcome;
  };

  const bool first = result_.moves == 0;
  Wait wait = waitForTurn(first ? options_.startSeconds : options_.settleSeconds);
  if (wait == Wait::Ended) return finish();
  if (wait == Wait::Timeout) {
    fail(Outcome::Stalled, first ? "the board never opened for the first move"
                                 : "the board did not come to rest after the last move");
    return result_.outcome;
  }
  // Checked after the wait, so a game that ends on its last permitted move gets its real outcome
  // instead of Stuck.
  if (result_.moves >= options_.maxMoves) {
    fail(Outcome::Stuck, "no end after " + std::to_string(result_.moves) + " moves");
    return result_.outcome;
  }

  // A moment to look; the rival's clock runs on.
  driver_.advance(options_.thinkSeconds);
  wait = waitForTurn(options_.settleSeconds);
  if (wait == Wait::Ended) return finish();
  if (wait == Wait::Timeout) {
    fail(Outcome::Stalled, "the board did not come back to rest while the player looked at it");
    return result_.outcome;
  }

  std::vector<Choice> ranked = rankMoves(puzzle_);
  if (ranked.empty()) {
    // The scene reshuffles a board without a move; give it the time.
    driver_.advance(3.0);
    wait = waitForTurn(options_.settleSeconds);
    if (wait == Wait::Ended) return finish();
    ranked = rankMoves(puzzle_);
    if (ranked.empty()) {
      fail(Outcome::Stuck, "the board has no move left");
      return result_.outcome;
    }
  }
  bool moved = false;
  for (const Choice& choice : ranked) {
    if (tryMove(choice.move)) {
      moved = true;
      break;
    }
    ++result_.rejected;
    // A refused swap slides back under a lock; wait for the board again.
    wait = waitForTurn(options_.settleSeconds);
    if (wait == Wait::Ended) return finish();
    if (wait == Wait::Timeout) {
      fail(Outcome::Stalled, "the board did not come to rest after a refused " + describe(choice.move));
      return result_.outcome;
    }
  }
  if (!moved) {
    fail(Outcome::Stuck, "the scene took none of the " + std::to_string(ranked.size()) + " moves offered");
    return result_.outcome;
  }
  ++result_.moves;

  // Settling inside the same step lets a win or loss caused by this move be returned with it.
  wait = waitForTurn(options_.settleSeconds);
  result_.seconds = driver_.now() - began_;
  if (wait == Wait::Ended) return finish();
  if (wait == Wait::Timeout) {
    char text[96];
    std::snprintf(text, sizeof text, "move %d did not settle within %g s", result_.moves,
                  options_.settleSeconds);
    fail(Outcome::Stalled, text);
    return result_.outcome;
  }
  return Outcome::Playing;
}

Result AutoPlayer::play() {
  while (step() == Outcome::Playing) {
  }
  // Set here as well because several fail() paths in step() return without updating the time.
  result_.seconds = driver_.now() - began_;
  return result_;
}

}  // namespace autoplay
