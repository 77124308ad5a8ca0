/*
 * Builds the help window in two forms, a single page and a scrolling list of pages, both from the
 * frame and helpers inherited from Modal. The two share the per-page flags in DataManager:
 * building a page sets its flag, and building the list reads the flags to choose between a button
 * and a row of question marks. Tapping a list button creates a second Help beside the list in the
 * same parent, so the list stays open underneath. The rows are made once, when the list is built,
 * and are not refreshed by a page opened afterwards.
 */
#include "ui/Help.h"

#include <cstdio>
#include <string>

#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace {

const Color3B kDark(94, 75, 63);
const Color3B kLight(255, 250, 240);

}  // namespace

Help* Help::create() {
  Help* help = createRef<Help>();
  if (help) help->setName("helplist");
  return help;
}

void Help::createWindow(int n) {
  if (n < 0 || n >= kPageCount) {
    log("help: no page %d", n);
    return;
  }
  // The flag is set before anything is built, so a page whose picture is missing still counts as
  // seen.
  DataManager::getInstance()->setHelpFlg(n, true);
  TranslateManager* tm = TranslateManager::getInstance();
  const Vec2 c = Utils::visibleCentre() - Vec2(0, 10);
  const Size size(580, 880);
  // This is the five-argument Modal form. Passing no close button also switches off closing by an
  // outside tap, which leaves the OK button as the way out.
  createWindow(size, c, false, false, true);
  const float top = c.y + size.height / 2;
  Node* layer = getChildLayer();

  Label* title = tm->getLabel(tm->getString(Utils::numbered("help_title_%d", n)), 30, kDark, "");
  title->setPosition(c.x, top - 65);
  layer->addChild(title);

  Label* text = tm->getLabel(tm->getString(Utils::numbered("help_%d", n)), 26, kDark, "");
  // With the anchor at its top edge, a longer text grows downward from c.y - 125 and never up into
  // the picture. The OK button is centred at c.y - 400, so about 275 units are available.
  text->setAnchorPoint(Vec2(0.5f, 1));
  text->setMaxLineWidth(450);
  text->setPosition(c.x, c.y - 125);
  layer->addChild(text);

  if (Sprite* line = Sprite::createWithSpriteFrameName("window_line.png")) {
    line->setPosition(c.x, top - 100);
    layer->addChild(line);
  }
  if (Sprite* picture = Sprite::create(Utils::numbered("help/help_%02d.png", n))) {
    picture->setPosition(c.x, c.y + 100);
    layer->addChild(picture);
  }

  auto* ok =
      ui::Button::create("window_button_0.png", "", "window_button_2.png", ui::Widget::TextureResType::PLIST);
  ok->setPosition(c.x, c.y - size.height / 2 + 40);
  ok->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
    if (type == ui::Widget::TouchEventType::ENDED) close(true);
  });
  layer->addChild(ok);
  Label* okLabel = tm->getLabel("OK", 30, kLight, "");
  okLabel->setPosition(ok->getContentSize().width / 2, ok->getContentSize().height / 2);
  ok->addChild(okLabel);
}

void Help::showList() {
  TranslateManager* tm = TranslateManager::getInstance();
  DataManager* data = DataManager::getInstance();
  // The new child layer must come first: createWindow and setTitle only add nodes, so an earlier
  // frame and title would otherwise remain beneath the new ones.
  initLayer();
  createWindow(Size(550, 800), true);
  setTitle(tm->getString("help"));
  Node* layer = getChildLayer();
  layer->removeChildByName("book");

  const Vec2 c = Utils::visibleCentre();
  auto* book = ui::ScrollView::create();
  book->setContentSize(Size(500, 620));
  book->setBounceEnabled(true);
  book->setDirection(ui::ScrollView::Direction::VERTICAL);
  book->setScrollBarWidth(5);
  book->setScrollBarPositionFromCorner(Vec2(5, 5));
  book->setScrollBarColor(Color3B::GRAY);
  book->setScrollBarOpacity(200);
  book->setAnchorPoint(Vec2(0.5f, 0.5f));
  book->setPosition(c.x, c.y - 40);
  book->setName("book");
  book->setInnerContainerSize(Size(book->getContentSize().width, 3450));
  layer->addChild(book);

  const float viewWidth = book->getContentSize().width;
  const float innerWidth = book->getInnerContainerSize().width;
  for (int n = 0; n < kPageCount; ++n) {
    // Rows go down in steps of 100: page 0 sits at 3370 and page 33 at 70, inside the 3450 high
    // container. A larger kPageCount needs a taller container and a higher start, or the last rows
    // fall below its bottom edge.
    const float y = 3370 - 100.0f * n;
    if (!data->getHelpFlg(n)) {
      Label* unknown = tm->getLabel("?????????????", 30, kDark, "");
      unknown->setPosition(innerWidth / 2, y);
      book->addChild(unknown);
      continue;
    }
    auto* row = ui::Button::create();
    row->setTitleText(tm->getString(Utils::numbered("help_title_%d", n)));
    row->setTitleFontName(tm->getFontName());
    row->setTitleFontSize(30);
    row->setTitleColor(kDark);
    row->setPosition(viewWidth / 2, y);
    // Weak references let the handler and the delayed re-enable find out that the row or the list
    // has gone, without keeping either alive.
    WeakRef<ui::Button> rowRef(row);
    WeakRef<Help> self(this);
    row->addTouchEventListener([rowRef, self, n](Ref*, ui::Widget::TouchEventType type) {
      if (type != ui::Widget::TouchEventType::ENDED) return;
      ui::Button* r = rowRef.get();
      Help* list = self.get();
      if (!r || !list || !list->getParent()) return;
      // The row stays disabled for a second so that a quick second tap can't open the same page
      // twice.
      r->setEnabled(false);
      r->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([rowRef] {
                                      if (ui::Button* again = rowRef.get()) again->setEnabled(true);
                                    })));
      Help* page = Help::create();
      if (!page) return;
      list->getParent()->addChild(page, kTag, kTag);
      page->createWindow(n);
      // Replaces the name "helplist" given by create(), so a search by name can tell the page from
      // the list.
      page->setName("helpwindow");
    });
    book->addChild(row);
  }
}

void Help::createLayer() {
  createWindow(Size(550, 800), true);
  setTitle(TranslateManager::getInstance()->getString("help"));
  showList();
}
