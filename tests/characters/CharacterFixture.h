/*
 * Builds a headless engine for a test: SetUp() passes default options to start(), which replaces
 * the driver, points file lookup at the generated resources, installs a recording audio backend,
 * seeds the random source and runs an empty scene. Tests then drive time through driver() and read
 * started effects back through sounds(). TearDown() undoes the process-wide settings, so they do
 * not leak into the next test.
 */
#pragma once
// A headless stage for the characters: the generated skeletons on the search
// path, a seeded random source and an empty running scene.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

inline std::filesystem::path generatedResources() {
  const char* b = std::getenv("KAMBRI_BINARY_DIR");
  return (b ? std::filesystem::path(b) : std::filesystem::current_path()) / "Resources";
}

class CharacterStage : public ::testing::Test {
 protected:
  void SetUp() override { start(engine::HeadlessDriver::Options{}); }

  void start(const engine::HeadlessDriver::Options& options) {
    // Without this reset, make_unique would construct the new driver while the old one is still
    // alive.
    driver_.reset();
    driver_ = std::make_unique<engine::HeadlessDriver>(options);
    engine::FileUtils::getInstance().setSearchPaths({generatedResources().string()});
    // Runs once per test, so a second start() keeps the same directory. mkdtemp fills in the X
    // characters in place, so pattern then holds the real name.
    if (writable_.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "kambri-chara-XXXXXX").string();
      writable_ = mkdtemp(pattern.data()) ? pattern + "/" : "";
      engine::FileUtils::getInstance().setWritablePath(writable_);
      engine::UserDefault::getInstance().setIntegerForKey("keyse", 1);
    }
    audio_ = std::make_shared<engine::HeadlessAudio>(1.0f);
    engine::AudioEngine::setBackend(audio_);
    AudioManager::destroyInstance();  // its counts wait for the old backend's copies
    engine::Random::seed(seed_);
    scene_ = engine::Scene::create();
    driver_->runWithScene(scene_);
    driver_->tick();
  }

  void TearDown() override {
    driver_.reset();
    engine::Random::useSystemSource();
    engine::AudioEngine::setBackend(nullptr);
    engine::FileUtils::getInstance().resetSearchPaths();
    engine::FileUtils::getInstance().setWritablePath("");
    // With an error_code, remove_all reports a failure here instead of throwing.
    std::error_code ec;
    if (!writable_.empty()) std::filesystem::remove_all(writable_, ec);
  }

  // Sound effects started so far, by file.
  std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    for (const auto& c : audio_->callsOf("start")) out.push_back(c.path);
    return out;
  }

  engine::HeadlessDriver& driver() { return *driver_; }
  engine::Scene* scene() { return scene_; }

  // Read by start(), so a changed value counts from the next start().
  uint64_t seed_ = 20260101;
  std::shared_ptr<engine::HeadlessAudio> audio_;

 private:
  std::unique_ptr<engine::HeadlessDriver> driver_;
  engine::Scene* scene_ = nullptr;
  std::string writable_;
};
