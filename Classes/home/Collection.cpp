/*
 * Shows the collection window with two tabs, costumes and rivals, each made of a figure window and
 * a scrolling strip of entries. Content is rebuilt rather than updated: a tap on a tab, an entry
 * or the wear button records what must survive in selectedIndex, scrollPosition or newlyOpened,
 * then createWindow or createSubWindow empties the layer and fills it again. As this removes
 * tapped buttons during their own handlers, those handlers hold strong references meanwhile.
 * Purchases go through the data store, and the home scene learns of changes through HomeHost and
 * custom events.
 */
#include "home/Collection.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "characters/Enemy.h"
#include "characters/Rabit.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "home/HomeHost.h"
#include "ui/Header.h"

using namespace engine;

namespace {

const Color3B kDark(94, 75, 63);
const Color3B kLight(255, 250, 240);
const int kHomeWindowTag = 8356;

struct Screen {
  Vec2 origin;
  Size size;
  float cx;
  float cy;
};

Screen screen() {
  Director* d = Director::getInstance();
  Screen s{d->getVisibleOrigin(), d->getVisibleSize(), 0, 0};
  s.cx = s.origin.x + s.size.width / 2;
  s.cy = s.origin.y + s.size.height / 2;
  return s;
}

// Patterns are literals of this file that take exactly one int: "main_collection_usa_%02d.png"
// with 3 gives main_collection_usa_03.png. Text beyond 47 characters would be cut.
std::string numbered(const char* pattern, int n) {
  char text[48];
  std::snprintf(text, sizeof text, pattern, n);
  return text;
}

void dispatch(const char* name) { Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name); }

// Disabled now, enabled again `seconds` later.
void holdOff(ui::Button* button, float seconds) {
  button->setEnabled(false);
  // The button owns the action and the action owns this callback, so a strong reference here would
  // make the button hold itself.
  WeakRef<ui::Button> weak(button);
  button->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([weak] {
                                       if (ui::Button* again = weak.get()) again->setEnabled(true);
                                     })));
}

// Drops in from 1.2 times its size.
void popIn(Node* node) {
  node->setScale(1.2f);
  node->runAction(ScaleTo::create(0.2f, 1.0f));
}

// The tapped entry of a strip: a little jump from `from` back to `to`.
void pulse(Node* node, float from, float to) {
  // `to` has to be the resting scale of the node, because the action leaves it there: 1.0 for
  // figures, 0.4 for the still previews.
  node->setScale(from);
  node->runAction(ScaleTo::create(0.1f, to));
}

}  // namespace

Collection* Collection::create() {
  Collection* window = createRef<Collection>();
  if (!window) return nullptr;
  window->setName(kName);
  window->setChangeBtn(true);
  return window;
}

Collection* Collection::open(Node* home, int costume) {
  if (!home) return nullptr;
  Collection* window = create();
  if (!window) return nullptr;
  // The window joins the home node before its content is built, since wear, the share button and
  // the header star all reach the home scene through getParent.
  home->addChild(window, kTag, kTag);
  window->createWindow(costume);
  return window;
}

void Collection::onEnter() {
  Modal::onEnter();
  // A global z-order above 0 is drawn after the nodes at 0 wherever they sit in the tree, so the
  // star counter stays visible over this window.
  raiseHeaderStar(1);
}

void Collection::onExit() {
  Modal::onExit();
  // This relies on the parent still being set during onExit, as the header is found through it.
  raiseHeaderStar(0);
}

void Collection::raiseHeaderStar(float z) {
  Node* home = getParent();
  Node* header = home ? home->getChildByTag(Header::kTag) : nullptr;
  Node* star = header ? header->getChildByName("headerStar") : nullptr;
  // Any link of the chain may be missing, such as a parent without a header; then nothing is
  // raised or lowered.
  if (!star) return;
  star->setGlobalZOrder(z);
  if (Node* label = star->getChildByName("label")) label->setGlobalZOrder(z);
}

// ---------------------------------------------------------------------------
// Tabs

void Collection::setChangeBtn(bool costumeTab) {
  // The old pair goes first, so the method can be called again at each tab change without doubling
  // the buttons.
  removeChildByName(kCostumeTabName);
  removeChildByName(kRivalTabName);
  const Screen s = screen();
  struct Tab {
    const char* frame;
    const char* name;
    float dy;
    bool costumes;
  };
  for (const Tab& tab : {Tab{"main_collection_usa.png", kCostumeTabName, 350, true},
                         Tab{"main_collection_sub.png", kRivalTabName, 230, false}}) {
    auto* button = ui::Button::create(tab.frame, "", "", ui::Widget::TextureResType::PLIST);
    button->setPosition(Vec2(s.origin.x + 70, s.cy + tab.dy));
    button->setName(tab.name);
    // Only the tab not shown is faded, to 100 of 255. Both stay tappable, and a tap on the active
    // one rebuilds it from its starting state.
    if (tab.costumes != costumeTab) button->setOpacity(100);
    WeakRef<Collection> self(this);
    const bool costumes = tab.costumes;
    button->addTouchEventListener([self, costumes](Ref* sender, ui::Widget::TouchEventType type) {
      if (type != ui::Widget::TouchEventType::ENDED) return;
      Collection* window = self.get();
      auto* tapped = dynamic_cast<ui::Button*>(sender);
      // Tested before anything is changed: the rebuild methods return at once on the same flag,
      // and the resets below would then stand without a rebuild.
      if (!window || !tapped || !window->getCloseOkFlg()) return;
      // Rebuilding the tabs removes this button while its handler runs.
      RefPtr<ui::Button> keep(tapped);
      RefPtr<Collection> keepWindow(window);
      tapped->setEnabled(false);
      // A tab starts with its strip at the beginning and no entry marked, since -1 equals no index
      // in the strip loops.
      window->selectedIndex = -1;
      window->scrollPosition = Vec2::ZERO;
      if (costumes) {
        window->createWindow(DataManager::getInstance()->getCurrentRabit());
      } else {
        window->createSubWindow(0);
      }
      window->setChangeBtn(costumes);
    });
    addChild(button);
  }
}

// ---------------------------------------------------------------------------
// Costume tab

void Collection::createWindow(int costume) {
  if (!getCloseOkFlg()) return;
  initLayer();
  const Screen s = screen();
  // Fetched after initLayer, so that it is the layer belonging to this build.
  Node* layer = getChildLayer();
  DataManager* store = DataManager::getInstance();
  TranslateManager* tm = TranslateManager::getInstance();

  // newlyOpened is set by wear just before it calls this method after a purchase. It chooses the
  // sound here and the burst further down.
  if (newlyOpened) AudioManager::getInstance()->playSE("se/collection_star.mp3", 1, false);
  // This is the overload that takes a size and draws the window frame, not a call of this method
  // to itself.
  createWindow(Size(580, 250), Vec2(s.cx, s.cy - 150), true, false, !newlyOpened);
  addShareButton(Vec2(s.cx - 240, s.cy - 70));

  // Stays null for the costume being worn, which needs no button; the code below tests it before
  // adding a caption, a lock or a price.
  ui::Button* wearButton = nullptr;
  if (costume != store->getCurrentRabit()) {
    wearButton = ui::Button::create("window_button_0.png", "", "window_button_2.png",
                                    ui::Widget::TextureResType::PLIST);
    wearButton->setPosition(Vec2(s.cx, s.cy - 235));
    wearButton->setName(kWearName);
    WeakRef<Collection> self(this);
    wearButton->addTouchEventListener([self, costume](Ref* sender, ui::Widget::TouchEventType type) {
      if (type != ui::Widget::TouchEventType::ENDED) return;
      Collection* window = self.get();
      auto* tapped = dynamic_cast<ui::Button*>(sender);
      if (window && tapped) window->wear(tapped, costume);
    });
    // Above the background, which reaches down into the window.
    layer->addChild(wearButton, 1);
  }

  Sprite* background = Sprite::createWithSpriteFrameName("main_collection_bg.png");
  if (background) {
    background->setPosition(s.cx, s.cy + 100);
    background->setName(kBackgroundName);
    layer->addChild(background);
  }

  std::string name = tm->getString(numbered("rabit_%d", costume));
  // There are three cases. An owned costume shows the animated figure and a caption on the button.
  // One that is not owned shows a still picture, and its button carries either a lock and is
  // switched off, or a star with the price.
  if (store->isOpenRabit(costume)) {
    if (Rabit* rabbit = Rabit::create(costume, 0.5f)) {
      rabbit->setPosition(s.cx, s.cy - 50);
      rabbit->setName(kFigureName);
      rabbit->setBtn(false);
      layer->addChild(rabbit);
      popIn(rabbit);
    }
    if (newlyOpened) {
      // Cleared only after the sound and the window frame have read it, so one purchase celebrates
      // once and the next rebuild is a plain one.
      newlyOpened = false;
      if (auto* burst = ParticleSystemQuad::create("particles/particle_gacha.plist")) {
        burst->setName("effect");
        burst->setPosition(s.cx, s.cy + 100);
        burst->setAutoRemoveOnFinish(true);
        burst->resetSystem();
        layer->addChild(burst);
      }
    }
    if (background) addSparkle(background);
    if (wearButton) {
      Label* caption = tm->getTLabel("change_clothes", 30, kLight, "");
      caption->setPosition(wearButton->getContentSize().width / 2, wearButton->getContentSize().height / 2);
      wearButton->addChild(caption);
    }
  } else {
    if (Sprite* preview =
            Sprite::createWithSpriteFrameName(numbered("main_collection_usa_%02d.png", costume))) {
      preview->setScale(0.8f);
      preview->setPosition(s.cx, s.cy + 64);
      preview->setName(kFigureName);
      layer->addChild(preview);
    }
    if (wearButton) {
      const Size& size = wearButton->getContentSize();
      if (store->isLockRabit(costume)) {
        // The title label is made after these branches, so that a locked costume can have its name
        // replaced here.
        name = kLockedName;
        wearButton->setEnabled(false);
        if (Sprite* lock = Sprite::createWithSpriteFrameName("window_button_lock.png")) {
          lock->setPosition(size.width / 2, size.height / 2);
          lock->setName("lock");
          wearButton->addChild(lock);
        }
      } else {
        if (Sprite* star = Sprite::createWithSpriteFrameName("main_story_i_star.png")) {
          // Children are placed from the button's lower left corner, so half its size is the
          // middle; the star goes 20 to the left of it and the price 20 to the right.
          star->setPosition(size.width / 2 - 20, size.height / 2);
          star->setName("star");
          wearButton->addChild(star);
        }
        Label* price = tm->getLabel(std::to_string(kCostumePrice), 30, kDark, "");
        price->setPosition(size.width / 2 + 20, size.height / 2);
        wearButton->addChild(price);
      }
    }
  }

  Label* title = tm->getLabel(name, 40, kDark, "");
  title->setPosition(s.cx, s.cy - 155);
  title->setName(kTitleName);
  layer->addChild(title);

  // The strip sits in the same layer as the rest, so each rebuild has to add it again.
  showScrollView();
}

// What a tap does depends on the costume. An owned one is put on and the window closes; a locked
// one changes nothing; any other is bought if the stars suffice, and the window is rebuilt. Buying
// does not put the costume on: that takes a second tap, on the new button.
void Collection::wear(ui::Button* button, int costume) {
  if (!getCloseOkFlg()) return;
  // The rebuild below removes the button while its handler runs.
  RefPtr<ui::Button> keep(button);
  RefPtr<Collection> keepWindow(this);
  button->setEnabled(false);
  DataManager* store = DataManager::getInstance();
  Node* home = getParent();

  if (store->isOpenRabit(costume)) {
    store->setCurrentRabit(costume);
    if (auto* host = dynamic_cast<HomeHost*>(home)) host->showRabit();
    if (auto* tent = home ? home->getChildByTag<Modal*>(kHomeWindowTag) : nullptr) tent->close(true);
    close(true);
    return;
  }
  // createWindow already switches the button off for a locked costume; this test keeps the
  // purchase below closed to a call that gets here all the same.
  if (store->isLockRabit(costume)) return;

  // A balance equal to the price is enough. The stars are taken and the costume opened before the
  // home scene and the "show_star" listeners are told, so they read the finished state.
  if (store->getStar() >= kCostumePrice) {
    store->subStar(kCostumePrice);
    store->setOpenRabit(costume, true);
    if (auto* host = dynamic_cast<HomeHost*>(home)) host->showTentBtn();
    dispatch("show_star");
    newlyOpened = true;
  } else {
    dispatch("error_star");
  }
  // Runs after a refused purchase as well: the rebuild brings a fresh, enabled button in place of
  // the one switched off above.
  createWindow(costume);
}

// ---------------------------------------------------------------------------
// Rival tab

void Collection::createSubWindow(int rival) {
  if (!getCloseOkFlg()) return;
  initLayer();
  const Screen s = screen();
  Node* layer = getChildLayer();
  TranslateManager* tm = TranslateManager::getInstance();

  // The steps follow the costume tab, but there is no wear button and newlyOpened is neither read
  // nor changed.
  createWindow(Size(580, 250), Vec2(s.cx, s.cy - 150), true, false, true);
  addShareButton(Vec2(s.cx - 240, s.cy - 70));

  Sprite* background = Sprite::createWithSpriteFrameName("main_collection_bg.png");
  if (background) {
    background->setPosition(s.cx, s.cy + 100);
    background->setName(kBackgroundName);
    layer->addChild(background);
  }
  if (Enemy* figure = Enemy::create(rival, 0.5f)) {
    figure->setPosition(s.cx - 3, s.cy - 50);
    figure->setName(kFigureName);
    figure->setBtn(false);
    layer->addChild(figure);
    popIn(figure);
  }
  if (background) addSparkle(background);

  // One index picks the figure and both texts: rival 3 uses the keys "sub_3" and "sub_txt_3".
  Label* title = tm->getTLabel(numbered("sub_%d", rival), 40, kDark, "");
  title->setPosition(s.cx, s.cy - 150);
  title->setName(kTitleName);
  layer->addChild(title);
  Label* text = tm->getTLabel(numbered("sub_txt_%d", rival), 30, kDark, "");
  text->setPosition(s.cx, s.cy - 200);
  text->setName("text");
  layer->addChild(text);

  showSubScrollView();
}

// ---------------------------------------------------------------------------
// Strips

ui::ScrollView* Collection::addStrip(float height, float bandHeight, float innerWidth) {
  const Screen s = screen();
  Node* layer = getChildLayer();
  auto* list = ui::ScrollView::create();
  list->setDirection(ui::ScrollView::Direction::HORIZONTAL);
  list->setContentSize(Size(s.size.width, height));
  list->setBounceEnabled(true);
  list->setScrollBarEnabled(false);
  list->setAnchorPoint(Vec2(0.5f, 0.5f));
  list->setPosition(Vec2(s.cx, s.cy - 450));
  // The tag is also the z-order, here and for the band and the arrows, so a new tag value changes
  // the drawing order too.
  layer->addChild(list, kListTag, kListTag);
  // The inner width is never less than the screen: on a screen 640 wide a request for 390 becomes
  // 640, and the content still fills the view.
  list->setInnerContainerSize(Size(std::max(s.size.width, innerWidth), height));
  // Set after the inner size, which bounds it. This puts the strip back where the player had
  // scrolled it when a tap on an entry rebuilds the window.
  list->setInnerContainerPosition(scrollPosition);

  if (Texture2D* stripe = TextureCache::getInstance().addImage("images/window_stripe.png")) {
    stripe->setTexParameters({true, true});
    if (Sprite* band = Sprite::createWithTexture(stripe, Rect(0, 0, s.size.width, bandHeight))) {
      band->setPosition(list->getPosition());
      layer->addChild(band, kStripTag, kStripTag);
    }
  } else {
    log("collection: images/window_stripe.png missing");
  }
  return list;
}

void Collection::addEntryButton(ui::ScrollView* list, float x, int index, bool costumes) {
  // An invisible button serves as the touch area of an entry. Its picture only gives it a size,
  // which is why rivals use the same costume frame; the figure drawn beneath is what the player
  // sees.
  auto* button = ui::Button::create("main_collection_usa_00.png", "", "", ui::Widget::TextureResType::PLIST);
  button->setScale(0.4f);
  button->setOpacity(0);
  button->setAnchorPoint(Vec2(0.5f, 0));
  button->setPosition(Vec2(x, 0));
  button->setName(numbered("entry_%d", index));
  WeakRef<Collection> self(this);
  button->addTouchEventListener([self, index, costumes](Ref* sender, ui::Widget::TouchEventType type) {
    if (type != ui::Widget::TouchEventType::ENDED) return;
    Collection* window = self.get();
    auto* tapped = dynamic_cast<ui::Button*>(sender);
    if (!window || !tapped || !window->getCloseOkFlg()) return;
    RefPtr<ui::Button> keep(tapped);
    RefPtr<Collection> keepWindow(window);
    holdOff(tapped, 0.1f);
    window->selectedIndex = index;
    // Read before the rebuild, which discards this strip and starts the new one from
    // scrollPosition.
    if (auto* strip = window->getChildLayer()->getChildByTag<ui::ScrollView*>(kListTag))
      window->scrollPosition = strip->getInnerContainerPosition();
    if (costumes)
      window->createWindow(index);
    else
      window->createSubWindow(index);
  });
  list->addChild(button);
}

void Collection::showScrollView() {
  // The inner width is a fixed number and has to grow with kCostumeCount: entry i stands at 100 +
  // 120 * i, so 2760 takes centres up to i = 22, at 2740.
  ui::ScrollView* list = addStrip(170, 170, 2760);
  DataManager* store = DataManager::getInstance();
  for (int i = 0; i < kCostumeCount; ++i) {
    const float x = 100 + 120.0f * static_cast<float>(i);
    if (store->isOpenRabit(i)) {
      if (Rabit* rabbit = Rabit::create(i, 0.25f)) {
        rabbit->setPosition(x, 30);
        rabbit->setName(numbered("rabit_%d", i));
        list->addChild(rabbit);
        if (i == selectedIndex) pulse(rabbit, 1.1f, 1.0f);
      }
    } else if (Sprite* preview =
                   Sprite::createWithSpriteFrameName(numbered("main_collection_usa_%02d.png", i))) {
      preview->setScale(0.4f);
      preview->setAnchorPoint(Vec2(0.5f, 0));
      preview->setPosition(x, 0);
      preview->setName(numbered("preview_%d", i));
      list->addChild(preview);
      if (i == selectedIndex) pulse(preview, 0.45f, 0.4f);
    }
    // Added after the figure so that it lies on top and gets the touch. It is added even when no
    // figure could be made, so each index keeps its place and stays tappable.
    addEntryButton(list, x, i, true);
  }
}

void Collection::showSubScrollView() {
  const int met = DataManager::getEnemyNum(DataManager::getInstance()->getClearLevel());
  // The loop below includes `met` itself, so the strip holds met + 1 rivals and the width leaves
  // room for one more. With met = 3 there are rivals 0 to 3, the last at x = 490, in a width of
  // 650.
  ui::ScrollView* list = addStrip(280, 160, static_cast<float>(met + 2) * 130);
  for (int i = 0; i <= met; ++i) {
    const float x = 100 + 130.0f * static_cast<float>(i);
    if (Enemy* rival = Enemy::create(i, 0.25f)) {
      rival->setPosition(x, 80);
      rival->setName(numbered("sub_%d", i));
      list->addChild(rival);
      if (i == selectedIndex) pulse(rival, 1.1f, 1.0f);
    }
    addEntryButton(list, x, i, false);
  }

  const Screen s = screen();
  WeakRef<ui::ScrollView> weakList(list);
  struct Arrow {
    float x;
    bool right;
    int tag;
  };
  for (const Arrow& arrow : {Arrow{s.origin.x + 30, false, kLeftArrowTag},
                             Arrow{s.origin.x + s.size.width - 30, true, kRightArrowTag}}) {
    Sprite* image = Sprite::createWithSpriteFrameName("main_collection_y.png");
    if (!image) continue;
    // One picture serves both sides, mirrored for the right.
    image->setFlippedX(arrow.right);
    const bool right = arrow.right;
    auto* item = MenuItemSprite::create(image, image, [weakList, right](Ref*) {
      AudioManager::getInstance()->playSE("se/puzzle_move.mp3", 1, false);
      // The arrows move only the view. scrollPosition is left alone until an entry is tapped,
      // which reads the position the strip has by then.
      ui::ScrollView* strip = weakList.get();
      if (!strip) return;
      if (right)
        strip->jumpToRight();
      else
        strip->jumpToLeft();
    });
    item->setPosition(arrow.x, list->getPositionY());
    Menu* menu = Menu::create(item);
    menu->setPosition(Vec2::ZERO);
    getChildLayer()->addChild(menu, arrow.tag, arrow.tag);
  }
}

// ---------------------------------------------------------------------------
// Share button and sparkle

void Collection::addShareButton(const Vec2& at) {
  auto* share =
      ui::Button::create("main_collection_share_android.png", "", "", ui::Widget::TextureResType::PLIST);
  share->setPosition(at);
  share->setName(kShareName);
  WeakRef<Collection> self(this);
  share->addTouchEventListener([self](Ref* sender, ui::Widget::TouchEventType type) {
    if (type != ui::Widget::TouchEventType::ENDED) return;
    Collection* window = self.get();
    auto* tapped = dynamic_cast<ui::Button*>(sender);
    if (!window || !tapped) return;
    // Further taps within 1 s do nothing, so a quick double tap asks for one screenshot.
    holdOff(tapped, 1.0f);
    if (auto* host = dynamic_cast<HomeHost*>(window->getParent())) host->screenShot();
  });
  // Above the background, which reaches down into the window.
  getChildLayer()->addChild(share, 1);
}

void Collection::addSparkle(Node* background) {
  Sprite* spark = Sprite::createWithSpriteFrameName("effect.png");
  if (!spark) return;
  // The box is in the coordinates of the layer, where the spark is placed as well. It is copied
  // into the lambda, so no pointer to the background is kept and later moves of it are not
  // followed.
  const Rect box = background->getBoundingBox();
  auto randomPoint = [box] {
    // Whole steps from the left edge: a box 400 wide that starts at x = 120 gives 120 to 519. The
    // bound is at least 1, so a box narrower than that gives its left edge.
    const auto w = static_cast<uint32_t>(std::max(1, static_cast<int>(box.size.width)));
    const auto h = static_cast<uint32_t>(std::max(1, static_cast<int>(box.size.height)));
    return Vec2(box.getMidX() - box.size.width / 2 + static_cast<float>(engine::arc4random_uniform(w)),
                box.getMidY() - box.size.height / 2 + static_cast<float>(engine::arc4random_uniform(h)));
  };
  spark->setPosition(randomPoint());
  spark->setName("sparkle");
  getChildLayer()->addChild(spark);
  WeakRef<Sprite> weak(spark);
  // The spark shrinks to 0.2 in half a second, moves while it is smallest, and the scale of zero
  // length sets it to 0.7 for the next round. Only the first round starts from full size.
  spark->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 0.2f),
                                                          CallFunc::create([weak, randomPoint] {
                                                            // The spark runs this action itself, so the callback
                                                            // holds it weakly, as a strong reference would keep
                                                            // it alive after its layer is gone.
                                                            if (Sprite* s = weak.get())
                                                              s->setPosition(randomPoint());
                                                          }),
                                                          ScaleTo::create(0, 0.7f))));
}
