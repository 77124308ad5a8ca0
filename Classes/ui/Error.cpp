/*
 * Shows one of two warnings in a modal window built at run time: a stretched frame with a heading,
 * a message chosen by the code, and a close button. The heading and message are children of the
 * frame, while the button's menu lies beside it in the child layer.
 */
#include "ui/Error.h"

#include "core/TranslateManager.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

Error* Error::create() { return createRef<Error>(); }

void Error::showWindow(Code code) {
  Director* d = Director::getInstance();
  const Vec2 centre =
      d->getVisibleOrigin() + Vec2(d->getVisibleSize().width / 2, d->getVisibleSize().height / 2);
  const Size size(700, 140);

  // The 34 by 34 area that starts at (30, 30) stretches, so the border around it keeps its shape
  // at 700 by 140.
  auto* window = Scale9Sprite::createWithSpriteFrameName("window_attention.png", Rect(30, 30, 34, 34));
  if (!window) {
    log("warning window: frame window_attention.png missing");
    return;
  }
  window->setContentSize(size);
  window->setPosition(centre);
  getChildLayer()->addChild(window);

  TranslateManager* tm = TranslateManager::getInstance();
  Label* heading = tm->getLabel("ERROR", 30, Color3B(94, 75, 63), "");
  heading->setColor(Color3B(254, 215, 0));
  heading->setAnchorPoint(Vec2(0, 0));
  heading->setPosition(10, 140);
  window->addChild(heading);

  Label* message = tm->getTLabel(code == DeviceTimeWarning ? "device_time_warning" : "network_warning", 20,
                                 Color3B(255, 250, 240), "");
  message->setMaxLineWidth(660);
  message->setPosition(size.width / 2, size.height / 2);
  window->addChild(message);

  Sprite* image = Sprite::createWithSpriteFrameName("window_error_x.png");
  if (!image) {
    log("warning window: close button window_error_x.png missing");
    return;
  }
  auto* item = MenuItemSprite::create(image, image, [this](Ref*) { close(true); });
  // Positions are in the child layer here, so the centre is added: the button lies 330 right of it
  // and 100 above, which is 30 over the top edge.
  item->setPosition(centre + Vec2(size.width / 2 - 20, size.height / 2 + 30));
  item->setScale(0.1f);
  item->runAction(
      Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f)));
  Menu* menu = Menu::create(item);
  menu->setPosition(Vec2::ZERO);
  getChildLayer()->addChild(menu, kCloseMenuTag, kCloseMenuTag);
}
