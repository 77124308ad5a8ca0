// Each shared window drawn offscreen over a plain test screen and kept as
// build/<flavour>/uipieces/<window>.png for a look. The checks are coarse:
// the window's frame put its ink in the middle of the screen, over the dim
// backdrop.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "SaveStoreFixture.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Bitmap.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLViewImpl.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "ui/Error.h"
#include "ui/Header.h"
#include "ui/Help.h"
#include "ui/Modal.h"

namespace {

namespace fs = std::filesystem;
using engine::Director;

class ScreenshotTest : public savetest::SaveStoreTest {
 protected:
  void SetUp() override {
    savetest::SaveStoreTest::SetUp();
    const char* build = std::getenv("KAMBRI_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    build_ = build;
    auto& files = engine::FileUtils::getInstance();
    files.addSearchPath(build_ + "/Resources");
    playingStore({{"_coin", "12500"},
                  {"_star", "37"},
                  {"_lifeNum", "2"},
                  {"_lastLifeTime", std::to_string(now_ - 421)},
                  {"_helpFlg_0", "1"},
                  {"_helpFlg_1", "1"},
                  {"_helpFlg_4", "1"},
                  {"_helpFlg_7", "1"}});
    TranslateManager::getInstance()->load();
    view_ = engine::gl::GLViewImpl::createOffscreen("uipieces", 709, 1536);
    ASSERT_TRUE(view_) << "offscreen GL is required (Mesa EGL surfaceless)";
    Director::getInstance()->setOpenGLView(view_);
    view_->setDesignResolutionSize(709, 1536, engine::ResolutionPolicy::NO_BORDER);
    size_t frames = 0;
    for (const char* sheet : {"spsheets/main0", "spsheets/main1", "spsheets/main2", "spsheets/main3"})
      frames +=
          engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(sheet) + ".plist");
    ASSERT_GT(frames, 100u);
    scene_ = engine::Scene::create();
    // A busy screen beneath, so the dim backdrop shows.
    scene_->addChild(engine::LayerColor::create(engine::Color4B(120, 200, 150, 255)));
    for (int i = 0; i < 6; ++i) {
      auto* stripe = engine::LayerColor::create(engine::Color4B(250, 230, 120, 255), 709, 80);
      stripe->setPosition(0, 100 + i * 240.0f);
      scene_->addChild(stripe);
    }
    Director::getInstance()->runWithScene(scene_);
  }
  void TearDown() override {
    Director::destroyInstance();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::AutoreleasePool::defaultPool().clear();
    savetest::SaveStoreTest::TearDown();
  }

  // Lets the window settle, then writes the screen.
  engine::Bitmap shoot(const std::string& name, double seconds = 1.0) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Director::getInstance()->mainLoop(1.0 / 60);
    fs::create_directories(build_ + "/uipieces");
    const std::string file = build_ + "/uipieces/" + name + ".png";
    bool saved = false;
    Director::getInstance()->getRenderer()->captureScreen(file,
                                                          [&](bool ok, const std::string&) { saved = ok; });
    Director::getInstance()->mainLoop(1.0 / 60);
    Director::getInstance()->mainLoop(1.0 / 60);
    EXPECT_TRUE(saved) << file;
    return engine::Bitmap::load(file);
  }

  static std::array<int, 3> px(const engine::Bitmap& shot, int x, int y) {
    const uint8_t* p = shot.at(x, shot.height - 1 - y);
    return {p[0], p[1], p[2]};
  }
  // The stripe colour dimmed by a black backdrop at 200: about a fifth of it.
  static bool dimmed(const std::array<int, 3>& c) { return c[0] < 80 && c[1] < 80 && c[2] < 80; }

  Header* header() {
    auto* h = new Header();
    EXPECT_TRUE(h->init());
    h->autorelease();
    scene_->addChild(h, Header::kTag, Header::kTag);
    return h;
  }

  std::string build_;
  engine::gl::GLViewImpl* view_ = nullptr;
  engine::Scene* scene_ = nullptr;
};

TEST_F(ScreenshotTest, ModalWithTitleAndButtons) {
  Modal* m = Modal::create();
  scene_->addChild(m, 8356, 8356);
  m->createWindow(engine::Size(580, 400), true);
  m->setTitle(TranslateManager::getInstance()->getString("do_quit"));
  m->setRButton(TranslateManager::getInstance()->getString("continue"), [] {});
  m->setLButton(TranslateManager::getInstance()->getString("quit"), [] {});
  engine::Bitmap shot = shoot("modal");
  ASSERT_EQ(shot.width, 709);
  EXPECT_TRUE(dimmed(px(shot, 30, 100 + 40))) << "the backdrop dims the stripe";
  EXPECT_FALSE(dimmed(px(shot, 354, 760))) << "the frame is drawn in the middle";
}

TEST_F(ScreenshotTest, WarningWindow) {
  Error* w = Error::create();
  scene_->addChild(w, Error::kTag, Error::kTag);
  w->showWindow(Error::NetworkWarning);
  engine::Bitmap shot = shoot("error");
  EXPECT_TRUE(dimmed(px(shot, 30, 100 + 40)));
  EXPECT_FALSE(dimmed(px(shot, 60, 768)));
}

TEST_F(ScreenshotTest, StatusHeaderAndLifeWindow) {
  Header* h = header();
  h->showLife();
  h->showCoin(true);
  h->showStar(false);
  h->showLifeWindow();
  engine::Bitmap shot = shoot("life_window");
  EXPECT_FALSE(dimmed(px(shot, 354, 768 - 120)));
}

TEST_F(ScreenshotTest, StatusHeaderAlone) {
  Header* h = header();
  h->showLife();
  h->showCoin(true);
  h->showStar(true);
  engine::Bitmap shot = shoot("header", 0.5);
  EXPECT_FALSE(dimmed(px(shot, 354 + 40, 1536 - 150)));
}

TEST_F(ScreenshotTest, ItemShop) {
  Header* h = header();
  h->showCoin(true);
  h->showItemShop(6);
  engine::Bitmap shot = shoot("item_shop");
  EXPECT_FALSE(dimmed(px(shot, 354, 768 - 100)));
}

TEST_F(ScreenshotTest, HelpPage) {
  Help* page = Help::create();
  scene_->addChild(page, Help::kTag, Help::kTag);
  page->createWindow(7);
  engine::Bitmap shot = shoot("help_page");
  EXPECT_FALSE(dimmed(px(shot, 354, 400)));
}

TEST_F(ScreenshotTest, HelpList) {
  Help* list = Help::create();
  scene_->addChild(list, Help::kTag, Help::kTag);
  list->showList();
  engine::Bitmap shot = shoot("help_list");
  EXPECT_FALSE(dimmed(px(shot, 354, 768)));
}

}  // namespace
