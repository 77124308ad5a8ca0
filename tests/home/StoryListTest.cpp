// The story list window over a test scene, with the save store's stars and
// seen episodes set by each test.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "core/DataManager.h"
#include "core/Utils.h"
#include "engine/platform/Device.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "home/StoryList.h"

namespace storytest {
namespace {

using engine::Node;
using engine::Vec2;

// Fills the save store with stars and seen episodes, opens the list window on it, and finds the
// rows by where they stand in the scroll view. A test calls startWith first and openList second,
// because the window is built from what the store holds. Tapping a row then shows up in several
// places: the store's stars and dates, the recorded sounds, the custom events gathered in sent_,
// and a story player on the scene. Opening an episode rebuilds the list, so rows are looked up
// again after such a tap.
std::string seenKey(int i) { return "_showStoryFiles_" + std::to_string(i); }
std::string dateKey(int i) { return "_showStoryFilesDate_" + std::to_string(i); }

class StoryListTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    // Both events land in one list in the order they are sent, so a test can compare the whole
    // list and notice an unexpected one too.
    for (const char* name : {"error_star", "show_star"})
      listeners_.push_back(events()->addCustomEventListener(
          name, [this, name](engine::EventCustom*) { sent_.push_back(name); }));
  }
  // The callbacks hold a pointer to this fixture and write into sent_, so they are taken off
  // before the fixture goes away.
  void TearDown() override {
    for (auto* l : listeners_) events()->removeEventListener(l);
    StoryTest::TearDown();
  }

  // `seen` episodes 0..seen-1 were first shown a day apart, from `firstDay`.
  void startWith(int stars, int seen, engine::LanguageType language = engine::LanguageType::ENGLISH) {
    savetest::Rows rows = {{"_star", std::to_string(stars)},
                           {"_languageType", std::to_string(static_cast<int>(language))}};
    for (int i = 0; i < seen; ++i) {
      rows.push_back({seenKey(i), "1"});
      // Dates are stored as text in seconds, and 86400 is one day. Episode 2 is therefore dated
      // 172800 s after firstDay_.
      rows.push_back({dateKey(i), std::to_string(firstDay_ + 86400 * i)});
    }
    store_ = playingStore(rows);
    // Comes after the new store is in place, so that the language is the one among the rows just
    // written.
    TranslateManager::getInstance()->load();
  }

  // The half second at the end lets the window finish opening before a test reads positions or
  // taps a row.
  StoryList* openList() {
    StoryList* list = StoryList::create();
    scene_->addChild(list, StoryList::kTag, StoryList::kTag);
    list->setName(StoryList::kName);
    list->createLayer();
    driver_->advance(0.5);
    return list;
  }

  // Searched by name on every call, since a rebuild can put a new scroll view in place of the one
  // a test saw earlier.
  static engine::ui::ScrollView* book(StoryList* list) {
    return dynamic_cast<engine::ui::ScrollView*>(list->getChildLayer()->getChildByName(StoryList::kBookName));
  }

  // The row nodes of episode i, found by their place in the list.
  struct Row {
    Node* badge = nullptr;
    std::string badgeFrame;
    engine::Label* title = nullptr;
    engine::Label* date = nullptr;
    engine::ui::Button* button = nullptr;
  };
  // Sorts the children at one height into fields by their type. Of the two labels, the one
  // anchored at its left middle is the title and the other is the date. Fields with no matching
  // child stay null, which is how a test sees that a locked row has no button.
  static Row row(StoryList* list, int i) {
    Row r;
    // Rows are 100 apart and run downwards: episode 0 is at 3270 and episode 31 at 170. These
    // whole numbers are exact as floats, so the comparison below needs no tolerance.
    const float y = 100.0f * 32 + 70 - 100.0f * i;
    for (Node* child : book(list)->getChildren()) {
      if (child->getPositionY() != y) continue;
      if (auto* button = dynamic_cast<engine::ui::Button*>(child)) {
        r.button = button;
      } else if (auto* label = dynamic_cast<engine::Label*>(child)) {
        (child->getAnchorPoint() == Vec2(0, 0.5f) ? r.title : r.date) = label;
      } else if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
        r.badge = sprite;
        // A sprite knows its frame but is not asked for a name, so the name is found by comparing
        // with the cached frames. It stays empty if none of the three matches.
        for (const char* frame : {"main_story_stamp.png", "window_button_s_0.png", "window_button_s_1.png"})
          if (sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame))
            r.badgeFrame = frame;
      }
    }
    return r;
  }

  // Reads the title from the story file that the store's name pattern leads to, so the expected
  // text follows the file instead of being repeated here.
  std::string titleOf(int i) const {
    return engine::FileUtils::getInstance()
        .getValueMapFromFile(
            StoryList::storyPath(store_->getStoryFileNames()[static_cast<size_t>(i)]))["title"]
        .asString();
  }

  // Null while no story is playing, which several tests use as their proof that nothing was
  // opened.
  Scenario* player() const { return dynamic_cast<Scenario*>(scene_->getChildByTag(Scenario::kTag)); }

  const int firstDay_ = 1'690'000'000;
  std::vector<engine::EventListenerCustom*> listeners_;
  std::vector<std::string> sent_;
};

TEST_F(StoryListTest, TheWindowHasItsFrameTitleAndList) {
  startWith(0, 1);
  StoryList* list = openList();
  EXPECT_EQ(list->getName(), "storylist");
  Node* win = list->getChildLayer()->getChildByName("win");
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->getContentSize(), engine::Size(550, 700));
  EXPECT_EQ(win->getPosition(), Vec2(354.5f, 768 - 100));
  EXPECT_NE(list->getChildLayer()->getChildByTag(Modal::kCloseMenuTag), nullptr);
  engine::ui::ScrollView* scroll = book(list);
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->getContentSize(), engine::Size(500, 520));
  EXPECT_EQ(scroll->getPosition(), Vec2(354.5f, 768 - 140));
  EXPECT_EQ(scroll->getInnerContainerSize(), engine::Size(500, 3350));
  // The offset is 520 - 3350 = -2830, which lines up the top of the long inner container with the
  // top of the 520 high view. Episode 0, at 3270, is then 80 below that edge.
  EXPECT_EQ(scroll->getInnerContainerPosition(), Vec2(0, 520 - 3350)) << "shows episode 0 first";
  EXPECT_EQ(starts("se/click.mp3"), 1) << "the opening click";
}

// Checks the three kinds of row side by side: seen, next to open, and locked. With all 32 seen the
// last two kinds do not occur.
TEST_F(StoryListTest, OnlyTheFirstUnseenEpisodeCanBeOpened) {
  struct Case {
    const char* what;
    int seen;
  };
  for (const Case& c : {Case{"episode 0 seen", 1}, Case{"ten seen", 10}, Case{"all seen", 32}}) {
    SCOPED_TRACE(c.what);
    startWith(0, c.seen);
    StoryList* list = openList();
    for (int i = 0; i < 32; ++i) {
      SCOPED_TRACE(i);
      Row r = row(list, i);
      ASSERT_NE(r.badge, nullptr);
      ASSERT_NE(r.title, nullptr);
      EXPECT_EQ(r.title->getAnchorPoint(), Vec2(0, 0.5f));
      EXPECT_EQ(r.title->getPositionX(), 354.5f - 340);
      EXPECT_EQ(r.title->getMaxLineWidth(), 250);
      EXPECT_EQ(r.badge->getPositionX(), 354.5f + 30);
      if (i < c.seen) {
        EXPECT_EQ(r.badgeFrame, "main_story_stamp.png");
        ASSERT_NE(r.date, nullptr);
        EXPECT_EQ(r.date->getString(), Utils::intToDate(firstDay_ + 86400 * i, "en"));
        EXPECT_EQ(r.title->getString(), titleOf(i));
        ASSERT_NE(r.button, nullptr);
        // The button of a seen row is fully transparent and only takes the tap; the stamp is what
        // the player sees.
        EXPECT_EQ(r.button->getOpacity(), 0);
        EXPECT_EQ(r.button->getPositionX(), 250);
      } else if (i == c.seen) {
        EXPECT_EQ(r.badgeFrame, "window_button_s_0.png");
        EXPECT_EQ(r.badge->getName(), "open_btn_" + std::to_string(i));
        // The label on the badge is the price in stars, the same three that opening an episode
        // takes away.
        EXPECT_EQ(uitest::labelTexts(r.badge), std::vector<std::string>{"3"});
        EXPECT_EQ(r.title->getString(), titleOf(i));
        EXPECT_NE(r.button, nullptr);
      } else {
        EXPECT_EQ(r.badgeFrame, "window_button_s_1.png");
        EXPECT_EQ(r.title->getString(), "?????????????");
        EXPECT_EQ(r.button, nullptr) << "a locked row takes no tap";
        EXPECT_EQ(r.date, nullptr);
      }
    }
    // Counts the open badges over the whole list by their name prefix, so a second one outside the
    // expected row would be noticed.
    int starBadges = 0;
    for (Node* child : book(list)->getChildren())
      if (child->getName().rfind("open_btn_", 0) == 0) ++starBadges;
    EXPECT_EQ(starBadges, c.seen < 32 ? 1 : 0);
    list->removeFromParent();
    driver_->tick();
  }
}

TEST_F(StoryListTest, ThreeStarsOpenTheNextEpisode) {
  startWith(3, 1);
  StoryList* list = openList();
  audio_->clearCalls();
  // The clock moves on an hour after the list is opened, so the stored date can only match if it
  // is taken at the tap.
  now_ += 3600;
  driver_->tap(row(list, 1).button);
  EXPECT_EQ(starts("se/story_star.mp3"), 1);
  // The star sound takes the place of the usual click; they do not both play.
  EXPECT_EQ(starts("se/click.mp3"), 0);
  EXPECT_EQ(store_->getStar(), 0);
  EXPECT_EQ(sent_, std::vector<std::string>{"show_star"});
  const std::string pattern = store_->getStoryFileNames()[1];
  EXPECT_TRUE(store_->isShowStoryFile(pattern));
  EXPECT_EQ(store_->getShowStoryFileDate(pattern), now_);

  Scenario* story = player();
  ASSERT_NE(story, nullptr) << "played on the window's parent";
  EXPECT_EQ(story->getLocalZOrder(), Scenario::kTag);
  EXPECT_EQ(story->getStoryData().at("title").asString(), titleOf(1));
  EXPECT_EQ(story->getStoryIndex(), 1) << "started";

  // Rebuilt beneath the player: episode 1 stamped today, episode 2 next.
  Row one = row(list, 1);
  // The row is fetched afresh, because the one that was tapped belonged to the list before the
  // rebuild.
  EXPECT_EQ(one.badgeFrame, "main_story_stamp.png");
  ASSERT_NE(one.date, nullptr);
  EXPECT_EQ(one.date->getString(), Utils::intToDate(static_cast<int>(now_), "en"));
  EXPECT_EQ(row(list, 2).badgeFrame, "window_button_s_0.png");
  EXPECT_EQ(row(list, 2).title->getString(), titleOf(2));
  EXPECT_EQ(row(list, 3).badgeFrame, "window_button_s_1.png");
}

TEST_F(StoryListTest, TooFewStarsOnlyComplain) {
  startWith(2, 1);
  StoryList* list = openList();
  audio_->clearCalls();
  // Kept only to compare addresses after the tap: the same scroll view means that no rebuild took
  // place.
  Node* bookBefore = book(list);
  driver_->tap(row(list, 1).button);
  EXPECT_EQ(sent_, std::vector<std::string>{"error_star"});
  EXPECT_TRUE(audio_->callsOf("start").empty()) << "no sound of its own";
  EXPECT_EQ(store_->getStar(), 2);
  EXPECT_FALSE(store_->isShowStoryFile(store_->getStoryFileNames()[1]));
  EXPECT_EQ(player(), nullptr);
  EXPECT_EQ(book(list), bookBefore) << "the list is not rebuilt";
  // The row sleeps for a second after the tap.
  EXPECT_FALSE(row(list, 1).button->isEnabled());
  // Just past the second, so the button has to be enabled again by now.
  driver_->advance(1.05);
  EXPECT_TRUE(row(list, 1).button->isEnabled());
}

TEST_F(StoryListTest, ASeenEpisodeReplaysForFreeAndKeepsItsDate) {
  startWith(5, 4);
  StoryList* list = openList();
  audio_->clearCalls();
  // Thirty days pass before the replay, which would show in the stored date if the replay wrote a
  // new one.
  now_ += 86400 * 30;
  driver_->tap(row(list, 2).button);
  EXPECT_EQ(starts("se/click.mp3"), 1);
  EXPECT_EQ(starts("se/story_star.mp3"), 0);
  EXPECT_EQ(store_->getStar(), 5);
  EXPECT_TRUE(sent_.empty());
  ASSERT_NE(player(), nullptr);
  EXPECT_EQ(player()->getStoryData().at("title").asString(), titleOf(2));
  EXPECT_EQ(store_->getShowStoryFileDate(store_->getStoryFileNames()[2]), firstDay_ + 86400 * 2);
  EXPECT_EQ(row(list, 2).date->getString(), Utils::intToDate(firstDay_ + 86400 * 2, "en"));

  // The player covers the list: a second tap on the row reaches the story.
  driver_->advance(0.4);
  driver_->tap(row(list, 2).button);
  // Start made the index 1, and the second tap on the same spot moved the story on to 2 instead of
  // opening the episode again.
  EXPECT_EQ(player()->getStoryIndex(), 2);
  EXPECT_EQ(store_->getStar(), 5);
}

TEST_F(StoryListTest, TheRebuildKeepsTheScrollPosition) {
  struct Case {
    const char* what;
    // The inner container's y runs from -2830, where the top shows, up to 0 at the very end.
    float innerY;
    float afterY;
  };
  const Case cases[] = {
      {"scrolled part way", -1500, -1500},
      // At its very end the inner container sits at (0, 0), which reads as
      // "no position": the list shows its top again.
      {"scrolled to the end", 0, 520 - 3350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With every episode seen, no stars are needed and any row in view will open and set off the
    // rebuild.
    startWith(0, 32);
    StoryList* list = openList();
    book(list)->setInnerContainerPosition(Vec2(0, c.innerY));
    driver_->tick();
    // A row in view at that scroll position.
    const int episode = c.innerY == 0 ? 30 : 17;
    driver_->tap(row(list, episode).button);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(book(list)->getInnerContainerPosition(), Vec2(0, c.afterY));
    player()->removeFromParent();
    list->removeFromParent();
    driver_->tick();
  }
}

TEST_F(StoryListTest, DatesAndTitlesFollowTheLanguage) {
  struct Case {
    engine::LanguageType language;
    const char* locale;
    const char* format;
  };
  const Case cases[] = {
      {engine::LanguageType::ENGLISH, "en", "%m-%d-%Y"},
      {engine::LanguageType::JAPANESE, "ja", "%Y/%m/%d"},
      {engine::LanguageType::KOREAN, "ko", "%Y/%m/%d"},
      {engine::LanguageType::CHINESE, "zh-tw", "%Y/%m/%d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    startWith(0, 2, c.language);
    ASSERT_EQ(TranslateManager::getInstance()->getLocale(), c.locale);
    StoryList* list = openList();
    char expected[32];
    const time_t t = firstDay_ + 86400;
    // Uses local time, so the expected day depends on the machine's time zone. 86400 s after
    // firstDay_ is the date that startWith gave episode 1.
    std::strftime(expected, sizeof expected, c.format, std::localtime(&t));
    EXPECT_EQ(row(list, 1).date->getString(), expected);
    // The path is spelled out instead of taken from titleOf, so that a wrong language in the
    // store's own path would be caught.
    const std::string path = std::string("story/_story_01_") + c.locale + ".plist";
    EXPECT_EQ(row(list, 1).title->getString(),
              engine::FileUtils::getInstance().getValueMapFromFile(path)["title"].asString());
    list->removeFromParent();
    driver_->tick();
  }
}

TEST_F(StoryListTest, AnUnreadableStoryFileShowsQuestionMarksButStillPlays) {
  // The file breaks off inside a tag and must be written before the list opens, because the title
  // is read while the rows are built.
  writeAsset("story/_story_01_en.plist", "<plist><dict><key>title");
  startWith(0, 2);
  StoryList* list = openList();
  EXPECT_EQ(row(list, 1).title->getString(), "?????????????");
  // The stamp comes from the save store alone, so an unreadable file costs the row its title but
  // not its seen state or its button.
  EXPECT_EQ(row(list, 1).badgeFrame, "main_story_stamp.png");
  driver_->tap(row(list, 1).button);
  ASSERT_NE(player(), nullptr);
  driver_->tick();
  EXPECT_TRUE(player()->isLeaving()) << "a story without entries closes at once";
}

}  // namespace
}  // namespace storytest
