#pragma once
// The side of a cell: which neighbour a piece moves to, or which side a stop
// bar blocks.
enum MovePosition : int {
  MovePositionUp = 1,
  MovePositionDown = 2,
  MovePositionLeft = 3,
  MovePositionRight = 4,
};
