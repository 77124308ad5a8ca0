// The stage map and the cheat scene drawn offscreen, kept as
// build/<flavour>/devtools/*.png for a look. Coarse checks: the map's frame
// and its buttons' colours, open and locked, stand where they are laid out.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "SaveStoreFixture.h"
#include "board/FrameManager.h"
#include "core/TranslateManager.h"
#include "devtools/Cheat.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Bitmap.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLViewImpl.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "home/StageSelect.h"

namespace {

namespace fs = std::filesystem;
using engine::Director;
using Pixel = std::array<int, 3>;

class DevtoolsScreenshotTest : public savetest::SaveStoreTest {
 protected:
  void SetUp() override {
    savetest::SaveStoreTest::SetUp();
    const char* build = std::getenv("KAMBRI_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    build_ = build;
    engine::FileUtils::getInstance().addSearchPath(build_ + "/Resources");
    engine::AudioEngine::setBackend(std::make_shared<engine::HeadlessAudio>(0.05f));
    engine::Random::seed(7);
    FrameManager::destroyInstance();
    view_ = engine::gl::GLViewImpl::createOffscreen("devtools", 709, 1536);
    ASSERT_TRUE(view_) << "offscreen GL is required (Mesa EGL surfaceless)";
    Director::getInstance()->setOpenGLView(view_);
    view_->setDesignResolutionSize(709, 1536, engine::ResolutionPolicy::NO_BORDER);
    for (const char* sheet : {"spsheets/main2.plist", "spsheets/main3.plist"})
      ASSERT_GT(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet), 0u);
  }
  void TearDown() override {
    Director::destroyInstance();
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
    fs::create_directories(build_ + "/devtools");
    const std::string file = build_ + "/devtools/" + name + ".png";
    bool saved = false;
    Director::getInstance()->getRenderer()->captureScreen(file,
                                                          [&](bool ok, const std::string&) { saved = ok; });
    run(2.0 / 60);
    EXPECT_TRUE(saved) << file;
    return engine::Bitmap::load(file);
  }

  static Pixel px(const engine::Bitmap& shot, float x, float y) {
    const uint8_t* p = shot.at(static_cast<int>(x), shot.height - 1 - static_cast<int>(y));
    return {p[0], p[1], p[2]};
  }

  std::string build_;
  engine::gl::GLViewImpl* view_ = nullptr;
};

TEST_F(DevtoolsScreenshotTest, TheStageMap) {
  playingStore({{"_clearLevel", "3"}});
  TranslateManager::getInstance()->load();
  engine::Scene* scene = engine::Scene::create();
  Director::getInstance()->runWithScene(scene);
  StageSelect* map = StageSelect::create();
  scene->addChild(map);
  map->showPageView(engine::Size());
  run(1.0);
  const engine::Bitmap shot = capture("stage_map");

  auto centre = [&](const std::string& name) {
    std::function<engine::Node*(engine::Node*)> walk = [&](engine::Node* at) -> engine::Node* {
      if (at->getName() == name) return at;
      for (engine::Node* child : at->getChildren())
        if (engine::Node* hit = walk(child)) return hit;
      return nullptr;
    };
    engine::Node* node = walk(map);
    EXPECT_NE(node, nullptr) << name;
    return node ? node->convertToWorldSpace(
                      engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2))
                : engine::Vec2();
  };
  // An open stage carries the orange start mark, a locked one the grey lock,
  // both 15 points below the button's centre; the frame is cream.
  const engine::Vec2 first = centre("stage_1");
  const engine::Vec2 ninth = centre("stage_9");
  const Pixel open = px(shot, first.x, first.y - 15);
  const Pixel locked = px(shot, ninth.x + 25, ninth.y - 15);
  EXPECT_GT(open[0], open[2] + 60) << "the start mark is orange";
  EXPECT_LT(std::abs(locked[0] - locked[2]), 30) << "the lock is grey";
  const Pixel frame = px(shot, 709 / 2.0f, first.y + 120);
  EXPECT_GT(frame[0] + frame[1] + frame[2], 3 * 220) << "the map's frame is drawn";
}

TEST_F(DevtoolsScreenshotTest, TheCheatScene) {
  playingStore({{"_coin", "4200"}});
  TranslateManager::getInstance()->load();
  Cheat* cheat = Cheat::createScene();
  Director::getInstance()->runWithScene(cheat);
  run(0.5);
  const engine::Bitmap shot = capture("cheat");
  // White title text on the black scene, in the middle band the view shows.
  int ink = 0;
  for (int y = 470; y < 1070; y += 4)
    for (int x = 150; x < 560; x += 4)
      if (px(shot, x, y)[0] > 200) ++ink;
  EXPECT_GT(ink, 50) << "the buttons' titles are drawn";
}

}  // namespace
