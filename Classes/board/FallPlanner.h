#pragma once
// FallPlanner: one fall series of a board, worked out on the board model
// alone. Which piece moves where and in which order, which piece waits a
// pass, which pieces enter at the top and with what start delay: the play
// scene only plays the plan back on its pieces.
//
// The series runs in passes. Straight passes (down, or through a warp when
// the cell below is full) repeat while anything moves; the first pass that
// moves nothing switches to diagonal passes, which may also slide a piece
// down-left or down-right past a piece that cannot fall, and which repeat
// while anything moves. The scanning order alternates between diagonal
// passes only: every cell from 80 down to 0, or the rows from the bottom up,
// each from left to right; the player's moves left decide which comes first.
//
// The model is changed as the plan is made (the piece's move first, the new
// piece's draw second), exactly as the pieces would change it one by one, so
// the plan and the board it leaves are a function of the board, the level's
// warps and the random source.
//
// A warp that feeds a region no other fall reaches can keep a piece going
// round for ever; the series then stops after kMaxPasses passes and the
// board is treated as settled.

#include <array>
#include <map>
#include <vector>

#include "board/BlockStruct.h"
#include "board/BoardGeometry.h"

class BlocksManager;

class FallPlanner {
 public:
  // Far more passes than any board needs: each pass moves a piece at least
  // one cell, and no fall path is longer than the board.
  static constexpr int kMaxPasses = 4 * BoardGeometry::kCells;
  // Each move of a piece and each wait take this long.
  static constexpr float kStep = 0.05f;

  struct Step {
    enum Kind {
      Move,   // the piece on `from` moves to `to` (through its warp when `warp`)
      Wait,   // the piece on `from` waits one step
      Enter,  // `piece` enters at `to` from one cell above, after `spawnDelay`
    };
    Kind kind = Move;
    int from = -1;
    int to = -1;
    bool warp = false;
    BlockStruct piece;
    float spawnDelay = 0;

    friend bool operator==(const Step&, const Step&) = default;
  };

  struct Input {
    bool rival = false;
    // The player's moves left; its parity picks the first scanning order.
    int currentTurn = 0;
    // Warp destination of each cell, -1 none.
    std::array<int, BoardGeometry::kCells> warps;
    // Cells that hold a piece on the screen. Empty means: where the model
    // holds a piece (kind 0 or more).
    std::vector<bool> pieces;
    // Goal 1 (kind, number) and this board's count for it, for the goal
    // pieces that refills may bring.
    int goal1Kind = -1;
    int goal1Num = -1;
    int goal1Count = 0;

    Input() { warps.fill(-1); }
  };

  struct Plan {
    std::vector<Step> steps;  // in the order the pieces take them
    int emptyCells = 0;       // empty cells when the series began
    int queued = 0;           // moves and entries
    int passes = 0;           // passes run
    bool capped = false;      // stopped by kMaxPasses
  };

  // Plans one series on `model`'s board and applies it to the model.
  // `spawnDelay` (cell to seconds) carries the start delays of entering
  // pieces; it is emptied only when the board comes to rest.
  static Plan plan(BlocksManager& model, const Input& input, std::map<int, float>& spawnDelay);

  // Whether a refill may bring a queued goal piece: goal 1 counts
  // collectibles or moon pieces, and the board holds fewer of them than
  // the goal still needs.
  static bool mayGoal(int goal1Kind, int goal1Num, int goal1Count, int onBoard);

  // The scanning order of a pass.
  static std::vector<int> scanOrder(bool fromTheEnd);
};
