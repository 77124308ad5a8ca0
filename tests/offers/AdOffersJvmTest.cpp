// The home scene's offers with the desktop activity answering from a Java
// VM: the rabbit's rewarded video and the sheep's full-screen advertisement
// with their rewards, the house-ad button against the installed apps and its
// analytics name, and the share window's calls into the activity.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HttpTestSupport.h"
#include "JvmFixture.h"
#include "core/DataManager.h"
#include "core/NativeCodeLauncher.h"
#include "core/TranslateManager.h"
#include "engine/base/EngineQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Bitmap.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "home/Main.h"
#include "home/ZarnAdManager.h"
#include "ui/Modal.h"

namespace {

using std::chrono::milliseconds;

// The fixture's wall clock reads this value, so time stands still until a test adds seconds to it.
// It sits at namespace scope because the clock lambda captures nothing.
int64_t g_now = 1'700'000'000;

// Searches the node and its descendants depth first. The whole string must match: a label reading
// "x150" does not answer a search for "150". The node must not be null.
bool hasText(engine::Node* node, const std::string& text) {
  if (auto* label = dynamic_cast<engine::Label*>(node))
    if (label->getString() == text) return true;
  for (engine::Node* child : node->getChildren())
    if (hasText(child, text)) return true;
  return false;
}

class AdOffersTest : public JvmTest {
 protected:
  void SetUp() override {
    JvmTest::SetUp();
    // A failed ASSERT in the base SetUp leaves just that function, so without this check the setup
    // would go on with a half-built base.
    if (HasFatalFailure()) return;
    g_now = 1'700'000'000;
    engine::Clock::setWallClock([] { return g_now; });
    for (const char* sheet :
         {"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main2.plist", "spsheets/main3.plist"})
      ASSERT_GT(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet), 0u);
    // The loop below steps the tutorial until its end flag is set. The tests count windows under
    // kWindowTag from zero, so the store must describe a player for whom entering the scene opens
    // no window by itself.
    store_ = DataManager::getInstance();
    while (!store_->getTutorialEndFlg()) store_->incTutorialState();
    store_->setClearLevel(12);
    store_->setStartPigFlg(1);
    store_->setReviewFlg(1);
  }
  // The scene reference is dropped before the HTTP client and the textures, and the client goes
  // before the server it talks to. server_ stays null outside the house-ad tests. The base part
  // ends last because the steps above still need it.
  void TearDown() override {
    home_.reset();
    engine::HttpClient::destroyInstance();
    engine::setAppServerUrl("");
    if (server_) server_->stop();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::Clock::setWallClock(nullptr);
    JvmTest::TearDown();
  }

  // Ticks, letting the activity's thread answer, until `done` holds.
  bool tickUntil(const std::function<bool()>& done, milliseconds limit = milliseconds(10000)) {
    // The limit counts real time, since g_now does not move by itself. The condition is tested
    // before the first tick, so one that already holds returns true without advancing the scene.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      driver_->tick();
      std::this_thread::sleep_for(milliseconds(1));
    }
    return true;
  }
  // Ticks for a fixed span of real time. It suits checks such as "no second payment", where there
  // is no condition to poll for.
  void wait(milliseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {
      driver_->tick();
      std::this_thread::sleep_for(milliseconds(1));
    }
  }

  // Builds a new Main on each call, so a second call in a test is another visit that repeats the
  // checks made on entry. After the one tick a sheep whose conditions are met already stands
  // there; whatever still waits for the activity's thread needs tickUntil.
  Main* enterHome() {
    home_ = engine::RefPtr<Main>(Main::create(false));
    driver_->runWithScene(home_.get());
    driver_->tick();
    return home_.get();
  }

  // The accessors here search the scene afresh on each call, because balloons, windows and the
  // sheep come and go during a test. A pointer kept from an earlier call may no longer be in the
  // scene.
  engine::Node* rabbit() const { return home_->getChildByName(Main::kRabbitName); }
  engine::Node* balloon() const {
    return rabbit() ? rabbit()->getChildByTag(Main::kMovieBalloonTag) : nullptr;
  }
  Modal* window() const { return home_->getChildByTag<Modal*>(Main::kWindowTag); }
  engine::Node* sheep() const { return home_->getChildByTag(Main::kSheepTag); }
  // Passes null through, so a missing balloon ends at the null check in pressBalloon. A menu that
  // exists must have at least one child, because front() of an empty list is undefined.
  static engine::Node* itemOf(engine::Node* menu) { return menu ? menu->getChildren().front() : nullptr; }
  // The walkers wander behind one another at random: the balloon's item is
  // pressed directly rather than tapped where another character may stand.
  static void pressBalloon(engine::Node* menu) {
    auto* item = dynamic_cast<engine::MenuItem*>(itemOf(menu));
    // A failure here leaves just this helper. The calling test runs on and has to check for itself
    // that the press had its effect.
    ASSERT_NE(item, nullptr);
    item->activate();
  }
  engine::Node* button(const std::string& which) const {
    Modal* w = window();
    if (!w) return nullptr;
    // Looks at the direct children of the window's layer. The two comparisons must agree: "right"
    // needs the name "rbutton", while "left" takes the first Button with another name.
    for (engine::Node* child : w->getChildLayer()->getChildren())
      if (auto* b = dynamic_cast<engine::ui::Button*>(child))
        if ((which == "right") == (b->getName() == "rbutton")) return b;
    return nullptr;
  }
  // Compares whole lines, so a call with arguments must be given in full, with its tabs.
  bool journalHas(const std::vector<std::string>& lines, const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  DataManager* store_ = nullptr;
  engine::RefPtr<Main> home_;
  std::unique_ptr<kambri::AppServer> server_;
};

// --- the rewarded video ---------------------------------------------------------------

TEST_F(AdOffersTest, AWatchedVideoGivesOneHundredAndFiftyCoins) {
  enterHome();
  ASSERT_NE(rabbit(), nullptr);
  ASSERT_TRUE(tickUntil([&] { return balloon() != nullptr; })) << "the balloon comes with the video";
  EXPECT_EQ(balloon()->getPosition(), engine::Vec2(0, 110));
  // Another load notice leaves one balloon.
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("video_reload");
  // Counted by hand, since balloon() returns one node and would hide a second.
  int balloons = 0;
  for (engine::Node* child : rabbit()->getChildren())
    if (child->getTag() == Main::kMovieBalloonTag) ++balloons;
  EXPECT_EQ(balloons, 1);

  const int coins = store_->getCoin();
  pressBalloon(balloon());
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(hasText(window(), TranslateManager::getInstance()->getString("video_ad_1")));
  driver_->advance(0.3);
  driver_->tap(button("right"));
  Modal* offer = window();
  // The flag tells an open window from a closing one: true while the offer is up, false once the
  // reward has come, even if the node is still a child of the scene.
  EXPECT_TRUE(offer->getCloseOkFlg()) << "open while the video plays";
  ASSERT_TRUE(tickUntil([&] { return store_->getCoin() == coins + 150; }));
  EXPECT_FALSE(offer->getCloseOkFlg());
  EXPECT_FALSE(store_->isShowMovie()) << "the offer's timer restarted";
  EXPECT_EQ(balloon(), nullptr);
  Modal* reward = nullptr;
  // The closing offer and the reward may both carry kWindowTag now, so the reward is found by
  // leaving out the offer's pointer instead of calling window().
  for (engine::Node* child : home_->getChildren())
    if (auto* m = dynamic_cast<Modal*>(child); m && m != offer && child->getTag() == Main::kWindowTag)
      reward = m;
  ASSERT_NE(reward, nullptr);
  EXPECT_TRUE(hasText(reward, "150"));
  wait(milliseconds(100));
  EXPECT_EQ(store_->getCoin(), coins + 150) << "once";
}

// Refusing counts as an answer too: the same Modal is refilled with the notice, the balloon goes
// and isShowMovie() turns false, though no coins are paid.
TEST_F(AdOffersTest, ARefusedOfferTurnsIntoTheNoticeAndRestartsTheTimer) {
  enterHome();
  ASSERT_TRUE(tickUntil([&] { return balloon() != nullptr; }));
  const int coins = store_->getCoin();
  pressBalloon(balloon());
  driver_->advance(0.3);
  Modal* offer = window();
  driver_->tap(button("left"));
  EXPECT_EQ(window(), offer) << "the same window, rebuilt";
  EXPECT_TRUE(offer->getCloseOkFlg());
  EXPECT_EQ(offer->getChildLayer()->getChildByName("win")->getContentSize(), engine::Size(580, 270));
  EXPECT_TRUE(hasText(offer, TranslateManager::getInstance()->getString("to_leave")));
  EXPECT_EQ(balloon(), nullptr);
  EXPECT_FALSE(store_->isShowMovie());
  EXPECT_EQ(store_->getCoin(), coins);
}

TEST_F(AdOffersTest, AnAbandonedVideoGivesNothingAndKeepsTheOffer) {
  standInSet("movie", "abandoned");
  enterHome();
  ASSERT_TRUE(tickUntil([&] { return balloon() != nullptr; }));
  const int coins = store_->getCoin();
  pressBalloon(balloon());
  driver_->advance(0.3);
  driver_->tap(button("right"));
  // A journal() call returns the lines added since the previous call, so the poll has to stop at
  // the batch that holds "playMovie". The wait after it leaves time for the video's outcome to
  // arrive.
  ASSERT_TRUE(tickUntil([&] {
    const std::vector<std::string> calls = journal();
    return std::find(calls.begin(), calls.end(), "playMovie") != calls.end();
  }));
  wait(milliseconds(200));
  EXPECT_EQ(store_->getCoin(), coins);
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(window()->getCloseOkFlg());
  EXPECT_NE(button("right"), nullptr);
  EXPECT_NE(button("left"), nullptr);
  EXPECT_TRUE(store_->isShowMovie()) << "the timer did not restart";
}

TEST_F(AdOffersTest, TheOfferReturnsOnlyTenMinutesAfterAnAnswer) {
  NativeCodeLauncher::requestRewardedVideo();
  // With the video ready beforehand, the timer is the one reason left for a missing balloon at 599
  // s.
  ASSERT_TRUE(tickUntil([] { return NativeCodeLauncher::isPreparedMovie(); }));
  store_->startMovieTimer();
  g_now += 599;
  enterHome();
  wait(milliseconds(100));
  EXPECT_EQ(balloon(), nullptr);
  // 599 + 2 = 601 seconds, just past the ten minutes of 600. The second visit repeats the check,
  // and as the video is ready no polling is needed.
  g_now += 2;
  enterHome();
  EXPECT_NE(balloon(), nullptr) << "601 s after the answer";
}

// --- the full-screen advertisement -------------------------------------------------------

TEST_F(AdOffersTest, TheSheepComesAfterTwoStagesAndLookingGivesTwentyCoins) {
  NativeCodeLauncher::initInterstitial();
  // The advertisement is ready before the first visit, so the sheep's absence there comes from the
  // stage count of one.
  ASSERT_TRUE(tickUntil([] { return NativeCodeLauncher::isPreparedInterstitial(); }));
  store_->incInterstitalNum();
  enterHome();
  wait(milliseconds(50));
  EXPECT_EQ(sheep(), nullptr) << "one stage is not enough";
  store_->incInterstitalNum();
  enterHome();
  ASSERT_NE(sheep(), nullptr);
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("interstitial_reload");
  EXPECT_EQ(driver_->findAllByTag(Main::kSheepTag).size(), 1u);
  EXPECT_EQ(driver_->findAllByTag(Main::kSheepBalloonTag).size(), 1u);

  const int coins = store_->getCoin();
  pressBalloon(sheep()->getChildByTag(Main::kSheepBalloonTag));
  driver_->advance(0.2);
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(hasText(window(), TranslateManager::getInstance()->getString("interstitial_ad_1")));
  driver_->advance(0.3);
  driver_->tap(button("right"));
  EXPECT_EQ(sheep(), nullptr) << "gone at once";
  EXPECT_FALSE(store_->isShowInterstitial());
  EXPECT_EQ(store_->getCoin(), coins) << "nothing until the advertisement closes";
  // Waits for any change instead of for coins + 20, so a wrong amount is reported with its value
  // by the next check and not as a timeout.
  ASSERT_TRUE(tickUntil([&] { return store_->getCoin() != coins; }));
  EXPECT_EQ(store_->getCoin(), coins + 20);
  ASSERT_NE(window(), nullptr);
  bool twenty = false;
  // The offer may still be closing next to the reward, so the text is looked for in each window
  // and not just in the one window() returns.
  for (engine::Node* child : home_->getChildren())
    if (child->getTag() == Main::kWindowTag && hasText(child, "20")) twenty = true;
  EXPECT_TRUE(twenty);
}

TEST_F(AdOffersTest, NotLookingSendsTheSheepAwayWithoutCoins) {
  NativeCodeLauncher::initInterstitial();
  ASSERT_TRUE(tickUntil([] { return NativeCodeLauncher::isPreparedInterstitial(); }));
  store_->incInterstitalNum();
  store_->incInterstitalNum();
  enterHome();
  ASSERT_NE(sheep(), nullptr);
  const int coins = store_->getCoin();
  home_->showInterstitialWindow();
  driver_->advance(0.3);
  driver_->tap(button("left"));
  EXPECT_EQ(sheep(), nullptr);
  EXPECT_FALSE(store_->isShowInterstitial());
  wait(milliseconds(100));
  EXPECT_EQ(store_->getCoin(), coins);
  const std::vector<std::string> calls = journal();
  EXPECT_FALSE(journalHas(calls, "showAdmobInterstitial"));
}

TEST_F(AdOffersTest, TheAdOfferWaitsForAnOpenWindow) {
  enterHome();
  Modal* other = Modal::create();
  // The other window takes the tag the offer would use. The call after it must return without
  // adding a second one, so the count stays at 1.
  home_->addChild(other, Main::kWindowTag, Main::kWindowTag);
  home_->showInterstitialWindow();
  EXPECT_EQ(driver_->findAllByTag(Main::kWindowTag).size(), 1u);
}

// --- the house-ad button -----------------------------------------------------------------

class HouseAdJvmTest : public AdOffersTest {
 protected:
  void SetUp() override {
    AdOffersTest::SetUp();
    if (HasFatalFailure()) return;
    server_ = kambri::testing::startAppServer();
    engine::setAppServerUrl(server_->baseUrl());
    urls_ = std::make_shared<engine::RecordingUrlOpener>();
    // The recorder keeps links from opening a real browser. The backend it replaces is kept so
    // that TearDown can put it back for later tests.
    previous_ = engine::UrlOpener::setBackend(urls_);
    ZarnAdManager::getInstance()->requestInfo();
    engine::HttpClient& client = engine::HttpClient::getInstance();
    // Both counts have to reach zero: a reply may still wait in the queue with no request pending,
    // and handling it can send the picture requests.
    ASSERT_TRUE(kambri::testing::pumpUntil(
        [&] { return client.pendingCount() == 0 && engine::EngineQueue::shared().pending() == 0; }));
  }
  void TearDown() override {
    engine::UrlOpener::setBackend(previous_);
    AdOffersTest::TearDown();
  }
  std::shared_ptr<engine::RecordingUrlOpener> urls_;
  std::shared_ptr<engine::UrlOpenerBackend> previous_;
};

TEST_F(HouseAdJvmTest, InstalledAppsAreNotAdvertised) {
  // These are the three apps of the fixture feed, so nothing is left to advertise whichever comes
  // first. Several visits are made because the order changes at random.
  standInSet("installed", "jp.zarn.sheepfarm,jp.zarn.carrotrun,jp.zarn.moonpuzzle");
  for (int visit = 0; visit < 5; ++visit) {
    enterHome();
    EXPECT_EQ(home_->getChildByTag(Main::kZarnAdTag), nullptr);
  }
  // Done before the second list is set, so that the answers from the first list do not carry over.
  NativeCodeLauncher::clearInstalled();
  standInSet("installed", "jp.zarn.sheepfarm,jp.zarn.carrotrun");
  for (int visit = 0; visit < 5; ++visit) {
    enterHome();
    if (!home_->getChildByTag(Main::kZarnAdTag))
      continue;  // the first of the order may be an installed one's
    EXPECT_EQ(ZarnAdManager::getInstance()->getNotInstallZarnAds().front().urlschemes, "jp.zarn.moonpuzzle");
  }
}

TEST_F(HouseAdJvmTest, ATapReportsTheAdvertisedApp) {
  enterHome();
  engine::Node* ad = home_->getChildByTag(Main::kZarnAdTag);
  ASSERT_NE(ad, nullptr);
  const ZarnAd chosen = ZarnAdManager::getInstance()->getNotInstallZarnAds().front();
  // Reading the journal empties it, so the next read holds what the tap caused and nothing from
  // entering the scene.
  journal();
  driver_->tap(ad);
  const std::vector<std::string> calls = journal();
  EXPECT_TRUE(journalHas(calls, "sendScreen\tplayerzarnadclick_" + chosen.urlschemes));
  ASSERT_EQ(urls_->urls().size(), 1u);
  EXPECT_EQ(urls_->urls()[0], engine::UrlOpener::desktopUrlFor(chosen.androidurl));
}

// --- the share window ------------------------------------------------------------------

TEST_F(AdOffersTest, TheShareButtonHandsThePictureToTheShareDialog) {
  enterHome();
  const std::string path = engine::FileUtils::getInstance().getWritablePath() + "shot.png";
  engine::Bitmap picture(200, 400);
  std::fill(picture.pixels.begin(), picture.pixels.end(), 200);
  ASSERT_TRUE(picture.save(path));
  journal();
  home_->screenShotShareWindow(path);
  EXPECT_TRUE(journalHas(journal(), "dismissProgress"));
  auto* share = home_->getChildByTag<Modal*>(Main::kShareTag);
  ASSERT_NE(share, nullptr);
  // The window's layer holds more than one menu; the share button's is the one without the close
  // menu's tag.
  engine::Node* menu = nullptr;
  for (engine::Node* child : share->getChildLayer()->getChildren())
    if (dynamic_cast<engine::Menu*>(child) && child->getTag() != Modal::kCloseMenuTag) menu = child;
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(itemOf(menu)->getPosition(), engine::Vec2(354.5f, 768 - 340));
  driver_->advance(0.5);
  driver_->tap(itemOf(menu));
  const std::vector<std::string> calls = journal();
  ASSERT_GE(calls.size(), 2u);
  // The order matters here: the busy indicator has to show before the dialog is asked for. The
  // dialog's line carries the text first and the picture's path last, parted by tabs.
  EXPECT_EQ(calls[0], "showProgress");
  EXPECT_TRUE(calls[1].starts_with("openShareDialog\t#")) << calls[1];
  EXPECT_TRUE(calls[1].ends_with("\t" + path)) << calls[1];
  EXPECT_NE(calls[1].find("#Kambri"), std::string::npos);
  EXPECT_NE(share->getParent(), nullptr) << "the window stays open";
}

TEST_F(AdOffersTest, AnUnreadableCaptureHidesTheBusyIndicatorAndShowsNothing) {
  enterHome();
  journal();
  home_->screenShotShareWindow(engine::FileUtils::getInstance().getWritablePath() + "missing.png");
  EXPECT_TRUE(journalHas(journal(), "dismissProgress"));
  EXPECT_EQ(home_->getChildByTag(Main::kShareTag), nullptr);
  // A capture headless fails: the indicator shown first is hidden again.
  home_->screenShot();
  wait(milliseconds(50));
  // The read above took the first "dismissProgress" away, so the one expected here must come from
  // the failed capture.
  const std::vector<std::string> calls = journal();
  EXPECT_TRUE(journalHas(calls, "showProgress"));
  EXPECT_TRUE(journalHas(calls, "dismissProgress"));
  EXPECT_EQ(home_->getChildByTag(Main::kShareTag), nullptr);
}

}  // namespace
