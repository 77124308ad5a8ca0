#pragma once
// FrameManager: the level store. It holds one level at a time: the cells with
// their pieces and overlays, the colour count, the turn limit, up to two
// goals, the moon exits, the stop bars between cells and the warps.
//
// A level lives in a level database: a page-encrypted SQLite file with one
// table `frames` of key/value text rows, keyed with the level key (a build
// setting). Shipped levels are the assets "data/s%04d.dat"; the play scene has
// the store copy one into the writable folder (`getDbName`) and then `load`s
// the copy. The level editor and the level compiler write "s%04d.sqlite"
// files in the writable folder through `save`.
//
// After a load the play scene copies the cells into the board model; from then
// on the store answers the rules' questions about the level's fixed features
// (as their LevelFeatures), and asks the board (BoardCells) which cells exist.
// A process-wide singleton; engine thread only. It draws nothing.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/BlockStruct.h"
#include "board/BoardGeometry.h"
#include "board/MovePosition.h"
#include "core/KeyValue.h"

struct sqlite3;

class FrameManager final {
 public:
  static constexpr int kCells = BoardGeometry::kCells;
  // The colour counts a level may use; loads clamp into this range.
  static constexpr int kMinColors = 3;
  static constexpr int kMaxColors = 7;

  static FrameManager* getInstance();
  static void destroyInstance();

  // ---- Files --------------------------------------------------------------
  // How many shipped levels exist in a row from 1.
  int getMaxStageFile();
  // Copies shipped level n into the writable folder; returns "s%04d.dat".
  std::string getDbName(int level);
  // Full path of editor level file n ("s%04d.sqlite" in the writable folder).
  std::string getDebugDbName(int level);
  // Numbers (1-9999) of the editor level files in the writable folder,
  // listed by full path: the folder never joins the search paths.
  std::vector<int> getDebugAreas();
  int getMaxArea();
  int getNextArea();
  bool existsAreaFile(int level);

  // ---- Database -----------------------------------------------------------
  // Replaces the level with the one in the database at `path`; kind-8 cells
  // get a random colour when `random`. An unopenable file keeps the level.
  void load(const std::string& path, bool random);
  // Every key of the current level with its value, in write order.
  std::vector<keyValue> getSaveData(int level) const;
  // Writes the level into editor level file n, creating it when needed;
  // false (logged) when the file cannot be written.
  bool save(int level);
  // Writes the level into the level database at `path` (the same rows and
  // order as `save`); false when the file cannot be written.
  bool saveTo(const std::string& path);
  void makeEncryptDatabase(int level);
  std::string getSqliteValue(const std::string& key, const std::string& defaultValue,
                             const std::string& table);

  // ---- Level --------------------------------------------------------------
  // Back to the empty level of a new store (no goals, no cells, no features).
  void resetLevel();
  std::vector<BlockStruct> getBlocks() const { return blocks; }
  void setBlocks(std::vector<BlockStruct> cells) { blocks = std::move(cells); }
  virtual int getMaxTile() const { return maxTile; }
  virtual void setMaxTile(int value) { maxTile = value; }
  virtual int getMaxTurn() const { return maxTurn; }
  virtual void setMaxTurn(int value) { maxTurn = value; }

  // Goal i's kind and count; -1 when the level has no goal i.
  int getVConditionsColor(int i) const;
  int getVConditionsNum(int i) const;
  // A negative value removes an existing goal i; otherwise it overwrites goal
  // i, or is appended when goal i does not exist.
  void setVConditionsColor(int i, int value);
  void setVConditionsNum(int i, int value);

  bool getMoonExit(int cell) const;
  void setMoonExit(int cell, bool on);

  // The cell a piece in `cell` can drop into through a warp, -1 none.
  int getWarp(int cell) const;
  void setWarp(int cell, int target);
  void deleteWarp(int cell) { setWarp(cell, -1); }
  // Whether any cell's warp leads into `cell`.
  bool isWarpExit(int cell) const;

  // Stop bars: per cell four parts "up_right_down_left", "1" a bar.
  void setStopBar(int cell, MovePosition side, bool on);
  bool isVisibleStopBar(int cell, MovePosition side) const;
  std::string getStopBar(int cell) const;
  // True when no stop bar lies between a and b (also when they do not touch).
  bool canMoveStopBar(int a, int b) const;

  // Orients a stop-bar sprite for one side of a cell (the view's sprite type:
  // anything with setFlippedX, setFlippedY and setRotation).
  template <typename Sprite>
  static void setRotate(Sprite* sprite, MovePosition side) {
    if (!sprite) return;
    switch (side) {
      case MovePositionUp:
        sprite->setFlippedY(false);
        sprite->setFlippedX(false);
        sprite->setRotation(90);
        break;
      case MovePositionDown:
        sprite->setFlippedY(false);
        sprite->setFlippedX(true);
        sprite->setRotation(90);
        break;
      case MovePositionLeft:
        sprite->setFlippedY(false);
        sprite->setFlippedX(false);
        sprite->setRotation(0);
        break;
      case MovePositionRight:
        sprite->setFlippedY(false);
        sprite->setFlippedX(true);
        sprite->setRotation(0);
        break;
      default:
        break;
    }
  }

  std::vector<int> getDisabledFrames(int level) const { return {}; }

 private:
  FrameManager();
  ~FrameManager() = default;
  FrameManager(const FrameManager&) = delete;
  FrameManager& operator=(const FrameManager&) = delete;

  void countStageFiles();
  bool writeRows(const std::string& path);
  static constexpr uint8_t sideBit(MovePosition side) {
    return side >= MovePositionUp && side <= MovePositionRight ? static_cast<uint8_t>(1u << side) : 0;
  }
  static uint8_t sidesOf(const std::string& bars);

  sqlite3* database = nullptr;  // open only inside load and save
  std::vector<int> vConditionsColor;
  std::vector<int> vConditionsNum;
  std::vector<bool> moonExits;
  std::vector<std::string> stopBars;
  // The sides of each cell that carry a bar, read from `stopBars`: the
  // swap test and the hint search ask for them thousands of times a move.
  std::vector<uint8_t> barSides;
  int maxTile = 3;
  int maxTurn = 20;
  std::vector<BlockStruct> blocks;
  int maxStageFile = 0;
  std::array<int, kCells> warps;
};
