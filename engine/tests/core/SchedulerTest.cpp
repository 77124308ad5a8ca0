/*
 * Runs a scene on a headless driver and checks when its timers, updates and actions fire. The
 * fixture starts a scene before each test; the test schedules work on it or on the director's
 * scheduler, then moves time forward by single ticks or by seconds. Expected counts rest on 60
 * ticks per second. Most callbacks capture locals of the test by reference, so they must not run
 * after the test body ends.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

using namespace engine;

struct SchedulerTest : ::testing::Test {
  HeadlessDriver driver;
  Scene* scene = nullptr;
  void SetUp() override {
    scene = Scene::create();
    driver.runWithScene(scene);
  }
  // Tick at which `fired` first became true, or -1.
  int tickWhen(const std::function<bool()>& fired, int maxTicks) {
    for (int i = 1; i <= maxTicks; ++i) {
      driver.tick();
      if (fired()) return i;
    }
    return -1;
  }
};

TEST_F(SchedulerTest, OneAndAHalfSecondsIsNinetyTicks) {
  bool fired = false;
  scene->scheduleOnce([&](float) { fired = true; }, 1.5f, "gameStart");
  // 1.5 s at 60 ticks per second is 90 ticks; the limit of 200 only keeps a timer that never fires
  // from looping on.
  EXPECT_EQ(tickWhen([&] { return fired; }, 200), 90);
}

TEST_F(SchedulerTest, SchedulingAPendingKeyKeepsTheFirstAndAddsNoCall) {
  std::vector<std::string> calls;
  scene->scheduleOnce([&](float) { calls.push_back("first"); }, 0.2f, "downBlocks_0");
  driver.advance(0.1);
  // The pending call has 0.1 s left here. Had this request restarted the delay, nothing would have
  // fired by 0.2 s.
  scene->scheduleOnce([&](float) { calls.push_back("second"); }, 0.2f, "downBlocks_0");
  driver.advance(0.1);
  EXPECT_EQ(calls, std::vector<std::string>{"first"});  // kept its remaining delay
  driver.advance(1.0);
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST_F(SchedulerTest, AKeyRearmedInItsOwnCallbackFiresAgain) {
  int calls = 0;
  // The lambda passes itself on by reference, so it needs a named std::function that lives as long
  // as calls are pending.
  std::function<void(float)> step = [&](float) {
    if (++calls < 3) scene->scheduleOnce(step, 0.2f, "downBlocks_0");
  };
  scene->scheduleOnce(step, 0.2f, "downBlocks_0");
  EXPECT_TRUE(scene->isScheduled("downBlocks_0"));
  driver.advance(0.2);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(scene->isScheduled("downBlocks_0"));
  // Room for two more delays of 0.2 s. The third call finds 3 < 3 false and does not rearm, which
  // frees the key.
  driver.advance(0.4);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(scene->isScheduled("downBlocks_0"));
}

struct RepeatCase {
  float interval;
  unsigned repeat;
  float delay;
  double runFor;
  int expectedCalls;
};

class SchedulerRepeatTest : public SchedulerTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(SchedulerRepeatTest, RepeatNCallsNPlusOneTimes) {
  const RepeatCase& c = GetParam();
  int calls = 0;
  scene->schedule([&](float) { ++calls; }, c.interval, c.repeat, c.delay, "smoke_1");
  driver.advance(c.runFor);
  EXPECT_EQ(calls, c.expectedCalls);
}

// The repeat count excludes the first call, so 25 gives 26. In the third row calls fall at 1.0 and
// 1.1 s, and the next, at 1.2 s, lies past the 1.15 s run. The endless row fits 1.0 / 0.05 = 20
// calls.
INSTANTIATE_TEST_SUITE_P(Cases, SchedulerRepeatTest,
                         ::testing::Values(RepeatCase{1.0f / 30, 25, 0, 5.0, 26},
                                           RepeatCase{1.0f / 60, 30, 0, 5.0, 31},
                                           RepeatCase{0.1f, 2, 1.0f, 1.15, 2},  // delay, then interval
                                           RepeatCase{0.05f, Scheduler::REPEAT_FOREVER, 0, 1.0, 20}));

TEST_F(SchedulerTest, UnschedulingInsideItsOwnCallbackIsSafe) {
  int calls = 0;
  scene->schedule(
      [&](float) {
        ++calls;
        scene->unschedule("hold");
      },
      0.05f, "hold");
  driver.advance(1.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, TimeScaleShortensActionsTimersAndUpdateTimeToAQuarter) {
  Director::getInstance()->getScheduler()->setTimeScale(4.0f);
  bool timer = false, action = false;
  double updateTime = 0;
  struct Updater : Node {
    double* total;
    void update(float dt) override { *total += dt; }
  };
  auto* updater = new Updater();
  updater->total = &updateTime;
  updater->autorelease();
  scene->addChild(updater);
  updater->scheduleUpdate();
  scene->scheduleOnce([&](float) { timer = true; }, 1.0f, "t");
  scene->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([&] { action = true; })));
  // One scaled second passes in 0.25 s of driver time, which is 15 ticks. Each update receives the
  // scaled step, so 15 steps of 4/60 s add up to 1.0.
  EXPECT_EQ(tickWhen([&] { return timer && action; }, 100), 15);
  EXPECT_NEAR(updateTime, 1.0, 1e-4);
}

TEST_F(SchedulerTest, PausedTargetsFreezeAndResumeWhereTheyWere) {
  int calls = 0;
  scene->scheduleOnce([&](float) { ++calls; }, 0.5f, "t");
  driver.advance(0.25);
  scene->pause();
  // Half of the 0.5 s delay is used up before the pause; these 2 s must not count towards the
  // rest.
  driver.advance(2.0);
  EXPECT_EQ(calls, 0);
  scene->resume();
  driver.advance(0.25);
  EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, SchedulingOnATargetThatIsBeingTornDownNeverFires) {
  // A leaving child schedules on its scene while the scene is replaced.
  enginetest::Log log;
  auto* piece = enginetest::RecNode::create("piece", &log);
  int fired = 0;
  // Runs while the old scene is leaving, so the request reaches a target that is already on its
  // way out.
  piece->onExitHook = [&] { scene->scheduleOnce([&](float) { ++fired; }, 0.2f, "downBlocks_0"); };
  scene->addChild(piece);
  Director::getInstance()->replaceScene(Scene::create());
  driver.advance(1.0);
  EXPECT_EQ(log, (enginetest::Log{"enter:piece", "exit:piece"}));
  EXPECT_EQ(fired, 0);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityAndNewOnesWaitForTheNextTick) {
  std::vector<int> order;
  Scheduler* s = Director::getInstance()->getScheduler();
  // Only the addresses are used, to tell the three targets apart.
  int a, b, c;
  s->scheduleUpdate([&](float) { order.push_back(2); }, &b, 5, false);
  s->scheduleUpdate(
      [&](float) {
        order.push_back(1);
        // Priority -10 sorts before 0 and 5, yet the first tick gives {1, 2} because the entry was
        // added during it. The next tick gives {3, 2}.
        s->scheduleUpdate([&](float) { order.push_back(3); }, &c, -10, false);
      },
      &a, 0, false);
  driver.tick();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  order.clear();
  // Removed before the second tick, or this callback would run again and schedule &c once more.
  s->unscheduleUpdate(&a);
  driver.tick();
  EXPECT_EQ(order, (std::vector<int>{3, 2}));
  // Both targets and the captured vector are locals, so the entries have to go before they do.
  s->unscheduleAllForTarget(&b);
  s->unscheduleAllForTarget(&c);
}

}  // namespace
