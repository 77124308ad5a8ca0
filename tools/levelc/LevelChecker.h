#pragma once
// Refuses levels that the rules cannot play, each fault with its reason.
//
// What it checks: the colour count (3 to 7) and the moves; that every cell
// kind has an image and follows the rules (no 12, no 100/110/120, no other
// obstacle kinds than 101-103, 111-112, 121-122, beans only of the level's
// colours, captive pieces only under an overlay); overlays with hits left
// where their pictures exist (chain and frozen 1-2, jelly 1-3); that every
// cell can be refilled by a fall from the top or through a warp; warps that
// lead to a real cell and never let a piece circulate; goals that can be met
// (a colour that spawns, collectible and moon pieces of goal 0 all on the
// board, moon exits for a moon goal, captives and obstacles enough); at least
// three plain pieces and a move at the start.
//
// It works through the game's own level store and board model: the level is
// installed into the store and its cells into the model's player's board.

#include <string>
#include <vector>

#include "LevelSource.h"

namespace levelc {

enum class Fault {
  ColourCount,
  Moves,
  CellKind,
  Overlay,
  Captive,
  Unrefillable,
  Warp,
  WarpLoop,
  GoalCount,
  GoalKind,
  GoalNeverSpawns,
  GoalNotPlaced,
  MoonExit,
  FewPieces,
  NoMove,
};

struct Problem {
  Fault fault;
  std::string reason;
};

// Every fault of the level; empty when the rules can play it.
std::vector<Problem> checkLevel(const LevelData& level);

const char* faultName(Fault fault);

}  // namespace levelc
