#pragma once
// What the level store asks of the running board: which cells exist, for the
// stop bars between them. The board model installs itself as the current
// board; until it exists no cell does.

class BoardCells {
 public:
  virtual ~BoardCells() = default;

  // True when the player's board holds the cell and it is no hole.
  virtual bool isEnableGrid(int grid) const = 0;

  static const BoardCells& current();
  // Null puts back the board without cells.
  static void install(const BoardCells* board);
};
