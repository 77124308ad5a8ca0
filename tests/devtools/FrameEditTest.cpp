// The level editor's board: a new level, the palette arrows, the overlay,
// moon-exit and stop-bar tools, copy and random fill; the settings windows
// (colours, turns, goals, warps) with the typed numbers they refuse; and a
// level made from NEW through every tool, saved, reloaded by the level store
// and played.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "LevelEditorFixture.h"
#include "board/BlocksManager.h"
#include "devtools/EditorNumber.h"
#include "engine/base/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "play/Puzzle.h"
#include "ui/Modal.h"

namespace {

namespace fs = std::filesystem;
using editortest::LevelEditorTest;

// Operates the editor scene through its buttons and text boxes, then checks three places: the
// edited cells held by the editor, the nodes it draws, and the FrameManager singleton that holds
// goals, turns, colour count, warps, moon exits and stop bars. The helpers select a cell, step its
// value, open a settings window, type and confirm. Cell tools need a selected cell, and typed
// settings reach the store only through a window's OK. Tests that check persistence save first and
// then reopen the level or destroy the store, so that values come from the file.
class FrameEditTest : public LevelEditorTest {
 protected:
  // A level file n from `cells` (the rest kind 0) with the given goals.
  static void writeCells(int n, const std::vector<BlockStruct>& cells,
                         std::vector<std::pair<int, int>> goals) {
    FrameManager* store = FrameManager::getInstance();
    // Clears what an earlier level left in the singleton, so that the file holds just the cells
    // and goals given here.
    store->resetLevel();
    std::vector<BlockStruct> all;
    for (int g = 0; g < 81; ++g) all.push_back(BlockStruct{g, 0, 0, 0});
    // Cells are placed by their own grid number, so a caller may list a few in any order, and the
    // later of two entries for one cell wins. The grid must lie in 0 to 80, as it is used directly
    // as an index.
    for (const BlockStruct& c : cells) all[c.grid] = c;
    store->setBlocks(all);
    // The position in the list is the goal row: the first pair fills row 0 and the second row 1.
    // In each pair the kind comes first and the count second.
    for (size_t i = 0; i < goals.size(); ++i) {
      store->setVConditionsColor(static_cast<int>(i), goals[i].first);
      store->setVConditionsNum(static_cast<int>(i), goals[i].second);
    }
    ASSERT_TRUE(store->save(n));
    // With the singleton gone, the editor opened next has to load the level from the file.
    FrameManager::destroyInstance();
  }

  // Null for an empty cell, which has no sprite. The tag is a base plus the cell number, so piece
  // and button of one cell are found separately.
  engine::Node* piece(FrameEdit* editor, int g) { return editor->getChildByTag(FrameEdit::kTagPiece + g); }
  engine::Node* cellButton(FrameEdit* editor, int g) {
    return editor->getChildByTag(FrameEdit::kTagCellButton + g);
  }

  // Taps the cell's button instead of calling selectGrid, so the route from touch to selection is
  // covered too. The tools that the other helpers tap appear only after this.
  void select(FrameEdit* editor, int g) {
    driver_->tap(cellButton(editor, g));
    driver_->tick();
    ASSERT_EQ(editor->getSelectedGrid(), g);
  }

  // Searches by grid number and so does not depend on the order of the edited cells. A missing
  // cell yields a default BlockStruct, which the comparisons then have to expose.
  BlockStruct cell(FrameEdit* editor, int g) {
    for (const BlockStruct& c : editor->getEditedBlocks())
      if (c.grid == g) return c;
    return BlockStruct{};
  }

  // Steps the selected cell with the arrows until it holds (color, type).
  void stepTo(FrameEdit* editor, int color, int type) {
    // The value is compared before each tap, so a cell that already matches takes none. Thirty
    // rounds are more than one lap of the 25 palette entries. The cell must carry no overlay,
    // because btn1 is absent while one is on.
    for (int i = 0; i < 30; ++i) {
      const BlockStruct c = cell(editor, editor->getSelectedGrid());
      if (c.color == color && c.type == type) return;
      tapMenu("btn1", editor);
    }
    FAIL() << "never reached " << color << "," << type;
  }

  // Null once no settings window is open, which is how the tests tell an accepted OK from a
  // refused one.
  engine::Node* window(FrameEdit* editor) { return editor->windowLayer(); }

  // Opens a settings window by its button and lets it pop in.
  engine::Node* openWindow(FrameEdit* editor, const std::string& button) {
    tapNamed(button, editor);
    driver_->advance(0.3);
    engine::Node* layer = window(editor);
    // A fatal assertion needs a function that returns void, so a missing window is only recorded
    // here and callers get null.
    EXPECT_NE(layer, nullptr) << button;
    return layer;
  }

  engine::ui::EditBox* box(engine::Node* layer, const std::string& name) {
    // Gives null for a missing layer, a missing child or a child of another type, so callers can
    // use it to check presence.
    return dynamic_cast<engine::ui::EditBox*>(layer ? layer->getChildByName(name) : nullptr);
  }

  // Types into a box as a developer does: tap it, clear it, type, return.
  void typeInto(engine::Node* layer, const std::string& name, const std::string& text) {
    engine::ui::EditBox* b = box(layer, name);
    ASSERT_NE(b, nullptr) << name;
    driver_->tap(b);
    driver_->tick();
    ASSERT_TRUE(b->isEditing()) << name;
    // The boxes start out empty or with two digits in these tests, so four presses clear them
    // before the new text goes in.
    for (int i = 0; i < 4; ++i) driver_->pressBackspace();
    driver_->typeText(text);
    driver_->pressReturn();
    driver_->tick();
    // Confirms that the box took the text unchanged, so a later failure is not blamed on a dropped
    // character.
    EXPECT_EQ(b->getText(), text) << name;
  }

  // The window's OK, then time for it to close (or not).
  void tapOk(FrameEdit* editor) {
    engine::Node* layer = window(editor);
    // The wait covers the closing of an accepted window. A refused one is still there afterwards,
    // and the caller decides which outcome is right.
    ASSERT_NE(layer, nullptr);
    tapNamed("rbutton", layer);
    driver_->advance(0.6);
  }

  // Counts all matches, since getChildByTag returns one node only. It shows both ends of a warp,
  // which share a tag, and also controls that pile up when redrawn.
  int nodesWithTag(FrameEdit* editor, int tag) {
    int n = 0;
    for (engine::Node* child : editor->getChildren())
      if (child->getTag() == tag) ++n;
    return n;
  }
};

// ---------------------------------------------------------------- board

TEST_F(FrameEditTest, ANewLevelOpensWithPlaceholdersAndTheDefaults) {
  // Number 1 is taken, so NEW has to open stage 2.
  writeLevel(1);
  openList();
  tapMenu("new");
  auto* editor = dynamic_cast<FrameEdit*>(driver_->runningScene());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->getArea(), 2);
  EXPECT_EQ(labelUnder("title", editor), "stage 2");
  ASSERT_EQ(editor->getEditedBlocks().size(), 81u);
  for (int g = 0; g < 81; ++g) {
    // Kind 8 is the placeholder that a new board is filled with and that random fill later
    // replaces.
    EXPECT_EQ(cell(editor, g), (BlockStruct{g, 8, 0, 0})) << g;
    EXPECT_TRUE(shows(piece(editor, g), "bean_08.png")) << g;
  }
  FrameManager* store = FrameManager::getInstance();
  // Goal row 0 starts as 10 of kind 0, while kind -1 marks row 1 as unused.
  EXPECT_EQ(store->getVConditionsColor(0), 0);
  EXPECT_EQ(store->getVConditionsNum(0), 10);
  EXPECT_EQ(store->getVConditionsColor(1), -1);
  EXPECT_EQ(store->getMaxTile(), 3);
  EXPECT_EQ(store->getMaxTurn(), 20);
  EXPECT_EQ(driver_->findByNameAs<engine::ui::Button>("max_tile_btn", editor)->getTitleText(), "湧き 3 種類");
  // Nothing selected: no cell tools yet.
  for (const char* name : {"btn1", "btn2", "chain0", "moonexit", "stopbar", "rotateStopBarBtn"})
    EXPECT_EQ(editor->getChildByName(name), nullptr) << name;
  EXPECT_EQ(editor->getChildByTag(FrameEdit::kTagSelection), nullptr);
}

TEST_F(FrameEditTest, ThePaletteStepsInItsOrderAndWraps) {
  using P = std::pair<int, int>;
  // Each pair is colour and type. The order has gaps, such as 5 to 7 and 63 to 101, and wraps from
  // 122 to 0. The last four rows start from values outside the palette: stepping forward from them
  // gives the hole (0, -1) and stepping back gives the last entry (122, 0).
  const struct {
    P from, next, prev;
  } cases[] = {
      {{8, 0}, {0, -1}, {7, 0}},     {{0, -1}, {-1, 0}, {8, 0}},    {{-1, 0}, {9, 0}, {0, -1}},
      {{122, 0}, {0, 0}, {121, 0}},  {{0, 0}, {1, 0}, {122, 0}},    {{5, 0}, {7, 0}, {4, 0}},
      {{63, 0}, {101, 0}, {50, 0}},  {{6, 0}, {0, -1}, {122, 0}},   {{12, 0}, {0, -1}, {122, 0}},
      {{104, 0}, {0, -1}, {122, 0}}, {{-1, -1}, {0, -1}, {122, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.first) + "," + std::to_string(c.from.second));
    EXPECT_EQ(FrameEdit::nextInPalette(c.from), c.next);
    EXPECT_EQ(FrameEdit::prevInPalette(c.from), c.prev);
  }

  // On the board: placeholder -> hole -> empty (no sprite) -> collectible.
  FrameEdit* editor = openEditor(-1);
  select(editor, 40);
  tapMenu("btn1", editor);
  EXPECT_EQ(cell(editor, 40), (BlockStruct{40, 0, -1, 0}));
  EXPECT_TRUE(shows(piece(editor, 40), "x.png"));
  tapMenu("btn1", editor);
  // Colour -1 has no picture, so the sprite node must be gone altogether, not merely hidden.
  EXPECT_EQ(piece(editor, 40), nullptr);
  tapMenu("btn1", editor);
  EXPECT_TRUE(shows(piece(editor, 40), "bean_09.png"));
  // Two steps back from kind 9 pass the empty cell and end at the hole.
  tapMenu("btn2", editor);
  tapMenu("btn2", editor);
  EXPECT_TRUE(shows(piece(editor, 40), "x.png"));
  EXPECT_EQ(editor->getCurrentBlock(), (BlockStruct{40, 0, -1, 0}));
  // The special pieces show their own picture.
  stepTo(editor, 20, 0);
  EXPECT_TRUE(shows(piece(editor, 40), "piece_special_20_i_0.png"));
}

TEST_F(FrameEditTest, OverlayToolsCycleAndHideThePaletteWhileOn) {
  // Cell 10 is a plain coloured piece. Cells 11, 12 and 13 are a hole, an empty cell and a kind
  // 101 piece, the three cases that take no overlay.
  writeCells(1, {{10, 2, 0, 0}, {11, 0, -1, 0}, {12, -1, 0, 0}, {13, 101, 0, 0}}, {{0, 10}});
  FrameEdit* editor = openEditor(1);
  select(editor, 10);
  const char* chains[] = {"on_chain_1.png", "on_chain_2.png"};
  for (const char* frame : chains) {
    // A chain has two stages and the third press removes it, which brings the palette arrows back.
    tapMenu("chain0", editor);
    EXPECT_TRUE(shows(piece(editor, 10)->getChildByTag(FrameEdit::kTagOverlay), frame)) << frame;
    EXPECT_EQ(editor->getChildByName("btn1"), nullptr) << "no palette while an overlay is on";
  }
  tapMenu("chain0", editor);
  EXPECT_EQ(piece(editor, 10)->getChildByTag(FrameEdit::kTagOverlay), nullptr);
  EXPECT_EQ(cell(editor, 10), (BlockStruct{10, 2, 0, 0}));
  EXPECT_NE(editor->getChildByName("btn1"), nullptr);

  for (int press = 1; press <= 3; ++press) {
    tapMenu("chain2", editor);
    // Type 3 is the jelly and the stage equals the number of presses. The fourth press resets both
    // to 0, so no type is left with stage 0.
    EXPECT_EQ(cell(editor, 10), (BlockStruct{10, 2, 3, press}));
  }
  EXPECT_TRUE(shows(piece(editor, 10)->getChildByTag(FrameEdit::kTagOverlay), "on_jelly_3.png"));
  tapMenu("chain2", editor);
  EXPECT_EQ(cell(editor, 10), (BlockStruct{10, 2, 0, 0})) << "jelly takes four presses";
  // The three tools store types 1, 2 and 3, so chain1 gives type 2 with stage 1.
  tapMenu("chain1", editor);
  EXPECT_EQ(cell(editor, 10), (BlockStruct{10, 2, 2, 1}));
  EXPECT_TRUE(shows(piece(editor, 10)->getChildByTag(FrameEdit::kTagOverlay), "on_frozen_1.png"));

  for (int g : {11, 12, 13}) {
    select(editor, g);
    for (const char* tool : {"chain0", "chain1", "chain2"})
      EXPECT_EQ(editor->getChildByName(tool), nullptr) << g << " " << tool;
    // Called directly because the button is missing: the method itself must also refuse these
    // cells.
    editor->tapChain(1);
    EXPECT_EQ(cell(editor, g).stage, 0) << g;
  }
}

TEST_F(FrameEditTest, CopyWritesTheLastChosenValueAndDropsTheOverlay) {
  // Cell 20 begins with a stage 2 chain, so the copy has an overlay to remove.
  writeCells(1, {{20, 1, 1, 2}}, {{0, 10}});
  FrameEdit* editor = openEditor(1);
  // Before any palette step the copy writes kind 0.
  select(editor, 21);
  tapNamed("copy_btn", editor);
  EXPECT_EQ(cell(editor, 21), (BlockStruct{21, 0, 0, 0}));
  select(editor, 22);
  // The arrows set the remembered value while cell 22 is selected. Selecting cell 20 must not
  // replace it with that cell's own kind 1.
  stepTo(editor, 20, 0);
  select(editor, 20);
  tapNamed("copy_btn", editor);
  // The first 20 is the cell and the second the kind; type and stage fall to 0, so the chain is
  // gone.
  EXPECT_EQ(cell(editor, 20), (BlockStruct{20, 20, 0, 0}));
  EXPECT_TRUE(shows(piece(editor, 20), "piece_special_20_i_0.png"));
  EXPECT_EQ(piece(editor, 20)->getChildByTag(FrameEdit::kTagOverlay), nullptr);
}

TEST_F(FrameEditTest, MoonExitsFollowTheSecondGoalAndStaySavedUnseen) {
  // Kind 90 in the second goal is what makes the editor offer the moonexit tool.
  writeCells(1, {{30, 0, -1, 0}}, {{0, 10}, {90, 3}});
  FrameEdit* editor = openEditor(1);
  select(editor, 30);
  ASSERT_NE(editor->getChildByName("moonexit"), nullptr);
  // The tool is offered on a hole as well, but pressing it there must store nothing.
  tapMenu("moonexit", editor);
  EXPECT_FALSE(FrameManager::getInstance()->getMoonExit(30)) << "a hole has no moon exit";
  select(editor, 31);
  tapMenu("moonexit", editor);
  EXPECT_TRUE(FrameManager::getInstance()->getMoonExit(31));
  engine::Node* marker = editor->getChildByTag(FrameEdit::kTagMoonExit + 31);
  ASSERT_NE(marker, nullptr);
  // The marker hangs 75 points below the cell's button.
  EXPECT_EQ(marker->getPosition(), cellButton(editor, 31)->getPosition() - engine::Vec2(0, 75));
  tapMenu("moonexit", editor);
  EXPECT_EQ(editor->getChildByTag(FrameEdit::kTagMoonExit + 31), nullptr);
  // After on and off, this third press leaves the exit on, so the save has something to write.
  tapMenu("moonexit", editor);
  tapMenu("save", editor);
  ASSERT_NE(dynamic_cast<FrameEditSelect*>(driver_->runningScene()), nullptr);

  editor = openEditor(1);
  EXPECT_TRUE(FrameManager::getInstance()->getMoonExit(31));
  EXPECT_EQ(editor->getChildByTag(FrameEdit::kTagMoonExit + 31), nullptr) << "not drawn until toggled";

  // Without the moon goal the tool is not offered.
  writeCells(2, {}, {{0, 10}});
  editor = openEditor(2);
  select(editor, 31);
  EXPECT_EQ(editor->getChildByName("moonexit"), nullptr);
}

TEST_F(FrameEditTest, StopBarSidesCycleAndABarIsSavedOnItsSide) {
  writeCells(1, {}, {{0, 10}});
  FrameEdit* editor = openEditor(1);
  select(editor, 40);
  // The first press gives right, and the fifth comes back to it after a full circle.
  const MovePosition cycle[] = {MovePositionRight, MovePositionDown, MovePositionLeft, MovePositionUp,
                                MovePositionRight};
  for (MovePosition side : cycle) {
    tapMenu("rotateStopBarBtn", editor);
    EXPECT_EQ(editor->getStopBarPosition(), side);
  }
  tapMenu("stopbar", editor);
  // The number in the node name stands for the side: 4 is right and 2 is down.
  EXPECT_NE(cellButton(editor, 40)->getChildByName("stopbar_4"), nullptr);
  EXPECT_TRUE(FrameManager::getInstance()->isVisibleStopBar(40, MovePositionRight));
  // A second bar, then taken off again.
  tapMenu("rotateStopBarBtn", editor);
  tapMenu("stopbar", editor);
  tapMenu("stopbar", editor);
  // The same tool puts a bar on and takes it off, acting only on the side currently chosen. The
  // bar on the right is left for the save.
  EXPECT_FALSE(FrameManager::getInstance()->isVisibleStopBar(40, MovePositionDown));
  tapMenu("save", editor);

  editor = openEditor(1);
  EXPECT_NE(cellButton(editor, 40)->getChildByName("stopbar_4"), nullptr);
  EXPECT_EQ(cellButton(editor, 40)->getChildByName("stopbar_2"), nullptr);
  // The second field is the right side and the third is down, so only the bar on the right was
  // written.
  EXPECT_EQ(FrameManager::getInstance()->getStopBar(40), "0_1_0_0");
}

TEST_F(FrameEditTest, RandomFillChangesOnlyThePlaceholders) {
  std::vector<BlockStruct> cells;
  // Odd cells get the placeholder and even cells kind 101, so the loop below can tell by parity
  // which cells may change.
  for (int g = 0; g < 81; ++g) cells.push_back(BlockStruct{g, g % 2 ? 8 : 101, 0, 0});
  // A placeholder under a chain: its kind should be filled in while the overlay remains.
  cells[3] = {3, 8, 1, 1};
  writeCells(1, cells, {{0, 10}});
  FrameEdit* editor = openEditor(1);
  tapMenu("random", editor);
  bool aboveThree = false;
  for (int g = 0; g < 81; ++g) {
    const BlockStruct c = cell(editor, g);
    if (g % 2 == 0) {
      EXPECT_EQ(c.color, 101) << g;
      continue;
    }
    EXPECT_GE(c.color, 0) << g;
    EXPECT_LE(c.color, 5) << g;
    // The level's colour count is 3, which would allow kinds 0 to 2. A kind of 3 or more among the
    // 40 placeholders shows that the fill does not follow that count.
    aboveThree = aboveThree || c.color >= 3;
    EXPECT_TRUE(shows(piece(editor, g), "bean_0" + std::to_string(c.color) + ".png")) << g;
  }
  EXPECT_TRUE(aboveThree) << "kinds 0-5 whatever the colour count";
  EXPECT_EQ(cell(editor, 3).stage, 1) << "overlays stay";
}

// A file the level store cannot read opens as a board of kind 0 with every
// cell's entry; saving onto it fails, and the editor says so and stays,
// rather than going back as if the level were saved.
TEST_F(FrameEditTest, AFailedSaveKeepsTheBoardOpenAndTheFileAsItWas) {
  { std::ofstream(levelPath(1), std::ios::binary) << "not a level database, just some bytes"; }
  // Read before the editor opens, so the last check covers opening and editing as well as the
  // failed save.
  const std::string before = fileBytes(levelPath(1));
  engine::LogCapture log;
  FrameEdit* editor = openEditor(1);
  ASSERT_EQ(editor->getEditedBlocks().size(), 81u);
  select(editor, 4);
  tapMenu("btn1", editor);
  // The edit succeeds, with kind 0 stepping to 1, so the failure that follows belongs to the save
  // alone.
  EXPECT_EQ(cell(editor, 4), (BlockStruct{4, 1, 0, 0}));
  tapMenu("save", editor);
  // The running scene must be the same editor object, which means the unsaved board is still at
  // hand.
  EXPECT_EQ(driver_->runningScene(), editor);
  EXPECT_NE(editor->getChildByName(FrameEdit::kMessageName), nullptr);
  EXPECT_TRUE(log.contains("stage 1 could not be saved"));
  EXPECT_EQ(fileBytes(levelPath(1)), before);
}

// ---------------------------------------------------------------- settings

TEST_F(FrameEditTest, TheColourCountCyclesFromThreeToSeven) {
  FrameEdit* editor = openEditor(-1);
  for (int expected : {4, 5, 6, 7, 3}) {
    tapNamed("max_tile_btn", editor);
    EXPECT_EQ(FrameManager::getInstance()->getMaxTile(), expected);
    EXPECT_EQ(driver_->findByNameAs<engine::ui::Button>("max_tile_btn", editor)->getTitleText(),
              "湧き " + std::to_string(expected) + " 種類");
    // The title changes with every press, so the count makes sure that a new button replaces the
    // old one and does not cover it.
    EXPECT_EQ(nodesWithTag(editor, FrameEdit::kTagMaxTile), 1);
  }
}

TEST_F(FrameEditTest, GoalRowsAddCycleAndDelete) {
  FrameEdit* editor = openEditor(-1);
  engine::Node* layer = openWindow(editor, "vconditions_btn");
  ASSERT_NE(layer, nullptr);
  // The box "edit" holds the turns, while "edit_0" and "edit_1" hold the counts of the goal rows.
  EXPECT_EQ(box(layer, "edit")->getText(), "20");
  EXPECT_EQ(box(layer, "edit_0")->getText(), "10");
  EXPECT_NE(layer->getChildByName("menu_0"), nullptr);
  EXPECT_NE(layer->getChildByName("add_btn_1"), nullptr);
  EXPECT_EQ(layer->getChildByName("edit_1"), nullptr);

  // Row 0 offers kinds 0 to 5 only and comes back to 0 on the sixth tap.
  for (int kind : {1, 2, 3, 4, 5, 0}) {
    tapMenu("menu_0", layer);
    EXPECT_EQ(FrameManager::getInstance()->getVConditionsColor(0), kind);
  }
  tapNamed("add_btn_1", layer);
  EXPECT_EQ(FrameManager::getInstance()->getVConditionsColor(1), 0);
  EXPECT_EQ(box(layer, "edit_1")->getText(), "10");
  // Row 1 has a longer cycle of twelve kinds. Kind 90 comes on the eighth tap from 0, a number
  // other tests rely on.
  for (int kind : {1, 2, 3, 4, 5, 7, 9, 90, 101, 111, 121, 0}) {
    tapMenu("menu_1", layer);
    EXPECT_EQ(FrameManager::getInstance()->getVConditionsColor(1), kind);
  }
  // A count typed and then lost to a rebuild by a kind tap.
  typeInto(layer, "edit_0", "25");
  tapMenu("menu_1", layer);
  // The rebuilt box is filled with the stored 10, as the typed 25 had not been confirmed with OK.
  EXPECT_EQ(box(layer, "edit_0")->getText(), "10");

  tapNamed("add_btn_1", layer);  // row 1's delete button
  EXPECT_EQ(FrameManager::getInstance()->getVConditionsColor(1), -1);
  EXPECT_EQ(layer->getChildByName("edit_1"), nullptr);
  tapOk(editor);
  EXPECT_EQ(window(editor), nullptr);
  // Deleting a goal row clears its count along with its kind, and the reload below expects both to
  // be -1 in the file too.
  EXPECT_EQ(FrameManager::getInstance()->getVConditionsNum(1), -1);
  tapMenu("save", editor);
  FrameManager::destroyInstance();
  FrameManager::getInstance()->load(levelPath(1), false);
  EXPECT_EQ(FrameManager::getInstance()->getVConditionsColor(1), -1);
  EXPECT_EQ(FrameManager::getInstance()->getVConditionsNum(1), -1);
}

TEST_F(FrameEditTest, AMoonGoalInRowZeroStaysAndRowOneShowsTheMoonTool) {
  writeCells(1, {}, {{90, 5}});
  FrameEdit* editor = openEditor(1);
  select(editor, 12);
  // Kind 90 in row 0 does not count for the tool; it has to be in row 1.
  EXPECT_EQ(editor->getChildByName("moonexit"), nullptr);
  engine::Node* layer = openWindow(editor, "vconditions_btn");
  tapMenu("menu_0", layer);
  EXPECT_EQ(FrameManager::getInstance()->getVConditionsColor(0), 90) << "90 is not among row 0's kinds";
  tapNamed("add_btn_1", layer);
  // A new row starts at kind 0, and eight taps bring it to 90.
  for (int i = 0; i < 8; ++i) tapMenu("menu_1", layer);
  ASSERT_EQ(FrameManager::getInstance()->getVConditionsColor(1), 90);
  tapOk(editor);
  // Cell 12 is still selected, so the tools must be rebuilt when the window is accepted, without a
  // new tap on the cell.
  EXPECT_NE(editor->getChildByName("moonexit"), nullptr) << "shown at once";
  layer = openWindow(editor, "vconditions_btn");
  // One more tap moves the kind from 90 to 101, which takes the tool away again.
  tapMenu("menu_1", layer);
  tapOk(editor);
  EXPECT_EQ(editor->getChildByName("moonexit"), nullptr);
}

TEST_F(FrameEditTest, WarpRowsListDeleteAndTheLaterRowWins) {
  FrameEdit* editor = openEditor(-1);
  engine::Node* layer = openWindow(editor, "warp_btn");
  tapNamed("add_btn", layer);
  // In a warp row, edit_ is the cell the warp leaves and edit2_ the cell it leads to.
  typeInto(layer, "edit_0", "10");
  typeInto(layer, "edit2_0", "70");
  tapOk(editor);
  EXPECT_EQ(FrameManager::getInstance()->getWarp(10), 70);
  // A warp draws two markers, one at each end, and both carry the tag of the starting cell. They
  // are children in the order start, end.
  ASSERT_EQ(nodesWithTag(editor, FrameEdit::kTagWarp + 10), 2);
  std::vector<engine::Vec2> at;
  for (engine::Node* child : editor->getChildren())
    if (child->getTag() == FrameEdit::kTagWarp + 10) at.push_back(child->getPosition());
  EXPECT_EQ(at[0], cellButton(editor, 10)->getPosition());
  EXPECT_EQ(at[1], cellButton(editor, 70)->getPosition());

  layer = openWindow(editor, "warp_btn");
  EXPECT_EQ(box(layer, "edit_0")->getText(), "10");
  EXPECT_EQ(box(layer, "edit2_0")->getText(), "70");
  tapNamed("del_0", layer);
  EXPECT_EQ(layer->getChildByName("edit_0"), nullptr);
  // An empty blank row stores nothing.
  tapNamed("add_btn", layer);
  tapOk(editor);
  // OK rewrites the warps from the rows shown, so the deleted 10 to 70 is gone from the store.
  for (int g = 0; g < 81; ++g) EXPECT_EQ(FrameManager::getInstance()->getWarp(g), -1) << g;
  EXPECT_EQ(nodesWithTag(editor, FrameEdit::kTagWarp + 10), 0);

  layer = openWindow(editor, "warp_btn");
  tapNamed("add_btn", layer);
  typeInto(layer, "edit_0", "5");
  typeInto(layer, "edit2_0", "20");
  tapNamed("add_btn", layer);
  typeInto(layer, "edit_1", "5");
  typeInto(layer, "edit2_1", "30");
  tapOk(editor);
  // Both rows start at cell 5. They are stored in row order, so 30 replaces 20, and only one pair
  // of markers may remain.
  EXPECT_EQ(FrameManager::getInstance()->getWarp(5), 30);
  EXPECT_EQ(nodesWithTag(editor, FrameEdit::kTagWarp + 5), 2);
}

// Typed numbers are checked before the level store sees them: a refused
// one shows a message, writes a log line, keeps the window open and leaves
// the store as it was.
TEST_F(FrameEditTest, TypedNumbersOutOfRangeAreRefused) {
  {
    // Reading takes the leading number and ignores what follows, so "12abc" gives 12. The valid
    // cells are 0 to 80, and text without a leading number is refused.
    const struct {
      std::string text;
      bool ok;
      int value;
    } cells[] = {{"0", true, 0},    {"80", true, 80},  {"12abc", true, 12},
                 {"-1", false, -1}, {"81", false, 81}, {"99999999999", false, 0},
                 {"abc", false, 0}, {"", false, 0},    {"+7", true, 7}};
    for (const auto& c : cells) {
      SCOPED_TRACE("\"" + c.text + "\"");
      const EditorNumber::Reading r = EditorNumber::readCell(c.text, "cell");
      EXPECT_EQ(r.ok, c.ok);
      // The value is compared for accepted texts and for refused ones with a number listed, such
      // as 81. A refused row with 0 makes no claim about the value.
      if (c.ok || c.value != 0) EXPECT_EQ(r.value, c.value);
      EXPECT_EQ(r.message.empty(), c.ok);
    }
    // Numbers too large for an int stop at its limits instead of wrapping. The lowest int is
    // written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(EditorNumber::leadingNumber("99999999999"), 2147483647);
    EXPECT_EQ(EditorNumber::leadingNumber("-99999999999"), -2147483647 - 1);
  }

  const struct {
    std::string from, to;
    bool accepted;
    int storedFrom, storedTo;  // the warp the store holds after OK (-1: none new)
  } warps[] = {
      {"12", "30", true, 12, 30},  {"-1", "30", false, -1, -1},         {"81", "30", false, -1, -1},
      {"12", "81", false, -1, -1}, {"99999999999", "3", false, -1, -1},  // the box keeps "999"
      {"ab", "3", false, -1, -1},  {"12", "", false, -1, -1},           {"#5", "3", false, -1, -1},
      {"", "3", true, -1, -1},  // an empty row is skipped
  };
  // An empty start makes a row count as blank even if an end was typed, while a start without an
  // end is an error.
  for (const auto& c : warps) {
    SCOPED_TRACE("\"" + c.from + "\" -> \"" + c.to + "\"");
    // Written again for each case, so that a warp accepted earlier in the table cannot carry over.
    writeCells(1, {}, {{0, 10}});
    FrameEdit* editor = openEditor(1);
    // Set after the editor has loaded the level. This warp takes row 0, so the added row has index
    // 1 and the messages, which count from 1, call it row 2.
    FrameManager::getInstance()->setWarp(1, 2);
    engine::Node* layer = openWindow(editor, "warp_btn");
    tapNamed("add_btn", layer);
    box(layer, "edit_1")->setText(c.from);
    box(layer, "edit2_1")->setText(c.to);
    engine::LogCapture log;
    tapOk(editor);
    FrameManager* store = FrameManager::getInstance();
    EXPECT_EQ(store->getWarp(1), 2) << "the warp already set stays";
    if (c.accepted) {
      EXPECT_EQ(window(editor), nullptr) << "closed";
      // For the skipped row storedFrom is -1, which matches no cell, so every cell but 1 must have
      // no warp.
      for (int g = 0; g < 81; ++g)
        if (g != 1) EXPECT_EQ(store->getWarp(g), g == c.storedFrom ? c.storedTo : -1) << g;
    } else {
      ASSERT_NE(window(editor), nullptr) << "stays open";
      auto* message = dynamic_cast<engine::Label*>(window(editor)->getChildByName(FrameEdit::kMessageName));
      ASSERT_NE(message, nullptr);
      // The message has to name the row, as the window may list several; the log line carries the
      // same text.
      EXPECT_NE(message->getString().find("warp row 2"), std::string::npos) << message->getString();
      EXPECT_TRUE(log.contains("level editor: warp row 2")) << message->getString();
      for (int g = 0; g < 81; ++g)
        if (g != 1) EXPECT_EQ(store->getWarp(g), -1) << g;
    }
  }

  // Turns and counts must be at least 1, and 999 is accepted as a turn count. Text without a
  // leading number is refused.
  const struct {
    std::string turns, count;
    bool accepted;
  } counts[] = {{"35", "25", true},   {"999", "1", true}, {"0", "25", false}, {"-3", "25", false},
                {"abc", "25", false}, {"", "25", false},  {"35", "0", false}, {"35", "-5", false},
                {"35", "", false},    {"35", "*", false}};
  for (const auto& c : counts) {
    SCOPED_TRACE("\"" + c.turns + "\" / \"" + c.count + "\"");
    FrameEdit* editor = openEditor(-1);
    engine::Node* layer = openWindow(editor, "vconditions_btn");
    box(layer, "edit")->setText(c.turns);
    box(layer, "edit_0")->setText(c.count);
    engine::LogCapture log;
    tapOk(editor);
    FrameManager* store = FrameManager::getInstance();
    if (c.accepted) {
      EXPECT_EQ(window(editor), nullptr);
      // std::stoi throws on text without a number, so it is used only for accepted rows, which are
      // plain digits.
      EXPECT_EQ(store->getMaxTurn(), std::stoi(c.turns));
      EXPECT_EQ(store->getVConditionsNum(0), std::stoi(c.count));
    } else {
      EXPECT_NE(window(editor), nullptr);
      EXPECT_NE(window(editor)->getChildByName(FrameEdit::kMessageName), nullptr);
      EXPECT_TRUE(log.contains("level editor: "));
      // With turns "35" and count "0" the turns are valid, yet the store keeps 20. Both boxes are
      // thus checked before either value is stored.
      EXPECT_EQ(store->getMaxTurn(), 20) << "unchanged";
      EXPECT_EQ(store->getVConditionsNum(0), 10);
      EXPECT_EQ(store->getVConditionsColor(0), 0) << "the goal is kept whole";
    }
  }
}

// ---------------------------------------------------------------- round trip

// A level made as a developer makes one: NEW, every palette entry, each
// overlay, copy, moon exits, stop bars, warps, goals, colours and turns set
// through the scene's buttons and boxes; saved, reloaded by the level store
// field by field, listed, and played.
TEST_F(FrameEditTest, ALevelMadeFromNewIsSavedWhole) {
  // There are no level files yet, so NEW takes number 1.
  openList();
  tapMenu("new");
  auto* editor = dynamic_cast<FrameEdit*>(driver_->runningScene());
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->getArea(), 1);

  std::vector<BlockStruct> expected;
  // Mirrors the board as it is edited. Cells that are not touched below must come back from the
  // file as placeholders.
  for (int g = 0; g < 81; ++g) expected.push_back(BlockStruct{g, 8, 0, 0});
  // Cells 0-24: the palette, in its order; the early kinds by the previous arrow.
  for (int k = 0; k < 25; ++k) {
    select(editor, k);
    const auto [color, type] = FrameEdit::kPalette[k];
    if (k < 7) {
      // A new cell holds kind 8, palette entry 7, so entry k lies 7 - k steps back: entry 5 takes
      // two taps, from 8 to 7 to 5.
      for (int i = 0; i < 7 - k; ++i) tapMenu("btn2", editor);
    } else {
      stepTo(editor, color, type);
    }
    expected[k] = {k, color, type, 0};
    // Checked after each cell, so a wrong step stops the test here and not at the reload.
    ASSERT_EQ(cell(editor, k), expected[k]) << k;
  }
  // Overlays on coloured pieces.
  const struct { int grid, kind, tool, presses; } overlays[] = {{27, 1, 0, 1}, {28, 2, 1, 2}, {29, 3, 2, 3}};
  for (const auto& o : overlays) {
    select(editor, o.grid);
    // The kind comes first, because the arrows disappear once an overlay is on.
    stepTo(editor, o.kind, 0);
    for (int i = 0; i < o.presses; ++i) tapMenu("chain" + std::to_string(o.tool), editor);
    // The stored type is the tool number plus 1 and the stage is the number of presses: tool 1
    // pressed twice on cell 28 gives type 2, stage 2.
    expected[o.grid] = {o.grid, o.kind, o.tool + 1, o.presses};
  }
  // The copy writes the last value the arrows chose (kind 3).
  select(editor, 30);
  // The arrows were last used on cell 29, and its jelly must not come along with the kind.
  tapNamed("copy_btn", editor);
  expected[30] = {30, 3, 0, 0};

  // Turns, goals: kinds by their pictures, counts typed.
  engine::Node* layer = openWindow(editor, "vconditions_btn");
  // The kinds are set before anything is typed, because a tap on a kind rebuilds the boxes and
  // drops unconfirmed text. Three taps lead from 0 to 3.
  for (int i = 0; i < 3; ++i) tapMenu("menu_0", layer);
  tapNamed("add_btn_1", layer);
  // Eight taps reach kind 90. It has to be accepted before the next step, since the moonexit tool
  // depends on it.
  for (int i = 0; i < 8; ++i) tapMenu("menu_1", layer);
  typeInto(layer, "edit", "35");
  typeInto(layer, "edit_0", "25");
  typeInto(layer, "edit_1", "4");
  tapOk(editor);
  ASSERT_EQ(window(editor), nullptr);

  // Moon exits on 40 and 41 (the second goal is the moon piece).
  for (int g : {40, 41}) {
    select(editor, g);
    tapMenu("moonexit", editor);
  }
  // Stop bars on 40: right and down.
  select(editor, 40);
  // The first turn gives right and the second down, so cell 40 ends with two bars.
  tapMenu("rotateStopBarBtn", editor);
  tapMenu("stopbar", editor);
  tapMenu("rotateStopBarBtn", editor);
  tapMenu("stopbar", editor);

  // Warps 10 -> 70 and 5 -> 20, typed.
  layer = openWindow(editor, "warp_btn");
  tapNamed("add_btn", layer);
  typeInto(layer, "edit_0", "10");
  typeInto(layer, "edit2_0", "70");
  tapNamed("add_btn", layer);
  typeInto(layer, "edit_1", "5");
  typeInto(layer, "edit2_1", "20");
  tapOk(editor);
  ASSERT_EQ(window(editor), nullptr);

  // Five colours.
  tapNamed("max_tile_btn", editor);
  // Two presses raise the count from 3 to 5.
  tapNamed("max_tile_btn", editor);

  tapMenu("save", editor);
  auto* list = dynamic_cast<FrameEditSelect*>(driver_->runningScene());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(fileButtons(list).size(), 1u);
  EXPECT_EQ(fileButtons(list)[0]->getName(), "area_1");

  // Drops the store the editor worked on, so that every value below is read from the file.
  FrameManager::destroyInstance();
  FrameManager* store = FrameManager::getInstance();
  store->load(levelPath(1), false);
  const std::vector<BlockStruct> saved = store->getBlocks();
  ASSERT_EQ(saved.size(), 81u);
  for (int g = 0; g < 81; ++g) {
    // The level store reads a hole as kind -1.
    const BlockStruct want = expected[g].type < 0 ? BlockStruct{g, -1, -1, 0} : expected[g];
    // In the editor the hole in cell 8 is kind 0 with type -1, while the loaded one is compared as
    // kind -1 with type -1. The other cells must match exactly.
    EXPECT_EQ(saved[g], want) << "cell " << g;
  }
  EXPECT_EQ(store->getMaxTile(), 5);
  EXPECT_EQ(store->getMaxTurn(), 35);
  EXPECT_EQ(store->getVConditionsColor(0), 3);
  EXPECT_EQ(store->getVConditionsNum(0), 25);
  EXPECT_EQ(store->getVConditionsColor(1), 90);
  EXPECT_EQ(store->getVConditionsNum(1), 4);
  for (int g = 0; g < 81; ++g) {
    // All 81 cells are checked, so a moon exit, warp or bar written to the wrong cell fails as
    // well as a missing one.
    EXPECT_EQ(store->getMoonExit(g), g == 40 || g == 41) << g;
    EXPECT_EQ(store->getWarp(g), g == 10 ? 70 : g == 5 ? 20 : -1) << g;
    EXPECT_EQ(store->getStopBar(g), g == 40 ? "0_1_1_0" : "0_0_0_0") << g;
  }

  // Played from the list: the play scene reads the file just saved.
  tapFile(list, 1);
  tapMenu("play", list);
  ASSERT_NE(dynamic_cast<Puzzle*>(driver_->runningScene()), nullptr);
  driver_->advance(1.0);
  EXPECT_EQ(FrameManager::getInstance()->getMaxTurn(), 35);
  EXPECT_EQ(FrameManager::getInstance()->getWarp(10), 70);
  // Cell 8 took palette entry 8, the hole, so the play board must treat it as disabled.
  EXPECT_FALSE(BlocksManager::getInstance()->isEnableGrid(8)) << "the hole";
}

}  // namespace
