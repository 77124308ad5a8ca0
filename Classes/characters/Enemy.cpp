#include "characters/Enemy.h"

#include <cstdio>

#include "characters/CharaButton.h"
#include "core/AudioManager.h"
#include "engine/base/Ref.h"
#include "engine/platform/Random.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

constexpr float kMixSeconds = 0.1f;

std::string numbered(const char* pattern, int n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

}  // namespace

const std::vector<std::string> Enemy::NAMES = {"idle_0",   "idle_1",   "idle_2",   "idle_3",
                                               "walk_0",   "lose_0",   "battle_0", "battle_1",
                                               "battle_2", "battle_3", "tap_3"};

std::string Enemy::skeletonFile(int number) { return numbered("spine/talk_%02d.json", number); }
std::string Enemy::atlasFile(int number) { return numbered("spine/talk_%02d.atlas", number); }

Enemy* Enemy::create(int number, float scale) { return createRef<Enemy>(number, scale); }

bool Enemy::init(int number, float scale) {
  if (!initWithFiles(skeletonFile(number), atlasFile(number), scale)) return false;
  _charaNumber = number;
  return true;
}

void Enemy::onEnter() {
  CharaBase::onEnter();
  for (const auto& from : NAMES)
    for (const auto& to : NAMES)
      if (from != to) setMix(from, to, kMixSeconds);
  setCompleteListener([this](int, const std::string&) { startAnimation(); });
  setFlippedX(true);
}

void Enemy::startAnimation() {
  switch (_state) {
    case Battle:
      setAnimation(0, numbered("battle_%d", static_cast<int>(engine::arc4random() % 4)), false);
      break;
    case Walk:
      setAnimation(0, "walk_0", false);
      break;
    case Idle:
      setAnimation(0, numbered("idle_%d", static_cast<int>(engine::arc4random() % 4)), false);
      break;
    case Lose:
      break;
  }
}

void Enemy::move() {
  float y = getRandomPoint().y;
  float x = engine::arc4random() % 2 == 1 ? Director::getInstance()->getVisibleSize().width + 200 : -200.0f;
  setPosition(x, y);
  move2(true);
  _walking = true;
  setBtn(true);
}

void Enemy::setBtn(bool homeVariant) {
  Size area(300, 300);
  Vec2 position(0, 120);
  if (homeVariant) {
    Rect box = getSkeletonBounds();
    area = box.size;
    if (_charaNumber == 8) {
      area.height *= 2;
      position = Vec2(0, 120);
    } else if (_charaNumber == 7 || _charaNumber == 10) {
      position = Vec2(0, 20);
    } else {
      position = Vec2(0, 80);
    }
  } else {
    clearCompleteListener();
    setAnimation(0, "idle_0", true);
  }
  CharaButton::attach(this, area, position, [this, homeVariant] {
    AudioManager::getInstance()->playSE("se/cha_tap.mp3", 3, false);
    if (homeVariant)
      tap();
    else
      collectionTap();
  });
}

void Enemy::tap() {
  _state = Idle;
  stopActionByTag(kBehaviourTag);
  setAnimation(0, "tap_0", false);
  runBehaviour(Sequence::create(DelayTime::create(3.0f), CallFunc::create([this] { move2(false); })));
}

void Enemy::collectionTap() {
  setAnimation(0, NAMES[static_cast<size_t>(_collectionCursor)], true);
  setScale(1.2f);
  runAction(ScaleTo::create(0.2f, 1.0f));
  _collectionCursor = (_collectionCursor + 1) % static_cast<int>(NAMES.size());
}
