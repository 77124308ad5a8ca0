// From the home scene into a stage: the play button's decisions, the
// pre-stage window's start, then the loading scene and the play scene of the
// chosen stage.

#include "PlaySceneFixture.h"
#include "engine/render/Label.h"
#include "engine/scene/Transition.h"
#include "home/Main.h"
#include "play/Booster.h"
#include "play/Loading.h"
#include "ui/Header.h"

namespace playtest {
namespace {

class StageStartTest : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    ASSERT_GT(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("spsheets/main3.plist"), 0u);
  }
};

TEST_F(StageStartTest, ThePlayButtonLeadsIntoTheNextStage) {
  struct Case {
    const char* name;
    savetest::Rows rows;
    int stage;          // the stage that starts, 0 none
    bool lifeWindow;    // the life window opens instead
    std::string label;  // the number on the button
  };
  const Case cases[] = {
      {"tutorial stage, even without lives", {{"_tutorialState", "2"}, {"_lifeNum", "0"}}, 1, false, "1"},
      {"tutorial under way: nothing", {{"_tutorialState", "4"}, {"_clearLevel", "1"}}, 0, false, "2"},
      {"no life left: the life window",
       {{"_lifeNum", "0"}, {"_lastLifeTime", "1700000000"}, {"_clearLevel", "3"}},
       0,
       true,
       "4"},
      {"the next stage", {{"_clearLevel", "3"}}, 4, false, "4"},
      {"every stage cleared: the last again", {{"_clearLevel", "200"}}, 200, false, "200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    savetest::Rows rows = {{"_tutorialState", "7"}, {"_lifeNum", "5"}, {"_clearLevel", "0"}};
    rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    storeWith(rows);
    BlocksManager::getInstance()->setClearState(1);  // left over from an earlier stage
    engine::RefPtr<Main> home(Main::create(false));
    driver_->runWithScene(home.get());
    ASSERT_TRUE(driver_->runUntil([&] { return home->isRunning(); }, 2.0));
    engine::Node* button = home->getChildByTag(Main::kPlayButtonTag);
    ASSERT_NE(button, nullptr);
    auto* number = dynamic_cast<engine::Label*>(button->getChildByTag(Main::kStageLabelTag));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), c.label);

    driver_->tap(button);
    driver_->tick(2);
    // Past the tutorial the pre-stage window stands between: start from it.
    if (auto* window = dynamic_cast<Booster*>(home->getChildByTag(Booster::kHomeTag))) {
      EXPECT_EQ(window->getLevel(), c.stage);
      driver_->advance(0.5);
      driver_->tap(driver_->findByName("start", window));
      driver_->tick(2);
    }
    auto* loading = dynamic_cast<Loading*>(driver_->contentScene());
    EXPECT_EQ(loading ? loading->getStageNumber() : 0, c.stage);
    EXPECT_EQ(home->getChildByTag(Header::kWindowTag) != nullptr, c.lifeWindow);
    if (!loading) continue;
    // Through the loading scene's cross-fade into the play scene.
    ASSERT_TRUE(driver_->runUntil([&] { return dynamic_cast<Puzzle*>(driver_->runningScene()); }, 3.0));
    auto* puzzle = dynamic_cast<Puzzle*>(driver_->runningScene());
    EXPECT_EQ(puzzle->getStageNumber(), c.stage);
    EXPECT_EQ(BlocksManager::getInstance()->getClearState(), 0) << "a fresh board model";
    EXPECT_EQ(puzzle->getCurrentTurn(), FrameManager::getInstance()->getMaxTurn());
  }
}

}  // namespace
}  // namespace playtest
