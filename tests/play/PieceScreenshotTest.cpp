// Both boards with every kind of piece, every overlay level, the selection
// mark, a glow and the hint ring, drawn offscreen and kept as
// build/<flavour>/play/pieces.png for a look. The checks are coarse: pieces
// put their colours where the model says they stand.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "LevelSource.h"
#include "ScreenshotFixture.h"
#include "board/BlocksManager.h"
#include "engine/platform/Bitmap.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "play/Block.h"
#include "play/BlockHint.h"
#include "play/EBlock.h"

namespace {

using engine::Director;

const char* const kEveryKind =
    "0    1    2    3    4    5    6    7c1  9\n"
    "63   90   101  102  103  111  112  121  122\n"
    "10   11   20   30   50   0    1    2    3\n"
    "0c1  1c2  2f1  3f2  4j1  5j2  6j3  7c2  4\n"
    "2    3    4    5    6    0    1    2    3\n"
    "4    5    #    #    1    2    .    4    5\n"
    "6    0    1    2    3    4    5    6    0\n"
    "1    2    3    4    5    6    0    1    2\n"
    "3    4    5    6    0    1    2    3    4\n";

class PieceScreenshotTest : public shottest::ScreenshotTest {
 protected:
  PieceScreenshotTest() : ScreenshotTest("play") {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenshotTest::SetUp());
    freshBoards();
    ASSERT_NO_FATAL_FAILURE(openView("play"));
    loadSheets({"spsheets/main0.plist", "spsheets/main1.plist"});
    scene_ = engine::Scene::create();
    scene_->addChild(engine::LayerColor::create(engine::Color4B(214, 232, 222, 255)));
    Director::getInstance()->runWithScene(scene_);
  }

  engine::Vec2 at(int grid, bool rival) const {
    BoardPoint p = BlocksManager::getInstance()->getPosition(grid, rival);
    return {p.x, p.y};
  }

  // The cell squares and pieces of one board, as the play scene lays them.
  void layBoard(bool rival) {
    BlocksManager* model = BlocksManager::getInstance();
    const float pitch = rival ? 26.25f : 75.0f;
    for (const BlockStruct& cell : model->getBlocks(rival)) {
      if (!model->isEnableGrid(cell.grid)) continue;
      auto* square = engine::Sprite::create();
      square->setTextureRect(engine::Rect(0, 0, pitch, pitch));
      square->setColor(cell.grid % 2 ? engine::Color3B(150, 174, 174) : engine::Color3B(170, 194, 194));
      square->setPosition(at(cell.grid, rival));
      scene_->addChild(square, (rival ? 1417 : 5) + cell.grid);
      if (cell.color < 0) continue;
      const int tag = (rival ? kTagEBlock : kTagBlock) + cell.grid;
      BlockBase* piece = rival ? static_cast<BlockBase*>(EBlock::create(cell))
                               : static_cast<BlockBase*>(Block::create(cell));
      ASSERT_NE(piece, nullptr) << "kind " << cell.color;
      piece->setPosition(at(cell.grid, rival));
      scene_->addChild(piece, tag, tag);
    }
  }

  static shottest::Rgb px(const engine::Bitmap& shot, engine::Vec2 p) {
    return ScreenshotTest::px(shot, p.x, p.y);
  }

  engine::Scene* scene_ = nullptr;
};

TEST_F(PieceScreenshotTest, BothBoardsWithEveryKindOfPiece) {
  std::string error;
  auto cells = levelc::parseBoard(kEveryKind, &error);
  ASSERT_TRUE(cells.has_value()) << error;
  BlocksManager* model = BlocksManager::getInstance();
  model->setBlocks(*cells);
  model->cpBlockToEblock();
  layBoard(false);
  layBoard(true);

  auto player = [&](int grid) { return dynamic_cast<BlockBase*>(scene_->getChildByTag(kTagBlock + grid)); };
  player(44)->changeColor(12);  // a cross keeps the picture it had
  player(40)->visibleSelectedMark(true);
  player(41)->light();
  BlockHint* hint = BlockHint::create(42);
  ASSERT_NE(hint, nullptr);
  scene_->addChild(hint, 408 + 42, 408 + 42);

  engine::Bitmap shot = shoot("pieces", 0.5);
  ASSERT_EQ(shot.width, 709);
  // A red bean where cell 0 stands, a blue one at cell 1; the hole shows the
  // backdrop, and the rival's first cell holds its small red bean.
  const auto red = px(shot, at(0, false));
  EXPECT_GT(red[0], red[2] + 60) << "bean 0 is red";
  const auto blue = px(shot, at(1, false));
  EXPECT_GT(blue[2], blue[0] + 40) << "bean 1 is blue";
  const auto hole = px(shot, at(47, false));
  EXPECT_EQ(hole, (std::array<int, 3>{214, 232, 222})) << "no cell, no piece";
  const auto small = px(shot, at(0, true));
  EXPECT_GT(small[0], small[2] + 60) << "the rival's bean 0";
}

}  // namespace
