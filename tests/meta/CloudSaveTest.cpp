// The cloud save screen without a Java activity (signed out, no network),
// and its answers to the bridge's events dispatched by hand. The trips
// through the desktop activity's game service are in CloudSaveJvmTest.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "MetaFixture.h"
#include "core/DataManager.h"
#include "core/InitLoading.h"
#include "core/Utils.h"
#include "engine/scene/EventDispatcher.h"
#include "home/CloudSave.h"
#include "home/Main.h"
#include "ui/Error.h"

namespace metatest {
namespace {

using engine::Node;

// With no Java side, nothing answers the question asked when the screen opens, so its progress
// window stays until it times out. Tests that need another window therefore first advance 10.5 s.
// The bridge's part is played by dispatch(), and store values are set directly through store_.
class CloudSaveTest : public MetaTest {
 protected:
  CloudSave* enter() {
    CloudSave* scene = CloudSave::scene();
    EXPECT_NE(scene, nullptr);
    driver_->director()->replaceScene(scene);
    driver_->tick(2);
    EXPECT_EQ(driver_->runningScene(), scene);
    return scene;
  }
  // The helpers take the scene as an argument because several tests open a new one in each round
  // of a loop.
  static engine::ui::Button* button(CloudSave* scene, const char* name) {
    return scene->getChildByName<engine::ui::Button*>(name);
  }
  static std::string savedText(CloudSave* scene) {
    auto* label = scene->getChildByName<engine::Label*>(CloudSave::kTimeName);
    return label ? label->getString() : "<none>";
  }
  static Modal* window(CloudSave* scene) { return scene->getChildByTag<Modal*>(CloudSave::kWindowTag); }
  // The listeners run inside this call, so a test can check their effect directly afterwards
  // without a tick.
  void dispatch(const char* name) { events()->dispatchCustomEvent(name); }
};

TEST_F(CloudSaveTest, SignedOutTheProgressWindowShowsForTenSecondsAndNothingCanStart) {
  startWith({});
  audio_->clearCalls();
  CloudSave* scene = enter();
  EXPECT_EQ(starts("se/click.mp3"), 1);
  Modal* progress = window(scene);
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->getChildLayer()->getChildByName("win")->getContentSize(), engine::Size(250, 250));
  EXPECT_EQ(uitest::labelTexts(progress->getChildLayer()), std::vector<std::string>{tr("please_wait")});
  EXPECT_FALSE(button(scene, CloudSave::kSaveName)->isEnabled());
  EXPECT_FALSE(button(scene, CloudSave::kLoadName)->isEnabled());
  EXPECT_TRUE(buttonShows(button(scene, CloudSave::kSignInName), "setting_cloud_game_icon_1.png"));
  EXPECT_EQ(savedText(scene), tr("no_data"));

  // The progress window swallows the close button's tap.
  Node* close = find(CloudSave::kCloseName, scene);
  ASSERT_NE(close, nullptr);
  driver_->tap(close);
  driver_->tick(2);
  EXPECT_EQ(driver_->runningScene(), scene);

  // Opening the screen and the tap used only a few ticks, so after 9.8 s the total is still below
  // 10 and the window stands. Another 0.3 s takes it past the limit.
  driver_->advance(9.8);
  EXPECT_NE(window(scene), nullptr);
  driver_->advance(0.3);
  EXPECT_EQ(window(scene), nullptr) << "gone after 10 s";
  // The same node and the same tap now work, so the first tap failed because of the window and not
  // because it missed the button.
  driver_->tap(close);
  driver_->tick(2);
  EXPECT_NE(dynamic_cast<Main*>(driver_->runningScene()), nullptr) << "the close button leads home";
}

TEST_F(CloudSaveTest, TheLastSaveTextShowsOnlyAKnownCloudSave) {
  for (int time : {0, -1, 1'690'000'000}) {
    SCOPED_TRACE(time);
    startWith({});
    // Set before the scene is made, since no event tells an open scene about the change. Both 0
    // and -1 must read as no data, and the load button stays off even with a valid time because
    // nobody is signed in.
    store_->setCloudSaveTime(time);
    CloudSave* scene = enter();
    EXPECT_EQ(savedText(scene), time > 0 ? Utils::intToDateTime(time, "en") : tr("no_data"));
    EXPECT_FALSE(button(scene, CloudSave::kLoadName)->isEnabled());
  }
}

TEST_F(CloudSaveTest, TheSaveTimeAnswerTakesAnyOpenWindowAwayAndRefreshes) {
  startWith({});
  CloudSave* scene = enter();
  // The progress window uses the same tag as the confirm window, so it has to be gone before
  // window() can find the right one.
  driver_->advance(10.5);
  scene->showLoadConfirmWindow();
  settle();
  Modal* confirm = window(scene);
  ASSERT_NE(confirm, nullptr);
  int refreshed = 0;
  // Puts a counter in place of the window's own callback. It stays at 0, which shows that the
  // window is taken out directly and not through its normal closing.
  confirm->setCloseCallback([&] { ++refreshed; });
  store_->setCloudSaveTime(1'690'000'000);
  dispatch("load_cloud_save_time");
  EXPECT_EQ(window(scene), nullptr) << "removed at once";
  EXPECT_EQ(refreshed, 0) << "without its callback";
  EXPECT_EQ(savedText(scene), Utils::intToDateTime(1'690'000'000, "en"));
  EXPECT_TRUE(button(scene, CloudSave::kSignInName)->isEnabled());
}

TEST_F(CloudSaveTest, DuringTheTutorialSavingIsRefusedWithANotice) {
  // The refusal covers the states 3 to 6. A store without a tutorial state is accepted, as the end
  // of the test shows.
  for (int state : {3, 4, 5, 6}) {
    SCOPED_TRACE(state);
    startWith({{"_tutorialState", std::to_string(state)}});
    CloudSave* scene = enter();
    driver_->advance(10.5);
    const auto file = fileBytes();
    scene->showSaveConfirmWindow();
    settle();
    Modal* notice = window(scene);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getName(), "notice");
    EXPECT_EQ(uitest::labelTexts(notice->getChildLayer()),
              std::vector<std::string>{tr("cloud_save_tutorial")});
    // A missing text comes back as its key on both sides, so the label check above would pass even
    // without an entry in the table. This line rules that out.
    EXPECT_NE(tr("cloud_save_tutorial"), "cloud_save_tutorial") << "the text is in the table";
    EXPECT_EQ(fileBytes(), file);
    notice->close(true);
    settle();
    EXPECT_EQ(window(scene), nullptr);
  }
  // The store of the last round is still in place here, with tutorial state 6.
  EXPECT_EQ(CloudSave::uploadRefusal(), "cloud_save_tutorial");
  startWith({});
  EXPECT_EQ(CloudSave::uploadRefusal(), "");
}

TEST_F(CloudSaveTest, ALoadWithoutANetworkShowsTheNetworkWarning) {
  startWith({});
  CloudSave* scene = enter();
  driver_->advance(10.5);
  scene->showLoadConfirmWindow();
  settle();
  Modal* confirm = window(scene);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->getChildLayer()->getChildByTag(Modal::kCloseMenuTag), nullptr) << "no close button";
  driver_->tap(confirm->getChildLayer()->getChildByName("rbutton"));
  driver_->tick();
  // Without a network the answer arrives at once: within a single tick the progress window has
  // come and gone. The warning has a tag of its own and so does not count as a window.
  EXPECT_EQ(window(scene), nullptr) << "the progress window went with the answer";
  auto* warning = scene->getChildByTag<Error*>(CloudSave::kWarningTag);
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(uitest::labelTexts(warning->getChildLayer()),
            (std::vector<std::string>{"ERROR", tr("network_warning")}));
}

// The store announces a cloud load as the last step of its own call: the
// scene rebuilds it only on the next tick.
TEST_F(CloudSaveTest, AfterACloudLoadTheStoreIsRebuiltLivesEmptiedAndTheGameRestarts) {
  struct Case {
    const char* what;
    bool unlimited;
    int lives;
  };
  for (const Case& c :
       {Case{"lives emptied", false, 0}, Case{"an unlimited-life period keeps them", true, 5}}) {
    SCOPED_TRACE(c.what);
    savetest::Rows rows = {{"_lifeNum", "4"}, {"_lastLifeTime", std::to_string(now_)}};
    if (c.unlimited) rows.push_back({"_infiniteLifeTime", std::to_string(now_ + 1200)});
    startWith(rows);
    CloudSave* scene = enter();
    store_->setCloudSaveTime(1'690'000'123);
    store_->addCoin(1000);  // in memory only: gone once the store reads its file again
    DataManager* during = nullptr;
    // The spy records which store exists while the event is being delivered. It holds references
    // to locals of this round, so it is removed before they go out of scope.
    auto* spy = events()->addCustomEventListener(
        "cloudLoadSuccees", [&](engine::EventCustom*) { during = DataManager::getInstance(); });
    dispatch("cloudLoadSuccees");
    // The second announcement within the same tick must not make the scene act early: the old
    // store and the old scene are still there afterwards.
    dispatch("cloudLoadSuccees");
    events()->removeEventListener(spy);
    EXPECT_EQ(during, store_);
    EXPECT_EQ(DataManager::getInstance(), store_) << "not destroyed inside the announcing call";
    EXPECT_EQ(store_->getCoin(), 1000);
    EXPECT_EQ(driver_->runningScene(), scene);

    // The fresh store and its lives first, then the boot loading scene.
    bool sawBoot = false;
    DataManager* fresh = nullptr;
    for (int t = 0; t < 3 && !sawBoot; ++t) {
      driver_->tick();
      // The coins tell the stores apart: the old one has 1000 in memory and the file has none, so
      // 0 means a re-read store. Comparing addresses would not do, since a new object may land at
      // the old address.
      if (!fresh && DataManager::getInstance()->getCoin() == 0) {
        fresh = DataManager::getInstance();
        // Checked in the very tick in which the new store appears, before the restarted game can
        // change its lives.
        EXPECT_EQ(fresh->getLifeNum(), c.lives);
        EXPECT_EQ(fresh->getCloudSaveTime(), 1'690'000'123) << "carried over to the new store";
      }
      engine::Scene* running = driver_->runningScene();
      sawBoot = running && !running->getChildren().empty() &&
                dynamic_cast<InitLoading*>(running->getChildren().front()) != nullptr;
    }
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(sawBoot) << "the boot loading scene";
    // The old object is gone, so the fixture's pointer has to move to the new store before
    // anything else uses it.
    store_ = fresh;
    driver_->tick(3);
  }
}

TEST_F(CloudSaveTest, AStateTheStoreCannotWriteIsNotSent) {
  startWith({{"_coin", "12"}});
  CloudSave* scene = enter();
  driver_->advance(10.5);
  // The file is damaged behind the store's back: no save can reach it.
  std::ofstream(dbPath(), std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
  EXPECT_FALSE(store_->save({}));
  scene->showSaveConfirmWindow();
  settle();
  Modal* confirm = window(scene);
  ASSERT_NE(confirm, nullptr);
  // Saying yes writes the state first. As that write fails, the upload is never begun and a notice
  // takes the place of the progress window.
  driver_->tap(confirm->getChildLayer()->getChildByName("rbutton"));
  settle();
  Modal* notice = window(scene);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->getName(), "notice") << "no progress window: nothing went up";
  EXPECT_EQ(uitest::labelTexts(notice->getChildLayer()), std::vector<std::string>{tr("cloud_save_failed")});
}

}  // namespace
}  // namespace metatest
