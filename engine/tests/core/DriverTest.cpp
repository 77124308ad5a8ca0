/*
 * Drives scenes through HeadlessDriver and checks what the driver promises: time advances in whole
 * ticks of 1/60 second, nodes can be found and judged shown, an application can be launched and
 * sent to the background, and touches arrive in design coordinates. Each test builds its own
 * driver and gets a scene running on it before advancing time or sending input. SampleApp records
 * its callbacks in calls, so a test can compare their order at the end.
 */
#include <gtest/gtest.h>

#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

using namespace engine;

TEST(DriverTest, AdvanceRoundsToWholeTicksAndRunUntilStopsAtTheLimit) {
  HeadlessDriver driver;
  driver.runWithScene(Scene::create());
  driver.advance(1.5);
  EXPECT_EQ(driver.ticks(), 90u);
  // The predicate never holds, so the whole limit is used: 2.0 s is 120 ticks, and 90 + 120 = 210.
  EXPECT_FALSE(driver.runUntil([] { return false; }, 2.0));
  EXPECT_EQ(driver.ticks(), 210u);
  // Stops as soon as the predicate holds, 5 ticks on, far short of the 60 that the limit allows.
  EXPECT_TRUE(driver.runUntil([&] { return driver.ticks() >= 215; }, 1.0));
  EXPECT_EQ(driver.ticks(), 215u);
}

TEST(DriverTest, FindsNodesByTagNameAndPath) {
  HeadlessDriver driver;
  Scene* scene = Scene::create();
  driver.runWithScene(scene);
  Layer* modal = Layer::create();
  scene->addChild(modal, 8356, 8356);
  Node* win = Node::create();
  modal->addChild(win, 0, "win");
  Node* button = Node::create();
  win->addChild(button, 0, "rbutton");
  button->setTag(3);
  EXPECT_EQ(driver.findByTag(8356), modal);
  EXPECT_EQ(driver.findByName("rbutton"), button);
  EXPECT_EQ(driver.findPath("#8356/win/rbutton"), button);
  EXPECT_EQ(driver.findPath("#8356/rbutton"), nullptr);  // one level per step
  EXPECT_EQ(driver.findAllByTag(3).size(), 1u);
  EXPECT_TRUE(driver.isShown(button));
  // Hiding an ancestor is enough to make the button count as not shown, though its own flag is
  // untouched; a node outside the running scene, as below, does not count either.
  modal->setVisible(false);
  EXPECT_FALSE(driver.isShown(button));
  EXPECT_FALSE(driver.isShown(Node::create()));
  EXPECT_NE(driver.dumpTree().find("rbutton"), std::string::npos);
}

// The shape of the game's application object, cut down.
class SampleApp : public Application {
 public:
  std::vector<std::string> calls;
  void initGLContextAttrs() override {
    GLView::setGLContextAttrs(GLContextAttrs{8, 8, 8, 8, 24, 8, 0});
    calls.push_back("attrs");
  }
  bool applicationDidFinishLaunching() override {
    Director* d = Director::getInstance();
    // A view that is already set is kept; under the driver this branch creates nothing, and the
    // launch test checks that.
    if (!d->getOpenGLView()) d->setOpenGLView(GLView::create("Kambri"));
    d->getOpenGLView()->setDesignResolutionSize(709, 1536, ResolutionPolicy::NO_BORDER);
    d->setAnimationInterval(1.0 / 60);
    Scene* splash = Scene::create();
    splash->scheduleOnce([](float) { Director::getInstance()->replaceScene(Scene::create()); }, 1.5f,
                         "gameStart");
    d->runWithScene(splash);
    calls.push_back("launch");
    return true;
  }
  void applicationDidEnterBackground() override {
    Director::getInstance()->stopAnimation();
    calls.push_back("background");
  }
  void applicationWillEnterForeground() override {
    Director::getInstance()->startAnimation();
    calls.push_back("foreground");
  }
};

TEST(DriverTest, LaunchesAnApplicationOnItsOwnView) {
  HeadlessDriver driver;
  SampleApp app;
  EXPECT_EQ(Application::getInstance(), &app);
  GLView* view = driver.view();
  ASSERT_TRUE(driver.launch(app));
  EXPECT_EQ(Director::getInstance()->getOpenGLView(), view);  // no second view
  Scene* splash = driver.runningScene();
  driver.advance(1.0);
  driver.enterBackground(app);
  driver.advance(5.0);
  EXPECT_EQ(driver.runningScene(), splash);  // frozen in the background
  driver.enterForeground(app);
  // Of the splash timer's 1.5 s, 1.0 s ran before the background and the 5 s there did not count,
  // so 0.5 s is left; the extra tick gives the scene change time to take effect.
  driver.advance(0.5 + 1.0 / 60);
  EXPECT_NE(driver.runningScene(), splash);
  EXPECT_EQ(app.calls, (std::vector<std::string>{"attrs", "launch", "background", "foreground"}));
  EXPECT_EQ(GLView::getGLContextAttrs().stencilBits, 8);
}

TEST(DriverTest, TouchesArriveAtDesignCoordinatesWithDeltas) {
  HeadlessDriver::Options options;
  options.frameSize = Size(1080, 1920);  // sides cut; design coordinates are unaffected
  HeadlessDriver driver(options);
  Scene* scene = Scene::create();
  driver.runWithScene(scene);
  std::vector<Vec2> seen;
  Vec2 delta;
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch* t, Event*) {
    seen.push_back(t->getLocation());
    return true;
  };
  l->onTouchMoved = [&](Touch* t, Event*) { delta = t->getDelta(); };
  l->onTouchEnded = [&](Touch* t, Event*) { seen.push_back(t->getLocation()); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
  // Four moves over 40 units give 10 units each, which is the delta kept from the last move.
  driver.drag({100, 200}, {140, 200}, 4);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], Vec2(100, 200));
  EXPECT_EQ(seen[1], Vec2(140, 200));
  EXPECT_NEAR(delta.x, 10, 1e-4);

  // Tapping a node hits the centre of its box in scene space.
  Node* panel = Node::create();
  panel->setContentSize(Size(100, 50));
  panel->setPosition(300, 600);
  panel->setScale(2);
  Node* icon = Node::create();
  icon->setContentSize(Size(10, 10));
  icon->setAnchorPoint(Vec2::ZERO);
  icon->setPosition(90, 40);
  panel->addChild(icon);
  scene->addChild(panel);
  seen.clear();
  driver.tap(icon);
  ASSERT_EQ(seen.size(), 2u);
  // The icon's centre is (95, 45) in the panel, whose anchor is at its middle (50, 25); scaled by
  // 2 about (300, 600) that gives (390, 640).
  EXPECT_NEAR(seen[0].x, 300 + 2 * (95 - 50), 1e-3);
  EXPECT_NEAR(seen[0].y, 600 + 2 * (45 - 25), 1e-3);
}

}  // namespace
