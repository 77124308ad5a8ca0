// The play scene's lost stage: the continue offer (coins or, the first
// time, a rewarded video), the continue itself, and the retry step that ends
// the stage with the retry window or the way home.

#include <algorithm>
#include <cstdio>
#include <string>

#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "characters/CharaBase.h"
#include "characters/Rabit.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/HomeRoute.h"
#include "core/NativeCodeLauncher.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "play/BlockBase.h"
#include "play/Booster.h"
#include "play/Puzzle.h"
#include "ui/Header.h"
#include "ui/Help.h"
#include "ui/Lock.h"
#include "ui/Modal.h"

using engine::Vec2;

namespace {

const engine::Color3B kLight(255, 250, 240);
const engine::Color3B kDark(94, 75, 63);
// Colours of a goal's progress text: grey while it is open, green once it is met.
const engine::Color3B kUnmet(146, 146, 146);
const engine::Color3B kMet(113, 176, 165);
// Used both to ask whether this help page was seen and to open it, so the two cannot drift apart.
constexpr int kHelpContinue = 6;

// Returns null and adds nothing when the sprite cannot be made; callers that use the result test
// it.
engine::Sprite* addFrame(engine::Node* parent, const std::string& frame, const Vec2& at) {
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
  if (!sprite) return nullptr;
  sprite->setPosition(at);
  parent->addChild(sprite);
  return sprite;
}

engine::Label* addLabel(engine::Node* parent, const std::string& text, int size,
                        const engine::Color3B& colour, const std::string& font, const Vec2& at) {
  engine::Label* label = TranslateManager::getInstance()->getLabel(text, size, colour, font);
  if (!label) return nullptr;
  label->setPosition(at);
  parent->addChild(label);
  return label;
}

// Acts only when the touch ends on the button; the other touch events are ignored, so pressing
// down alone buys nothing.
void whenTapEnds(engine::ui::Button* button, std::function<void()> action) {
  button->addTouchEventListener(
      [action = std::move(action)](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) action();
      });
}

// What the balloons promise: the gauge back, or five more moves.
void addPromise(engine::Node* balloon, int loseState) {
  // State 1 is the loss to the rival, shown by the gauge; any other state shows the moves.
  if (loseState == 1) {
    addFrame(balloon, "window_button_pop_img_hp.png", Vec2(60, 65));
    return;
  }
  addFrame(balloon, "window_button_pop_img_move.png", Vec2(35, 50));
  addLabel(balloon, "x 5", 30, kDark, "", Vec2(85, 50));
}

// Freezes a node and everything below it: actions and scheduled callbacks stop, but no node is
// removed.
void stopSubtree(engine::Node* node) {
  node->stopAllActions();
  node->unscheduleAllCallbacks();
  for (engine::Node* child : node->getChildren()) stopSubtree(child);
}

}  // namespace

void Puzzle::addGoalProgress(engine::Node* layer, const Vec2& w) {
  FrameManager* level = FrameManager::getInstance();
  // A negative kind means the goal is not set.
  const bool two = level->getVConditionsColor(1) >= 0;
  for (int goal : {0, 1}) {
    const int kind = level->getVConditionsColor(goal);
    if (kind < 0) break;
    // Two goals stand 90 to the left and right of the centre; a single one stands in the middle.
    const float o = two ? (goal == 0 ? -90.0f : 90.0f) : 0.0f;
    const int need = level->getVConditionsNum(goal);
    const int have = goalCount[goal];  // a missing goal is read as 0
    addFrame(layer, Utils::numbered("bean_%02d.png", kind), Vec2(w.x + o - 40, w.y + 60));
    char text[32];
    // The count is capped for display, so 14 of 10 reads "10 / 10", while the test below uses the
    // real count.
    std::snprintf(text, sizeof text, "%d / %d", std::min(have, need), need);
    const bool met = have >= need;
    if (engine::Label* label =
            addLabel(layer, text, 30, met ? kMet : kUnmet, "", Vec2(w.x + o + 45, w.y + 60)))
      label->setName(Utils::numbered("goal_%d", goal));
    if (met) addFrame(layer, "puzzle_continue_mission_comp.png", Vec2(w.x + o - 10, w.y + 40));
  }
}

// Decides what a lost stage shows: nothing once play has stopped, the retry step after three
// continues, the help page if it was not yet seen, otherwise the offer. fromBoard tells a call
// from the board from the one made when the help closes.
void Puzzle::showContinueWindow(bool fromBoard) {
  if (playStopped) return;
  AudioManager* audio = AudioManager::getInstance();
  if (loseSoundId >= 0) audio->stopSE(loseSoundId);
  loseSoundId = -1;
  removeChildByTag(kTagLock);

  // Counts 0, 1 and 2 still get an offer; the third continue raises the count to 3 and the next
  // loss lands here.
  if (continueCount > 2) {
    showReStartWindow();
    return;
  }
  // An offer that is already open is kept, so repeated calls do not stack windows.
  if (getChildByName("continue")) return;
  DataManager* store = DataManager::getInstance();
  if (!store->getHelpFlg(kHelpContinue)) {
    audio->playBGM("bgm/puzzle_continue.mp3", false);
    Help* help = Help::create();
    if (!help) return;
    addChild(help, kTagWindow, kTagWindow);
    help->createWindow(kHelpContinue);
    help->setName("helpwindow");
    engine::WeakRef<Puzzle> self(this);
    // Passes false because the help window may still be a child while it closes; with true, the
    // check below could turn the offer away. The weak reference covers a scene that went first.
    help->setCloseCallback([self] {
      if (Puzzle* scene = self.get()) scene->showContinueWindow(false);
    });
    return;
  }
  // The board may call again while the help is open; the offer then waits for the help's own
  // callback.
  if (fromBoard && getChildByName("helpwindow")) return;
  audio->playBGM("bgm/puzzle_continue.mp3", false);
  buildContinueWindow();
}

void Puzzle::buildContinueWindow() {
  Modal* offer = Modal::create();
  if (!offer) return;
  offer->setName("continue");
  offer->setTapClose(false);
  addChild(offer, kTagWindow, kTagWindow);
  continueWindow = offer;

  auto* header = new Header();
  if (header->init()) {
    header->autorelease();
    addChild(header, kTagStatusHeader, kTagStatusHeader);
    header->showCoin(false);
    continueHeader = header;
  } else {
    delete header;
  }

  const Vec2 c = Utils::visibleCentre();
  const Vec2 w(c.x, c.y - 100);
  offer->createWindow(engine::Size(580, 480), w, true, true, true);
  offer->setTitle(TranslateManager::getInstance()->getString("continue_title"));
  engine::WeakRef<Puzzle> self(this);
  // Closing the window counts as declining. takeContinue has to replace this callback before it
  // closes the offer itself.
  offer->setCloseCallback([self] {
    if (Puzzle* scene = self.get()) scene->declineContinue();
  });
  offer->setTapClose(false);

  engine::Layer* layer = offer->getChildLayer();
  if (engine::Sprite* picture = addFrame(layer, "puzzle_continue_img.png", Vec2(w.x, w.y + 300)))
    addLabel(picture, "-1", 40, kDark, "", Vec2(345, 165));
  addFrame(layer, "puzzle_continue_mission_bg.png", Vec2(w.x, w.y + 60));

  const int loseState = BlocksManager::getInstance()->getLoseState();
  if (loseState == 1) {
    addFrame(layer, "puzzle_continue_mission_hp.png", Vec2(w.x, w.y + 60));
  } else {
    addGoalProgress(layer, w);
  }
  if (engine::Label* text = TranslateManager::getInstance()->getTLabel(
          loseState == 1 ? "hp_continue" : "turn_continue", 30, kDark, "")) {
    text->setMaxLineWidth(450);
    text->setPosition(w.x, w.y - 50);
    layer->addChild(text);
  }

  const bool first = continueCount == 0;
  // The price follows the number of continues taken, with the index held at the last entry.
  // buyContinue works it out again in the same way, so the two must change together.
  const int price = kContinuePrices[std::min(continueCount, 2)];
  engine::ui::Button* coins =
      engine::ui::Button::create(first ? "window_button_0.png" : "window_button_l.png", "", "",
                                 engine::ui::Widget::TextureResType::PLIST);
  if (coins) {
    coins->setName("coin_btn");
    coins->setPosition(Vec2(w.x, w.y - 200));
    layer->addChild(coins);
    const engine::Size s = coins->getContentSize();
    addFrame(coins, "window_button_pop_img_coin.png", Vec2(s.width / 2, s.height / 2));
    addLabel(coins, TranslateManager::getInstance()->getString("continue"), 24, kLight, "",
             Vec2(90, s.height / 2));
    if (engine::Label* number =
            addLabel(coins, std::to_string(price), 26, kLight, kNumberFont, Vec2(230, s.height / 2)))
      number->setName("price");
    engine::Sprite* balloon = nullptr;
    if (first) {
      balloon = addFrame(coins, "window_button_pop_0.png", Vec2(45, 125));
      if (balloon) balloon->setAnchorPoint(Vec2(0, 0.5f));
    } else {
      balloon = addFrame(coins, "window_button_pop_2.png", Vec2(s.width / 2, 125));
    }
    if (balloon) {
      balloon->setName("balloon");
      addPromise(balloon, loseState);
      // The second and third offers show an extra, with the 30 and the 50 picture; the first has
      // none.
      if (continueCount == 1 || continueCount == 2) {
        addFrame(balloon, "window_button_pop_img_add.png", Vec2(130, 50));
        addFrame(balloon,
                 continueCount == 1 ? "window_button_pop_img_30.png" : "window_button_pop_img_50.png",
                 Vec2(180, 50));
      }
    }
    whenTapEnds(coins, [self] {
      if (Puzzle* scene = self.get()) scene->buyContinue();
    });
  }

  if (engine::Sprite* times = addFrame(layer, "puzzle_continue_times.png", Vec2(w.x - 260, w.y + 230))) {
    if (engine::Label* label =
            addLabel(times, Utils::numbered("%d/3", continueCount), 30, kLight, kNumberFont,
                     Vec2(times->getContentSize().width / 2, times->getContentSize().height / 2)))
      label->setName("times");
  }

  // The video is offered only for the first continue and only if a movie is ready. The coin button
  // then leaves the centre: its left edge sits at -294 and the video button's right edge at +294.
  if (first && NativeCodeLauncher::isPreparedMovie()) {
    if (coins) {
      coins->setAnchorPoint(Vec2(0, 0.5f));
      coins->setPosition(Vec2(w.x - 294, w.y - 200));
    }
    engine::ui::Button* video =
        engine::ui::Button::create("window_button_ad.png", "", "", engine::ui::Widget::TextureResType::PLIST);
    if (video) {
      video->setName("movie_btn");
      video->setAnchorPoint(Vec2(1, 0.5f));
      video->setPosition(Vec2(w.x + 294, w.y - 200));
      layer->addChild(video);
      const engine::Size b = video->getContentSize();
      if (engine::Sprite* balloon = addFrame(video, "window_button_pop_0.png", Vec2(200, 125))) {
        balloon->setFlippedX(true);
        addPromise(balloon, loseState);
      }
      if (engine::Label* label = TranslateManager::getInstance()->getTLabel("show_ad", 24, kLight, "")) {
        label->setAlignment(engine::TextHAlignment::CENTER);
        label->setPosition(b.width / 2 + 20, b.height / 2);
        video->addChild(label);
      }
      whenTapEnds(video, [self] {
        if (Puzzle* scene = self.get()) scene->watchContinueVideo();
      });
    }
  }
}

// Checks lives and coins, takes the price and only then continues. Without a life nothing happens;
// with too few coins an event is sent and the offer stays open.
void Puzzle::buyContinue() {
  DataManager* store = DataManager::getInstance();
  if (store->getLifeNum() <= 0) return;
  const int price = kContinuePrices[std::min(continueCount, 2)];
  if (store->getCoin() < price) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("error_coin");
    return;
  }
  // Charged through the header when there is one, otherwise in the store. This must come before
  // takeContinue, which raises the count and lets go of the header.
  if (Header* header = continueHeader.get()) {
    header->addCoin(-price, false);
  } else {
    store->addCoin(-price);
  }
  takeContinue();
}

void Puzzle::watchContinueVideo() {
  lock(1.0f);
  // The video may end after the offer or the whole scene is gone: it then
  // changes nothing.
  engine::WeakRef<Puzzle> self(this);
  // Tied to this very offer and not to whichever window is open later, so a late video cannot pay
  // for a different one.
  engine::WeakRef<Modal> offer(continueWindow.get());
  NativeCodeLauncher::playMovie([self, offer] {
    Puzzle* scene = self.get();
    Modal* window = offer.get();
    // The continue is granted only if the scene and the offer still exist, the offer's close flag
    // is set, the scene is running and play has not been stopped.
    if (!scene || !window || !window->getCloseOkFlg() || !scene->isRunning() || scene->playStopped) return;
    scene->takeContinue();
  });
}

// Shared end of both ways to continue, by coins and by video; either one uses up one of the three.
// The caller must have settled the payment.
void Puzzle::takeContinue() {
  ++continueCount;
  if (Header* header = continueHeader.get()) header->setDelayClose();
  continueHeader = nullptr;
  if (Modal* offer = continueWindow.get()) {
    // An empty callback takes the place of declineContinue, which would otherwise run on this
    // close and end the stage just continued.
    offer->setCloseCallback([] {});
    offer->close(true);
  }
  continueWindow = nullptr;
  execContinue();
  startBoostAnimation(true);
}

// Runs as the offer's close callback, so the window is already on its way out and only its
// reference is dropped. The header is a child of the scene and has to be removed separately.
void Puzzle::declineContinue() {
  showReStartWindow();
  if (Header* header = continueHeader.get()) header->removeFromParent();
  continueHeader = nullptr;
  continueWindow = nullptr;
}

void Puzzle::execContinue() {
  BlocksManager* model = BlocksManager::getInstance();
  const int loseState = model->getLoseState();
  // Without a pending loss there is nothing to undo. The state is cleared further down, so a
  // second call stops here; the copy taken above still serves the goal choice.
  if (loseState < 1) return;
  AudioManager* audio = AudioManager::getInstance();
  audio->playBGM("bgm/puzzle.mp3", true);
  audio->playSE("se/puzzle_restart.mp3", 1);
  if (auto* rabbit = getChildByTag<Rabit*>(kTagRabit)) rabbit->stay();
  rivalWaitTime = 10.0f;
  model->setLoseState(0);

  FrameManager* level = FrameManager::getInstance();
  // Kinds 0 to 8 count as colour goals; a negative kind is a goal that is not set.
  auto colour = [level](int goal) {
    const int kind = level->getVConditionsColor(goal);
    return kind >= 0 && kind <= 8;
  };
  // The first colour goal wins, then the second; -1 means neither is one.
  int goal = colour(0) ? 0 : colour(1) ? 1 : -1;
  // Without a colour goal the rival that won would win again at once, on a
  // continue already paid for: its first goal gives back the same share.
  if (goal < 0 && loseState == 1 && level->getVConditionsColor(0) >= 0) goal = 0;
  if (goal >= 0) {
    const int n = level->getVConditionsNum(goal);
    int v = std::min(goalCountE[goal], n);
    // Takes back a third of the goal, but at least 6, and never goes below zero. At 30 of 30 the
    // count falls to 20; at 12 of 12 a third is only 4, so 6 go and 6 remain; at 5 of 5 it falls
    // to 0.
    v = std::max(0, v - std::max(n / 3, 6));
    goalCountE[goal] = v;
  }
  // The gauges and the defeat display follow in every case.
  showConditions();
}

void Puzzle::stopPlay() {
  // Set first and read by showContinueWindow and the video callback, so a late call cannot reopen
  // the offer or continue a stage that is over.
  playStopped = true;
  // The scene's own update, callbacks and actions end here, including waits still pending. The
  // loop below does the same for the children.
  unscheduleUpdate();
  unscheduleAllCallbacks();
  stopAllActions();
  // The stage's touch lock would only stand in the way of what comes next.
  removeChildByTag(kTagLock);
  // Pieces, flying goal icons, projectiles and effects all call back into
  // the stage; windows, status headers and the characters carry on.
  for (engine::Node* child : getChildren()) {
    // These children are skipped with everything beneath them, so a closing window can finish its
    // animation.
    if (dynamic_cast<Modal*>(child) || dynamic_cast<Header*>(child) || dynamic_cast<CharaBase*>(child))
      continue;
    // Only stops things and removes no child, so the list being walked does not change underneath
    // the loop.
    stopSubtree(child);
  }
}

void Puzzle::showReStartWindow() {
  // The retry window deletes the board model: nothing of the stage may run
  // on after that.
  stopPlay();
  // The retry window needs at least 2 lives: with 2 it opens, with 1 or none the way leads home.
  if (DataManager::getInstance()->getLifeNum() < 2) {
    HomeRoute::go(true);
    return;
  }
  AudioManager::getInstance()->playBGM("bgm/puzzle_retry.mp3", false);
  Booster* retry = Booster::create(stageNumber);
  if (!retry) return;
  addChild(retry, kTagWindow, kTagWindow);
  retry->createWindow(true);
}
