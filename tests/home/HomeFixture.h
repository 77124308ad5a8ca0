#pragma once
// Home scene tests: a headless scene with every sprite sheet, the sounds
// and the piggy bank switched on, and a save store with the tutorial
// finished.

#include <gtest/gtest.h>

#include <string>

#include "HeadlessSceneFixture.h"
#include "core/AudioManager.h"
#include "core/TranslateManager.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "home/Main.h"

namespace hometest {

class HomeTest : public scenetest::HeadlessSceneTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HeadlessSceneTest::SetUp());
    engine::UserDefault::getInstance().setIntegerForKey("keybgm", 1);
    engine::UserDefault::getInstance().setIntegerForKey("keyse", 1);
    engine::UserDefault::getInstance().setIntegerForKey("keypig", 1);
    store_ = playingStore();
    TranslateManager::getInstance()->load();
    startHeadless(20261229);
    AudioManager::destroyInstance();
    loadSheets(
        {"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main2.plist", "spsheets/main3.plist"});
  }

  void TearDown() override {
    HeadlessSceneTest::TearDown();
    AudioManager::destroyInstance();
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

  Main* runningHome() const { return dynamic_cast<Main*>(driver_->runningScene()); }

  DataManager* store_ = nullptr;
};

}  // namespace hometest
