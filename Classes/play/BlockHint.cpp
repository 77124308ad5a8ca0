/*
 * Loops a hint animation over one cell until a "removeHint" event takes the sprite off its parent.
 * Leaving the stage also drops the event listener, whose lambda captures this.
 */
#include "play/BlockHint.h"

#include <climits>
#include <cstdio>
#include <vector>

#include "board/BlocksManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"

BlockHint* BlockHint::create(int cell) { return engine::createRef<BlockHint>(cell); }

BlockHint::~BlockHint() { removeListener(); }

bool BlockHint::init(int cell) {
  if (!initWithSpriteFrameName("hint_00.png")) return false;
  std::vector<engine::SpriteFrame*> frames;
  // Frames hint_00 to hint_13 are collected and a missing one is skipped. With all 14 at 0.1
  // seconds, a round lasts 1.4 seconds, or 0.7 at board speed 2.
  for (int n = 0; n < 14; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "hint_%02d.png", n);
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name))
      frames.push_back(frame);
  }
  BlocksManager* board = BlocksManager::getInstance();
  auto* ring = engine::Repeat::create(
      engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, 0.1f)), UINT_MAX);
  // The speed is read once, so a later change of board speed does not reach a running hint.
  runAction(
      engine::Speed::create(engine::Sequence::create(ring, engine::RemoveSelf::create()), board->getSpeed()));
  const BoardPoint at = board->getPosition(cell, false);
  setPosition(at.x, at.y);
  removeHintListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      "removeHint", [this](engine::EventCustom*) { removeFromParent(); });
  return true;
}

void BlockHint::onExit() {
  removeListener();
  Sprite::onExit();
}

void BlockHint::removeListener() {
  // Both onExit and the destructor come here; the null check makes the second call do nothing.
  if (!removeHintListener) return;
  if (engine::Director* director = engine::Director::peekInstance())
    director->getEventDispatcher()->removeEventListener(removeHintListener);
  removeHintListener = nullptr;
}
