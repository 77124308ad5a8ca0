/*
 * Adds the picture numbered by the store's progress to the layer; when that picture is missing,
 * init still succeeds with an empty layer.
 */
#include "home/Bg.h"

#include <cstdio>

#include "core/DataManager.h"
#include "engine/render/Sprite.h"

using namespace engine;

Layer* Bg::createLayer() { return Layer::create(); }

bool Bg::init() {
  if (!Layer::init()) return false;
  char file[40];
  std::snprintf(file, sizeof file, "images/bg_%04d_p.png", DataManager::getInstance()->getBgNum());
  if (Sprite* background = Sprite::create(file)) addChild(background, 0, 0);
  return true;
}
