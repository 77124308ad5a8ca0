// The skeleton node in a running scene: per-frame advance under the
// scheduler's time scale, completion, mirroring, missing files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SkeletonFixture.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/spine/SkeletonLoader.h"
#include "engine/spine/SkeletonNode.h"
#include "engine/testing/HeadlessDriver.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs skeleton nodes in a scene on the headless driver, with the fixture files served from a
// temporary folder. Time reaches a node through driver.advance(), which passes through the
// scheduler, so the expected times are the advanced seconds multiplied by the time scale. SetUp
// sets the search path and clears the cache before a test creates a node, since creation loads the
// files. No picture is written by default; the test that needs an unreadable one adds it.
class SpineNode : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kambri_spine_node_" + std::to_string(::getpid()));
    fs::create_directories(dir / "spine");
    std::ofstream(dir / "spine/fixture.json") << spine::testing::kSkeletonJson;
    std::ofstream(dir / "spine/fixture.atlas") << spine::testing::kAtlasPlist;
    FileUtils::getInstance().setSearchPaths({dir.string()});
    spine::clearSkeletonCache();
    scene = Scene::create();
    driver.runWithScene(scene);
    driver.tick();
  }
  void TearDown() override {
    FileUtils::getInstance().resetSearchPaths();
    spine::clearSkeletonCache();
    fs::remove_all(dir);
  }

  SkeletonNode* make(float scale = 1.0f) {
    SkeletonNode* node = SkeletonNode::create("spine/fixture.json", "spine/fixture.atlas", scale);
    scene->addChild(node);
    return node;
  }

  fs::path dir;
  HeadlessDriver driver;
  Scene* scene = nullptr;
};

TEST_F(SpineNode, ShowsTheSetupPoseUntilAnAnimationStarts) {
  SkeletonNode* node = make(2.0f);
  ASSERT_TRUE(node->isLoaded());
  driver.advance(1);
  // Box 20 x 10 and hand out to x = 17, all doubled.
  EXPECT_EQ(node->getSkeletonBounds(), Rect(-20, -10, 54, 20));
  EXPECT_EQ(node->getCurrentAnimationName(), "");
  // The node's scale is applied to the bounds before its position: -20 * 0.5 + 100 = 90 and -10 *
  // 0.5 + 200 = 195, with the size 54 x 20 halved to 27 x 10.
  node->setPosition(100, 200);
  node->setScale(0.5f);
  EXPECT_EQ(node->getBoundingBox(), Rect(90, 195, 27, 10)) << "in the parent's space, with the node's scale";
}

TEST_F(SpineNode, AdvancesEachFrameUnderTheTimeScale) {
  SkeletonNode* node = make();
  int completions = 0;
  node->setCompleteListener([&](int, const std::string&) { ++completions; });
  ASSERT_TRUE(node->setAnimation(0, "turn", false));  // 1 s
  Director::getInstance()->getScheduler()->setTimeScale(4.0f);
  driver.advance(0.2);  // 0.8 s of animation
  EXPECT_EQ(completions, 0);
  EXPECT_NEAR(node->getAnimationState()->currentTime(), 0.8f, 1e-3f);
  // Another 0.05 * 4 = 0.2 s brings the total to the 1 s length, which completes the animation.
  driver.advance(0.05);
  EXPECT_EQ(completions, 1);
  Director::getInstance()->getScheduler()->setTimeScale(1.0f);
  // Two more seconds past the end show that completion is reported once and not again on later
  // frames.
  driver.advance(2);
  EXPECT_EQ(completions, 1);
}

TEST_F(SpineNode, LoopNeverCompletesAndUnknownNamesKeepIt) {
  SkeletonNode* node = make();
  int completions = 0;
  node->setCompleteListener([&](int, const std::string&) { ++completions; });
  node->setAnimation(0, "wave", true);
  driver.advance(0.5);
  // A refused name returns false and must leave the running loop in place.
  EXPECT_FALSE(node->setAnimation(0, "tap_0", false));
  EXPECT_EQ(node->getCurrentAnimationName(), "wave");
  // With the 0.5 s before, this makes 10.5 s of a 2 s loop, so its end is passed five times
  // without a completion.
  driver.advance(10);
  EXPECT_EQ(completions, 0);
  node->clearCompleteListener();
  node->setAnimation(0, "still", false);
  // "still" lasts 0.5 s, so it does finish here; the count stays 0 because the listener was
  // cleared.
  driver.advance(1);
  EXPECT_EQ(completions, 0);
}

TEST_F(SpineNode, FlipMirrorsTheBoundingBoxNotTheChildren) {
  SkeletonNode* node = make();
  Node* button = Node::create();
  button->setPosition(0, 50);
  node->addChild(button);
  Rect plain = node->getSkeletonBounds();
  node->setFlippedX(true);
  Rect mirrored = node->getSkeletonBounds();
  // Mirroring happens about the node's own origin: the plain x range -10 to 17 becomes -17 to 10,
  // so the new left edge is the negated right edge.
  EXPECT_FLOAT_EQ(mirrored.getMinX(), -plain.getMaxX());
  EXPECT_FLOAT_EQ(mirrored.size.width, plain.size.width);
  EXPECT_EQ(button->getPosition(), Vec2(0, 50));
  EXPECT_TRUE(node->isFlippedX());
}

TEST_F(SpineNode, CompletionMayRemoveTheNode) {
  SkeletonNode* node = make();
  // The listener takes the node out of the scene while the node's own update is still reporting
  // completion, so the update has to cope with losing its parent at that point.
  node->setCompleteListener([node](int, const std::string&) { node->removeFromParent(); });
  node->setAnimation(0, "still", false);
  driver.advance(1);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SpineNode, MissingFilesGiveANodeThatShowsNothing) {
  SkeletonNode* node = SkeletonNode::create("spine/talk_99.json", "spine/talk_99.atlas", 0.4f);
  ASSERT_NE(node, nullptr);
  scene->addChild(node);
  EXPECT_FALSE(node->isLoaded());
  EXPECT_FALSE(node->setAnimation(0, "idle_0", true));
  // These calls have no skeleton to act on and must simply do nothing, so that callers need not
  // test isLoaded() first.
  node->setMix("idle_0", "tap_0", 0.1f);
  node->setCompleteListener([](int, const std::string&) {});
  node->setFlippedX(true);
  driver.advance(1);
  EXPECT_EQ(node->getSkeletonBounds(), Rect::ZERO);
}

TEST_F(SpineNode, UnreadablePictureIsReportedOnceNotEveryFrame) {
  std::ofstream(dir / "spine/fixture.png") << "not a picture";
  int reports = 0;
  // The sink captures the local counter by reference, so the old sink has to be put back before
  // this test returns.
  LogSink old = setLogSink([&](const std::string&, const std::string& line) {
    if (line.find("cannot read picture") != std::string::npos) ++reports;
  });
  SkeletonNode* node = make();
  node->setAnimation(0, "wave", true);
  driver.advance(0.5);  // every tick draws through the null renderer
  setLogSink(old);
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(node->getSkeletonBounds().size.width == 0) << "the pose goes on without a picture";
}

}  // namespace
}  // namespace engine
