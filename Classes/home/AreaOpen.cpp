/*
 * Shows a timed celebration and then hands over to the home scene. The background, rays, rabbit
 * and band share z-order 0, so the order in which init adds them is the order in which they are
 * drawn. Init also starts the music and arms the one-shot timer whose call to gameStart is the way
 * out.
 */
#include "home/AreaOpen.h"

#include <cstdio>

#include "characters/Rabit.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/HomeRoute.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "home/Iris.h"

AreaOpen* AreaOpen::createScene() { return engine::createRef<AreaOpen>(); }

AreaOpen::~AreaOpen() = default;

bool AreaOpen::init() {
  if (!engine::Scene::init()) return false;
  setName(kName);
  engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  const engine::Vec2 centre(origin.x + visible.width / 2, origin.y + visible.height / 2);
  DataManager* store = DataManager::getInstance();

  // Read after the clear raised the level: the new area's picture.
  char background[32];
  // Zero-padded to four digits: background 7 reads images/bg_0007_p.png. The buffer also holds the
  // widest int, as 10 + 11 + 6 characters and the terminator make 28 bytes.
  std::snprintf(background, sizeof background, "images/bg_%04d_p.png", store->getBgNum());
  if (auto* bg = engine::Sprite::create(background)) {
    bg->setPosition(centre);
    addChild(bg, 0);
  }
  if (auto* rays = engine::Sprite::createWithSpriteFrameName("main_area_bg.png")) {
    rays->setPosition(centre);
    addChild(rays, 0);
    // The turn is relative, so each repeat goes on from the last angle; a full round takes 6 s.
    rays->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, kRaysDegreesPerSecond)));
  }
  if (Rabit* rabbit = Rabit::create(store->getCurrentRabit(), 0.8f)) {
    rabbit->setPosition(centre.x, centre.y - 100);
    addChild(rabbit, 0, kRabbitTag);
    rabbit->areaOpen();
  } else {
    // A missing picture or rabbit is left out and set-up goes on, so the timer below is armed in
    // any case.
    engine::log("area opening: the rabbit's skeleton could not be read");
  }
  if (auto* band = engine::Sprite::createWithSpriteFrameName("main_area_obi.png")) {
    band->setPosition(centre.x, centre.y - 100);
    addChild(band, 0);
  }

  AudioManager::getInstance()->playBGM("bgm/new_area.mp3", false);
  scheduleOnce(&AreaOpen::gameStart, kShowSeconds);
  Iris::open(this);
  return true;
}

void AreaOpen::gameStart(float) {
  engine::Scene* home = HomeRoute::create(false);
  if (!home) {
    engine::log("area opening: the home scene could not be set up");
    return;
  }
  engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, home));
}
