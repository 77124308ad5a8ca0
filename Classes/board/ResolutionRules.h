#pragma once
// ResolutionRules: the decisions of a move's resolution that need no
// screen: what one hit does to a piece, which neighbours a removed bean
// hits, which special rule a pair of pieces sets off, where a cascade's
// special piece appears, and how a settled move ends. The play scene carries
// them out on its pieces.

#include <string>
#include <vector>

#include "board/BlockStruct.h"

class BlocksManager;

class ResolutionRules {
 public:
  // What one hit on the screen does to a piece, from its own record (the
  // values from before the model took the hit).
  enum class Hit {
    Overlay,    // an overlay level goes; the piece stays and scores nothing
    MoonStays,  // a moon piece away from a moon exit stays
    Worn,       // an obstacle turns into the kind one lower and stays
    Removed,    // the piece leaves the board
  };
  static Hit hit(BlockStruct piece, bool onMoonExit);

  // The sound of a hit on the player's board.
  static const char* hitSound(BlockStruct piece);

  // Whether a removal plays the break animation (else it fades).
  static bool breaks(int kind, bool withBreak);

  struct NeighbourHit {
    int cell;
    bool withBreak;  // collectibles and bonus-turn pieces break
    friend bool operator==(const NeighbourHit&, const NeighbourHit&) = default;
  };
  // The neighbours (up, down, left, right) that the removal of a bean of
  // `kind` at `cell` hits, as the model holds them now.
  //
  // Cells of `group`, the match being removed with it, are never hit as
  // neighbours: each member takes the one hit of the match, whatever order
  // the members leave in. Otherwise a jellied bean inside a run would lose
  // a second jelly level, or be removed outright, only when a neighbour of
  // the same run happened to leave before it.
  static std::vector<NeighbourHit> neighbourHits(const BlocksManager& model, bool rival, int cell, int kind,
                                                 const std::vector<int>& group);

  // The special rule a move of two pieces sets off, from their kinds (`to`
  // -1 for a special set off in place), the first that applies.
  enum class Special { None, ColourBomb, Airplane, Bomb, Line };
  static Special special(int fromKind, int toKind);

  // The cell where a cascade group that earns a special piece gets it: the
  // group's first cell (in its order) without an overlay level, or its
  // first cell.
  static int specialCell(const BlocksManager& model, bool rival, const std::vector<int>& group);

  // How the player's move ends once the board is at rest.
  enum class MoveEnd {
    ClearWindow,     // won: the first clear window
    ClearSweep,      // the clear bonus sets off the next special
    TurnToSpecials,  // the clear bonus turns the moves left into specials
    OutOfMoves,      // lose state 2, then the continue offer
    Continue,        // the continue offer (the rival finished first)
    Hint,            // the next move may start
  };
  static MoveEnd moveEnd(int clearState, int loseState, int currentTurn);
};
