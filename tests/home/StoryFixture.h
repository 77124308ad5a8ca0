#pragma once
// Story scene tests: the shared interface fixture (save store in a scratch
// folder, headless driver, silent audio, test scene with a touch-counting
// floor) with every sprite sheet of the build loaded, and helpers that write
// small story files into the scratch asset folder.

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "home/Scenario.h"

namespace storytest {

class StoryTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    for (const char* sheet : {"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main3.plist"})
      engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
  }

  // A story file "story/<name>" whose scenario holds `entries` (each the
  // inner XML of one entry's dictionary).
  std::string writeStory(const std::string& name, const std::vector<std::string>& entries,
                         const std::string& title = "A test") {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    xml += "<key>title</key><string>" + title + "</string><key>scenario</key><array>";
    for (const std::string& e : entries) xml += "<dict>" + e + "</dict>";
    xml += "</array></dict></plist>\n";
    writeAsset("story/" + name, xml);
    return "story/" + name;
  }

  // A player built the way its callers build one, on the test scene.
  Scenario* addPlayer(const std::string& path, int* callbacks = nullptr) {
    auto* player = new Scenario();
    EXPECT_TRUE(player->init());
    player->autorelease();
    player->loadFile(path);
    scene_->addChild(player, Scenario::kTag, Scenario::kTag);
    if (callbacks) player->setCallBack([callbacks] { ++*callbacks; });
    player->start();
    return player;
  }

  static engine::Label* labelIn(engine::Node* node) {
    for (engine::Node* child : node->getChildren())
      if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
    return nullptr;
  }

  // A point on the dim layer away from every button.
  static engine::Vec2 emptySpot() { return {200, 1100}; }
};

// Entry keys as the files write them.
inline std::string str(const std::string& key, const std::string& value) {
  return "<key>" + key + "</key><string>" + value + "</string>";
}
inline std::string num(const std::string& key, int value) {
  return "<key>" + key + "</key><integer>" + std::to_string(value) + "</integer>";
}

}  // namespace storytest
