/*
 * Follows one touch from press to release and turns it into a single item activation.
 * installListener routes the four touch phases to the handlers, which share state_, selectedItem_
 * and takenByScroll_. itemForTouch decides what is under the finger at each step. An enclosing
 * scroll view is told of every phase of a claimed touch and can take it over on a move, after
 * which the item can no longer activate.
 */
#include "engine/ui/Menu.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Touch.h"
#include "engine/ui/Widget.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  auto* menu = new (std::nothrow) Menu();
  if (menu && menu->initWithArray(items)) {
    menu->autorelease();
    return menu;
  }
  delete menu;
  return nullptr;
}

Menu::~Menu() { ui::dropTouchListener(listener_); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ZERO);
  setPosition(Vec2::ZERO);
  // Nulls use up no z value, and later items get a higher one, so they win the hit test where
  // items overlap.
  int z = 0;
  for (MenuItem* item : items) {
    if (item) addChild(item, z++);
  }
  return true;
}

void Menu::onEnter() {
  Node::onEnter();
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  // Entering the stage again keeps a listener the dispatcher still has, and installs a new one
  // otherwise.
  if (!listener_ || !dispatcher->isRegistered(listener_)) installListener();
}

void Menu::onExit() {
  // Leaving the stage in mid-press ends the press here, so the item loses its pressed look and
  // state_ does not stay at TrackingTouch, which would refuse every later touch.
  if (MenuItem* item = selectedItem_.get()) item->unselected();
  selectedItem_ = nullptr;
  state_ = State::Waiting;
  Node::onExit();
}

void Menu::installListener() {
  ui::dropTouchListener(listener_);
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  listener_ = EventListenerTouchOneByOne::create();
  listener_->retain();
  listener_->setSwallowTouches(true);
  // Each handler keeps the menu alive: an item's callback may remove it.
  listener_->onTouchBegan = [this](Touch* t, Event* e) {
    RefPtr<Menu> keep(this);
    return onTouchBegan(t, e);
  };
  listener_->onTouchMoved = [this](Touch* t, Event* e) {
    RefPtr<Menu> keep(this);
    onTouchMoved(t, e);
  };
  listener_->onTouchEnded = [this](Touch* t, Event* e) {
    RefPtr<Menu> keep(this);
    onTouchEnded(t, e);
  };
  listener_->onTouchCancelled = [this](Touch* t, Event* e) {
    RefPtr<Menu> keep(this);
    onTouchCancelled(t, e);
  };
  dispatcher->addEventListenerWithSceneGraphPriority(listener_, this);
}

MenuItem* Menu::itemForTouch(const Vec2& worldPoint) const {
  const auto& children = getChildren();
  // Topmost first: children are kept in drawing order.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    // A disabled or hidden item is passed over rather than blocking, so an enabled item beneath it
    // can still be hit.
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    if (ui::hitsContent(item, worldPoint) && ui::isInsideEnclosingClips(item, worldPoint)) return item;
  }
  return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event* event) {
  // The state_ test refuses a second finger while the first is still tracked.
  if (state_ != State::Waiting || !enabled_ || !ui::isShownInTree(this)) return false;
  MenuItem* item = itemForTouch(touch->getLocation());
  if (!item) return false;
  state_ = State::TrackingTouch;
  takenByScroll_ = false;
  selectedItem_ = item;
  item->selected();
  if (ui::TouchInterceptor* scroll = ui::findTouchInterceptor(this)) {
    scroll->interceptTouch(ui::TouchPhase::Began, touch);
  }
  return true;
}

void Menu::onTouchMoved(Touch* touch, Event* event) {
  ui::TouchInterceptor* scroll = ui::findTouchInterceptor(this);
  // The scroll view is asked before the takenByScroll_ test, so it keeps receiving moves after it
  // has taken the touch.
  bool taken = scroll && scroll->interceptTouch(ui::TouchPhase::Moved, touch);
  if (takenByScroll_) return;
  MenuItem* item = selectedItem_.get();
  if (taken) {
    takenByScroll_ = true;
    if (item) item->unselected();
    return;
  }
  if (!item) return;
  // Sliding off and back on selects the item again; another item lying on top at that point counts
  // as being off it.
  bool over = itemForTouch(touch->getLocation()) == item;
  if (over && !item->isSelected()) {
    item->selected();
  } else if (!over && item->isSelected()) {
    item->unselected();
  }
}

void Menu::onTouchEnded(Touch* touch, Event* event) {
  if (ui::TouchInterceptor* scroll = ui::findTouchInterceptor(this)) {
    scroll->interceptTouch(ui::TouchPhase::Ended, touch);
  }
  state_ = State::Waiting;
  // The strong reference is taken before the weak one is cleared, and holds the item through
  // unselected() and activate(). State is reset before the callback runs, so a callback that looks
  // at the menu finds no item pressed.
  RefPtr<MenuItem> item(selectedItem_.get());
  selectedItem_ = nullptr;
  if (!item || takenByScroll_) {
    takenByScroll_ = false;
    return;
  }
  item->unselected();
  if (itemForTouch(touch->getLocation()) == item.get()) {
    // The callback may remove the menu; `item` (and its parent chain up to
    // here) stays alive until it returns.
    RefPtr<Menu> keepAlive(this);
    item->activate();
  }
}

void Menu::onTouchCancelled(Touch* touch, Event* event) {
  if (ui::TouchInterceptor* scroll = ui::findTouchInterceptor(this)) {
    scroll->interceptTouch(ui::TouchPhase::Canceled, touch);
  }
  state_ = State::Waiting;
  takenByScroll_ = false;
  if (MenuItem* item = selectedItem_.get()) item->unselected();
  selectedItem_ = nullptr;
}

void Menu::alignItemsVertically(float padding) {
  // Starting at minus one padding cancels the extra gap the loop adds. Two items 20 high with
  // padding 5 give 45, so y starts at 22.5 and the centres land at 12.5 and -12.5.
  float height = -padding;
  for (Node* child : getChildren()) {
    height += child->getContentSize().height * child->getScaleY() + padding;
  }
  float y = height / 2;
  for (Node* child : getChildren()) {
    float h = child->getContentSize().height * child->getScaleY();
    child->setPosition(0, y - h / 2);
    y -= h + padding;
  }
}

void Menu::alignItemsHorizontally(float padding) {
  float width = -padding;
  for (Node* child : getChildren()) {
    width += child->getContentSize().width * child->getScaleX() + padding;
  }
  // Positions are item centres, which suits the middle anchor items are given. Widths 40 and 20
  // with padding 10 total 70, so x starts at -35 and the centres land at -15 and 25.
  float x = -width / 2;
  for (Node* child : getChildren()) {
    float w = child->getContentSize().width * child->getScaleX();
    child->setPosition(x + w / 2, 0);
    x += w + padding;
  }
}

}  // namespace engine
