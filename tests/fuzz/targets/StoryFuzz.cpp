// Story files, played by the story player: every entry shown in turn (one
// tap each), the scene closing after the last, with a picture for every name
// the shipped stories use so that balloons, lines and characters appear. The
// story list reads the title of the same files.

#include <string>

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Bitmap.h"
#include "engine/platform/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "home/Scenario.h"

namespace {

const char* const kPictures[] = {
    "balloon_0.png",     "balloon_1.png",    "balloon_2.png",    "chara_00.png",      "chara_01.png",
    "chara_02.png",      "chara_03.png",     "chara_04.png",     "chara_05.png",      "chara_06.png",
    "chara_07.png",      "chara_08.png",     "chara_09.png",     "chara_10.png",      "chara_sheep.png",
    "chara_usa_00.png",  "chara_usa_01.png", "chara_usa_06.png", "chara_usa_15.png",  "chara_usa_20.png",
    "emo_anger.png",     "emo_heart.png",    "emo_note.png",     "emo_question.png",  "emo_sparkle.png",
    "emo_surprise.png",  "emo_sweat.png",    "emo_tear.png",     "main_talk_tap.png", "main_talk_tap_bg.png",
    "map_talk_skip.png",
};

struct Stage {
  engine::HeadlessDriver driver;
  engine::Scene* scene = nullptr;
  std::string assets;

  Stage() {
    assets = fuzzing::scratch() + "assets/";
    std::filesystem::create_directories(assets + "scenario");
    std::filesystem::create_directories(assets + "story");
    for (const char* name : kPictures) engine::saveImage(engine::Bitmap(16, 12), assets + "scenario/" + name);
    engine::FileUtils::getInstance().setSearchPaths({assets});
    // The close button comes from a sprite sheet.
    engine::Texture2D* sheet = engine::Texture2D::createWithBitmap(engine::Bitmap(48, 48));
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(sheet, engine::Rect(0, 0, 48, 48)), "window_x.png");
    scene = engine::Scene::create();
    driver.runWithScene(scene);
    driver.tick();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietLog();
  static Stage stage;
  fuzzing::writeFile(stage.assets + "story/fuzz.plist",
                     std::string_view(reinterpret_cast<const char*>(data), size));

  // The story list reads only the title.
  engine::valueForKey(engine::FileUtils::getInstance().getValueMapFromFile("story/fuzz.plist"), "title")
      .asString();

  auto* player = new Scenario();
  if (!player->init()) {
    delete player;
    return 0;
  }
  player->autorelease();
  player->loadFile("story/fuzz.plist");
  stage.scene->addChild(player, Scenario::kTag, Scenario::kTag);
  player->start();
  // A tap a tick, a few more than the entries a short input can hold.
  for (int tap = 0; tap < 64 && stage.scene->getChildByTag(Scenario::kTag); ++tap) {
    player->story();
    stage.driver.tick();
  }
  stage.driver.advance(Scenario::kCloseSeconds + 0.2);
  stage.scene->removeChildByTag(Scenario::kTag);
  stage.driver.tick();
  return 0;
}
