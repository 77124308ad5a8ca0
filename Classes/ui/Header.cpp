/*
 * Builds the lives, coin and star counters as child nodes on demand and finds them again by tag or
 * name, so no pointers to them are kept. The balances live in DataManager and the labels are
 * redrawn from there, except during a coin count, which steps shownCoin. Both countdowns keep
 * going by an action on their label that calls the same method again. The life window and the item
 * shop hang on the parent, not on the header, so their callbacks hold weak references. A purchase
 * in the shop goes from the tap through buyItem to addCoin, and a refused one ends in shake.
 */
#include "ui/Header.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/NativeCodeLauncher.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/ui/Button.h"
#include "ui/ItemButtonHost.h"
#include "ui/Lock.h"
#include "ui/Modal.h"

using namespace engine;

namespace {

const char* const kNumberFont = "fonts/logotypejp_mp_b_1.1.ttf";
const char* const kEffectFile = "particles/particle_texture_adrandom.plist";
const Color3B kDark(94, 75, 63);
const Color3B kLight(255, 250, 240);

// Tags of the header's nodes.
constexpr int kLifeButtonTag = 8367;
// Child tags double as z-orders in the addChild calls, so changing a value moves the node in the
// drawing order as well as changing how it is found.
constexpr int kLifeCountTag = 3435;
constexpr int kCountdownTag = 3434;
constexpr int kCoinButtonTag = 8365;
constexpr int kStarTag = 8366;
// Life window nodes.
constexpr int kTimePanelTag = 8364;
// These two are children of the 8364 panel and are looked up on it, not on the window's layer.
constexpr int kPanelLivesTag = 8348;
constexpr int kPanelCountdownTag = 8347;
// Action tags.
constexpr int kCountActionTag = 1;
// Runs on the header beside the coin count, so it must differ from tag 1. The refresh tag below
// can be 1 as well because it is used on the countdown labels, not on the header.
constexpr int kDelayCloseTag = 2;
// The 0.1 s refresh of a countdown label, so that a second start replaces
// the running one instead of doubling it.
constexpr int kRefreshActionTag = 1;

TranslateManager* texts() { return TranslateManager::getInstance(); }
DataManager* store() { return DataManager::getInstance(); }

ui::Button* imageButton(const std::string& normal, const std::string& disabled) {
  return ui::Button::create(normal, "", disabled, ui::Widget::TextureResType::PLIST);
}

// Only a touch that ends on the button runs the action; a finger that slides off does nothing. The
// action is stored in the button's listener, so whatever it captures must live as long as the
// button or be held weakly.
void onTapEnded(ui::Button* button, std::function<void()> action) {
  button->addTouchEventListener([action = std::move(action)](Ref*, ui::Widget::TouchEventType type) {
    if (type == ui::Widget::TouchEventType::ENDED) action();
  });
}

// A missing frame is skipped without a message and no pointer comes back, so this suits decoration
// that is not needed again later.
void addSprite(Node* parent, const std::string& frame, const Vec2& position) {
  if (Sprite* s = Sprite::createWithSpriteFrameName(frame)) {
    s->setPosition(position);
    parent->addChild(s);
  }
}

// Accepts the result of a name lookup as it is: for null, or a node that is not a Sprite, the cast
// gives null and nothing changes.
void greyOut(Node* icon) {
  if (auto* sprite = dynamic_cast<Sprite*>(icon))
    sprite->setGLProgram(
        GLProgramCache::getInstance().getGLProgram(GLProgram::SHADER_NAME_POSITION_GRAYSCALE));
}

// Fades out, in and out again twice over 1.7 s.
FiniteTimeAction* blink() {
  // The last step is a fade out, so the node ends invisible. It is still a child then, and the
  // caller decides whether it is removed.
  return Sequence::create(FadeOut::create(0.3f), DelayTime::create(0.1f), FadeIn::create(0.3f),
                          FadeOut::create(0.3f), DelayTime::create(0.1f), FadeIn::create(0.3f),
                          FadeOut::create(0.3f));
}

// The particles are centred on the counter as its child, so they move and disappear with it. They
// remove themselves when they run out; otherwise each coin change with an effect would leave
// another node on the coin button.
void addEffect(Node* counter) {
  ParticleSystemQuad* effect = ParticleSystemQuad::create(kEffectFile);
  if (!effect) return;
  effect->setPosition(counter->getContentSize().width / 2, counter->getContentSize().height / 2);
  effect->setName("effect");
  effect->setAutoRemoveOnFinish(true);
  effect->resetSystem();
  counter->addChild(effect);
}

// The pattern must hold exactly one %d: "item_name_%d" with item 3 gives "item_name_3". A result
// longer than 63 characters would be cut off.
std::string itemKey(const char* pattern, int item) {
  char key[64];
  std::snprintf(key, sizeof key, pattern, item);
  return key;
}

}  // namespace

// ============================================================================
// Life of the header
// ============================================================================

Header::~Header() {
  // A header dropped before it ever left a stage still holds its listeners.
  if (Director* d = Director::peekInstance()) {
    // The callbacks capture a plain this, so none of them may stay registered once the object is
    // gone.
    d->getEventDispatcher()->removeEventListener(errorCoinListener);
    d->getEventDispatcher()->removeEventListener(errorStarListener);
    d->getEventDispatcher()->removeEventListener(showStarListener);
  }
}

bool Header::init() {
  if (!Layer::init()) return false;
  EventDispatcher* events = Director::getInstance()->getEventDispatcher();
  // The returned pointers are kept because onExit and the destructor need them to take the
  // listeners off. Registration is tied to init and not to onEnter, so the header already answers
  // these events before it is on the stage.
  errorCoinListener = events->addCustomEventListener("error_coin", [this](EventCustom*) { errorCoin(); });
  errorStarListener = events->addCustomEventListener("error_star", [this](EventCustom*) { errorStar(); });
  showStarListener = events->addCustomEventListener("show_star", [this](EventCustom*) { showStar(false); });
  return true;
}

void Header::onEnter() { Layer::onEnter(); }

void Header::onExit() {
  EventDispatcher* events = Director::getInstance()->getEventDispatcher();
  events->removeEventListener(errorCoinListener);
  events->removeEventListener(errorStarListener);
  events->removeEventListener(showStarListener);
  // Cleared so that the destructor does not hand listeners that are already removed to the
  // dispatcher a second time.
  errorCoinListener = errorStarListener = showStarListener = nullptr;
  Layer::onExit();
}

// ============================================================================
// Lives
// ============================================================================

void Header::showLife() {
  // Call this once per header, as it adds a button without looking for an earlier one. Normal and
  // disabled state use the same image, so the greyed plus icon is what shows that the button is
  // off.
  ui::Button* button = imageButton("header_st_life.png", "header_st_life.png");
  button->setZoomScale(0);
  onTapEnded(button, [this] { showLifeWindow(); });
  button->setPosition(Utils::visibleCentre().x - 220, Utils::visibleTop() - 150);
  addChild(button, kLifeButtonTag, kLifeButtonTag);
  const Size b = button->getContentSize();

  DataManager* data = store();
  const std::string count = data->isInfiniteLifeTime() ? "∞" : std::to_string(data->getLifeNum());
  Label* countLabel = texts()->getLabel(count, 40, kLight, kNumberFont);
  countLabel->setPosition(48, b.height / 2 - 6);
  button->addChild(countLabel, kLifeCountTag, kLifeCountTag);

  if (Sprite* plus = Sprite::createWithSpriteFrameName("header_plus.png")) {
    plus->setPosition(218, b.height / 2 - 7);
    plus->setName("plus");
    button->addChild(plus);
  }
  // Comes last because it finds the button by tag and rewrites the count label added above.
  showLifeTime();
}

void Header::showLifeTime() {
  // Each run draws the current state once and queues the next run as an action on the countdown
  // label. Without the lives button nothing is drawn and no run is queued.
  auto* button = getChildByTag<ui::Button*>(kLifeButtonTag);
  if (!button) return;
  DataManager* data = store();
  int t = data->recoveryTime(false);
  std::string text = Utils::intToHMS2(t);
  const bool infinite = data->isInfiniteLifeTime();
  // An unlimited-life period takes precedence over recovery: its remaining time becomes t and the
  // text. The button is disabled then too, but the text stays a time and does not become "Max".
  if (infinite) {
    t = data->getInfiniteLifeTime();
    text = Utils::intToHMS2(t);
  }
  if (t < 1 || infinite) {
    button->setEnabled(false);
    greyOut(button->getChildByName("plus"));
    if (!infinite) text = "Max";
  }

  // The plain this relies on the countdown label being a descendant of the header, since the
  // action runs on that label.
  auto refresh = [this] {
    return Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] { showLifeTime(); }));
  };
  auto* countdown = button->getChildByTag<Label*>(kCountdownTag);
  if (countdown) {
    countdown->setString(text);
    // While time is left, the pending refresh is replaced by a new one. With t below 1 none is
    // queued, so the chain runs out.
    if (t >= 1) {
      countdown->stopAllActionsByTag(kRefreshActionTag);
      countdown->runAction(refresh())->setTag(kRefreshActionTag);
    }
  } else {
    const Size b = button->getContentSize();
    countdown = texts()->getLabel(text, 30, kDark, kNumberFont);
    countdown->setPosition(b.width / 2 + 20, b.height / 2 - 7);
    button->addChild(countdown, kCountdownTag, kCountdownTag);
    // The first build queues a refresh even when t is below 1. That run finds the label in place
    // and, if t is still below 1, queues no further one.
    countdown->runAction(refresh())->setTag(kRefreshActionTag);
  }

  if (auto* count = button->getChildByTag<Label*>(kLifeCountTag))
    count->setString(infinite ? "∞" : std::to_string(data->getLifeNum()));
}

// ============================================================================
// Coins and stars
// ============================================================================

void Header::showCoin(bool atRight) {
  // Once the label exists only its text changes and atRight has no effect, because the place is
  // chosen when the counter is built. The number is the stored balance, so a call in the middle of
  // a count shows the final value until the next step overwrites it.
  if (Label* label = coinLabel()) {
    label->setString(Utils::formatNumber(store()->getCoin()));
    return;
  }
  if (getChildByTag(kCoinButtonTag)) return;  // a counter without its label: leave it
  ui::Button* button = imageButton("header_st_coin.png", "header_st_coin.png");
  button->setZoomScale(0);
  const float x = atRight ? Utils::visibleCentre().x + 40 : Utils::visibleCentre().x - 220;
  button->setPosition(x, Utils::visibleTop() - 150);
  addChild(button, kCoinButtonTag, kCoinButtonTag);
  const Size b = button->getContentSize();

  if (Sprite* plus = Sprite::createWithSpriteFrameName("header_plus.png")) {
    plus->setPosition(222, b.height / 2 - 5);
    plus->setName("plus");
    button->addChild(plus);
  }
  Label* label = texts()->getLabel(Utils::formatNumber(store()->getCoin()), 30, kDark, kNumberFont);
  // Anchored at the right edge, so a longer number grows to the left and its last digit stays in
  // place.
  label->setAnchorPoint(Vec2(1, 0.5f));
  label->setAdditionalKerning(-2);
  label->setName("label");
  label->setPosition(b.width / 2 + 70, b.height / 2 - 5);
  button->addChild(label);
}

Label* Header::coinLabel() const {
  // Gives null when the counter has not been built or has no label, so callers must test the
  // result.
  Node* button = getChildByTag(kCoinButtonTag);
  return button ? button->getChildByName<Label*>("label") : nullptr;
}

void Header::addCoin(int amount, bool withEffect) {
  DataManager* data = store();
  // Read before the balance changes, because the count starts at the old value. The balance
  // changes at once, so a second call during a count starts from a number that already includes
  // the first change.
  shownCoin = data->getCoin();
  if (amount < 0)
    data->subCoin(-amount);
  else
    data->addCoin(amount);
  // Integer division drops the remainder. Spending 3000 out of 5000 gives a step of -60: the 49
  // steps reach 2060, and the finish then shows the stored 2000. An amount under 50 in either
  // direction gives step 0, so the label stands still and changes only at the end.
  const int step = amount / 50;
  stopActionByTag(kCountActionTag);
  AudioManager::getInstance()->playSE("se/coin.mp3", 1, false);

  auto* countStep = CallFunc::create([this, step, amount] {
    shownCoin += step;
    // While spending, the shown number never drops below the stored balance or zero. Coins that
    // arrive during the count lift it to the new balance.
    if (amount < 0) shownCoin = std::max({shownCoin, store()->getCoin(), 0});
    if (Label* label = coinLabel()) label->setString(Utils::formatNumber(shownCoin));
  });
  auto* count =
      Repeat::create(Sequence::create(DelayTime::create(0.01f), countStep, DelayTime::create(0.01f)), 49);
  // Writing the stored balance makes up for the dropped remainder and for the fiftieth part that
  // is not counted. The zero afterwards tells setDelayClose that no count is running.
  auto* finish = CallFunc::create([this] {
    showCoin(true);
    shownCoin = 0;
  });
  runAction(Sequence::create(count, finish))->setTag(kCountActionTag);

  if (!withEffect) return;
  Node* button = getChildByTag(kCoinButtonTag);
  if (!button) return;
  if (Sprite* flash = Sprite::createWithSpriteFrameName("puzzle_result_header_coin.png")) {
    flash->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(flash);
    // The coin button stays from call to call, so each flash has to remove itself. The star
    // overlay can stay because showStar replaces the whole sprite the next time.
    flash->runAction(Sequence::create(blink(), RemoveSelf::create()));
  }
  addEffect(button);
}

void Header::disabledCoinBtn() {
  auto* button = getChildByTag<ui::Button*>(kCoinButtonTag);
  if (!button) return;
  button->setEnabled(false);
  greyOut(button->getChildByName("plus"));
}

void Header::showStar(bool flash) {
  // The old sprite goes together with its label, overlay and effect, and the number is built again
  // from the stored count. Its global z has to be read before the removal; it is 0 when there was
  // no star.
  float z = 0;
  if (Node* old = getChildByTag(kStarTag)) {
    z = old->getGlobalZOrder();
    old->removeFromParent();
  }
  Sprite* star = Sprite::createWithSpriteFrameName("header_st_star.png");
  if (!star) return;
  star->setGlobalZOrder(z);
  star->setName("headerStar");
  star->setPosition(Utils::visibleCentre().x + 260, Utils::visibleTop() - 150);
  addChild(star, kStarTag, kStarTag);
  const Size s = star->getContentSize();

  Label* label = texts()->getLabel(std::to_string(store()->getStar()), 30, kDark, kNumberFont);
  label->setAnchorPoint(Vec2(1, 0.5f));
  label->setAdditionalKerning(-2);
  label->setName("label");
  label->setGlobalZOrder(z);
  label->setPosition(s.width / 2 + 70, s.height / 2 - 5);
  star->addChild(label);

  if (!flash) return;
  if (Sprite* overlay = Sprite::createWithSpriteFrameName("puzzle_result_header_star.png")) {
    overlay->setPosition(s.width / 2, s.height / 2);
    star->addChild(overlay);
    overlay->runAction(blink());  // ends faded out, and stays
  }
  addEffect(star);
}

void Header::shake(Label* label) {
  // The running-action test also protects the colour: a second shake started in the red phase
  // would save red as the original and leave the label red.
  if (!label || label->getNumberOfRunningActions() > 0) return;
  AudioManager::getInstance()->playSE("se/error.mp3", 1, false);
  const Color3B colour = label->getColor();
  WeakRef<Label> weak(label);
  label->runAction(Sequence::create(CallFunc::create([weak] {
                                      if (Label* l = weak.get()) l->setColor(Color3B(255, 0, 0));
                                    }),
                                    ScaleTo::create(0.1f, 1.0f, 1.2f), ScaleTo::create(0.1f, 1.0f, 1.0f),
                                    ScaleTo::create(0.1f, 1.0f, 1.2f), ScaleTo::create(0.1f, 1.0f, 1.0f),
                                    CallFunc::create([weak, colour] {
                                      if (Label* l = weak.get()) l->setColor(colour);
                                    })));
}

void Header::errorCoin() { shake(coinLabel()); }

void Header::errorStar() {
  Node* star = getChildByTag(kStarTag);
  shake(star ? star->getChildByName<Label*>("label") : nullptr);
}

void Header::setDelayClose() {
  // A nonzero shownCoin stands for a running count. The 1.2 s outlast the 0.98 s of the count, so
  // the final balance appears before the header goes. The tag lets showItemShop cancel the removal
  // if another shop opens in that time.
  if (shownCoin == 0) {
    removeFromParent();
    return;
  }
  disabledCoinBtn();
  runAction(Sequence::create(DelayTime::create(1.2f), RemoveSelf::create()))->setTag(kDelayCloseTag);
}

// ============================================================================
// The windows
// ============================================================================

Modal* Header::currentWindow() const {
  // Searches from the last child backwards, so the frontmost match wins. The life window and the
  // item shop share the tag, so callers cannot tell from the result alone which of them they hold.
  Node* parent = getParent();
  if (!parent) return nullptr;
  const auto& children = parent->getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->getTag() != kWindowTag) continue;
    if (auto* modal = dynamic_cast<Modal*>(*it)) return modal;
  }
  return nullptr;
}

void Header::showLifeWindow() {
  Node* parent = getParent();
  if (!parent) return;
  // The window belongs to the parent and can outlast the header, so its callbacks use this weak
  // reference instead of this.
  WeakRef<Header> self(this);
  DataManager* data = store();
  const int lives = data->getLifeNum();
  const Vec2 c = Utils::visibleCentre();

  // A window that is already closing cannot be rebuilt: open a new one.
  Modal* modal = currentWindow();
  if (modal && modal->getCloseOkFlg()) {
    modal->initLayer();
  } else {
    modal = Modal::create();
    parent->addChild(modal, kWindowTag, kWindowTag);
  }
  modal->createWindow(Size(580, 550), Vec2(c.x, c.y - 120), true, true, true);
  Node* layer = modal->getChildLayer();
  Node* win = layer->getChildByName("win");
  // The buttons are placed from the actual window; the fallbacks repeat the values given to
  // createWindow. With those, bottom is c.y - 395 and the recovery button lies at c.y - 355.
  const Vec2 w = win ? win->getPosition() : Vec2(c.x, c.y - 120);
  const Size ws = win ? win->getContentSize() : Size(580, 550);
  const float bottom = w.y - ws.height / 2, left = w.x - ws.width / 2, right = w.x + ws.width / 2;

  addSprite(layer, "main_life_recovery_img.png", Vec2(c.x, c.y + 140));
  if (Sprite* panel = Sprite::createWithSpriteFrameName("main_life_recovery_time.png")) {
    panel->setPosition(c.x - 80, c.y - 50);
    layer->addChild(panel, kTimePanelTag, kTimePanelTag);
    Label* livesLabel = texts()->getLabel(std::to_string(lives), 70, kLight, kNumberFont);
    livesLabel->setPosition(255, panel->getContentSize().height / 2 - 20);
    panel->addChild(livesLabel, kPanelLivesTag, kPanelLivesTag);
  }

  // Full recovery for coins.
  ui::Button* full = imageButton("window_button_0.png", "window_button_2.png");
  full->setPosition(w.x, bottom + 40);
  // showWindowLifeTime finds the button by this name, disables it when nothing is left to recover,
  // and rewrites its "price_label" and "life_label".
  full->setName("lbutton");
  layer->addChild(full);
  WeakRef<ui::Button> fullRef(full);
  onTapEnded(full, [self, fullRef] {
    Header* header = self.get();
    if (!header) return;
    DataManager* d = store();
    // Worked out at the tap, not taken from the label, because a life may have come back since the
    // window opened. With 2 lives left it is 3 * 200 = 600.
    const int price = (5 - d->getLifeNum()) * kLifePrice;
    if (d->getCoin() < price) {
      header->errorCoin();
      return;
    }
    // Disabled before paying, so that a second tap while the window closes cannot pay again. The
    // price has to be fixed before fullRecoveryLife, which changes the number of lives it is based
    // on.
    if (ui::Button* b = fullRef.get()) b->setEnabled(false);
    header->addCoin(-price, false);
    d->fullRecoveryLife();
    if (Modal* window = header->currentWindow()) window->close(true);
  });

  // One life for a video, when the rules allow it and one is ready.
  if (data->isShowLifeMovie() && NativeCodeLauncher::isPreparedMovie()) {
    // Two buttons now share the row: this one starts at the left edge of the window and the video
    // button ends at the right edge, each reaching 4 beyond it.
    full->setAnchorPoint(Vec2(0, 0.5f));
    full->setPosition(left - 4, bottom + 40);
    ui::Button* video = imageButton("window_button_ad.png", "");
    video->setAnchorPoint(Vec2(1, 0.5f));
    video->setPosition(right + 4, bottom + 40);
    layer->addChild(video);
    onTapEnded(video, [self] {
      Header* header = self.get();
      if (!header) return;
      // Nothing reaches the header or the window while the video starts.
      if (Lock* lock = Lock::create(1)) header->addChild(lock, Lock::kTag, Lock::kTag);
      NativeCodeLauncher::playMovie([self] {
        // The life is given and the timer started before the header is checked, so the player gets
        // the reward even if the header has gone while the video played.
        DataManager* d = DataManager::getInstance();
        d->incLife();
        d->startLifeMovieTimer();
        if (Header* h = self.get())
          if (Modal* window = h->currentWindow()) window->close(true);
      });
    });
    const Size v = video->getContentSize();
    if (Sprite* pop = Sprite::createWithSpriteFrameName("window_button_pop_0.png")) {
      pop->setFlippedX(true);
      pop->setPosition(200, 125);
      video->addChild(pop);
      addSprite(pop, "window_button_pop_img_life.png", Vec2(35, 50));
      Label* one = texts()->getLabel("x 1", 30, kDark, kNumberFont);
      one->setPosition(85, 50);
      pop->addChild(one);
    }
    Label* showAd = texts()->getTLabel("show_ad", 24, kLight, "");
    showAd->setAlignment(TextHAlignment::CENTER);
    showAd->setPosition(v.width / 2 + 20, v.height / 2);
    video->addChild(showAd);
  }

  const Size b = full->getContentSize();
  addSprite(full, "window_button_pop_img_coin.png", Vec2(165, b.height / 2));
  Label* fullText = texts()->getTLabel("full_recovery", 24, kLight, "");
  fullText->setPosition(90, b.height / 2);
  full->addChild(fullText);
  Label* price = texts()->getLabel(std::to_string((5 - lives) * kLifePrice), 26, kLight, kNumberFont);
  price->setName("price_label");
  price->setPosition(225, b.height / 2);
  full->addChild(price);
  if (Sprite* pop = Sprite::createWithSpriteFrameName("window_button_pop_0.png")) {
    pop->setPosition(95, 125);
    full->addChild(pop);
    addSprite(pop, "window_button_pop_img_life.png", Vec2(35, pop->getContentSize().height / 2 + 3));
  }
  Label* restore = texts()->getLabel("x " + std::to_string(5 - lives), 30, kDark, kNumberFont);
  restore->setName("life_label");
  restore->setPosition(110, 130);
  full->addChild(restore);

  // Needs the panel, the button and the labels above in place, since it finds them by tag or name.
  // This first call also adds the countdown and its caption.
  showWindowLifeTime();

  Label* cure = texts()->getTLabel("cure_life", 30, kDark, "");
  cure->setPosition(c.x, c.y - 200);
  layer->addChild(cure);
}

void Header::showWindowLifeTime() {
  // Everything is looked up afresh on each run, so the refresh ends by itself once the window is
  // gone. It also ends when an item shop is the frontmost window, because the shop's layer is
  // given neither the panel nor the "lbutton".
  Modal* window = currentWindow();
  if (!window) return;
  Node* layer = window->getChildLayer();
  Node* panel = layer->getChildByTag(kTimePanelTag);
  auto* button = layer->getChildByName<ui::Button*>("lbutton");
  if (!panel || !button) return;

  DataManager* data = store();
  const int t = data->recoveryTime(false);
  std::string text = Utils::intToHMS2(t);
  if (t < 1) {
    button->setEnabled(false);
    text = "Max";
  }

  // Unlike in showLifeTime, the label that carries the action is not under the header, so the
  // header may be gone when the action fires.
  WeakRef<Header> self(this);
  auto refresh = [self] {
    return Sequence::create(DelayTime::create(0.1f), CallFunc::create([self] {
                              if (Header* h = self.get()) h->showWindowLifeTime();
                            }));
  };
  auto* countdown = panel->getChildByTag<Label*>(kPanelCountdownTag);
  if (countdown) {
    countdown->setString(text);
    if (t >= 1) {
      countdown->stopAllActionsByTag(kRefreshActionTag);
      countdown->runAction(refresh())->setTag(kRefreshActionTag);
    }
  } else {
    const Size p = panel->getContentSize();
    countdown = texts()->getLabel(text, 30, kLight, kNumberFont);
    countdown->setPosition(p.width / 2 - 60, p.height / 2 - 50);
    countdown->runAction(refresh())->setTag(kRefreshActionTag);
    panel->addChild(countdown, kPanelCountdownTag, kPanelCountdownTag);
    Label* next = texts()->getTLabel("next_recovery", 16, kLight, "");
    next->setPosition(p.width / 2 - 60, p.height / 2 - 20);
    panel->addChild(next, kPanelCountdownTag, kPanelCountdownTag);
  }

  // Done on every run, so the numbers follow a life that comes back while the window is open:
  // going from 3 to 4 lives changes the price from 400 to 200 and the amount from "x 2" to "x 1".
  const int lives = data->getLifeNum();
  if (auto* price = button->getChildByName<Label*>("price_label"))
    price->setString(std::to_string((5 - lives) * kLifePrice));
  if (auto* restore = button->getChildByName<Label*>("life_label"))
    restore->setString("x " + std::to_string(5 - lives));
  if (auto* livesLabel = panel->getChildByTag<Label*>(kPanelLivesTag))
    livesLabel->setString(std::to_string(lives));
}

void Header::showItemShop(int item) {
  Node* parent = getParent();
  if (!parent) return;
  // The item is an index into the eight entries of kItemPrices, so other values must be turned
  // away before a window is built.
  if (item < 0 || item > 7) {
    log("item shop: no item %d", item);
    return;
  }
  // A shop closed a moment ago may have left a delayed removal running; it would take the header
  // away while the new shop is open.
  stopActionByTag(kDelayCloseTag);
  const Vec2 c = Utils::visibleCentre();
  Modal* shop = Modal::create();
  shop->setName("item_shop");
  parent->addChild(shop, kWindowTag, kWindowTag);
  shop->createWindow(Size(580, 620), Vec2(c.x, c.y - 100), true, true, true);
  shop->setTitle(texts()->getString(itemKey("item_name_%d", item)));

  WeakRef<Header> self(this);
  // For items 0-3 the coin counter is built in the left place if there is none yet, and the close
  // callback passes the header on to setDelayClose. For items 4-7 closing the shop leaves the
  // header alone.
  if (item <= 3) {
    showCoin(false);
    shop->setCloseCallback([self] {
      if (Header* h = self.get()) h->setDelayClose();
    });
  }

  Node* layer = shop->getChildLayer();
  Node* win = layer->getChildByName("win");
  const Vec2 w = win ? win->getPosition() : Vec2(c.x, c.y - 100);
  // With the fallback values bottom is c.y - 410, which puts the buy button at c.y - 370.
  const float bottom = w.y - (win ? win->getContentSize().height : 620) / 2;

  ui::Button* buy = imageButton("window_button_0.png", "window_button_2.png");
  buy->setPosition(w.x, bottom + 40);
  layer->addChild(buy);
  WeakRef<Modal> shopRef(shop);
  WeakRef<ui::Button> buyRef(buy);
  // A purchase needs the header, the shop and the button, so a tap is ignored once one of them is
  // gone.
  onTapEnded(buy, [self, shopRef, buyRef, item] {
    Header* h = self.get();
    if (h && shopRef.get() && buyRef.get()) h->buyItem(item, shopRef.get(), buyRef.get());
  });

  Label* description = texts()->getTLabel(itemKey("item_description_%d", item), 30, kDark, "");
  description->setMaxLineWidth(500);
  description->setPosition(w.x, w.y - 150);
  layer->addChild(description);

  if (Sprite* picture = Sprite::createWithSpriteFrameName(itemKey("puzzle_item_add_%d.png", item))) {
    picture->setPosition(w.x, w.y + 50);
    layer->addChild(picture);
    Label* three = texts()->getLabel("x 3", 30, kDark, "");
    three->setPosition(400, 140);
    three->setRotation(10);
    picture->addChild(three);
  }

  const Size b = buy->getContentSize();
  addSprite(buy, "window_button_pop_img_coin.png", Vec2(b.width / 2 - 40, b.height / 2));
  Label* price = texts()->getLabel(std::to_string(kItemPrices[item]), 30, kLight, kNumberFont);
  price->setPosition(b.width / 2 + 40, b.height / 2);
  buy->addChild(price);
}

void Header::buyItem(int item, Modal* shop, Node* button) {
  // Checks the balance, pays, adds the three uses, and then closes the shop. The balance is read
  // again here because it may have changed since the shop opened.
  DataManager* data = store();
  const int price = kItemPrices[item];
  if (data->getCoin() < price) {
    // Sent as an event and not as a direct errorCoin call, so other headers that are listening
    // shake their coin number too.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("error_coin");
    return;
  }
  // Turned off before paying, so that one shop window sells only once even if it is tapped again
  // while closing.
  if (auto* b = dynamic_cast<ui::Button*>(button)) b->setEnabled(false);
  addCoin(-price, false);
  data->addItemNum(item, 3);
  if (item <= 3) {
    // Comes after addItemNum, so the host can show the new count. A parent that is not an
    // ItemButtonHost is passed over.
    if (auto* host = dynamic_cast<ItemButtonHost*>(getParent())) host->showItemBtn(item);
  }
  WeakRef<Modal> shopRef(shop);
  // The shop closes first, and the header waits 1.2 s so that the 0.98 s coin count can finish in
  // view. The shop is held weakly because it may be gone when the action runs.
  runAction(Sequence::create(CallFunc::create([shopRef] {
                               if (Modal* s = shopRef.get()) s->close(true);
                             }),
                             DelayTime::create(1.2f), CallFunc::create([this] {
                               // The home scene keeps its header.
                               if (getParent() && getParent()->getName() != "Main") removeFromParent();
                             })));
}
