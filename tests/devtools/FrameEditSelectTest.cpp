// The level editor's stage list: the files listed and packed, the chosen
// file's EDIT, PLAY and COPY, the byte copy to the smallest free number, and
// the way to the editor, the play scene and home.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LevelEditorFixture.h"
#include "board/BlocksManager.h"
#include "engine/base/LogCapture.h"
#include "play/Puzzle.h"

namespace {

namespace fs = std::filesystem;
using editortest::LevelEditorTest;

// Works the stage list against real level files in the writable folder, through the same buttons a
// developer taps. Each test writes its files first and opens the list afterwards, then checks the
// buttons, the selected number and the files on disk. The turn count and the cell kinds written by
// writeLevel differ by level number, which lets a test tell whose data a scene or a copy really
// holds.
class FrameEditSelectTest : public LevelEditorTest {};

TEST_F(FrameEditSelectTest, WithNoFilesOnlyTheTitleBackAndNewAreShown) {
  // Taken before the list opens, so the comparison at the end catches a search path that opening
  // the list left behind.
  const auto paths = engine::FileUtils::getInstance().getSearchPaths();
  FrameEditSelect* list = openList();
  EXPECT_EQ(list->getSelectedArea(), -1);
  EXPECT_NE(list->getChildByName("title"), nullptr);
  EXPECT_NE(driver_->findByName("back", list), nullptr);
  EXPECT_NE(driver_->findByName("new_item", list), nullptr);
  EXPECT_TRUE(fileButtons(list).empty());
  for (const char* name : {"edit", "play", "copy"}) EXPECT_EQ(list->getChildByName(name), nullptr) << name;
  EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(), paths) << "the writable folder stays out";
}

TEST_F(FrameEditSelectTest, FilesArePackedFiveToARowInNumberOrder) {
  // Written out of order, so the expected 1, 2, 5 cannot come from the order of creation.
  for (int n : {5, 1, 2}) writeLevel(n);
  // Names that only look like level files are not listed.
  const std::string folder = engine::FileUtils::getInstance().getWritablePath();
  // Each holds the bytes of a real level, so only its name can rule it out: number zero, a minus
  // sign, and letters where digits belong.
  for (const char* odd : {"s0000.sqlite", "s-001.sqlite", "sab12.sqlite"})
    fs::copy_file(levelPath(1), folder + odd);
  FrameEditSelect* list = openList();
  const std::vector<engine::Node*> buttons = fileButtons(list);
  ASSERT_EQ(buttons.size(), 3u);
  const float height = scroll(list)->getInnerContainerSize().height;
  EXPECT_FLOAT_EQ(height, FrameEditSelect::kInnerHeight);
  const int numbers[] = {1, 2, 5};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(buttons[k]->getName(), "area_" + std::to_string(numbers[k]));
    // The slot follows the place in the list, not the file number: file 5 is third, so its x is 60
    // + 2 * 70 = 200.
    EXPECT_EQ(buttons[k]->getPosition(), engine::Vec2(200 - 140 + 70.0f * k, height - 100));
    EXPECT_EQ(labelUnder(buttons[k]->getName(), list), std::to_string(numbers[k]));
  }
  // Slot 5 is column 0 of row 1: x = 60 and y = 2000 - 100 - 70 = 1830.
  EXPECT_EQ(FrameEditSelect::slotPosition(5, 2000), engine::Vec2(60, 1830)) << "the sixth starts row 1";
}

TEST_F(FrameEditSelectTest, EveryFileCanBeScrolledToPastTheFixedHeight) {
  writeLevel(1);
  // With five to a row, file 141 has index 140 and falls in row 28. At a height of 2000 its y
  // would be 2000 - 100 - 28 * 70 = -60, so the container has to grow.
  for (int n = 2; n <= 141; ++n) fs::copy_file(levelPath(1), levelPath(n));
  FrameEditSelect* list = openList();
  const std::vector<engine::Node*> buttons = fileButtons(list);
  ASSERT_EQ(buttons.size(), 141u);
  EXPECT_GT(scroll(list)->getInnerContainerSize().height, FrameEditSelect::kInnerHeight);
  // Row 28: the fixed 2000 points would leave it below the container's edge.
  EXPECT_GE(buttons.back()->getPositionY(), 35.0f);
  EXPECT_FLOAT_EQ(buttons.front()->getPositionY(), scroll(list)->getInnerContainerSize().height - 100);
  tapFile(list, 141);
  EXPECT_EQ(list->getSelectedArea(), 141);
}

TEST_F(FrameEditSelectTest, TappingFilesKeepsOneEditPlayAndCopyWithTheLatestNumber) {
  for (int n : {1, 2, 5}) writeLevel(n);
  FrameEditSelect* list = openList();
  // The taps cover moving on, coming back to an earlier file and tapping the chosen file again.
  for (int n : {2, 5, 1, 5, 5}) tapFile(list, n);
  EXPECT_EQ(list->getSelectedArea(), 5);
  for (const char* name : {"edit", "play", "copy"}) {
    int menus = 0;
    // Every child is counted because getChildByName returns a single match and would hide a
    // leftover menu.
    for (engine::Node* child : list->getChildren())
      if (child->getName() == name) ++menus;
    EXPECT_EQ(menus, 1) << name;
  }
  EXPECT_EQ(labelUnder("edit", list), "5 EDIT");
  EXPECT_EQ(labelUnder("play", list), "5 PLAY");
  EXPECT_EQ(labelUnder("copy", list), "COPY");
}

TEST_F(FrameEditSelectTest, CopyWritesTheSameBytesToTheSmallestFreeNumber) {
  for (int n : {1, 2, 5}) writeLevel(n);
  FrameEditSelect* list = openList();
  tapFile(list, 2);
  tapMenu("copy", list);
  ASSERT_TRUE(fs::exists(levelPath(3))) << "3 is the smallest free number, not 6";
  EXPECT_FALSE(fs::exists(levelPath(6)));
  EXPECT_EQ(fileBytes(levelPath(3)), fileBytes(levelPath(2)));
  std::vector<std::string> names;
  // The list shows the new file without being reopened, while the selection stays on the source,
  // file 2.
  for (engine::Node* b : fileButtons(list)) names.push_back(b->getName());
  EXPECT_EQ(names, (std::vector<std::string>{"area_1", "area_2", "area_3", "area_5"}));
  EXPECT_EQ(list->getSelectedArea(), 2);
  EXPECT_EQ(labelUnder("edit", list), "2 EDIT");
  EXPECT_EQ(labelUnder("play", list), "2 PLAY");

  // The copy opens in the level store as the original does.
  FrameManager::destroyInstance();
  // The fresh store has to read the file; 22 turns is the value written for level 2.
  FrameManager::getInstance()->load(levelPath(3), false);
  EXPECT_EQ(FrameManager::getInstance()->getMaxTurn(), 22);
}

TEST_F(FrameEditSelectTest, CopyTwiceMakesTwoCopiesOfTheChosenFile) {
  for (int n : {1, 2}) writeLevel(n);
  FrameEditSelect* list = openList();
  tapFile(list, 1);
  tapMenu("copy", list);
  // The selection is still file 1 after the first copy, so the second one copies file 1 again and
  // takes number 4.
  tapMenu("copy", list);
  for (int n : {3, 4}) {
    ASSERT_TRUE(fs::exists(levelPath(n))) << n;
    EXPECT_EQ(fileBytes(levelPath(n)), fileBytes(levelPath(1))) << n;
  }
  EXPECT_EQ(fileButtons(list).size(), 4u);
}

TEST_F(FrameEditSelectTest, AnUnreadableFileIsNotCopiedAsAnEmptyOne) {
  writeLevel(1);
  FrameEditSelect* list = openList();
  tapFile(list, 1);
  // The file vanishes after it was listed and chosen, so the selection points at nothing. The copy
  // must report -1 and must not leave an empty file 2 behind.
  fs::remove(levelPath(1));
  engine::LogCapture log;
  EXPECT_EQ(list->copySelected(), -1);
  EXPECT_FALSE(fs::exists(levelPath(2)));
  EXPECT_TRUE(log.contains("no level file 1 to copy"));
}

TEST_F(FrameEditSelectTest, EditPlayNewAndBackOpenTheirScenes) {
  for (int n : {1, 3}) writeLevel(n);
  {
    // Each block opens its own list, because the tap at its end replaces the running scene.
    FrameEditSelect* list = openList();
    tapFile(list, 3);
    tapMenu("edit", list);
    auto* editor = dynamic_cast<FrameEdit*>(driver_->runningScene());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getArea(), 3);
  }
  {
    openList();
    tapMenu("new");
    auto* editor = dynamic_cast<FrameEdit*>(driver_->runningScene());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getArea(), 2) << "a new level takes the next free number";
    EXPECT_EQ(labelUnder("title", editor), "stage 2");
  }
  {
    FrameEditSelect* list = openList();
    tapFile(list, 3);
    tapMenu("play", list);
    ASSERT_NE(dynamic_cast<Puzzle*>(driver_->runningScene()), nullptr);
    driver_->advance(0.5);
    // The play scene read the editor's file, not the packaged stage 3.
    EXPECT_EQ(FrameManager::getInstance()->getMaxTurn(), 23);
    const std::vector<BlockStruct> board = BlocksManager::getInstance()->getBlocks();
    ASSERT_EQ(board.size(), 81u);
    for (const BlockStruct& cell : board) EXPECT_EQ(cell.color, kindOf(cell.grid, 3)) << cell.grid;
  }
  {
    FrameEditSelect* list = openList();
    driver_->tap(driver_->findByName("back", list));
    // Home is polled for up to two seconds, whereas the other scenes are expected right after the
    // tap.
    ASSERT_TRUE(driver_->runUntil([&] { return runningHome() != nullptr; }, 2.0));
  }
}

}  // namespace
