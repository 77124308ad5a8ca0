// What the home scene's buttons open, tapped at design coordinates: the tent
// and its window with the help detour, the piggy bank behind the server
// clock check (also when the answer comes after the scene was replaced),
// the header and footer windows, and a walk from home into a stage and back.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "board/BlocksManager.h"
#include "board/HintStruct.h"
#include "core/DeviceTimeChecker.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "home/StoryList.h"
#include "play/Booster.h"
#include "play/Loading.h"
#include "play/Puzzle.h"
#include "ui/Error.h"
#include "ui/Header.h"
#include "ui/Help.h"
#include "ui/Modal.h"

namespace hometest {
namespace {

using Result = DeviceTimeCheckerResult;

class HomeWindowsTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    // Clock checks wait until the test answers them.
    DeviceTimeChecker::setAnswerForTests(
        [this](std::function<void(Result)> callback) { pending_.push_back(std::move(callback)); });
  }
  void TearDown() override {
    DeviceTimeChecker::setAnswerForTests(nullptr);
    pending_.clear();
    HomeTest::TearDown();
  }

  void answer(Result result) {
    ASSERT_EQ(pending_.size(), 1u) << "one check per tap";
    auto callback = std::move(pending_.front());
    pending_.clear();
    callback(result);
  }

  // The home scene's open modal windows named "modal_layer".
  static std::vector<Modal*> plainWindows(engine::Node* home) {
    std::vector<Modal*> out;
    for (engine::Node* child : home->getChildren())
      if (child->getName() == "modal_layer")
        if (auto* m = dynamic_cast<Modal*>(child)) out.push_back(m);
    return out;
  }

  std::vector<std::function<void(Result)>> pending_;
};

TEST_F(HomeWindowsTest, TheTentMarkerFollowsStarsAndUnseenStories) {
  struct Case {
    int stars;
    bool allSeen;
    bool mark;
  };
  const Case cases[] = {{2, false, false}, {3, false, true}, {3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stars * 10 + c.allSeen);
    playing({{"_star", std::to_string(c.stars)}});
    if (c.allSeen)
      for (const std::string& pattern : store_->getStoryFileNames()) store_->setShowStoryFile(pattern);
    engine::RefPtr<Main> home(enterHome());
    engine::Node* tent = home->getChildByTag(Main::kTentTag);
    ASSERT_NE(tent, nullptr);
    EXPECT_EQ(tent->getChildByName(Main::kMarkName) != nullptr, c.mark);
    // Stars spent elsewhere: the refresh follows them, with one tent only.
    store_->subStar(c.stars);
    home->showTentBtn();
    int tents = 0;
    for (engine::Node* child : home->getChildren()) tents += child->getTag() == Main::kTentTag;
    EXPECT_EQ(tents, 1);
    EXPECT_EQ(home->getChildByTag(Main::kTentTag)->getChildByName(Main::kMarkName), nullptr);
  }
}

TEST_F(HomeWindowsTest, TheFirstTentTapExplainsTheTentFirst) {
  playing({{"_star", "5"}});
  ASSERT_FALSE(store_->getHelpFlg(7));
  engine::RefPtr<Main> home(enterHome());
  driver_->advance(0.5);
  engine::Node* tent = home->getChildByTag(Main::kTentTag);
  driver_->tap(tent);
  driver_->advance(0.5);
  auto* help = dynamic_cast<Help*>(home->getChildByTag(Main::kStoryTag));
  ASSERT_NE(help, nullptr) << "the tent's help page";
  EXPECT_TRUE(store_->getHelpFlg(7));
  EXPECT_TRUE(plainWindows(home.get()).empty());
  // A second tap within 1 s: the button is still disabled.
  driver_->tap(tent);
  driver_->tick();
  EXPECT_TRUE(plainWindows(home.get()).empty());

  // Closing the page opens the tent window at once.
  driver_->pressBack();
  driver_->tick();
  ASSERT_EQ(plainWindows(home.get()).size(), 1u);
  Modal* window = plainWindows(home.get()).front();
  EXPECT_EQ(window->getTag(), Main::kWindowTag);
  engine::Node* story = driver_->findByName(Main::kTentStoryName, window);
  engine::Node* collection = driver_->findByName(Main::kTentCollectionName, window);
  ASSERT_NE(story, nullptr);
  ASSERT_NE(collection, nullptr);
  EXPECT_LT(driver_->centreOf(story).x, driver_->centreOf(collection).x);

  // Later taps open the window directly.
  window->close(false);
  driver_->advance(1.5);
  driver_->tap(tent);
  driver_->advance(0.5);
  EXPECT_EQ(home->getChildByTag(Main::kStoryTag), nullptr) << "no help page again";
  EXPECT_EQ(plainWindows(home.get()).size(), 1u);
}

TEST_F(HomeWindowsTest, TheTentWindowLeadsToTheStoriesAndTheCollection) {
  playing({{"_star", "5"}});
  store_->setHelpFlg(7, true);
  engine::RefPtr<Main> home(enterHome());
  driver_->advance(0.5);
  driver_->tap(home->getChildByTag(Main::kTentTag));
  driver_->advance(0.5);
  ASSERT_EQ(plainWindows(home.get()).size(), 1u);
  Modal* window = plainWindows(home.get()).front();

  audio_->clearCalls();
  driver_->tap(driver_->findByName(Main::kTentStoryName, window));
  driver_->advance(0.5);
  EXPECT_EQ(starts("se/click.mp3"), 1);
  auto* list = home->getChildByName<StoryList*>(StoryList::kName);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getTag(), StoryList::kTag);
  EXPECT_TRUE(window->getCloseOkFlg()) << "the tent window stays open under it";
  list->close(false);
  driver_->advance(0.5);

  driver_->tap(driver_->findByName(Main::kTentCollectionName, window));
  driver_->advance(0.5);
  engine::Node* collection = home->getChildByName("Collection");
  ASSERT_NE(collection, nullptr);
  EXPECT_EQ(collection->getTag(), Main::kStoryTag);
}

// A clock check's answer acts only on the home scene that asked, while it
// is still the running one; the busy indicator is dismissed either way.
TEST_F(HomeWindowsTest, ThePiggyBankWaitsForTheClockCheckOfItsOwnScene) {
  struct Case {
    const char* name;
    Result result;
    int replaced;  // 0 still running, 1 replaced and gone, 2 replaced but kept alive
    int opened;    // the tag that appears on the scene that asked, 0 none
  };
  const Case cases[] = {
      {"OK: the piggy-bank window", Result::OK, 0, Main::kPigWindowTag},
      {"no network: the network warning", Result::Unknown, 0, Main::kWarningTag},
      {"wrong clock: the clock warning", Result::NG, 0, Main::kWarningTag},
      {"OK after a new home scene replaced it", Result::OK, 1, 0},
      {"no network after a new home scene replaced it", Result::Unknown, 1, 0},
      {"OK after it was left but still held", Result::OK, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playing({{"_clearLevel", "40"}, {"_startPigFlg", "1"}, {"_pigCoin", "8000"}});
    engine::RefPtr<Main> home(enterHome());
    driver_->advance(0.5);
    driver_->tap(home->getChildByTag(Main::kPigTag));
    driver_->tick();
    ASSERT_EQ(pending_.size(), 1u);
    engine::WeakRef<Main> asked(home.get());
    Main* next = nullptr;
    if (c.replaced) {
      // The player went into a stage and came back: a new home scene.
      next = enterHome();
      driver_->tick(2);
      ASSERT_EQ(driver_->runningScene(), next);
      if (c.replaced == 1) home.reset();
      EXPECT_EQ(asked.get() == nullptr, c.replaced == 1);
    }
    answer(c.result);
    driver_->tick();
    if (Main* old = asked.get()) {
      EXPECT_EQ(old->getChildByTag(Main::kPigWindowTag) != nullptr, c.opened == Main::kPigWindowTag);
      EXPECT_EQ(old->getChildByTag(Main::kWarningTag) != nullptr, c.opened == Main::kWarningTag);
    }
    if (next) {
      EXPECT_EQ(next->getChildByTag(Main::kPigWindowTag), nullptr) << "the new scene did not ask";
      EXPECT_EQ(next->getChildByTag(Main::kWarningTag), nullptr);
    }
    if (c.opened == Main::kWarningTag) {
      EXPECT_NE(home->getChildByTag<Error*>(Main::kWarningTag), nullptr);
    }
  }
}

TEST_F(HomeWindowsTest, TheHeaderAndFooterButtonsOpenTheirWindows) {
  playing({{"_clearLevel", "5"}, {"_mailNum", "2"}});
  engine::RefPtr<Main> home(enterHome());
  driver_->advance(0.5);
  struct Case {
    int button;
    int windowTag;
  };
  const Case cases[] = {{Main::kHelpTag, Main::kStoryTag},
                        {Main::kSettingTag, Main::kSettingWindowTag},
                        {Main::kMailBoxTag, Main::kWindowTag},
                        {Main::kLoginBonusTag, Main::kWindowTag}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    engine::Node* button = home->getChildByTag(c.button);
    ASSERT_NE(button, nullptr);
    driver_->tap(button);
    driver_->tick();
    auto* window = home->getChildByTag<Modal*>(c.windowTag);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(dynamic_cast<engine::ui::Button*>(button)->isEnabled()) << "disabled for 1 s";
    driver_->advance(1.1);
    EXPECT_TRUE(dynamic_cast<engine::ui::Button*>(button)->isEnabled());
    window->close(false);
    driver_->advance(0.5);
    EXPECT_EQ(home->getChildByTag(c.windowTag), nullptr);
  }
}

// Home, the play button, the pre-stage window, the loading scene, stage 2,
// the quit window and home again: the abandoned stage costs its life.
TEST_F(HomeWindowsTest, AWalkFromHomeIntoStageTwoAndBack) {
  playing({{"_clearLevel", "1"}, {"_lifeNum", "5"}, {"_coin", "100"}});
  engine::RefPtr<Main> home(enterHome());
  driver_->advance(0.5);
  driver_->tap(home->getChildByTag(Main::kPlayButtonTag));
  driver_->tick(2);
  auto* booster = dynamic_cast<Booster*>(home->getChildByTag(Booster::kHomeTag));
  ASSERT_NE(booster, nullptr);
  EXPECT_EQ(booster->getLevel(), 2);
  driver_->advance(0.5);
  driver_->tap(driver_->findByName("start", booster));
  driver_->tick(2);
  auto* loading = dynamic_cast<Loading*>(driver_->contentScene());
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->getStageNumber(), 2);
  ASSERT_TRUE(driver_->runUntil([&] { return dynamic_cast<Puzzle*>(driver_->runningScene()); }, 3.0));
  auto* puzzle = dynamic_cast<Puzzle*>(driver_->runningScene());
  EXPECT_EQ(puzzle->getStageNumber(), 2);
  EXPECT_GE(store_->getGameEndTime(), 1) << "the stage is under way";

  // After the start sequence, the back key asks whether to quit.
  driver_->advance(5.5);
  driver_->pressBack();
  driver_->tick();
  Modal* quit = nullptr;
  for (engine::Node* child : puzzle->getChildren())
    if (child->getName() == "modal_layer") quit = dynamic_cast<Modal*>(child);
  ASSERT_NE(quit, nullptr);
  driver_->advance(0.5);
  engine::Node* leave = nullptr;
  for (engine::Node* child : quit->getChildLayer()->getChildren())
    if (dynamic_cast<engine::ui::Button*>(child) && child->getName() != "rbutton") leave = child;
  ASSERT_NE(leave, nullptr);
  driver_->tap(leave);
  ASSERT_TRUE(driver_->runUntil([&] { return runningHome() != nullptr; }, 3.0));
  driver_->tick(2);
  Main* back = runningHome();
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back, home.get());
  EXPECT_EQ(store_->getGameEndTime(), 0) << "charged once, on entry";
  EXPECT_EQ(store_->getLifeNum(), 4);
  EXPECT_EQ(store_->getClearLevel(), 1);
  auto* number = dynamic_cast<engine::Label*>(
      back->getChildByTag(Main::kPlayButtonTag)->getChildByTag(Main::kStageLabelTag));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->getString(), "2") << "the same stage is offered again";
}

// Home, the play button, the pre-stage window, the loading scene, stage 2
// played by its best moves through touches to a clear, and home again: the
// save file holds the clear, the star and no stamp; no life was charged.
TEST_F(HomeWindowsTest, AWalkFromHomeThroughAWonStageTwoAndBack) {
  engine::Random::seed(5);
  playing({{"_clearLevel", "1"}, {"_lifeNum", "5"}, {"_coin", "100"}, {"_star", "0"}, {"_helpFlg_8", "1"}});
  engine::RefPtr<Main> home(enterHome());
  driver_->advance(0.5);
  driver_->tap(home->getChildByTag(Main::kPlayButtonTag));
  driver_->tick(2);
  auto* booster = dynamic_cast<Booster*>(home->getChildByTag(Booster::kHomeTag));
  ASSERT_NE(booster, nullptr);
  driver_->advance(0.5);
  driver_->tap(driver_->findByName("start", booster));
  ASSERT_TRUE(driver_->runUntil([&] { return dynamic_cast<Puzzle*>(driver_->runningScene()); }, 5.0));
  engine::RefPtr<Puzzle> puzzle(dynamic_cast<Puzzle*>(driver_->runningScene()));
  ASSERT_EQ(puzzle->getStageNumber(), 2);
  // The start sequence hands the board over after about 5 s.
  driver_->advance(5.5);

  BlocksManager* model = BlocksManager::getInstance();
  auto at = [model](int grid) {
    const BoardPoint p = model->getPosition(grid, false);
    return engine::Vec2(p.x, p.y);
  };
  int moves = 0;
  while (model->getClearState() == 0) {
    ASSERT_TRUE(driver_->runUntil(
        [&] { return model->getClearState() != 0 || puzzle->getChildByTag(Puzzle::kTagLock) == nullptr; },
        30.0));
    if (model->getClearState() != 0) break;
    ASSERT_LT(moves, 40) << "the stage is won within its moves";
    const HintStruct best = model->getHints(model->getBlocks(false), false);
    ASSERT_GE(best.grid, 0) << "a move is left";
    if (best.direction == 5) {
      driver_->tap(at(best.grid));
    } else {
      const int to = best.grid + (best.direction == 1   ? -9
                                  : best.direction == 2 ? 9
                                  : best.direction == 3 ? -1
                                                        : 1);
      driver_->drag(at(best.grid), at(to), 6);
    }
    ++moves;
    driver_->tick();
  }
  ASSERT_EQ(model->getClearState(), 1) << "won, not lost";
  ASSERT_TRUE(driver_->runUntil([&] { return runningHome() != nullptr; }, 120.0));
  driver_->tick(2);
  Main* back = runningHome();
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back, home.get());

  std::map<std::string, std::string> file = fileMap();
  EXPECT_EQ(file["_clearLevel"], "2");
  EXPECT_EQ(file["_star"], "1") << "the first clear's star";
  EXPECT_EQ(file["_gameEndTime"], "0");
  EXPECT_GT(std::stoi(file["_coin"]), 100) << "the clear paid coins";
  EXPECT_EQ(store_->getLifeNum(), 5) << "a won stage costs no life";
  auto* number = dynamic_cast<engine::Label*>(
      back->getChildByTag(Main::kPlayButtonTag)->getChildByTag(Main::kStageLabelTag));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->getString(), "3") << "the next stage is offered";
}

}  // namespace
}  // namespace hometest
