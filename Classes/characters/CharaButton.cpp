/*
 * Lays an invisible menu item over a character and passes its taps on to a callback, which may be
 * empty.
 */
#include "characters/CharaButton.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

void CharaButton::attach(Node* character, const Size& hitArea, const Vec2& position,
                         std::function<void()> onTap) {
  auto* image = Sprite::create();
  // The sprite is created without an image, so this rectangle alone gives the item its size.
  image->setTextureRect(Rect(0, 0, hitArea.width, hitArea.height));
  image->setColor(Color3B(128, 128, 128));
  image->setOpacity(0);
  auto* item = MenuItemSprite::create(image, image, [onTap](Ref*) {
    if (onTap) onTap();
  });
  item->setPosition(position);
  auto* menu = Menu::create(item);
  menu->setPosition(Vec2::ZERO);
  character->addChild(menu, 0, kMenuTag);
}
