// The cheat scene: every button's title and step, one button per tag after
// many taps, the reset that nothing writes back, and the story-file list.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "core/DataManager.h"
#include "devtools/Cheat.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "home/Main.h"

namespace {

namespace fs = std::filesystem;

// Taps the cheat scene's buttons through the driver and checks titles, stored values and files
// afterwards. A test sets its values with playing() before enterCheat(), because the titles are
// built from what the store holds at that time. Buttons are found by tag inside the scroll view,
// and the tag also fixes a button's row.
class CheatTest : public hometest::HomeTest {
 protected:
  Cheat* enterCheat() {
    Cheat* cheat = Cheat::createScene();
    // EXPECT and not ASSERT, because gtest's fatal checks return without a value and this function
    // has to return one.
    EXPECT_NE(cheat, nullptr);
    driver_->runWithScene(cheat);
    driver_->tick();
    return cheat;
  }

  engine::ui::ScrollView* scroll(Cheat* cheat) {
    return dynamic_cast<engine::ui::ScrollView*>(cheat->getChildByTag(Cheat::kTagScroll));
  }

  // Looked up again after each tap, since a redraw may put another node under the same tag.
  engine::ui::Button* button(Cheat* cheat, int tag) {
    return dynamic_cast<engine::ui::Button*>(scroll(cheat)->getChildByTag(tag));
  }

  // Scrolls the button into the view, then taps it as a finger would.
  void tapButton(Cheat* cheat, int tag) {
    engine::ui::ScrollView* view = scroll(cheat);
    engine::ui::Button* b = button(cheat, tag);
    ASSERT_NE(b, nullptr) << "button " << tag;
    // Moves the content so that the button stands at height 300 in the view: a button at y 1000
    // needs an offset of -700. The tick comes before the tap so that the tap meets the new layout.
    view->setInnerContainerPosition(engine::Vec2(0, 300 - b->getPositionY()));
    driver_->tick();
    driver_->tap(b);
    driver_->tick();
  }

  // getChildByTag yields a single node, so a leftover duplicate would go unnoticed; counting the
  // children shows it.
  int buttonsWithTag(Cheat* cheat, int tag) {
    int n = 0;
    for (engine::Node* child : scroll(cheat)->getInnerContainer()->getChildren())
      if (child->getTag() == tag) ++n;
    return n;
  }
};

TEST_F(CheatTest, EachButtonShowsItsValueAndStepsIt) {
  playing({{"_itemNum_0", "-1"},
           {"_itemNum_5", "4"},
           {"_mailNum", "2"},
           {"_pigCoin", "500"},
           {"_star", "7"},
           {"_coin", "100"},
           {"_clearLevel", "0"}});
  Cheat* cheat = enterCheat();
  struct Case {
    int tag;
    std::string before;
    std::string after;
  };
  // The order matters, since the cases share one store. The clear level starts at 0 and the titles
  // show level + 1: the plus button takes it to 1 and shows 2, then the minus button takes it to 0
  // and shows 1, and then to -1 and shows 0.
  const std::vector<Case> cases = {
      {2, "アイテム 0 : -1", "アイテム 0 : 1"},  // a never-owned item counts from 0
      {7, "アイテム5 : 4", "アイテム5 : 5"},     // items 4-7: no space before the number
      {10, "ライフメール : 2", "ライフメール : 3"},
      {11, "貯金 : 500", "貯金 : 1500"},
      {12, "スター : 7", "スター : 8"},
      {13, "コイン : 100", "コイン : 1100"},
      {15, "レベル\u3000プラス: 1", "レベル\u3000プラス: 2"},  // shows the next stage
      // Each button redraws only itself: the minus title still shows the value it was built with.
      {14, "レベル\u3000マイナス: 1", "レベル\u3000マイナス: 1"},
      {14, "レベル\u3000マイナス: 1", "レベル\u3000マイナス: 0"},  // clear level -1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    ASSERT_NE(button(cheat, c.tag), nullptr);
    EXPECT_EQ(button(cheat, c.tag)->getTitleText(), c.before);
    tapButton(cheat, c.tag);
    ASSERT_NE(button(cheat, c.tag), nullptr);
    EXPECT_EQ(button(cheat, c.tag)->getTitleText(), c.after);
    EXPECT_EQ(buttonsWithTag(cheat, c.tag), 1);
    // A redrawn button must land on its old row, 80 points per tag below the top: tag 2 is 160
    // down, tag 15 is 1200 down.
    EXPECT_FLOAT_EQ(button(cheat, c.tag)->getPositionY(), Cheat::kInnerHeight - 80.0f * c.tag);
  }
  DataManager* store = DataManager::getInstance();
  EXPECT_EQ(store->getItemNum(0), 1);
  EXPECT_EQ(store->getItemNum(5), 5);
  EXPECT_EQ(store->getMailNum(), 3);
  EXPECT_EQ(store->getPigCoin(), 1500);
  EXPECT_EQ(store->getStar(), 8);
  EXPECT_EQ(store->getCoin(), 1100);
  EXPECT_EQ(store->getClearLevel(), -1);
}

TEST_F(CheatTest, ManyTapsKeepOneButtonAndThePiggyBankCap) {
  playing({{"_pigCoin", "9000"}});
  Cheat* cheat = enterCheat();
  // Six taps of 1000 would make 15000 out of 9000. The cap of 12000 is reached at the third, and
  // the other three must change nothing.
  for (int i = 0; i < 6; ++i) tapButton(cheat, 11);
  EXPECT_EQ(buttonsWithTag(cheat, 11), 1);
  EXPECT_EQ(button(cheat, 11)->getTitleText(), "貯金 : 12000");
  for (int tag = 1; tag <= 15; ++tag) EXPECT_EQ(buttonsWithTag(cheat, tag), 1) << tag;
}

TEST_F(CheatTest, TheBackButtonGoesHome) {
  Cheat* cheat = enterCheat();
  driver_->tap(driver_->findByName("back", cheat));
  // The change of scene takes some frames, so the driver runs until home is there, for at most 2
  // seconds.
  ASSERT_TRUE(driver_->runUntil([&] { return runningHome() != nullptr; }, 2.0));
}

TEST_F(CheatTest, ResetEndsTheAppAndNothingWritesTheOldSaveBack) {
  playing({{"_coin", "54321"}, {"_clearLevel", "40"}});
  // Without this check, a save file that never existed would pass for one that was reset.
  ASSERT_TRUE(fs::exists(dbPath()));
  Cheat* cheat = enterCheat();
  tapButton(cheat, 1);
  EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
  EXPECT_FALSE(fs::exists(dbPath()));

  // What the app does as it goes: the background save.
  DataManager::getInstance()->save({});
  // The save may create the file again, so its values are checked and not its absence. at() throws
  // on a missing key, so both keys have to be in it.
  const auto file = fileMap();
  EXPECT_NE(file.at("_coin"), "54321");
  EXPECT_NE(file.at("_clearLevel"), "40");
  EXPECT_EQ(DataManager::getInstance()->getClearLevel(), 0);
}

TEST_F(CheatTest, StoryListShowsOnlyStoryNamesAndLeavesTheSearchPaths) {
  const std::string folder = engine::FileUtils::getInstance().getWritablePath();
  // "_skil.plist" is one letter short of the skill names and must stay in the list, so the filter
  // may not match on less than the full prefix.
  for (const char* name : {"_story_x.plist", "_skill_1.plist", "_area_2.plist", "notes.txt", "_skil.plist"})
    std::ofstream(folder + name) << "x";
  const auto paths = engine::FileUtils::getInstance().getSearchPaths();
  Cheat* cheat = enterCheat();
  cheat->showStoryTest();
  engine::Node* overlay = cheat->getChildByTag(Cheat::kTagStoryOverlay);
  ASSERT_NE(overlay, nullptr);
  EXPECT_NE(driver_->findByName("_story_x.plist", overlay), nullptr);
  EXPECT_NE(driver_->findByName("_skil.plist", overlay), nullptr);
  EXPECT_EQ(driver_->findByName("_skill_1.plist", overlay), nullptr);
  EXPECT_EQ(driver_->findByName("_area_2.plist", overlay), nullptr);
  EXPECT_EQ(driver_->findByName("notes.txt", overlay), nullptr);
  EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(), paths);

  driver_->tap(driver_->findByName("_story_x.plist", overlay));
  driver_->tick();
  EXPECT_EQ(cheat->getChildByTag(Cheat::kTagStoryOverlay), nullptr) << "a tap on a name closes the list";

  // The tap above has closed the list, so the first call opens it and the second closes it.
  cheat->showStoryTest();
  cheat->showStoryTest();
  EXPECT_EQ(cheat->getChildByTag(Cheat::kTagStoryOverlay), nullptr) << "a second call hides it";
}

}  // namespace
