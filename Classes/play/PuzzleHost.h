#pragma once
// PuzzleHost: what the pieces of both boards ask of the play scene they
// stand on. The pieces are direct children of the scene and find it as their
// parent; a parent that is no PuzzleHost (a bare test scene, the level
// editor) simply hears nothing.
//
// Busy tracking: every tracked piece action reports blockActionStart once
// when it starts and blockActionEnd once, for the same cell and board, when
// it ends or when its piece leaves the stage before it could end. A cell is
// idle when every start reported for it has had its end.

#include "play/kTag.h"
#include "ui/ItemButtonHost.h"

class PuzzleHost : public ItemButtonHost {
 public:
  ~PuzzleHost() override = default;

  // ---- Moves ---------------------------------------------------------------
  // The player's moves left; the pieces charge a move by storing one less.
  virtual int getCurrentTurn() = 0;
  virtual void setCurrentTurn(int turns) = 0;
  // Redraws the moves-left counter (with its pop when `effect`).
  virtual void showCurrentTurn(bool effect) = 0;
  // Resolves a move of `board` whose animation has ended: the two cells of a
  // swap (after the exchange), or a special set off in place with `b` -1.
  virtual void removeBlocks(int a, int b, kTag board) = 0;

  // ---- Touch lock and the item filter ----------------------------------------
  // Replaces the touch lock (tag 8374) by a fresh one of `seconds`.
  virtual void lock(float seconds) = 0;
  virtual void showFilter() = 0;
  // Removes the filter; an armed item stays armed.
  virtual void deleteFilter() = 0;

  // ---- In-stage items --------------------------------------------------------
  virtual void useItem0(int cell, kTag board) = 0;
  virtual void useItem1(int cell, kTag board) = 0;
  virtual void useItem2(int cell, kTag board) = 0;
  // Disarms the armed item without using it.
  virtual void cancelUseItem() = 0;

  // ---- Board events ------------------------------------------------------------
  virtual void blockActionStart(int cell, bool rival) = 0;
  virtual void blockActionEnd(int cell, bool rival) = 0;
  // One more coin for the clear bonus, shown at once.
  virtual void incAndShowClearAddCoin() = 0;
};
