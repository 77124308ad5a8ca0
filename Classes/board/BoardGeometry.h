#pragma once
// Cell geometry of a board: a cell index is y * width + x, x the column from
// the left and y the row from the top. The board model and the level store
// both walk cells through it.

#include <array>

namespace BoardGeometry {

constexpr int kWidth = 9;
constexpr int kHeight = 9;
constexpr int kCells = kWidth * kHeight;

// Slots of a neighbour list, in the board model's order.
enum Neighbour { kRight = 0, kLeft, kUp, kDown, kDownRight, kUpRight, kUpLeft, kDownLeft };

// The eight neighbours of `grid` on a board `width` cells wide and `height`
// high; -1 where the neighbour would leave the board or the index is negative.
constexpr std::array<int, 8> neighbours(int grid, int width, int height) {
  std::array<int, 8> result{-1, -1, -1, -1, -1, -1, -1, -1};
  if (grid < 0 || width <= 0) return result;
  const int x = grid % width;
  const int y = grid / width;
  const bool right = x<width - 1, left = x> 0, up = y > 0, down = y < height - 1;
  if (right) result[kRight] = grid + 1;
  if (left) result[kLeft] = grid - 1;
  if (up) result[kUp] = grid - width;
  if (down) result[kDown] = grid + width;
  if (down && right) result[kDownRight] = grid + width + 1;
  if (up && right) result[kUpRight] = grid - width + 1;
  if (left && up) result[kUpLeft] = grid - width - 1;
  if (left && down) result[kDownLeft] = grid + width - 1;
  return result;
}

}  // namespace BoardGeometry
