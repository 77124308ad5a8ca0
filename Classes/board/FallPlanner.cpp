/*
 * Simulates a whole fall series on the board model and records each move, wait and entry as a step
 * to be played back later. Two views of the board advance together: the model and a local list of
 * the cells that hold a piece, which may start from what the screen shows. Both must stay current,
 * because later cells of the same pass already read the result. The caller's delay map is added to
 * but not emptied here.
 */
#include "board/FallPlanner.h"

#include <algorithm>

#include "board/BlocksManager.h"
#include "board/PieceKinds.h"
#include "engine/base/Log.h"

using BoardGeometry::kCells;
using BoardGeometry::kDown;
using BoardGeometry::kDownLeft;
using BoardGeometry::kDownRight;
using BoardGeometry::kLeft;
using BoardGeometry::kRight;
using BoardGeometry::kWidth;

bool FallPlanner::mayGoal(int goal1Kind, int goal1Num, int goal1Count, int onBoard) {
  if (goal1Kind != PieceKind::kCollectible && goal1Kind != PieceKind::kMoon) return false;
  // With 10 wanted and 7 counted, 3 are needed: 2 on the board allow another one, 3 do not.
  const int needed = goal1Num - goal1Count;
  return needed >= 1 && onBoard < needed;
}

std::vector<int> FallPlanner::scanOrder(bool fromTheEnd) {
  std::vector<int> order;
  order.reserve(kCells);
  if (fromTheEnd) {
    for (int cell = kCells - 1; cell >= 0; --cell) order.push_back(cell);
  } else {
    // Runs 72 to 80, then 63 to 71, and ends with 0 to 8. Like the other order it takes lower rows
    // first, so a piece leaves its cell before the one above it is looked at.
    for (int rowStart = kCells - kWidth; rowStart >= 0; rowStart -= kWidth)
      for (int x = 0; x < kWidth; ++x) order.push_back(rowStart + x);
  }
  return order;
}

FallPlanner::Plan FallPlanner::plan(BlocksManager& model, const Input& input,
                                    std::map<int, float>& spawnDelay) {
  const bool rival = input.rival;
  Plan plan;
  plan.emptyCells = static_cast<int>(model.getEmptyGrid(model.getBlocks(rival)).size());

  // Which cells hold a piece follows the pieces through the plan.
  std::vector<bool> present(kCells, false);
  if (input.pieces.empty()) {
    for (const BlockStruct& cell : model.getBlocks(rival))
      if (cell.grid >= 0 && cell.grid < kCells && cell.color >= 0) present[cell.grid] = true;
  } else {
    for (int cell = 0; cell < kCells && cell < static_cast<int>(input.pieces.size()); ++cell)
      present[cell] = input.pieces[cell];
  }
  auto hasPiece = [&](int cell) { return cell >= 0 && cell < kCells && present[cell]; };

  std::array<bool, kCells> warpExit{};
  for (int cell = 0; cell < kCells; ++cell)
    if (input.warps[cell] >= 0 && input.warps[cell] < kCells) warpExit[input.warps[cell]] = true;
  auto isWarpExit = [&](int cell) { return cell >= 0 && cell < kCells && warpExit[cell]; };
  auto warpOf = [&](int cell) { return cell >= 0 && cell < kCells ? input.warps[cell] : -1; };

  // A cell takes a falling piece when it exists and holds nothing.
  auto takes = [&](int cell) {
    if (cell < 0) return false;
    const BlockStruct target = model.getBlock(cell, rival);
    return target.grid >= 0 && target.type >= Overlay::kNone && target.color < 0;
  };
  auto countOnBoard = [&](int kind) {
    const std::vector<BlockStruct> cells = model.getBlocks(rival);
    return static_cast<int>(std::count_if(
        cells.begin(), cells.end(), [&](const BlockStruct& c) { return c.grid >= 0 && c.color == kind; }));
  };

  // The player's moves left decide for both boards (truncating remainder).
  const int parity = input.currentTurn % 2;
  int pass = 0;
  bool diagonal = false;
  const std::vector<int> orders[2] = {scanOrder(false), scanOrder(true)};
  while (true) {
    if (plan.passes >= kMaxPasses) {
      plan.capped = true;
      engine::log("board %d: fall series stopped after %d passes; a warp keeps pieces going round",
                  rival ? 1 : 0, plan.passes);
      break;
    }
    plan.passes += 1;
    // `pass` stays 0 through the straight passes, so they and the first diagonal pass share one
    // order. With 20 moves left the parity is 0 and that order runs from cell 80 down.
    const std::vector<int>& order = orders[(pass % 2 == parity) ? 1 : 0];
    bool nothingMoved = true;
    for (int c : order) {
      BlockStruct b = model.getBlock(c, rival);
      const bool piece = hasPiece(c);
      if (piece && !model.isDownBlock(b)) continue;
      bool vacant = false;
      if (model.isTopGrid(b.grid) && !piece) {
        vacant = true;
      } else {
        if (!model.isTopGrid(b.grid) && (b.type == Overlay::kChain || b.color < 0 || !piece)) continue;
        // The piece tries to fall: straight down, diagonally past what
        // cannot fall (never into a warp exit), then through its warp.
        const std::vector<int> n = model.getGridNo(b.grid, true);
        std::vector<int> candidates{n[kDown]};
        if (diagonal) {
          if (!model.isDownBlock(model.getBlock(n[kLeft], rival)) && !isWarpExit(n[kDownLeft]))
            candidates.push_back(n[kDownLeft]);
          if (!model.isDownBlock(model.getBlock(n[kRight], rival)) && !isWarpExit(n[kDownRight]))
            candidates.push_back(n[kDownRight]);
        }
        const int warp = warpOf(b.grid);
        if (warp >= 0) candidates.push_back(warp);
        // The first candidate that takes the piece wins, so the order of the list is the priority:
        // down, down-left, down-right, warp.
        auto target = std::find_if(candidates.begin(), candidates.end(), takes);
        if (target != candidates.end()) {
          const int to = *target;
          model.changeGrid(c, to, rival);
          present[c] = false;
          present[to] = true;
          plan.steps.push_back({Step::Move, c, to, to == warp, {}, 0});
          // Read again because the cell has just been emptied; a top cell can then be refilled in
          // this same pass.
          b = model.getBlock(c, rival);
          plan.queued += 1;
          nothingMoved = false;
          vacant = false;
        } else {
          plan.steps.push_back({Step::Wait, c, c, false, {}, 0});
          // A wait delays the cell's next entry but is no movement, so waits alone do not keep the
          // series running.
          spawnDelay[c] += kStep;
          vacant = true;
        }
      }
      // Refill: a new piece drops in from above an empty top cell.
      if (b.type >= Overlay::kNone && b.color < 0 && model.isTopGrid(b.grid) && !isWarpExit(b.grid)) {
        const bool goal = mayGoal(input.goal1Kind, input.goal1Num, input.goal1Count,
                                  input.goal1Kind >= 0 ? countOnBoard(input.goal1Kind) : 0);
        const BlockStruct entered = model.getNewBlockStruct(c, rival, PieceKind::kNone, goal);
        if (entered.grid < 0) continue;
        // A top cell found empty in a diagonal pass starts one step later; one that its piece has
        // just left does not. With an empty map and no waits, entries at one cell in straight
        // passes start after 0, 0.05 and 0.1 seconds.
        if (diagonal && vacant) spawnDelay[c] += kStep;
        plan.steps.push_back({Step::Enter, -1, c, false, entered, spawnDelay[c]});
        spawnDelay[c] += kStep;
        present[c] = true;
        plan.queued += 1;
        nothingMoved = false;
      }
    }
    // A board at rest takes two passes: the straight one moves nothing and switches `diagonal` on
    // for good, then the diagonal one ends the series.
    if (diagonal && nothingMoved) break;
    if (diagonal) pass += 1;
    diagonal = diagonal || nothingMoved;
  }
  return plan;
}
