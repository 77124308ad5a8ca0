/*
 * Checks the scene graph's nodes: child order and lookup, enter and exit hooks, actions and timers
 * across removal, coordinate conversion, and the order and place in which nodes are drawn. Tests
 * that depend on time or drawing run a scene on a HeadlessDriver and advance it; others examine
 * nodes directly. Recorder nodes write their hooks into a shared Log as "enter:name" and
 * "exit:name", and the hook tests compare it with the expected sequence. Drawing tests switch on
 * recording in the renderer before the first tick and then read back its solid rectangles.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/NullRenderer.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

using namespace engine;
using enginetest::Log;
using enginetest::RecLayer;
using enginetest::RecNode;
using enginetest::RecScene;

std::vector<std::string> names(const Node* parent) {
  std::vector<std::string> out;
  for (Node* c : parent->getChildren()) out.push_back(c->getName());
  return out;
}

Node* named(const std::string& name) {
  Node* n = Node::create();
  n->setName(name);
  return n;
}

TEST(NodeTest, ChildrenKeepDrawOrderByZThenArrival) {
  HeadlessDriver driver;
  Node* parent = Node::create();
  // The order is by z, and by arrival among equals: b (-1), d (0), then a and c, both 5.
  parent->addChild(named("a"), 5);
  parent->addChild(named("b"), -1);
  parent->addChild(named("c"), 5);
  parent->addChild(named("d"), 0);
  EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "d", "a", "c"}));

  // A z change makes the child the newest of its z; an unchanged z moves nothing.
  parent->getChildByName("a")->setLocalZOrder(5);
  EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "d", "a", "c"}));
  // b goes from -1 to 5 and lands behind a and c, which had that z before it.
  parent->getChildByName("b")->setLocalZOrder(5);
  EXPECT_EQ(names(parent), (std::vector<std::string>{"d", "a", "c", "b"}));
}

TEST(NodeTest, LookupByTagOrNameReturnsTheFirstInChildOrder) {
  HeadlessDriver driver;
  Node* parent = Node::create();
  parent->addChild(named("late"), 2, 8347);
  parent->addChild(named("first"), 1, 8347);
  parent->addChild(named("second"), 1, 8347);
  EXPECT_EQ(parent->getChildByTag(8347)->getName(), "first");
  EXPECT_EQ(parent->getChildByTag(1), nullptr);

  // Takes out only the first match, so the next lookup finds second, still ahead of late because z
  // 1 comes before 2.
  parent->removeChildByTag(8347);
  EXPECT_EQ(parent->getChildByTag(8347)->getName(), "second");
  parent->removeChildByTag(4242);  // missing: no-op
  parent->removeChildByName("late");
  EXPECT_EQ(names(parent), (std::vector<std::string>{"second"}));
}

// A parent with enough children for its tag index: after every change of the
// children, their tags or their order, each lookup answers as a scan of the
// children in order would (shared tags included).
TEST(NodeTest, LookupByTagOnManyChildrenFollowsEveryChange) {
  HeadlessDriver driver;
  RefPtr<Node> parent(Node::create());
  // The plain scan is the reference answer: first child in order with the tag, or null.
  auto scan = [&](int tag) -> Node* {
    for (Node* c : parent->getChildren())
      if (c->getTag() == tag) return c;
    return nullptr;
  };
  auto expectLookupsMatch = [&](int step) {
    // Tags -1 to 89 cover every tag the steps can give as well as absent ones. ASSERT_EQ in a
    // lambda leaves only the lambda, so a mismatch does not end the outer loop.
    for (int tag = -1; tag < 90; ++tag)
      ASSERT_EQ(parent->getChildByTag(tag), scan(tag)) << step << " " << tag;
  };
  for (int i = 0; i < 60; ++i) parent->addChild(Node::create(), i % 7, i);
  expectLookupsMatch(-1);  // makes the index
  // A fixed seed makes the run repeatable, so the step number in a failure message identifies the
  // same state each time.
  uint32_t draw = 12345;
  auto next = [&](uint32_t below) {
    draw = draw * 1103515245u + 12345u;
    // The low 8 bits are dropped because in a generator with a power-of-two modulus they repeat
    // with short periods. below must not be 0, hence the check for children where one is picked.
    return (draw >> 8) % below;
  };
  for (int step = 0; step < 600; ++step) {
    const std::vector<Node*>& children = parent->getChildren();
    Node* some = children.empty() ? nullptr : children[next(static_cast<uint32_t>(children.size()))];
    switch (next(6)) {
      case 0:  // tags 80-89 are shared by many
        parent->addChild(Node::create(), static_cast<int>(next(5)), static_cast<int>(next(90)));
        break;
      case 1:
        if (some) parent->removeChild(some);
        break;
      case 2:
        if (some) some->setTag(static_cast<int>(next(90)));
        // Changes a lookup's answer without touching the child list, so the index has to follow
        // tags too.
        break;
      case 3:
        if (some) some->setLocalZOrder(static_cast<int>(next(5)));
        break;
      case 4:
        parent->removeChildByTag(static_cast<int>(next(90)));
        break;
      case 5:
        if (some) some->removeFromParent();
        break;
    }
    expectLookupsMatch(step);
  }
  parent->removeAllChildren();
  expectLookupsMatch(-2);
  // All 40 share one tag, so the answer must be the front child; once that is retagged to 4, tag 3
  // must move on to the second.
  for (int i = 0; i < 40; ++i) parent->addChild(Node::create(), 0, 3);
  EXPECT_EQ(parent->getChildByTag(3), parent->getChildren().front());
  parent->getChildren().front()->setTag(4);
  expectLookupsMatch(-3);
}

TEST(NodeTest, EnumerateChildrenFindsEveryDescendantWithTheName) {
  HeadlessDriver driver;
  Node* root = Node::create();
  Node* mid = named("stopbar");
  root->addChild(mid);
  mid->addChild(named("stopbar"));
  root->addChild(named("other"));
  int seen = 0;
  root->enumerateChildren("stopbar", [&](Node*) {
    ++seen;
    // Returning false asks for the walk to go on, so the match nested inside the first match is
    // found as well.
    return false;
  });
  EXPECT_EQ(seen, 2);
}

struct LifeCycleCase {
  const char* operation;
  std::vector<std::string> expected;
};

class NodeLifeCycleTest : public ::testing::TestWithParam<LifeCycleCase> {};

TEST_P(NodeLifeCycleTest, HooksRunInTheDocumentedOrder) {
  Log log;  // outlives the driver, whose teardown still logs exits
  HeadlessDriver driver;
  auto* scene = RecScene::create("scene", &log);
  driver.runWithScene(scene);
  auto* parent = RecNode::create("parent", &log);
  auto* child = RecNode::create("child", &log);
  parent->addChild(child);
  std::string op = GetParam().operation;
  // Drops the scene's own entry; the branches that first add nodes clear again, so the log holds
  // just the operation under test.
  log.clear();
  if (op == "add") {
    scene->addChild(parent);
  } else if (op == "remove") {
    scene->addChild(parent);
    log.clear();
    parent->removeFromParent();
  } else if (op == "removeByTag") {
    scene->addChild(parent, 0, 77);
    log.clear();
    scene->removeChildByTag(77);
  } else if (op == "removeAllChildren") {
    scene->addChild(parent);
    scene->addChild(RecNode::create("sibling", &log));
    log.clear();
    scene->removeAllChildren();
  } else if (op == "addToDetached") {
    Node* detached = Node::create();
    // The new parent is itself outside the running scene, so nothing enters and the log stays
    // empty.
    detached->addChild(parent);
  }
  EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, NodeLifeCycleTest,
    // Overrides run their steps after Node::onEnter (children entered) and
    // before Node::onExit (children not yet exited).
    ::testing::Values(LifeCycleCase{"add", {"enter:child", "enter:parent"}},
                      // The exit hook of a removal runs at once, parent still set, children after.
                      LifeCycleCase{"remove", {"exit:parent", "exit:child"}},
                      LifeCycleCase{"removeByTag", {"exit:parent", "exit:child"}},
                      LifeCycleCase{"removeAllChildren", {"exit:parent", "exit:child", "exit:sibling"}},
                      LifeCycleCase{"addToDetached", {}}),
    [](const auto& info) { return std::string(info.param.operation); });

TEST(NodeTest, RemovalWithCleanupStopsActionsTimersAndKeepsNodeAliveThroughItsHook) {
  HeadlessDriver driver;
  Scene* scene = Scene::create();
  driver.runWithScene(scene);
  Node* node = Node::create();
  Node* child = Node::create();
  node->addChild(child);
  scene->addChild(node);
  int fired = 0;
  child->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++fired; })));
  child->scheduleOnce([&](float) { ++fired; }, 0.1f, "later");
  // Only the parent is removed, yet cleanup goes down to the child and drops its action and timer
  // at once; both were due after 0.1 s, so the full second advanced below would expose a survivor.
  node->removeFromParent();
  EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(child->isScheduled("later"));
  driver.advance(1.0);
  EXPECT_EQ(fired, 0);
}

TEST(NodeTest, AnExitHookThatRemovesItsOwnNodeAgainRunsOnce) {
  Log log;
  HeadlessDriver driver;
  Scene* scene = Scene::create();
  driver.runWithScene(scene);
  auto* piece = RecNode::create("piece", &log);
  // The hook asks for a removal that is already under way; that must neither run the exit hook
  // again nor recurse.
  piece->onExitHook = [piece] { piece->removeFromParent(); };
  scene->addChild(piece);
  piece->removeFromParent();
  EXPECT_EQ(log, (Log{"enter:piece", "exit:piece"}));
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// The same hook when the node leaves because something above it goes.
TEST(NodeTest, AnExitHookThatRemovesItsOwnNodeRunsOnceWhenItsParentLeaves) {
  struct Case {
    const char* name;
    std::function<void(HeadlessDriver&, Scene*, Node*)> leave;
  };
  const Case cases[] = {
      {"parent removed", [](HeadlessDriver&, Scene*, Node* holder) { holder->removeFromParent(); }},
      {"siblings cleared", [](HeadlessDriver&, Scene*, Node* holder) { holder->removeAllChildren(); }},
      {"scene replaced",
       [](HeadlessDriver& driver, Scene*, Node*) {
         // The swap happens on a tick, so the old scene, and the piece with it, leaves only then.
         driver.director()->replaceScene(Scene::create());
         driver.tick();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    HeadlessDriver driver;
    Scene* scene = Scene::create();
    driver.runWithScene(scene);
    Node* holder = Node::create();
    scene->addChild(holder);
    auto* piece = RecNode::create("piece", &log);
    piece->onExitHook = [piece] { piece->removeFromParent(); };
    holder->addChild(piece);
    c.leave(driver, scene, holder);
    EXPECT_EQ(log, (Log{"enter:piece", "exit:piece"}));
  }
}

TEST(NodeTest, ActionsAndTimersOfADetachedNodeWaitUntilItEnters) {
  HeadlessDriver driver;
  Scene* scene = Scene::create();
  driver.runWithScene(scene);
  RefPtr<Node> node = Node::create();  // kept across ticks before it is added
  int fired = 0;
  node->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
  node->scheduleOnce([&](float) { ++fired; }, 0.25f, "t");
  driver.advance(1.0);
  EXPECT_EQ(node->getPositionX(), 0);
  EXPECT_EQ(fired, 0);
  scene->addChild(node.get());
  // Both start from zero on entering: in 0.5 s the move covers its full 100 units and the 0.25 s
  // timer fires once. The second spent detached counted for neither.
  driver.advance(0.5);
  EXPECT_FLOAT_EQ(node->getPositionX(), 100);
  EXPECT_EQ(fired, 1);
}

TEST(NodeTest, RemovalWithoutCleanupPausesAndReaddingResumes) {
  HeadlessDriver driver;
  Scene* scene = Scene::create();
  driver.runWithScene(scene);
  RefPtr<Node> node = Node::create();
  scene->addChild(node.get());
  node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
  driver.advance(0.5);
  // Without cleanup the action is kept but paused: half of the 60 units is done, the 5 s outside
  // the scene add nothing, and the last 0.5 s after re-adding completes it. The RefPtr holds the
  // node while it has no parent.
  node->removeFromParentAndCleanup(false);
  driver.advance(5);
  EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  scene->addChild(node.get());
  driver.advance(0.5);
  EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
}

TEST(NodeTest, MemberFunctionTimersAreKeyedByTheFunction) {
  HeadlessDriver driver;
  struct Splash : Scene {
    int started = 0, other = 0;
    void gameStart(float) { ++started; }
    void tickOther(float) { ++other; }
  };
  auto* splash = new Splash();
  splash->init();
  splash->autorelease();
  driver.runWithScene(splash);
  splash->scheduleOnce(&Splash::gameStart, 1.5f);
  splash->scheduleOnce(&Splash::gameStart, 0.1f);  // pending: dropped
  // Fires at 0.5 s and 1.0 s, then is unscheduled, which gives 2. gameStart keeps its first delay
  // and fires at 1.5 s, inside the second advance.
  splash->schedule(&Splash::tickOther, 0.5f);
  driver.advance(1.0);
  splash->unschedule(&Splash::tickOther);
  driver.advance(1.0);
  EXPECT_EQ(splash->started, 1);
  EXPECT_EQ(splash->other, 2);
}

TEST(NodeTest, BoundingBoxUsesAnchorScaleAndRotationInParentSpace) {
  HeadlessDriver driver;
  Node* n = Node::create();
  n->setContentSize(Size(74, 40));
  n->setPosition(100, 200);
  Rect box = n->getBoundingBox();
  // The default anchor is the centre, so the box starts at 100 - 37 = 63 and 200 - 20 = 180.
  EXPECT_FLOAT_EQ(box.getMinX(), 63);
  EXPECT_FLOAT_EQ(box.getMinY(), 180);
  n->setScale(2);
  n->setRotation(90);
  box = n->getBoundingBox();
  // Scaling by 2 gives 148 by 80, and the quarter turn swaps the sides; the centre stays put
  // because the anchor is there.
  EXPECT_NEAR(box.size.width, 80, 1e-3);
  EXPECT_NEAR(box.size.height, 148, 1e-3);
  EXPECT_NEAR(box.getMidX(), 100, 1e-3);
  EXPECT_NEAR(box.getMidY(), 200, 1e-3);
}

TEST(NodeTest, WorldAndNodeSpaceConvertThroughTheWholeChain) {
  HeadlessDriver driver;
  Node* outer = Node::create();
  outer->setAnchorPoint(Vec2::ZERO);
  outer->setPosition(50, 60);
  outer->setScale(2);
  Node* inner = Node::create();
  inner->setContentSize(Size(10, 10));
  inner->setPosition(10, 0);
  inner->setRotation(90);  // clockwise
  outer->addChild(inner);
  // inner's local (10, 5): right edge middle, turned clockwise -> below the anchor.
  Vec2 world = inner->convertToWorldSpace(Vec2(10, 5));
  // From the anchor (5, 5) the point is offset by (5, 0), turned to (0, -5). Adding inner's
  // position gives (10, -5), and outer's scale and position make it (70, 50).
  EXPECT_NEAR(world.x, 50 + 2 * 10, 1e-3);
  EXPECT_NEAR(world.y, 60 - 2 * 5, 1e-3);
  Vec2 back = inner->convertToNodeSpace(world);
  EXPECT_NEAR(back.x, 10, 1e-3);
  EXPECT_NEAR(back.y, 5, 1e-3);
}

TEST(NodeTest, LayersPositionByCornerButScaleAboutTheirCentre) {
  HeadlessDriver driver;
  Layer* layer = Layer::create();
  EXPECT_EQ(layer->getContentSize(), Size(709, 1536));
  layer->setScale(0.5f);
  Rect box = layer->getBoundingBox();
  // The middle stays at half of 709 by 1536 while the size halves; scaling about the corner would
  // have moved its x to 177.25.
  EXPECT_NEAR(box.getMidX(), 354.5f, 1e-3);
  EXPECT_NEAR(box.getMidY(), 768, 1e-3);
  EXPECT_NEAR(box.size.width, 354.5f, 1e-3);
}

TEST(NodeTest, OpacityAndColourDoNotCascade) {
  HeadlessDriver driver;
  LayerColor* backdrop = LayerColor::create(Color4B(0, 0, 0, 200));
  Node* window = Node::create();
  backdrop->addChild(window);
  backdrop->setOpacity(0);
  backdrop->setColor(Color3B::GRAY);
  EXPECT_EQ(window->getDisplayedOpacity(), 255);
  EXPECT_EQ(window->getDisplayedColor(), Color3B::WHITE);
  EXPECT_EQ(backdrop->getDisplayedOpacity(), 0);
}

TEST(NodeTest, VisitDrawsNegativeZChildrenThenSelfThenTheRestAndSkipsHidden) {
  HeadlessDriver driver;
  driver.renderer()->setRecordDraws(true);
  Scene* scene = Scene::create();
  driver.runWithScene(scene);
  LayerColor* back = LayerColor::create(Color4B(1, 0, 0, 255));
  LayerColor* front = LayerColor::create(Color4B(2, 0, 0, 255));
  LayerColor* below = LayerColor::create(Color4B(3, 0, 0, 255));
  LayerColor* hidden = LayerColor::create(Color4B(4, 0, 0, 255));
  hidden->setVisible(false);
  scene->addChild(front, 2);
  scene->addChild(back, 1);
  back->addChild(below, -1);
  scene->addChild(hidden, 3);
  driver.tick();
  std::vector<int> order;
  for (const auto& r : driver.renderer()->solidRects()) order.push_back(r.color.r);
  // The red values identify the layers: below (3) has negative z and comes before its parent back
  // (1), then front (2); hidden (4) is missing.
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
  EXPECT_LT(below->getVisitOrder(), back->getVisitOrder());
}

TEST(NodeTest, AChildShownAfterItsParentMovedDrawsAtTheNewPlace) {
  HeadlessDriver driver;
  driver.renderer()->setRecordDraws(true);
  Scene* scene = Scene::create();
  driver.runWithScene(scene);
  Node* board = Node::create();
  scene->addChild(board);
  LayerColor* mark = LayerColor::create(Color4B(9, 0, 0, 255), 10, 10);
  board->addChild(mark);
  // Draws the mark once at the old place, so that there is an outdated transform to fall back on
  // if the move made while it is hidden gets lost.
  driver.tick();
  mark->setVisible(false);
  board->setPosition(100, 50);
  driver.tick();
  mark->setVisible(true);
  driver.tick();
  const auto& rects = driver.renderer()->solidRects();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_FLOAT_EQ(rects[0].state.transform.tx, 100);
  EXPECT_FLOAT_EQ(rects[0].state.transform.ty, 50);
}

// A node also walked under another parent transform (a picture drawn into an
// off-screen target) must draw at its stage place on the next stage walk.
TEST(NodeTest, AWalkUnderAnotherParentDoesNotLeaveItsTransformOnTheStage) {
  for (uint32_t flags : {0u, Node::FLAGS_TRANSFORM_DIRTY}) {
    SCOPED_TRACE(flags);
    HeadlessDriver driver;
    driver.renderer()->setRecordDraws(true);
    Scene* scene = Scene::create();
    driver.runWithScene(scene);
    Node* board = Node::create();
    board->setPosition(100, 50);
    scene->addChild(board);
    LayerColor* mark = LayerColor::create(Color4B(9, 0, 0, 255), 10, 10);
    mark->setPosition(5, 0);
    board->addChild(mark);
    driver.tick();
    // The foreign walk puts the mark at -30 + 5 = -25; the next tick must arrive at 100 + 5 = 105
    // again although nothing on the stage has moved.
    mark->visit(driver.renderer(), AffineTransform::translation(-30, -30), flags);
    EXPECT_FLOAT_EQ(mark->getWorldTransform().tx, -25);
    driver.tick();
    const auto& rects = driver.renderer()->solidRects();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].state.transform.tx, 105);
    EXPECT_FLOAT_EQ(rects[0].state.transform.ty, 50);
  }
}

}  // namespace
