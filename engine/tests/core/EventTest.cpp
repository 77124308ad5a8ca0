/*
 * Checks how the event dispatcher hands touches, keys and custom events to listeners: who comes
 * first, who is left out, and what happens when listeners or nodes come and go. The EventTest
 * fixture gets a scene running before each test; most handlers append to log, input goes in
 * through the driver, and the test compares log with the sequence expected. A touch is offered
 * with began, and only listeners that return true from it get the later phases. Custom events
 * bypass the scene graph and are sent directly through the dispatcher.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Touch.h"
#include "engine/scene/Transition.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

using namespace engine;

// The handlers made here never look at where a touch lands, so nodes without a size still receive
// touches and the tests can use arbitrary positions.
struct EventTest : ::testing::Test {
  HeadlessDriver driver;
  Scene* scene = nullptr;
  EventDispatcher* dispatcher = nullptr;
  std::vector<std::string> log;
  void SetUp() override {
    scene = Scene::create();
    driver.runWithScene(scene);
    dispatcher = Director::getInstance()->getEventDispatcher();
  }
  // A touch listener on `node` that logs "<name>:<phase>" and claims when `claims`.
  EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claims, bool swallow) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // name and claims are captured by value because the handler outlives this call; the returned
    // value is what decides whether the listener gets the rest of the touch.
    l->onTouchBegan = [this, name, claims](Touch*, Event*) {
      log.push_back(name + ":began");
      return claims;
    };
    l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
    l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
    l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
    dispatcher->addEventListenerWithSceneGraphPriority(l, node);
    return l;
  }
  Node* add(Node* parent, int z = 0) {
    Node* n = Node::create();
    parent->addChild(n, z);
    return n;
  }
};

// The listeners are registered as mid, top, low, so neither first nor last registration could
// explain the result; only z order puts top first. Its claim and swallow together keep the touch
// from the other two.
TEST_F(EventTest, OnlyTheTopmostOfThreeSwallowingListenersReceivesTheTouch) {
  Node* low = add(scene, 1);
  Node* mid = add(scene, 2);
  Node* top = add(scene, 3);
  listen(mid, "mid", true, true);
  listen(top, "top", true, true);
  listen(low, "low", true, true);
  driver.tap({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"top:began", "top:ended"}));
}

// Without swallowing, a claim does not end the offer: board is asked after filter, and each later
// phase visits both in the same order, topmost first.
TEST_F(EventTest, ANonSwallowingClaimerLetsTheTouchGoOnAndBothGetTheRest) {
  Node* board = add(scene, 0);
  Node* filter = add(scene, 3497);
  listen(board, "board", true, false);
  listen(filter, "filter", true, false);
  driver.touchDown({1, 1});
  driver.touchMove({2, 2});
  driver.touchUp({2, 2});
  EXPECT_EQ(log, (std::vector<std::string>{"filter:began", "board:began", "filter:moved", "board:moved",
                                           "filter:ended", "board:ended"}));
}

// Swallowing counts only together with a claim: top asks for it but returns false, so the touch
// goes on to below. The drag has one step and so gives one moved.
TEST_F(EventTest, ListenersThatDoNotClaimGetNothingButTheBegin) {
  Node* top = add(scene, 2);
  Node* below = add(scene, 1);
  listen(top, "top", false, true);
  listen(below, "below", true, true);
  driver.drag({0, 0}, {5, 5}, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"top:began", "below:began", "below:moved", "below:ended"}));
}

struct OrderCase {
  // Becomes part of the generated test name, so it must be unique and made of letters and digits.
  const char* name;
  // Builds nodes A and B under the scene; A must receive first.
  std::function<std::pair<Node*, Node*>(Scene*)> build;
};

class EventOrderTest : public EventTest, public ::testing::WithParamInterface<OrderCase> {};

// Both listeners swallow, so only the first in order should log; B is registered first, which
// rules out earlier registration as the reason A wins. The emptiness check has to be fatal because
// front() on an empty vector is undefined.
TEST_P(EventOrderTest, TheNodeDrawnOnTopReceivesFirst) {
  auto [a, b] = GetParam().build(scene);
  listen(b, "B", true, true);
  listen(a, "A", true, true);
  driver.tap({0, 0});
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "A:began");
}

INSTANTIATE_TEST_SUITE_P(Cases, EventOrderTest,
                         ::testing::Values(OrderCase{"HigherLocalZ",
                                                     [](Scene* s) {
                                                       Node* b = Node::create();
                                                       Node* a = Node::create();
                                                       s->addChild(a, 5);
                                                       s->addChild(b, 1);
                                                       return std::make_pair(a, b);
                                                     }},
                                           OrderCase{"LaterSiblingOfEqualZ",
                                                     [](Scene* s) {
                                                       Node* b = Node::create();
                                                       Node* a = Node::create();
                                                       s->addChild(b, 1);
                                                       s->addChild(a, 1);
                                                       return std::make_pair(a, b);
                                                     }},
                                           OrderCase{"ChildBeforeItsParent",
                                                     [](Scene* s) {
                                                       Node* b = Node::create();
                                                       Node* a = Node::create();
                                                       s->addChild(b);
                                                       b->addChild(a);
                                                       return std::make_pair(a, b);
                                                     }},
                                           OrderCase{"ChildOfAHigherSiblingBeforeALowerSibling",
                                                     [](Scene* s) {
                                                       Node* lock = Node::create();
                                                       Node* modal = Node::create();
                                                       Node* button = Node::create();
                                                       // The button's own z is 0; it wins because its
                                                       // ancestor modal, at 9000, is drawn above lock at
                                                       // 8374. Order is settled where the two branches
                                                       // part.
                                                       s->addChild(lock, 8374);
                                                       s->addChild(modal, 9000);
                                                       modal->addChild(button);
                                                       return std::make_pair(button, lock);
                                                     }},
                                           OrderCase{"GlobalZBeatsTheTree",
                                                     [](Scene* s) {
                                                       Node* b = Node::create();
                                                       Node* a = Node::create();
                                                       s->addChild(a, 1);
                                                       s->addChild(b, 9);
                                                       // Global z is compared before the tree: a's 1 beats
                                                       // the default 0 of b, although b has the higher
                                                       // local z, 9 against 1.
                                                       a->setGlobalZOrder(1);
                                                       return std::make_pair(a, b);
                                                     }},
                                           OrderCase{"TransparentAndInvisibleStillReceive",
                                                     [](Scene* s) {
                                                       LayerColor* lock =
                                                           LayerColor::create(Color4B(255, 0, 0, 0));
                                                       Node* b = Node::create();
                                                       s->addChild(b, 1);
                                                       s->addChild(lock, 2);
                                                       // Neither zero alpha nor being hidden takes a
                                                       // listener out of the order, so an invisible layer
                                                       // can still block touches to what lies under it.
                                                       lock->setVisible(false);
                                                       return std::make_pair(static_cast<Node*>(lock), b);
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventTest, ListenersOfNodesOffTheStageArePausedAndGoWithTheirNode) {
  Node* detached = Node::create();
  listen(detached, "detached", true, true);
  Node* window = add(scene, 1);
  auto* l = listen(window, "window", true, true);
  // Held by the test so that it can still be asked about its registration after its node has
  // dropped it.
  l->retain();
  driver.tap({0, 0});
  window->removeFromParent();
  driver.tap({0, 0});
  // The second tap adds nothing: window's listener has gone with its node and detached's is still
  // paused.
  EXPECT_EQ(log, (std::vector<std::string>{"window:began", "window:ended"}));
  EXPECT_FALSE(l->isRegistered());
  l->release();
  scene->addChild(detached);
  driver.tap({0, 0});
  EXPECT_EQ(log.back(), "detached:ended");
}

TEST_F(EventTest, AClaimerRemovedMidTouchGetsNoMoreOfIt) {
  Node* n = add(scene);
  auto* l = listen(n, "n", true, true);
  driver.touchDown({0, 0});
  // Removal drops the claim as well, so the listener gets neither the later phases nor a
  // cancelled.
  dispatcher->removeEventListener(l);
  driver.touchMove({1, 1});
  driver.touchUp({1, 1});
  EXPECT_EQ(log, (std::vector<std::string>{"n:began"}));
}

TEST_F(EventTest, NoSceneListenerReceivesTouchesDuringATransition) {
  Node* n = add(scene);
  listen(n, "old", true, true);
  Scene* next = Scene::create();
  listen(add(next), "new", true, true);
  Director::getInstance()->replaceScene(TransitionFade::create(1.0f, next));
  // Lets the requested replacement take effect, so the tap lands inside the one-second fade, when
  // the listeners of both scenes are silent.
  driver.tick();
  driver.tap({0, 0});
  EXPECT_TRUE(log.empty());
  driver.advance(1.0);
  driver.tap({0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"new:began", "new:ended"}));
}

TEST_F(EventTest, BackKeyReachesKeyboardListenersOnRelease) {
  auto* k = EventListenerKeyboard::create();
  k->onKeyReleased = [this](EventKeyboard::KeyCode key, Event*) {
    log.push_back(key == EventKeyboard::KeyCode::KEY_BACK ? "back" : "other");
  };
  dispatcher->addEventListenerWithSceneGraphPriority(k, scene);
  driver.pressBack();
  driver.pressKey(EventKeyboard::KeyCode::KEY_A);
  EXPECT_EQ(log, (std::vector<std::string>{"back", "other"}));
}

TEST_F(EventTest, KeysGoTopmostFirstUntilOneStopsThem) {
  Node* window = add(scene, 10);
  // The scene's listener is registered first but lies below window, which stops the event before
  // it gets there. The cast gives both tuples the same type, which the braced list needs.
  for (auto [node, name, stops] :
       {std::tuple{static_cast<Node*>(scene), "scene", false}, std::tuple{window, "window", true}}) {
    auto* k = EventListenerKeyboard::create();
    // Init-captures copy the values, because C++17 does not let a lambda capture structured
    // bindings.
    k->onKeyReleased = [this, name = std::string(name), stops = stops](EventKeyboard::KeyCode, Event* e) {
      log.push_back(name);
      if (stops) e->stopPropagation();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(k, node);
  }
  driver.pressBack();
  EXPECT_EQ(log, (std::vector<std::string>{"window"}));
}

TEST_F(EventTest, FixedPriorityListenersGoAroundTheSceneGraphOnes) {
  listen(add(scene), "graph", true, false);
  // Negative priorities run before the scene graph listeners and positive ones after them,
  // whatever the order of registration. These handlers do not claim and graph does not swallow, so
  // the touch gets to all three.
  for (int priority : {5, -5}) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this, priority](Touch*, Event*) {
      log.push_back("fixed" + std::to_string(priority));
      return false;
    };
    dispatcher->addEventListenerWithFixedPriority(l, priority);
  }
  driver.touchDown({0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"fixed-5", "graph:began", "fixed5"}));
}

TEST_F(EventTest, CancellingTheViewsTouchesReachesTheClaimers) {
  listen(add(scene), "n", true, true);
  driver.touchDown({0, 0});
  driver.view()->cancelAllTouches();
  driver.touchUp({0, 0});  // no longer down: ignored
  EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:cancelled"}));
}

// A listener class that installs its own handlers (a gesture recogniser).
class TapRecognizer : public EventListenerTouchOneByOne {
 public:
  // Counts into *taps, which the caller owns and must keep alive as long as the recogniser can
  // receive touches. A null pointer is allowed here but makes the listener unavailable.
  static TapRecognizer* create(int* taps) {
    auto* r = new TapRecognizer();
    r->taps_ = taps;
    r->init();
    r->autorelease();
    return r;
  }
  bool init() override {
    onTouchBegan = [](Touch*, Event*) { return true; };
    onTouchEnded = [this](Touch* t, Event*) {
      if (t->getLocation().distance(t->getStartLocation()) < 10) ++*taps_;
    };
    return true;
  }
  // Makes the dispatcher refuse a listener without a counter, which also keeps onTouchEnded from
  // dereferencing null.
  bool checkAvailable() override { return taps_ != nullptr; }
  // Goes through create because onTouchEnded captures this; copied handlers would still point at
  // the source object.
  TapRecognizer* clone() override { return create(taps_); }

 private:
  int* taps_ = nullptr;
};

TEST_F(EventTest, SubclassedTouchListenersInstallTheirOwnHandlers) {
  int taps = 0;
  dispatcher->addEventListenerWithSceneGraphPriority(TapRecognizer::create(&taps), add(scene));
  dispatcher->addEventListenerWithSceneGraphPriority(TapRecognizer::create(nullptr), add(scene));  // refused
  driver.tap({3, 3});
  driver.drag({0, 0}, {50, 0}, 2);
  EXPECT_EQ(taps, 1);
}

// --- custom events ----------------------------------------------------------------

TEST_F(EventTest, CustomEventsReachEveryListenerSynchronouslyWithTheirData) {
  int total = 0;
  dispatcher->addCustomEventListener("show_star",
                                     [&](EventCustom* e) { total += *static_cast<int*>(e->getUserData()); });
  dispatcher->addCustomEventListener(
      "show_star", [&](EventCustom* e) { total += 10 * *static_cast<int*>(e->getUserData()); });
  dispatcher->addCustomEventListener("other", [&](EventCustom*) { total = -1; });
  int value = 3;
  // The dispatch finishes before it returns, so passing the address of a local is valid. The two
  // listeners add 3 and 30; the one for another name would have set total to -1.
  dispatcher->dispatchCustomEvent("show_star", &value);
  EXPECT_EQ(total, 33);
}

TEST_F(EventTest, AListenerAddedDuringADispatchIsNotCalledByIt) {
  int late = 0;
  dispatcher->addCustomEventListener("modal_gray_off", [&](EventCustom*) {
    if (late == 0) dispatcher->addCustomEventListener("modal_gray_off", [&](EventCustom*) { ++late; });
  });
  dispatcher->dispatchCustomEvent("modal_gray_off");
  EXPECT_EQ(late, 0);
  dispatcher->dispatchCustomEvent("modal_gray_off");
  EXPECT_EQ(late, 1);
}

TEST_F(EventTest, ListenersRemovedDuringADispatchAreSkippedEvenInNestedDispatches) {
  // Each piece removes every piece listener on "forceRemove" (its leave hook).
  std::vector<EventListenerCustom*> pieces;
  int called = 0, nested = 0;
  for (int i = 0; i < 3; ++i) {
    // pieces is captured by reference, so at dispatch time the handler sees all three handles. The
    // first one called removes them all, itself included, after its nested dispatch; the other two
    // are then skipped and called stays 1.
    pieces.push_back(dispatcher->addCustomEventListener("forceRemove", [&](EventCustom*) {
      ++called;
      dispatcher->dispatchCustomEvent("invisibleSelectedMark");
      for (auto* p : pieces) dispatcher->removeEventListener(p);
    }));
  }
  dispatcher->addCustomEventListener("invisibleSelectedMark", [&](EventCustom*) { ++nested; });
  dispatcher->dispatchCustomEvent("forceRemove");
  EXPECT_EQ(called, 1);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(dispatcher->countCustomListeners("forceRemove"), 0u);
  // Stale handles are ignored.
  dispatcher->removeEventListener(pieces[0]);
  dispatcher->removeEventListener(nullptr);
}

TEST_F(EventTest, CustomListenersFireWhetherOrNotANodeRuns) {
  int calls = 0;
  dispatcher->addCustomEventListener("touchBegan", [&](EventCustom*) { ++calls; });
  // Custom listeners belong to no node, so replacing the scene neither pauses nor removes them.
  Director::getInstance()->replaceScene(Scene::create());
  driver.tick();
  dispatcher->dispatchCustomEvent("touchBegan");
  EXPECT_EQ(calls, 1);
}

}  // namespace
