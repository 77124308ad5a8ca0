// The template scene: its parts in place, the red button into a play scene
// of a stage without a level file, and the close button.

#include <gtest/gtest.h>

#include "HomeFixture.h"
#include "devtools/HelloWorld.h"
#include "play/Puzzle.h"

namespace {

class HelloWorldTest : public hometest::HomeTest {};

TEST_F(HelloWorldTest, RedButtonPlaysTheBuiltInBoard) {
  HelloWorld* scene = HelloWorld::createScene();
  ASSERT_NE(scene, nullptr);
  driver_->runWithScene(scene);
  driver_->tick();
  ASSERT_NE(driver_->findByName("title", scene), nullptr);
  ASSERT_NE(driver_->findByName("picture", scene), nullptr);
  engine::Node* close = driver_->findByName("close", scene);
  ASSERT_NE(close, nullptr);
  EXPECT_GT(close->getPositionX(), 709 / 2.0f) << "bottom right";
  EXPECT_LT(close->getPositionY(), 1536 / 2.0f);

  driver_->tap(driver_->findByName("play", scene));
  ASSERT_TRUE(
      driver_->runUntil([&] { return dynamic_cast<Puzzle*>(driver_->runningScene()) != nullptr; }, 2.0));
  driver_->advance(3.0);
  EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
}

TEST_F(HelloWorldTest, CloseEndsTheApp) {
  HelloWorld* scene = HelloWorld::createScene();
  driver_->runWithScene(scene);
  driver_->tick();
  driver_->tap(driver_->findByName("close", scene));
  driver_->tick();
  EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}

}  // namespace
