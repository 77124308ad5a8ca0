/*
 * Decides the steps of a move's resolution with stateless functions that read plain values or the
 * const board model. In hit(), special() and moveEnd() the first test that matches decides, so the
 * order of the tests is part of the rules. neighbourHits() and specialCell() look cells up on the
 * board that `rival` selects.
 */
#include "board/ResolutionRules.h"

#include <algorithm>

#include "board/BlocksManager.h"
#include "board/BoardGeometry.h"
#include "board/PieceKinds.h"

namespace {

bool isNeighbourObstacle(int kind) { return kind >= 100 && kind <= 119; }

}  // namespace

ResolutionRules::Hit ResolutionRules::hit(BlockStruct piece, bool onMoonExit) {
  if (piece.stage >= 1) return Hit::Overlay;
  if (piece.color == PieceKind::kMoon && !onMoonExit) return Hit::MoonStays;
  // Subtracting one brings the last digit to 0 on the final hit: 103 gives 102 % 10 = 2 and is
  // worn, 101 gives 0 and is removed.
  if (PieceKind::isObstacle(piece.color) && (piece.color - 1) % 10 != 0) return Hit::Worn;
  return Hit::Removed;
}

const char* ResolutionRules::hitSound(BlockStruct piece) {
  if (piece.color == PieceKind::kCollectible) return "se/puzzle_matu.mp3";
  if (piece.color <= PieceKind::kRandomColour)
    return piece.type == Overlay::kNone ? "se/puzzle_piece.mp3" : "se/puzzle_ojama_0.mp3";
  if (piece.color == PieceKind::kBonusTurn) return "se/puzzle_restart.mp3";
  return "se/puzzle_ojama_0.mp3";
}

bool ResolutionRules::breaks(int kind, bool withBreak) {
  return withBreak && (kind < PieceKind::kColumnLine || kind == PieceKind::kBonusTurn);
}

std::vector<ResolutionRules::NeighbourHit> ResolutionRules::neighbourHits(const BlocksManager& model,
                                                                          bool rival, int cell, int kind,
                                                                          const std::vector<int>& group) {
  std::vector<NeighbourHit> hits;
  // Only kinds 0 to 8 hit their neighbours; a removed line piece gives an empty list.
  if (kind < 0 || kind > PieceKind::kRandomColour) return hits;
  const std::vector<int> n = model.getGridNo(cell, true);
  for (int side : {BoardGeometry::kUp, BoardGeometry::kDown, BoardGeometry::kLeft, BoardGeometry::kRight}) {
    const int at = n[side];
    if (at < 0 || std::find(group.begin(), group.end(), at) != group.end()) continue;
    const BlockStruct next = model.getBlock(at, rival);
    if (next.grid < 0) continue;
    const bool breakable = next.color == PieceKind::kCollectible || next.color == PieceKind::kBonusTurn;
    // A captive piece leaves a jelly alone unless an obstacle sits in it.
    const bool jelly =
        next.type == Overlay::kJelly && !(kind == PieceKind::kCaptive && !isNeighbourObstacle(next.color));
    // Kinds 100 to 119 are hit from next door, but 121 only when it sits in jelly. A removed
    // captive still hits a collectible in jelly, because the breakable test stands apart.
    if (breakable || jelly || isNeighbourObstacle(next.color)) hits.push_back({at, breakable});
  }
  return hits;
}

ResolutionRules::Special ResolutionRules::special(int fromKind, int toKind) {
  auto either = [&](int kind) { return fromKind == kind || toKind == kind; };
  // A pair may match two tests: 30 with 20 gives Airplane, as that test runs before the bomb's.
  if (either(PieceKind::kColourBomb)) return Special::ColourBomb;
  if (either(PieceKind::kAirplane)) return Special::Airplane;
  if (either(PieceKind::kBomb)) return Special::Bomb;
  if (either(PieceKind::kColumnLine) || either(PieceKind::kRowLine) || fromKind == PieceKind::kCross)
    return Special::Line;
  return Special::None;
}

int ResolutionRules::specialCell(const BlocksManager& model, bool rival, const std::vector<int>& group) {
  if (group.empty()) return -1;
  for (int cell : group)
    if (model.getBlock(cell, rival).stage <= 0) return cell;
  return group.front();
}

ResolutionRules::MoveEnd ResolutionRules::moveEnd(int clearState, int loseState, int currentTurn) {
  // Clear states come before the turn count, so clearState 1 with no turns left is still a win.
  if (clearState == 1) return MoveEnd::ClearWindow;
  if (clearState == 2) return MoveEnd::ClearSweep;
  if (clearState == 3) return MoveEnd::TurnToSpecials;
  if (currentTurn <= 0 && loseState == 0) return MoveEnd::OutOfMoves;
  if (loseState >= 1) return MoveEnd::Continue;
  return MoveEnd::Hint;
}
