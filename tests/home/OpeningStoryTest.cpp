// A new player's first minute: the opening, then the home scene playing the
// opening story (episode 0), launched through the app on the virtual clock.

#include <gtest/gtest.h>

#include <string>

#include "StartupFixture.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "engine/render/Label.h"
#include "engine/ui/ScrollView.h"
#include "home/Scenario.h"

namespace startuptest {
namespace {

// Shared steps for the opening tests: a save is written, the app is launched on it, and the scene
// then showing is inspected. The tests move between scenes themselves by advancing the clock,
// tapping or pressing back.
class OpeningStoryTest : public StartupTest {
 protected:
  // Returns null when the launch leads to some other scene, so callers assert on the result before
  // using it. The save has to be in place before the strings load, because the language comes from
  // it.
  Opening* toOpening(const savetest::Rows& rows) {
    startFrom(rows);
    // The strings of this save's language, not those an earlier test left.
    TranslateManager::getInstance()->load();
    launchToFirstScene();
    return dynamic_cast<Opening*>(scene());
  }
  // Looks the player up afresh in the current scene on each call, so it gives null before the home
  // scene starts a story and again once the player is removed.
  Scenario* story() const {
    return scene() ? dynamic_cast<Scenario*>(scene()->getChildByTag(Scenario::kTag)) : nullptr;
  }
};

TEST_F(OpeningStoryTest, TheTextRisesEvenlyThroughItsViewForTwentySeconds) {
  Opening* opening = toOpening({{"_tutorialState", "0"}});
  ASSERT_NE(opening, nullptr);
  auto* view = dynamic_cast<engine::ui::ScrollView*>(driver_->findByName(Opening::kTextViewName));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getContentSize(), engine::Size(709, 680));
  EXPECT_EQ(view->getInnerContainerSize(), engine::Size(709, 2300));
  EXPECT_EQ(view->getPosition(), engine::Vec2(354.5f, 768 + 20));
  EXPECT_FALSE(view->isScrollBarEnabled());
  ASSERT_EQ(view->getChildren().size(), 1u);
  auto* text = dynamic_cast<engine::Label*>(view->getChildren()[0]);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), TranslateManager::getInstance()->getString("op"));
  // A lookup that merely hands its key back would satisfy the comparison above, so the bare key is
  // ruled out here.
  EXPECT_NE(text->getString(), "op") << "the premise is in the string table";
  EXPECT_EQ(text->getPosition(), engine::Vec2(354.5f, 1600));
  EXPECT_EQ(text->getAnchorPoint(), engine::Vec2(0.5f, 1));
  EXPECT_EQ(text->getMaxLineWidth(), 709 - 100);

  // From the top of the inner area (y = 680 - 2300) to its bottom (y = 0)
  // in 20 s, without easing: a quarter of the way every 5 s.
  const float span = 2300 - 680;
  const float y0 = view->getInnerContainerPosition().y;
  EXPECT_NEAR(y0, -span, 5) << "starts with the text below the view";
  float last = y0;
  for (int quarter = 1; quarter <= 3; ++quarter) {
    SCOPED_TRACE(quarter);
    driver_->advance(5);
    const float y = view->getInnerContainerPosition().y;
    // The span is 1620, so each 5 s step should add 405. Measuring from the previous reading keeps
    // a small offset at the start out of the later steps.
    EXPECT_NEAR(y - last, span / 4, 3);
    last = y;
  }
}

TEST_F(OpeningStoryTest, ThePlayerMayDragTheTextBack) {
  ASSERT_NE(toOpening({{"_tutorialState", "0"}}), nullptr);
  auto* view = dynamic_cast<engine::ui::ScrollView*>(driver_->findByName(Opening::kTextViewName));
  ASSERT_NE(view, nullptr);
  driver_->advance(10);
  const float risen = view->getInnerContainerPosition().y;
  driver_->drag(engine::Vec2(354.5f, 900), engine::Vec2(354.5f, 600), 10);
  // The finger travels 300 units down but only 100 are demanded, which leaves slack for the text
  // rising during the drag.
  EXPECT_LT(view->getInnerContainerPosition().y, risen - 100) << "dragged down, the text goes back";
}

TEST_F(OpeningStoryTest, TheBackKeyDoesNothingOnTheOpening) {
  Opening* opening = toOpening({{"_tutorialState", "0"}});
  ASSERT_NE(opening, nullptr);
  driver_->advance(2);
  driver_->pressBack();
  driver_->tick();
  EXPECT_EQ(scene(), opening);
  EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
  // Two seconds have already passed, so this runs beyond the end of the opening; the home scene
  // has to arrive without a tap.
  driver_->advance(Opening::kShowSeconds + Opening::kFadeSeconds);
  EXPECT_NE(dynamic_cast<Main*>(scene()), nullptr);
}

TEST_F(OpeningStoryTest, ANewPlayerSeesTheOpeningThenTheOpeningStoryAtHome) {
  ASSERT_NE(toOpening({{"_tutorialState", "0"}}), nullptr);
  driver_->advance(1);
  driver_->tap(driver_->findByName(Opening::kSkipButtonName));
  driver_->tick();
  auto* home = dynamic_cast<Main*>(scene());
  ASSERT_NE(home, nullptr);

  Scenario* player = story();
  ASSERT_NE(player, nullptr) << driver_->dumpTree();
  EXPECT_EQ(player->getLocalZOrder(), Scenario::kTag);
  EXPECT_EQ(player->getName(), "scenario");
  EXPECT_EQ(player->getStoryIndex(), 1) << "started";
  const engine::ValueMap expected =
      engine::FileUtils::getInstance().getValueMapFromFile("story/_story_00_en.plist");
  EXPECT_EQ(player->getStoryData().at("title"), expected.at("title"));
  DataManager* store = DataManager::getInstance();
  // The seen mark is kept under the pattern with its %s, not under the name of one language's
  // file.
  EXPECT_TRUE(store->isShowStoryFile("_story_00_%s.plist"));
  EXPECT_EQ(store->getShowStoryFileDate("_story_00_%s.plist"), now_);
  EXPECT_EQ(store->getTutorialState(), 1);

  // Tapped through to its end, it leaves the home scene as it was.
  const int n = static_cast<int>(expected.at("scenario").asValueVector().size());
  driver_->advance(0.5);
  // The index is already 1 before the first tap, so one tap per entry is enough to pass the last
  // one: with three entries, the third tap ends the story.
  for (int tap = 0; tap < n; ++tap) {
    driver_->tap(engine::Vec2(200, 1100));
    driver_->advance(0.1);
  }
  EXPECT_TRUE(player->isLeaving());
  driver_->advance(Scenario::kCloseSeconds + 1.2);
  EXPECT_EQ(story(), nullptr);
  EXPECT_EQ(scene(), home);
  EXPECT_EQ(store->getTutorialState(), 2) << "the story plays once, then the hand shows the play button";
  // A key absent from the file reads as an empty string and passes too.
  EXPECT_TRUE(fileMap()["_tutorialState"] != "1" && fileMap()["_tutorialState"] != "2")
      << "nothing is written during the tutorial";
}

TEST_F(OpeningStoryTest, TheOpeningStoryIsInThePlayersLanguage) {
  struct Case {
    engine::LanguageType language;
    const char* file;
  };
  for (const Case& c : {Case{engine::LanguageType::JAPANESE, "story/_story_00_ja.plist"},
                        Case{engine::LanguageType::KOREAN, "story/_story_00_ko.plist"},
                        Case{engine::LanguageType::CHINESE, "story/_story_00_zh-tw.plist"}}) {
    SCOPED_TRACE(c.file);
    // The framework sets up only once per test, so each case restarts the fixture by hand; the
    // last SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
    ASSERT_NE(
        toOpening({{"_tutorialState", "0"}, {"_languageType", std::to_string(static_cast<int>(c.language))}}),
        nullptr);
    driver_->advance(Opening::kShowSeconds + Opening::kFadeSeconds + 0.1);
    ASSERT_NE(story(), nullptr);
    EXPECT_EQ(story()->getStoryData().at("title"),
              engine::FileUtils::getInstance().getValueMapFromFile(c.file).at("title"));
  }
}

TEST_F(OpeningStoryTest, LaterStartsBeforeTheTutorialEndsPlayNoStory) {
  struct Case {
    const char* state;
    bool opening;
  };
  // States 1 and 2 still pass through the opening and need the skip tap, while 7 launches straight
  // into the home scene. The story belongs to state 0 alone, and the saved state must come through
  // unchanged.
  for (const Case& c : {Case{"1", true}, Case{"2", true}, Case{"7", false}}) {
    SCOPED_TRACE(std::string("tutorial state ") + c.state);
    TearDown();
    SetUp();
    startFrom({{"_tutorialState", c.state}});
    launchToFirstScene();
    EXPECT_EQ(dynamic_cast<Opening*>(scene()) != nullptr, c.opening);
    if (c.opening) driver_->tap(driver_->findByName(Opening::kSkipButtonName));
    driver_->tick();
    ASSERT_NE(dynamic_cast<Main*>(scene()), nullptr);
    EXPECT_EQ(story(), nullptr);
    EXPECT_EQ(DataManager::getInstance()->getTutorialState(), std::stoi(c.state));
  }
}

}  // namespace
}  // namespace startuptest
