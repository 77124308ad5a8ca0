#pragma once
// BlockBase: one piece on a board of the play scene, a sprite that carries
// its own copy of its cell record and draws it: the picture of its kind, the
// looping animation of a special piece, the overlay of a chained, frozen or
// jellied cell, the glow it wears while it moves and the blinking mark of
// the selected piece. `Block` is the player's piece, `EBlock` the rival's;
// they differ only in tag base, board flag and scale.
//
// The piece's record and the board model's cell stay in step only through
// their callers: the drawing operations change the piece's own copy, never
// the model, and the model never touches a piece. The moves (swap, fall,
// warp) change both, the model first.
//
// The play scene adds every piece as its direct child at z-order and tag
// getBaseTag() + cell, and the piece talks back to it as a PuzzleHost.
//
// Selection on the player's board (no item armed). `lockGrid` ends every
// attempt for the rest of the touch; the play scene clears it when the next
// touch begins.
//
//   state        event                         condition                  effect                         next
//   none         tap on P                      kind <= 99, stage <= 0     mark on P, beganGrid = P       P
//   selected any          tap on P                      obstacle or overlay        P bumps unchanged S
//   selected   tap on neighbour P            canMove, no stop bar       swap attempt                   below
//   S selected   tap on S                      S is 10, 11, 20 or 30      move charged, set off          none
//   S selected   other tap on P                                           marks cleared, mark on P       P
//   selected S selected   finger over P                 canMove, P movable         swap attempt below S
//   selected   finger over empty neighbour   S not a colour bomb        emptyTouchMove                 below
//   attempt      accepted                                                 touch lock, swap animates resolving
//   attempt      stop bar between                                         S bumps towards P              S
//   selected attempt      nothing to make                                          both go and return, locked
//   none
//
// While a move resolves the play scene's touch lock keeps touches away; the
// player's accepted swap puts it up at once, so a second touch during the
// swap's flight starts nothing.
//
// Action tags on a piece: 1 swap, combination and go-and-return; 2 hint
// blink; 10 speed-wrapped actions (side by side); 20 a special's loop; 99 the
// bump; 100 the warp jump. Starting one of 1, 2, 20, 99 or 100 stops the
// running one with that tag. Children: tag 2 the overlay, 3 the glow, 3433
// the selection mark.
//
// Engine thread only.

#include <map>
#include <string>
#include <vector>

#include "board/BlockStruct.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Sprite.h"
#include "play/kTag.h"

namespace engine {
class EventListenerCustom;
class FiniteTimeAction;
}  // namespace engine

class PuzzleHost;

class BlockBase : public engine::Sprite {
 public:
  // Z-order of raised pieces: above the item filter.
  static constexpr int kRaisedZ = 3503;
  static constexpr int kTagOverlay = 2;
  static constexpr int kTagGlow = 3;
  static constexpr int kTagMark = 3433;
  static constexpr int kActionMove = 1;
  static constexpr int kActionBlink = 2;
  static constexpr int kActionSpeed = 10;
  static constexpr int kActionLoop = 20;
  static constexpr int kActionBump = 99;
  static constexpr int kActionWarp = 100;

  ~BlockBase() override;

  virtual BlockStruct getBlockStruct() const { return blockStruct; }
  // Replaces the record whole; draws nothing.
  virtual void setBlockStruct(BlockStruct cell) { blockStruct = cell; }
  virtual int getBaseTag() { return kTagBlock; }
  virtual bool isEnemy() { return false; }
  virtual float getBaseScale() { return 1.0f; }

  void onEnter() override;
  void onExit() override;

  // ---- Drawing ---------------------------------------------------------------
  // Sets the kind and redraws the picture (a special's loop, nothing new for
  // a cross) and the overlay.
  void changeColor(int kind);
  // Redraws the overlay from the record.
  void showChain();
  // One hit on the overlay, then showChain().
  void removeChain();
  // The tint of a kind (white for kinds without one).
  static engine::Color3B getBeanColor(int kind);
  // Adds one more additive glow of the piece's own picture.
  void light();
  void visibleSelectedMark(bool show);
  // Re-tags the piece for another cell; z-order and record stay.
  void changeTag(int grid);
  void showLabel() {}

  // ---- Input and swaps -------------------------------------------------------
  void touchBegan(const engine::Vec2& point);
  void touchMove(const engine::Vec2& point);
  void touchMove2(const engine::Vec2& point);
  bool canMove(bool ignoreMoveGrid);
  void emptyTouchMove(int cell);
  // Called on the piece at b: the piece at a moves onto b (a combination of
  // two specials, or a swap that the model carries out first).
  void preMove(int a, int b);
  void putOn(int cell);
  void move(int cell, bool leader);
  void doNotMove(int cell, bool leader);
  void errorBlock(int cell);
  void startBlink(int cell);
  void useItem3();
  void afterUseItem3();

  // ---- Falls and warps --------------------------------------------------------
  // Queues one fall step into `cell` and moves the piece there in the model.
  void addMoveAction(int cell);
  // The same fall step for a model that has already moved the piece (a
  // planned fall series).
  void queueMove(int cell);
  void addDelay(float seconds);
  void setSpawnDelay(float seconds);
  int getMoveActionCount() const { return moveActionCount; }
  // Plays the queued series as one tracked action and empties the queues.
  void startAction();
  int getAllActionCount() const { return static_cast<int>(moveActions.size()); }
  void addCallAction(engine::FiniteTimeAction* action);
  void down(int a, int b);
  void warp(int cell);

  // ---- Tracked actions and transformation -------------------------------------
  // Runs `action` under the board's speed (action tag 10); with `track` the
  // play scene hears its start now and its end once, when it ends or when
  // the piece leaves the stage first.
  void runSpeedAction(engine::FiniteTimeAction* action, bool track);
  // Turns the piece into `kind` with glow, shrink and blast; the caller
  // changes the model.
  void changeColorBoost(int kind);

 protected:
  BlockBase() = default;
  // Sets up the sprite from its first picture and stores the record.
  bool initWithCell(const std::string& firstFrame, BlockStruct cell);
  // The custom events a player piece answers.
  void registerListeners();

  PuzzleHost* host() const;
  // Another piece of this board, by cell.
  BlockBase* pieceAt(int cell);

 private:
  void removeListeners();
  void removeOneGlow();
  void chargeMove();
  void endTracked(int id);

  std::vector<engine::FiniteTimeAction*> moveActions;    // retained
  std::vector<engine::FiniteTimeAction*> pendingDelays;  // retained
  float spawnDelay = 0;
  std::vector<engine::EventListenerCustom*> listeners;
  BlockStruct blockStruct;
  int moveActionCount = 0;
  // Tracked actions whose end is still owed: id -> the cell their start
  // named.
  std::map<int, int> trackedEnds;
  int trackedSerial = 0;
};
