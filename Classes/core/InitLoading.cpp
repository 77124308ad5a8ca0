/*
 * Loads the game's shared resources in `init`, then leaves for the first real scene in `onEnter`.
 * The save store built in `init` decides there between home and opening, unless `setStartScene`
 * left a creator, which is tried first. A static initialiser registers `scene` with BootRoute, so
 * a restart takes the same path.
 */
#include "core/InitLoading.h"

#include <utility>

#include "characters/Sheep.h"
#include "core/AudioManager.h"
#include "core/BootRoute.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "home/Main.h"
#include "home/Opening.h"
#include "home/ZarnAdManager.h"

// The last one ends in a full-width "w" (U+FF57), as the file is named.
const std::array<const char*, 40> InitLoading::LOAD_SE = {
    "se/cha_tap.mp3",        "se/camera.mp3",          "se/click.mp3",
    "se/coin.mp3",           "se/coin_puzzle_get.mp3", "se/daily_stamp.mp3",
    "se/error.mp3",          "se/item_0.mp3",          "se/item_1.mp3",
    "se/item_2.mp3",         "se/item_3.mp3",          "se/pig_huru.mp3",
    "se/puzzle_end.mp3",     "se/puzzle_end_1.mp3",    "se/puzzle_item_start.mp3",
    "se/puzzle_lose.mp3",    "se/puzzle_lose_1.mp3",   "se/puzzle_matu.mp3",
    "se/puzzle_moon.mp3",    "se/puzzle_move.mp3",     "se/puzzle_ojama_0.mp3",
    "se/puzzle_piece.mp3",   "se/puzzle_piece_1.mp3",  "se/puzzle_piece_2.mp3",
    "se/puzzle_piece_3.mp3", "se/puzzle_piece_4.mp3",  "se/puzzle_piece_5.mp3",
    "se/puzzle_piece_6.mp3", "se/puzzle_piece_7.mp3",  "se/puzzle_piece_8.mp3",
    "se/puzzle_restart.mp3", "se/puzzle_special.mp3",  "se/special_10.mp3",
    "se/special_20.mp3",     "se/special_20_1.mp3",    "se/special_20_50.mp3",
    "se/special_30.mp3",     "se/special_50.mp3",      "se/special_50_ｗ.mp3",
    "se/usa_tap.mp3",
};

// Base names without extension: `init` adds ".png" for the picture and ".plist" for the frame
// list, so both files must share a name.
const std::array<const char*, 4> InitLoading::LOAD_IMAGE = {
    "spsheets/main0",
    "spsheets/main1",
    "spsheets/main2",
    "spsheets/main3",
};

namespace {

// Linked in with the boot loading scene: a cloud load restarts the game here.
[[maybe_unused]] const bool bootRouteSet = (BootRoute::set([] { return InitLoading::scene(); }), true);

std::function<engine::Scene*()>& startScene() {
  static std::function<engine::Scene*()> creator;
  return creator;
}

}  // namespace

void InitLoading::setStartScene(std::function<engine::Scene*()> creator) {
  startScene() = std::move(creator);
}

engine::Scene* InitLoading::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  if (InitLoading* layer = InitLoading::create()) scene->addChild(layer);
  return scene;
}

bool InitLoading::init() {
  if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 255))) return false;

  // The results are dropped: the calls are there to build both singletons now, behind the black
  // screen. On a restart, a store that already exists is not read again by this.
  TranslateManager::getInstance();
  DataManager::getInstance();

  addOffscreenSheep();

  ZarnAdManager::getInstance()->requestInfo();

  for (const char* path : LOAD_SE) AudioManager::getInstance()->preloadEffect(path);

  // The sheets' pictures decode side by side; the frame lists then find
  // their textures cached.
  std::vector<std::string> pictures;
  // "spsheets/main0" becomes "spsheets/main0.png", the same name the loop below passes on; a
  // different spelling would miss the cached texture.
  for (const char* base : LOAD_IMAGE) pictures.push_back(std::string(base) + ".png");
  engine::TextureCache::getInstance().addImages(pictures);
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
  for (const char* base : LOAD_IMAGE) {
    const std::string name = base;
    // A sheet without frames is logged but does not stop the boot: `init` still returns true.
    if (frames.addSpriteFramesWithFile(name + ".plist", name + ".png") == 0)
      engine::log("boot loading: sprite sheet %s gave no frames", base);
  }
  return true;
}

// When no sheep can be made, the layer goes on without one. kSheepTag serves as both the draw
// order and the tag.
void InitLoading::addOffscreenSheep() {
  if (Sheep* sheep = Sheep::create(0.4f)) {
    sheep->setPosition(kSheepPosition);
    addChild(sheep, kSheepTag, kSheepTag);
  }
}

void InitLoading::onEnter() {
  engine::LayerColor::onEnter();
  engine::Scene* next = nullptr;
  // Asked for once: a later restart here (a cloud load) is the game's own.
  if (auto creator = std::exchange(startScene(), nullptr)) next = creator();
  // Also reached when the start creator returned nothing. The tutorial counts as ended above state
  // 6, so state 6 leads to the opening and 7 to home.
  if (!next)
    next = DataManager::getInstance()->getTutorialEndFlg() ? static_cast<engine::Scene*>(Main::create(false))
                                                           : Opening::createScene();
  engine::Director::getInstance()->replaceScene(next);
}
