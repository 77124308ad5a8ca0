#pragma once
// A save store with an offscreen GL view at the design size: runs frames on
// the virtual clock, writes the screen as build/<flavour>/<folder>/<name>.png
// for a look and reads its pixels back at design points.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "SaveStoreFixture.h"
#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Bitmap.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLViewImpl.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"

namespace shottest {

using Rgb = std::array<int, 3>;

class ScreenshotTest : public savetest::SaveStoreTest {
 protected:
  // Pictures go to <build>/<folder>/.
  explicit ScreenshotTest(std::string folder) : folder_(std::move(folder)) {}

  void SetUp() override {
    savetest::SaveStoreTest::SetUp();
    const char* build = std::getenv("KAMBRI_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    build_ = build;
    engine::FileUtils::getInstance().addSearchPath(build_ + "/Resources");
  }

  void TearDown() override {
    engine::Director::destroyInstance();
    if (quiet_) engine::AudioEngine::setBackend(nullptr);
    if (freshBoards_) {
      BlocksManager::destroyInstance();
      FrameManager::destroyInstance();
    }
    if (seeded_) engine::Random::useSystemSource();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::AutoreleasePool::defaultPool().clear();
    savetest::SaveStoreTest::TearDown();
  }

  // Sounds go to a silent backend until the test ends.
  void quietAudio() {
    engine::AudioEngine::setBackend(std::make_shared<engine::HeadlessAudio>(0.05f));
    quiet_ = true;
  }

  // The same random draws every run, so particles land alike.
  void seedRandom(std::uint64_t seed) {
    engine::Random::seed(seed);
    seeded_ = true;
  }

  // The boards and the frame of a stage built anew, now and at the end.
  void freshBoards() {
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    freshBoards_ = true;
  }

  void openView(const std::string& name) {
    viewName_ = name;
    view_ = engine::gl::GLViewImpl::createOffscreen(name, 709, 1536);
    ASSERT_TRUE(view_) << "offscreen GL is required (Mesa EGL surfaceless)";
    engine::Director::getInstance()->setOpenGLView(view_);
    view_->setDesignResolutionSize(709, 1536, engine::ResolutionPolicy::NO_BORDER);
  }

  static void loadSheets(std::initializer_list<const char*> plists) {
    for (const char* plist : plists)
      ASSERT_GT(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist), 0u) << plist;
  }

  static void loadEverySheet() {
    loadSheets(
        {"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main2.plist", "spsheets/main3.plist"});
  }

  // A fresh director and view for the next picture; the sprite frames stay.
  void reopenView() {
    engine::Director::destroyInstance();
    engine::TextureCache::getInstance().removeAllTextures();
    openView(viewName_);
  }

  static void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
      engine::Director::getInstance()->mainLoop(1.0 / 60);
  }

  engine::Bitmap capture(const std::string& name) {
    std::filesystem::create_directories(build_ + "/" + folder_);
    const std::string file = build_ + "/" + folder_ + "/" + name + ".png";
    bool saved = false;
    engine::Director::getInstance()->getRenderer()->captureScreen(
        file, [&](bool ok, const std::string&) { saved = ok; });
    // The capture is taken at the next frame and written the frame after.
    engine::Director::getInstance()->mainLoop(1.0 / 60);
    engine::Director::getInstance()->mainLoop(1.0 / 60);
    EXPECT_TRUE(saved) << file;
    return engine::Bitmap::load(file);
  }

  // Lets the scene run `seconds`, then writes the screen.
  engine::Bitmap shoot(const std::string& name, double seconds = 1.0) {
    run(seconds);
    return capture(name);
  }

  // The colour at design point (x, y); the picture's rows run top down.
  static Rgb px(const engine::Bitmap& shot, float x, float y) {
    const std::uint8_t* p = shot.at(static_cast<int>(x), shot.height - 1 - static_cast<int>(y));
    return {p[0], p[1], p[2]};
  }
  static int brightness(const Rgb& p) { return p[0] + p[1] + p[2]; }
  static bool near(const Rgb& got, const Rgb& want, int tolerance) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(got[i] - want[i]) > tolerance) return false;
    return true;
  }
  // The pixel at design point (x, y) has the colour `want`.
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

 private:
  std::string folder_;
  std::string viewName_;
  bool quiet_ = false;
  bool seeded_ = false;
  bool freshBoards_ = false;
};

}  // namespace shottest
