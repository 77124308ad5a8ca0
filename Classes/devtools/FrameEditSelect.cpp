/*
 * Builds the stage list and the taps on it. init puts up the title, the red back square, the
 * scroll view, one button per level file and NEW. A tap on a file button runs choose, which stores
 * the number in selectedArea, the one piece of state here, and rebuilds EDIT, PLAY and COPY from
 * it. showScrollView has to run before showSelectBtn, which finds the view by name, places its
 * buttons by the view's height and does nothing when there is no view.
 */
#include "devtools/FrameEditSelect.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "core/Utils.h"
#include "devtools/FrameEdit.h"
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
#include "play/Puzzle.h"

using namespace engine;

namespace {

constexpr const char* kTitleFont = "fonts/Marker Felt.ttf";

// The texture rect gives a sprite without a texture its size, so the result is a plain block of
// the given colour.
Sprite* plainRect(float width, float height, const Color3B& colour) {
  Sprite* sprite = Sprite::create();
  if (!sprite) return nullptr;
  sprite->setTextureRect(Rect(0, 0, width, height));
  sprite->setColor(colour);
  return sprite;
}

// The existing editor level files, in number order.
std::vector<int> areasInOrder() {
  // The sort has to come before unique, which drops only equal neighbours: 3, 1, 3 becomes 1, 3, 3
  // and then 1, 3.
  std::vector<int> areas = FrameManager::getInstance()->getDebugAreas();
  std::sort(areas.begin(), areas.end());
  areas.erase(std::unique(areas.begin(), areas.end()), areas.end());
  return areas;
}

// Linked in with the stage list: the editor's save-and-back returns here.
[[maybe_unused]] const bool stageListRouteSet =
    (FrameEdit::setStageListRoute([]() -> Scene* { return FrameEditSelect::createScene(); }), true);

}  // namespace

FrameEditSelect* FrameEditSelect::createScene() { return createRef<FrameEditSelect>(); }

bool FrameEditSelect::init() {
  if (!Scene::init()) return false;
  setName("FrameEditSelect");
  // The next scene that uses the board model builds a fresh one.
  BlocksManager::getInstance();
  BlocksManager::destroyInstance();

  Director* d = Director::getInstance();
  const Vec2 origin = d->getVisibleOrigin();
  const Size visible = d->getVisibleSize();
  const Vec2 centre = Utils::visibleCentre();

  if (Label* title = Label::createWithTTF("Hello World", kTitleFont, 24)) {
    title->setPosition(centre.x, origin.y + visible.height - title->getContentSize().height);
    title->setName("title");
    addChild(title, 1);
  } else {
    std::printf("Error while loading: %s\n", "'fonts/Marker Felt.ttf'");
    std::printf("The stage list goes on without its title; the font ships in the game's Resources/fonts.\n");
  }

  if (auto* back = MenuItemSprite::create(plainRect(100, 100, Color3B::RED),
                                          plainRect(100, 100, Color3B::RED), [](Ref*) {
                                            if (Main* home = Main::create(false))
                                              Director::getInstance()->replaceScene(home);
                                          })) {
    back->setPosition(centre + Vec2(300, 400));
    back->setName("back");
    Menu* menu = Menu::create(back);
    // With the menu at zero, the item's position above counts in scene coordinates.
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
  }

  showScrollView();
  showNewBtn();
  showSelectBtn();
  return true;
}

Vec2 FrameEditSelect::slotPosition(int k, float height) {
  // Columns stand at x = 60, 130, 200, 270 and 340, and rows go down from the top of the
  // container. For k = 7 and a height of 2000 the column is 2 and the row 1, which gives (200,
  // 1830).
  return Vec2(kInnerWidth / 2 - 140 + kPitch * static_cast<float>(k % kPerRow),
              height - 100 - kPitch * static_cast<float>(k / kPerRow));
}

float FrameEditSelect::innerHeightFor(int count) {
  if (count <= 0) return kInnerHeight;
  // The last row's button (half a pitch tall) stays inside the container.
  const float needed = 100 + kPitch * static_cast<float>((count - 1) / kPerRow) + kPitch / 2;
  // The fixed height of 2000 lasts for 135 buttons, whose 27th row needs 1955; the 136th starts
  // another row and raises the height to 2025.
  return std::max(kInnerHeight, needed);
}

void FrameEditSelect::showScrollView() {
  // COPY calls this again, so the old view goes first and takes its buttons with it.
  if (Node* old = getChildByName(kScrollName)) removeChild(old, true);
  auto* view = ui::ScrollView::create();
  view->setContentSize(Size(400, 700));
  view->setAnchorPoint(Vec2(0.5f, 0.5f));
  view->setPosition(Utils::visibleCentre());
  // The count includes numbers below 1, which showSelectBtn passes over, so the container may be a
  // little taller than the buttons need but not shorter.
  const float height = innerHeightFor(static_cast<int>(areasInOrder().size()));
  view->setInnerContainerSize(Size(kInnerWidth, height));
  view->setDirection(ui::ScrollView::Direction::VERTICAL);
  view->setBounceEnabled(true);
  view->setScrollBarWidth(5);
  view->setScrollBarPositionFromCorner(Vec2(5, 5));
  view->setScrollBarColor(Color3B::WHITE);
  view->setScrollBarOpacity(200);
  view->setScrollBarEnabled(true);
  view->setName(kScrollName);
  // The backdrop is as large as the whole inner container and goes in before the buttons, which
  // showSelectBtn adds later.
  view->addChild(LayerColor::create(Color4B(55, 55, 55, 255), kInnerWidth, height));
  addChild(view);
}

void FrameEditSelect::showSelectBtn() {
  auto* view = dynamic_cast<ui::ScrollView*>(getChildByName(kScrollName));
  if (!view) return;
  const float height = view->getInnerContainerSize().height;
  // Counts the buttons made, not the files read, so a skipped number leaves no gap: files 0, 4 and
  // 9 put 4 in slot 0 and 9 in slot 1.
  int k = 0;
  for (int n : areasInOrder()) {
    if (n < 1) continue;
    auto* button = ui::Button::create("bean_00.png", "", "", ui::Widget::TextureResType::PLIST);
    if (!button) continue;
    button->setPosition(slotPosition(k, height));
    button->setName("area_" + std::to_string(n));
    if (Label* number = Label::createWithSystemFont(std::to_string(n), "", 20)) {
      number->setColor(Color3B::BLACK);
      number->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
      button->addChild(number);
    }
    WeakRef<FrameEditSelect> self(this);
    button->addTouchEventListener([self, n](Ref*, ui::Widget::TouchEventType type) {
      // One touch reports several event types; acting on ENDED alone makes a tap choose once.
      if (type != ui::Widget::TouchEventType::ENDED) return;
      if (FrameEditSelect* list = self.get()) list->choose(n);
    });
    view->addChild(button);
    ++k;
  }
}

void FrameEditSelect::choose(int area) {
  // Stored before the calls below, because each of them reads selectedArea. They also remove their
  // former button by name, so choosing again replaces the three buttons and does not stack them.
  selectedArea = area;
  showEditBtn();
  showPlayBtn();
  showCopyBtn();
}

void FrameEditSelect::addTextButton(const std::string& text, const Vec2& at, const std::string& name,
                                    std::function<void()> onTap) {
  Sprite* normal = plainRect(100, 70, Color3B::WHITE);
  Sprite* selected = plainRect(100, 70, Color3B::WHITE);
  auto* item = MenuItemSprite::create(normal, selected, [onTap](Ref*) { onTap(); });
  if (!item) return;
  if (Label* label = Label::createWithSystemFont(text, "", 20)) {
    label->setColor(Color3B::BLACK);
    label->setPosition(50, 35);
    item->addChild(label);
  }
  item->setPosition(at);
  // The name goes to the menu and name + "_item" to the item inside it. Removing "edit" therefore
  // takes away the menu together with its item and label.
  item->setName(name.empty() ? "new_item" : name + "_item");
  Menu* menu = Menu::create(item);
  menu->setPosition(Vec2::ZERO);
  if (!name.empty()) menu->setName(name);
  addChild(menu);
}

void FrameEditSelect::showNewBtn() {
  // The empty name leaves this menu unnamed, which is fine because NEW is put up once and not
  // replaced.
  addTextButton("NEW", Utils::visibleCentre() + Vec2(-130, -400), "", [] {
    if (FrameEdit* editor = FrameEdit::create(-1)) Director::getInstance()->replaceScene(editor);
  });
}

void FrameEditSelect::showEditBtn() {
  removeChildByName("edit", true);
  if (selectedArea < 0) return;
  // The tap captures the number itself, so it needs no pointer to this scene and opens the level
  // its label shows.
  const int area = selectedArea;
  addTextButton(std::to_string(area) + " EDIT", Utils::visibleCentre() + Vec2(0, -400), "edit", [area] {
    if (FrameEdit* editor = FrameEdit::create(area)) Director::getInstance()->replaceScene(editor);
  });
}

void FrameEditSelect::showPlayBtn() {
  removeChildByName("play", true);
  if (selectedArea < 0) return;
  const int area = selectedArea;
  addTextButton(std::to_string(area) + " PLAY", Utils::visibleCentre() + Vec2(130, -400), "play", [area] {
    if (Puzzle* puzzle = Puzzle::create(area, true)) Director::getInstance()->replaceScene(puzzle);
  });
}

void FrameEditSelect::showCopyBtn() {
  removeChildByName("copy", true);
  if (selectedArea < 0) return;
  WeakRef<FrameEditSelect> self(this);
  addTextButton("COPY", Utils::visibleCentre() + Vec2(260, -400), "copy", [self] {
    FrameEditSelect* list = self.get();
    // A failed copy leaves the list as it is. After a good one the view is rebuilt before its
    // buttons, so the container height allows for the new file; the source file stays chosen.
    if (!list || list->copySelected() < 0) return;
    list->showScrollView();
    list->showSelectBtn();
  });
}

int FrameEditSelect::copySelected() {
  FrameManager* store = FrameManager::getInstance();
  FileUtils& files = FileUtils::getInstance();
  // The initial -1 stops here too, so calling this before a file is chosen writes nothing.
  if (selectedArea < 1 || !store->existsAreaFile(selectedArea)) {
    log("stage list: no level file %d to copy", selectedArea);
    return -1;
  }
  const std::string from = store->getDebugDbName(selectedArea);
  const Bytes bytes = files.getDataFromFile(from);
  // An unreadable file and an empty one look the same here, and neither is copied.
  if (bytes.empty()) {
    log("stage list: %s could not be read; nothing was copied", from.c_str());
    return -1;
  }
  const int target = store->getNextArea();
  const std::string to = store->getDebugDbName(target);
  // The next free number has no file by its definition; never overwrite one.
  if (files.isFileExist(to)) {
    log("stage list: %s already exists; nothing was copied", to.c_str());
    return -1;
  }
  if (!files.writeDataToFile(bytes, to)) {
    log("stage list: could not write %s", to.c_str());
    return -1;
  }
  log("stage list: level file %d copied to %d", selectedArea, target);
  return target;
}
