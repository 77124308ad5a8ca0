/*
 * Builds a small start scene with a title, a picture, a close item and a red square that starts a
 * Puzzle. init adds the pieces one after another, and a title, picture or close image that fails
 * to load is reported through problemLoading while the rest still goes up. Control leaves the
 * scene by the two menu items: close ends the Director, the square replaces the scene.
 */
#include "devtools/HelloWorld.h"

#include <cstdio>

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "play/Puzzle.h"

using namespace engine;

namespace {

void problemLoading(const char* filename) {
  std::printf("Error while loading: %s\n", filename);
  std::printf(
      "Depending on how you compiled you might have to add 'Resources/' in front of filenames in "
      "HelloWorldScene\n");
}

}  // namespace

HelloWorld* HelloWorld::createScene() { return createRef<HelloWorld>(); }

bool HelloWorld::init() {
  if (!Scene::init()) return false;
  Director* d = Director::getInstance();
  const Size visible = d->getVisibleSize();
  const Vec2 origin = d->getVisibleOrigin();

  auto* close = MenuItemImage::create("CloseNormal.png", "CloseSelected.png",
                                      [this](Ref* sender) { menuCloseCallback(sender); });
  // An item may exist and still have no size when its images are missing, so both cases are
  // reported. An item without a size is not positioned but still joins the menu below.
  if (!close || close->getContentSize().width <= 0 || close->getContentSize().height <= 0) {
    problemLoading("'CloseNormal.png' and 'CloseSelected.png'");
  } else {
    const Size size = close->getContentSize();
    close->setPosition(origin.x + visible.width - size.width / 2, origin.y + size.height / 2);
  }
  if (close) {
    close->setName("close");
    Menu* menu = Menu::create(close);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);
  }

  if (Label* title = Label::createWithTTF("Hello World", "fonts/Marker Felt.ttf", 24)) {
    title->setPosition(origin.x + visible.width / 2,
                       origin.y + visible.height - title->getContentSize().height);
    title->setName("title");
    addChild(title, 1);
  } else {
    problemLoading("'fonts/Marker Felt.ttf'");
  }

  if (Sprite* picture = Sprite::create("HelloWorld.png")) {
    picture->setPosition(origin + Vec2(visible.width / 2, visible.height / 2));
    picture->setName("picture");
    addChild(picture, 0);
  } else {
    problemLoading("'HelloWorld.png'");
  }

  Sprite* normal = Sprite::create();
  // With no texture, the rect is what gives the square its size.
  normal->setTextureRect(Rect(0, 0, 30, 30));
  normal->setColor(Color3B::RED);
  Sprite* selected = Sprite::create();
  selected->setTextureRect(Rect(0, 0, 30, 30));
  selected->setColor(Color3B::RED);
  auto* play = MenuItemSprite::create(normal, selected, [](Ref*) {
    // The scene is replaced only when the puzzle was created; otherwise this one stays.
    if (Puzzle* puzzle = Puzzle::create(-1, false)) Director::getInstance()->replaceScene(puzzle);
  });
  play->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2 - 100);
  play->setName("play");
  Menu* menu = Menu::create(play);
  menu->setPosition(Vec2::ZERO);
  addChild(menu);
  return true;
}

void HelloWorld::menuCloseCallback(Ref*) { Director::getInstance()->end(); }
