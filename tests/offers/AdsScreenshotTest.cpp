// The home scene's advertisement button, offer windows, small windows,
// review prompt and share window drawn offscreen and kept as
// build/<flavour>/offers/*.png for a look. The checks sample what each
// must show: the cached picture where the button stands, the window's face
// over the dimmed scene, the stars, and a real capture of the frame that
// decodes and is shown in the share window.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "HttpTestSupport.h"
#include "SaveStoreFixture.h"
#include "board/FrameManager.h"
#include "core/TranslateManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EngineQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Bitmap.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLViewImpl.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/Menu.h"
#include "home/Main.h"
#include "home/Review.h"
#include "home/ZarnAdManager.h"
#include "ui/Modal.h"

namespace {

namespace fs = std::filesystem;
using engine::Director;
using Pixel = std::array<int, 3>;

class AdsScreenshotTest : public savetest::SaveStoreTest {
 protected:
  void SetUp() override {
    savetest::SaveStoreTest::SetUp();
    const char* build = std::getenv("KAMBRI_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    build_ = build;
    engine::FileUtils::getInstance().addSearchPath(build_ + "/Resources");
    engine::AudioEngine::setBackend(std::make_shared<engine::HeadlessAudio>(0.05f));
    engine::Random::seed(11);
    FrameManager::destroyInstance();
    engine::EngineQueue::shared().clear();
    server_ = kambri::testing::startAppServer();
    engine::setAppServerUrl(server_->baseUrl());
    view_ = engine::gl::GLViewImpl::createOffscreen("offers", 709, 1536);
    ASSERT_TRUE(view_) << "offscreen GL is required (Mesa EGL surfaceless)";
    Director::getInstance()->setOpenGLView(view_);
    view_->setDesignResolutionSize(709, 1536, engine::ResolutionPolicy::NO_BORDER);
    for (const char* sheet : {"spsheets/main1.plist", "spsheets/main2.plist", "spsheets/main3.plist"})
      ASSERT_GT(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet), 0u);
  }
  void TearDown() override {
    Director::destroyInstance();
    engine::HttpClient::destroyInstance();
    engine::EngineQueue::shared().clear();
    engine::setAppServerUrl("");
    server_->stop();
    engine::AudioEngine::setBackend(nullptr);
    engine::Random::useSystemSource();
    FrameManager::destroyInstance();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::AutoreleasePool::defaultPool().clear();
    savetest::SaveStoreTest::TearDown();
  }

  static void run(double seconds) {
    for (int t = 0; t < static_cast<int>(seconds * 60); ++t) Director::getInstance()->mainLoop(1.0 / 60);
  }

  engine::Bitmap capture(const std::string& name) {
    fs::create_directories(build_ + "/offers");
    const std::string file = build_ + "/offers/" + name + ".png";
    bool saved = false;
    Director::getInstance()->getRenderer()->captureScreen(file,
                                                          [&](bool ok, const std::string&) { saved = ok; });
    run(2.0 / 60);
    EXPECT_TRUE(saved) << file;
    return engine::Bitmap::load(file);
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

  static Pixel px(const engine::Bitmap& shot, int x, int y) {
    const uint8_t* p = shot.at(x, shot.height - 1 - y);
    return {p[0], p[1], p[2]};
  }
  static int brightness(const Pixel& p) { return p[0] + p[1] + p[2]; }
  static bool near(const Pixel& a, const Pixel& b, int tolerance = 12) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
  }

  std::string build_;
  std::unique_ptr<kambri::AppServer> server_;
  engine::gl::GLViewImpl* view_ = nullptr;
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
  EXPECT_TRUE(near(px(shot, 619, 100), pictureAt(80, 80))) << "the disc at the button's centre";
  EXPECT_TRUE(near(px(shot, 619 - 70, 100), pictureAt(10, 80))) << "the tile at its edge";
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
    Director::destroyInstance();
    engine::TextureCache::getInstance().removeAllTextures();
    view_ = engine::gl::GLViewImpl::createOffscreen("offers", 709, 1536);
    ASSERT_TRUE(view_);
    Director::getInstance()->setOpenGLView(view_);
    view_->setDesignResolutionSize(709, 1536, engine::ResolutionPolicy::NO_BORDER);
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
