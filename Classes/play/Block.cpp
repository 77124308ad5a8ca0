/*
 * Creates a player's piece: the cell's kind picks the still picture, and the board events are
 * registered only once that picture has been found.
 */
#include "play/Block.h"

#include <cstdio>
#include <string>

#include "board/PieceKinds.h"

Block* Block::create(BlockStruct cell) { return engine::createRef<Block>(cell); }

bool Block::init(BlockStruct cell) {
  const int kind = cell.color;
  char first[48];
  if (PieceKind::isSpecial(kind))
    std::snprintf(first, sizeof first, "piece_special_%d_i_0.png", kind);
  else
    std::snprintf(first, sizeof first, "bean_%02d.png", kind);
  if (!initWithCell(first, cell)) return false;
  registerListeners();
  return true;
}
