/*
 * Builds a white screen with one text button for each underscore-named entry of the writable
 * folder, and an orange button that leads home. The names are gathered, sorted and laid out once
 * in init, so a file copied in later shows up when the screen is built again. A tap hands the
 * stored full path to play, which puts a story player on top of the list.
 */
#include "devtools/ScenarioTest.h"

#include <algorithm>

#include "core/TranslateManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "home/Main.h"
#include "home/Scenario.h"

using namespace engine;

Scene* ScenarioTest::scene() {
  Scene* scene = Scene::create();
  if (ScenarioTest* layer = ScenarioTest::create()) scene->addChild(layer);
  return scene;
}

ScenarioTest* ScenarioTest::create() { return createRef<ScenarioTest>(); }

std::vector<std::string> ScenarioTest::getDirContents(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& name : FileUtils::getInstance().listDirectory(folder)) {
    // rfind with position 0 can match at the start only, so this is a prefix test: "_skill1" is
    // dropped here while "my_skill" passes.
    if (name.rfind("_skill", 0) == 0 || name.rfind("_area", 0) == 0) continue;
    names.push_back(name);
  }
  return names;
}

bool ScenarioTest::init() {
  if (!LayerColor::initWithColor(Color4B(255, 255, 255, 255))) return false;
  Director* d = Director::getInstance();
  visibleSize = d->getVisibleSize();
  visibleOrigin = d->getVisibleOrigin();

  const std::string folder = FileUtils::getInstance().getWritablePath();
  std::vector<std::string> names = getDirContents(folder);
  std::sort(names.begin(), names.end());
  int n = 0;
  for (const std::string& name : names) {
    // This also drops "." and "..", which the directory list may hold.
    if (name.empty() || name[0] != '_') continue;
    Label* label = TranslateManager::getInstance()->getLabel(name, 50, Color3B::BLACK, "");
    const std::string path = folder + name;
    WeakRef<ScenarioTest> self(this);
    auto* item = MenuItemLabel::create(label, [self, path](Ref*) {
      if (ScenarioTest* tester = self.get()) tester->play(path);
    });
    item->setName(name);
    Menu* menu = Menu::create(item);
    // Rows go down in steps of 80: on a screen 960 high the first sits at 860, the second at 780.
    // n counts listed names only, so skipped entries leave no gap.
    menu->setPosition(visibleSize.width / 2, visibleSize.height - 100 - 80.0f * n);
    addChild(menu);
    ++n;
  }

  Sprite* normal = Sprite::create();
  normal->setTextureRect(Rect(0, 0, 100, 60));
  normal->setColor(Color3B::ORANGE);
  Sprite* selected = Sprite::create();
  selected->setTextureRect(Rect(0, 0, 100, 60));
  selected->setColor(Color3B::ORANGE);
  auto* back = MenuItemSprite::create(normal, selected, [](Ref*) {
    if (Main* home = Main::create(false)) Director::getInstance()->replaceScene(home);
  });
  back->setAnchorPoint(Vec2(0, 0.5f));
  back->setPosition(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2 - 350);
  back->setName("back");
  Menu* menu = Menu::create(back);
  menu->setPosition(Vec2::ZERO);
  addChild(menu);
  return true;
}

void ScenarioTest::play(const std::string& fullPath) {
  auto* player = new Scenario();
  if (!player->init()) {
    // Nothing else owns the player before autorelease, so a failed init has to delete it by hand.
    delete player;
    return;
  }
  player->autorelease();
  player->loadFile(fullPath);
  addChild(player, kTagPlayer, kTagPlayer);
  player->start();
}
