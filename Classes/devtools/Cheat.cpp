/*
 * Builds a scene with a scrolling column of buttons that change saved values through DataManager,
 * and a small square that leads back to the home scene. Each row's method gives putButton a tag, a
 * title, the change to make and the method to run again after it. A touch makes the change and
 * then reruns that method, which puts a new button with a fresh title in place of the old one. The
 * reset row goes further: it deletes the save file, drops the store in memory and ends the app.
 * showStoryTest works apart from the column and toggles an overlay listing file names.
 */
#include "devtools/Cheat.h"

#include <vector>

#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "home/Main.h"

using namespace engine;

namespace {

// Items 0-3 have a space before their number, items 4-7 none.
std::string itemTitle(int item, int count) {
  const std::string word = "アイテム";
  if (item < 4) return word + " " + std::to_string(item) + " : " + std::to_string(count);
  return word + std::to_string(item) + " : " + std::to_string(count);
}

}  // namespace

Cheat* Cheat::createScene() { return createRef<Cheat>(); }

bool Cheat::init() {
  if (!Scene::init()) return false;
  Director* d = Director::getInstance();
  const Vec2 origin = d->getVisibleOrigin();
  const Size visible = d->getVisibleSize();

  if (Sprite* normal = Sprite::create(); normal) {
    normal->setTextureRect(Rect(0, 0, 50, 50));
    Sprite* selected = Sprite::create();
    selected->setTextureRect(Rect(0, 0, 50, 50));
    auto* back = MenuItemSprite::create(normal, selected, [](Ref*) {
      // When the home scene cannot be made, the touch does nothing and this scene stays.
      if (Main* home = Main::create(false)) Director::getInstance()->replaceScene(home);
    });
    back->setPosition(50, origin.y + visible.height - 50);
    back->setName("back");
    Menu* menu = Menu::create(back);
    // With the menu at zero, the item's position above counts as a position in the scene.
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
  }

  auto* view = ui::ScrollView::create();
  view->setContentSize(Size(750, 600));
  view->setDirection(ui::ScrollView::Direction::VERTICAL);
  view->setBounceEnabled(true);
  view->setAnchorPoint(Vec2(0.5f, 0.5f));
  view->setPosition(origin + Vec2(visible.width / 2, visible.height / 2));
  view->setScrollBarWidth(5);
  view->setScrollBarPositionFromCorner(Vec2(5, 5));
  view->setScrollBarColor(Color3B::WHITE);
  view->setScrollBarOpacity(200);
  view->setScrollBarEnabled(true);
  view->setInnerContainerSize(Size(800, kInnerHeight));
  // The view has to be a child with this tag before the first row is built, because putButton
  // finds it through scroll() and gives up quietly when it is missing.
  addChild(view, kTagScroll, kTagScroll);

  // The order of these calls does not set the order of the rows; the tag does. showCoinBtn runs
  // before showStarBtn, yet coins have tag 13 and sit below stars with tag 12.
  showResetBtn();
  for (int i = 0; i < 8; ++i) showItemBtn(i);
  showLifeMailBtn();
  showPigCoinBtn();
  showCoinBtn();
  showStarBtn();
  showLvBtn();
  showLvBtn2();
  return true;
}

// Answers nullptr when no child has the tag or the child is not a scroll view, so callers must
// check the result.
ui::ScrollView* Cheat::scroll() const { return dynamic_cast<ui::ScrollView*>(getChildByTag(kTagScroll)); }

// The tag is the button's identity, its row and its z-order at once, so every row needs a tag of
// its own; a shared one would make one row remove the other. `change` runs at touch time and
// `rebuild` must be the method that made this row.
void Cheat::putButton(int tag, const std::string& title, std::function<void()> change,
                      void (Cheat::*rebuild)()) {
  ui::ScrollView* view = scroll();
  if (!view) return;
  auto* button = ui::Button::create();
  button->setTitleColor(Color3B::WHITE);
  button->setTitleFontSize(titleFontSize);
  button->setTitleText(title);
  // The listener holds the scene weakly: if the scene is gone after the change, the rebuild is
  // skipped.
  WeakRef<Cheat> self(this);
  button->addTouchEventListener([self, change, rebuild](Ref*, ui::Widget::TouchEventType type) {
    if (type != ui::Widget::TouchEventType::ENDED) return;
    // The change comes first because the rebuild reads the new value from the store for its title.
    change();
    if (Cheat* cheat = self.get()) (cheat->*rebuild)();
  });
  // On the first build there is nothing to remove; on later ones the old button must go, or two
  // would lie on the same spot under one tag.
  if (Node* old = view->getChildByTag(tag)) view->removeChild(old, true);
  // Rows run down from the top of the inner container, 80 units apart: tag 1 lies 80 below
  // kInnerHeight and tag 15 lies 1200 below it. A further row needs a container tall enough for
  // its tag.
  button->setPosition(Vec2(buttonPosX, kInnerHeight - 80.0f * tag));
  view->addChild(button, tag, tag);
}

void Cheat::showResetBtn() {
  // This title reads nothing from the store, so the rebuild that follows reset() does not bring a
  // new DataManager to life.
  putButton(
      1, "リセット", [this] { reset(); }, &Cheat::showResetBtn);
}

void Cheat::reset() {
  FileUtils& files = FileUtils::getInstance();
  const std::string path = files.getWritablePath() + "data.sqlite";
  // A save that was never written is no error: the removal is skipped and the remaining steps
  // still run.
  if (files.isFileExist(path)) files.removeFile(path);
  // The store in memory still holds the old values, and the save at the
  // app's end would write them straight back: drop it, so the next use
  // starts from a fresh file.
  DataManager::destroyInstance();
  log("cheat: the save was reset");
  Director::getInstance()->end();
}

void Cheat::showItemBtn(int item) {
  // putButton takes a rebuild method without arguments, so the item number cannot travel with it.
  // Each item therefore has a small method that calls back here with its number. The table must
  // stay in item order, or a touch on one item would refresh another row, and `item` must be 0 to
  // 7.
  static void (Cheat::*const builders[8])() = {
      &Cheat::showItem0Btn, &Cheat::showItem1Btn, &Cheat::showItem2Btn, &Cheat::showItem3Btn,
      &Cheat::showItem4Btn, &Cheat::showItem5Btn, &Cheat::showItem6Btn, &Cheat::showItem7Btn};
  // Items 0 to 7 take tags 2 to 9, between the reset row at 1 and the life mail row at 10.
  putButton(
      2 + item, itemTitle(item, DataManager::getInstance()->getItemNum(item)),
      [item] { DataManager::getInstance()->addItemNum(item, 1); }, builders[item]);
}

void Cheat::showItem0Btn() { showItemBtn(0); }
void Cheat::showItem1Btn() { showItemBtn(1); }
void Cheat::showItem2Btn() { showItemBtn(2); }
void Cheat::showItem3Btn() { showItemBtn(3); }
void Cheat::showItem4Btn() { showItemBtn(4); }
void Cheat::showItem5Btn() { showItemBtn(5); }
void Cheat::showItem6Btn() { showItemBtn(6); }
void Cheat::showItem7Btn() { showItemBtn(7); }

void Cheat::showLifeMailBtn() {
  putButton(
      10, "ライフメール : " + std::to_string(DataManager::getInstance()->getMailNum()),
      [] { DataManager::getInstance()->setMailNum(DataManager::getInstance()->getMailNum() + 1); },
      &Cheat::showLifeMailBtn);
}

void Cheat::showPigCoinBtn() {
  putButton(
      11, "貯金 : " + std::to_string(DataManager::getInstance()->getPigCoin()),
      [] { DataManager::getInstance()->addPigCoin(1000); }, &Cheat::showPigCoinBtn);
}

void Cheat::showStarBtn() {
  putButton(
      12, "スター : " + std::to_string(DataManager::getInstance()->getStar()),
      [] { DataManager::getInstance()->addStar(1); }, &Cheat::showStarBtn);
}

void Cheat::showCoinBtn() {
  putButton(
      13, "コイン : " + std::to_string(DataManager::getInstance()->getCoin()),
      [] { DataManager::getInstance()->addCoin(1000); }, &Cheat::showCoinBtn);
}

void Cheat::showLvBtn() {
  // The title shows the stored value plus one: a stored 9 reads as 10, and one touch here stores 8
  // and shows 9.
  putButton(
      14, "レベル\u3000マイナス: " + std::to_string(DataManager::getInstance()->getClearLevel() + 1),
      [] { DataManager::getInstance()->setClearLevel(DataManager::getInstance()->getClearLevel() - 1); },
      &Cheat::showLvBtn);
}

void Cheat::showLvBtn2() {
  putButton(
      15, "レベル\u3000プラス: " + std::to_string(DataManager::getInstance()->getClearLevel() + 1),
      [] { DataManager::getInstance()->setClearLevel(DataManager::getInstance()->getClearLevel() + 1); },
      &Cheat::showLvBtn2);
}

void Cheat::showStoryTest() {
  // A second call closes what the first one opened: an overlay already present is removed and no
  // list is built.
  if (Node* overlay = getChildByTag(kTagStoryOverlay)) {
    removeChild(overlay, true);
    return;
  }
  Director* d = Director::getInstance();
  const Size visible = d->getVisibleSize();
  auto* overlay = LayerColor::create(Color4B(0, 0, 0, 150));
  addChild(overlay, kTagStoryOverlay, kTagStoryOverlay);

  // Listed by full path: the writable folder never joins the search paths,
  // where its files could stand in for packaged ones.
  const std::vector<std::string> names =
      FileUtils::getInstance().listDirectory(FileUtils::getInstance().getWritablePath());
  int n = 0;
  for (const std::string& name : names) {
    // rfind from position 0 matches only at the start of the name, so this is a prefix test:
    // "_skill1" is skipped here, "_x" is listed, and "data.sqlite" falls to the next test for lack
    // of an underscore.
    if (name.rfind("_skill", 0) == 0 || name.rfind("_area", 0) == 0) continue;
    if (name.empty() || name[0] != '_') continue;
    Label* label = TranslateManager::getInstance()->getLabel(name, 50, Color3B::WHITE, "");
    WeakRef<Cheat> self(this);
    auto* item = MenuItemLabel::create(label, [self](Ref*) {
      if (Cheat* cheat = self.get()) {
        if (Node* shown = cheat->getChildByTag(kTagStoryOverlay)) {
          // The touched item lives inside the overlay, so the extra reference keeps both from
          // being freed in the middle of the removal.
          RefPtr<Node> keep(shown);
          cheat->removeChild(shown, true);
        }
      }
    });
    item->setName(name);
    Menu* menu = Menu::create(item);
    // n counts listed names only, so skipped files leave no gap: the first entry lies 100 below
    // the top and the second 180.
    menu->setPosition(visible.width / 2, visible.height - 100 - 80.0f * n);
    overlay->addChild(menu);
    ++n;
  }
}
