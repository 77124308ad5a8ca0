/*
 * Stores one scene creator and calls it on request, logging when there is none or it returns null.
 */
#include "core/AreaOpenRoute.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace {

AreaOpenRoute::Creator& creator() {
  // A function-local static is built on first use, so set also works during static initialisation.
  static AreaOpenRoute::Creator stored;
  return stored;
}

}  // namespace

void AreaOpenRoute::set(Creator fn) { creator() = std::move(fn); }

engine::Scene* AreaOpenRoute::create() {
  if (!creator()) {
    engine::log("area open route: no area-opening scene is linked in");
    return nullptr;
  }
  engine::Scene* scene = creator()();
  if (!scene) engine::log("area open route: the area-opening scene could not be set up");
  return scene;
}
