#pragma once
// FrameEdit: the level editor's board. One level as a 9 x 9 board of cell
// buttons; a tapped cell is selected and its content steps through a fixed
// palette of 25 values with the two arrows. The copy button pastes the last
// value chosen, the overlay tools put chain, frozen or jelly on a piece, the
// moon-exit tool marks a cell (while the second goal is the moon piece), the
// stop-bar tool sets a bar on the chosen side. The level-wide settings
// (colour count, turns, goals, warps) have their own buttons and windows.
//
//   Director::getInstance()->replaceScene(FrameEdit::create(area));  // -1: a new level
//
// The cells are edited in `blocks`; everything else goes straight into the
// level store, which the save-and-back button writes to the editor level
// file before returning to the stage list. Numbers typed in the windows are
// checked (EditorNumber) before they reach the store: a refused one shows a
// message in the window, which stays open. Engine thread only.

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/BlockStruct.h"
#include "board/MovePosition.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"

namespace engine {
class Sprite;
}

class Modal;

class FrameEdit : public engine::Scene, public engine::ui::EditBoxDelegate {
 public:
  static constexpr int kTagCellButton = 207;  // + cell
  static constexpr int kTagPiece = 811;       // + cell
  static constexpr int kTagMoonExit = 2425;   // + cell
  static constexpr int kTagWarp = 2626;       // + source cell
  static constexpr int kTagSelection = 3433;
  static constexpr int kTagMaxTile = 3487;
  static constexpr int kTagLevelButton = 3916;  // copy, goals and warps buttons
  static constexpr int kTagWindow = 8356;
  static constexpr int kTagOverlay = 2;  // on the piece sprite
  static constexpr int kCells = 81;
  static constexpr const char* kMessageName = "message";

  // The palette, as (color, type) pairs with stage 0.
  static constexpr std::array<std::pair<int, int>, 25> kPalette = {{
      {0, 0},   {1, 0},   {2, 0},   {3, 0},   {4, 0},   {5, 0},   {7, 0},   {8, 0},  {0, -1},
      {-1, 0},  {9, 0},   {90, 0},  {10, 0},  {11, 0},  {20, 0},  {30, 0},  {50, 0}, {63, 0},
      {101, 0}, {102, 0}, {103, 0}, {111, 0}, {112, 0}, {121, 0}, {122, 0},
  }};
  // Goal kinds: goal 0 takes the first six, goal 1 all of them.
  static constexpr std::array<int, 12> kConditionKinds = {0, 1, 2, 3, 4, 5, 7, 9, 90, 101, 111, 121};

  static FrameEdit* create(int area);
  // The scene save-and-back goes to; the stage list installs its creator
  // when its code is linked in (it creates the editors, so the editor
  // cannot name it without an include circle).
  static void setStageListRoute(std::function<engine::Scene*()> creator);
  bool init() override;
  void onEnter() override;

  // ---- Board and cell tools ------------------------------------------------
  void showFrame();
  void showBtn();
  void showCopyBtn();
  void showChainBtn();
  void showMoonExitBtn();
  void autoDeployMoonExit();
  void showMoonExit(BlockStruct cell);
  void showStopBarBtn();
  void rotateStopBarBtn();
  void showStopBar(BlockStruct cell);
  void showChain(BlockStruct cell, engine::Sprite* piece);
  std::vector<BlockStruct> getRandBlocks(int n);
  // Writes the level into its editor level file; false (logged) when the
  // file could not be written.
  bool save();

  // The taps, as the buttons run them.
  void selectGrid(int grid);
  void nextBlock();
  void prevBlock();
  void copyBlock();
  // Overlay type 1 chain, 2 frozen, 3 jelly.
  void tapChain(int overlay);
  void tapMoonExit();
  void tapStopBar();
  void rotateStopBar();
  void randomFill();
  void saveAndBack();

  // ---- Level-wide settings ------------------------------------------------
  void showMaxTileBtn();
  void tapMaxTile();
  void showVConditionsBtn();
  void showWarpBtn();
  void showVConditionsWindow();
  void showVConditionsInputs(engine::Node* layer);
  void showWarpWindow();
  void showWarpInputs(engine::Node* layer, bool withBlankRow);
  // Stores the warp rows; false (and the message shown) when a row is
  // refused, and then nothing is stored.
  bool saveWarp(engine::Node* layer);
  void showWarp();
  // The window's taps.
  void tapConditionAdd(int i);
  void tapConditionKind(int i);
  void tapConditionDelete();
  // False (message shown, window open) when a typed number is refused.
  bool tapConditionsOk();
  void tapWarpAdd();
  void tapWarpDelete(int row);
  bool tapWarpOk();

  // ---- State --------------------------------------------------------------
  int getArea() const { return area; }
  int getSelectedGrid() const { return selectedGrid; }
  MovePosition getStopBarPosition() const { return stopBarPosition; }
  BlockStruct getCurrentBlock() const { return currentBlock; }
  const std::vector<BlockStruct>& getEditedBlocks() const { return blocks; }
  // The open settings window's content layer, or null.
  engine::Node* windowLayer() const;

  // EditBoxDelegate: nothing to do on any of them.
  void editBoxEditingDidBegin(engine::ui::EditBox*) override {}
  void editBoxEditingDidEnd(engine::ui::EditBox*) override {}
  void editBoxTextChanged(engine::ui::EditBox*, const std::string&) override {}
  void editBoxReturn(engine::ui::EditBox*) override {}

  // The piece picture for a cell; "" for an empty cell (no piece sprite).
  static std::string piecePicture(int color, int type);
  // The palette's next and previous values for (color, type).
  static std::pair<int, int> nextInPalette(std::pair<int, int> current);
  static std::pair<int, int> prevInPalette(std::pair<int, int> current);

 private:
  BlockStruct* findBlock(int grid);
  engine::Vec2 cellPosition(int grid);
  void updatePiece(int grid, BlockStruct value);
  void addPieceSprite(int grid, const std::string& picture);
  void addMenuButton(engine::Node* normal, const engine::Vec2& at, const std::string& name,
                     std::function<void()> onTap, engine::Node* parent = nullptr);
  void addTitleButton(engine::Node* parent, const std::string& title, const engine::Color3B& colour,
                      float size, const engine::Vec2& at, int tag, const std::string& name,
                      std::function<void()> onTap);
  engine::ui::EditBox* addEditBox(engine::Node* layer, const std::string& text, const engine::Vec2& at,
                                  const std::string& name, int maxLength);
  Modal* openWindow();
  void showMessage(engine::Node* layer, const std::string& text);

  MovePosition stopBarPosition = MovePositionUp;
  BlockStruct currentBlock{0, 0, 0, 0};
  int area = -1;
  int selectedGrid = -1;
  std::vector<BlockStruct> blocks;
  bool built = false;  // the board is built on the first entry only
};
