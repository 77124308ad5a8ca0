// The level store's level: goals, moon exits, warps and stop bars.
#include "BoardTestSupport.h"

namespace {

using LevelStore = BoardTest;

TEST_F(LevelStore, ANewStoreHoldsAnEmptyLevel) {
  EXPECT_EQ(frames->getMaxTile(), 3);
  EXPECT_EQ(frames->getMaxTurn(), 20);
  EXPECT_TRUE(frames->getBlocks().empty());
  // A goal that does not exist reads as -1, for its colour and its number alike, so it cannot be
  // mistaken for kind 0.
  EXPECT_EQ(frames->getVConditionsColor(0), -1);
  EXPECT_EQ(frames->getVConditionsNum(1), -1);
  for (int cell = 0; cell < 81; ++cell) {
    EXPECT_FALSE(frames->getMoonExit(cell));
    EXPECT_EQ(frames->getWarp(cell), -1);
    EXPECT_EQ(frames->getStopBar(cell), "0_0_0_0");
    EXPECT_FALSE(frames->isWarpExit(cell));
  }
  EXPECT_TRUE(frames->getDisabledFrames(4).empty());
}

// The goals form a list without gaps: an index past the end appends, and -1 removes the entry and
// moves later ones down. The colour list here goes [2], [2, 9], [4, 9], [4], and then empty.
TEST_F(LevelStore, GoalEntriesAreOverwrittenAppendedAndRemoved) {
  frames->setVConditionsColor(0, 2);
  frames->setVConditionsColor(1, 9);
  frames->setVConditionsColor(0, 4);
  EXPECT_EQ(frames->getVConditionsColor(0), 4);
  frames->setVConditionsColor(1, -1);  // removes goal 1
  EXPECT_EQ(frames->getVConditionsColor(1), -1);
  EXPECT_EQ(frames->getVConditionsColor(0), 4);
  frames->setVConditionsColor(0, -1);  // removes goal 0: nothing is left
  EXPECT_EQ(frames->getVConditionsColor(0), -1);
  frames->setVConditionsColor(3, -1);  // a missing entry takes even -1, at the end
  EXPECT_EQ(frames->getVConditionsColor(0), -1);

  frames->setVConditionsNum(0, 10);
  frames->setVConditionsNum(1, 3);
  frames->setVConditionsNum(5, 7);  // appended as entry 2
  EXPECT_EQ(frames->getVConditionsNum(2), 7);
  // Taking entry 0 out of [10, 3, 7] leaves [3, 7], so an index held across a removal points at a
  // different goal.
  frames->setVConditionsNum(0, -1);
  EXPECT_EQ(frames->getVConditionsNum(0), 3);
  EXPECT_EQ(frames->getVConditionsNum(1), 7);
  EXPECT_EQ(frames->getVConditionsNum(-1), -1);
}

TEST_F(LevelStore, MoonExitsAndWarpsStayInsideTheBoard) {
  frames->setMoonExit(76, true);
  // Cells run from 0 to 80, so 81 is the first past the end. A write outside is dropped, and a
  // read there answers false, or -1 for warps.
  frames->setMoonExit(81, true);
  frames->setMoonExit(-1, true);
  EXPECT_TRUE(frames->getMoonExit(76));
  EXPECT_FALSE(frames->getMoonExit(81));
  EXPECT_FALSE(frames->getMoonExit(-1));

  frames->setWarp(8, 72);
  frames->setWarp(90, 3);
  EXPECT_EQ(frames->getWarp(8), 72);
  EXPECT_EQ(frames->getWarp(90), -1);
  EXPECT_TRUE(frames->isWarpExit(72));
  EXPECT_FALSE(frames->isWarpExit(8));
  // -1 is also what a cell without a warp reads as, so a bare search for a cell whose warp equals
  // -1 would find one; the answer must still be false.
  EXPECT_FALSE(frames->isWarpExit(-1));
  frames->deleteWarp(8);
  EXPECT_FALSE(frames->isWarpExit(72));
}

TEST_F(LevelStore, StopBarsMapSidesToParts) {
  struct Case {
    MovePosition side;
    const char* text;
  };
  // The four parts stand for up, right, down and left, in that order.
  const Case cases[] = {
      {MovePositionUp, "1_0_0_0"},
      {MovePositionRight, "0_1_0_0"},
      {MovePositionDown, "0_0_1_0"},
      {MovePositionLeft, "0_0_0_1"},
  };
  for (const Case& c : cases) {
    frames->resetLevel();
    frames->setStopBar(10, c.side, true);
    EXPECT_EQ(frames->getStopBar(10), c.text);
    for (MovePosition side : {MovePositionUp, MovePositionRight, MovePositionDown, MovePositionLeft})
      EXPECT_EQ(frames->isVisibleStopBar(10, side), side == c.side);
    frames->setStopBar(10, c.side, false);
    EXPECT_EQ(frames->getStopBar(10), "0_0_0_0");
  }
  frames->setStopBar(10, static_cast<MovePosition>(7), true);
  EXPECT_EQ(frames->getStopBar(10), "0_0_0_0");
  EXPECT_FALSE(frames->isVisibleStopBar(10, static_cast<MovePosition>(0)));
  EXPECT_FALSE(frames->isVisibleStopBar(99, MovePositionUp));
}

TEST_F(LevelStore, StopBarsBlockBothWaysBetweenNeighbours) {
  use(filled("0"));
  frames->setStopBar(10, MovePositionRight, true);
  EXPECT_FALSE(frames->canMoveStopBar(10, 11));
  EXPECT_FALSE(frames->canMoveStopBar(11, 10));
  EXPECT_TRUE(frames->canMoveStopBar(10, 19));
  EXPECT_TRUE(frames->canMoveStopBar(10, 40));  // cells that do not touch
  // Without the reset the first bar would still block this edge and hide whether a left bar on 11
  // works.
  frames->resetLevel();
  frames->setStopBar(11, MovePositionLeft, true);
  EXPECT_FALSE(frames->canMoveStopBar(10, 11));
  EXPECT_FALSE(frames->canMoveStopBar(11, 10));
  // A bar on the right of the last column faces no cell.
  frames->setStopBar(17, MovePositionRight, true);
  // 17 ends row 1 and 18 starts row 2. Their numbers differ by one but they are not neighbours, so
  // a test on the difference alone would block this pair.
  EXPECT_TRUE(frames->canMoveStopBar(17, 18));
}

// Stands in for a sprite, since setRotate needs just these three setters. It starts with flippedY
// true and rotation -1, which no known side produces, so a skipped call shows up.
struct FakeSprite {
  bool flippedX = true, flippedY = true;
  float rotation = -1;
  void setFlippedX(bool on) { flippedX = on; }
  void setFlippedY(bool on) { flippedY = on; }
  void setRotation(float degrees) { rotation = degrees; }
};

TEST_F(LevelStore, StopBarSpritesTurnToTheirSide) {
  struct Case {
    MovePosition side;
    bool flippedX;
    float rotation;
  };
  // Opposite sides share a rotation and differ in the horizontal flip.
  const Case cases[] = {{MovePositionUp, false, 90},
                        {MovePositionDown, true, 90},
                        {MovePositionLeft, false, 0},
                        {MovePositionRight, true, 0}};
  for (const Case& c : cases) {
    FakeSprite sprite;
    FrameManager::setRotate(&sprite, c.side);
    EXPECT_FALSE(sprite.flippedY);
    EXPECT_EQ(sprite.flippedX, c.flippedX);
    EXPECT_EQ(sprite.rotation, c.rotation);
  }
  FakeSprite untouched;
  FrameManager::setRotate(&untouched, static_cast<MovePosition>(9));
  EXPECT_TRUE(untouched.flippedY);
  EXPECT_EQ(untouched.rotation, -1);
}

}  // namespace
