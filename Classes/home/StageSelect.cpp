/*
 * Draws the stage map as a row of pages and opens the booster window for a tapped stage.
 * showPageView() sets the stage count and page height first, because getScroll() takes both from
 * the object while it builds each page. The handlers on the pages hold the map weakly and do
 * nothing once it is gone. Locks and area pictures are fixed when a page is built, while a tap on
 * a stage compares the clear level again before openStage() runs.
 */
#include "home/StageSelect.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "board/FrameManager.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "play/Booster.h"

using namespace engine;

namespace {

// Cuts the result at 39 characters. The longest pattern used here, "images/bg_%04d_p.png", needs
// 27 even with the longest int.
std::string numbered(const char* pattern, int n) {
  char text[40];
  std::snprintf(text, sizeof text, pattern, n);
  return text;
}

}  // namespace

StageSelect* StageSelect::create() { return createRef<StageSelect>(); }

// A negative count is treated as 0, so there is at least one page. For example, 31 stages give 1
// page, 32 give 2 and 100 give 4.
int StageSelect::pageCount(int stages) { return std::max(stages, 0) / kStagesPerPage + 1; }

void StageSelect::showPageView(const Size&) {
  Director* d = Director::getInstance();
  const Vec2 origin = d->getVisibleOrigin();
  const Size visible = d->getVisibleSize();
  stages = FrameManager::getInstance()->getMaxStageFile();
  pageHeight = 0.85f * (visible.height - 200);

  auto* pages = ui::PageView::create();
  pages->setTouchEnabled(true);
  pages->setAnchorPoint(Vec2::ZERO);
  pages->setPosition(origin);
  pages->setContentSize(Size(visible.width, visible.height - 200));
  pages->setName(kPageViewName);
  getChildLayer()->addChild(pages);
  for (int p = 0; p < pageCount(stages); ++p) pages->addPage(getScroll(p));
}

ui::Layout* StageSelect::getScroll(int page) {
  Director* d = Director::getInstance();
  const Vec2 origin = d->getVisibleOrigin();
  const Size visible = d->getVisibleSize();
  // The fallback repeats the formula of showPageView() for a call made before it. The stage count
  // is still 0 then, so such a page has no stage buttons and no arrow to a next page.
  const float h = pageHeight > 0 ? pageHeight : 0.85f * (visible.height - 200);
  const float cx = origin.x + visible.width / 2;
  const int clear = DataManager::getInstance()->getClearLevel();
  const int lastPage = pageCount(stages) - 1;
  TranslateManager* tm = TranslateManager::getInstance();

  auto* layout = ui::Layout::create();
  layout->setName(numbered("page_%d", page));

  if (auto* frame = Scale9Sprite::createWithSpriteFrameName("window_waku.png", Rect(90, 90, 90, 90))) {
    frame->setContentSize(Size(580, h));
    frame->setPosition(cx, h / 2 + 65);
    layout->addChild(frame);
    // An area is revealed once every stage before it is cleared: page 1 needs clear level 32, page
    // 2 needs 64, and page 0 is open from the start.
    const bool secret = clear < kStagesPerPage * page;
    const std::string areaName = secret ? "map_area_secret.png" : numbered("map_area_%04d.png", page);
    if (Sprite* area = Sprite::createWithSpriteFrameName(areaName)) {
      area->setPosition(120, h - 70);
      area->setName(secret ? "secret" : "area");
      frame->addChild(area);
    }
    if (Sprite* level = Sprite::createWithSpriteFrameName("map_level.png")) {
      level->setPosition(350, h - 40);
      frame->addChild(level);
    }
  } else {
    log("stage map: frame window_waku.png missing");
  }

  // Two separate sprites of the same frame are needed, because the item takes both as children and
  // a node can have only one parent.
  Sprite* closeNormal = Sprite::createWithSpriteFrameName("window_x.png");
  Sprite* closeSelected = Sprite::createWithSpriteFrameName("window_x.png");
  if (closeNormal && closeSelected) {
    WeakRef<StageSelect> self(this);
    auto* close = MenuItemSprite::create(closeNormal, closeSelected, [self](Ref*) {
      if (StageSelect* map = self.get()) map->close(true);
    });
    close->setPosition(cx + 240, h + 15);
    close->setName("close");
    // Starts at a tenth of its size, waits 0.2 seconds, swells to 1.1 and settles at 1.0.
    close->setScale(0.1f);
    close->runAction(
        Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f)));
    Menu* menu = Menu::create(close);
    menu->setPosition(Vec2::ZERO);
    layout->addChild(menu, kCloseMenuTag, kCloseMenuTag);
  }

  auto* view = ui::ScrollView::create();
  view->setContentSize(Size(500, h - 230));
  view->setDirection(ui::ScrollView::Direction::VERTICAL);
  view->setBounceEnabled(true);
  view->setAnchorPoint(Vec2(0.5f, 0.5f));
  view->setPosition(cx, h / 2 - 20);
  view->setScrollBarWidth(5);
  view->setScrollBarPositionFromCorner(Vec2(5, 5));
  view->setScrollBarColor(Color3B(166, 166, 166));
  view->setScrollBarOpacity(200);
  view->setName(kScrollName);
  // Eight rows of buttons 90 apart need this minimum: with 800 the top row sits at y 750 and the
  // last at 120, inside the container even when the view itself is shorter.
  const float g = std::max(h - 230, 800.0f);
  view->setInnerContainerSize(Size(500, g));

  if (Sprite* background =
          Sprite::create(numbered("images/bg_%04d_p.png", DataManager::getInstance()->getBgNum()))) {
    background->setPosition(250, g / 2);
    view->addChild(background);
  }

  for (int i = 0; i < kStagesPerPage; ++i) {
    const int c = kStagesPerPage * page + i;  // the stage's index; its number is c + 1
    // Ends the last page at the real stage count: with 100 stages, page 3 draws indexes 96 to 99
    // and stops after four buttons.
    if (c >= stages) break;
    auto* button = ui::Button::create("map_button.png", "", "", ui::Widget::TextureResType::PLIST);
    // The clear level equals the index of the next stage to play, so that stage stays open. Clear
    // level 5 opens indexes 0 to 5, which are stages 1 to 6.
    const bool locked = clear < c;
    const Size size = button->getContentSize();
    const Vec2 mark(size.width / 2, size.height / 2 - 15);
    if (locked) {
      button->setColor(Color3B(146, 146, 146));
      button->setEnabled(false);
      if (Sprite* lock = Sprite::createWithSpriteFrameName("window_button_lock.png")) {
        lock->setPosition(mark);
        button->addChild(lock);
      }
    } else {
      button->setColor(Color3B(114, 161, 180));
      if (Sprite* start = Sprite::createWithSpriteFrameName("map_button_start.png")) {
        start->setPosition(mark);
        button->addChild(start);
      }
    }
    // Four columns at x 70, 190, 310 and 430, with rows going down from the container's top.
    // Button i = 5 lands in column 1, row 1: x 190, y g - 140. The division i / 4 must stay an
    // integer one to give the row.
    button->setPosition(Vec2(70 + 120.0f * (i % 4), g - 50 - 90.0f * static_cast<float>(i / 4)));
    button->setName(numbered("stage_%d", c + 1));
    Label* number =
        tm->getLabel(std::to_string(c + 1), 20, Color3B(255, 250, 240), "fonts/logotypejp_mp_b_1.1.ttf");
    number->setAnchorPoint(Vec2(0.5f, 0.5f));
    number->setPosition(size.width / 2, size.height / 2 + 15);
    button->addChild(number);
    WeakRef<StageSelect> self(this);
    button->addTouchEventListener([self, c](Ref*, ui::Widget::TouchEventType type) {
      if (type != ui::Widget::TouchEventType::ENDED) return;
      StageSelect* map = self.get();
      // The clear level is checked again: the button may have been drawn
      // open for a save that has changed since.
      if (!map || DataManager::getInstance()->getClearLevel() < c) return;
      map->openStage(c + 1);
    });
    view->addChild(button);
  }
  layout->addChild(view);

  // This lambda may capture by reference because it is called only before getScroll() returns. The
  // tap handler inside it lives on with the page, so it copies self and right.
  auto addArrow = [&](bool right) {
    Sprite* normal = Sprite::createWithSpriteFrameName("window_arrow.png");
    Sprite* selected = Sprite::createWithSpriteFrameName("window_arrow.png");
    if (!normal || !selected) return;
    normal->setFlippedX(right);
    selected->setFlippedX(right);
    WeakRef<StageSelect> self(this);
    auto* arrow = MenuItemSprite::create(normal, selected, [self, right](Ref*) {
      StageSelect* map = self.get();
      if (!map) return;
      auto* pages = dynamic_cast<ui::PageView*>(map->getChildLayer()->getChildByName(kPageViewName));
      // Steps from the page on display at the moment of the tap.
      if (pages) pages->scrollToPage(pages->getCurrentPageIndex() + (right ? 1 : -1));
    });
    arrow->setPosition(right ? origin.x + visible.width - 30 : origin.x + 30, h / 2 + 30);
    arrow->setName(right ? "next" : "previous");
    Menu* menu = Menu::create(arrow);
    menu->setPosition(Vec2::ZERO);
    layout->addChild(menu);
  };
  // The first page gets no arrow back and the last none forward, so the arrows do not lead past
  // the ends.
  if (page >= 1) addArrow(false);
  if (page < lastPage) addArrow(true);
  return layout;
}

// The booster window is added to the map's parent, beside the map and not inside it, so a map
// without a parent opens nothing. It is attached before createWindow() builds its contents.
void StageSelect::openStage(int stage) {
  Node* under = getParent();
  if (!under || !getCloseOkFlg()) return;
  Booster* booster = Booster::create(stage);
  if (!booster) return;
  under->addChild(booster, kTagBooster, kTagBooster);
  booster->createWindow(false);
}
