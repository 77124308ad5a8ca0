/*
 * Tests a level for faults that would spoil play and gathers each as a category with a readable
 * reason. Single cells and warps come first; the warps that pass then join the straight and
 * diagonal falls in one graph, which serves both the search for endless loops and the search for
 * cells that no refill reaches. Goals are compared with what the board holds or can spawn, and
 * last a first move is looked for. The refill and move checks load boards into the shared
 * BlocksManager, so a check replaces its contents and two checks must not run at once.
 */
#include "LevelChecker.h"

#include <algorithm>
#include <array>
#include <functional>
#include <random>

#include "board/BlocksManager.h"
#include "board/BoardGeometry.h"
#include "board/FrameManager.h"
#include "board/PieceKinds.h"

namespace levelc {

namespace {

constexpr int kCells = BoardGeometry::kCells;

// People count from 1: cell 40 is row 5, column 5, because 40 / 9 and 40 % 9 are both 4.
std::string cellName(int cell) {
  return "cell " + std::to_string(cell) + " (row " + std::to_string(cell / 9 + 1) + ", column " +
         std::to_string(cell % 9 + 1) + ")";
}

// Why a kind cannot stand in a cell, or "" when it can.
std::string kindFault(int kind, int colours) {
  using namespace PieceKind;
  if (kind == kCross) return "kind 12 (the cross piece) has no image of its own";
  if (isObstacle(kind)) {
    if (obstacleHits(kind) == 0)
      return "obstacle kind " + std::to_string(kind) + " would turn into " + std::to_string(kind - 1) +
             " at its first hit";
    if (!isKnownObstacle(kind)) return "obstacle kind " + std::to_string(kind) + " has no image";
    return "";
  }
  // Colours are numbered from 0, so a level with 5 colours accepts 0 to 4.
  if (isColour(kind)) {
    if (kind >= colours)
      return "bean kind " + std::to_string(kind) + " is not one of the level's " + std::to_string(colours) +
             " colours";
    return "";
  }
  switch (kind) {
    case kCaptive:
    case kRandomColour:
    case kCollectible:
    case kColumnLine:
    case kRowLine:
    case kAirplane:
    case kBomb:
    case kColourBomb:
    case kBonusTurn:
    case kMoon:
      return "";
    case kNone:
      return "an empty cell at the start (draw a piece or a hole)";
    default:
      return "kind " + std::to_string(kind) + " has no image";
  }
}

bool isPlain(const BlockStruct& cell) {
  return PieceKind::isMatchKind(cell.color) && cell.type == Overlay::kNone;
}

// Counts cells, not hits: an obstacle that takes several hits counts once. Goal 101 matches 101 to
// 109, so a 103 counts and a 111 does not. Pieces under an overlay count, holes do not.
int countOfKind(const std::vector<BlockStruct>& cells, int goalKind) {
  int count = 0;
  for (const BlockStruct& cell : cells) {
    if (cell.type < Overlay::kNone) continue;
    if (goalKind > PieceKind::kFirstObstacle) {
      // An obstacle goal counts its whole family (103, 102 and 101 for 101).
      if (cell.color >= goalKind && cell.color < goalKind + 9) ++count;
    } else if (cell.color == goalKind) {
      ++count;
    }
  }
  return count;
}

}  // namespace

const char* faultName(Fault fault) {
  switch (fault) {
    case Fault::ColourCount:
      return "colour count";
    case Fault::Moves:
      return "moves";
    case Fault::CellKind:
      return "cell kind";
    case Fault::Overlay:
      return "overlay";
    case Fault::Captive:
      return "captive piece";
    case Fault::Unrefillable:
      return "unrefillable cell";
    case Fault::Warp:
      return "warp";
    case Fault::WarpLoop:
      return "warp loop";
    case Fault::GoalCount:
      return "goal count";
    case Fault::GoalKind:
      return "goal kind";
    case Fault::GoalNeverSpawns:
      return "goal never spawns";
    case Fault::GoalNotPlaced:
      return "goal not placed";
    case Fault::MoonExit:
      return "moon exit";
    case Fault::FewPieces:
      return "few pieces";
    case Fault::NoMove:
      return "no move";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

// Gathers faults instead of stopping at the first; an empty list means that none was found. Only a
// wrong cell count ends the check early, since the rest indexes all 81 cells.
std::vector<Problem> checkLevel(const LevelData& level) {
  std::vector<Problem> problems;
  auto refuse = [&](Fault fault, std::string reason) { problems.push_back({fault, std::move(reason)}); };

  // ---- Counts ----
  if (level.colors < 3 || level.colors > 7)
    refuse(Fault::ColourCount, "colour count " + std::to_string(level.colors) + " is outside 3 to 7");
  // Later checks go on with a usable number even after a colour fault: 0 becomes 3, which also
  // keeps the modulo in the random draw from dividing by zero.
  const int colours = std::clamp(level.colors, 3, 7);
  if (level.moves < 1) refuse(Fault::Moves, "moves " + std::to_string(level.moves) + " must be at least 1");
  if (level.cells.size() != kCells) {
    refuse(Fault::CellKind, "the board has " + std::to_string(level.cells.size()) + " cells instead of 81");
    return problems;
  }
  const std::vector<BlockStruct>& cells = level.cells;
  auto exists = [&](int cell) { return cell >= 0 && cell < kCells && cells[cell].type >= Overlay::kNone; };

  // ---- Cells ----
  for (const BlockStruct& cell : cells) {
    if (cell.type < Overlay::kNone) continue;
    const std::string fault = kindFault(cell.color, colours);
    if (!fault.empty()) refuse(Fault::CellKind, cellName(cell.grid) + ": " + fault);
    if (cell.type > Overlay::kJelly) {
      refuse(Fault::Overlay,
             cellName(cell.grid) + ": overlay " + std::to_string(cell.type) + " does not exist");
    } else if (cell.type > Overlay::kNone) {
      // Indexed by the overlay number; the tests around it keep the index from 1 to 3.
      const char* names[] = {"", "chain", "frozen overlay", "jelly"};
      const int most = cell.type == Overlay::kJelly ? 3 : 2;
      if (cell.stage < 1)
        refuse(Fault::Overlay, cellName(cell.grid) + ": a " + names[cell.type] + " with no hits left");
      else if (cell.stage > most)
        refuse(Fault::Overlay, cellName(cell.grid) + ": a " + names[cell.type] + " takes at most " +
                                   std::to_string(most) + " hits");
    } else if (cell.stage != 0) {
      refuse(Fault::Overlay, cellName(cell.grid) + ": hits left without an overlay");
    }
    if (cell.color == PieceKind::kCaptive && cell.type <= Overlay::kNone)
      refuse(Fault::Captive, cellName(cell.grid) + ": a captive piece without an overlay leaves at once");
  }

  // ---- Warps ----
  // Faulty warps are reported once and left out of the fall checks below.
  std::array<int, kCells> warps = level.warps;
  for (int cell = 0; cell < kCells; ++cell) {
    const int target = level.warps[cell];
    if (target < 0) continue;
    std::string fault;
    if (!exists(cell))
      fault = "starts on a hole";
    else if (target >= kCells)
      fault = "leads off the board to " + std::to_string(target);
    else if (!exists(target))
      fault = "leads into a hole at " + cellName(target);
    else if (target == cell)
      fault = "leads into itself";
    else if (target == cell + 9)
      fault = "leads to the cell straight below, where pieces fall anyway";
    if (!fault.empty()) {
      refuse(Fault::Warp, "the warp of " + cellName(cell) + " " + fault);
      // Cleared in the copy, so the fall checks do not follow it; a target past 80 would index
      // outside their arrays.
      warps[cell] = -1;
    }
  }

  // Falls: straight down, diagonally down (never into a warp exit) and through
  // warps. Straight and diagonal falls always go down, so only warps can make
  // a piece circulate.
  auto isWarpExit = [&](int cell) { return std::find(warps.begin(), warps.end(), cell) != warps.end(); };
  // Lists the cells a piece can reach in one step. The column tests stop a diagonal from wrapping
  // round the edge: from cell 9, in column 0, cell + 8 would be 17, the far end of the same row.
  auto fallsFrom = [&](int cell) {
    std::vector<int> next;
    const int x = cell % 9, y = cell / 9;
    if (y < 8 && exists(cell + 9)) next.push_back(cell + 9);
    if (y < 8 && x > 0 && exists(cell + 8) && !isWarpExit(cell + 8)) next.push_back(cell + 8);
    if (y < 8 && x < 8 && exists(cell + 10) && !isWarpExit(cell + 10)) next.push_back(cell + 10);
    if (warps[cell] >= 0) next.push_back(warps[cell]);
    return next;
  };

  {
    std::vector<int> state(kCells, 0);  // 0 unseen, 1 on the path, 2 done
    // Depth-first search. Meeting a cell in state 1 means that the path has come back to itself,
    // and that cell is returned; cells in state 2 are known to lead to no loop and are not
    // searched again.
    std::function<int(int)> loopFrom = [&](int cell) -> int {
      state[cell] = 1;
      for (int next : fallsFrom(cell)) {
        if (state[next] == 1) return next;
        if (state[next] == 0)
          if (int found = loopFrom(next); found >= 0) return found;
      }
      state[cell] = 2;
      return -1;
    };
    for (int cell = 0; cell < kCells; ++cell) {
      if (!exists(cell) || state[cell] != 0) continue;
      if (int found = loopFrom(cell); found >= 0) {
        refuse(Fault::WarpLoop, "warps let a piece fall round in a circle through " + cellName(found));
        // The search has to stop here: cells on the found path keep state 1, and a further search
        // would take them for a new loop.
        break;
      }
    }
  }

  // ---- Refills ----
  BlocksManager* model = BlocksManager::getInstance();
  // isTopGrid() is asked of the shared model, so the model must hold this board first.
  model->setBlocks(cells);
  {
    // Spreads from the top cells along the falls. A warp exit at the top is no source of its own
    // and must be reached like other cells. Marking a cell when it is queued keeps it from being
    // queued twice.
    std::vector<bool> fed(kCells, false);
    std::vector<int> queue;
    for (int cell = 0; cell < kCells; ++cell)
      if (exists(cell) && model->isTopGrid(cell) && !isWarpExit(cell)) {
        fed[cell] = true;
        queue.push_back(cell);
      }
    while (!queue.empty()) {
      const int cell = queue.back();
      queue.pop_back();
      for (int next : fallsFrom(cell))
        if (!fed[next]) {
          fed[next] = true;
          queue.push_back(next);
        }
    }
    for (int cell = 0; cell < kCells; ++cell)
      if (exists(cell) && !fed[cell])
        refuse(Fault::Unrefillable, cellName(cell) + " can never be refilled: no fall or warp reaches it");
  }

  // ---- Moon exits ----
  bool anyExit = false;
  for (int cell = 0; cell < kCells; ++cell) {
    if (!level.moonExits[cell]) continue;
    if (!exists(cell)) refuse(Fault::MoonExit, "moon exit on a hole at " + cellName(cell));
    anyExit = true;
  }

  // ---- Goals ----
  if (level.goals.empty()) refuse(Fault::GoalCount, "the level has no goal");
  for (size_t i = 0; i < level.goals.size(); ++i) {
    const Goal& goal = level.goals[i];
    const std::string name = "goal " + std::to_string(i) + " (kind " + std::to_string(goal.kind) + ")";
    if (goal.count < 1)
      refuse(Fault::GoalCount, name + " needs at least one piece, not " + std::to_string(goal.count));
    const bool colour = PieceKind::isColour(goal.kind);
    const bool known = colour || goal.kind == PieceKind::kCaptive || goal.kind == PieceKind::kCollectible ||
                       goal.kind == PieceKind::kMoon || goal.kind == 101 || goal.kind == 111 ||
                       goal.kind == 121;
    if (!known) {
      refuse(Fault::GoalKind, name + ": no piece of that kind can be counted");
      continue;
    }
    if (colour && goal.kind >= colours) {
      refuse(Fault::GoalNeverSpawns,
             name + ": the level spawns only colours 0 to " + std::to_string(colours - 1));
      continue;
    }
    const int placed = countOfKind(cells, goal.kind);
    // Collectible and moon pieces refill only for goal 1; captives and
    // obstacles never.
    const bool refills =
        colour || (i == 1 && (goal.kind == PieceKind::kCollectible || goal.kind == PieceKind::kMoon));
    // A goal of 12 pieces of kind 101 with 10 such obstacles on the board is refused, whereas a
    // colour goal passes with none placed.
    if (!refills && placed < goal.count)
      refuse(Fault::GoalNotPlaced, name + " needs " + std::to_string(goal.count) +
                                       " pieces but the board holds " + std::to_string(placed));
    if (goal.kind == PieceKind::kMoon && !anyExit)
      refuse(Fault::MoonExit, name + ": moon pieces need a moon exit to leave");
  }

  // ---- The start ----
  int plain = 0;
  bool special = false;
  for (const BlockStruct& cell : cells) {
    if (isPlain(cell)) ++plain;
    if (cell.type <= Overlay::kNone && PieceKind::isSpecial(cell.color)) special = true;
  }
  if (plain < 3)
    refuse(Fault::FewPieces, "the board holds " + std::to_string(plain) + " plain pieces, fewer than 3");

  // A move must exist; random colours get a few fixed draws.
  installLevel(level);
  // An uncovered special piece counts as a move by itself, and the search below is then skipped.
  bool hasMove = special;
  const bool random = std::any_of(cells.begin(), cells.end(),
                                  [](const BlockStruct& c) { return c.color == PieceKind::kRandomColour; });
  // One draw with a move is enough to pass, so this shows that the level can start well, not that
  // each random start has a move. Without random cells the board is fixed and one look suffices.
  for (int draw = 0; draw < (random ? 20 : 1) && !hasMove; ++draw) {
    // Fixed seeds from 1000 to 1019 give the same verdict on each run. The engine's sequence is
    // set by the C++ standard, and the plain modulo avoids the standard distributions, whose
    // results may differ between libraries.
    std::mt19937 generator(1000 + draw);
    // Starts from the original cells each time, because a draw replaces the random markers with
    // colours.
    std::vector<BlockStruct> drawn = cells;
    for (BlockStruct& cell : drawn)
      if (cell.color == PieceKind::kRandomColour && cell.type >= Overlay::kNone)
        cell.color = static_cast<int>(generator() % colours);
    model->setBlocks(drawn);
    hasMove = model->getHints(drawn, false).grid >= 0;
  }
  if (!hasMove) refuse(Fault::NoMove, "the board offers no move at the start");
  return problems;
}

}  // namespace levelc
