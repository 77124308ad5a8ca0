// The home scene's part of the first-time tutorial: the hand and the veil
// on the play button, the help pages between steps and the end window with
// the starting gift. Each step raises the tutorial state before it shows
// anything, so a step closed in any way leads on to the next one.

#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "home/Main.h"
#include "home/MainParts.h"
#include "ui/Header.h"
#include "ui/Help.h"
#include "ui/Modal.h"

using engine::Vec2;

namespace {

const engine::Color3B kDark(94, 75, 63);
constexpr int kGiftCoins = 2000;
constexpr int kGiftUnlimitedMinutes = 30;

// The hand presses for ever: squashed down slowly, released quickly.
engine::Sprite* pulsingHand() {
  engine::Sprite* hand = engine::Sprite::createWithSpriteFrameName("tutorial_y.png");
  if (!hand) return nullptr;
  hand->setAnchorPoint(Vec2(0, 0));
  hand->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::ScaleTo::create(0.5f, 0.9f, 0.6f), engine::DelayTime::create(0.2f),
                               engine::ScaleTo::create(0.1f, 1.0f, 1.0f), engine::DelayTime::create(0.1f))));
  return hand;
}

}  // namespace

void Main::tutorial() {
  DataManager* store = DataManager::getInstance();
  engine::WeakRef<Main> self(this);
  auto nextStep = [self] {
    if (Main* home = self.get()) home->tutorial();
  };
  switch (store->getTutorialState()) {
    case 1: {
      store->incTutorialState();
      engine::Node* play = getChildByTag(kPlayButtonTag);
      if (!play) {
        engine::log("home: no play button for the tutorial's hand");
        return;
      }
      if (engine::Sprite* hand = pulsingHand()) {
        hand->setPosition(100, 20);
        play->addChild(hand, kHandTag, kHandTag);
      }
      showTutorialMask(Vec2(play->getPositionX() + 10, play->getPositionY() + 50), 0.55f);
      return;
    }
    case 3:
    case 5: {
      const int page = store->getTutorialState() == 3 ? 4 : 5;
      store->incTutorialState();
      Help* help = Help::create();
      if (!help) return;
      addChild(help, kStoryTag, kStoryTag);
      help->createWindow(page);
      help->setCloseCallback(nextStep);
      return;
    }
    case 4:
      store->incTutorialState();
      showTutorialEndWindow();
      return;
    case 6:
      // The last help page is closed: the tutorial is over.
      store->incTutorialState();
      return;
    default:
      return;
  }
}

void Main::showTutorialMask(const Vec2& point, float scale) {
  removeChildByTag(kTutorialMaskTag);
  engine::Sprite* hole = engine::Sprite::createWithSpriteFrameName("mask.png");
  if (!hole) {
    engine::log("home: no \"mask.png\" frame, the tutorial shows no veil");
    return;
  }
  hole->setScale(scale);
  hole->setPosition(point);
  auto* clip = engine::ClippingNode::create(hole);
  if (!clip) return;
  clip->setInverted(true);
  clip->setAlphaThreshold(0);
  engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const Vec2 origin = director->getVisibleOrigin();
  // A sprite, not a layer: the veil must let every touch through to the play button.
  auto* black = engine::Sprite::create();
  black->setTextureRect(engine::Rect(0, 0, visible.width + origin.x, visible.height + origin.y));
  black->setColor(engine::Color3B(0, 0, 0));
  black->setOpacity(200);
  black->setAnchorPoint(Vec2(0, 0));
  black->setPosition(0, 0);
  clip->addChild(black);
  addChild(clip, kTutorialMaskTag, kTutorialMaskTag);
}

void Main::showTutorialEndWindow() {
  const Vec2 c = Utils::visibleCentre();
  Modal* window = Modal::create();
  if (!window) return;
  addChild(window, kWindowTag, kWindowTag);
  window->createWindow(engine::Size(550, 600), Vec2(c.x, c.y - 40), false, false, true);
  TranslateManager* texts = TranslateManager::getInstance();
  window->setTitle(texts->getString("tutorial_end_title"));
  if (engine::Label* body = texts->getTLabel("tutorial_end", 30, kDark, texts->getFontName())) {
    body->setMaxLineWidth(450);
    body->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    body->setAnchorPoint(Vec2(0.5f, 1.0f));
    body->setPosition(c.x, c.y + 120);
    window->getChildLayer()->addChild(body);
  }
  engine::WeakRef<Main> self(this);
  // "OK" and the back key both close through here, so the gift is given once per close.
  window->setCloseCallback([self] {
    Main* home = self.get();
    if (!home) return;
    DataManager::getInstance()->startInfiniteLifeTime(kGiftUnlimitedMinutes);
    if (auto* header = home->getChildByTag<Header*>(Header::kTag)) {
      header->showLifeTime();
      header->addCoin(kGiftCoins, false);
    } else {
      DataManager::getInstance()->addCoin(kGiftCoins);
    }
    home->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([self] {
                                   if (Main* again = self.get()) again->tutorial();
                                 })));
  });
  window->setRButton("OK", [window] { window->close(true); });
  window->centeringRButton();
}

void Main::showHand() {
  engine::Sprite* hand = pulsingHand();
  if (!hand) return;
  hand->setPosition(Utils::visibleCentre());
  addChild(hand, kHandTag, kHandTag);
}
