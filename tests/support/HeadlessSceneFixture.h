#pragma once
// Headless scenes on a save store: the build's generated Resources, the
// headless driver on its virtual clock, the silent audio backend recording
// every sound, a fresh board model and level store, and seeded randomness.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "SaveStoreFixture.h"
#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/HeadlessDriver.h"

namespace scenetest {

class HeadlessSceneTest : public savetest::SaveStoreTest {
 protected:
  void SetUp() override {
    savetest::SaveStoreTest::SetUp();
    const char* build = std::getenv("KAMBRI_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    build_ = build;
    engine::FileUtils::getInstance().addSearchPath(build_ + "/Resources");
  }

  void TearDown() override {
    driver_.reset();
    engine::AudioEngine::setBackend(nullptr);
    audio_.reset();
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    engine::Random::useSystemSource();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::AutoreleasePool::defaultPool().clear();
    savetest::SaveStoreTest::TearDown();
  }

  // Fresh boards, random draws from `seed`, a new driver and a new
  // recording audio backend.
  void startHeadless(std::uint64_t seed) {
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    engine::Random::seed(seed);
    driver_.emplace();
    audio_ = std::make_shared<engine::HeadlessAudio>(0.05f);
    engine::AudioEngine::setBackend(audio_);
  }

  static void loadSheets(std::initializer_list<const char*> plists) {
    for (const char* sheet : plists)
      ASSERT_GT(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet), 0u)
          << sheet << " is generated into the build's Resources";
  }

  // Advances to `seconds` after entry.
  void at(double seconds) { driver_->advance(seconds - (driver_->now() - entered_)); }

  // How often `file` was started.
  int starts(const std::string& file) const {
    int n = 0;
    for (const auto& call : audio_->callsOf("start"))
      if (call.path == file) ++n;
    return n;
  }

  std::string build_;
  std::optional<engine::HeadlessDriver> driver_;
  std::shared_ptr<engine::HeadlessAudio> audio_;
  double entered_ = 0;  // the driver's time when the scene was entered
};

}  // namespace scenetest
