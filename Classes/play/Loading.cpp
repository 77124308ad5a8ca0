/*
 * Shows a tip picture and counts ticks until it is time for the play scene. onEnter draws the
 * random limit and makes the first call to load, which then calls itself through a delayed action
 * until the count passes the limit.
 */
#include "play/Loading.h"

#include <cstdio>
#include <string>

#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "play/Puzzle.h"

Loading* Loading::create(int stageNumber) {
  Loading* scene = engine::createRef<Loading>();
  if (scene) scene->stageNumber = stageNumber;
  return scene;
}

bool Loading::init() {
  if (!engine::Scene::init()) return false;
  const engine::Vec2 c = Utils::visibleCentre();
  if (auto* bg = engine::Sprite::create("images/bg_loading.png")) {
    bg->setPosition(c);
    addChild(bg, 0);
  }
  char tip[40];
  // The remainder gives 0 to 8, so the files run from loading_help_00 to loading_help_08.
  std::snprintf(tip, sizeof tip, "images/loading_help_%02d.png", static_cast<int>(engine::arc4random() % 9));
  if (auto* help = engine::Sprite::create(tip)) {
    help->setPosition(c);
    addChild(help, 1);
  }
  return true;
}

void Loading::onEnter() {
  engine::Scene::onEnter();
  // The limit becomes 1, 2 or 3. With 1, load waits at counts 0 and 1 and switches at 2, after 0.6
  // s.
  tickLimit += static_cast<int>(engine::arc4random() % 3);
  load();
}

void Loading::load() {
  if (tickCount > tickLimit) {
    if (Puzzle* puzzle = Puzzle::create(stageNumber, false))
      engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, puzzle));
    return;
  }
  // The remainder makes the stops run 0, 1, 2, 3 and start over.
  const std::string text = "Loading" + std::string(static_cast<size_t>(tickCount % 4), '.');
  if (auto* label = getChildByName<engine::Label*>(kLabelName)) {
    label->setString(text);
  } else if (engine::Label* created = TranslateManager::getInstance()->getLabel(
                 text, 30, engine::Color3B(94, 75, 63), "fonts/logotypejp_mp_b_1.1.ttf")) {
    const engine::Vec2 c = Utils::visibleCentre();
    created->setAnchorPoint(engine::Vec2(0, 0.5f));
    created->setPosition(c.x - 50, c.y - 360);
    created->setName(kLabelName);
    addChild(created, 2);
  }
  runAction(engine::Sequence::create(engine::DelayTime::create(kTickSeconds),
                                     engine::CallFunc::create([this] { load(); })));
  ++tickCount;
}
