// The stage map, which no screen opens: its pages for the number of stages,
// locks and area pictures by clear level, the booster window from an open
// stage, the arrows and the close button.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "board/FrameManager.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "home/StageSelect.h"
#include "play/Booster.h"

namespace {

// Opens the stage map in a scene of its own and checks its pages, locks, arrows and windows
// through node names. A test first sets the stage files, where their number matters, and the saved
// clear level, then calls openMap, which builds the map from them. The helpers pages and buttons
// read the finished node tree, and scene_ stays at hand because the booster window is attached to
// the scene and not to the map.
class StageSelectTest : public hometest::HomeTest {
 protected:
  // Exactly the stage files 1..n where the level store looks for them: the
  // packaged ones leave the search paths (sheets are already loaded).
  void stagesOnDisk(int n) {
    // Cleared first because one test calls this with 70, 64 and then 10: files left from a larger
    // round would still be there and raise the count.
    std::filesystem::remove_all(assets_.path() + "data");
    engine::FileUtils::getInstance().setSearchPaths({assets_.path()});
    for (int i = 1; i <= n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "data/s%04d.dat", i);
      writeAsset(name, "x");
    }
    // Drops the current store, so that the next getInstance starts with a new one instead of what
    // an earlier round left in it.
    FrameManager::destroyInstance();
  }

  // The scene is running before the map joins it, and showPageView comes after addChild. The page
  // view is looked up only once this and half a second of frames are done.
  StageSelect* openMap() {
    scene_ = engine::Scene::create();
    driver_->runWithScene(scene_);
    StageSelect* map = StageSelect::create();
    EXPECT_NE(map, nullptr);
    scene_->addChild(map);
    map->showPageView(engine::Size());
    driver_->advance(0.5);
    return map;
  }

  engine::ui::PageView* pages(StageSelect* map) {
    return dynamic_cast<engine::ui::PageView*>(
        map->getChildLayer()->getChildByName(StageSelect::kPageViewName));
  }

  // The cast keeps only Button nodes. The expected counts add up to the stages alone (32 + 32 + 6
  // = 70), so arrows and the close button must not be of that type.
  std::vector<engine::ui::Button*> buttons(engine::Node* page) {
    std::vector<engine::ui::Button*> out;
    for (engine::Node* n : driver_->findAllByTag(-1, page))
      if (auto* b = dynamic_cast<engine::ui::Button*>(n)) out.push_back(b);
    return out;
  }

  engine::Scene* scene_ = nullptr;
};

TEST_F(StageSelectTest, PagesFollowTheNumberOfStages) {
  struct Case {
    int stages;
    std::vector<size_t> buttonsPerPage;
  };
  // A page holds 32 stages, and the page count is stages / 32 + 1: 70 gives 3, 10 gives 1, and 64
  // also gives 3, the last page having no stage buttons.
  for (const Case& c : {Case{70, {32, 32, 6}}, Case{64, {32, 32, 0}}, Case{10, {10}}}) {
    SCOPED_TRACE(c.stages);
    stagesOnDisk(c.stages);
    playing({{"_clearLevel", "100"}});
    StageSelect* map = openMap();
    engine::ui::PageView* view = pages(map);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->getPageCount(), c.buttonsPerPage.size());
    for (size_t p = 0; p < c.buttonsPerPage.size(); ++p) {
      engine::Node* page = view->getPage(static_cast<int>(p));
      EXPECT_EQ(buttons(page).size(), c.buttonsPerPage[p]) << "page " << p;
      EXPECT_EQ(driver_->findByName("previous", page) != nullptr, p >= 1) << "page " << p;
      // Of three pages the first has only "next", the middle one both arrows and the last only
      // "previous"; a single page has neither.
      EXPECT_EQ(driver_->findByName("next", page) != nullptr, p + 1 < c.buttonsPerPage.size())
          << "page " << p;
      EXPECT_NE(driver_->findByName(StageSelect::kScrollName, page), nullptr);
    }
  }
}

TEST_F(StageSelectTest, LocksAndAreasFollowTheClearLevel) {
  stagesOnDisk(70);
  struct Case {
    int clear;
    int lastOpen;  // stage number
    bool secondAreaShown;
  };
  // Clear level c opens stages 1 to c + 1. With 31 the last open stage is 32, still on the first
  // page; with 32 it is 33, the first stage of the second page, whose area picture then replaces
  // the "secret" node.
  for (const Case& c : {Case{0, 1, false}, Case{31, 32, false}, Case{32, 33, true}}) {
    SCOPED_TRACE(c.clear);
    playing({{"_clearLevel", std::to_string(c.clear)}});
    StageSelect* map = openMap();
    // Running to 40 crosses the page border at 32, so locks on the second page are covered too.
    for (int stage = 1; stage <= 40; ++stage) {
      auto* b = dynamic_cast<engine::ui::Button*>(driver_->findByName("stage_" + std::to_string(stage), map));
      ASSERT_NE(b, nullptr) << stage;
      EXPECT_EQ(b->isEnabled(), stage <= c.lastOpen) << stage;
    }
    engine::Node* second = pages(map)->getPage(1);
    EXPECT_EQ(driver_->findByName("area", second) != nullptr, c.secondAreaShown);
    EXPECT_EQ(driver_->findByName("secret", second) != nullptr, !c.secondAreaShown);
    // The third page begins with stage 65, far beyond the clear levels used here, so it stays
    // secret in each case.
    EXPECT_NE(driver_->findByName("secret", pages(map)->getPage(2)), nullptr);
  }
}

TEST_F(StageSelectTest, AnOpenStageOpensTheBoosterWindowOverTheMap) {
  playing({{"_clearLevel", "0"}});
  StageSelect* map = openMap();
  // The locked stage is tapped first, while no booster window exists; after the tap on stage 1 the
  // null check could no longer tell.
  driver_->tap(driver_->findByName("stage_2", map));
  driver_->advance(0.3);
  EXPECT_EQ(scene_->getChildByTag(StageSelect::kTagBooster), nullptr) << "a locked stage does nothing";

  driver_->tap(driver_->findByName("stage_1", map));
  driver_->advance(0.5);
  EXPECT_NE(dynamic_cast<Booster*>(scene_->getChildByTag(StageSelect::kTagBooster)), nullptr);
  EXPECT_EQ(map->getParent(), scene_) << "the map stays open below";
}

TEST_F(StageSelectTest, ArrowsTurnPagesAndTheCloseButtonCloses) {
  stagesOnDisk(70);
  playing({{"_clearLevel", "5"}});
  StageSelect* map = openMap();
  engine::ui::PageView* view = pages(map);
  // The arrow is searched for within its own page, since more than one page has a node named
  // "next" or "previous".
  driver_->tap(driver_->findByName("next", view->getPage(0)));
  driver_->advance(0.5);
  EXPECT_EQ(view->getCurrentPageIndex(), 1);
  driver_->tap(driver_->findByName("previous", view->getPage(1)));
  driver_->advance(0.5);
  EXPECT_EQ(view->getCurrentPageIndex(), 0);

  // Held here: the window frees itself once it has shrunk away.
  engine::RefPtr<StageSelect> keep(map);
  driver_->tap(driver_->findByName("close", view->getPage(0)));
  driver_->advance(1.0);
  EXPECT_FALSE(map->getCloseOkFlg());
  EXPECT_EQ(map->getParent(), nullptr) << "the map has left the scene";
}

}  // namespace
