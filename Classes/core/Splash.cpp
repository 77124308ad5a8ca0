/*
 * Shows one centred picture for a fixed time and then hands over to the scene made by InitLoading;
 * the timer starts in init, so the hand-over does not depend on the picture having loaded.
 */
#include "core/Splash.h"

#include "core/InitLoading.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

engine::Scene* Splash::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  // The answer is nullptr only when the scene itself cannot be made; without a layer the scene
  // comes back empty.
  if (Splash* layer = Splash::create()) scene->addChild(layer);
  return scene;
}

bool Splash::init() {
  if (!engine::Layer::init()) return false;
  engine::Director* director = engine::Director::getInstance();
  const engine::Vec2 origin = director->getVisibleOrigin();
  const engine::Size visible = director->getVisibleSize();

  if (auto* image = engine::Sprite::create(kImage)) {
    image->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(image, 0);
  }
  scheduleOnce(&Splash::gameStart, kShowSeconds);
  return true;
}

void Splash::gameStart(float) {
  engine::Director::getInstance()->replaceScene(InitLoading::scene());
  // The launch picture is never shown again: it goes with this scene instead
  // of staying cached beside the sheets.
  engine::TextureCache::getInstance().removeTextureForKey(kImage);
}
