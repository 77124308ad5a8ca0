// Scroll motion along one axis on a virtual clock, and the page a drag
// settles on.

#include <gtest/gtest.h>

#include "engine/ui/PageTurn.h"
#include "engine/ui/ScrollAxis.h"

namespace engine::ui {
namespace {

constexpr float kTick = 1.0f / 60.0f;

void run(ScrollAxis& axis, float seconds) {
  int ticks = static_cast<int>(seconds * 60 + 0.5f);
  for (int i = 0; i < ticks; ++i) axis.update(kTick);
}

ScrollAxis makeList(bool bounce = true) {
  ScrollAxis axis;  // a 620-point view over a 3450-point list
  axis.setLengths(620, 3450);
  axis.setBounceEnabled(bounce);
  axis.jumpTo(axis.minOffset());  // shows its top
  return axis;
}

TEST(UiScrollAxis, RangeRunsFromTopToEnd) {
  ScrollAxis axis = makeList();
  EXPECT_FLOAT_EQ(axis.minOffset(), 620 - 3450);
  EXPECT_FLOAT_EQ(axis.maxOffset(), 0);
  EXPECT_FLOAT_EQ(axis.offset(), -2830);
  // A container shorter than the view counts as long as the view.
  ScrollAxis small;
  small.setLengths(500, 300);
  EXPECT_FLOAT_EQ(small.innerLength(), 500);
  EXPECT_FLOAT_EQ(small.minOffset(), 0);
}

TEST(UiScrollAxis, JumpsClampToTheRange) {
  struct Row {
    float target;
    float expected;
  };
  const Row rows[] = {{0, 0}, {-1000, -1000}, {500, 0}, {-9999, -2830}};
  for (Row r : rows) {
    ScrollAxis axis = makeList();
    axis.jumpTo(r.target);
    EXPECT_FLOAT_EQ(axis.offset(), r.expected) << r.target;
    EXPECT_FALSE(axis.isMoving());
  }
}

TEST(UiScrollAxis, TimedScrollRunsAtConstantSpeedToItsTarget) {
  ScrollAxis axis;
  axis.setLengths(680, 2300);  // the opening text: top to bottom in 20 s
  axis.jumpTo(axis.minOffset());
  axis.scrollTo(0, 20);
  struct Row {
    float at;
    float offset;
  };
  const Row rows[] = {{5, -1215}, {10, -810}, {15, -405}, {20, 0}, {25, 0}};
  float elapsed = 0;
  for (Row r : rows) {
    run(axis, r.at - elapsed);
    elapsed = r.at;
    EXPECT_NEAR(axis.offset(), r.offset, 0.5f) << "at " << r.at << " s";
  }
  EXPECT_FALSE(axis.isMoving());
}

TEST(UiScrollAxis, TouchStopsATimedScroll) {
  ScrollAxis axis = makeList();
  axis.scrollTo(0, 10);
  run(axis, 1);
  float atTouch = axis.offset();
  axis.beginDrag(100);
  EXPECT_FALSE(axis.isAutoScrolling());
  run(axis, 1);
  EXPECT_FLOAT_EQ(axis.offset(), atTouch);
  axis.dragTo(150);
  EXPECT_FLOAT_EQ(axis.offset(), atTouch + 50);
}

TEST(UiScrollAxis, DragPastAnEndBouncesBackOrStopsAtTheEnd) {
  struct Row {
    bool bounce;
    float drag;          // finger movement from the top position
    float whileHeld;     // offset while the finger is down
    float afterRelease;  // offset 1 s after release
  };
  const Row rows[] = {
      {true, -100, -2830 - 50, -2830},  // past the top: half speed, then back
      {false, -100, -2830, -2830},      // without bounce: stops at the end
      {true, 100, -2730, -2730},        // inside the range: follows the finger
  };
  for (Row r : rows) {
    ScrollAxis axis = makeList(r.bounce);
    axis.beginDrag(0);
    // Slow drag: 1 point a tick, so the release speed is below coasting.
    int steps = static_cast<int>(std::abs(r.drag));
    for (int i = 1; i <= steps; ++i) {
      axis.dragTo(r.drag > 0 ? float(i) : -float(i));
    }
    run(axis, 0.2f);  // the finger rests before lifting
    EXPECT_NEAR(axis.offset(), r.whileHeld, 0.01f) << r.bounce << " " << r.drag;
    axis.endDrag();
    run(axis, 1);
    EXPECT_NEAR(axis.offset(), r.afterRelease, 0.01f) << r.bounce << " " << r.drag;
    EXPECT_FALSE(axis.isMoving());
  }
}

TEST(UiScrollAxis, FlickCoastsThenStops) {
  ScrollAxis axis = makeList();
  axis.jumpTo(-1500);
  axis.beginDrag(0);
  for (int i = 1; i <= 6; ++i) {
    axis.update(kTick);
    axis.dragTo(i * 20.0f);  // 1200 points a second
  }
  float atRelease = axis.offset();
  axis.endDrag();
  EXPECT_TRUE(axis.isMoving());
  run(axis, 0.1f);
  EXPECT_GT(axis.offset(), atRelease) << "keeps moving the way it was flicked";
  run(axis, 5);
  EXPECT_FALSE(axis.isMoving());
  EXPECT_LE(axis.offset(), 0);
  EXPECT_GE(axis.offset(), axis.minOffset());
}

TEST(UiScrollAxis, NewLengthsKeepTheOffsetWhenItStillFits) {
  // A rebuilt list restores its offset; a shorter one clamps it.
  ScrollAxis axis;
  axis.setLengths(520, 1150);
  axis.jumpTo(-300);
  axis.setLengths(520, 1250);
  EXPECT_FLOAT_EQ(axis.offset(), -300);
  axis.setLengths(520, 700);
  EXPECT_FLOAT_EQ(axis.offset(), -180);
}

TEST(UiPageTurn, DragLengthDecidesThePage) {
  struct Row {
    int current;
    float dragged;
    int expected;
  };
  // Pages 600 wide: a quarter is 150.
  const Row rows[] = {
      {0, -149, 0}, {0, -151, 1}, {1, 151, 0},
      {1, 149, 1},  {0, 400, 0},  {2, -400, 2},  // the last page goes no further
      {1, -599, 2},                              // one page at most per drag
  };
  for (Row r : rows) {
    EXPECT_EQ(pageAfterDrag(r.current, 3, r.dragged, 600), r.expected) << r.current << " " << r.dragged;
  }
  EXPECT_EQ(pageAfterDrag(0, 0, -400, 600), 0);
}

}  // namespace
}  // namespace engine::ui
