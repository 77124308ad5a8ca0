/*
 * Plays the rabbit's animations one after another, with the complete listener asking
 * startAnimation for the next one that fits _state. On the home scene a tap breaks into the wander
 * cycle with a pulse and a balloon, then hands control back to move2. The collection variant and
 * areaOpen clear the listener, so there the animation changes only on request.
 */
#include "characters/Rabit.h"

#include "characters/CharaButton.h"
#include "core/AudioManager.h"
#include "core/Utils.h"
#include "engine/base/Ref.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"

using namespace engine;

namespace {

constexpr int kTallCostume = 15;
constexpr float kMixSeconds = 0.1f;
constexpr float kBalloonSeconds = 2.0f;

// Grows to 1.1 and back, 0.3 s each way.
FiniteTimeAction* pulse() {
  // The cubic easing slows both ends of each half; the whole pulse lasts 0.6 s.
  return Sequence::create(EaseInOut::create(ScaleTo::create(0.3f, 1.1f), 3),
                          EaseInOut::create(ScaleTo::create(0.3f, 1.0f), 3));
}

}  // namespace

const std::vector<std::string> Rabit::NAMES = {"idle_0",   "idle_1",   "idle_2",  "idle_3", "tap_0",
                                               "walk_0",   "walk_1",   "walk_2",  "lose_0", "battle_0",
                                               "battle_1", "battle_2", "battle_3"};

std::string Rabit::skeletonFile(int costume) { return Utils::numbered("spine/talk_usa_%02d.json", costume); }
std::string Rabit::atlasFile(int costume) { return Utils::numbered("spine/talk_usa_%02d.atlas", costume); }

Rabit* Rabit::create(int costume, float scale) { return createRef<Rabit>(costume, scale); }

bool Rabit::init(int costume, float scale) {
  if (!initWithFiles(skeletonFile(costume), atlasFile(costume), scale)) return false;
  _charaNumber = costume;
  return true;
}

void Rabit::onEnter() {
  CharaBase::onEnter();
  mixEveryPair(NAMES, kMixSeconds);
  // The animations picked by startAnimation do not loop, so without this listener the rabbit would
  // stop after the first one.
  setCompleteListener([this](int, const std::string&) { startAnimation(); });
}

void Rabit::startAnimation() {
  switch (_state) {
    case Battle:
      setAnimation(0, Utils::numbered("battle_%d", static_cast<int>(engine::arc4random() % 4)), false);
      break;
    case Walk:
      setAnimation(0, Utils::numbered("walk_%d", static_cast<int>(engine::arc4random() % 3)), false);
      break;
    case Idle:
      setAnimation(0, Utils::numbered("idle_%d", static_cast<int>(engine::arc4random() % 4)), false);
      break;
    // No animation follows a defeat, so the listener cannot bring back an idle one.
    case Lose:
      break;
  }
}

void Rabit::move() {
  placeOffScreen();
  move2(true);
  _walking = true;
  setBtn(true);
}

void Rabit::setBtn(bool homeVariant) {
  Size area(100, 100);
  Vec2 position(0, 50);
  if (!homeVariant) {
    area = Size(300, 300);
    position = Vec2(0, 100);
    // The listener has to go first, or it would swap the looping idle for a random animation.
    clearCompleteListener();
    setAnimation(0, "idle_0", true);
  } else if (_charaNumber == kTallCostume) {
    position = Vec2(0, 100);
  }
  CharaButton::attach(this, area, position, [this, homeVariant] {
    AudioManager::getInstance()->playSE("se/usa_tap.mp3", 3, false);
    if (homeVariant)
      tap();
    else
      collectionTap();
  });
}

void Rabit::tap() {
  // The tap animation ends before or during the wait, and Idle makes the listener continue with
  // idle animations rather than walks.
  _state = Idle;
  stopActionByTag(kBehaviourTag);
  setAnimation(0, "tap_0", false);
  // The pulse and delay add up to 2.6 s before move2 picks a walk or a pause.
  runBehaviour(
      Sequence::create(pulse(), DelayTime::create(2.0f), CallFunc::create([this] { move2(false); })));
  // The balloon is skipped when its sprite cannot be made. It runs its own action outside the
  // behaviour tag, so another tap does not cut it short, and it removes itself after two seconds.
  if (auto* balloon = Sprite::createWithSpriteFrameName("chara_balloon_0.png")) {
    balloon->setPosition(0, 150);
    addChild(balloon);
    balloon->runAction(Sequence::create(DelayTime::create(kBalloonSeconds), RemoveSelf::create()));
  }
}

void Rabit::collectionTap() {
  clearCompleteListener();
  showNextOf(NAMES);
}

void Rabit::areaOpen() {
  _state = Idle;
  stopActionByTag(kBehaviourTag);
  setAnimation(0, "tap_0", false);
  // Unlike tap, nothing calls move2 afterwards, so the wandering ends here.
  runBehaviour(pulse());
  clearCompleteListener();
}

void Rabit::win() { setAnimation(0, "tap_0", true); }

void Rabit::stay() {
  setState(Idle);
  // Played once; while the listener is set, it goes on with random idle animations.
  setAnimation(0, "idle_0", false);
}
