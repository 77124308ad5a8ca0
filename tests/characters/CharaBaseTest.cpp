// The character base and the sheep: walking band, wander cycle, facing,
// depth while walking, behaviours replacing each other, lose.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "characters/CharaBase.h"
#include "characters/Sheep.h"
#include "engine/base/Ref.h"
#include "engine/scene/Action.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"

using engine::Vec2;

namespace {

// A character on the rabbit's skeleton that records when it is asked for an
// animation, and in which state.
class Probe : public CharaBase {
 public:
  static Probe* create() { return engine::createRef<Probe>(); }
  bool init() override { return initWithFiles("spine/talk_usa_00.json", "spine/talk_usa_00.atlas", 0.4f); }
  // Notes the state at the moment of the request, so a caller that asked for the animation before
  // changing the state would be caught. The animation is played once, without looping.
  void startAnimation() override {
    asked.push_back(getState());
    setAnimation(0, getState() == Walk ? "walk_0" : "idle_0", false);
  }
  // Sets the flag by hand, so a test can have a walking character without going through a subclass
  // that sets it.
  void setWalking() { _walking = true; }
  std::vector<State> asked;
};

// Length of the running behaviour in seconds. It is -1 when no action carries the tag or the
// action has no duration, and that value fails the lower bounds the tests check.
double behaviourSeconds(engine::Node* n) {
  auto* a = dynamic_cast<engine::FiniteTimeAction*>(n->getActionByTag(CharaBase::kBehaviourTag));
  return a ? a->getDuration() : -1;
}

}  // namespace

using CharaBaseTest = CharacterStage;

struct Band {
  const char* name;
  engine::Size frame, design;
  // In the cropped case the visible area starts at y (1536 - 1260) / 2 = 138, so the first row's
  // 300 to 779 moves up to 438 to 917. Code that forgot the visible origin would pass the first
  // case and fail this one.
  float minX, maxX, minY, maxY;  // inclusive bounds of the whole-point offsets
};

TEST_F(CharaBaseTest, RandomPointsStayInTheWalkingBand) {
  const Band bands[] = {
      {"visible from (0,0), 709 x 1260", {709, 1260}, {709, 1260}, 100, 608, 300, 779},
      // No-border crop: visible 709 x 1260 from (0, 138).
      {"cropped design 709 x 1536", {709, 1260}, {709, 1536}, 100, 608, 438, 917},
      {"full design 709 x 1536", {709, 1536}, {709, 1536}, 100, 608, 300, 917},
  };
  for (const Band& b : bands) {
    SCOPED_TRACE(b.name);
    engine::HeadlessDriver::Options o;
    o.frameSize = b.frame;
    o.designSize = b.design;
    start(o);
    auto* probe = Probe::create();
    float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
    for (int i = 0; i < 4000; ++i) {
      Vec2 p = probe->getRandomPoint();
      ASSERT_EQ(p.x, std::floor(p.x));
      ASSERT_EQ(p.y, std::floor(p.y));
      ASSERT_GE(p.x, b.minX);
      ASSERT_LE(p.x, b.maxX);
      ASSERT_GE(p.y, b.minY);
      ASSERT_LE(p.y, b.maxY);
      lowX = std::min(lowX, p.x), highX = std::max(highX, p.x);
      // Bounds alone would also accept a generator that returns one fixed point, so the extremes
      // are kept to prove the spread. Each edge must be approached to within 10 points.
      lowY = std::min(lowY, p.y), highY = std::max(highY, p.y);
    }
    // The draws cover the band, not a corner of it.
    EXPECT_LT(lowX, b.minX + 10);
    EXPECT_GT(highX, b.maxX - 10);
    EXPECT_LT(lowY, b.minY + 10);
    EXPECT_GT(highY, b.maxY - 10);
  }
}

TEST_F(CharaBaseTest, ForcedStepAlwaysWalksAndPausesLastOneToTenSeconds) {
  auto* probe = Probe::create();
  scene()->addChild(probe);
  for (int i = 0; i < 40; ++i) {
    // Emptied on each round, so that the check below proves exactly one animation request per
    // step.
    probe->asked.clear();
    probe->move2(true);
    EXPECT_EQ(probe->getState(), CharaBase::Walk);
    ASSERT_EQ(probe->asked, std::vector<CharaBase::State>{CharaBase::Walk});
    // A new step has to replace the running behaviour. If steps piled up, two walks would pull the
    // character at once.
    EXPECT_EQ(probe->getNumberOfRunningActionsByTag(CharaBase::kBehaviourTag), 1u);
  }
  int walks = 0, pauses = 0;
  for (int i = 0; i < 200; ++i) {
    probe->move2(false);
    EXPECT_EQ(probe->getNumberOfRunningActionsByTag(CharaBase::kBehaviourTag), 1u);
    if (probe->getState() == CharaBase::Walk) {
      ++walks;
    } else {
      ASSERT_EQ(probe->getState(), CharaBase::Idle);
      ++pauses;
      double s = behaviourSeconds(probe);
      EXPECT_GE(s, 1.0);
      EXPECT_LE(s, 10.0);
      EXPECT_EQ(s, std::floor(s));
    }
  }
  // With an even choice about 100 of the 200 steps are walks, give or take 7, so a limit of 60
  // leaves wide room for chance and still catches a choice that leans heavily to one side.
  EXPECT_GT(walks, 60);
  EXPECT_GT(pauses, 60);
}

TEST_F(CharaBaseTest, WalkFacesItsWayAndLastsFiveToNineSeconds) {
  struct Start {
    float x;
    bool mirrored;
  };
  // Both starts lie outside the band of 100 to 608, so the direction is certain although the
  // target is random: from -200 the walk must go right and mirror the figure, from 909 it must go
  // left.
  for (Start s : {Start{-200, true}, Start{909, false}}) {
    auto* probe = Probe::create();
    scene()->addChild(probe);
    probe->setPosition(s.x, 500);
    bool arrived = false;
    probe->randomWalk([&] { arrived = true; });
    double seconds = behaviourSeconds(probe);
    EXPECT_GE(seconds, 5.0);
    EXPECT_LE(seconds, 9.0);
    EXPECT_EQ(seconds, std::floor(seconds));
    // One frame runs before the facing is read, so the walk has begun by then.
    driver().tick();
    EXPECT_EQ(probe->isFlippedX(), s.mirrored) << "from x " << s.x;
    // The two steps bracket the arrival: the callback must not have run just before the end of the
    // walk and must have run just after it.
    driver().advance(seconds - 0.1);
    EXPECT_FALSE(arrived);
    driver().advance(0.2);
    EXPECT_TRUE(arrived);
    Vec2 p = probe->getPosition();
    EXPECT_GE(p.x, 100);
    EXPECT_LE(p.x, 608);
    probe->removeFromParent();
  }
}

TEST_F(CharaBaseTest, WanderCycleKeepsGoingAndStaysInTheBand) {
  auto* probe = Probe::create();
  scene()->addChild(probe);
  probe->setPosition(-200, 500);
  probe->move2(true);
  int walkingSamples = 0, idleSamples = 0;
  for (int second = 0; second < 300; ++second) {
    driver().advance(1.0);
    ASSERT_EQ(probe->getNumberOfRunningActionsByTag(CharaBase::kBehaviourTag), 1u) << "at " << second;
    (probe->getState() == CharaBase::Walk ? walkingSamples : idleSamples)++;
    // The character starts at x -200, outside the band, and the first walk may take up to nine
    // seconds. Positions before that would fail the bounds rightly.
    if (second > 10) {
      EXPECT_GE(probe->getPositionX(), 100);
      EXPECT_LT(probe->getPositionX(), 609);
      EXPECT_GE(probe->getPositionY(), 300);
      // The upper limits are one above the largest whole targets, 608 and 917.
      EXPECT_LT(probe->getPositionY(), 918);
    }
  }
  EXPECT_GT(walkingSamples, 30);
  EXPECT_GT(idleSamples, 30);
}

TEST_F(CharaBaseTest, DrawingOrderFollowsHeightOnlyWhileWalking) {
  auto* walker = Probe::create();
  auto* stander = Probe::create();
  scene()->addChild(walker, 5);
  scene()->addChild(stander, 7);
  walker->setWalking();
  stander->setPosition(300, 400);
  walker->setPosition(300, 700);
  walker->randomWalk(nullptr);
  // Both characters get a walk, but the flag was set for one alone. The stander must keep order 7
  // while it moves, so depth follows the flag and not the running action.
  stander->randomWalk(nullptr);
  for (int i = 0; i < 120; ++i) {
    driver().tick();
    // A larger y means a lower order, so a character further up the screen is drawn behind one
    // nearer the bottom. At y 700 the result is 6334 - 700 = 5634, and the 5 given to addChild is
    // overwritten.
    EXPECT_EQ(walker->getLocalZOrder(), 6334 - static_cast<int>(walker->getPositionY()));
    EXPECT_EQ(stander->getLocalZOrder(), 7);
  }
  // Truncation: y 700.9 draws at 5634 - 0, not rounded up.
  walker->stopAllActions();
  walker->setPosition(300, 700.9f);
  driver().tick();
  EXPECT_EQ(walker->getLocalZOrder(), 5634);
}

TEST_F(CharaBaseTest, NewBehaviourStopsAWalkWhereItIs) {
  auto* probe = Probe::create();
  scene()->addChild(probe);
  probe->setPosition(-200, 500);
  bool arrived = false;
  probe->randomWalk([&] { arrived = true; });
  // A walk takes at least five seconds, so after two it is surely unfinished.
  driver().advance(2.0);
  Vec2 stoppedAt = probe->getPosition();
  EXPECT_GT(stoppedAt.x, -200);
  probe->move2(false);  // either a pause or a fresh walk replaces the old one
  EXPECT_EQ(probe->getNumberOfRunningActionsByTag(CharaBase::kBehaviourTag), 1u);
  probe->stopActionByTag(CharaBase::kBehaviourTag);
  // Longer than the longest walk of nine seconds. If the old walk had survived, it would have
  // reached its target and called back by now.
  driver().advance(12.0);
  EXPECT_FALSE(arrived);
  EXPECT_EQ(probe->getPosition(), stoppedAt);
}

TEST_F(CharaBaseTest, SetStateChangesNothingElse) {
  auto* probe = Probe::create();
  scene()->addChild(probe);
  probe->setPosition(250, 450);
  probe->setAnimation(0, "idle_2", true);
  // The state is only a label here: no animation is requested, no movement starts, and idle_2 goes
  // on playing. Callers that want the matching animation must ask for it themselves.
  probe->setState(CharaBase::Walk);
  driver().advance(1.0);
  EXPECT_EQ(probe->getState(), CharaBase::Walk);
  EXPECT_EQ(probe->getCurrentAnimationName(), "idle_2");
  EXPECT_EQ(probe->getPosition(), Vec2(250, 450));
  EXPECT_TRUE(probe->asked.empty());
}

TEST_F(CharaBaseTest, LoseTwicePlaysOnce) {
  auto* probe = Probe::create();
  scene()->addChild(probe);
  probe->startBattleAnimation();
  EXPECT_EQ(probe->getState(), CharaBase::Battle);
  EXPECT_EQ(probe->asked, std::vector<CharaBase::State>{CharaBase::Battle});
  probe->lose();
  EXPECT_EQ(probe->getState(), CharaBase::Lose);
  EXPECT_EQ(probe->getCurrentAnimationName(), "lose_0");
  EXPECT_FALSE(probe->getAnimationState()->currentLoops());
  // Lets the animation get well past its start, so that a restart by the second call would show as
  // a time back at 0.
  driver().advance(0.5);
  float t = probe->getAnimationState()->currentTime();
  EXPECT_GT(t, 0.4f);
  probe->lose();
  EXPECT_EQ(probe->getAnimationState()->currentTime(), t) << "the second lose restarted the animation";
  EXPECT_EQ(probe->getCurrentAnimationName(), "lose_0");
}

TEST_F(CharaBaseTest, BobbingRepeatsWholePeriodsAndComesBack) {
  struct Case {
    float duration, half;
    double seconds;
  };
  // One bob lasts twice the half time, and only whole bobs are played. With 2.9 and 0.5 that is 2
  // bobs of 1 second, so 2.0. With 0.9 not even one fits and the length is 0. With 3.0 and 0.25
  // there are 6 bobs of half a second.
  for (Case c :
       {Case{2.0f, 0.5f, 2.0}, Case{2.9f, 0.5f, 2.0}, Case{0.9f, 0.5f, 0.0}, Case{3.0f, 0.25f, 3.0}}) {
    auto* action = CharaBase::scaleAction(c.duration, c.half);
    ASSERT_NE(action, nullptr);
    EXPECT_NEAR(action->getDuration(), c.seconds, 1e-6) << c.duration << "/" << c.half;
  }
  auto* probe = Probe::create();
  scene()->addChild(probe);
  probe->setPosition(200, 200);
  probe->runAction(CharaBase::scaleAction(2.0f, 0.5f));
  driver().advance(0.5);
  // After one half time the character is at its peak, 5 points above where it began.
  EXPECT_NEAR(probe->getPositionY(), 205, 0.2);
  // This brings the total to 2.1 seconds, past the end of the action, and the character must be
  // back at its starting height or repeated bobbing would make it drift.
  driver().advance(1.6);
  EXPECT_NEAR(probe->getPositionY(), 200, 1e-3);
}

TEST_F(CharaBaseTest, SheepWalksInAndNeverPauses) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    seed_ = seed;
    // The framework calls SetUp once per test, so it is called again by hand to begin each seed
    // with its own stage. The seed has to be assigned first.
    SetUp();
    auto* sheep = Sheep::create(0.4f);
    ASSERT_NE(sheep, nullptr);
    ASSERT_TRUE(sheep->isLoaded());
    EXPECT_EQ(sheep->getCharaNumber(), 0);
    EXPECT_EQ(sheep->getState(), CharaBase::Idle);
    EXPECT_FALSE(sheep->isWalking());
    scene()->addChild(sheep);
    EXPECT_EQ(sheep->getCurrentAnimationName(), "") << "nothing plays before move";
    sheep->move();
    float startX = sheep->getPositionX();
    // The sheep may enter from either side, 200 points beyond the edge of the 709 wide view, and
    // the seeds vary which one.
    EXPECT_TRUE(startX == -200 || startX == 709 + 200) << startX;
    EXPECT_GE(sheep->getPositionY(), 300);
    EXPECT_TRUE(sheep->isWalking());
    EXPECT_FLOAT_EQ(sheep->getAnimationState()->getMix("walk_0", "walk_1"), 0.1f);
    EXPECT_FLOAT_EQ(sheep->getAnimationState()->getMix("walk_1", "walk_0"), 0.1f);
    Vec2 last = sheep->getPosition();
    int still = 0;
    for (int i = 0; i < 120; ++i) {
      driver().advance(0.5);
      std::string anim = sheep->getCurrentAnimationName();
      ASSERT_TRUE(anim == "walk_0" || anim == "walk_1") << anim;
      ASSERT_EQ(sheep->getNumberOfRunningActionsByTag(CharaBase::kBehaviourTag), 1u);
      // Samples are half a second apart for a minute. One unchanged position is allowed, but a
      // pause of even a second or two would give more.
      if (sheep->getPosition() == last) ++still;
      last = sheep->getPosition();
      EXPECT_EQ(sheep->getLocalZOrder(), 6334 - static_cast<int>(sheep->getPositionY()));
    }
    EXPECT_LE(still, 1) << "the sheep stood still";
  }
}

TEST_F(CharaBaseTest, MissingSkeletonGivesACharacterThatDrawsNothing) {
  // Must come before create, since that is where the skeleton is loaded. Creation still returns an
  // object, so callers have to ask isLoaded and cannot rely on a null result.
  engine::FileUtils::getInstance().setSearchPaths({"/nonexistent"});
  auto* sheep = Sheep::create(0.4f);
  ASSERT_NE(sheep, nullptr);
  EXPECT_FALSE(sheep->isLoaded());
  scene()->addChild(sheep);
  // Moving and running for three seconds must work without a skeleton: no animation name is
  // reported and the bounds have no width.
  sheep->move();
  driver().advance(3.0);
  EXPECT_EQ(sheep->getCurrentAnimationName(), "");
  EXPECT_TRUE(sheep->getSkeletonBounds().size.width == 0);
}
