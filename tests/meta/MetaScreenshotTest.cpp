// Each home window and the cloud save screen drawn offscreen over the home
// background and kept as build/<flavour>/meta/<window>.png for a look; the
// settings and language windows in Japanese, the login bonus in Korean. The
// checks are coarse: the window's cream face, its brown text ink and the
// colours of its main pictures, over the dimmed background.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "MetaFixture.h"
#include "SaveStoreFixture.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Bitmap.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLViewImpl.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "home/CloudSave.h"
#include "home/Collection.h"
#include "home/LoginBonus.h"
#include "home/MailBox.h"
#include "home/SelectLanguage.h"
#include "home/Setting.h"
#include "home/Shop.h"
#include "ui/Header.h"

namespace {

namespace fs = std::filesystem;
using engine::Director;
using Rgb = std::array<int, 3>;

constexpr Rgb kFace{255, 250, 240};  // a window's cream face
constexpr Rgb kText{94, 75, 63};     // dark text
constexpr Rgb kWhite{255, 255, 255};

class MetaScreenshotTest : public savetest::SaveStoreTest {
 protected:
  void SetUp() override {
    savetest::SaveStoreTest::SetUp();
    const char* build = std::getenv("KAMBRI_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    build_ = build;
    engine::FileUtils::getInstance().addSearchPath(build_ + "/Resources");
    view_ = engine::gl::GLViewImpl::createOffscreen("meta", 709, 1536);
    ASSERT_TRUE(view_) << "offscreen GL is required (Mesa EGL surfaceless)";
    Director::getInstance()->setOpenGLView(view_);
    view_->setDesignResolutionSize(709, 1536, engine::ResolutionPolicy::NO_BORDER);
    for (const char* sheet : {"spsheets/main0", "spsheets/main1", "spsheets/main2", "spsheets/main3"})
      ASSERT_GT(
          engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(sheet) + ".plist"), 0u);
  }
  void TearDown() override {
    Director::destroyInstance();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::AutoreleasePool::defaultPool().clear();
    savetest::SaveStoreTest::TearDown();
  }

  // The home background with a status header, running.
  metatest::FakeHome* home(const savetest::Rows& rows) {
    playingStore(rows);
    TranslateManager::getInstance()->load();
    metatest::FakeHome* scene = metatest::FakeHome::create();
    if (auto* bg = engine::Sprite::create("images/bg_0000.png")) {
      bg->setPosition(354.5f, 768);
      scene->addChild(bg);
    }
    auto* header = new Header();
    EXPECT_TRUE(header->init());
    header->autorelease();
    scene->addChild(header, Header::kTag, Header::kTag);
    header->showLife();
    header->showCoin(true);
    header->showStar(false);
    Director::getInstance()->runWithScene(scene);
    return scene;
  }

  engine::Bitmap shoot(const std::string& name, double seconds = 1.0) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Director::getInstance()->mainLoop(1.0 / 60);
    fs::create_directories(build_ + "/meta");
    const std::string file = build_ + "/meta/" + name + ".png";
    bool saved = false;
    Director::getInstance()->getRenderer()->captureScreen(file,
                                                          [&](bool ok, const std::string&) { saved = ok; });
    Director::getInstance()->mainLoop(1.0 / 60);
    Director::getInstance()->mainLoop(1.0 / 60);
    EXPECT_TRUE(saved) << file;
    return engine::Bitmap::load(file);
  }

  static Rgb px(const engine::Bitmap& shot, int x, int y) {
    const uint8_t* p = shot.at(x, shot.height - 1 - y);
    return {p[0], p[1], p[2]};
  }
  static bool near(const Rgb& got, const Rgb& want, int tolerance) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(got[i] - want[i]) > tolerance) return false;
    return true;
  }
  static ::testing::AssertionResult looks(const engine::Bitmap& shot, int x, int y, const Rgb& want,
                                          int tolerance = 30) {
    const Rgb got = px(shot, x, y);
    if (near(got, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << got[0] << "," << got[1] << ","
                                         << got[2] << ", not " << want[0] << "," << want[1] << "," << want[2];
  }
  // Pixels of the colour `want` in the box x0..x1, y0..y1 (design points).
  static int count(const engine::Bitmap& shot, int x0, int y0, int x1, int y1, const Rgb& want,
                   int tolerance = 30) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += near(px(shot, x, y), want, tolerance) ? 1 : 0;
    return n;
  }

  std::string build_;
  engine::gl::GLViewImpl* view_ = nullptr;
};

TEST_F(MetaScreenshotTest, CollectionCostumeTab) {
  metatest::FakeHome* scene = home({{"_star", "12"}, {"_openRabit_1", "1"}, {"_openRabit_2", "1"}});
  Collection* window = Collection::open(scene, 0);
  window->createWindow(3);
  engine::Bitmap shot = shoot("collection_costumes", 1.5);
  ASSERT_EQ(shot.width, 709);
  EXPECT_GT(count(shot, 200, 598, 510, 630, kText), 200) << "the costume's name";
  EXPECT_GT(count(shot, 0, 260, 709, 380, {255, 255, 255}, 60), 1000) << "the striped band with the list";
}

TEST_F(MetaScreenshotTest, CollectionRivalTab) {
  metatest::FakeHome* scene = home({{"_clearLevel", "40"}});
  Collection* window = Collection::open(scene, 0);
  window->createSubWindow(2);
  engine::Bitmap shot = shoot("collection_rivals", 1.5);
  EXPECT_GT(count(shot, 150, 598, 560, 640, kText), 200) << "the rival's name";
}

TEST_F(MetaScreenshotTest, MailBox) {
  metatest::FakeHome* scene = home({{"_mailNum", "3"}, {"_lifeNum", "2"}, {"_lastLifeTime", "1700000000"}});
  MailBox::open(scene);
  engine::Bitmap shot = shoot("mailbox");
  EXPECT_TRUE(looks(shot, 354, 900, kFace)) << "the window's face";
  EXPECT_GT(count(shot, 80, 690, 280, 770, kText), 200) << "the first row's text";
}

TEST_F(MetaScreenshotTest, LoginBonusInKorean) {
  metatest::FakeHome* scene =
      home({{"_languageType", "8"}, {"_loginBonusDay", "2"}, {"_loginBonusDate", "20000101"}});
  LoginBonus::open(scene);
  engine::Bitmap shot = shoot("login_bonus_ko");
  EXPECT_TRUE(looks(shot, 100, 700, kFace)) << "the window's face";
  EXPECT_GT(count(shot, 200, 690, 510, 725, kText), 200) << "the Korean heading";
}

TEST_F(MetaScreenshotTest, SettingsInJapanese) {
  metatest::FakeHome* scene = home({{"_languageType", "9"}, {"_clearLevel", "40"}});
  Setting::open(scene);
  engine::Bitmap shot = shoot("settings_ja");
  EXPECT_TRUE(looks(shot, 100, 1000, kFace)) << "the window's face";
  EXPECT_GT(count(shot, 150, 470, 560, 535, kText), 200) << "the two links";
}

TEST_F(MetaScreenshotTest, LanguageWindowInJapanese) {
  metatest::FakeHome* scene = home({{"_languageType", "9"}});
  Setting* settings = Setting::open(scene);
  auto* window = SelectLanguage::create();
  settings->addChild(window, Setting::kWindowTag, Setting::kWindowTag);
  window->showWindow();
  engine::Bitmap shot = shoot("language_ja");
  EXPECT_GT(count(shot, 200, 570, 510, 610, kText), 100) << "한국어 at the bottom";
}

TEST_F(MetaScreenshotTest, PiggyBank) {
  metatest::FakeHome* scene = home({{"_pigCoin", "9000"}});
  Shop::open(scene);
  engine::Bitmap shot = shoot("piggy_bank");
  EXPECT_TRUE(looks(shot, 120, 420, kFace)) << "the window's face";
}

TEST_F(MetaScreenshotTest, CloudSaveScreen) {
  playingStore({});
  TranslateManager::getInstance()->load();
  DataManager::getInstance()->setCloudSaveTime(1'690'000'000);
  Director::getInstance()->runWithScene(CloudSave::scene());
  engine::Bitmap shot = shoot("cloud_save", 10.5);
  EXPECT_TRUE(looks(shot, 20, 20, {26, 26, 26}, 4)) << "the dark screen";
  EXPECT_GT(count(shot, 150, 1150, 560, 1190, kWhite, 40), 200) << "the title";
}

}  // namespace
