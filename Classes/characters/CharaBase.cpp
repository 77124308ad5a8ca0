/*
 * Runs the wandering, defeat and screen placement that the characters share. move2 and randomWalk
 * keep the cycle alive by calling back from the end of each action, and runBehaviour ends the
 * cycle's current step whenever a new one replaces it. _state decides which animation
 * startAnimation picks, while getRandomPoint supplies both walk targets and starting heights.
 */
#include "characters/CharaBase.h"

#include <cstdint>
#include <cstdio>

#include "engine/platform/Random.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"

using namespace engine;

void CharaBase::startBattleAnimation() {
  _state = Battle;
  startAnimation();
}

void CharaBase::lose() {
  // A repeated call would otherwise start the lose animation again from its first frame.
  if (_state == Lose) return;
  _state = Lose;
  setAnimation(0, "lose_0", false);
}

void CharaBase::runBehaviour(Action* action) {
  stopActionByTag(kBehaviourTag);
  action->setTag(kBehaviourTag);
  runAction(action);
}

void CharaBase::mixEveryPair(const std::vector<std::string>& names, float seconds) {
  for (const auto& from : names)
    for (const auto& to : names)
      if (from != to) setMix(from, to, seconds);
}

void CharaBase::placeOffScreen() {
  float y = getRandomPoint().y;
  float x = engine::arc4random() % 2 == 1 ? Director::getInstance()->getVisibleSize().width + 200 : -200.0f;
  setPosition(x, y);
}

// names must not be empty, since the cursor wraps by its size. The cursor starts at 1, so the
// first call shows the second name; with 13 names, cursor 12 wraps to 0.
void CharaBase::showNextOf(const std::vector<std::string>& names) {
  setAnimation(0, names[static_cast<size_t>(_collectionCursor)], true);
  setScale(1.2f);
  runAction(ScaleTo::create(0.2f, 1.0f));
  _collectionCursor = (_collectionCursor + 1) % static_cast<int>(names.size());
}

void CharaBase::move2(bool force) {
  uint32_t r = engine::arc4random();
  Action* step = nullptr;
  if (force || r % 2 == 0) {
    _state = Walk;
    step = CallFunc::create([this] { randomWalk([this] { move2(false); }); });
  } else {
    _state = Idle;
    float pause = static_cast<float>(engine::arc4random() % 10 + 1);
    // The callback runs move2 again, which draws afresh between a walk and another pause.
    step = Sequence::create(DelayTime::create(pause), CallFunc::create([this] { move2(false); }));
  }
  runBehaviour(step);
  startAnimation();
}

void CharaBase::randomWalk(std::function<void()> then) {
  uint32_t r = engine::arc4random();
  Vec2 target = getRandomPoint();
  bool mirrored = getPositionX() < target.x;
  float seconds = static_cast<float>(r % 5 + 5);
  auto* walk =
      Sequence::create(FlipX::create(mirrored), MoveTo::create(seconds, target), CallFunc::create([then] {
                         if (then) then();
                       }));
  runBehaviour(walk);
}

void CharaBase::loopRandomWalk() {
  randomWalk([this] { loopRandomWalk(); });
}

Vec2 CharaBase::getRandomPoint() const {
  Director* director = Director::getInstance();
  Vec2 origin = director->getVisibleOrigin();
  Size size = director->getVisibleSize();
  // For a visible size of 1136 x 640 the ranges are 936 and 170, so x lies 100 to 1035 and y 300
  // to 469 from the visible origin.
  int rangeX = static_cast<int>(size.width - 200);
  int rangeY = static_cast<int>(size.height / 2 - 150);
  // A visible area too small for the band keeps to its lower-left corner.
  uint32_t rx = engine::arc4random();
  uint32_t ry = engine::arc4random();
  uint32_t offsetX = rangeX > 0 ? rx % static_cast<uint32_t>(rangeX) : 0;
  uint32_t offsetY = rangeY > 0 ? ry % static_cast<uint32_t>(rangeY) : 0;
  return Vec2(origin.x + 100 + static_cast<float>(offsetX), origin.y + 300 + static_cast<float>(offsetY));
}

void CharaBase::flipAction(bool mirrored) { setFlippedX(mirrored); }

FiniteTimeAction* CharaBase::scaleAction(float duration, float half) {
  // A half of zero gives no repeats instead of a division by zero. Duration 2.5 with half 0.4
  // gives 3 bobs, which end after 2.4 s.
  unsigned times = half > 0 ? static_cast<unsigned>(duration / (half * 2)) : 0;
  auto* bob = Sequence::create(MoveBy::create(half, Vec2(0, 5)), MoveBy::create(half, Vec2(0, -5)));
  return Repeat::create(bob, times);
}

void CharaBase::update(float dt) {
  SkeletonNode::update(dt);
  if (_walking) setLocalZOrder(kDepthBase - static_cast<int>(getPositionY()));
}
