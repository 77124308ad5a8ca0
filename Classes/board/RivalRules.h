#pragma once
// RivalRules: the rival's decisions that need no screen: how long a player's
// cascade holds its clock back, where its chosen move goes, how the play
// scene carries the move out, and when its clock runs. The play scene acts
// on them with the rival's pieces.

#include <vector>

#include "board/HintStruct.h"

class RivalRules {
 public:
  // Seconds between two moves of the rival, and from the start of play.
  static constexpr float kWaitTime = 3.0f;

  // The seconds one step of a player's cascade adds to the clock of rival
  // `number`, for the clock and for the "+%2.1f" label (the same values).
  static float plusWaitTime(int number);
  static double plusWaitTimeText(int number);

  // The cell the move's piece goes to, from the move's direction and the
  // cell's neighbours as getGridNo lists them (right, left, up, down, ...):
  // the cell itself for a move in place, -1 for any other direction.
  static int target(int cell, int direction, const std::vector<int>& neighbours);

  // How the play scene carries out a chosen move.
  enum class Play {
    Shuffle,    // no move: the board is reshuffled
    InPlace,    // a line piece, airplane or bomb goes off where it stands
    Swap,       // the piece swaps with the piece at the target
    IntoEmpty,  // the piece moves into the empty target cell
  };
  // `kind` is the moving piece's kind; `pieceAtTarget` whether a piece
  // stands on the target cell.
  static Play play(const HintStruct& move, int kind, bool pieceAtTarget);

  // Whether the clock runs down this frame.
  static bool clockRuns(bool windowOpen, bool ready, int loseState, int clearState) {
    return !windowOpen && ready && loseState == 0 && clearState == 0;
  }
};
