/*
 * Runs actions on nodes of a headless scene and checks their effect at 60 ticks per second. The
 * fixture puts a node in a running scene; a test hands it an action through runAction, moves the
 * clock with tick or advance, then reads the node or a flag set by a CallFunc step. A
 * parameterized group compares interval actions at half time and at the end, while other tests
 * cover tags, cloning, and steps that stop their own sequence or remove their own node.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Recorder.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

using namespace engine;

// gtest builds a new fixture for each test, so none inherits actions from another. SetUp runs the
// scene first, and the node then joins a scene that is already running.
struct ActionTest : ::testing::Test {
  HeadlessDriver driver;
  Scene* scene = nullptr;
  Node* node = nullptr;
  void SetUp() override {
    scene = Scene::create();
    driver.runWithScene(scene);
    node = Node::create();
    scene->addChild(node);
  }
  // Ticks first and asks afterwards, so the result is the number of the tick in which done turned
  // true, counted from 1; -1 means it stayed false for maxTicks ticks. A condition already true at
  // the call still gives 1.
  int ticksUntil(const std::function<bool()>& done, int maxTicks) {
    for (int i = 1; i <= maxTicks; ++i) {
      driver.tick();
      if (done()) return i;
    }
    return -1;
  }
};

TEST_F(ActionTest, CountUpOf49StepsEndsAt098Seconds) {
  // 49 x (0.01 + 0.01): 0.98 s whatever the frame rate; at 60 fps the tick
  // that crosses 0.98 s is the 59th.
  int steps = 0;
  bool finished = false;
  // Time left over when a 0.01 s delay ends has to carry into the next step. Losing it would cost
  // a whole tick per delay, 98 ticks in place of 59.
  node->runAction(Sequence::create(
      Repeat::create(Sequence::create(DelayTime::create(0.01f), CallFunc::create([&] { ++steps; }),
                                      DelayTime::create(0.01f)),
                     49),
      CallFunc::create([&] { finished = true; })));
  EXPECT_EQ(ticksUntil([&] { return finished; }, 200), 59);
  EXPECT_EQ(steps, 49);
}

TEST_F(ActionTest, ZeroTimeStepsRunInTheTickTheStepBeforeEndsInOrder) {
  std::vector<std::string> log;
  node->runAction(Sequence::create(
      DelayTime::create(0.05f), CallFunc::create([&] { log.push_back("a"); }), ScaleTo::create(0, 2.0f),
      CallFunc::create([&] { log.push_back("b:" + std::to_string(node->getScale())); }), Hide::create(),
      CallFunc::create([&] { log.push_back(node->isVisible() ? "c:shown" : "c:hidden"); })));
  driver.tick(2);
  EXPECT_TRUE(log.empty());
  driver.tick();  // 3 ticks = 0.05 s
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b:2.000000", "c:hidden"}));
}

TEST_F(ActionTest, AStoppedSequenceNeverRunsItsLaterSteps) {
  bool closed = false;
  auto* seq = Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { closed = true; }));
  seq->setTag(2);
  node->runAction(seq);
  driver.advance(0.25);
  node->stopActionByTag(2);
  driver.advance(2.0);
  EXPECT_FALSE(closed);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ACallStepCanStopItsOwnSequenceAndStartANewOneUnderTheSameTag) {
  std::vector<std::string> log;
  std::function<void()> restart;
  int rounds = 0;
  restart = [&] {
    log.push_back("round" + std::to_string(++rounds));
    if (rounds == 3) return;
    // Stops the sequence this very step belongs to. Rounds 1 and 2 do so, and their last step is
    // skipped; round 3 returns above, so its sequence runs on and logs the single "never".
    node->stopActionByTag(1);
    auto* next = Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { restart(); }),
                                  CallFunc::create([&] { log.push_back("never"); }));
    next->setTag(1);
    node->runAction(next);
  };
  auto* first = Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { restart(); }),
                                 CallFunc::create([&] { log.push_back("never"); }));
  first->setTag(1);
  node->runAction(first);
  driver.advance(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"round1", "round2", "round3", "never"}));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemoveSelfEndsTheSequenceAndRunsTheExitHookAtOnce) {
  enginetest::Log log;
  auto* piece = enginetest::RecNode::create("piece", &log);
  scene->addChild(piece);
  bool after = false;
  // Removing the node also drops its actions, so the step behind RemoveSelf is not reached
  // although it needs no time.
  piece->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                    CallFunc::create([&] { after = true; })));
  driver.advance(0.1);
  EXPECT_EQ(log, (enginetest::Log{"enter:piece", "exit:piece"}));
  EXPECT_FALSE(after);
  EXPECT_EQ(scene->getChildrenCount(), 1u);  // only `node`
}

TEST_F(ActionTest, ACallStepMayRemoveItsOwnNodeAndTouchItAfterwards) {
  Node* flyer = Node::create();
  scene->addChild(flyer);
  bool touched = false;
  flyer->runAction(Sequence::create(CallFunc::create([&] {
                                      // The node leaves its parent while its own step is running.
                                      // It must stay alive until that step returns, and the second
                                      // step, which would reset the flag, must not run.
                                      flyer->removeFromParent();
                                      flyer->setPosition(1, 1);  // still alive until the step returns
                                      touched = true;
                                    }),
                                    CallFunc::create([&] { touched = false; })));
  driver.tick();
  EXPECT_TRUE(touched);
}

TEST_F(ActionTest, EndlessRepeatWithRemoveSelfAfterItIsLegalAndDoesNotDrift) {
  auto* frames = Animation::create();
  std::vector<Node*> pics;
  for (int i = 0; i < 14; ++i) {
    pics.push_back(Node::create());
    frames->addFrame(pics.back());
  }
  frames->setDelayPerUnit(0.1f);
  Node* hint = Node::create();
  scene->addChild(hint);
  // UINT_MAX loops of 1.4 s last about 190 years, so RemoveSelf is not reached; the parent check
  // below confirms it.
  hint->runAction(Speed::create(
      Sequence::create(Repeat::create(Animate::create(frames), UINT_MAX), RemoveSelf::create()), 1.0f));
  // An hour in (2571 loops of 1.4 s, then 0.35 s), the frame shown still
  // follows the clock exactly.
  driver.advance(2571 * 1.4 + 0.35);
  EXPECT_EQ(hint->getAnimationFrame(), pics[3]);
  EXPECT_EQ(hint->getParent(), scene);
}

TEST_F(ActionTest, SpeedScalesTheWrappedActionsTime) {
  bool done = false;
  node->runAction(
      Speed::create(Sequence::create(DelayTime::create(1.0f), CallFunc::create([&] { done = true; })), 2.0f));
  // At speed 2 the 1 s delay is over after 0.5 s, which is 30 ticks.
  EXPECT_EQ(ticksUntil([&] { return done; }, 100), 30);
}

// Holds a factory rather than a finished action, because gtest builds the table before the fixture
// and its driver exist. read picks the one property that is compared.
struct EndValueCase {
  const char* name;
  std::function<FiniteTimeAction*()> make;
  std::function<float(Node*)> read;
  float atHalf;
  float atEnd;
};

// Takes WithParamInterface rather than TestWithParam, since ActionTest already derives from
// ::testing::Test and a second copy of that base would be ambiguous.
class ActionEndValueTest : public ActionTest, public ::testing::WithParamInterface<EndValueCase> {};

TEST_P(ActionEndValueTest, ReachesTheHalfwayAndFinalValues) {
  node->setPosition(100, 100);
  node->setScale(1.0f);
  node->setRotation(0);
  node->setOpacity(255);
  node->setColor(Color3B(255, 255, 255));
  // The start values above must be set first, as the expected numbers count from them: MoveBy by
  // -50 from y 100 passes 75 and ends at 50.
  node->runAction(GetParam().make());
  driver.advance(0.5);
  // The wide tolerance leaves room for colour and opacity in whole steps, where 127.5 can only
  // read as 127 or 128. The end value is held to 1e-3.
  EXPECT_NEAR(GetParam().read(node), GetParam().atHalf, 0.51f);
  driver.advance(0.5);
  EXPECT_NEAR(GetParam().read(node), GetParam().atEnd, 1e-3f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

float posX(Node* n) { return n->getPositionX(); }
float posY(Node* n) { return n->getPositionY(); }

// JumpTo peaks at half time, 100 + 30 = 130. RotateTo 270 from 0 takes the shorter way, through
// -45 to -90. Spawn lasts as long as its longer part: the scale reaches 3 at 1 s though the move
// ends at 0.5 s.
INSTANTIATE_TEST_SUITE_P(
    Intervals, ActionEndValueTest,
    ::testing::Values(
        EndValueCase{"MoveTo", [] { return MoveTo::create(1, Vec2(300, 100)); }, posX, 200, 300},
        EndValueCase{"MoveBy", [] { return MoveBy::create(1, Vec2(0, -50)); }, posY, 75, 50},
        EndValueCase{"JumpTo", [] { return JumpTo::create(1, Vec2(200, 100), 30, 1); }, posY, 130, 100},
        EndValueCase{"BezierTo",
                     [] {
                       // With start x 100, the halfway weights 1/8, 3/8, 3/8, 1/8 give 12.5 + 37.5
                       // + 112.5 + 37.5 = 200.
                       return BezierTo::create(1, BezierConfig{{100, 200}, {300, 200}, {300, 100}});
                     },
                     posX, 200, 300},
        EndValueCase{"ScaleTo", [] { return ScaleTo::create(1, 3.0f); },
                     [](Node* n) { return n->getScale(); }, 2, 3},
        EndValueCase{"ScaleToPerAxis", [] { return ScaleTo::create(1, 1.0f, 0.5f); },
                     [](Node* n) { return n->getScaleY(); }, 0.75f, 0.5f},
        EndValueCase{"ScaleBy", [] { return ScaleBy::create(1, 4.0f); },
                     [](Node* n) { return n->getScaleX(); }, 2.5f, 4},
        EndValueCase{"RotateBy", [] { return RotateBy::create(1, 360); },
                     [](Node* n) { return n->getRotation(); }, 180, 360},
        EndValueCase{"RotateToShortWay", [] { return RotateTo::create(1, 270); },
                     [](Node* n) { return n->getRotation(); }, -45, -90},
        EndValueCase{"FadeOut", [] { return FadeOut::create(1); },
                     [](Node* n) { return static_cast<float>(n->getOpacity()); }, 127.5f, 0},
        EndValueCase{"FadeTo", [] { return FadeTo::create(1, 100); },
                     [](Node* n) { return static_cast<float>(n->getOpacity()); }, 177.5f, 100},
        EndValueCase{"TintTo", [] { return TintTo::create(1, 255, 0, 0); },
                     [](Node* n) { return static_cast<float>(n->getColor().g); }, 127.5f, 0},
        EndValueCase{"TintBy", [] { return TintBy::create(1, 0, 0, -100); },
                     [](Node* n) { return static_cast<float>(n->getColor().b); }, 205, 155},
        EndValueCase{"EaseInOutEndsExactly",
                     [] { return EaseInOut::create(MoveTo::create(1, Vec2(300, 100)), 3); }, posX, 200, 300},
        EndValueCase{
            "SpawnEndsWithTheLongest",
            [] { return Spawn::create(MoveBy::create(0.5f, Vec2(50, 0)), ScaleTo::create(1, 3.0f)); },
            [](Node* n) { return n->getScale(); }, 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionTest, EasesBendTheMiddleButKeepTheEnds) {
  for (bool in : {true, false}) {
    Node* n = Node::create();
    scene->addChild(n);
    ActionInterval* move = MoveTo::create(1, Vec2(100, 0));
    n->runAction(in ? static_cast<Action*>(EaseIn::create(move, 2)) : EaseOut::create(move, 2));
    driver.advance(0.5);
    // Rate 2 at half time: easing in gives 0.5 squared, 0.25 of the way; easing out gives the
    // square root, 0.707.
    if (in)
      EXPECT_NEAR(n->getPositionX(), 25, 0.5);
    else
      EXPECT_NEAR(n->getPositionX(), 70.7, 0.5);
    driver.advance(0.5);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
  }
}

TEST_F(ActionTest, MoveByActionsStack) {
  node->setPosition(0, 0);
  node->runAction(MoveBy::create(1, Vec2(100, 0)));
  // Both moves write the position, so each has to add its own share; setting start plus offset
  // outright would lose the other's movement.
  node->runAction(MoveBy::create(1, Vec2(0, 40)));
  driver.advance(1.0);
  EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 40, 1e-3);
}

TEST_F(ActionTest, AnimateShowsEachFrameForItsDelayAndRepeatsThroughRepeat) {
  auto* animation = Animation::create();
  std::vector<Node*> frames;
  for (int i = 0; i < 4; ++i) {
    frames.push_back(Node::create());
    animation->addFrame(frames.back());
  }
  animation->setDelayPerUnit(0.1f);
  node->runAction(Sequence::create(Repeat::create(Animate::create(animation), 4),
                                   CallFunc::create([&] { node->setName("done"); })));
  driver.tick();
  EXPECT_EQ(node->getAnimationFrame(), frames[0]);
  // Takes off the tick already run. 0.25 s falls in the third frame, index 2, of a 0.4 s loop.
  driver.advance(0.25 - 1.0 / 60);  // 0.25 s
  EXPECT_EQ(node->getAnimationFrame(), frames[2]);
  driver.advance(0.2);  // 0.45 s: second loop, frame 0
  EXPECT_EQ(node->getAnimationFrame(), frames[0]);
  driver.advance(1.15);  // 1.6 s: four loops done
  EXPECT_EQ(node->getName(), "done");
  EXPECT_EQ(node->getAnimationFrame(), frames[3]);
}

TEST_F(ActionTest, TagsCountAndLookupConcernTheNodesOwnActionsOnly) {
  Node* child = Node::create();
  node->addChild(child);
  child->runAction(RepeatForever::create(RotateBy::create(1, 60)));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  auto* a = node->runAction(RepeatForever::create(FadeOut::create(0.5f)));
  a->setTag(2);
  auto* b = node->runAction(MoveBy::create(5, Vec2(1, 1)));
  b->setTag(10);
  auto* c = node->runAction(MoveBy::create(5, Vec2(1, 1)));
  // b and c share tag 10: lookup and the single stop take the one added first, while
  // stopAllActionsByTag removes what is left.
  c->setTag(10);
  EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
  EXPECT_EQ(node->getActionByTag(10), b);
  EXPECT_EQ(node->getNumberOfRunningActionsByTag(10), 2u);
  node->stopActionByTag(10);  // the first only
  EXPECT_EQ(node->getActionByTag(10), c);
  node->stopAllActionsByTag(10);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(node->getActionByTag(99), nullptr);
}

TEST_F(ActionTest, InstantsActOnTheNode) {
  node->setVisible(false);
  // None of these steps takes time, so one tick runs the whole sequence. The two toggles cancel
  // out, leaving the node visible as Show made it.
  node->runAction(Sequence::create(Show::create(), Place::create(Vec2(7, 8)), FlipX::create(true),
                                   FlipY::create(true), ToggleVisibility::create(),
                                   ToggleVisibility::create()));
  driver.tick();
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->getPosition(), Vec2(7, 8));
  EXPECT_TRUE(node->isFlippedX());
  EXPECT_TRUE(node->isFlippedY());
}

TEST_F(ActionTest, AnActionStartedDuringATickStartsCountingAtTheNext) {
  bool done = false;
  node->runAction(CallFunc::create([&] {
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { done = true; })));
  }));
  driver.tick();  // the CallFunc runs, the delay is added
  // The delay needs 0.05 s, 3 whole ticks. Had the tick that added it counted, the answer would be
  // 2.
  EXPECT_EQ(ticksUntil([&] { return done; }, 10), 3);
}

TEST_F(ActionTest, CloneRunsTheSameDescriptionOnAnotherNode) {
  auto* move = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(0, 10)));
  Node* other = Node::create();
  scene->addChild(other);
  node->runAction(move);
  other->runAction(move);  // already running on `node`: refused
  EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
  // The clone carries the description but not the running state, so it can start on a second node;
  // both nodes end at (10, 10).
  other->runAction(move->clone());
  driver.advance(1.0);
  EXPECT_EQ(node->getPosition(), other->getPosition());
  EXPECT_NEAR(other->getPositionY(), 10, 1e-4);
}

}  // namespace
