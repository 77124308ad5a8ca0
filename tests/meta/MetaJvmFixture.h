#pragma once
// The home scene's windows and the cloud save screen against the desktop
// activity in a Java VM (its game service keeps the cloud in a local file)
// and the local app server answering the clock check: a save store in a
// scratch folder, the headless driver ticked in real time while the stand-in
// answers from its own thread, every sprite sheet and the real string tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EventLog.h"
#include "HttpTestSupport.h"
#include "JvmFixture.h"
#include "MetaFixture.h"
#include "SaveStoreFixture.h"
#include "core/AudioManager.h"
#include "core/TranslateManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EngineQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/jni/JniHelper.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/HeadlessDriver.h"

namespace metatest {

class MetaJvmTest : public savetest::SaveStoreTest {
 protected:
  void SetUp() override {
    savetest::SaveStoreTest::SetUp();
    jvmtest::startVm();
    if (HasFatalFailure()) return;
    jvmtest::resetStandIn(standInHome());
    const char* build = std::getenv("KAMBRI_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    engine::FileUtils::getInstance().addSearchPath(std::string(build) + "/Resources");
    engine::UserDefault::destroyInstance();
    server_ = kambri::testing::startAppServer([this] { return now_ + serverOffset_.load(); });
    engine::setAppServerUrl(server_->baseUrl());
    driver_.emplace();
    events_.emplace();
    audio_ = std::make_shared<engine::HeadlessAudio>(0.05f);
    engine::AudioEngine::setBackend(audio_);
    AudioManager::destroyInstance();
    for (const char* sheet :
         {"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main2.plist", "spsheets/main3.plist"})
      ASSERT_GT(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet), 0u) << sheet;
    home_ = FakeHome::create();
    driver_->runWithScene(home_);
    driver_->tick();
  }

  void TearDown() override {
    engine::JniHelper::callStaticVoid(KAMBRI_STAND_IN_CLASS, "reset", "()V");
    engine::HttpClient::destroyInstance();
    engine::EngineQueue::shared().clear();
    engine::setAppServerUrl("");
    if (server_) server_->stop();
    server_.reset();
    events_.reset();
    driver_.reset();
    audio_.reset();
    engine::UserDefault::destroyInstance();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::AutoreleasePool::defaultPool().clear();
    savetest::SaveStoreTest::TearDown();
  }

  std::filesystem::path standInHome() const { return data_.path() + "activity"; }
  std::filesystem::path cloudFile(const char* name) const { return standInHome() / "cloud" / name; }

  DataManager* startWith(const savetest::Rows& rows) {
    DataManager* store = playingStore(rows);
    TranslateManager::getInstance()->load();
    return store;
  }

  // Ticks the director, in real time, until `done` holds; false after `seconds`.
  bool tickUntil(const std::function<bool()>& done, double seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      driver_->tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Ticks for a stretch of real time, letting late answers arrive.
  void tickFor(double seconds) {
    tickUntil([] { return false; }, seconds);
  }

  // Every call the activity saw since the last look, method names only.
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (const std::string& line : jvmtest::journal()) out.push_back(line.substr(0, line.find('\t')));
    seen_.insert(seen_.end(), out.begin(), out.end());
    return out;
  }
  // Whether the activity was asked for `method` (since the last reset of seen_).
  bool asked(const std::string& method) {
    calls();
    return std::find(seen_.begin(), seen_.end(), method) != seen_.end();
  }

  static std::string tr(const std::string& key) { return TranslateManager::getInstance()->getString(key); }

  std::unique_ptr<kambri::AppServer> server_;
  std::optional<engine::HeadlessDriver> driver_;
  std::optional<EventLog> events_;
  std::shared_ptr<engine::HeadlessAudio> audio_;
  FakeHome* home_ = nullptr;
  std::vector<std::string> seen_;
  // The server's clock ahead of the device's, in seconds.
  std::atomic<int64_t> serverOffset_{0};
};

}  // namespace metatest
