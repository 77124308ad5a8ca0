// The play scene's settings panel and quit window, headless: the music and
// sound switches with their off marks, the back icon into the quit window,
// the quit window's goal counters, staying in the stage and leaving it for
// home with the life charged there.

#include <string>

#include "PlaySceneFixture.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "home/Main.h"
#include "ui/Modal.h"

namespace playtest {
namespace {

class SettingsTest : public PlaySceneTest {
 protected:
  savetest::Rows rows() const override { return {{"_lifeNum", "5"}, {"_clearLevel", "5"}}; }

  void SetUp() override {
    PlaySceneTest::SetUp();
    engine::UserDefault::getInstance().setIntegerForKey("keybgm", 1);
    engine::UserDefault::getInstance().setIntegerForKey("keyse", 1);
  }
  void TearDown() override {
    engine::UserDefault::destroyInstance();
    PlaySceneTest::TearDown();
  }

  // The stage with its own settings panel and quit window, play under way.
  void enter() {
    puzzle_ = Puzzle::create(0, false);
    driver_->runWithScene(puzzle_);
    entered_ = driver_->now();
    at(6.0);
  }
  engine::Node* panel() const { return puzzle_->getChildByTag(Puzzle::kTagSettingPanel); }
  engine::Node* icon(const std::string& name) const {
    return panel() ? panel()->getChildByName(name) : nullptr;
  }
  void openPanel() {
    driver_->tap(puzzle_->getChildByTag(Puzzle::kTagSettingButton));
    ASSERT_NE(panel(), nullptr);
  }
  Modal* quitWindow() const { return dynamic_cast<Modal*>(puzzle_->getChildByTag(Puzzle::kTagWindow)); }
  int stops() const { return static_cast<int>(audio_->callsOf("stop").size()); }
  static int saved(const char* key) { return engine::UserDefault::getInstance().getIntegerForKey(key, 1); }

  Puzzle* puzzle_ = nullptr;
};

TEST_F(SettingsTest, ThePanelSwitchesMusicAndSoundAndShowsThem) {
  enter();
  const int clicks = starts("se/click.mp3");
  openPanel();
  EXPECT_EQ(starts("se/click.mp3"), clicks + 1);
  EXPECT_EQ(icon("bgm_off"), nullptr);
  EXPECT_EQ(icon("se_off"), nullptr);

  // Music off stops it at once; on again starts the stage's music anew.
  const int stopped = stops();
  const int played = starts("bgm/puzzle.mp3");
  driver_->tap(icon("bgm_btn"));
  EXPECT_EQ(saved("keybgm"), 0);
  EXPECT_GT(stops(), stopped);
  EXPECT_NE(icon("bgm_off"), nullptr);
  driver_->tap(icon("bgm_btn"));
  EXPECT_EQ(saved("keybgm"), 1);
  EXPECT_EQ(starts("bgm/puzzle.mp3"), played + 1) << "the current music from its start";
  EXPECT_EQ(icon("bgm_off"), nullptr);
  driver_->advance(0.2);  // the click is done: one copy at a time

  // Sound effects off: that tap is silent; on again: the click is heard.
  int before = starts("se/click.mp3");
  driver_->tap(icon("se_btn"));
  EXPECT_EQ(saved("keyse"), 0);
  EXPECT_EQ(starts("se/click.mp3"), before);
  EXPECT_NE(icon("se_off"), nullptr);
  driver_->advance(0.2);
  driver_->tap(icon("se_btn"));
  EXPECT_EQ(saved("keyse"), 1);
  EXPECT_EQ(starts("se/click.mp3"), before + 1);
  EXPECT_EQ(icon("se_off"), nullptr);

  // Closed, then built again after the values changed elsewhere.
  driver_->tap(icon("close_btn"));
  EXPECT_EQ(panel(), nullptr);
  engine::UserDefault::getInstance().setIntegerForKey("keybgm", 0);
  driver_->advance(1.1);  // the settings button rests for a second
  openPanel();
  EXPECT_NE(icon("bgm_off"), nullptr);
  EXPECT_EQ(icon("se_off"), nullptr);
}

TEST_F(SettingsTest, TheQuitWindowHoldsTheRivalAndStaysOrLeavesForHome) {
  enter();
  FrameManager* level = FrameManager::getInstance();
  level->setVConditionsColor(0, 2);
  level->setVConditionsNum(0, 20);
  level->setVConditionsColor(1, 4);
  level->setVConditionsNum(1, 12);
  puzzle_->setGoalCount(0, false, 23);
  puzzle_->setGoalCount(1, false, 5);
  // The built-in board's level asks for nothing, so it stood cleared.
  BlocksManager::getInstance()->setClearState(0);
  puzzle_->showConditions();
  ASSERT_EQ(BlocksManager::getInstance()->getClearState(), 0);

  openPanel();
  driver_->tap(icon("back_btn"));
  Modal* window = quitWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_NE(panel(), nullptr) << "the panel stays";
  auto text = [&](const char* name) {
    auto* label = dynamic_cast<engine::Label*>(driver_->findByName(name, window));
    return label ? label->getString() : std::string("<none>");
  };
  EXPECT_EQ(text("goal_0"), "20 / 20") << "never more than the goal";
  EXPECT_EQ(text("goal_1"), "5 / 12");

  // The rival's clock waits while the window is up.
  const float clock = puzzle_->getRivalWaitTime();
  driver_->advance(1.0);
  EXPECT_FLOAT_EQ(puzzle_->getRivalWaitTime(), clock);

  // "Continue": the window closes and the stage goes on.
  driver_->tap(window->getChildLayer()->getChildByName("rbutton"));
  driver_->advance(0.5);
  EXPECT_EQ(quitWindow(), nullptr);
  driver_->advance(0.5);
  EXPECT_LT(puzzle_->getRivalWaitTime(), clock);
  EXPECT_EQ(store_->getLifeNum(), 5) << "opening and closing costs nothing";

  // "Quit": home, where the stamp charges the stage's life.
  driver_->advance(1.0);
  driver_->tap(icon("back_btn"));
  window = quitWindow();
  ASSERT_NE(window, nullptr);
  driver_->advance(0.5);
  engine::Node* quit = nullptr;
  for (engine::Node* n : window->getChildLayer()->getChildren())
    if (dynamic_cast<engine::ui::Button*>(n) && n->getName() != "rbutton") quit = n;
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(store_->getLifeNum(), 5);
  driver_->tap(quit);
  driver_->tick(2);
  ASSERT_NE(dynamic_cast<Main*>(driver_->contentScene()), nullptr);
  EXPECT_EQ(store_->getLifeNum(), 4);
  EXPECT_EQ(store_->getGameEndTime(), 0);
}

class TutorialSettingsTest : public SettingsTest {
 protected:
  savetest::Rows rows() const override { return {{"_tutorialState", "3"}}; }
};

TEST_F(TutorialSettingsTest, DuringTheTutorialThereIsNoSettingsButton) {
  enter();
  EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagSettingButton), nullptr);
}

}  // namespace
}  // namespace playtest
