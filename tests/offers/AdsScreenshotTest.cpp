// The home scene's advertisement button, offer windows, small windows,
// review prompt and share window drawn offscreen and kept as
// build/<flavour>/offers/*.png for a look. The checks sample what each
// must show: the cached picture where the button stands, the window's face
// over the dimmed scene, the stars, and a real capture of the frame that
// decodes and is shown in the share window.

#include <gtest/gtest.h>

#include <string>

#include "HttpTestSupport.h"
#include "ScreenshotFixture.h"
#include "core/TranslateManager.h"
#include "engine/base/EngineQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Bitmap.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "home/Main.h"
#include "home/Review.h"
#include "home/ZarnAdManager.h"
#include "ui/Modal.h"

namespace {

using engine::Director;
using Pixel = shottest::Rgb;

class AdsScreenshotTest : public shottest::ScreenshotTest {
 protected:
  AdsScreenshotTest() : ScreenshotTest("offers") {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenshotTest::SetUp());
    quietAudio();
    seedRandom(11);
    freshBoards();
    engine::EngineQueue::shared().clear();
    server_ = kambri::testing::startAppServer();
    engine::setAppServerUrl(server_->baseUrl());
    ASSERT_NO_FATAL_FAILURE(openView("offers"));
    loadSheets({"spsheets/main1.plist", "spsheets/main2.plist", "spsheets/main3.plist"});
  }
  void TearDown() override {
    Director::destroyInstance();
    engine::HttpClient::destroyInstance();
    engine::EngineQueue::shared().clear();
    engine::setAppServerUrl("");
    if (server_) server_->stop();
    ScreenshotTest::TearDown();
  }

  // A returning player's home scene, `seconds` after entry.
  Main* shootHome(const savetest::Rows& extra, double seconds) {
    savetest::Rows rows = {{"_clearLevel", "12"}, {"_startPigFlg", "1"}, {"_reviewFlg", "1"}};
    rows.insert(rows.end(), extra.begin(), extra.end());
    playingStore(rows);
    TranslateManager::getInstance()->load();
    Main* home = Main::create(false);
    Director::getInstance()->runWithScene(home);
    run(seconds);
    return home;
  }

  void fetchFeed() {
    ZarnAdManager::getInstance()->requestInfo();
    engine::HttpClient& client = engine::HttpClient::getInstance();
    ASSERT_TRUE(kambri::testing::pumpUntil(
        [&] { return client.pendingCount() == 0 && engine::EngineQueue::shared().pending() == 0; }));
  }

  std::unique_ptr<kambri::AppServer> server_;
};

TEST_F(AdsScreenshotTest, TheHomeSceneWithTheHouseAdButton) {
  fetchFeed();
  Main* home = shootHome({}, 3.0);
  ASSERT_NE(home->getChildByTag(Main::kZarnAdTag), nullptr);
  engine::Bitmap shot = capture("home_house_ad");
  ASSERT_EQ(shot.width, 709);
  // The fixture pictures: a cream disc on a coloured tile.
  const engine::Bitmap picture =
      engine::Bitmap::load(ZarnAdManager::getInstance()->getNotInstallZarnAds().front().imagePaths.front());
  ASSERT_FALSE(picture.empty());
  auto pictureAt = [&](int x, int y) {
    const uint8_t* p = picture.at(x, y);
    return Pixel{p[0], p[1], p[2]};
  };
  EXPECT_TRUE(near(px(shot, 619, 100), pictureAt(80, 80), 12)) << "the disc at the button's centre";
  EXPECT_TRUE(near(px(shot, 619 - 70, 100), pictureAt(10, 80), 12)) << "the tile at its edge";
}

TEST_F(AdsScreenshotTest, TheReviewPrompt) {
  Main* home = shootHome({{"_clearLevel", "30"}, {"_reviewFlg", "0"}}, 3.0);
  auto* review = home->getChildByTag<Review*>(Main::kWindowTag);
  ASSERT_NE(review, nullptr);
  engine::Bitmap shot = capture("review_prompt");
  ASSERT_EQ(shot.width, 709);
  EXPECT_LT(brightness(px(shot, 20, 1300)), 300) << "the scene is dimmed";
  EXPECT_GT(brightness(px(shot, 100, 768 - 80)), 650) << "the window's face";
  const Pixel emptyStar = px(shot, 354, 768 - 250);
  // Three stars chosen: the first three fill, the thank-you shows.
  engine::Node* third = review->getChildLayer()->getChildByName("btn_2")->getChildren().front();
  static_cast<engine::MenuItem*>(third)->activate();
  run(0.5);
  engine::Bitmap rated = capture("review_prompt_three_stars");
  EXPECT_NE(px(rated, 354, 768 - 250), emptyStar) << "the third star filled";
  EXPECT_EQ(px(rated, 354 + 200, 768 - 250), px(shot, 354 + 200, 768 - 250)) << "the fifth still empty";
}

TEST_F(AdsScreenshotTest, TheSmallWindows) {
  struct Case {
    const char* name;
    void (Main::*open)();
    int faceY;  // a point of the window's face
  };
  const Case cases[] = {
      {"piggy_bank_introduction", &Main::startPigWindow, 768 - 380},
      {"notification_window", &Main::showNotificationConfirmWindow, 768 - 330},
      {"video_offer", &Main::showMovieWindow, 768 - 160},
      {"video_reward", &Main::showMovieWindowComp, 768 + 40},
      {"interstitial_offer", &Main::showInterstitialWindow, 768 - 160},
      {"interstitial_reward", &Main::showInterstitialComp, 768 - 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Main* home = shootHome({{"_clearLevel", "1"}}, 0.5);
    (home->*c.open)();
    run(1.0);
    ASSERT_NE(home->getChildByTag(Main::kWindowTag), nullptr);
    engine::Bitmap shot = capture(c.name);
    ASSERT_EQ(shot.width, 709);
    EXPECT_LT(brightness(px(shot, 20, 1300)), 300) << "the scene is dimmed";
    EXPECT_GT(brightness(px(shot, 100, c.faceY)), 650) << "the window's face";
    ASSERT_NO_FATAL_FAILURE(reopenView());
  }
}

TEST_F(AdsScreenshotTest, AScreenshotIsCapturedAndShownForSharing) {
  Main* home = shootHome({}, 2.0);
  home->screenShot();
  run(0.6);
  auto* share = home->getChildByTag<Modal*>(Main::kShareTag);
  ASSERT_NE(share, nullptr) << "the capture came back and opened the window";
  // Without the activity the capture goes to the writable folder.
  const std::string file = engine::FileUtils::getInstance().getWritablePath() + "screenshot.png";
  const engine::Bitmap captured = engine::Bitmap::load(file);
  ASSERT_FALSE(captured.empty()) << "the capture decodes";
  EXPECT_EQ(captured.width, 709);
  EXPECT_EQ(captured.height, 1536);
  engine::Bitmap shot = capture("share_window");
  // The picture is the scene at 0.4: its centre is the scene's centre.
  const uint8_t* middle = captured.at(354, 768);
  EXPECT_TRUE(near(px(shot, 354, 768), Pixel{middle[0], middle[1], middle[2]}, 30));
  EXPECT_LT(brightness(px(shot, 20, 1300)), 300) << "dimmed around it";
}

}  // namespace
