/*
 * Lists the waiting mails as identical rows and turns a tap into one life. The rows are built from
 * nothing but the store's mail count, so a tap does not say which mail was meant: it adds a life,
 * lowers the count by one and builds the list again. With lives already full a notice goes up
 * instead and the mail stays. After a mail is taken, the host's mailbox button is rebuilt too.
 */
#include "home/MailBox.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "home/HomeHost.h"

using namespace engine;

namespace {

const Color3B kDark(94, 75, 63);

}  // namespace

MailBox* MailBox::create() { return createRef<MailBox>(); }

MailBox* MailBox::open(Node* home) {
  if (!home) return nullptr;
  MailBox* box = create();
  if (!box) return nullptr;
  home->addChild(box, kTag, kTag);
  box->createWindow();
  return box;
}

void MailBox::createWindow() {
  createWindow(Size(580, 640), Utils::visibleCentre() - Vec2(0, 100), true, true, true);
  setTitle(TranslateManager::getInstance()->getString("post"));
  showScroll();
}

void MailBox::showScroll() {
  Node* layer = getChildLayer();
  // The old list goes first, so receive() can call this again after a change without stacking a
  // second list on the layer.
  layer->removeChildByTag(kListTag);

  const Vec2 c = Utils::visibleCentre();
  auto* list = ui::ScrollView::create();
  list->setContentSize(Size(500, 500));
  list->setDirection(ui::ScrollView::Direction::VERTICAL);
  list->setBounceEnabled(true);
  list->setScrollBarEnabled(true);
  list->setScrollBarWidth(5);
  list->setScrollBarPositionFromCorner(Vec2(5, 5));
  list->setScrollBarColor(Color3B(166, 166, 166));
  list->setScrollBarOpacity(200);
  list->setAnchorPoint(Vec2(0.5f, 0.5f));
  list->setPosition(c.x, c.y - 140);
  layer->addChild(list, kListTag, kListTag);

  const int mails = DataManager::getInstance()->getMailNum();
  // 100 for each row, but at least the 500 of the view: 3 mails give 500, 7 give 700.
  const float height = std::max(500.0f, 100.0f * static_cast<float>(std::max(mails, 0)));
  list->setInnerContainerSize(Size(500, height));
  list->jumpToTop();

  TranslateManager* tm = TranslateManager::getInstance();
  if (mails == 0) {
    Label* empty = tm->getTLabel("mail_not_found", 30, kDark, "");
    empty->setPosition(250, 250);
    list->addChild(empty);
    return;
  }
  for (int k = 0; k < mails; ++k) {
    // Rows run down from the top edge: with 7 mails the first sits at 700 - 70 = 630 and the last
    // at 30.
    const float y = height - 70 - 100.0f * static_cast<float>(k);
    auto* button = ui::Button::create("main_post_button.png", "", "", ui::Widget::TextureResType::PLIST);
    button->setPosition(Vec2(385, y));
    WeakRef<MailBox> self(this);
    button->addTouchEventListener([self](Ref* sender, ui::Widget::TouchEventType type) {
      if (type != ui::Widget::TouchEventType::ENDED) return;
      MailBox* box = self.get();
      auto* tapped = dynamic_cast<ui::Button*>(sender);
      if (box && tapped) box->receive(tapped);
    });
    list->addChild(button);
    Label* text = tm->getTLabel("receive_life", 26, kDark, "");
    text->setAlignment(TextHAlignment::LEFT);
    text->setPosition(130, y);
    list->addChild(text);
  }
}

void MailBox::receive(ui::Button* button) {
  if (!getCloseOkFlg()) return;
  DataManager* store = DataManager::getInstance();
  // Tested before anything is changed, so a mail is not used up when there is no room for its
  // life.
  if (store->getLifeNum() >= kMaxLife) {
    showMaxLifeNotice();
    return;
  }
  const int mails = store->getMailNum();
  // A row left over from a list that no longer matches the count gives nothing.
  if (mails <= 0) {
    log("mailbox: no mail left to receive");
    showScroll();
    return;
  }
  AudioManager::getInstance()->playSE("se/click.mp3", 1, false);
  // The rebuild below removes the button while its handler runs.
  RefPtr<ui::Button> keep(button);
  button->setEnabled(false);
  store->incLife();
  // The count must drop before the rebuild, which reads it from the store; the other way round the
  // taken mail would still have a row.
  store->setMailNum(mails - 1);
  showScroll();
  if (auto* home = dynamic_cast<HomeHost*>(getParent())) home->showMailBoxBtn();
}

// The notice is a window of its own on the mailbox's parent, so the mailbox stays open under it;
// without a parent there is nowhere to put it and nothing is shown.
void MailBox::showMaxLifeNotice() {
  Node* home = getParent();
  if (!home) return;
  Modal* notice = Modal::create();
  if (!notice) return;
  home->addChild(notice, kTag, kTag);
  notice->createWindow(Size(580, 200), true);
  notice->setName(kNoticeName);
  Label* text = TranslateManager::getInstance()->getTLabel("max_life", 30, kDark, "");
  text->setMaxLineWidth(400);
  text->setPosition(Utils::visibleCentre());
  notice->getChildLayer()->addChild(text);
}
