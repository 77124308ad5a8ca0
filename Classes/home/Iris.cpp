/*
 * Covers a scene in black and leaves the rest to two action sequences. One, on the stencil, waits
 * and then widens the hole; the other, on the clipping node, waits for the same total time, lifts
 * the caller's touch lock and removes the node. They stay in step only through the shared duration
 * constants.
 */
#include "home/Iris.h"

#include "engine/base/Log.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"

engine::Node* Iris::open(engine::Node* scene, int lockTag) {
  engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  const engine::Vec2 centre(origin.x + visible.width / 2, origin.y + visible.height / 2);

  engine::Sprite* mask = engine::Sprite::createWithSpriteFrameName("mask.png");
  if (!mask) {
    // Without its hole the iris would keep the screen black: leave it out.
    engine::log("iris: no \"mask.png\" frame, the scene opens at once");
    // No sequence will run on this path, so the lock has to go now.
    if (lockTag) scene->removeChildByTag(lockTag);
    return nullptr;
  }
  mask->setPosition(centre);
  mask->setScale(0);
  auto* clip = engine::ClippingNode::create(mask);
  if (!clip) return nullptr;
  // Inverted, the black is drawn only outside the stencil; at scale 0 the stencil covers nothing,
  // so the screen starts fully black.
  clip->setInverted(true);
  clip->setAlphaThreshold(0);
  auto* black = engine::Sprite::create();
  black->setTextureRect(engine::Rect(0, 0, visible.width + origin.x, visible.height + origin.y));
  black->setColor(engine::Color3B(0, 0, 0));
  black->setAnchorPoint(engine::Vec2(0, 0));
  black->setPosition(0, 0);
  clip->addChild(black);
  scene->addChild(clip, kTag, kTag);

  mask->runAction(engine::Sequence::create(engine::DelayTime::create(kWaitSeconds),
                                           engine::ScaleTo::create(kOpenSeconds, kOpenScale)));
  // The removal runs on the iris itself, so it goes with its scene.
  engine::Node* parent = scene;
  // 0.5 + 1.0 = 1.5 s, the moment the stencil reaches full scale; a shorter delay would cut the
  // opening off.
  clip->runAction(engine::Sequence::create(engine::DelayTime::create(kWaitSeconds + kOpenSeconds),
                                           engine::CallFunc::create([parent, lockTag] {
                                             if (lockTag) parent->removeChildByTag(lockTag);
                                           }),
                                           engine::RemoveSelf::create()));
  return clip;
}
