// Animation state on a virtual clock: completion, looping, unknown names,
// mixing and the set-up pose.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/spine/AnimationState.h"

namespace engine::spine {
namespace {

// Drives an animation state in fixed steps of 1/60 s and checks the resulting pose, the clock and
// the completion calls. The fixture owns one state on track 0, and its tick helper counts steps
// while the listener notes which animation ended and on which step. Tests set an animation, tick a
// chosen number of frames, then sample the arm bone, whose angle tells which animation is showing
// and how far along it is. The fixture's animations last 0.5 s (still), 1 s (turn) and 2 s (wave),
// so expected times convert to 30, 60 and 120 ticks.
constexpr float kTick = 1.0f / 60.0f;

class SpineAnimationState : public ::testing::Test {
 protected:
  void SetUp() override {
    data = testing::loadFixture();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use data and
    // state without checking them.
    ASSERT_TRUE(data);
    state = std::make_unique<AnimationState>(data);
    state->setCompletionListener([this](int track, const std::string& name) {
      completions.push_back(name);
      completionTicks.push_back(ticks);
    });
  }

  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Counted before the update, because the listener runs inside it and must record the tick
      // under way: 60, not 59, for a 1 s animation.
      ++ticks;
      state->update(kTick);
    }
  }

  float armRotation() {
    // A fresh pose per call keeps one sample from leaking into the next; bone 1 is the arm.
    Pose pose;
    state->apply(pose);
    return pose.bones[1].rotation;
  }

  std::shared_ptr<const SkeletonData> data;
  std::unique_ptr<AnimationState> state;
  std::vector<std::string> completions;
  // Entry i belongs to completions[i] while SetUp's listener is installed.
  std::vector<int> completionTicks;
  int ticks = 0;
};

TEST_F(SpineAnimationState, SetupPoseBeforeAnyAnimation) {
  EXPECT_EQ(state->current(), nullptr);
  tick(30);
  Pose pose;
  state->apply(pose);
  Pose setup = Pose::setup(*data);
  EXPECT_FLOAT_EQ(pose.bones[1].rotation, setup.bones[1].rotation);
  EXPECT_FLOAT_EQ(pose.bones[1].x, 10);
  EXPECT_TRUE(completions.empty());
}

TEST_F(SpineAnimationState, NonLoopingAnimationCompletesOnceOnItsLastTick) {
  ASSERT_TRUE(state->setAnimation(0, "turn", false));  // 1 s
  tick(59);
  EXPECT_TRUE(completions.empty());
  tick(1);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], "turn");
  EXPECT_EQ(completionTicks[0], 60);
  tick(120);
  EXPECT_EQ(completions.size(), 1u) << "a finished animation holds its pose and stays quiet";
  EXPECT_NEAR(armRotation(), 90, 1e-3f);
}

TEST_F(SpineAnimationState, LoopingAnimationNeverCompletesAndWraps) {
  ASSERT_TRUE(state->setAnimation(0, "wave", true));  // 2 s: -45 -> 45 -> -45
  // 540 ticks are 9 s, and 9 modulo 2 leaves 1 s, the top of the swing at 45 degrees.
  tick(60 * 9);                                       // four and a half cycles
  EXPECT_TRUE(completions.empty());
  EXPECT_NEAR(state->currentTime(), 1.0f, 1e-3f);
  EXPECT_NEAR(armRotation(), 45, 0.1f);
  // Half a second further is midway from 45 back to -45, hence 0. The arm moves 90 degrees a
  // second, so the allowed time error of 0.001 s is worth 0.09 degrees, just inside the angle
  // tolerance.
  tick(30);
  EXPECT_NEAR(state->currentTime(), 1.5f, 1e-3f);
  EXPECT_NEAR(armRotation(), 0, 0.1f);
}

TEST_F(SpineAnimationState, ReplayingANonLoopingAnimationCompletesAgain) {
  state->setAnimation(0, "still", false);  // 0.5 s
  tick(30);
  ASSERT_EQ(completions.size(), 1u);
  // Setting the same name again restarts its clock, so the second completion needs another full 30
  // ticks.
  state->setAnimation(0, "still", false);
  tick(29);
  EXPECT_EQ(completions.size(), 1u);
  tick(1);
  EXPECT_EQ(completions.size(), 2u);
}

TEST_F(SpineAnimationState, ClearedListenerHearsNothing) {
  state->setAnimation(0, "still", false);
  state->clearCompletionListener();
  EXPECT_FALSE(state->hasCompletionListener());
  tick(60);
  EXPECT_TRUE(completions.empty());
}

TEST_F(SpineAnimationState, ListenerMayStartTheNextAnimationAndClearItself) {
  // The characters' pattern: each completion starts another one-shot.
  int restarts = 0;
  state->setCompletionListener([&](int, const std::string& name) {
    completions.push_back(name);
    if (++restarts == 3) {
      // Clearing happens while this very callback is running, and the captures are used again
      // below, so the callable must stay alive until it returns.
      state->clearCompletionListener();
    }
    state->setAnimation(0, "still", false);
  });
  state->setAnimation(0, "still", false);
  // Three runs of 30 ticks are heard; the remaining 60 ticks let the fourth run end with nobody
  // listening.
  tick(30 * 5);
  EXPECT_EQ(completions.size(), 3u);
  EXPECT_FALSE(state->hasCompletionListener());
}

TEST_F(SpineAnimationState, UnknownNameOrTrackKeepsTheCurrentAnimation) {
  state->setAnimation(0, "wave", true);
  tick(30);
  float before = state->currentTime();
  struct Case {
    int track;
    const char* name;
  };
  // The last case uses a known name, so the track number alone makes it fail. All three ask for no
  // looping, so a loop flag that is still true shows a refused call changed nothing.
  for (Case c : {Case{0, "tap_0"}, Case{0, ""}, Case{1, "turn"}}) {
    EXPECT_FALSE(state->setAnimation(c.track, c.name, false)) << c.name;
    ASSERT_NE(state->current(), nullptr);
    EXPECT_EQ(state->current()->name, "wave");
    EXPECT_TRUE(state->currentLoops());
    EXPECT_FLOAT_EQ(state->currentTime(), before);
  }
  // Without a current animation an unknown name leaves the set-up pose.
  AnimationState fresh(data);
  EXPECT_FALSE(fresh.setAnimation(0, "tap_3", false));
  EXPECT_EQ(fresh.current(), nullptr);
}

TEST_F(SpineAnimationState, MixBlendsFromTheOldAnimationToTheNew) {
  state->setMix("still", "turn", 0.2f);
  EXPECT_FLOAT_EQ(state->getMix("still", "turn"), 0.2f);
  EXPECT_FLOAT_EQ(state->getMix("turn", "still"), 0.0f) << "mix times are per ordered pair";
  state->setAnimation(0, "still", true);  // arm at 30
  tick(6);
  state->setAnimation(0, "turn", false);  // arm 0 -> 90 over 1 s
  EXPECT_TRUE(state->isMixing());
  EXPECT_NEAR(armRotation(), 30, 1e-3f) << "the fade starts from the old pose";
  tick(6);  // 0.1 s: half the fade; turn is at 9 degrees
  // This comes to 19.5: the new animation already runs on its own clock while the fade weight
  // grows linearly.
  EXPECT_NEAR(armRotation(), 30 + (9 - 30) * 0.5f, 1e-2f);
  tick(6);  // 0.2 s: fade over
  EXPECT_FALSE(state->isMixing());
  // 0.2 s at 90 degrees a second is 18, so turn's time counts from setAnimation, not from the end
  // of the fade.
  EXPECT_NEAR(armRotation(), 18, 1e-2f);
}

TEST_F(SpineAnimationState, WithoutMixTheChangeIsImmediate) {
  state->setAnimation(0, "still", true);
  tick(6);
  state->setAnimation(0, "turn", false);
  EXPECT_FALSE(state->isMixing());
  EXPECT_NEAR(armRotation(), 0, 1e-3f);
  state->setMix("turn", "wave", 0.1f);
  // A mix time of 0 counts as no mix, so the change to wave below starts no fade.
  state->setMix("turn", "wave", 0);  // removed again
  state->setAnimation(0, "wave", true);
  EXPECT_FALSE(state->isMixing());
}

TEST_F(SpineAnimationState, ChangesDuringAFadeStayContinuous) {
  for (const char* from : {"still", "turn", "wave"}) {
    for (const char* to : {"still", "turn", "wave"}) {
      // Same-name pairs get no mix, which is fine here because no two neighbours in the switching
      // order are equal.
      if (std::string(from) != to) state->setMix(from, to, 0.1f);
    }
  }
  state->setAnimation(0, "wave", true);
  tick(3);
  float last = armRotation();
  // Switch every tick: no pose may jump further than the animations move in one tick.
  const char* order[] = {"still", "turn", "wave", "still", "turn", "still", "wave"};
  for (const char* name : order) {
    // A fade lasts 6 ticks but a switch comes every tick, so each new fade must start from the
    // blended pose on show, not from the previous animation's own pose.
    state->setAnimation(0, name, true);
    float now = armRotation();
    EXPECT_NEAR(now, last, 1e-3f) << name << ": setting an animation must not move the pose";
    tick(1);
    last = armRotation();
  }
  tick(60);
  EXPECT_FALSE(state->isMixing());
}

TEST_F(SpineAnimationState, TimeScaleZeroHoldsThePose) {
  state->setAnimation(0, "turn", false);
  tick(15);
  float held = armRotation();
  for (int i = 0; i < 10; ++i) state->update(0);
  // Turn stands at 0.25 s here, so a step of -1 taken literally would land before its start and
  // lose the 22.5 degrees.
  state->update(-1);  // a negative step never runs time backwards
  EXPECT_FLOAT_EQ(armRotation(), held);
}

}  // namespace
}  // namespace engine::spine
