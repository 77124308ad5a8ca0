/*
 * Builds, runs and closes a modal window. The modal itself is the backdrop and touch barrier,
 * while childLayer carries what the player sees, so the window can be scaled or replaced without
 * disturbing the barrier. Later steps find the frame by its name "win" and place themselves from
 * its position and size, which is why createWindow has to come before them. The outside tap and
 * the close button both end in close(), where closeOkFlg lets only the first call through.
 */
#include "ui/Modal.h"

#include <utility>

#include "core/AudioManager.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

namespace {

const char* const kClickSound = "se/click.mp3";
const Color3B kDark(94, 75, 63);
const Color3B kLight(255, 250, 240);

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

void click() { AudioManager::getInstance()->playSE(kClickSound, 1, false); }

}  // namespace

Modal* Modal::create() { return createRef<Modal>(); }

Modal::~Modal() {
  // A modal released without ever leaving a stage still holds its listeners.
  removeGrayListeners();
}

bool Modal::init() {
  if (!initWithColor(Color4B(0, 0, 0, 200))) return false;

  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  listener->onTouchEnded = [this](Touch* touch, Event*) { onTapEnded(touch->getLocation()); };
  dispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

  childLayer = Layer::create();
  addChild(childLayer.get());
  childLayer->setScale(0.5f);
  // The pop-in lasts 0.15 s: from half size to 1.1 in 0.05 s, then back to 1.0 in 0.1 s.
  childLayer->runAction(Sequence::create(ScaleTo::create(0.05f, 1.1f), ScaleTo::create(0.1f, 1.0f)));

  // Older modals hide their backdrops before this one starts listening.
  dispatcher()->dispatchCustomEvent("modal_gray_off");
  grayOffListener =
      dispatcher()->addCustomEventListener("modal_gray_off", [this](EventCustom*) { setOpacity(0); });
  grayOnListener =
      dispatcher()->addCustomEventListener("modal_gray_on", [this](EventCustom*) { setOpacity(200); });

  setName("modal_layer");
  return true;
}

// The two custom listeners capture this and are not bound to the node, so they have to be removed
// by hand before the modal dies. Both onExit and the destructor call this; clearing the pointers
// makes the second call do nothing.
void Modal::removeGrayListeners() {
  if (!grayOffListener && !grayOnListener) return;
  if (Director* d = Director::peekInstance()) {
    d->getEventDispatcher()->removeEventListener(grayOffListener);
    d->getEventDispatcher()->removeEventListener(grayOnListener);
  }
  grayOffListener = nullptr;
  grayOnListener = nullptr;
}

void Modal::onExit() {
  // Its own listeners go first, so the event sent next reaches only the other modals and doesn't
  // restore the backdrop of the one leaving.
  removeGrayListeners();
  dispatcher()->dispatchCustomEvent("modal_gray_on");
  LayerColor::onExit();
}

void Modal::onTapEnded(const Vec2& location) {
  if (!closeOkFlg || !tapClose) return;
  Node* win = childLayer->getChildByName("win");
  if (!win) return;
  // The frame's box is in the child layer's space; during the pop-in that
  // layer is scaled, so the touch is taken into it first.
  if (!win->getBoundingBox().containsPoint(childLayer->convertToNodeSpace(location))) close(true);
}

// The frame, title, buttons and close menu go with the old layer, so createWindow must run again
// before setTitle or the bottom buttons. The close callback and the tapClose setting belong to the
// modal and survive.
void Modal::initLayer() {
  if (!closeOkFlg) return;
  childLayer->removeFromParent();
  childLayer = Layer::create();
  addChild(childLayer.get());
}

void Modal::setCloseCallback(std::function<void()> callback) { closeCallback = std::move(callback); }

void Modal::close(bool callCallback) {
  if (!closeOkFlg) return;
  if (closeSE) click();
  // Cleared before the callback runs, so a callback that calls close() again returns at once, and
  // initLayer can't swap the child layer that is animated below.
  closeOkFlg = false;
  // The callback may remove this window or open another: keep it alive.
  RefPtr<Modal> keep(this);
  if (callCallback && closeCallback) {
    // Runs from a copy, because the callback may itself call setCloseCallback and replace the
    // stored function while it is executing.
    std::function<void()> callback = closeCallback;
    callback();
  }
  // The window first flattens to half height, then narrows to half width, and its layer is gone
  // after 0.1 s. The modal stays until 0.3 s, so touches remain blocked for a moment after the
  // window has vanished.
  childLayer->runAction(Sequence::create(ScaleTo::create(0.05f, 1.0f, 0.5f),
                                         ScaleTo::create(0.05f, 0.5f, 0.5f), RemoveSelf::create()));
  runAction(Sequence::create(DelayTime::create(0.3f), RemoveSelf::create()));
}

void Modal::createWindow(const Size& size, bool closeButton) {
  createWindow(size, Utils::visibleCentre(), closeButton, true, true);
}

void Modal::createWindow(const Size& size, const Vec2& position, bool closeButton, bool popCloseButton,
                         bool clickSound) {
  if (clickSound) click();

  // The inner 90 by 90 area of the image stretches to fit the size, while the corners keep their
  // shape. If the frame is missing, the close button is still added below, but an outside tap no
  // longer closes the window, as there is no "win" to test against.
  if (auto* win = Scale9Sprite::createWithSpriteFrameName("window_waku.png", Rect(90, 90, 90, 90))) {
    win->setPosition(position);
    childLayer->addChild(win);
    win->setName("win");
    win->setContentSize(size);
  } else {
    log("modal: frame window_waku.png missing");
  }

  if (!closeButton) {
    // Overrides an earlier setTapClose(true), so a caller wanting outside taps without a button
    // must set it after this call. Building a window with a close button later does not turn it
    // back on.
    tapClose = false;
    return;
  }
  Sprite* image = Sprite::createWithSpriteFrameName("window_x.png");
  if (!image) {
    log("modal: close button window_x.png missing");
    return;
  }
  auto* item = MenuItemSprite::create(image, image, [this](Ref*) { close(true); });
  // The button's centre lies 50 in from the top right corner: for a 550 by 800 window, 225 right
  // of and 350 above the centre.
  item->setPosition(position.x + size.width / 2 - 50, position.y + size.height / 2 - 50);
  if (popCloseButton) {
    item->setScale(0.1f);
    // The 0.2 s wait lets the window's own 0.15 s pop-in finish first.
    item->runAction(
        Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f)));
  }
  Menu* menu = Menu::create(item);
  // With the menu at the origin, the item's position is in the child layer's coordinates, like the
  // frame's.
  menu->setPosition(Vec2::ZERO);
  childLayer->addChild(menu, kCloseMenuTag, kCloseMenuTag);
}

void Modal::setTitle(const std::string& text) {
  Node* win = childLayer->getChildByName("win");
  if (!win) return;
  const float x = win->getPositionX();
  const float top = win->getPositionY() + win->getContentSize().height / 2;
  Label* title = TranslateManager::getInstance()->getLabel(text, 30, kDark, "");
  title->setPosition(x, top - 65);
  childLayer->addChild(title);
  if (Sprite* line = Sprite::createWithSpriteFrameName("window_line.png")) {
    line->setPosition(x, top - 100);
    childLayer->addChild(line);
  }
}

// Shared by the left and right buttons. The button doesn't close the window by itself; a callback
// that should do so has to call close().
void Modal::addBottomButton(const std::string& frame, const std::string& text, std::function<void()> callback,
                            bool right) {
  Node* win = childLayer->getChildByName("win");
  if (!win) return;
  auto* button = ui::Button::create(frame, "", frame, ui::Widget::TextureResType::PLIST);
  WeakRef<ui::Button> weak(button);
  button->addTouchEventListener(
      [weak, callback = std::move(callback)](Ref*, ui::Widget::TouchEventType type) {
        if (type != ui::Widget::TouchEventType::ENDED) return;
        ui::Button* b = weak.get();
        if (!b) return;
        // Disabled before the callback runs, so a second tap within the next second can't run it
        // again.
        b->setEnabled(false);
        b->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([weak] {
                                        if (ui::Button* again = weak.get()) again->setEnabled(true);
                                      })));
        click();
        if (callback) {
          // Copied: the callback may remove the button, and this handler with it.
          std::function<void()> run = callback;
          run();
        }
      });
  const Size& w = win->getContentSize();
  const float bottom = win->getPositionY() - w.height / 2;
  if (right) {
    button->setAnchorPoint(Vec2(1, 0.5f));
    // Anchored by its outer edge, the button reaches 4 beyond the frame and extends inward: for a
    // 580 wide window the edge is 294 from the centre.
    button->setPosition(win->getPositionX() + w.width / 2 + 4, bottom + 40);
    // centeringRButton looks the button up by this name, so the two must match.
    button->setName("rbutton");
  } else {
    button->setAnchorPoint(Vec2(0, 0.5f));
    button->setPosition(win->getPositionX() - w.width / 2 - 4, bottom + 40);
  }
  childLayer->addChild(button);
  Label* label = TranslateManager::getInstance()->getLabel(text, 30, kLight, "");
  label->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
  button->addChild(label);
}

void Modal::setRButton(const std::string& text, std::function<void()> callback) {
  addBottomButton("window_button_0.png", text, std::move(callback), true);
}

void Modal::setLButton(const std::string& text, std::function<void()> callback) {
  addBottomButton("window_button_1.png", text, std::move(callback), false);
}

void Modal::centeringRButton() {
  Node* button = childLayer->getChildByName("rbutton");
  Node* win = childLayer->getChildByName("win");
  if (!button || !win) return;
  // The anchor set for the right edge has to be reset too, or the button's right end would land on
  // the centre line. A left button stays where it is.
  button->setAnchorPoint(Vec2(0.5f, 0.5f));
  button->setPosition(win->getPositionX(), win->getPositionY() - win->getContentSize().height / 2 + 40);
}

// Affects the button alone: while it is hidden, an outside tap still closes the window unless
// tapClose is off.
void Modal::setVisibleCloseBtn(bool visible) {
  if (Node* menu = childLayer->getChildByTag(kCloseMenuTag)) menu->setVisible(visible);
}
