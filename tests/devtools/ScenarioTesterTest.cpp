// The story tester: which names it lists and in what order, playing a file
// by its full path, and the way home.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "devtools/ScenarioTest.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "home/Scenario.h"

namespace {

namespace fs = std::filesystem;

// Drives the story tester over files that the tests place in the writable folder. A test that
// needs files puts them there first, then enterTester builds the scene and hands back the tester
// node, in which items are looked up by name. Taps go through the headless driver, and the outcome
// is read from the nodes that exist afterwards.
class ScenarioTesterTest : public hometest::HomeTest {
 protected:
  std::string folder() const { return engine::FileUtils::getInstance().getWritablePath(); }

  // The tester is a child of the scene, so it is found by casting the children. ADD_FAILURE
  // records a failure without stopping the test, which is why callers also assert on the null
  // return.
  ScenarioTest* enterTester() {
    engine::Scene* scene = ScenarioTest::scene();
    driver_->runWithScene(scene);
    driver_->tick();
    for (engine::Node* child : scene->getChildren())
      if (auto* tester = dynamic_cast<ScenarioTest*>(child)) return tester;
    ADD_FAILURE() << "the scene holds the tester";
    return nullptr;
  }
};

TEST_F(ScenarioTesterTest, ListsStoryNamesInByteOrder) {
  for (const char* name : {"_b.plist", "_B.plist", "_2.plist", "_10.plist", "_skill_a.plist", "_skill",
                           "_area9", "_skil.plist", "plain.plist"})
    std::ofstream(folder() + name) << "x";
  fs::create_directory(folder() + "_dir");

  // Names are dropped in two steps: this listing already lacks "_skill_a.plist" and "_area9" but
  // still has "." and "plain.plist", which the scene then leaves out.
  const std::vector<std::string> listed = ScenarioTest::getDirContents(folder());
  for (const char* hidden : {"_skill_a.plist", "_skill", "_area9"})
    EXPECT_EQ(std::count(listed.begin(), listed.end(), hidden), 0) << hidden;
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "."), 1);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "plain.plist"), 1);

  ScenarioTest* tester = enterTester();
  ASSERT_NE(tester, nullptr);
  // Bytes decide, not numbers or letters regardless of case: '1' < '2' < 'B' < 'b' < 'd' < 's', so
  // "_10" precedes "_2". The folder "_dir" is listed like a file.
  const std::vector<std::string> order = {"_10.plist", "_2.plist", "_B.plist",
                                          "_b.plist",  "_dir",     "_skil.plist"};
  float lastY = 1e9f;
  for (const std::string& name : order) {
    engine::Node* item = driver_->findByName(name, tester);
    ASSERT_NE(item, nullptr) << name;
    // The row's height is that of the item's parent; the strict comparison fails if two names
    // share one.
    const float y = item->getParent()->getPositionY();
    EXPECT_LT(y, lastY) << name << " sits below the name before it";
    lastY = y;
  }
  for (const char* hidden : {"plain.plist", "_skill_a.plist", "_area9", ".", ".."})
    EXPECT_EQ(driver_->findByName(hidden, tester), nullptr) << hidden;
}

TEST_F(ScenarioTesterTest, PlaysATappedFileByItsFullPathWithoutTouchingTheSearchPaths) {
  fs::copy_file(build_ + "/Resources/story/_story_01_en.plist", folder() + "_try.plist");
  // Taken before the scene is built, so a path added while opening it would show up as a
  // difference.
  const auto paths = engine::FileUtils::getInstance().getSearchPaths();
  ScenarioTest* tester = enterTester();
  ASSERT_NE(tester, nullptr);
  EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(), paths)
      << "files in the writable folder never stand in for packaged ones";

  driver_->tap(driver_->findByName("_try.plist", tester));
  driver_->tick();
  auto* player = dynamic_cast<Scenario*>(tester->getChildByTag(ScenarioTest::kTagPlayer));
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(player->getStoryData().empty()) << "the copied story was read";
  EXPECT_FALSE(player->getBalloons().empty()) << "its first entry shows";
}

TEST_F(ScenarioTesterTest, AnEmptyFolderShowsOnlyTheWayHome) {
  ScenarioTest* tester = enterTester();
  ASSERT_NE(tester, nullptr);
  driver_->tap(driver_->findByName("back", tester));
  ASSERT_TRUE(driver_->runUntil([&] { return runningHome() != nullptr; }, 2.0));
}

}  // namespace
