/*
 * Plays a rival's animations one at a time and chains them through the complete listener, which
 * asks startAnimation for the next one that fits _state. On the home scene move starts the wander
 * cycle, and a tap interrupts it for three seconds. The collection variant drops the listener and
 * steps through NAMES instead.
 */
#include "characters/Enemy.h"

#include "characters/CharaButton.h"
#include "core/AudioManager.h"
#include "core/Utils.h"
#include "engine/base/Ref.h"
#include "engine/platform/Random.h"
#include "engine/scene/Actions.h"

using namespace engine;

namespace {

constexpr float kMixSeconds = 0.1f;

}  // namespace

const std::vector<std::string> Enemy::NAMES = {"idle_0",   "idle_1",   "idle_2",   "idle_3",
                                               "walk_0",   "lose_0",   "battle_0", "battle_1",
                                               "battle_2", "battle_3", "tap_3"};

std::string Enemy::skeletonFile(int number) { return Utils::numbered("spine/talk_%02d.json", number); }
std::string Enemy::atlasFile(int number) { return Utils::numbered("spine/talk_%02d.atlas", number); }

Enemy* Enemy::create(int number, float scale) { return createRef<Enemy>(number, scale); }

bool Enemy::init(int number, float scale) {
  if (!initWithFiles(skeletonFile(number), atlasFile(number), scale)) return false;
  _charaNumber = number;
  return true;
}

void Enemy::onEnter() {
  CharaBase::onEnter();
  mixEveryPair(NAMES, kMixSeconds);
  // Animations are started without looping, so this listener is what keeps the character moving
  // after each one ends.
  setCompleteListener([this](int, const std::string&) { startAnimation(); });
  setFlippedX(true);
}

void Enemy::startAnimation() {
  switch (_state) {
    case Battle:
      setAnimation(0, Utils::numbered("battle_%d", static_cast<int>(engine::arc4random() % 4)), false);
      break;
    case Walk:
      setAnimation(0, "walk_0", false);
      break;
    case Idle:
      setAnimation(0, Utils::numbered("idle_%d", static_cast<int>(engine::arc4random() % 4)), false);
      break;
    // Nothing new starts here, so the end of the lose animation does not lead back to an idle one.
    case Lose:
      break;
  }
}

void Enemy::move() {
  placeOffScreen();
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
    // The tap area follows the skeleton's bounds; only number 8 doubles the height, and the offset
    // is chosen by number.
    if (_charaNumber == 8) {
      area.height *= 2;
      position = Vec2(0, 120);
    } else if (_charaNumber == 7 || _charaNumber == 10) {
      position = Vec2(0, 20);
    } else {
      position = Vec2(0, 80);
    }
  } else {
    // With the listener still set, the end of a loop would let startAnimation replace the looping
    // idle.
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
  // Idle makes the listener follow the tap animation with idle ones until the delay ends and move2
  // chooses a walk or a pause.
  _state = Idle;
  stopActionByTag(kBehaviourTag);
  setAnimation(0, "tap_0", false);
  runBehaviour(Sequence::create(DelayTime::create(3.0f), CallFunc::create([this] { move2(false); })));
}

void Enemy::collectionTap() { showNextOf(NAMES); }
