/*
 * Lists the story episodes with their state and plays the one tapped, taking stars for a first
 * showing. createLayer() builds the window and showList() fills it, replacing an earlier list if
 * there is one. A tap leads to openStory(), which works out the episode's state again from the
 * store, starts the player, marks the episode as shown and calls showList(), so that the next row
 * opens. The scroll offset is kept in the object because the scroll view itself is thrown away in
 * that rebuild.
 */
#include "home/StoryList.h"

#include <cstdio>
#include <vector>

#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/NativeCodeLauncher.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "home/Scenario.h"

using namespace engine;

namespace {

const Color3B kDark(94, 75, 63);

std::string numbered(const char* pattern, int n) {
  char text[32];
  std::snprintf(text, sizeof text, pattern, n);
  return text;
}

// The episode's title, or the locked row's question marks when the file
// cannot be read or has none.
std::string storyTitle(const std::string& path) {
  ValueMap story = FileUtils::getInstance().getValueMapFromFile(path);
  auto it = story.find("title");
  // The type is tested before the text is read, so a title that is not a string counts as missing,
  // just like an empty one.
  if (it == story.end() || it->second.getType() != Value::Type::STRING || it->second.asString().empty()) {
    log("story list: %s has no title", path.c_str());
    return StoryList::kLockedTitle;
  }
  return it->second.asString();
}

}  // namespace

StoryList* StoryList::create() { return createRef<StoryList>(); }

// The locale goes in by text replacement, not by printf, so the pattern is never interpreted as a
// format string. For example, "ep_%s.plist" with locale "en" becomes "story/ep_en.plist".
std::string StoryList::storyPath(const std::string& pattern) {
  std::string name = pattern;
  Utils::strReplace(name, "%s", TranslateManager::getInstance()->getLocale());
  return "story/" + name;
}

void StoryList::createLayer() {
  NativeCodeLauncher::sendScreen("storylist");
  Director* d = Director::getInstance();
  const Vec2 centre =
      d->getVisibleOrigin() + Vec2(d->getVisibleSize().width / 2, d->getVisibleSize().height / 2);
  createWindow(Size(550, 700), centre - Vec2(0, 100), true, true, true);
  setTitle(TranslateManager::getInstance()->getString("story"));
  showList();
}

void StoryList::showList() {
  Node* layer = getChildLayer();
  // The old list goes first, so the layer holds one child of this name and openStory() finds the
  // current one.
  layer->removeChildByName(kBookName);

  Director* d = Director::getInstance();
  const Size visible = d->getVisibleSize();
  const Vec2 origin = d->getVisibleOrigin();
  const float cx = origin.x + visible.width / 2;
  DataManager* data = DataManager::getInstance();
  TranslateManager* tm = TranslateManager::getInstance();
  const std::string locale = tm->getLocale();
  const std::vector<std::string> patterns = data->getStoryFileNames();
  const int n = static_cast<int>(patterns.size());

  auto* book = ui::ScrollView::create();
  book->setContentSize(Size(500, 520));
  book->setDirection(ui::ScrollView::Direction::VERTICAL);
  book->setBounceEnabled(true);
  book->setScrollBarWidth(5);
  book->setScrollBarPositionFromCorner(Vec2(5, 5));
  book->setScrollBarColor(Color3B(166, 166, 166));
  book->setScrollBarOpacity(200);
  book->setAnchorPoint(Vec2(0.5f, 0.5f));
  book->setPosition(cx, origin.y + visible.height / 2 - 140);
  book->setName(kBookName);
  layer->addChild(book);
  // Rows are 100 apart with space above and below. With 32 episodes the container is 3350 high,
  // row 0 sits at y 3270 and row 31 at 170.
  book->setInnerContainerSize(Size(book->getContentSize().width, 100.0f * n + 150));

  const float rowX = book->getContentSize().width / 2;
  // Turns true at the first unseen episode and stays true, so at most one row offers a purchase
  // and every row after it takes the locked branch, whatever its own seen state.
  bool locked = false;
  for (int i = 0; i < n; ++i) {
    const float y = 100.0f * n + 70 - 100.0f * i;
    const std::string& pattern = patterns[static_cast<size_t>(i)];
    const bool seen = data->isShowStoryFile(pattern);
    std::string title = kLockedTitle;

    if (locked) {
      if (Sprite* badge = Sprite::createWithSpriteFrameName("window_button_s_1.png")) {
        badge->setPosition(cx + 30, y);
        book->addChild(badge);
        if (Sprite* lock = Sprite::createWithSpriteFrameName("window_button_lock.png")) {
          lock->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
          badge->addChild(lock);
        }
      }
    } else {
      if (seen) {
        if (Sprite* stamp = Sprite::createWithSpriteFrameName("main_story_stamp.png")) {
          stamp->setPosition(cx + 30, y);
          book->addChild(stamp);
        }
        Label* date =
            tm->getLabel(Utils::intToDate(data->getShowStoryFileDate(pattern), locale), 30, kDark, "");
        date->setPosition(cx + 30, y);
        book->addChild(date);
      } else {
        // Set inside the row that is for sale, after its branch was chosen: this row still gets
        // its title and button, and the lock starts with the next one.
        locked = true;
        if (Sprite* badge = Sprite::createWithSpriteFrameName("window_button_s_0.png")) {
          badge->setPosition(cx + 30, y);
          // openStory() finds the badge by this name to animate it; seen and locked rows have no
          // such child, so nothing moves there.
          badge->setName(numbered("open_btn_%d", i));
          book->addChild(badge);
          const Size& size = badge->getContentSize();
          if (Sprite* star = Sprite::createWithSpriteFrameName("main_story_i_star.png")) {
            star->setPosition(size.width / 2 - 20, size.height / 2);
            badge->addChild(star);
          }
          Label* price = tm->getLabel(std::to_string(kStarPrice), 30, kDark, "");
          price->setPosition(size.width / 2 + 20, size.height / 2);
          badge->addChild(price);
        }
      }
      // Only open rows read their story file. Locked rows keep the question marks and get no
      // button, so they cannot be tapped.
      title = storyTitle(storyPath(pattern));
      auto* row = ui::Button::create("txt_link.png", "", "", ui::Widget::TextureResType::PLIST);
      // The button is only a touch area: fully transparent, with the stamp or badge and the title
      // added to the list as separate nodes.
      row->setOpacity(0);
      row->setPosition(rowX, y);
      WeakRef<StoryList> self(this);
      row->addTouchEventListener([self, i](Ref* sender, ui::Widget::TouchEventType type) {
        if (type != ui::Widget::TouchEventType::ENDED) return;
        StoryList* list = self.get();
        auto* button = dynamic_cast<ui::Button*>(sender);
        if (!list || !button) return;
        // The rebuild below removes this button while its handler runs.
        RefPtr<ui::Button> keepButton(button);
        RefPtr<StoryList> keepList(list);
        // Swallows quick repeated taps for a second. This matters when openStory() returns early,
        // for example with too few stars, because the list is then not rebuilt and the same button
        // stays in use.
        button->setEnabled(false);
        // Weak, because the button owns the running action; a strong reference would make the
        // button hold itself until the action ends.
        WeakRef<ui::Button> weak(button);
        button->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([weak] {
                                             if (ui::Button* again = weak.get()) again->setEnabled(true);
                                           })));
        list->openStory(i);
      });
      book->addChild(row);
    }

    Label* label = tm->getLabel(title, 30, kDark, "");
    label->setMaxLineWidth(250);
    label->setAlignment(TextHAlignment::LEFT);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(cx - 340, y);
    book->addChild(label);
  }

  if (scrollPosition != Vec2::ZERO) book->setInnerContainerPosition(scrollPosition);
}

// Checks the window, the index and the price before any star is spent. An index outside the
// current list is ignored.
void StoryList::openStory(int episode) {
  auto* book = dynamic_cast<ui::ScrollView*>(getChildLayer()->getChildByName(kBookName));
  if (!book || !getParent() || !getCloseOkFlg()) return;
  if (Node* badge = book->getChildByName(numbered("open_btn_%d", episode)))
    badge->runAction(Sequence::create(ScaleTo::create(0.05f, 1.1f), ScaleTo::create(0, 1.0f)));

  DataManager* data = DataManager::getInstance();
  const std::vector<std::string> patterns = data->getStoryFileNames();
  if (episode < 0 || episode >= static_cast<int>(patterns.size())) return;
  const std::string& pattern = patterns[static_cast<size_t>(episode)];
  const bool seen = data->isShowStoryFile(pattern);
  EventDispatcher* events = Director::getInstance()->getEventDispatcher();
  // Only an unseen episode is checked against the price, so a replay works with 0 stars. Exactly 3
  // stars are enough for a new one.
  if (!seen && data->getStar() < kStarPrice) {
    events->dispatchCustomEvent("error_star");
    return;
  }
  if (seen) {
    AudioManager::getInstance()->playSE("se/click.mp3", 1, false);
  } else {
    AudioManager::getInstance()->playSE("se/story_star.mp3", 1, false);
    data->subStar(kStarPrice);
    events->dispatchCustomEvent("show_star");
  }

  auto* player = new Scenario();
  if (!player->init()) {
    // Deleted by hand because the object is not in the autorelease pool yet; after autorelease()
    // the parent's reference keeps it alive.
    delete player;
    return;
  }
  player->autorelease();
  player->loadFile(storyPath(pattern));
  // Must come before showList(), which reads this mark to give the row its date and to open the
  // next episode.
  data->setShowStoryFile(pattern);
  getParent()->addChild(player, Scenario::kTag, Scenario::kTag);
  // Taken while the old book still exists; showList() removes it and applies the offset to the new
  // one.
  scrollPosition = book->getInnerContainerPosition();
  player->start();
  showList();
}
