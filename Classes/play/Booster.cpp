/*
 * Fills the window that precedes a stage and turns its choices into a started stage. createWindow
 * resets the board model, draws the frame and then calls showItemBtn and showConditions for the
 * changing parts. A tap on a booster flips its flag in BlocksManager and redraws that one button;
 * stock is only read until onStart takes one of each flagged item and moves to the Loading scene.
 * An empty booster leads to openItemShop instead, which removes this window and leaves a callback
 * on the shop that builds a new one.
 */
#include "play/Booster.h"

#include <cstdio>
#include <string>

#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/HomeRoute.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "play/Loading.h"
#include "ui/Header.h"

using engine::Vec2;

namespace {

// kLight is the text colour on the start button and badges, kDark the one on the pale panel.
const engine::Color3B kLight(255, 250, 240);
const engine::Color3B kDark(94, 75, 63);
constexpr const char* kHomeName = "Main";  // the home scene's node name
constexpr const char* kNumberFont = "fonts/logotypejp_mp_b_1.1.ttf";

engine::ui::Button* frameButton(const std::string& frame) {
  return engine::ui::Button::create(frame, "", "", engine::ui::Widget::TextureResType::PLIST);
}

// Only ENDED reaches the action; the other touch phases are ignored. The action is stored in the
// button, so whatever it captures has to live as long as the button does.
void whenTapEnds(engine::ui::Button* button, std::function<void()> action) {
  button->addTouchEventListener(
      [action = std::move(action)](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) action();
      });
}

// Asks the parent, so the window must already be added to a scene when createWindow runs. Without
// a parent the answer is false.
bool onHomeScene(const engine::Node* window) {
  return window->getParent() && window->getParent()->getName() == kHomeName;
}

}  // namespace

Booster* Booster::create(int level) {
  Booster* window = engine::createRef<Booster>();
  if (window) window->level = level;
  return window;
}

void Booster::createWindow(bool retryWindow) {
  retry = retryWindow;
  // Has to come before the showItemBtn calls below: they read the booster flags through
  // getInstance, and a model dropped after them would leave badges showing a choice that is gone.
  BlocksManager::getInstance();
  BlocksManager::destroyInstance();

  const Vec2 c = Utils::visibleCentre();
  Modal::createWindow(engine::Size(580, 550), Vec2(c.x, c.y - 70), true, true, true);
  engine::Layer* layer = getChildLayer();
  TranslateManager* texts = TranslateManager::getInstance();

  if (onHomeScene(this)) {
    if (engine::Sprite* rabbit = engine::Sprite::createWithSpriteFrameName("start_usa.png")) {
      rabbit->setAnchorPoint(Vec2(0, 0));
      rabbit->setPosition(engine::Director::getInstance()->getVisibleOrigin());
      // On the modal itself: it stays put while the window pops.
      addChild(rabbit);
      rabbit->runAction(engine::RepeatForever::create(engine::Sequence::create(
          engine::MoveBy::create(0.5f, Vec2(-5, 0)), engine::MoveBy::create(0.5f, Vec2(5, 0)))));
      for (int puff = 0; puff < 2; ++puff) {
        engine::Sprite* breath = engine::Sprite::createWithSpriteFrameName("start_usa_iki.png");
        if (!breath) continue;
        breath->setAnchorPoint(Vec2(0, 0));
        breath->setPosition(140, puff == 0 ? 65 : 60);
        rabbit->addChild(breath);
        if (puff == 0) {
          // Both puffs loop in 0.4 s, but this one shrinks first. It is gone at 0.3 s, while the
          // other, which begins with its 0.1 s step to full size, is gone at 0.4 s, so the two
          // never pulse together.
          breath->runAction(engine::RepeatForever::create(engine::Sequence::create(
              engine::ScaleTo::create(0.3f, 0.0f), engine::ScaleTo::create(0.1f, 1.0f))));
        } else {
          breath->setRotation(30);
          breath->runAction(engine::RepeatForever::create(engine::Sequence::create(
              engine::ScaleTo::create(0.1f, 1.0f), engine::ScaleTo::create(0.3f, 0.0f))));
        }
      }
    }
  } else if (engine::Sprite* rabbit = engine::Sprite::createWithSpriteFrameName("start_retry_usa.png")) {
    rabbit->setAnchorPoint(Vec2(0, 0));
    rabbit->setPosition(c.x - 190, c.y + 150);
    layer->addChild(rabbit);
  }

  if (engine::ui::Button* start = frameButton("window_button_0.png")) {
    start->setName("start");
    start->setPosition(Vec2(c.x, c.y - 305));
    if (engine::Label* label = texts->getTLabel(retry ? "charagain_again" : "start", 30, kLight, "")) {
      label->setPosition(start->getContentSize().width / 2, start->getContentSize().height / 2);
      start->addChild(label);
    }
    whenTapEnds(start, [this] { onStart(); });
    layer->addChild(start);
  }

  if (!retry) {
    if (engine::Sprite* rival = engine::Sprite::createWithSpriteFrameName(
            Utils::numbered("start_vs_%02d.png", DataManager::getInstance()->getEnemyNumber(level)))) {
      rival->setPosition(c.x - 150, c.y + 190);
      layer->addChild(rival);
    }
  } else {
    // Runs on a real close only. openItemShop takes the window away with removeFromParent, so a
    // trip to the shop does not send the player home.
    setCloseCallback([] { HomeRoute::go(false); });
  }

  for (int item = 4; item <= 7; ++item) showItemBtn(item);
  setTitle(Utils::numbered("Level %d", level));

  if (engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName("puzzle_continue_mission_bg.png")) {
    panel->setPosition(c.x, c.y + 30);
    layer->addChild(panel);
  }
  if (engine::Label* caption = texts->getTLabel("select_item", 24, kDark, "")) {
    caption->setPosition(c.x, c.y - 70);
    layer->addChild(caption);
  }
  showConditions();
}

void Booster::showConditions() {
  FrameManager* levels = FrameManager::getInstance();
  const std::string name = levels->getDbName(level);
  const std::string path = engine::FileUtils::getInstance().getWritablePath() + name;
  engine::log("filename booster  %s", name.c_str());
  engine::log("filePath booster  %s", path.c_str());
  // The goals below are read from this shared level store, so the load must come first. The store
  // keeps holding this stage afterwards.
  levels->load(path, true);

  const Vec2 c = Utils::visibleCentre();
  engine::Layer* layer = getChildLayer();
  const bool two = levels->getVConditionsColor(1) >= 0;
  for (int goal : {0, 1}) {
    const int kind = levels->getVConditionsColor(goal);
    if (kind < 0) break;
    // With two goals the shifts are -70 and 110, which puts the icons at -105 and 75 from the
    // centre and their counts at -45 and 135. A single goal gets no shift.
    const float d = two ? -70.0f + 180.0f * goal : 0.0f;
    if (engine::Sprite* icon =
            engine::Sprite::createWithSpriteFrameName(Utils::numbered("bean_%02d.png", kind))) {
      icon->setPosition(c.x - 35 + d, c.y + 30);
      layer->addChild(icon, kTagGoalIcon, kTagGoalIcon);
    }
    if (engine::Label* count = TranslateManager::getInstance()->getLabel(
            std::to_string(levels->getVConditionsNum(goal)), 30, kDark, "")) {
      count->setPosition(c.x + 25 + d, c.y + 30);
      layer->addChild(count, kTagGoalCount, kTagGoalCount);
    }
  }
}

void Booster::showItemBtn(int item) {
  if (item < 4 || item > 7) return;
  engine::Layer* layer = getChildLayer();
  const int tag = kTagItem + item;
  // Removing the old button by its tag first lets the same call serve for drawing and redrawing.
  layer->removeChildByTag(tag);

  const Vec2 c = Utils::visibleCentre();
  // Items 4 to 7 stand 130 apart, at -195, -65, 65 and 195 from the centre.
  const Vec2 at(c.x - 195 + 130 * (item - 4), c.y - 170);
  const int count = DataManager::getInstance()->getItemNum(item);
  // A negative stock means locked: a plain picture without a touch listener, so onItemTouched is
  // not reached from it.
  if (count < 0) {
    if (engine::Sprite* locked = engine::Sprite::createWithSpriteFrameName("start_item_lock.png")) {
      locked->setPosition(at);
      layer->addChild(locked, tag, tag);
    }
    return;
  }
  engine::ui::Button* button = frameButton(Utils::numbered("start_item_%d.png", item));
  if (!button) return;
  button->setPosition(at);
  layer->addChild(button, tag, tag);

  const bool chosen = BlocksManager::getInstance()->getUseBoostItem(item);
  // An empty stock wins over a chosen flag. The number appears on badge_0 alone, the one for a
  // booster in stock and not chosen.
  const char* frame = count == 0 ? "badge_1.png" : chosen ? "badge_2.png" : "badge_0.png";
  if (engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName(frame)) {
    badge->setName("badge");
    badge->setPosition(110, 18);
    button->addChild(badge);
    if (count > 0 && !chosen) {
      // 99 is written out at size 24; from 100 on the text is "99+" at size 16, to fit the badge.
      const bool many = count >= 100;
      if (engine::Label* number = TranslateManager::getInstance()->getLabel(
              many ? "99+" : std::to_string(count), many ? 16 : 24, kLight, kNumberFont)) {
        number->setName("label");
        number->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
        badge->addChild(number);
      }
    }
  }
  whenTapEnds(button, [this, item] { onItemTouched(item); });
}

void Booster::onItemTouched(int item) {
  if (DataManager::getInstance()->getItemNum(item) == 0) {
    openItemShop(item);
    return;
  }
  AudioManager::getInstance()->playSE("se/tap.mp3", 5);
  BlocksManager* model = BlocksManager::getInstance();
  // Only the flag flips here. The stock stays as it is until onStart, so choosing and unchoosing
  // costs nothing.
  model->setUseBoostItem(item, !model->getUseBoostItem(item));
  showItemBtn(item);
}

void Booster::openItemShop(int item) {
  engine::Node* parent = getParent();
  if (!parent) return;
  auto* header = dynamic_cast<Header*>(parent->getChildByTag(Header::kTag));
  if (!header) {
    header = new Header();
    if (!header->init()) {
      // Before autorelease nothing else owns the header, so a failed init has to delete it here.
      delete header;
      return;
    }
    header->autorelease();
    parent->addChild(header, Header::kTag, Header::kTag);
    header->showCoin(false);
  }
  header->showItemShop(item);

  // This window is gone by the time the shop closes, so the callback takes a copy of the stage and
  // a weak reference to the parent rather than `this`.
  const int stage = level;
  engine::WeakRef<engine::Node> place(parent);
  Modal* shop = nullptr;
  // The newest one: an earlier shop may still be shrinking away.
  for (engine::Node* child : parent->getChildren())
    if (child->getName() == "item_shop") shop = dynamic_cast<Modal*>(child);
  if (shop) {
    shop->setCloseCallback([place, stage] {
      engine::Node* at = place.get();
      if (!at) return;
      Booster* again = Booster::create(stage);
      if (!again) return;
      // Added before createWindow, which looks at the parent's name to choose its layout.
      at->addChild(again, kHomeTag, kHomeTag);
      if (at->getName() == kHomeName) {
        again->createWindow(false);
      } else {
        if (auto* playHeader = dynamic_cast<Header*>(at->getChildByTag(Header::kTag)))
          playHeader->setDelayClose();
        again->createWindow(true);
      }
    });
  }
  // No closing animation, sound or callback: the shop takes its place.
  removeFromParent();
}

void Booster::onStart() {
  DataManager* store = DataManager::getInstance();
  // Only a retry pays a life here; a first start from home leaves the lives alone.
  if (retry) store->decLife(static_cast<int>(engine::Clock::now()));
  AudioManager::getInstance()->playSE("se/click.mp3", 1);
  BlocksManager* model = BlocksManager::getInstance();
  // The flags stay set after payment, because the play scene reads them to place the boosters.
  for (int item = 4; item <= 7; ++item)
    if (model->getUseBoostItem(item)) store->subItemNum(item, 1);
  if (Loading* loading = Loading::create(level)) engine::Director::getInstance()->replaceScene(loading);
}
