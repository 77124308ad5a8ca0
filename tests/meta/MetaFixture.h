#pragma once
// Scene tests of the home scene's windows: the shared interface fixture
// (save store in a scratch folder, headless driver, silent audio) with every
// sprite sheet and the real string tables of the build, and a stand-in home
// scene named "Main" that counts what the windows ask of it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "core/TranslateManager.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "home/HomeHost.h"

namespace metatest {

// The home scene as the windows see it: a HomeHost that counts each call.
class FakeHome : public engine::Scene, public HomeHost {
 public:
  static FakeHome* create() {
    FakeHome* home = engine::createRef<FakeHome>();
    if (home) home->setName("Main");
    return home;
  }
  void showRabit() override { ++calls["showRabit"]; }
  void showTentBtn() override { ++calls["showTentBtn"]; }
  void showMailBoxBtn() override { ++calls["showMailBoxBtn"]; }
  void showLoginBonusBtn() override { ++calls["showLoginBonusBtn"]; }
  void showPigBtn() override { ++calls["showPigBtn"]; }
  void screenShot() override { ++calls["screenShot"]; }
  int count(const std::string& call) const {
    auto it = calls.find(call);
    return it == calls.end() ? 0 : it->second;
  }
  std::map<std::string, int> calls;
};

// Whether `sprite` shows the sheet frame `frame`.
inline bool showsFrame(engine::Node* sprite, const std::string& frame) {
  auto* s = dynamic_cast<engine::Sprite*>(sprite);
  return s && s->isFrameDisplayed(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame));
}
// Whether the button shows its normal picture `frame`.
inline bool buttonShowsFrame(engine::ui::Button* button, const std::string& frame) {
  return button && showsFrame(button->getRendererNormal(), frame);
}

class MetaTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    // The real tables of the build, not the fixture's small one.
    savetest::fs::remove(assets_.path() + "plists/strings_en.plist");
    engine::UserDefault::destroyInstance();
    for (const char* sheet : {"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main3.plist"})
      ASSERT_GT(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet), 0u) << sheet;
    TranslateManager::getInstance()->load();
    home_ = FakeHome::create();
    home_->addChild(uitest::Floor::create());
    driver_->director()->replaceScene(home_);
    driver_->tick(2);
    for (const char* name : {"error_star", "show_star"})
      listeners_.push_back(events()->addCustomEventListener(
          name, [this, name](engine::EventCustom*) { sent_.push_back(name); }));
  }
  void TearDown() override {
    for (auto* l : listeners_) events()->removeEventListener(l);
    engine::UserDefault::destroyInstance();
    uitest::UiTest::TearDown();
  }

  // A fresh store (tutorial finished) holding `rows`, in its language.
  DataManager* startWith(const savetest::Rows& rows) {
    store_ = playingStore(rows);
    TranslateManager::getInstance()->load();
    return store_;
  }

  static std::string tr(const std::string& key) { return TranslateManager::getInstance()->getString(key); }

  // Lets a window pop in completely.
  void settle(double seconds = 0.5) { driver_->advance(seconds); }

  engine::Node* find(const std::string& name, engine::Node* root = nullptr) const {
    return driver_->findByName(name, root);
  }
  template <class T>
  T* findAs(const std::string& name, engine::Node* root = nullptr) const {
    return dynamic_cast<T*>(driver_->findByName(name, root));
  }

  static bool shows(engine::Node* sprite, const std::string& frame) { return showsFrame(sprite, frame); }
  // The sprite children of `node` showing `frame`.
  static int spritesShowing(engine::Node* node, const std::string& frame) {
    int n = 0;
    for (engine::Node* child : node->getChildren())
      if (shows(child, frame)) ++n;
    return n;
  }
  static engine::Sprite* childShowing(engine::Node* node, const std::string& frame) {
    for (engine::Node* child : node->getChildren())
      if (shows(child, frame)) return static_cast<engine::Sprite*>(child);
    return nullptr;
  }
  // Whether the button shows its normal picture `frame`.
  static bool buttonShows(engine::ui::Button* button, const std::string& frame) {
    return buttonShowsFrame(button, frame);
  }

  FakeHome* home_ = nullptr;
  std::vector<engine::EventListenerCustom*> listeners_;
  std::vector<std::string> sent_;
};

}  // namespace metatest
