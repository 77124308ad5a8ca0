// How the engine core is meant to be used, as small runnable stories.

#include <gtest/gtest.h>

#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/scene/Transition.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

using namespace engine;

// A pop-in window: scale from 0.5 to 1.1 then settle at 1.0, then a
// callback. Zero-time steps run in the tick the step before them ends.
TEST(CoreSamples, PopInWindowWithASequence) {
  HeadlessDriver driver;  // fresh director, 709 x 1536 design, 1/60 s ticks
  Scene* scene = Scene::create();
  driver.runWithScene(scene);

  LayerColor* window = LayerColor::create(Color4B(255, 255, 255, 255), 400, 300);
  window->setIgnoreAnchorPointForPosition(false);  // position the centre
  window->setPosition(Director::getInstance()->getVisibleOrigin() +
                      Vec2(Director::getInstance()->getVisibleSize().width / 2,
                           Director::getInstance()->getVisibleSize().height / 2));
  window->setScale(0.5f);
  scene->addChild(window, 8356, 8356);

  bool opened = false;
  auto* popIn = Sequence::create(ScaleTo::create(0.05f, 1.1f), ScaleTo::create(0.1f, 1.0f),
                                 CallFunc::create([&] { opened = true; }), nullptr);
  window->runAction(popIn);

  driver.advance(0.15);
  EXPECT_TRUE(opened);
  EXPECT_FLOAT_EQ(window->getScale(), 1.0f);
  EXPECT_EQ(window->getNumberOfRunningActions(), 0u);
}

// A modal backdrop that swallows every touch, and a button above it that
// still gets its own: the node drawn on top is asked first.
TEST(CoreSamples, ModalBackdropAndButton) {
  HeadlessDriver driver;
  Scene* scene = Scene::create();
  driver.runWithScene(scene);

  LayerColor* backdrop = LayerColor::create(Color4B(0, 0, 0, 200));
  scene->addChild(backdrop, 8356);
  Node* button = Node::create();
  button->setContentSize(Size(120, 60));
  button->setPosition(354.5f, 400);
  backdrop->addChild(button);

  int backdropTaps = 0, buttonTaps = 0;
  auto* swallow = EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  swallow->onTouchBegan = [](Touch*, Event*) { return true; };
  swallow->onTouchEnded = [&](Touch*, Event*) { ++backdropTaps; };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, backdrop);

  auto* press = EventListenerTouchOneByOne::create();
  press->setSwallowTouches(true);
  press->onTouchBegan = [button](Touch* t, Event*) {
    return button->getBoundingBox().containsPoint(button->getParent()->convertTouchToNodeSpace(t));
  };
  press->onTouchEnded = [&](Touch*, Event*) { ++buttonTaps; };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(press, button);

  driver.tap(driver.centreOf(button));
  driver.tap({20, 20});
  EXPECT_EQ(buttonTaps, 1);
  EXPECT_EQ(backdropTaps, 1);
}

// Going from a loading scene to the next with a 1 s cross-fade: the new
// scene enters at once (its timetable starts with the fade) while the
// transition is the running scene; the old scene exits and is released when
// the fade ends.
TEST(CoreSamples, CrossFadeToTheNextScene) {
  HeadlessDriver driver;
  Scene* loading = Scene::create();
  driver.runWithScene(loading);

  Scene* play = Scene::create();
  play->setName("Puzzle");
  loading->scheduleOnce(
      [play](float) { Director::getInstance()->replaceScene(TransitionFade::create(1.0f, play)); }, 0.6f,
      "toPlay");
  play->retain();  // kept by the test until the switch

  // The timer asks for the replace during the tick at 0.6 s; the director
  // switches after the tick's timers, before drawing.
  driver.advance(0.6);
  EXPECT_TRUE(driver.runningScene()->isTransition());
  EXPECT_TRUE(play->isRunning());
  EXPECT_EQ(driver.contentScene(), play);

  ASSERT_TRUE(driver.runUntil([&] { return driver.runningScene() == play; }, 2.0));
  EXPECT_NEAR(driver.now(), 1.6, 1e-6);
  play->release();
}

}  // namespace
