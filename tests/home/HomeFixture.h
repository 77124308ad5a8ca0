#pragma once
// Home scene tests: a save store in a scratch folder on a fixed wall clock,
// the build's generated Resources (every sprite sheet, skeletons, level
// databases, string tables), the silent audio backend recording every
// sound, a fresh board model and level store, seeded randomness, and the
// headless driver on its virtual clock.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "SaveStoreFixture.h"
#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "core/AudioManager.h"
#include "core/TranslateManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessDriver.h"
#include "home/Main.h"

namespace hometest {

class HomeTest : public savetest::SaveStoreTest {
 protected:
  void SetUp() override {
    savetest::SaveStoreTest::SetUp();
    const char* build = std::getenv("KAMBRI_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    build_ = build;
    engine::FileUtils::getInstance().addSearchPath(build_ + "/Resources");
    engine::UserDefault::getInstance().setIntegerForKey("keybgm", 1);
    engine::UserDefault::getInstance().setIntegerForKey("keyse", 1);
    engine::UserDefault::getInstance().setIntegerForKey("keypig", 1);
    store_ = playingStore();
    TranslateManager::getInstance()->load();
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    engine::Random::seed(20261229);
    driver_.emplace();
    audio_ = std::make_shared<engine::HeadlessAudio>(0.05f);
    engine::AudioEngine::setBackend(audio_);
    AudioManager::destroyInstance();
    for (const char* sheet :
         {"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main2.plist", "spsheets/main3.plist"})
      ASSERT_GT(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet), 0u)
          << sheet << " is generated into the build's Resources";
  }

  void TearDown() override {
    driver_.reset();
    engine::AudioEngine::setBackend(nullptr);
    audio_.reset();
    AudioManager::destroyInstance();
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    engine::Random::useSystemSource();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::AutoreleasePool::defaultPool().clear();
    savetest::SaveStoreTest::TearDown();
  }

  // A fresh store with the tutorial finished and `rows` on top.
  DataManager* playing(const savetest::Rows& rows) {
    store_ = playingStore(rows);
    TranslateManager::getInstance()->load();
    return store_;
  }

  // A new home scene run on the driver and entered; the time of entry is
  // kept for at().
  Main* enterHome(bool lifeWindowFlg = false) {
    Main* home = Main::create(lifeWindowFlg);
    EXPECT_NE(home, nullptr);
    if (!home) return nullptr;
    driver_->runWithScene(home);
    driver_->tick();
    entered_ = driver_->now();
    return home;
  }

  // Advances to `seconds` after entry.
  void at(double seconds) { driver_->advance(seconds - (driver_->now() - entered_)); }

  int starts(const std::string& file) const {
    int n = 0;
    for (const auto& call : audio_->callsOf("start"))
      if (call.path == file) ++n;
    return n;
  }

  Main* runningHome() const { return dynamic_cast<Main*>(driver_->runningScene()); }

  std::string build_;
  DataManager* store_ = nullptr;
  std::optional<engine::HeadlessDriver> driver_;
  std::shared_ptr<engine::HeadlessAudio> audio_;
  double entered_ = 0;
};

}  // namespace hometest
