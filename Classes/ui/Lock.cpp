/*
 * Builds a transparent layer that claims touches through one listener and removes itself with a
 * timed action. Both are set up in init, so callers only add the layer to the stage.
 */
#include "ui/Lock.h"

#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"

Lock* Lock::create(float seconds) { return engine::createRef<Lock>(seconds); }

bool Lock::init(float seconds) {
  // Red at opacity 0: nothing shows, but the layer covers the screen.
  if (!initWithColor(engine::Color4B(255, 0, 0, 0))) return false;

  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Returning true claims the touch; with swallowing on, it then goes no further to listeners
  // beneath.
  listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
  listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                this);

  runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));
  return true;
}
