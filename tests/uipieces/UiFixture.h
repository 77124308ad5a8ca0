#pragma once
// Scene tests of the shared interface pieces: a save store in a scratch
// folder on a settable wall clock (see tests/savestore), the headless driver
// on its virtual clock, the silent audio backend recording every sound, the
// window sprite sheet of the build, a small English string table, and a test
// scene whose floor counts the touches that reach it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "SaveStoreFixture.h"
#include "core/AudioManager.h"
#include "core/TranslateManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

namespace uitest {

// A full-screen layer under everything that counts the touches it receives.
class Floor : public engine::LayerColor {
 public:
  static Floor* create() { return engine::createRef<Floor>(); }
  bool init() override {
    if (!initWithColor(engine::Color4B(250, 245, 235, 255))) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
      ++touches;
      return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    return true;
  }
  int touches = 0;
};

inline const char* kStrings = R"(
<key>network_warning</key><string>No network. Please try again later.</string>
<key>device_time_warning</key><string>Your device clock is wrong.</string>
<key>next_recovery</key><string>Next life in</string>
<key>cure_life</key><string>Restore your lives?</string>
<key>full_recovery</key><string>Refill</string>
<key>show_ad</key><string>Watch</string>
<key>item_name_2</key><string>Colour Sweep</string>
<key>item_name_6</key><string>Colour Bomb</string>
<key>item_description_2</key><string>Clears every piece of one colour.</string>
<key>item_description_6</key><string>Starts the stage with a colour bomb.</string>
<key>help</key><string>Help</string>
<key>help_title_4</key><string>Stars</string>
<key>help_title_5</key><string>Costumes</string>
<key>help_title_7</key><string>The tent</string>
<key>help_7</key><string>Stories and costumes wait in the tent.</string>
)";

class UiTest : public savetest::SaveStoreTest {
 protected:
  void SetUp() override {
    savetest::SaveStoreTest::SetUp();
    const char* build = std::getenv("KAMBRI_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    engine::FileUtils::getInstance().addSearchPath(std::string(build) + "/Resources");
    writeAsset("plists/strings_en.plist",
               std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>") +
                   kStrings + "</dict></plist>\n");
    store_ = playingStore(rows());
    TranslateManager::getInstance()->load();
    driver_.emplace();
    audio_ = std::make_shared<engine::HeadlessAudio>(0.05f);
    engine::AudioEngine::setBackend(audio_);
    // The old backend's copies are gone with it, and so must be the counts
    // that wait for their end: a fresh manager.
    AudioManager::destroyInstance();
    ASSERT_GT(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("spsheets/main2.plist"), 0u)
        << "the window sheet is generated into the build's Resources";
    scene_ = engine::Scene::create();
    floor_ = Floor::create();
    scene_->addChild(floor_);
    driver_->runWithScene(scene_);
    driver_->tick();
  }

  void TearDown() override {
    driver_.reset();
    audio_.reset();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::AutoreleasePool::defaultPool().clear();
    savetest::SaveStoreTest::TearDown();
  }

  // Rows of the save file the test starts from (the tutorial is finished).
  virtual savetest::Rows rows() const { return {}; }

  // Starts of one sound since the last clear.
  int starts(const std::string& file) const {
    int n = 0;
    for (const auto& call : audio_->callsOf("start"))
      if (call.path == file) ++n;
    return n;
  }

  engine::EventDispatcher* events() const { return engine::Director::getInstance()->getEventDispatcher(); }

  engine::Vec2 centre() const { return {354.5f, 768}; }

  DataManager* store_ = nullptr;
  std::optional<engine::HeadlessDriver> driver_;
  std::shared_ptr<engine::HeadlessAudio> audio_;
  engine::Scene* scene_ = nullptr;
  Floor* floor_ = nullptr;
};

}  // namespace uitest

#include <vector>

#include "engine/render/Label.h"
#include "ui/Header.h"

namespace uitest {

// Every label text under `root`, depth first.
inline void collectTexts(engine::Node* root, std::vector<std::string>& out) {
  if (auto* label = dynamic_cast<engine::Label*>(root)) out.push_back(label->getString());
  for (engine::Node* child : root->getChildren()) collectTexts(child, out);
}
inline std::vector<std::string> labelTexts(engine::Node* root) {
  std::vector<std::string> out;
  collectTexts(root, out);
  return out;
}

// A header built the way its owners build one.
inline Header* addHeader(engine::Node* parent) {
  auto* header = new Header();
  EXPECT_TRUE(header->init());
  header->autorelease();
  parent->addChild(header, Header::kTag, Header::kTag);
  return header;
}

}  // namespace uitest
