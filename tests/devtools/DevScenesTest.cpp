// The developer scenes by name, as the desktop launcher's --dev-scene
// reaches them: each name runs its scene, an unknown one makes none.

#include <gtest/gtest.h>

#include <string>

#include "HomeFixture.h"
#include "devtools/Cheat.h"
#include "devtools/DevScenes.h"
#include "devtools/FrameEditSelect.h"
#include "devtools/HelloWorld.h"
#include "devtools/ScenarioTest.h"
#include "engine/base/LogCapture.h"
#include "home/StageSelect.h"

namespace {

// Creates each developer scene by its name, runs it for a moment and checks its type, then asks
// for a name that does not exist.
class DevScenesTest : public hometest::HomeTest {};

TEST_F(DevScenesTest, EachNameRunsItsSceneAndAnUnknownOneNone) {
  // The whole list is compared, so a new, missing or reordered name stops the test here.
  ASSERT_EQ(DevScenes::names(), (std::vector<std::string>{"editor", "cheat", "stories", "hello", "map"}));
  for (const std::string& name : DevScenes::names()) {
    SCOPED_TRACE(name);
    engine::Scene* scene = DevScenes::create(name);
    ASSERT_NE(scene, nullptr);
    driver_->runWithScene(scene);
    driver_->advance(0.3);
    // A scene that replaced itself during its first 0.3 seconds would fail here.
    ASSERT_EQ(driver_->runningScene(), scene);
    if (name == "editor") EXPECT_NE(dynamic_cast<FrameEditSelect*>(scene), nullptr);
    if (name == "cheat") EXPECT_NE(dynamic_cast<Cheat*>(scene), nullptr);
    if (name == "hello") EXPECT_NE(dynamic_cast<HelloWorld*>(scene), nullptr);
    // The stories and the map are wrapped: the scene itself is only a holder, and the type to
    // check is that of its first child.
    if (name == "stories") EXPECT_NE(dynamic_cast<ScenarioTest*>(scene->getChildren().at(0)), nullptr);
    if (name == "map") EXPECT_NE(dynamic_cast<StageSelect*>(scene->getChildren().at(0)), nullptr);
  }
  engine::LogCapture log;
  // Differs from a known name only in its capital letter, so names must match by case.
  EXPECT_FALSE(DevScenes::isKnown("Editor"));
  EXPECT_EQ(DevScenes::create("Editor"), nullptr);
  EXPECT_TRUE(log.contains("no developer scene \"Editor\""));
}

}  // namespace
