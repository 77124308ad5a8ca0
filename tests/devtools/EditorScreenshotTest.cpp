// The level editor drawn offscreen, kept as build/<flavour>/devtools/
// editor_list.png, editor_board.png, editor_goals.png and
// editor_warp_refused.png for a look. Coarse checks: the list's grey field
// and white buttons, the board's coloured squares and cells, the goals
// window's frame, a refused number's red message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenshotFixture.h"
#include "board/FrameManager.h"
#include "core/TranslateManager.h"
#include "devtools/FrameEdit.h"
#include "devtools/FrameEditSelect.h"
#include "engine/platform/Bitmap.h"
#include "engine/scene/Director.h"
#include "engine/ui/EditBox.h"

namespace {

using engine::Director;
using Pixel = shottest::Rgb;

// Writes sample levels to disk, runs the stage list and then the editor on them, and judges the
// captured frames by sampling pixels. writeSampleLevel fills the FrameManager singleton, saves it
// and destroys it, so the scenes start from the files and not from leftover state. The single test
// is one long sequence: each later picture rests on the scene, the selection and the closed
// windows that earlier steps left behind.
class EditorScreenshotTest : public shottest::ScreenshotTest {
 protected:
  EditorScreenshotTest() : ScreenshotTest("devtools") {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenshotTest::SetUp());
    quietAudio();
    // A fixed seed keeps whatever draws on the random source the same from run to run.
    seedRandom(11);
    freshBoards();
    ASSERT_NO_FATAL_FAILURE(openView("editor"));
    loadSheets({"spsheets/main0.plist", "spsheets/main2.plist", "spsheets/main3.plist"});
    playingStore({});
    TranslateManager::getInstance()->load();
  }

  // A level with a bit of everything: kinds, a hole, overlays, a stop bar,
  // a warp and the moon goal.
  static void writeSampleLevel(int n) {
    FrameManager* store = FrameManager::getInstance();
    store->resetLevel();
    std::vector<BlockStruct> cells;
    // The kind rises by 1 along a row and by 2 down a column, modulo 3, so neighbouring cells
    // differ: cell 10 gets (1 + 2) % 3 = 0, cell 11 gets 1 and cell 19 gets (1 + 4) % 3 = 2.
    for (int g = 0; g < 81; ++g) cells.push_back(BlockStruct{g, (g % 9 + 2 * (g / 9)) % 3, 0, 0});
    // The fields are grid, colour, type and stage. Type -1 makes a hole, colour -1 an empty cell,
    // and types 1 to 3 are overlays whose strength is the stage.
    cells[0] = {0, 0, -1, 0};
    cells[10] = {10, 20, 0, 0};
    cells[11] = {11, 2, 1, 1};
    cells[12] = {12, 3, 3, 2};
    cells[13] = {13, 101, 0, 0};
    cells[14] = {14, 90, 0, 0};
    cells[15] = {15, 8, 0, 0};
    cells[16] = {16, -1, 0, 0};
    store->setBlocks(cells);
    store->setVConditionsColor(0, 2);
    store->setVConditionsNum(0, 30);
    store->setVConditionsColor(1, 90);
    store->setVConditionsNum(1, 2);
    store->setStopBar(40, MovePositionRight, true);
    store->setStopBar(30, MovePositionUp, true);
    store->setStopBar(16, MovePositionDown, true);
    store->setWarp(20, 74);
    ASSERT_TRUE(store->save(n));
    FrameManager::destroyInstance();
  }
};

TEST_F(EditorScreenshotTest, TheStageListAndTheBoard) {
  for (int n : {1, 2, 3, 5, 6, 7, 12}) writeSampleLevel(n);
  FrameEditSelect* list = FrameEditSelect::createScene();
  ASSERT_NE(list, nullptr);
  Director::getInstance()->runWithScene(list);
  run(0.2);
  list->choose(2);
  const engine::Bitmap listShot = capture("editor_list");
  // The centre is (354.5, 768), and y grows upward, so cy + 400 lies in the upper half.
  const float cx = 709 / 2.0f, cy = 1536 / 2.0f;
  const Pixel field = px(listShot, cx, cy - 200);
  EXPECT_EQ(field, (Pixel{55, 55, 55})) << "the list's grey field";
  const Pixel newButton = px(listShot, cx - 130 - 30, cy - 400 + 25);
  EXPECT_GT(newButton[0] + newButton[1] + newButton[2], 3 * 240) << "NEW is white";
  const Pixel back = px(listShot, cx + 300, cy + 400);
  EXPECT_GT(back[0], 200);
  EXPECT_LT(back[1], 60) << "the back button is red";

  FrameEdit* editor = FrameEdit::create(1);
  ASSERT_NE(editor, nullptr);
  Director::getInstance()->replaceScene(editor);
  run(0.2);
  // Cell 49 is row 5, column 4. The cell tools exist only once a cell is selected, so the picture
  // needs this call.
  editor->selectGrid(49);
  run(0.2);
  const engine::Bitmap board = capture("editor_board");
  const Pixel random = px(board, cx - 300, cy + 550);
  EXPECT_GT(random[0], 200);
  EXPECT_GT(random[1], 80);
  EXPECT_LT(random[2], 60) << "the random-fill button is orange";
  const Pixel prev = px(board, cx - 300, cy + 350);
  EXPECT_GT(prev[2], 200);
  EXPECT_LT(prev[0], 60) << "the previous arrow is blue";
  // The cell under the board's middle carries something drawn, not the black scene.
  int lit = 0;
  // 26 rows of 27 samples give 702 points; more than 500 must be lit, which leaves room for the
  // hole, the empty cell and the gaps.
  for (float y = cy - 450; y < cy + 200; y += 25)
    for (float x = cx - 330; x < cx + 330; x += 25) {
      const Pixel p = px(board, x, y);
      if (p[0] + p[1] + p[2] > 150) ++lit;
    }
  EXPECT_GT(lit, 500) << "the board's cells are drawn";

  editor->showVConditionsWindow();
  run(0.5);
  const engine::Bitmap goals = capture("editor_goals");
  const Pixel frame = px(goals, cx + 250, cy - 150);
  EXPECT_GT(frame[0] + frame[1] + frame[2], 3 * 150) << "the window's frame is drawn";
  // This window must accept its numbers and close before the warp window opens.
  ASSERT_TRUE(editor->tapConditionsOk());
  run(0.5);

  // A refused warp: the window stays with the reason in red at its top.
  editor->showWarpWindow();
  run(0.5);
  // The level's stored warp 20 to 74 already fills row 0, so the added row is row 1 and its boxes
  // are edit_1 and edit2_1.
  editor->tapWarpAdd();
  engine::Node* layer = editor->windowLayer();
  ASSERT_NE(layer, nullptr);
  dynamic_cast<engine::ui::EditBox*>(layer->getChildByName("edit_1"))->setText("81");
  dynamic_cast<engine::ui::EditBox*>(layer->getChildByName("edit2_1"))->setText("3");
  EXPECT_FALSE(editor->tapWarpOk());
  run(0.2);
  const engine::Bitmap refused = capture("editor_warp_refused");
  int red = 0;
  // The band holds 20 by 280 samples. Letters are thin, so 21 red points out of 5600 are enough.
  for (float y = cy + 340; y < cy + 380; y += 2)
    for (float x = cx - 280; x < cx + 280; x += 2) {
      const Pixel p = px(refused, x, y);
      if (p[0] > 180 && p[1] < 90 && p[2] < 90) ++red;
    }
  EXPECT_GT(red, 20) << "the message is drawn in red";
}

}  // namespace
