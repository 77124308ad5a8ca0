#pragma once
// Headless play scene: a save store in a scratch folder on a fixed wall
// clock, the build's generated Resources (sprite sheets, level databases,
// string tables), the silent audio backend recording every sound, a fresh
// board model and level store, and seeded randomness.
//
// `TestPuzzle` is the play scene with the steps that other parts of the
// scene carry out replaced by counters, so a test sees when they are asked.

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
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/testing/HeadlessDriver.h"
#include "play/Puzzle.h"

namespace playtest {

class TestPuzzle : public Puzzle {
 public:
  static TestPuzzle* create(int stage, bool debug = false) {
    TestPuzzle* scene = engine::createRef<TestPuzzle>();
    if (scene) scene->setStage(stage, debug);
    return scene;
  }
  void hint() override { ++hints; }
  void showQuitWindow() override { ++quitWindows; }
  void showSetting() override { ++settings; }

  int hints = 0;
  int quitWindows = 0;
  int settings = 0;
};

class PlaySceneTest : public savetest::SaveStoreTest {
 protected:
  void SetUp() override {
    savetest::SaveStoreTest::SetUp();
    const char* build = std::getenv("KAMBRI_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    build_ = build;
    engine::FileUtils::getInstance().addSearchPath(build_ + "/Resources");
    store_ = playingStore(rows());
    TranslateManager::getInstance()->load();
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    engine::Random::seed(20261229);
    driver_.emplace();
    audio_ = std::make_shared<engine::HeadlessAudio>(0.05f);
    engine::AudioEngine::setBackend(audio_);
    AudioManager::destroyInstance();  // its counts wait for the old backend's copies
    // The home music plays when a stage is chosen.
    AudioManager::getInstance()->playBGM("bgm/main.mp3");
    for (const char* sheet : {"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main2.plist"})
      ASSERT_GT(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet), 0u)
          << sheet << " is generated into the build's Resources";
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

  // Rows of the save file the test starts from (the tutorial is finished).
  virtual savetest::Rows rows() const { return {}; }

  // The stage's play scene, entered at virtual time 0 of the driver.
  TestPuzzle* start(int stage, bool debug = false) {
    TestPuzzle* scene = TestPuzzle::create(stage, debug);
    EXPECT_NE(scene, nullptr);
    driver_->runWithScene(scene);
    entered_ = driver_->now();
    return scene;
  }

  // Advances to `seconds` after entry.
  void at(double seconds) { driver_->advance(seconds - (driver_->now() - entered_)); }

  int starts(const std::string& file) const {
    int n = 0;
    for (const auto& call : audio_->callsOf("start"))
      if (call.path == file) ++n;
    return n;
  }

  engine::Vec2 cell(int grid, bool rival = false) const {
    const BoardPoint p = BlocksManager::getInstance()->getPosition(grid, rival);
    return {p.x, p.y};
  }

  engine::EventDispatcher* events() const { return engine::Director::getInstance()->getEventDispatcher(); }

  std::string build_;
  DataManager* store_ = nullptr;
  std::optional<engine::HeadlessDriver> driver_;
  std::shared_ptr<engine::HeadlessAudio> audio_;
  double entered_ = 0;
};

// Counts "touchBegan" events: a touch that reached the board.
class BoardTouches {
 public:
  BoardTouches() {
    listener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "touchBegan", [this](engine::EventCustom*) { ++count; });
  }
  ~BoardTouches() {
    if (auto* d = engine::Director::peekInstance()) d->getEventDispatcher()->removeEventListener(listener_);
  }
  int count = 0;

 private:
  engine::EventListenerCustom* listener_ = nullptr;
};

}  // namespace playtest
