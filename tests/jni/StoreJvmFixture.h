#pragma once
// A save store in a scratch folder (see tests/savestore) together with the
// desktop activity in a real Java VM, and the notification texts of English.

#include "JvmFixture.h"
#include "SaveStoreFixture.h"
#include "core/TranslateManager.h"
#include "engine/base/EngineQueue.h"
#include "engine/platform/jni/JniHelper.h"

class StoreJvmTest : public savetest::SaveStoreTest {
 protected:
  void SetUp() override {
    savetest::SaveStoreTest::SetUp();
    jvmtest::startVm();
    if (HasFatalFailure()) return;
    jvmtest::resetStandIn(data_.path() + "activity");
    writeAsset("plists/strings_en.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>android_push_1</key><string>Your lives are full again!</string>
<key>android_push_2</key><string>The rabbit misses you.</string>
<key>android_push_3</key><string>Two days without a duel?</string>
<key>android_push_4</key><string>Come back and play!</string>
</dict></plist>)");
    TranslateManager::getInstance()->load();
    driver_.emplace();
    events_.emplace();
  }

  void TearDown() override {
    engine::JniHelper::callStaticVoid(KAMBRI_STAND_IN_CLASS, "reset", "()V");
    engine::EngineQueue::shared().clear();
    events_.reset();
    driver_.reset();
    savetest::SaveStoreTest::TearDown();
  }

  std::optional<engine::HeadlessDriver> driver_;
  std::optional<EventLog> events_;
};
