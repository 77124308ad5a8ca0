// The home scene as a player meets it, headless on the virtual clock: the
// life charge of an unfinished stage with the iris, the play button's stage,
// the buttons with their badges, the walking characters and their depth,
// the delayed windows, and the back key's window order.

#include <algorithm>
#include <set>

#include "HomeFixture.h"
#include "characters/Enemy.h"
#include "characters/Rabit.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "home/Iris.h"
#include "home/Review.h"
#include "home/Scenario.h"
#include "home/StoryList.h"
#include "ui/Header.h"
#include "ui/Help.h"
#include "ui/Lock.h"
#include "ui/Modal.h"

namespace hometest {
namespace {

// Unix time in seconds from which the case tables count their stamps, so kNow - 600 is ten minutes
// earlier. The expected recovery times hold only while the fixture's wall clock agrees with this
// value.
constexpr int kNow = 1'700'000'000;

// Whether `sprite` shows the sheet frame `name`.
bool showsFrame(engine::Sprite* sprite, const std::string& name) {
  engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
  if (!sprite || !frame || !sprite->getSpriteFrame()) return false;
  engine::SpriteFrame* shown = sprite->getSpriteFrame();
  // Frames are compared by texture and rectangle, not by pointer, so two frame objects cut from
  // the same place count as equal. A missing sprite or frame has already returned false above.
  return shown->getTexture() == frame->getTexture() && shown->getRect().equals(frame->getRect());
}

// A null node or one that is not a Button fails the cast and gives false, so callers need no type
// check of their own. Only the picture of the normal state is compared.
bool buttonShows(engine::Node* node, const std::string& name) {
  auto* button = dynamic_cast<engine::ui::Button*>(node);
  return button && showsFrame(button->getRendererNormal(), name);
}

class HomeSceneTest : public HomeTest {};

// Entering the home scene settles a stage that was left unfinished: a stamp of 1 or more is
// cleared, a life is taken unless lives are unlimited, and the iris opens over a locked scene. The
// checks run after the single tick that enterHome() makes.
TEST_F(HomeSceneTest, AnUnfinishedStageCostsItsLifeAsOfItsStamp) {
  struct Case {
    const char* name;
    int stamp;
    bool unlimited;
    int lives;  // after entry
    bool iris;
  };
  const Case cases[] = {
      {"no stamp", 0, false, 5, false},
      {"a negative stamp counts as none", -5, false, 5, false},
      {"left 10 minutes ago", kNow - 600, false, 4, true},
      {"during an unlimited-life period", kNow - 600, true, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playing({{"_lifeNum", "5"},
             {"_lastLifeTime", std::to_string(kNow - 4000)},
             {"_gameEndTime", std::to_string(c.stamp)}});
    // This has to follow playing(), which puts a fresh store in store_; a period started earlier
    // would belong to the store that was replaced.
    if (c.unlimited) store_->startInfiniteLifeTime(30);
    engine::RefPtr<Main> home(enterHome());
    ASSERT_TRUE(home);
    // A stamp below 1 is no stamp: left as it is.
    EXPECT_EQ(store_->getGameEndTime(), c.stamp >= 1 ? 0 : c.stamp);
    EXPECT_EQ(store_->getLifeNum(), c.lives);
    if (c.lives == 4) {
      // A life takes 1800 seconds to recover and 600 of them had passed since the stamp, which
      // leaves 1200. Counting from the moment of entry would give 1800 instead.
      EXPECT_EQ(store_->recoveryTime(false), 1200) << "the life recovers from the stamp";
    }
    // Iris and lock come as a pair and follow the stamp, not the life: the unlimited case keeps
    // its 5 lives and still gets both.
    EXPECT_EQ(home->getChildByTag(Iris::kTag) != nullptr, c.iris);
    EXPECT_EQ(home->getChildByTag(Lock::kTag) != nullptr, c.iris);
    if (!c.iris) continue;
    // Black until the iris opens; touches swallowed until then.
    engine::Node* help = home->getChildByTag(Main::kHelpTag);
    ASSERT_NE(help, nullptr);
    // Times given to at() count from the entry that enterHome() recorded, so this tap falls while
    // the iris is still closed.
    at(1.0);
    driver_->tap(help);
    driver_->tick();
    EXPECT_EQ(home->getChildByTag(Main::kStoryTag), nullptr) << "the lock swallowed the tap";
    at(1.6);
    EXPECT_EQ(home->getChildByTag(Iris::kTag), nullptr);
    EXPECT_EQ(home->getChildByTag(Lock::kTag), nullptr);
    // The same tap on the same button now works, which shows that the earlier one failed because
    // of the lock and not because it missed.
    driver_->tap(help);
    driver_->tick();
    EXPECT_NE(home->getChildByTag(Main::kStoryTag), nullptr) << "open: the help list";
  }
}

TEST_F(HomeSceneTest, ThePlayButtonShowsTheNextStageAndTheMapOnceAllAreCleared) {
  // The stage count is read from the level store, so the cases below follow the shipped files
  // without being edited when stages are added.
  const int shipped = FrameManager::getInstance()->getMaxStageFile();
  // With more than two stages, the case of one stage left to clear stays different from the case
  // of none cleared.
  ASSERT_GT(shipped, 2);
  struct Case {
    int cleared;
    int label;
    bool map;
  };
  // The label is the cleared count plus one, capped at the last stage. With 20 stages, 0 cleared
  // shows 1, 19 shows 20, and both 20 and 25 show 20 together with the map.
  const Case cases[] = {
      {0, 1, false}, {shipped - 1, shipped, false}, {shipped, shipped, true}, {shipped + 5, shipped, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cleared);
    playing({{"_clearLevel", std::to_string(c.cleared)}});
    engine::RefPtr<Main> home(enterHome());
    engine::Node* button = home->getChildByTag(Main::kPlayButtonTag);
    ASSERT_NE(button, nullptr);
    auto* number = dynamic_cast<engine::Label*>(button->getChildByTag(Main::kStageLabelTag));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), std::to_string(c.label));
    engine::Node* map = home->getChildByTag(Main::kFinishedMapTag);
    EXPECT_EQ(map != nullptr, c.map);
    if (map) {
      // The map must take its depth from groundDepth() like the other things on the ground, or the
      // walkers would not sort correctly against it.
      EXPECT_EQ(map->getLocalZOrder(), Main::groundDepth(map));
    }
  }
}

TEST_F(HomeSceneTest, TheButtonsStandWhereTheyBelongWithTheirBadges) {
  struct Case {
    const char* name;
    savetest::Rows rows;
    const char* pig;  // frame, "" no button
    bool pigMark;
    const char* post;
    std::string badge;  // "" none
    float badgeSize;
  };
  // The rows sit on both sides of each limit. Clear level 28 has no piggy bank however many coins
  // there are, and 29 has one; its picture changes between 6999 and 7000 coins, and the mark is
  // there at 12000 but not yet at 7000. A count of 99 is written out at size 24, while 100 becomes
  // "99+" at size 16.
  const Case cases[] = {
      {"clear level 28: no piggy bank",
       {{"_clearLevel", "28"}, {"_pigCoin", "9000"}},
       "",
       false,
       "main_footer_post_0.png",
       "",
       0},
      {"6999 coins, 99 mails",
       {{"_clearLevel", "29"}, {"_pigCoin", "6999"}, {"_mailNum", "99"}},
       "main_footer_pig_0.png",
       false,
       "main_footer_post_1.png",
       "99",
       24},
      {"7000 coins, 100 mails",
       {{"_clearLevel", "29"}, {"_pigCoin", "7000"}, {"_mailNum", "100"}},
       "main_footer_pig_1.png",
       false,
       "main_footer_post_1.png",
       "99+",
       16},
      {"12000 coins, 1 mail",
       {{"_clearLevel", "40"}, {"_pigCoin", "12000"}, {"_mailNum", "1"}},
       "main_footer_pig_1.png",
       true,
       "main_footer_post_1.png",
       "1",
       24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag says the piggy bank was already introduced, so the button is tested apart from its
    // introduction, which has its own test below.
    savetest::Rows rows = {{"_startPigFlg", "1"}};
    rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    playing(rows);
    engine::RefPtr<Main> home(enterHome());
    engine::Node* pig = home->getChildByTag(Main::kPigTag);
    // This tests the first character of the name: an empty string means that no button is
    // expected.
    if (*c.pig) {
      ASSERT_NE(pig, nullptr);
      EXPECT_TRUE(buttonShows(pig, c.pig));
      EXPECT_EQ(pig->getChildByName(Main::kMarkName) != nullptr, c.pigMark);
      EXPECT_EQ(pig->getPosition(), engine::Vec2(70, 390));
      EXPECT_EQ(pig->getLocalZOrder(), Main::groundDepth(pig));
    } else {
      EXPECT_EQ(pig, nullptr);
    }
    engine::Node* post = home->getChildByTag(Main::kMailBoxTag);
    ASSERT_NE(post, nullptr);
    EXPECT_TRUE(buttonShows(post, c.post));
    EXPECT_EQ(post->getPosition(), engine::Vec2(80, 250));
    engine::Node* badge = post->getChildByName(Main::kBadgeName);
    EXPECT_EQ(badge != nullptr, !c.badge.empty());
    if (badge) {
      auto* count = dynamic_cast<engine::Label*>(badge->getChildByTag(Main::kBadgeLabelTag));
      ASSERT_NE(count, nullptr);
      EXPECT_EQ(count->getString(), c.badge);
      EXPECT_EQ(count->getFontSize(), c.badgeSize);
    }
  }
  // The header buttons and the login-bonus box, where the player expects them.
  struct Place {
    int tag;
    const char* frame;
    engine::Vec2 at;
  };
  const Place places[] = {{Main::kHelpTag, "header_help.png", {54.5f, 1476}},
                          {Main::kCameraTag, "header_camera.png", {574.5f, 1476}},
                          {Main::kSettingTag, "header_setting.png", {654.5f, 1476}},
                          {Main::kLoginBonusTag, "main_footer_box_daily.png", {619, 240}}};
  // No new store is made here, so this scene runs on the rows of the last case, with clear level
  // 40. The places do not depend on those rows.
  engine::RefPtr<Main> home(enterHome());
  for (const Place& p : places) {
    SCOPED_TRACE(p.frame);
    engine::Node* node = home->getChildByTag(p.tag);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(buttonShows(node, p.frame));
    EXPECT_EQ(node->getPosition(), p.at);
  }
  engine::Node* tent = home->getChildByTag(Main::kTentTag);
  ASSERT_NE(tent, nullptr);
  EXPECT_EQ(tent->getPosition(), engine::Vec2(0, 0));
  // Position and anchor are checked together because the tent fills the bottom-left corner only
  // with both at zero; an anchor in its middle would push most of the picture off the screen.
  EXPECT_EQ(tent->getAnchorPoint(), engine::Vec2(0, 0));
}

TEST_F(HomeSceneTest, TheLoginBonusMarkFollowsTheDay) {
  for (bool due : {true, false}) {
    SCOPED_TRACE(due);
    // A bonus taken today is not due again.
    playing({});
    // The bonus has to be taken before the scene is entered, because the test looks at the mark
    // that the scene sets on entry and asks for no refresh.
    if (!due) store_->receiveLoginBonus();
    engine::RefPtr<Main> home(enterHome());
    engine::Node* box = home->getChildByTag(Main::kLoginBonusTag);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(store_->canReceiveLoginBonus(), due);
    EXPECT_EQ(box->getChildByName(Main::kMarkName) != nullptr, due);
  }
}

TEST_F(HomeSceneTest, ThePiggyBankIntroductionComesOnceAfterClearLevel28) {
  struct Case {
    int cleared;
    int keypig;
    bool introduced;
    bool button;
  };
  // The last case shows that the two settings are separate: with keypig at 0 the introduction is
  // still marked as done, but no button appears.
  const Case cases[] = {{28, 1, false, false}, {29, 1, true, true}, {29, 0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cleared * 10 + c.keypig);
    // This setting lives in UserDefault, not in the save store, so playing() does not reset it and
    // each case must write it. The fixture's SetUp puts it back to 1 for the next test.
    engine::UserDefault::getInstance().setIntegerForKey("keypig", c.keypig);
    playing({{"_clearLevel", std::to_string(c.cleared)}, {"_startPigFlg", "0"}});
    engine::RefPtr<Main> home(enterHome());
    EXPECT_EQ(store_->getStartPigFlg(), c.introduced ? 1 : 0);
    EXPECT_EQ(home->getChildByTag(Main::kPigTag) != nullptr, c.button);
    // A refresh neither introduces again nor stacks buttons.
    home->showPigBtn();
    int buttons = 0;
    for (engine::Node* child : home->getChildren()) buttons += child->getTag() == Main::kPigTag;
    EXPECT_EQ(buttons, c.button ? 1 : 0);
  }
}

TEST_F(HomeSceneTest, TheRivalsMetSoFarWalkWithTheRabbit) {
  struct Case {
    int state;
    int cleared;
    std::set<int> rivals;
    bool rabbit;
  };
  // Rivals 0, 1 and 2 walk in every row from tutorial state 3 on, and the clear level picks the
  // rest. At 35 rival 5 has joined and 3 has gone. At 132 rival 7 is still there while 8 has left,
  // so the extras are not simply the two highest numbers met so far.
  const Case cases[] = {
      {2, 0, {}, false},
      {3, 0, {0, 1, 2}, true},
      {7, 9, {0, 1, 2}, true},
      {7, 10, {0, 1, 2, 3}, true},
      {7, 15, {0, 1, 2, 3, 4}, true},
      {7, 35, {0, 1, 2, 4, 5}, true},
      {7, 40, {0, 1, 2, 5, 6}, true},
      {7, 72, {0, 1, 2, 6, 7}, true},
      {7, 76, {0, 1, 2, 7, 8}, true},
      {7, 132, {0, 1, 2, 7, 9}, true},
      {7, 142, {0, 1, 2, 9, 10}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cleared);
    playing({{"_tutorialState", std::to_string(c.state)}, {"_clearLevel", std::to_string(c.cleared)}});
    engine::RefPtr<Main> home(enterHome());
    std::set<int> rivals;
    int rabbits = 0;
    for (engine::Node* child : home->getChildren()) {
      if (auto* rival = dynamic_cast<Enemy*>(child)) {
        rivals.insert(rival->getCharaNumber());
        EXPECT_EQ(child->getTag(), Main::kCharaTag);
      }
      if (dynamic_cast<Rabit*>(child)) ++rabbits;
    }
    EXPECT_EQ(rivals, c.rivals);
    EXPECT_EQ(rabbits, c.rabbit ? 1 : 0);
    if (!c.rabbit) continue;
    // The collection's refresh replaces the rabbit rather than adding one.
    home->showRabit();
    rabbits = 0;
    for (engine::Node* child : home->getChildren()) rabbits += dynamic_cast<Rabit*>(child) != nullptr;
    EXPECT_EQ(rabbits, 1);
  }
}

TEST_F(HomeSceneTest, WalkersPassInFrontOfAGroundButtonOnlyBelowItsFoot) {
  playing({{"_clearLevel", "30"}, {"_startPigFlg", "1"}});
  engine::RefPtr<Main> home(enterHome());
  auto* rabbit = home->getChildByName<Rabit*>(Main::kRabbitName);
  ASSERT_NE(rabbit, nullptr);
  engine::Node* post = home->getChildByTag(Main::kMailBoxTag);
  ASSERT_NE(post, nullptr);
  // The foot is the lower edge of the button, half its height below its centre. For a button at y
  // 250 that is 100 high the foot is 200, so a walker at 180 passes in front and one at 220
  // behind.
  const float foot = post->getPositionY() - post->getContentSize().height / 2;
  // The walker keeps its depth each frame while it walks.
  driver_->advance(0.5);
  // A rabbit that stands still might not renew its depth, and the comparisons below would then
  // read an old value.
  ASSERT_TRUE(rabbit->isWalking());
  for (float y : {foot - 20, foot + 20}) {
    rabbit->setPositionY(y);
    driver_->tick();
    const bool inFront = rabbit->getLocalZOrder() > post->getLocalZOrder();
    // The position is read again instead of using y, because the rabbit goes on walking during the
    // tick and may have moved.
    EXPECT_EQ(inFront, rabbit->getPositionY() < foot) << y;
  }
}

TEST_F(HomeSceneTest, OneDelayedWindowAfterEntry) {
  struct Case {
    const char* name;
    savetest::Rows rows;
    bool flag;
    bool reviewed;    // the review flag set at 2 s
    bool lifeWindow;  // the life window at 2 s
  };
  // In the rows without a life, _lastLifeTime is kNow, so no life can recover before the windows
  // are due. The second and fourth rows differ only in the flag passed to the scene, which alone
  // decides whether the life window opens.
  const Case cases[] = {
      {"review due wins over the life window",
       {{"_reviewFlg", "0"},
        {"_clearLevel", "23"},
        {"_lifeNum", "0"},
        {"_lastLifeTime", std::to_string(kNow)}},
       true,
       true,
       false},
      {"no life after a failed retry",
       {{"_reviewFlg", "1"},
        {"_clearLevel", "23"},
        {"_lifeNum", "0"},
        {"_lastLifeTime", std::to_string(kNow)}},
       true,
       false,
       true},
      {"lives left: nothing", {{"_reviewFlg", "1"}, {"_lifeNum", "2"}}, true, false, false},
      {"no life but not from a retry",
       {{"_reviewFlg", "1"}, {"_lifeNum", "0"}, {"_lastLifeTime", std::to_string(kNow)}},
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playing(c.rows);
    engine::RefPtr<Main> home(enterHome(c.flag));
    // The checks at 1.9 and 2.1 seconds enclose the two-second delay: nothing may be open at the
    // first, and the expected window must be there at the second.
    at(1.9);
    EXPECT_EQ(home->getChildByTag(Header::kWindowTag), nullptr);
    at(2.1);
    // The flag counts only in the review case. The other rows start with it already at 1, so
    // comparing it directly with c.reviewed would fail for them.
    EXPECT_EQ(store_->getReviewFlg() == 1 && c.reviewed, c.reviewed);
    engine::Node* window = home->getChildByTag(Header::kWindowTag);
    // The review and the life window carry the same tag, so only the type tells them apart; a
    // window that is not a Review is taken as the life window.
    const bool review = dynamic_cast<Review*>(window) != nullptr;
    EXPECT_EQ(review, c.reviewed);
    EXPECT_EQ(window != nullptr && !review, c.lifeWindow);
  }
}

TEST_F(HomeSceneTest, TheOpeningStoryPlaysAloneAtTheFirstStart) {
  playing({{"_tutorialState", "0"}});
  engine::RefPtr<Main> home(enterHome());
  EXPECT_EQ(store_->getTutorialState(), 1);
  // The story is remembered under its name pattern, with the %s left in place, and not under the
  // name of a file in one language.
  EXPECT_TRUE(store_->isShowStoryFile("_story_00_%s.plist"));
  ASSERT_NE(home->getChildByName(Scenario::kName), nullptr);
  for (int tag : {Header::kTag, Main::kCameraTag, Main::kSettingTag, Main::kHelpTag, Main::kMailBoxTag,
                  Main::kLoginBonusTag})
    EXPECT_EQ(home->getChildByTag(tag), nullptr) << tag;
  EXPECT_NE(home->getChildByTag(Main::kTentTag), nullptr) << "built after the dispatch";
  EXPECT_NE(home->getChildByTag(Main::kPlayButtonTag), nullptr);
  EXPECT_EQ(home->getChildByName(Main::kRabbitName), nullptr);

  // The back key closes the story (running its callback), it does not end the app.
  driver_->pressBack();
  // The press only starts the closing: the story is still a child of the scene here, and it is
  // gone after the wait below.
  EXPECT_TRUE(home->getChildByName<Scenario*>(Scenario::kName)->isLeaving());
  driver_->advance(2.5);
  EXPECT_EQ(home->getChildByName(Scenario::kName), nullptr);
  EXPECT_EQ(driver_->runningScene(), home.get());
}

// The back key closes the topmost window in its fixed order, one per press,
// passing over a window that is still closing.
TEST_F(HomeSceneTest, TheBackKeyClosesWindowsInItsOrder) {
  playing({{"_clearLevel", "5"}, {"_star", "10"}});
  store_->setHelpFlg(7, true);
  engine::RefPtr<Main> home(enterHome());
  driver_->advance(1.0);

  // Tent window, then the story list from it, then the help list on top.
  driver_->tap(home->getChildByTag(Main::kTentTag));
  driver_->advance(0.5);
  Modal* tent = nullptr;
  // The tent window has no name of its own, so it is looked up by the shared modal name and its
  // type. This is done before other windows open, while it is the one to be found.
  for (engine::Node* child : home->getChildren())
    if (child->getName() == "modal_layer") tent = dynamic_cast<Modal*>(child);
  ASSERT_NE(tent, nullptr);
  driver_->tap(driver_->findByName(Main::kTentStoryName, tent));
  driver_->advance(0.5);
  auto* list = home->getChildByName<StoryList*>(StoryList::kName);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(tent->getCloseOkFlg()) << "the tent window stays under the list";
  // Opened by the help window's own path: the list covers the help button.
  home->showHelpList();
  driver_->advance(0.5);
  auto* help = home->getChildByName<Help*>("helplist");
  ASSERT_NE(help, nullptr);

  // getCloseOkFlg() is true while a window stands open and turns false as soon as it starts to
  // close. The effect of a press can therefore be read at once, before the window has left the
  // scene.
  driver_->pressBack();
  EXPECT_FALSE(help->getCloseOkFlg()) << "help list first";
  EXPECT_TRUE(list->getCloseOkFlg());
  // Pressed again while the help list is still closing: the next one.
  driver_->tick();
  driver_->pressBack();
  EXPECT_FALSE(list->getCloseOkFlg()) << "then the story list";
  EXPECT_TRUE(tent->getCloseOkFlg());
  // The wait lets both lists finish closing, so the third press finds the tent window alone.
  driver_->advance(0.5);
  driver_->pressBack();
  EXPECT_FALSE(tent->getCloseOkFlg()) << "then the tent window";
  driver_->advance(0.5);
  EXPECT_EQ(home->getChildByName("modal_layer"), nullptr);
  EXPECT_EQ(driver_->runningScene(), home.get()) << "the home scene stays";
}

TEST_F(HomeSceneTest, LeavingTheSceneDropsItsAdListeners) {
  engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
  for (int state : {4, 7}) {
    SCOPED_TRACE(state);
    playing({{"_tutorialState", std::to_string(state)}, {"_clearLevel", "3"}});
    // Counts are compared with the number before entry, so listeners registered elsewhere do not
    // disturb the test. The same number serves as the base for interstitial_reload, which relies
    // on both events starting with equally many listeners.
    const size_t before = events->countCustomListeners("video_reload");
    // A plain pointer is kept here, unlike in the other tests: a RefPtr would hold the old scene
    // in memory after the switch, and its release is part of leaving. The pointer must not be used
    // once the next scene runs.
    Main* home = enterHome();
    EXPECT_EQ(events->countCustomListeners("video_reload"), before + (state == 7 ? 1 : 0));
    EXPECT_EQ(events->countCustomListeners("interstitial_reload"), before + (state == 7 ? 1 : 0));
    // A ready video after the scene is left reaches nobody.
    driver_->runWithScene(engine::Scene::create());
    driver_->tick(2);
    (void)home;
    EXPECT_EQ(events->countCustomListeners("video_reload"), before);
    // With the count back at its start, this event must not reach the old scene; a listener left
    // behind would run here on a scene that has been left.
    events->dispatchCustomEvent("video_reload");
  }
}

}  // namespace
}  // namespace hometest
