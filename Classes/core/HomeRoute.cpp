/*
 * Holds one scene creator and runs it on demand; `go` replaces the running scene only after
 * `create` has returned a real one.
 */
#include "core/HomeRoute.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

// A function-local static exists from its first use, so `set` works even during another file's
// static initialisation.
HomeRoute::Creator& creator() {
  static HomeRoute::Creator stored;
  return stored;
}

}  // namespace

void HomeRoute::set(Creator fn) { creator() = std::move(fn); }

engine::Scene* HomeRoute::create(bool lifeWindowFlg) {
  if (!creator()) {
    engine::log("home route: no home scene is linked in");
    return nullptr;
  }
  engine::Scene* home = creator()(lifeWindowFlg);
  if (!home) engine::log("home route: the home scene could not be set up");
  return home;
}

bool HomeRoute::go(bool lifeWindowFlg) {
  engine::Scene* home = create(lifeWindowFlg);
  if (!home) return false;
  engine::Director::getInstance()->replaceScene(home);
  return true;
}
