#pragma once
// One board cell, passed by value: the unit of the level store, the board
// model, the pieces and the level editor.
//
//   grid   cell index 0-80 (y * 9 + x from the top-left), -1 none
//   color  piece kind: -1 none, 0-6 beans, 7 captive, 8 random (level files
//          only), 9 collectible, 10/11 line pieces, 12 cross, 20 airplane,
//          30 bomb, 50 colour bomb, 63 bonus turns, 90 moon, 100+ obstacles
//   type   overlay: -1 no cell (a hole), 0 none, 1 chain, 2 frozen, 3 jelly
//   stage  overlay hits left

#include <cstdint>

struct BlockStruct {
  int32_t grid = -1;
  int32_t color = -1;
  int32_t type = -1;
  int32_t stage = 0;

  friend bool operator==(const BlockStruct&, const BlockStruct&) = default;
};
