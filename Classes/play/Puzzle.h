#pragma once
// Puzzle: the play scene, one stage of the duel between the player's 9 x 9
// board and the rival's small board.
//
// Entering the stage builds everything at once: the board model reset and
// loaded with the stage's level, both boards of pieces, the board's
// background and frame, the header with moves, goals, gauges and item
// buttons, the two characters, and a bare modal (tag 8356) that blocks
// touches and the rival while the start sequence runs:
//
//   after entry  step
//   0            boards and HUD built, start blocker up, game-end stamp set
//   1.0 s        startAnimation: music off, start jingle, mission panel and
//                versus screen on a layer inside the blocker
//   4.5 s        start of play: rival timer 3.0 s, rivalReady, first hint;
//                or, with boosters chosen, the booster drop (10 s lock and
//                the filter until 6.8 s)
//   4.5-4.8 s    the blocker fades out
//   5.1 s        tutorial help chain (tutorial state 2), the stage's help
//                page, the play music; the blocker goes
//
// Touches: the scene's own listener lies under everything (scene-graph
// order); it drops the settings panel and turns each touch into the custom
// events "touchBegan" and "touchMove" (the point in scene coordinates) for
// the cell buttons. Modal windows and the touch lock (tag 8374) swallow
// touches above it.
//
// Back key: nothing while the touch lock is up; otherwise it closes the
// first of the windows "helpwindow", "continue", "modal_layer", "item_shop"
// that is neither opening nor closing (neither it nor its window layer runs
// an action), or, with none closed and the tutorial finished, opens the
// quit window. The start blocker is never closed by it: the start sequence
// builds inside it and removes it itself.
//
// Node tags are the scene's z-orders unless noted; the constants below name
// the ones other code looks up. Engine thread only.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/BlockStruct.h"
#include "board/FallPlanner.h"
#include "board/HintStruct.h"
#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Scene.h"
#include "play/PuzzleHost.h"

class BlockBase;
class Header;
class Modal;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class Puzzle : public engine::Scene, public PuzzleHost {
 public:
  // ---- Node tags ---------------------------------------------------------------
  static constexpr int kTagBackground = 0;
  static constexpr int kTagCellSquare = 5;  // + cell
  static constexpr int kTagFrameShadow = 206;
  static constexpr int kTagCellPicture = 207;  // + cell
  static constexpr int kTagCellButton = 610;   // + cell
  static constexpr int kTagPiece = kTagBlock;  // + cell
  static constexpr int kTagCover = 1415;
  static constexpr int kTagRivalFrameShadow = 1416;
  static constexpr int kTagRivalCellSquare = 1417;   // + cell
  static constexpr int kTagRivalCellPicture = 1618;  // + cell
  static constexpr int kTagRivalPiece = kTagEBlock;  // + cell
  static constexpr int kTagRivalCover = 2422;
  static constexpr int kTagFrame = 2423;
  static constexpr int kTagRivalFrame = 2424;
  static constexpr int kTagMoonExit = 2425;   // + cell
  static constexpr int kTagWarp = 2626;       // + source cell
  static constexpr int kTagRivalWarp = 2827;  // + source cell
  static constexpr int kTagStopBar = 3028;
  static constexpr int kTagHeader = 3438;
  static constexpr int kTagTurnLabel = 3442;
  static constexpr int kTagGoalIcon0 = 3443;
  static constexpr int kTagGoalIcon1 = 3444;
  static constexpr int kTagGoalCount = 3454;   // + goal
  static constexpr int kTagGoalDone = 3465;    // + goal
  static constexpr int kTagItemButton = 3476;  // + item
  static constexpr int kTagGaugeBg = 3487;     // player; rival + 1
  static constexpr int kTagGaugeBar = 3489;    // player; rival + 1
  static constexpr int kTagGaugeIcon = 3491;   // player; rival + 1
  static constexpr int kTagRabit = 3493;
  static constexpr int kTagEnemy = 3494;
  static constexpr int kTagRivalHeader = 3495;
  static constexpr int kTagFilter = 3497;
  static constexpr int kTagKira = 3498;
  static constexpr int kZArmedItem = 3499;
  static constexpr int kTagTimeLabel = 3501;
  static constexpr int kZRaised = 3503;
  static constexpr int kTagFilterMarker = 4319;
  static constexpr int kTagTurnFlash = 8349;
  static constexpr int kTagSettingButton = 8351;
  static constexpr int kTagSettingPanel = 8352;
  static constexpr int kTagTimeUp = 8353;  // and + 1
  static constexpr int kTagWindow = 8356;
  static constexpr int kTagStatusHeader = 8359;
  static constexpr int kTagClearCoinWindow = 8361;
  static constexpr int kTagLock = 8374;
  static constexpr int kTagHint = 408;  // + cell
  static constexpr int kTagShuffleBanner = 3496;
  static constexpr int kTagCmbBonus = 3502;
  static constexpr int kTagPigWindow = 8358;
  static constexpr int kTagDebugLog = 8379;

  static constexpr float kStartDelay = 1.0f;
  static constexpr const char* kNumberFont = "fonts/logotypejp_mp_b_1.1.ttf";

  // The stage's play scene; `debugLevel` plays the level editor's file of
  // the stage. A stage below 1 plays the board model's built-in board.
  static Puzzle* create(int stageNumber, bool debugLevel);

  bool init() override;
  void onEnter() override;
  void onExit() override;
  // The rival's clock; scheduled only once the tutorial is finished.
  void update(float dt) override;

  virtual int getCallCount() { return callCount; }
  virtual void setCallCount(int value) { callCount = value; }
  virtual int getCallCountE() { return callCountE; }
  virtual void setCallCountE(int value) { callCountE = value; }
  int getCurrentTurn() override { return currentTurn; }
  void setCurrentTurn(int turns) override { currentTurn = turns; }

  // ---- Set-up and start ---------------------------------------------------------
  void lock(float seconds) override;
  void deployBlocks();
  void deployEBlocks();
  void startAnimation();
  // The boosters (and, after a continue, the continue pieces) drop onto the
  // board under a lock and the filter; then play goes on.
  void startBoostAnimation(bool afterContinue);
  void deployBoost();
  // The current stage's help page, once.
  void showHelp();
  // Help page `page` as "helpwindow"; pages 0-2 open the next when closed.
  void showHelpWindow(int page);
  float getWaitTime() const { return 3.0f; }
  engine::Vec2 gp(int index) const;

  // ---- Board and HUD drawing -----------------------------------------------------
  void showBg();
  void showBlockBg();
  void showBlockBgFrame(BlockStruct cell, bool rival);
  void showMoonExit(int grid, bool rival);
  void showStopBar(int grid, bool rival);
  void openCloseStopBar(bool open, bool rival);
  void showWarp();
  void showItemBtn(int item) override;
  void showHeader();
  void showCurrentTurn(bool animate) override;
  // The goal icons (replacing the earlier ones), then the counts.
  void showConditions();
  void showSettingBtn();
  void showRabit();
  void showEnemy();
  void showTime();
  void showFilter() override;

  // ---- Goals and the duel gauges ---------------------------------------------------
  // The player's remaining counts, the clear when every goal is met, then
  // the gauges.
  void showConditionNums();
  void showHp();

  // ---- Item arming -----------------------------------------------------------------
  void showUseItemKira(int item);
  void showItemNotFoundWindow(int item);
  void cancelUseItem() override;
  void deleteFilter() override;

  // ---- Board events ----------------------------------------------------------------
  void blockActionStart(int cell, bool rival) override;
  // When the board has no busy cell left, its next fall pass follows 0.2 s
  // later (key "downBlocks_0" or "downBlocks_1").
  void blockActionEnd(int cell, bool rival) override;
  bool isBusy(int cell, bool rival) const;

  // ---- Steps that other parts of the play scene carry out --------------------------
  void removeBlocks(int a, int b, kTag board) override;
  // One fall and refill pass of a board.
  virtual void downBlocks(kTag board, int grid);
  // The best move shown on the player's board (or a reshuffle).
  virtual void hint();
  void useItem0(int cell, kTag board) override;
  void useItem1(int cell, kTag board) override;
  void useItem2(int cell, kTag board) override;
  virtual void showQuitWindow();
  virtual void showSetting();
  // The on/off look of the panel's music and sound icons; nothing without
  // a panel.
  void showSettingOffIcon();
  void incAndShowClearAddCoin() override;

  // ---- Match resolution --------------------------------------------------------------
  // A group of four or more becomes the special piece it earns, at `cell`;
  // the flag has no effect.
  void spawnSpBlock(int cell, std::vector<int> cells, kTag board, bool flag);
  // Hits the piece at `cell` once on the screen; the model has taken the
  // hit already. Overlays, obstacles and moon pieces off an exit stay.
  void removeBlock(int cell, bool withBreak, kTag board, bool tracked, bool skipNeighbours);
  void showKiraAnimation(int cell, bool rival, float delay);
  // The effect of an overlay or obstacle hit.
  void animationFall(int cell, kTag board);
  // The rival's goal check: lose state 1 once the rival has met every goal
  // first; then the gauges.
  virtual void showConditionNumsE();

  // ---- Special pieces set off by a move --------------------------------------------
  // `spawned` is a special this move has just made at one of the two cells.
  virtual void execSpBlock5(int from, int to, kTag board);
  virtual void execSpBlockAirPlane(int from, int to, kTag board, int spawned);
  virtual void execSpBlockBom(BlockStruct first, BlockStruct second, kTag board, int spawned);
  virtual void execSpBlock4(int from, int to, kTag board, int spawned);

  // ---- Special pieces ----------------------------------------------------------------
  // Every rule hits the model at once and the pieces through removeBlock;
  // `exclude` is a cell that must not be hit or set off (-1 none). Sounds
  // play for the player's board only; effects on the rival's are smaller.
  // Fires one line piece (10 column, 11 row, 12 both) at line.grid.
  void execSpBlock4(BlockStruct line, kTag board, bool tracked, int exclude);
  std::vector<int> getSp4Remove10(int cell, bool rival);
  std::vector<int> getSp4Remove11(int cell, bool rival);
  // The sound and beams of a column / row blast from `cell`.
  void sp4Effect10(int cell, bool rival);
  void sp4Effect11(int cell, bool rival);
  // Hits one cell inside a blast and sets off a special piece there; false
  // when an airplane or a colour bomb went off, whose flight keeps the
  // board busy instead. The flags have no effect.
  bool comboRemoveBlock(int cell, bool flag, kTag board, int exclude, bool flag2);
  void spBomEffect(int cell, bool rival);
  void explosionSmoke(engine::Vec2 position, bool rival);
  // Trails behind the child with `tag` under the timer "smoke_<tag>"; a new
  // trail on the same tag replaces the old one.
  void afterImage(int tag, const std::string& frame, float duration);
  void smoke(int tag, float angle, const std::string& frame);
  // Launches the airplane at plane.grid, carrying a line (10, 11) or a bomb
  // (30) to its target, or nothing (-1).
  void execSpBlockAirPlane(BlockStruct plane, kTag board, int carried, int exclude);
  // The airplane's hits on its four neighbours.
  void execSpBlockAirPlaneBom(BlockStruct plane, kTag board, int unused, int exclude);
  int getAdvanceGrid(const std::vector<int>& excluded, bool rival);
  void createSpAnimation(engine::Node* sprite, int kind, bool rival);
  // One colour-bomb projectile from `start` to `target`; `arrived` runs
  // when it has landed. Nothing happens for a negative cell.
  void sp5Effect(int start, int target, kTag board, std::function<void()> arrived);
  int getSp5TargetColor(bool rival);
  // Every piece of `kind` goes, by projectiles from `start` when it is a
  // cell; the board waits for the last one.
  void removeColorBlocks(int kind, kTag board, int start);
  // The diagnostic banner of a pair that should not occur.
  void showErrorLog(const std::string& text);

  // ---- Falls, refills and cascades ---------------------------------------------------
  // Resolves every match of a board at rest.
  void removeAllBlocks(kTag board);
  void resetCmb(bool rival);
  void incCmb(bool rival);
  int getCmb(bool rival) const { return rival ? cmbE : cmb; }
  bool isSettled(bool rival) const { return rival ? settledE : settled; }
  // The combo display and the rival's time bonus.
  virtual void showCmb(bool rival);
  // ---- Winning a stage -------------------------------------------------------------
  // The clear runs under a 50 s touch lock renewed at each step:
  //   stamp window (board settled with clear state 1), 2 s
  //   coin count-up to 50 on the rabbit's balloon, 1.5 s
  //   bonus sweep at time scale 4: the specials left go off one by one
  //     (each leaving special pays a coin), then the moves left become
  //     specials that go off too
  //   final sweep (time scale 1): the board empties, 2 s
  //   piggy window (when shown), 2 s
  //   result window: star and first-clear records, coins paid at 1 s; at
  //     3 s the game-end stamp is cleared, everything saved once, and the
  //     area-opening scene or the home scene follows.
  virtual void showClearWindow0();
  virtual void showClearWindow1();
  virtual void removeClearSpBlock();
  virtual void turnToSpblock();
  virtual void removeClearAllBlocks();
  virtual void showClearWindow3();
  virtual void showClearWindow4();
  // Thirty sparkles over the sprite, one after another.
  void animationKira(engine::Node* sprite);
  int getClearCoin() const { return clearCoin; }
  void setClearCoin(int coins) { clearCoin = coins; }
  bool getAreaOpenFlag() const { return areaOpenFlag; }

  // ---- Lost stage: continue offer and retry ---------------------------------------
  // Coins of the first, second and third continue.
  static constexpr int kContinuePrices[3] = {1000, 1500, 2500};
  // The offer for the lose state (or its help page the first time, or the
  // retry step once three continues are used); `fromBoard` from a settle.
  virtual void showContinueWindow(bool fromBoard);
  // Five more moves' worth of stage: lose state 0, the rival's colour goal
  // rolled back, its timer at 10 s, goals and gauges redrawn.
  void execContinue();
  // Ends the stage: the retry window, or home with one life or fewer.
  virtual void showReStartWindow();
  // True once the stage has ended and nothing of it runs any more.
  bool isPlayStopped() const { return playStopped; }

  // ---- The rival ---------------------------------------------------------------------
  // Its clock runs down each frame while no window (tags 8356, 8358) is open,
  // its board is ready and the stage goes on; at 0 it plays the best move of
  // its board through the pieces' swap path, with its own touch state, or
  // reshuffles a board without one. A cascade of the player's holds it back.
  virtual void npcMove();
  virtual void shuffleAllEBlock();
  // The seconds one step of a player's cascade adds to the rival's clock.
  float getPlusWaitTime() const;

  // ---- Hint display and reshuffle --------------------------------------------------
  // The shuffle banner over the player's board, for 1 s.
  void shuffleCutin();
  // After a reshuffle: the pieces of the new board, then its hint.
  virtual void shuffleAllBlock();
  void debugLog(const std::string& text);

  // ---- State, for the rest of the scene and for tests ------------------------------
  int getStageNumber() const { return stageNumber; }
  bool isDebugLevel() const { return debugLevel; }
  float getRivalWaitTime() const { return rivalWaitTime; }
  void setRivalWaitTime(float seconds) { rivalWaitTime = seconds; }
  bool isRivalReady() const { return rivalReady; }
  // The move the rival played last ({-1, 0, {}, 0} before its first).
  const HintStruct& getRivalMove() const { return rivalMove; }
  int getContinueCount() const { return continueCount; }
  void setContinueCount(int value) { continueCount = value; }
  int getGoalCount(int goal, bool rival) const;
  void setGoalCount(int goal, bool rival, int value);
  // The start blocker while it is up.
  Modal* getStartModal() const { return startModal.get(); }

 protected:
  // What create stores after the initialiser (for scenes built on this one).
  void setStage(int stage, bool debug) {
    stageNumber = stage;
    debugLevel = debug;
  }
  // Sends an analytics screen through the Java activity.
  virtual void sendScreen(const std::string& name);

 private:
  void registerListeners();
  void onBackKey();
  void startOfPlay();
  void startHelpStep();
  void onItemTapped(int item);
  // The 10 s lock and the hint stopped, for a use on the player's board.
  void startItemUse(kTag board);
  // Disarms after a use, takes one from the stock and redraws the button.
  void spendItem(int item);
  // One frame tile and its shadow at `grid` of the board.
  void addFrameTile(const std::string& tile, int grid, bool rival, bool flipX, bool flipY);
  engine::Vec2 cellPosition(int grid, bool rival);
  // The invisible button of a player cell.
  void addCellButton(int grid);
  // The player's piece on `grid` turns into the special `kind`.
  void changePieceToBoost(int grid, int kind);
  BlockBase* pieceAt(int cell, kTag board);
  // removeBlock, sparing the cells of `group` (the match removed with the
  // piece) from its neighbour hits.
  void removeBlockOf(int cell, bool withBreak, kTag board, bool tracked, bool skipNeighbours,
                     const std::vector<int>& group);
  void removeGroup(const std::vector<int>& group, kTag board);
  // Flies a goal icon from the piece to the header's icon of its goal.
  void flyGoalIcon(BlockBase* piece, int kind);
  // Plays a fall series that the planner has put on the model.
  void playFalls(const FallPlanner::Plan& plan, kTag board);
  void atRest(kTag board, bool pieceLeft);
  // Runs the board's next fall step soon when nothing on it is busy.
  void settleWhenIdle(kTag board);
  // The single blast, the big blast and three lines each way of the bombs.
  void singleBlast(int centre, kTag board, int exclude);
  void bigBlast(BlockStruct a, BlockStruct b, kTag board, int exclude);
  void threeLinesBlast(BlockStruct a, BlockStruct b, kTag board, int exclude);
  // The launch behind execSpBlockAirPlane; true when a tracked action now
  // runs on the airplane's cell.
  bool launchAirPlane(BlockStruct plane, kTag board, int carried, int exclude);
  void landAirPlane(int target, engine::Vec2 point, kTag board, int carried);
  // The third airplane of two airplanes swapped together.
  void extraAirPlane(BlockStruct a, int to, kTag board, int exclude);

  int stageNumber = 0;
  bool debugLevel = false;
  int currentTurn = 0;
  int callCount = 0;
  int callCountE = 0;
  float rivalWaitTime = 10.0f;
  bool rivalReady = false;
  int cmb = 1;
  int cmbMax = 1;
  int cmbE = 1;
  int loseSoundId = -1;
  int continueCount = 0;
  std::map<int, int> goalCount;
  std::map<int, int> goalCountE;
  bool settled = false;
  bool settledE = false;
  std::map<int, bool> busy;
  std::map<int, bool> busyE;
  std::map<int, float> spawnDelay;
  std::map<int, float> spawnDelayE;
  // The stage-clear windows' counters.
  int clearCoin = 0;
  int pigCoinShown = 0;
  int clearCoinShown = 0;
  int stampCoinLeft = 0;
  bool areaOpenFlag = false;

  engine::WeakRef<Modal> startModal;
  // The stamp window, and the piggy and result windows after it.
  engine::WeakRef<Modal> clearWindow;
  // The result window's status header.
  engine::WeakRef<Header> clearHeader;
  // The leave step of a won stage: stamp cleared, state saved, next scene.
  void leaveClearedStage();

  // The continue offer and its status header while they are up.
  void buildContinueWindow();
  void buyContinue();
  void watchContinueVideo();
  void takeContinue();
  void declineContinue();
  // Stops for good everything of the stage that could still call back: the
  // scene's steps, the pieces and every effect of both boards.
  void stopPlay();
  // The player's goal counters as the continue offer and the quit window
  // show them, on `layer` around the window centre `w`.
  void addGoalProgress(engine::Node* layer, const engine::Vec2& w);
  engine::WeakRef<Modal> continueWindow;
  engine::WeakRef<Header> continueHeader;
  bool playStopped = false;
  // Whether the last reshuffle of each board found a move: a board that no
  // reshuffle can give one is left as it is instead of reshuffled again.
  bool shuffleFound = true;
  bool shuffleFoundE = true;
  HintStruct rivalMove{-1, 0, {}, 0};
  // "puzzle_shuffle.png" with its two lines, at tag 3496, gone after 1 s.
  void addShuffleBanner(const engine::Vec2& at, float scale);
};
