#pragma once
// Start-up tests: the game's application object launched by the headless
// driver on its virtual clock, over a save store in a scratch folder (see
// tests/savestore), the build's generated assets, the silent audio backend
// recording every call, and a fake HTTP transport that records the requests
// and answers them as the test says.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SaveStoreFixture.h"
#include "core/AppDelegate.h"
#include "core/AudioManager.h"
#include "core/Splash.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EngineQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "home/Main.h"
#include "home/Opening.h"

namespace startuptest {

class StartupTest : public savetest::SaveStoreTest {
 protected:
  void SetUp() override {
    savetest::SaveStoreTest::SetUp();
    const char* build = std::getenv("KAMBRI_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    engine::FileUtils::getInstance().addSearchPath(std::string(build) + "/Resources");
    engine::UserDefault::destroyInstance();
    audio_ = std::make_shared<engine::HeadlessAudio>(0.5f);
    engine::AudioEngine::setBackend(audio_);
    // The old backend's copies are gone with it, and so must be the counts
    // and the current music of the manager.
    AudioManager::destroyInstance();
    engine::setAppServerUrl("http://127.0.0.1:9");
    requests_.clear();
    engine::HttpClient::getInstance().setTransportForTests([this](const engine::HttpRequest& request) {
      requests_.push_back(request);
      engine::HttpResponse response;
      response.url = request.url;
      response.succeeded = replyOk_;
      response.result = replyOk_ ? engine::HttpResult::OK : engine::HttpResult::CANNOT_CONNECT;
      response.status = replyOk_ ? 200 : 0;
      response.body = engine::bytesFromString(replyBody_);
      return response;
    });
    engine::HeadlessDriver::Options options;
    options.setDesignResolution = false;  // the launch handler sets it
    driver_.emplace(options);
  }

  void TearDown() override {
    driver_.reset();
    app_.reset();
    engine::HttpClient::getInstance().setTransportForTests(nullptr);
    engine::HttpClient::destroyInstance();
    engine::EngineQueue::shared().clear();
    engine::setAppServerUrl("");
    engine::AudioEngine::setBackend(nullptr);
    audio_.reset();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::AutoreleasePool::defaultPool().clear();
    engine::UserDefault::destroyInstance();
    savetest::SaveStoreTest::TearDown();
  }

  static void setSoundEffects(bool on) {
    engine::UserDefault::getInstance().setIntegerForKey("keyse", on ? 1 : 0);
  }

  // The save file the game starts from; the store is built by the boot
  // loading layer, as in the game.
  void startFrom(const savetest::Rows& rows) {
    putRows(rows);
    DataManager::destroyInstance();
  }

  bool launch() {
    app_ = std::make_unique<AppDelegate>();
    return driver_->launch(*app_);
  }

  // Launches and runs past the splash and the boot loading layer.
  void launchToFirstScene() {
    ASSERT_TRUE(launch());
    driver_->advance(Splash::kShowSeconds);
    driver_->tick(2);
  }

  engine::Scene* scene() const { return driver_->contentScene(); }

  // Paths the audio backend was asked to load, in order.
  std::vector<std::string> loads() const {
    std::vector<std::string> out;
    for (const auto& call : audio_->callsOf("load")) out.push_back(call.path);
    return out;
  }

  std::unique_ptr<AppDelegate> app_;
  std::optional<engine::HeadlessDriver> driver_;
  std::shared_ptr<engine::HeadlessAudio> audio_;
  std::vector<engine::HttpRequest> requests_;
  bool replyOk_ = false;
  std::string replyBody_;
};

}  // namespace startuptest
