#pragma once
// BlocksManager: the board model of the running stage.
//
// It holds the player's board and the rival's board as lists of cells, the
// small amount of play state that the play scene and the pieces share
// (selected cell, swap target, input lock, armed item, clear and lose state,
// animation speed), the screen position of every cell, the boosters chosen
// before the stage, and the rules about piece kinds and board geometry: match
// finding, special shapes, the swap test, hits, refills, clean-ups,
// reshuffles and the hint search.
//
// It draws nothing, plays nothing and owns no engine objects; the play scene
// turns its results into actions. Screen positions come through a
// BoardViewport that the view installs, the level's stop bars, moon exits and
// goals through LevelFeatures. Randomness comes from BoardRandom.
//
// A process-wide singleton. The pre-stage window destroys it before every
// stage, so each stage starts from the defaults. Engine thread only.
//
// Geometry: a cell index is y * row + x (x the column from the left, y the row
// from the top). A cell exists when the player's board holds an entry with
// that index and an overlay (`type`) of 0 or more; -1 is a hole. Cells are
// found by their index, never by list position: a swap exchanges the indices
// of two entries in place. Both boards always hold the same cells, and every
// existence test looks at the player's board.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "board/BlockStruct.h"
#include "board/BoardViewport.h"
#include "board/HintStruct.h"

class BlocksManager final {
 public:
  static BlocksManager* getInstance();
  static void destroyInstance();

  // ---- Plain stored properties --------------------------------------------
  virtual int getRow() const { return row; }
  virtual int getCol() const { return col; }
  virtual int getMaxTile() const { return maxTile; }
  virtual void setMaxTile(int value) { maxTile = value; }
  virtual int getScore() const { return score; }
  virtual void setScore(int value) { score = value; }
  virtual int getEScore() const { return eScore; }
  virtual void setEScore(int value) { eScore = value; }
  virtual int getBeganGrid() const { return beganGrid; }
  virtual void setBeganGrid(int value) { beganGrid = value; }
  virtual int getMoveGrid() const { return moveGrid; }
  virtual void setMoveGrid(int value) { moveGrid = value; }
  virtual int getUseItem() const { return useItem; }
  virtual void setUseItem(int value) { useItem = value; }
  virtual bool getLockGrid() const { return lockGrid; }
  virtual void setLockGrid(bool value) { lockGrid = value; }
  virtual float getSpeed() const { return speed; }
  virtual void setSpeed(float value) { speed = value; }
  virtual int getClearState() const { return clearState; }
  virtual void setClearState(int value) { clearState = value; }
  virtual int getLoseState() const { return loseState; }
  virtual void setLoseState(int value) { loseState = value; }

  // ---- Touch state of one board ---------------------------------------------
  // The accessors above are the player's. The rival's moves run through the
  // same piece operations but keep a selection, target and gesture lock of
  // their own, so that a rival move never reads or changes the player's touch
  // in progress. The rival never arms an item.
  int getBeganGrid(bool rival) const { return rival ? eBeganGrid : getBeganGrid(); }
  void setBeganGrid(int value, bool rival) {
    if (rival)
      eBeganGrid = value;
    else
      setBeganGrid(value);
  }
  int getMoveGrid(bool rival) const { return rival ? eMoveGrid : getMoveGrid(); }
  void setMoveGrid(int value, bool rival) {
    if (rival)
      eMoveGrid = value;
    else
      setMoveGrid(value);
  }
  bool getLockGrid(bool rival) const { return rival ? eLockGrid : getLockGrid(); }
  void setLockGrid(bool value, bool rival) {
    if (rival)
      eLockGrid = value;
    else
      setLockGrid(value);
  }
  int getUseItem(bool rival) const { return rival ? -1 : getUseItem(); }

  // ---- Reset and board access (boards are handed out as copies) -----------
  // Empties the player's board and nothing else.
  void reset();
  void setBlocks(std::vector<BlockStruct> cells);
  std::vector<BlockStruct> getBlocks() const;
  std::vector<BlockStruct> getBlocks(bool rival) const;
  // First entry of the board with that index, or {-1, -1, -1, 0}.
  BlockStruct getBlock(int grid, bool rival) const;
  // The rival's board becomes a copy of the player's.
  void cpBlockToEblock();
  // Entries a and b exchange their indices: the two pieces trade places and
  // carry kind, overlay and overlay level with them.
  void changeGrid(int a, int b, bool rival);
  // Recolours the cell unless it holds an obstacle, an overlay or a moon (a
  // moon leaves only on a moon exit, whatever lands on it).
  void changeColor(int grid, int kind, bool rival);

  // ---- Geometry (on the player's board) -----------------------------------
  int getRowNum(int grid) const;  // the column x, -1 for a negative index
  int getColNum(int grid) const;  // the row y, -1 for a negative index
  // The eight neighbours in the order right, left, up, down, down-right,
  // up-right, up-left, down-left; -1 off the board, and with `existing` also
  // -1 where no cell exists.
  std::vector<int> getGridNo(int grid, bool existing) const;
  // True when b is not one of a's four orthogonal neighbours.
  bool inValidGrid(int a, int b) const;
  bool isEnableGrid(int grid) const;
  int getColTop(int x) const;
  // True when no existing cell lies in any row above the cell's row.
  bool isTopGrid(int grid) const;
  int getMoveTopGrid(int grid, bool leftFirst, bool rival) const;
  // Screen position of a cell; computed once per index and board.
  BoardPoint getPosition(int grid, bool rival);
  // The view that reports the visible area; not owned, may be null.
  void setViewport(const BoardViewport* viewport) { this->viewport = viewport; }

  // ---- Piece-kind rules ---------------------------------------------------
  bool isSpBlock(BlockStruct cell) const;
  bool canMoveBlock(BlockStruct cell) const;
  bool canRemoveBlock(BlockStruct cell) const;
  bool isDownBlock(BlockStruct cell) const;

  // ---- Boosters and speed -------------------------------------------------
  void setUseBoostItem(int item, bool on);
  bool getUseBoostItem(int item) const;
  bool didUseBoostItem() const;
  float getSpeedMag() const { return 1.0f / speed; }

  // ---- Matches and special shapes -----------------------------------------
  // The runs of three or more and 2 x 2 squares that `start` forms at its cell
  // on `board`; empty unless its kind is 0-8 and it carries no overlay.
  std::vector<int> getMatchSingle(const std::vector<BlockStruct>& board, BlockStruct start) const;
  // The whole group of `cell` (runs and squares crossing it), sorted, unique.
  std::vector<int> getMatch(bool rival, BlockStruct cell) const;
  // Every matched cell of `board`, each once, in the order first found.
  std::vector<int> getMatches(const std::vector<BlockStruct>& board) const;
  // The special kind a match group earns (10, 11, 20, 30, 50), -1 none.
  int getNewBlockColor(const std::vector<int>& cells) const;
  // Whether swapping the pieces of a and b is allowed.
  bool isMovingGrid(int a, int b, bool rival) const;

  // ---- Removal, refill and reshuffle --------------------------------------
  // The built-in board, then the clean-up; the level replaces it.
  void init(int row, int col, int maxTile);
  // One hit: an overlay loses a level, an obstacle loses a hit, a moon piece
  // leaves only on a moon exit, anything else is emptied (queueing goal 1's
  // kind for a later refill).
  void removeGrid(int grid, bool rival);
  // Puts a piece into an existing cell: `kind`, or a random bean for -1 (a
  // queued goal piece one time in five when `mayGoal`). Returns the cell.
  BlockStruct getNewBlockStruct(int grid, bool rival, int kind, bool mayGoal);
  std::vector<int> getEmptyGrid(const std::vector<BlockStruct>& cells) const;
  // Recolour plain pieces until the board holds no match.
  void matchesShuffle();
  void matchesEShuffle();
  // Reshuffle until the board offers a move and holds no match. Returns false
  // when no arrangement or colouring tried gave a move: the board is then
  // stuck (still free of matches) and the caller decides what follows.
  bool shuffleAllBlock();
  bool shuffleAllEBlock();

  // Limits of the reshuffle: shuffles that keep the pieces, then recolourings.
  static constexpr int kShuffleAttempts = 51;
  static constexpr int kRecolourAttempts = 200;

  // ---- Hints --------------------------------------------------------------
  // The best move on `board`, or {-1, 0, {}, 0}; ties are broken at random.
  HintStruct getHints(const std::vector<BlockStruct>& board, bool rival) const;
  std::vector<HintStruct> getHintSp4(const std::vector<BlockStruct>& board, BlockStruct piece) const;
  std::vector<HintStruct> getHintSpAirPlane(const std::vector<BlockStruct>& board, BlockStruct piece) const;
  std::vector<HintStruct> getHintSpBom(const std::vector<BlockStruct>& board, BlockStruct piece) const;
  std::vector<HintStruct> getHintSp5(const std::vector<BlockStruct>& board, BlockStruct piece) const;

  // Consecutive reshuffle attempts that left no move.
  int getShuffleCount(bool rival) const { return rival ? eShuffleCount : shuffleCount; }
  // Goal pieces waiting for a refill, oldest first.
  const std::vector<int>& getVictoryColors(bool rival) const {
    return rival ? eVictoryColors : victoryColors;
  }

 private:
  BlocksManager() = default;
  ~BlocksManager() = default;
  BlocksManager(const BlocksManager&) = delete;
  BlocksManager& operator=(const BlocksManager&) = delete;

  std::vector<BlockStruct>& board(bool rival) { return rival ? eBlocks : blocks; }
  const std::vector<BlockStruct>& board(bool rival) const { return rival ? eBlocks : blocks; }
  BlockStruct* findCell(int grid, bool rival);
  std::array<int, 8> neighboursOf(int grid, bool existing) const;
  void invalidateCells() { existsValid = false; }
  const std::vector<bool>& existingCells() const;
  bool matchesRound(bool rival);
  void cleanMatches(bool rival);
  bool shuffleBoard(bool rival);

  int row = 9;
  int col = 9;
  int maxTile = 6;
  int score = 0;
  int eScore = 0;
  int beganGrid = -1;
  int moveGrid = -1;
  int useItem = -1;
  bool lockGrid = false;
  int eBeganGrid = -1;
  int eMoveGrid = -1;
  bool eLockGrid = false;
  float speed = 1.0f;
  int clearState = 0;
  int loseState = 0;

  std::vector<BlockStruct> blocks;   // the player's board
  std::vector<BlockStruct> eBlocks;  // the rival's board
  std::map<int, BoardPoint> positions;
  std::map<int, BoardPoint> ePositions;
  std::vector<int> victoryColors;
  std::vector<int> eVictoryColors;
  std::map<int, bool> boostItems;
  int shuffleCount = 0;
  int eShuffleCount = 0;

  const BoardViewport* viewport = nullptr;

  // Which indices exist on the player's board, rebuilt after the board's
  // layout changes: the neighbour query runs thousands of times per hint.
  mutable std::vector<bool> exists;
  // The existing neighbours of every index, in getGridNo's order.
  mutable std::vector<std::array<int, 8>> around;
  mutable bool existsValid = false;
};
