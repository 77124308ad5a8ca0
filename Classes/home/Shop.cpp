/*
 * Builds the piggy-bank window from the coin total held in the store and pays that total out when
 * the player breaks the bank open. open() attaches the window to its parent before showPig() fills
 * it, and the button built there leads to openPig(). That method reads the total again, hands it
 * to the header or the balance, empties the bank, saves and closes. The window is not refreshed in
 * place: gauge, body picture and hammer marks keep showing the total read while it was built.
 */
#include "home/Shop.h"

#include <string>

#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "home/HomeHost.h"
#include "ui/Header.h"

using namespace engine;

namespace {

const Color3B kDark(94, 75, 63);
const char* const kNumberFont = "fonts/logotypejp_mp_b_1.1.ttf";

// A gauge mark with its number under it.
void addMark(Node* layer, const Vec2& at, const char* frame, int number) {
  // A missing frame drops the number as well, because the label is a child of the mark and is
  // placed in the mark's own coordinates.
  Sprite* mark = Sprite::createWithSpriteFrameName(frame);
  if (!mark) return;
  mark->setPosition(at);
  layer->addChild(mark);
  Label* label = TranslateManager::getInstance()->getLabel(std::to_string(number), 20, kDark, kNumberFont);
  label->setPosition(mark->getContentSize().width / 2, -15);
  mark->addChild(label);
}

}  // namespace

Shop* Shop::create() { return createRef<Shop>(); }

Shop* Shop::open(Node* home) {
  if (!home) return nullptr;
  Shop* shop = create();
  if (!shop) return nullptr;
  home->addChild(shop, kTag, kTag);
  shop->showPig();
  return shop;
}

void Shop::showPig() {
  setName(kName);
  const Vec2 c = Utils::visibleCentre();
  createWindow(Size(550, 420), Vec2(c.x, c.y - 200), true, true, true);
  Node* layer = getChildLayer();
  TranslateManager* tm = TranslateManager::getInstance();
  const int g = DataManager::getInstance()->getPigCoin();

  Label* text = tm->getTLabel("pig_chance_txt2", 26, kDark, "");
  text->setMaxLineWidth(450);
  text->setAlignment(TextHAlignment::LEFT);
  text->setPosition(c.x, c.y - 260);
  layer->addChild(text);

  // Each picture is optional, so a missing frame leaves out that piece and the window still works.
  // The halo turns 60 degrees a second, one full turn in six seconds.
  if (Sprite* halo = Sprite::createWithSpriteFrameName("piggy_bg.png")) {
    halo->setPosition(c.x, c.y + 50);
    halo->runAction(RepeatForever::create(RotateBy::create(1.0f, 60)));
    layer->addChild(halo);
  }

  if (Sprite* balloon = Sprite::createWithSpriteFrameName("piggy_coin_balloon.png")) {
    balloon->setPosition(c.x, c.y + 200);
    layer->addChild(balloon);
    Label* amount = tm->getLabel(std::to_string(g), 36, Color3B(231, 200, 37), kNumberFont);
    // Anchored at its right edge, so a longer number grows to the left and its last digit stays in
    // place.
    amount->setAnchorPoint(Vec2(1, 0.5f));
    amount->setPosition(188, 60);
    amount->setName("amount");
    balloon->addChild(amount);
  }

  if (Sprite* shadow = Sprite::createWithSpriteFrameName("piggy_body_shadow.png")) {
    shadow->setPosition(c.x, c.y + 50);
    layer->addChild(shadow);
  }
  if (Sprite* body =
          Sprite::createWithSpriteFrameName(g < kOpenCoins ? "piggy_body_0.png" : "piggy_body_1.png")) {
    body->setPosition(c.x, c.y + 50);
    body->setName(kBodyName);
    layer->addChild(body);
  }

  if (Sprite* barBack = Sprite::createWithSpriteFrameName("piggy_bar_bg.png")) {
    barBack->setPosition(c.x, c.y - 150);
    layer->addChild(barBack);
  }
  if (Sprite* bar = Sprite::createWithSpriteFrameName("piggy_bar_0.png")) {
    ProgressTimer* gauge = ProgressTimer::create(bar);
    gauge->setType(ProgressTimer::Type::BAR);
    // Midpoint x 0 with a change rate of (1, 0) makes the bar grow from its left edge,
    // horizontally only.
    gauge->setMidpoint(Vec2(0, 0));
    gauge->setBarChangeRate(Vec2(1, 0));
    // The cast comes before the division: 7000 of 12000 gives about 58.3, where integer division
    // would give 0 for every total below 12000.
    gauge->setPercentage(static_cast<float>(g) / kFullCoins * 100);
    gauge->setPosition(c.x, c.y - 150);
    gauge->setName(kGaugeName);
    layer->addChild(gauge);
  }

  auto* button = ui::Button::create("window_button_l.png", "", "window_button_l_1.png",
                                    ui::Widget::TextureResType::PLIST);
  button->setPosition(Vec2(c.x, c.y - 370));
  button->setName(kOpenName);
  Label* caption = tm->getTLabel("open", 26, Color3B(255, 250, 240), "");
  caption->setAnchorPoint(Vec2(0, 0.5f));
  caption->setPosition(50, button->getContentSize().height / 2);
  button->addChild(caption);
  if (g < kOpenCoins) button->setEnabled(false);
  // Held weakly because the window owns the button through its layer; a strong reference in the
  // listener would keep the window alive in a cycle.
  WeakRef<Shop> self(this);
  button->addTouchEventListener([self](Ref*, ui::Widget::TouchEventType type) {
    if (type != ui::Widget::TouchEventType::ENDED) return;
    if (Shop* shop = self.get()) shop->openPig();
  });
  layer->addChild(button);

  addMark(layer, Vec2(c.x + 40, c.y - 150), g >= kOpenCoins ? "piggy_hammer_0_c.png" : "piggy_hammer_0.png",
          kOpenCoins);
  addMark(layer, Vec2(c.x + 195, c.y - 150), g >= kFullCoins ? "piggy_hammer_1_c.png" : "piggy_hammer_1.png",
          kFullCoins);
}

void Shop::openPig() {
  if (!getCloseOkFlg()) return;
  DataManager* store = DataManager::getInstance();
  const int g = store->getPigCoin();
  if (g < kOpenCoins) return;
  Node* home = getParent();
  if (auto* header = home ? home->getChildByTag<Header*>(Header::kTag) : nullptr) {
    header->addCoin(g, false);
  } else {
    // No counter to count up: the coins still belong to the player.
    log("piggy bank: no status header; %d coins go straight to the balance", g);
    store->addCoin(g);
  }
  // The bank is emptied after the payout and saved after both, so the new balance and the empty
  // bank are written together.
  store->resetPigCoin();
  store->save({});
  // Redrawn after the reset, so the button reflects the emptied bank; a parent that is no HomeHost
  // is left alone.
  if (auto* host = dynamic_cast<HomeHost*>(home)) host->showPigBtn();
  close(true);
}
