/*
 * Keeps a single scene creator, where a later set() replaces an earlier one, and go() calls it
 * afresh each time.
 */
#include "core/BootRoute.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

// Constructed on first call, so a set() run during another file's static initialisation still
// finds it ready.
BootRoute::Creator& creator() {
  static BootRoute::Creator stored;
  return stored;
}

}  // namespace

void BootRoute::set(Creator fn) { creator() = std::move(fn); }

bool BootRoute::go() {
  if (!creator()) {
    engine::log("boot route: no boot loading scene is linked in");
    return false;
  }
  engine::Scene* boot = creator()();
  if (!boot) {
    engine::log("boot route: the boot loading scene could not be set up");
    return false;
  }
  engine::Director::getInstance()->replaceScene(boot);
  return true;
}
