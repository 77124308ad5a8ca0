/*
 * Builds the daily bonus window from the save store's cycle day and carries a claim from tap to
 * closing. The tap disables the button and starts a clock check that answers later; the answer
 * counts only if the same window is still in place. Then either a warning goes up on the home
 * node, or the store records the bonus, a stamp lands on the card and the window closes. Whether
 * the bonus still waits is asked before the check and again after it. Callbacks hold the window
 * weakly, since it can be gone before they run.
 */
#include "home/LoginBonus.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/DeviceTimeChecker.h"
#include "core/NativeCodeLauncher.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "home/HomeHost.h"
#include "ui/Error.h"

using namespace engine;

namespace {

const Color3B kDark(94, 75, 63);
const Color3B kLight(255, 250, 240);

std::string presentFrame(int p) {
  char name[32];
  std::snprintf(name, sizeof name, "login_present_%d.png", p);
  return name;
}

// A whole-number point inside the size: 80 x 60 gives x from 0 to 79 and y from 0 to 59. The floor
// of 1 keeps the random bound above zero, so an empty size gives (0, 0).
Vec2 randomPointIn(const Size& size) {
  const auto w = static_cast<uint32_t>(std::max(1, static_cast<int>(size.width)));
  const auto h = static_cast<uint32_t>(std::max(1, static_cast<int>(size.height)));
  return Vec2(static_cast<float>(engine::arc4random_uniform(w)),
              static_cast<float>(engine::arc4random_uniform(h)));
}

// Shrinks away, jumps to a new place on `host` and pops back, for ever.
void sparkle(Node* host) {
  Sprite* spark = Sprite::createWithSpriteFrameName("effect.png");
  if (!spark) return;
  spark->setPosition(randomPointIn(host->getContentSize()));
  host->addChild(spark);
  WeakRef<Node> weakHost(host);
  WeakRef<Sprite> weakSpark(spark);
  // Each round shrinks to 0.2 over half a second, moves while small, then the zero-length scale
  // snaps back to 0.7. The action belongs to the spark, so a strong reference to the spark in it
  // would be a cycle.
  spark->runAction(RepeatForever::create(
      Sequence::create(ScaleTo::create(0.5f, 0.2f), CallFunc::create([weakHost, weakSpark] {
                         Node* h = weakHost.get();
                         Sprite* s = weakSpark.get();
                         if (h && s) s->setPosition(randomPointIn(h->getContentSize()));
                       }),
                       ScaleTo::create(0, 0.7f))));
}

}  // namespace

LoginBonus* LoginBonus::create() {
  LoginBonus* window = createRef<LoginBonus>();
  if (window) window->setName(kName);
  return window;
}

LoginBonus* LoginBonus::open(Node* home) {
  if (!home) return nullptr;
  LoginBonus* window = create();
  if (!window) return nullptr;
  home->addChild(window, kTag, kTag);
  window->createWindow();
  return window;
}

std::string LoginBonus::quantityText(int present) {
  if (present == 0) return "x 3";
  if (present >= 4) return "x 1";
  return "x 2";
}

// Slots lie 100 apart: day 0 is at x 55, day 2 at 255, day 4 at 455.
Vec2 LoginBonus::stampPosition(int day) { return Vec2(55 + 100.0f * static_cast<float>(day), 40); }

void LoginBonus::createWindow() {
  const Vec2 c = Utils::visibleCentre();
  createWindow(Size(580, 550), Vec2(c.x, c.y - 100), true, true, true);
  Node* layer = getChildLayer();
  TranslateManager* tm = TranslateManager::getInstance();
  DataManager* store = DataManager::getInstance();

  Sprite* card = Sprite::createWithSpriteFrameName("login_card.png");
  if (card) {
    card->setPosition(c.x, c.y - 220);
    card->setName(kCardName);
    layer->addChild(card);
  }

  auto* button =
      ui::Button::create("window_button_0.png", "", "window_button_2.png", ui::Widget::TextureResType::PLIST);
  button->setPosition(Vec2(c.x, c.y - 335));
  button->setName(kReceiveName);
  // The listener is kept by a button inside this window, so a strong reference here would have the
  // window keep itself alive.
  WeakRef<LoginBonus> self(this);
  button->addTouchEventListener([self](Ref*, ui::Widget::TouchEventType type) {
    if (type != ui::Widget::TouchEventType::ENDED) return;
    if (LoginBonus* window = self.get()) window->receive();
  });
  layer->addChild(button);
  Label* caption = tm->getTLabel("receive", 30, kLight, "");
  caption->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
  caption->setName("label");
  button->addChild(caption);

  // The count of stamps on the card is also the slot of the next one, since slots start at 0.
  const int d = store->getLoginBonusDay();
  if (card)
    for (int i = 0; i < d; ++i) {
      if (Sprite* stamp = Sprite::createWithSpriteFrameName("login_stamp.png")) {
        stamp->setPosition(stampPosition(i));
        card->addChild(stamp);
      }
    }

  // The present shown is the one waiting or, once today's is taken, the one last received. With 2
  // stamps and a bonus waiting it is present 2; with 3 stamps and none waiting it is 3 - 1 = 2.
  int p = d;
  if (!store->canReceiveLoginBonus()) {
    button->setEnabled(false);
    caption->setString(tm->getString("received"));
    p = d - 1;
  }

  Sprite* stand = Sprite::createWithSpriteFrameName("login_present_bg.png");
  if (stand) {
    stand->setPosition(c.x, c.y + 120);
    layer->addChild(stand);
    const Size& s = stand->getContentSize();
    if (Sprite* present = Sprite::createWithSpriteFrameName(presentFrame(p))) {
      present->setPosition(s.width / 2 - 50, 230);
      present->setName(kPresentName);
      stand->addChild(present);
      sparkle(present);
    } else {
      log("login bonus: no picture for present %d", p);
    }
    Label* quantity = tm->getLabel(quantityText(p), 30, kDark, "");
    quantity->setPosition(s.width / 2 + 50, 225);
    quantity->setName(kQuantityName);
    stand->addChild(quantity);
  }

  if (Sprite* rule = Sprite::createWithSpriteFrameName("window_line.png")) {
    rule->setPosition(c.x, c.y - 90);
    layer->addChild(rule);
  }
  Label* title = tm->getTLabel("login_bonus", 30, kDark, "");
  title->setPosition(c.x, c.y - 60);
  layer->addChild(title);
  Label* note = tm->getTLabel("login_bonus2", 24, kDark, "");
  note->setPosition(c.x, c.y - 120);
  layer->addChild(note);

  setCloseCallback([self] {
    LoginBonus* window = self.get();
    if (!window) return;
    if (auto* home = dynamic_cast<HomeHost*>(window->getParent())) {
      home->showMailBoxBtn();
      home->showLoginBonusBtn();
    }
  });
}

// Starts a claim; the grant itself happens in granted() once the clock check answers. The first
// test spares a check when nothing waits, and the disabled button keeps a second tap from starting
// another while the first is out.
void LoginBonus::receive() {
  if (!DataManager::getInstance()->canReceiveLoginBonus()) return;
  auto* button = getChildLayer()->getChildByName<ui::Button*>(kReceiveName);
  NativeCodeLauncher::showProgress();
  if (button) button->setEnabled(false);
  WeakRef<LoginBonus> self(this);
  DeviceTimeChecker::getInstance()->check([self](DeviceTimeCheckerResult result) {
    NativeCodeLauncher::dissmissProgress();
    // Only this window, still open on the running home scene, may act on
    // the answer: the player may have closed it, or left, meanwhile.
    LoginBonus* window = self.get();
    Scene* running = Director::getInstance()->getRunningScene();
    // The null test comes first because the later ones use the window. Comparing the child at the
    // tag with this window also turns down an answer meant for an earlier login window.
    if (!window || !window->getCloseOkFlg() || !running || running->getName() != kHomeName ||
        running->getChildByTag(kTag) != window) {
      log("login bonus: the clock check answered after the window was gone; nothing is granted");
      return;
    }
    window->granted(result);
  });
}

// Settles an answered check. OK goes on to the grant, NG shows the device clock warning, and every
// other result shows the network warning; neither warning changes the store.
void LoginBonus::granted(DeviceTimeCheckerResult result) {
  if (result != DeviceTimeCheckerResult::OK) {
    Node* home = getParent();
    Error* warning = Error::create();
    if (!home || !warning) return;
    home->addChild(warning, Error::kTag, Error::kTag);
    warning->showWindow(result == DeviceTimeCheckerResult::NG ? Error::DeviceTimeWarning
                                                              : Error::NetworkWarning);
    return;
  }
  DataManager* store = DataManager::getInstance();
  // Another window may have taken today's bonus while this check ran.
  if (!store->canReceiveLoginBonus()) {
    log("login bonus: today's bonus was already taken");
    return;
  }
  // Read before the store records the bonus, because the old count is the slot of the new stamp: a
  // count of 2 puts the third stamp at x 255.
  const int d = store->getLoginBonusDay();
  store->receiveLoginBonus();
  Node* card = getChildLayer()->getChildByName(kCardName);
  // The bonus is recorded by now, so a missing card or stamp picture only skips the animation and
  // closes at once.
  if (!card) {
    close(true);
    return;
  }
  Sprite* stamp = Sprite::createWithSpriteFrameName("login_stamp.png");
  if (!stamp) {
    close(true);
    return;
  }
  stamp->setPosition(stampPosition(d));
  // The stamp drops from double to normal size in 0.3 s, then the sound starts; the window closes
  // 1 s later, about 1.3 s after the grant.
  stamp->setScale(2);
  card->addChild(stamp);
  WeakRef<LoginBonus> self(this);
  stamp->runAction(Sequence::create(ScaleTo::create(0.3f, 1), CallFunc::create([] {
                                      AudioManager::getInstance()->playSE("se/daily_stamp.mp3", 1, false);
                                    }),
                                    DelayTime::create(1.0f), CallFunc::create([self] {
                                      if (LoginBonus* window = self.get()) window->close(true);
                                    })));
}
