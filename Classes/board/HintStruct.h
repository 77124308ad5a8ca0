#pragma once
// One possible move, by value, as the hint search rates it.
//
//   grid       cell of the piece that moves; -1 = no move
//   direction  1 up, 2 down, 3 left, 4 right (the neighbour it swaps with),
//              5 set off in place, 0 only in the no-move result
//   grids      the cells the move concerns: for a swap the matched cells other
//              than the destination; for a line piece its own cell; for the
//              other special pieces their cell and the target cell
//   count      weight; larger is better

#include <cstdint>
#include <vector>

struct HintStruct {
  int32_t grid = -1;
  int32_t direction = 0;
  std::vector<int32_t> grids;
  uint64_t count = 0;

  friend bool operator==(const HintStruct&, const HintStruct&) = default;
};
