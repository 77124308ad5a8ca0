// The gesture recogniser on a virtual clock: taps, long taps, swipes in four
// directions with the threshold and the tie rule, cancels, second fingers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/EventListenerGesture.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

using engine::Vec2;
using Dir = EventListenerGesture::SwipeDirection;

namespace {

// One handler call. Equality leaves out `when`, so expected reports can carry 0 there, and a test
// that cares about timing reads the field directly.
struct Report {
  std::string what;
  Vec2 at;
  double when;
  bool operator==(const Report& o) const { return what == o.what && at == o.at; }
};

// gtest uses this operator to print reports when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Report& r) {
  return os << r.what << "(" << r.at.x << "," << r.at.y << ")";
}

const char* name(Dir d) {
  switch (d) {
    case Dir::Up:
      return "up";
    case Dir::Down:
      return "down";
    case Dir::Left:
      return "left";
    case Dir::Right:
      return "right";
  }
  return "?";
}

class GestureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_.runWithScene(engine::Scene::create());
    // Ties the engine clock to the driver's virtual time, in microseconds, so hold times depend on
    // advance() and not on how fast the test runs. The cast cuts off decimals, so adding 0.5
    // rounds to the nearest: 0.2 s gives 200000 even if the product falls just below it.
    engine::Clock::setMonotonicClock([this] { return static_cast<int64_t>(driver_.now() * 1e6 + 0.5); });
    listener_ = EventListenerGesture::create();
    wire(listener_);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener_, 1);
  }
  // The clock function captures this fixture, so it has to be removed before the fixture is
  // destroyed.
  void TearDown() override { engine::Clock::setMonotonicClock(nullptr); }

  // Turns each callback into a Report, so a test can compare the whole sequence, including calls
  // that should not have come.
  void wire(EventListenerGesture* l) {
    l->onTap = [this](Vec2 v) { reports_.push_back({"tap", v, driver_.now()}); };
    l->onLongTapBegan = [this](Vec2 v) { reports_.push_back({"long", v, driver_.now()}); };
    l->onLongTapEnded = [this](Vec2 v) { reports_.push_back({"longEnd", v, driver_.now()}); };
    l->onSwipe = [this](Vec2 v, Dir d) {
      reports_.push_back({std::string("swipe ") + name(d), v, driver_.now()});
    };
  }

  engine::HeadlessDriver driver_;
  EventListenerGesture* listener_ = nullptr;
  std::vector<Report> reports_;
};

using Reports = std::vector<Report>;

}  // namespace

TEST_F(GestureTest, MovesBecomeSwipesBeyondTheThreshold) {
  struct Case {
    Vec2 delta;
    const char* expected;  // a swipe, or "tap" below the threshold
  };
  // The table pins the default threshold of 10: a move of 10 or 10.9 is still a tap, 11 is a
  // swipe. The longer axis picks the direction, so (30, -29) goes right and (3, -30) down. On a
  // tie the horizontal axis wins: (20, 20) goes right and (-20, 20) left.
  const Case cases[] = {
      {{0, 10}, "tap"},           {{0, 11}, "swipe up"},      {{0, -10}, "tap"},
      {{0, -11}, "swipe down"},   {{11, 0}, "swipe right"},   {{-11, 0}, "swipe left"},
      {{10.9f, 0}, "tap"},        {{0, 10.9f}, "tap"},        {{20, 20}, "swipe right"},
      {{-20, 20}, "swipe left"},  {{-20, -20}, "swipe left"}, {{3, -30}, "swipe down"},
      {{30, -29}, "swipe right"}, {{-4, 12}, "swipe up"},
  };
  const Vec2 start(300, 600);
  for (const Case& c : cases) {
    reports_.clear();
    driver_.touchDown(start);
    driver_.touchMove(start + c.delta);
    driver_.touchUp(start + c.delta);
    std::string what = c.expected;
    Vec2 at =
        what == "tap" ? Vec2(0, 0) : start;  // a tap reports the last delta: no move since the last event
    EXPECT_EQ(reports_, (Reports{{what, at, 0}})) << "delta " << c.delta.x << "," << c.delta.y;
    driver_.advance(0.2);
  }
}

TEST_F(GestureTest, SwipeReportsOnceAndNeverBecomesALongTap) {
  driver_.touchDown({100, 100});
  // 30 points up passes the threshold and settles the gesture at this move, before the finger
  // lifts. The later half second is well past the hold time and still adds no long tap.
  driver_.touchMove({100, 130});
  driver_.touchMove({160, 130});  // would be a right swipe, but the gesture is decided
  driver_.advance(0.5);
  driver_.touchUp({160, 130});
  EXPECT_EQ(reports_, (Reports{{"swipe up", {100, 100}, 0}}));
}

TEST_F(GestureTest, HeldTouchIsALongTapAndNotATap) {
  driver_.touchDown({200, 300});
  double began = driver_.now();
  driver_.advance(0.2);
  driver_.touchMove({240, 300});  // moves after a long tap make no swipe
  driver_.touchUp({243, 300});
  // The start reports where the finger went down. The end reports the movement since the previous
  // event, 243 - 240 = 3, and not the 43 points from the start.
  ASSERT_EQ(reports_, (Reports{{"long", {200, 300}, 0}, {"longEnd", {3, 0}, 0}}));
  double after = reports_[0].when - began;
  // The default hold time is 0.1 s. The report may come up to 0.05 s late, and 1e-9 absorbs
  // rounding in the added frame times.
  EXPECT_GE(after, 0.1);
  EXPECT_LE(after, 0.15 + 1e-9);
}

TEST_F(GestureTest, QuickTouchIsATapWithItsDelta) {
  driver_.touchDown({100, 100});
  driver_.tick();
  driver_.touchMove({103, 101});
  driver_.touchUp({105, 100});
  // The delta runs from the last move to the release: (105 - 103, 100 - 101) = (2, -1). The whole
  // path stays under the threshold, so it is still a tap.
  EXPECT_EQ(reports_, (Reports{{"tap", {2, -1}, 0}}));
  driver_.advance(1.0);
  EXPECT_EQ(reports_.size(), 1u) << "the hold check outlived the touch";
}

TEST_F(GestureTest, CancelledTouchReportsNothingAndFreesTheListener) {
  driver_.touchDown({100, 100});
  driver_.tick();
  driver_.touchCancel({100, 100});
  driver_.advance(1.0);
  EXPECT_TRUE(reports_.empty());
  // This time the cancel comes after the long tap has begun, and no "longEnd" follows it. The
  // plain tap at the end shows that the listener takes new touches after both kinds of cancel.
  driver_.touchDown({100, 100});
  driver_.advance(0.3);
  driver_.touchCancel({100, 100});
  driver_.advance(1.0);
  EXPECT_EQ(reports_, (Reports{{"long", {100, 100}, 0}}));
  reports_.clear();
  driver_.tap({50, 50});
  EXPECT_EQ(reports_, (Reports{{"tap", {0, 0}, 0}}));
}

TEST_F(GestureTest, SecondFingerIsIgnored) {
  driver_.touchDown({100, 100}, 0);
  driver_.touchDown({400, 400}, 1);
  // A move of 100 points would be a swipe if this finger were followed. The first finger's tap
  // must still come through afterwards.
  driver_.touchMove({400, 500}, 1);
  driver_.touchUp({400, 500}, 1);
  EXPECT_TRUE(reports_.empty());
  driver_.touchUp({100, 100}, 0);
  EXPECT_EQ(reports_, (Reports{{"tap", {0, 0}, 0}}));
}

TEST_F(GestureTest, ThresholdSettersKeepPositiveValuesOnly) {
  struct Case {
    float value;
    float expectedSwipe, expectedLong;
  };
  // A fresh listener per case starts from the defaults, 10 points and 0.1 s, so a refused value
  // shows up as the default. Zero is refused like a negative number, while 0.5 is taken.
  for (Case c : {Case{-5, 10, 0.1f}, Case{0, 10, 0.1f}, Case{30, 30, 30}, Case{0.5f, 0.5f, 0.5f}}) {
    auto* l = EventListenerGesture::create();
    l->setSwipeThreshouldDistance(c.value);
    l->setLongTapThreshouldSeconds(c.value);
    EXPECT_FLOAT_EQ(l->getSwipeThreshouldDistance(), c.expectedSwipe) << c.value;
    EXPECT_FLOAT_EQ(l->getLongTapThreshouldSeconds(), c.expectedLong) << c.value;
  }
  listener_->setSwipeThreshouldDistance(30);
  listener_->setLongTapThreshouldSeconds(0.5f);
  driver_.touchDown({100, 100});
  // 25 points is under the new 30 and 0.4 s is under the new 0.5 s, so this is a tap. With the
  // defaults it would have been a swipe.
  driver_.touchMove({125, 100});
  driver_.advance(0.4);
  driver_.touchUp({125, 100});
  EXPECT_EQ(reports_, (Reports{{"tap", {0, 0}, 0}}));
}

TEST_F(GestureTest, EmptyFunctionObjectsAreRecognisedButNotReported) {
  listener_->onSwipe = nullptr;
  listener_->onLongTapBegan = nullptr;
  driver_.touchDown({100, 100});
  driver_.touchMove({100, 200});
  driver_.touchUp({100, 200});
  EXPECT_TRUE(reports_.empty()) << "a swipe without its handler turned into a tap";
  driver_.touchDown({100, 100});
  driver_.advance(0.3);
  driver_.touchUp({100, 100});
  // The end of a long tap is reported even though its start had no handler: the state moves on
  // whether or not a function is set.
  EXPECT_EQ(reports_, (Reports{{"longEnd", {0, 0}, 0}}));
}

TEST_F(GestureTest, CloneCopiesHandlersAndThresholdsNotTheTouch) {
  listener_->setSwipeThreshouldDistance(40);
  listener_->setLongTapThreshouldSeconds(0.3f);
  driver_.touchDown({100, 100});  // the original is mid-touch
  auto* copy = listener_->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->checkAvailable());
  EXPECT_FLOAT_EQ(copy->getSwipeThreshouldDistance(), 40);
  EXPECT_FLOAT_EQ(copy->getLongTapThreshouldSeconds(), 0.3f);
  driver_.touchUp({100, 100});
  // The copy carries the same handlers, which write to the same reports_, so the original leaves
  // the dispatcher before the copy joins and a touch is reported once.
  engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(copy, 1);
  reports_.clear();
  driver_.touchDown({100, 100});  // claimed: the copy was not in a touch
  // 35 points is under the copied threshold of 40 and gives a tap. The 45 points further down pass
  // it. The default of 10 would have made both a swipe.
  driver_.touchMove({100, 135});
  driver_.touchUp({100, 135});
  EXPECT_EQ(reports_, (Reports{{"tap", {0, 0}, 0}}));
  reports_.clear();
  driver_.touchDown({100, 100});
  driver_.touchMove({100, 145});
  driver_.touchUp({100, 145});
  EXPECT_EQ(reports_, (Reports{{"swipe up", {100, 100}, 0}}));
}
