/*
 * Keeps the sheep walking from point to point while its two walk animations follow each other at
 * random.
 */
#include "characters/Sheep.h"

#include "engine/base/Ref.h"
#include "engine/platform/Random.h"

using namespace engine;

Sheep* Sheep::create(float scale) { return createRef<Sheep>(scale); }

bool Sheep::init(float scale) {
  // A missing skeleton still gives a sheep; it just draws nothing.
  if (!initWithFiles("spine/talk_sheep.json", "spine/talk_sheep.atlas", scale)) return false;
  _charaNumber = 0;
  return true;
}

void Sheep::move() {
  setMix("walk_0", "walk_1", 0.1f);
  setMix("walk_1", "walk_0", 0.1f);
  placeOffScreen();
  loopRandomWalk();
  _walking = true;
  setCompleteListener([this](int, const std::string&) { startAnimation(); });
  // The listener fires only when an animation completes, so the first one has to be started by
  // hand.
  startAnimation();
}

void Sheep::startAnimation() { setAnimation(0, engine::arc4random() % 2 == 0 ? "walk_0" : "walk_1", false); }
