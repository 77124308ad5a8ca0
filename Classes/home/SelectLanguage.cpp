/*
 * Shows a row per entry of kEntries and switches the game to the one tapped. A tap goes from the
 * row's menu item to select, which stores the type, reloads the texts and moves to a new home
 * scene, in that order, so that the new scene is built after the reload.
 */
#include "home/SelectLanguage.h"

#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/HomeRoute.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/platform/Device.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

SelectLanguage* SelectLanguage::create() { return createRef<SelectLanguage>(); }

Label* SelectLanguage::getLabel(const std::string& text, int size) {
  return TranslateManager::getInstance()->getLabel(text, size, Color3B(94, 75, 63), "");
}

void SelectLanguage::showWindow() {
  const Vec2 c = Utils::visibleCentre();
  createWindow(Size(550, 600), c, true, true, true);
  setTitle("Language");
  languageType = DataManager::getInstance()->getLanguageType();

  for (const Entry& entry : kEntries) {
    // The stored type decides both the highlighted background and, below, which row is disabled.
    const bool current = entry.languageType == languageType;
    Sprite* row =
        Sprite::createWithSpriteFrameName(current ? "main_language_bg_1.png" : "main_language_bg_0.png");
    if (!row) continue;
    Label* name = getLabel(entry.name, 26);
    name->setPosition(row->getContentSize().width / 2, row->getContentSize().height / 2);
    row->addChild(name);
    // Held weakly, so a late tap finds null instead of a destroyed window.
    WeakRef<SelectLanguage> self(this);
    const int type = entry.languageType;
    auto* item = MenuItemSprite::create(row, row, [self, type](Ref*) {
      if (SelectLanguage* window = self.get()) window->select(type);
    });
    item->setPosition(c.x, c.y + entry.dy);
    item->setName(entry.name);
    if (current) item->setEnabled(false);
    Menu* menu = Menu::create(item);
    menu->setPosition(Vec2::ZERO);
    getChildLayer()->addChild(menu);
  }
}

void SelectLanguage::select(int type) {
  // Ignores taps while the window may not be closed, since choosing a language leaves the scene.
  if (!getCloseOkFlg()) return;
  AudioManager::getInstance()->playSE("se/click.mp3", 1, false);
  DataManager::getInstance()->setLanguageType(static_cast<LanguageType>(type));
  TranslateManager::getInstance()->load();
  HomeRoute::go(false);
}
