#pragma once
// The text form of a stage: what level designers write in Resources/levels/
// and what the level compiler turns into an encrypted level database.
//
//   // Stage 3: the first obstacles       (comments run to the line's end)
//   colors 5                              colour count (beans 0 .. colors-1)
//   moves 20                              the player's moves
//   goal 2 x 15                           goal 0: kind 2, 15 pieces
//   goal 9 x 3                            goal 1 (optional)
//   board                                 then nine rows of nine cell codes
//     ?  ?  ?  ?  ?  ?  ?  ?  ?
//     ...
//   moon 76 77                            moon exits
//   bar 40 right down                     stop bars on sides of a cell
//   warp 8 to 72                          a piece in 8 drops into 72
//
// Cell codes: `?` a random bean (kind 8), a number for a kind (`2`, `30`,
// `103`), `#` a hole (no cell), `.` an empty cell. An overlay follows the kind
// as a letter with its hits (default 1): `c` chain, `f` frozen, `j` jelly, so
// `3f2` is a bean of kind 3 under a frozen overlay that takes two hits.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BlockStruct.h"

namespace levelc {

struct Goal {
  int kind = -1;
  int count = -1;
};

struct LevelData {
  int colors = 3;
  int moves = 20;
  std::vector<Goal> goals;
  std::vector<BlockStruct> cells;  // 81, in cell order
  std::array<bool, 81> moonExits{};
  std::array<std::string, 81> stopBars;
  std::array<int, 81> warps;

  LevelData();
};

// One cell code at cell `grid`; nothing (and the reason) when malformed.
std::optional<BlockStruct> parseCell(std::string_view code, int grid, std::string* error = nullptr);

// Nine rows of nine cell codes separated by white space.
std::optional<std::vector<BlockStruct>> parseBoard(std::string_view rows, std::string* error = nullptr);

// A whole stage; the reason names the line of the first fault.
std::optional<LevelData> parseLevel(std::string_view text, std::string* error = nullptr);

// Puts the level into the level store (FrameManager), replacing its level.
void installLevel(const LevelData& level);

}  // namespace levelc
