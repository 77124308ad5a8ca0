// The pre-stage window: from the home scene's play button and as the retry
// window of a lost stage; the booster toggles with their badges, the start
// that spends the chosen boosters (and the lost attempt's life on a retry),
// the goals row, and the item shop path that builds the window anew.

#include <cstdio>
#include <vector>

#include "PlaySceneFixture.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "home/Main.h"
#include "play/Booster.h"
#include "play/Loading.h"
#include "ui/Header.h"

namespace playtest {
namespace {

// Whether `node` is a sprite showing the cached frame `name`.
bool shows(engine::Node* node, const std::string& name) {
  // A null node or one of another class fails the cast and gives false, so whole child lists can
  // be run through this.
  auto* sprite = dynamic_cast<engine::Sprite*>(node);
  return sprite &&
         sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

// A sprite with none of the three badge frames gives "?", which stays distinct from the empty
// string that badge() returns when there is no badge at all.
std::string frameOf(engine::Node* node) {
  for (const char* name : {"badge_0.png", "badge_1.png", "badge_2.png"})
    if (shows(node, name)) return name;
  return "?";
}

class BoosterTest : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    // Frames are looked up by name in the shared cache, so this sheet has to be in it before a
    // window is built or checked.
    ASSERT_GT(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("spsheets/main3.plist"), 0u);
  }

  // The numbers expected below start from these rows. Clear level 6 makes 7 the stage on offer,
  // and the four items each stand for one state: 4 is locked at -1, 5 has run out, 6 has a small
  // stock of 3, and 7 has more than the badge can spell out.
  savetest::Rows rows() const override {
    return {{"_lifeNum", "5"},    {"_clearLevel", "6"},  {"_itemNum_4", "-1"}, {"_itemNum_5", "0"},
            {"_itemNum_6", "3"},  {"_itemNum_7", "150"}, {"_coin", "5000"},    {"_helpFlg_18", "1"},
            {"_helpFlg_21", "1"}, {"_helpFlg_25", "1"}};
  }

  // The home scene with the pre-stage window opened from its play button.
  Booster* openFromHome() {
    home_ = Main::create(false);
    driver_->runWithScene(home_.get());
    // The scene need not be running as soon as it is handed over, so time is stepped until it is,
    // for 2 s at most. The play button is looked up only after that.
    EXPECT_TRUE(driver_->runUntil([&] { return home_->isRunning(); }, 2.0));
    engine::Node* play = home_->getChildByTag(Main::kPlayButtonTag);
    EXPECT_NE(play, nullptr);
    if (!play) return nullptr;
    driver_->tap(play);
    driver_->advance(0.5);  // the window has popped in
    // The cast gives nullptr when no window stands at the home tag, so each caller asserts on the
    // result before using it.
    return dynamic_cast<Booster*>(home_->getChildByTag(Booster::kHomeTag));
  }

  // Items are found by tag offset in the window's child layer. The node may be a button or, for a
  // locked item, a plain sprite, hence the base type.
  engine::Node* button(Booster* window, int item) const {
    return window->getChildLayer()->getChildByTag(Booster::kTagItem + item);
  }

  // The badge's frame and its count ("" when it carries none).
  std::pair<std::string, std::string> badge(Booster* window, int item) const {
    // Two kinds of empty answer are kept apart: no button or no badge gives two empty strings,
    // while a badge without a number gives its frame name and an empty count, as item 5 does.
    engine::Node* b = button(window, item);
    auto* sprite = b ? b->getChildByName<engine::Sprite*>("badge") : nullptr;
    if (!sprite) return {"", ""};
    auto* label = sprite->getChildByName<engine::Label*>("label");
    return {frameOf(sprite), label ? label->getString() : ""};
  }

  engine::RefPtr<Main> home_;
};

TEST_F(BoosterTest, FromHomeItShowsTheStageItsRivalAndTheBoosters) {
  Booster* window = openFromHome();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->getLevel(), 7);
  bool title = false;
  // The window holds other labels too, so the matches are gathered over all children and no order
  // among them is assumed.
  for (engine::Node* n : window->getChildLayer()->getChildren())
    if (auto* l = dynamic_cast<engine::Label*>(n)) title |= l->getString() == "Level 7";
  EXPECT_TRUE(title) << "the formatted text itself: there is no such key";

  // Locked, none left, a stock, and a stock of 100 or more.
  EXPECT_NE(dynamic_cast<engine::Sprite*>(button(window, 4)), nullptr);
  EXPECT_TRUE(shows(button(window, 4), "start_item_lock.png"));
  EXPECT_EQ(badge(window, 5), std::make_pair(std::string("badge_1.png"), std::string("")));
  EXPECT_EQ(badge(window, 6), std::make_pair(std::string("badge_0.png"), std::string("3")));
  EXPECT_EQ(badge(window, 7), std::make_pair(std::string("badge_0.png"), std::string("99+")));
  auto* many = button(window, 7)->getChildByName("badge")->getChildByName<engine::Label*>("label");
  auto* few = button(window, 6)->getChildByName("badge")->getChildByName<engine::Label*>("label");
  // Both labels are a single line, so the height of their content follows the text size and not
  // the number of characters.
  EXPECT_LT(many->getContentSize().height, few->getContentSize().height) << "99+ in the smaller size";

  // The home form: the rival of the stage and the swaying rabbit beside the window.
  char rivalFrame[32];
  // The rival's number is padded to two digits, so rival 3 would be looked for as start_vs_03.png.
  std::snprintf(rivalFrame, sizeof rivalFrame, "start_vs_%02d.png", store_->getEnemyNumber(7));
  bool rival = false, rabbit = false;
  for (engine::Node* n : window->getChildLayer()->getChildren()) rival |= shows(n, rivalFrame);
  // The rabbit hangs directly on the window, while the rival is in the child layer, so the two
  // searches go through different lists.
  for (engine::Node* n : window->getChildren()) rabbit |= shows(n, "start_usa.png");
  EXPECT_TRUE(rival);
  EXPECT_TRUE(rabbit);
  EXPECT_EQ(BlocksManager::getInstance()->didUseBoostItem(), false);
}

TEST_F(BoosterTest, ATouchedBoosterIsChosenAndATouchAgainUnchoosesIt) {
  Booster* window = openFromHome();
  ASSERT_NE(window, nullptr);
  BlocksManager::getInstance()->setUseBoostItem(6, true);  // left from before: the window starts afresh
  // The flag chooses the form, false for home and true for a retry. Calling it again on a standing
  // window rebuilds the content, and it is this call that clears the choices kept in
  // BlocksManager.
  window->createWindow(false);
  EXPECT_FALSE(BlocksManager::getInstance()->getUseBoostItem(6));

  // Sounds started on the way here, such as by the play button, may already be in the count, so
  // the later checks are relative to this value.
  const int taps = starts("se/tap.mp3");
  driver_->tap(button(window, 6));
  EXPECT_TRUE(BlocksManager::getInstance()->getUseBoostItem(6));
  EXPECT_EQ(badge(window, 6).first, "badge_2.png");
  driver_->tap(button(window, 6));
  EXPECT_FALSE(BlocksManager::getInstance()->getUseBoostItem(6));
  EXPECT_EQ(badge(window, 6), std::make_pair(std::string("badge_0.png"), std::string("3")));
  EXPECT_EQ(starts("se/tap.mp3"), taps + 2);
  // The locked one does not react.
  driver_->tap(button(window, 4));
  EXPECT_FALSE(BlocksManager::getInstance()->getUseBoostItem(4));
  EXPECT_EQ(starts("se/tap.mp3"), taps + 2);
}

TEST_F(BoosterTest, StartSpendsTheChosenBoostersAndRetryAlsoALife) {
  struct Case {
    const char* name;
    bool retry;
    std::vector<int> chosen;
    // A retry pays one life for the lost attempt whether or not boosters are chosen, so 5 becomes
    // 4; a start from home leaves 5. Each chosen booster costs one piece: choosing 6 and 7 turns 3
    // and 150 into 2 and 149.
    int lives;  // after the start
    int six, seven;
  };
  const Case cases[] = {
      {"from home, nothing chosen", false, {}, 5, 3, 150},
      {"from home, two chosen", false, {6, 7}, 5, 2, 149},
      {"retry, nothing chosen: the life still goes", true, {}, 4, 3, 150},
      {"retry, one chosen", true, {7}, 4, 3, 149},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_ = playingStore(rows());
    // The choices live in this singleton and would carry over from the case before, just as the
    // spent items would in the store. Both are renewed for every case.
    BlocksManager::destroyInstance();
    Booster* window = nullptr;
    if (c.retry) {
      TestPuzzle* scene = start(7);
      // By 6 s the start sequence is over, so its blocker no longer lies over the scene when the
      // retry window opens.
      at(6.0);
      window = Booster::create(7);
      scene->addChild(window, Booster::kRetryTag, Booster::kRetryTag);
      window->createWindow(true);
      driver_->advance(0.5);
    } else {
      window = openFromHome();
    }
    ASSERT_NE(window, nullptr);
    for (int item : c.chosen) driver_->tap(button(window, item));
    // The search by name is limited to the window, so a node called "start" elsewhere in the scene
    // cannot be tapped by mistake.
    driver_->tap(driver_->findByName("start", window));
    // The change of scene is not complete when the tap returns; the ticks let the loading scene
    // take over before it is asked for.
    driver_->tick(2);
    auto* loading = dynamic_cast<Loading*>(driver_->contentScene());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getStageNumber(), 7);
    EXPECT_EQ(store_->getLifeNum(), c.lives);
    EXPECT_EQ(store_->getItemNum(6), c.six);
    EXPECT_EQ(store_->getItemNum(7), c.seven);
    // Paying for a booster lowers the stock but leaves its choice set, so the choice is still
    // there in the loading scene.
    for (int item : c.chosen) EXPECT_TRUE(BlocksManager::getInstance()->getUseBoostItem(item)) << item;
  }
}

TEST_F(BoosterTest, ClosingTheRetryWindowLeadsHomeWhereTheStampChargesTheLife) {
  TestPuzzle* scene = start(7);
  at(6.0);
  Booster* window = Booster::create(7);
  scene->addChild(window, Booster::kRetryTag, Booster::kRetryTag);
  window->createWindow(true);
  driver_->advance(0.5);
  bool retryRabbit = false, rival = false;
  for (engine::Node* n : window->getChildLayer()->getChildren()) {
    retryRabbit |= shows(n, "start_retry_usa.png");
    // All numbers from 0 to 10 are tried, so the check that no rival is shown does not depend on
    // which one stage 7 has.
    for (int r = 0; r <= 10; ++r) {
      char frame[32];
      std::snprintf(frame, sizeof frame, "start_vs_%02d.png", r);
      rival |= shows(n, frame);
    }
  }
  EXPECT_TRUE(retryRabbit);
  EXPECT_FALSE(rival);
  std::string text;
  // The caption is a child of the start button, not its name. It is compared with the translated
  // text, so the test holds in whatever language is loaded.
  for (engine::Node* n : driver_->findByName("start", window)->getChildren())
    if (auto* l = dynamic_cast<engine::Label*>(n)) text = l->getString();
  EXPECT_EQ(text, TranslateManager::getInstance()->getString("charagain_again"));

  EXPECT_EQ(store_->getLifeNum(), 5) << "the window charges nothing itself";
  // The tag belongs to the menu around the close button; the tap has to go to the menu's first
  // child, the button itself.
  driver_->tap(window->getChildLayer()->getChildByTag(Modal::kCloseMenuTag)->getChildren().front());
  driver_->tick(2);
  auto* main = dynamic_cast<Main*>(driver_->contentScene());
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(main->getLifeWindowFlg());
  EXPECT_EQ(store_->getLifeNum(), 4) << "charged on entry through the game-end stamp";
  // The stamp is back at 0 once the life has been taken, so it no longer marks an unpaid attempt.
  EXPECT_EQ(store_->getGameEndTime(), 0);
}

TEST_F(BoosterTest, ABoosterWithNoneLeftGoesThroughTheShopAndTheWindowComesBackAfresh) {
  for (bool retry : {false, true}) {
    SCOPED_TRACE(retry ? "retry window in the play scene" : "home");
    store_ = playingStore(rows());
    BlocksManager::destroyInstance();
    engine::Node* parent = nullptr;
    Booster* window = nullptr;
    if (retry) {
      TestPuzzle* scene = start(7);
      at(6.0);
      window = Booster::create(7);
      scene->addChild(window, Booster::kRetryTag, Booster::kRetryTag);
      window->createWindow(true);
      driver_->advance(0.5);
      parent = scene;
    } else {
      window = openFromHome();
      parent = home_.get();
    }
    ASSERT_NE(window, nullptr);
    // Item 6 is chosen first so that there is a choice to lose when the window is rebuilt.
    driver_->tap(button(window, 6));
    ASSERT_TRUE(BlocksManager::getInstance()->getUseBoostItem(6));

    // The next tap destroys the window, after which `window` dangles. The weak reference turns
    // null instead and can still be asked.
    engine::WeakRef<Booster> old(window);
    driver_->tap(button(window, 5));  // none left
    driver_->tick();
    EXPECT_EQ(old.get(), nullptr) << "removed at once";
    auto* shop = dynamic_cast<Modal*>(parent->getChildByName("item_shop"));
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(parent->getChildByTag(Header::kTag), nullptr);
    // The shop needs this half second to pop in before a tap outside can close it, and the next
    // wait lets it go and the new window arrive.
    driver_->advance(0.5);
    driver_->tap(engine::Vec2(20, 20));  // a tap outside closes the shop
    driver_->advance(0.5);
    // The new window stands at the home tag even when the first one stood at kRetryTag, so code
    // that looks for a retry window by kRetryTag would miss it after a visit to the shop.
    auto* again = dynamic_cast<Booster*>(parent->getChildByTag(Booster::kHomeTag));
    ASSERT_NE(again, nullptr) << "built anew at 8357 on either scene";
    EXPECT_FALSE(BlocksManager::getInstance()->getUseBoostItem(6)) << "the earlier choice is gone";
    EXPECT_EQ(badge(again, 6), std::make_pair(std::string("badge_0.png"), std::string("3")));
    bool retryRabbit = false;
    for (engine::Node* n : again->getChildLayer()->getChildren())
      retryRabbit |= shows(n, "start_retry_usa.png");
    // Only the tag changes on the way through the shop; the form, home or retry, is carried over
    // to the new window.
    EXPECT_EQ(retryRabbit, retry);
    if (retry) {
      // In the play scene the header outlasts the shop for a while, so its absence is checked only
      // after a further wait.
      driver_->advance(1.5);
      EXPECT_EQ(parent->getChildByTag(Header::kTag), nullptr) << "the play scene's header goes";
    }
  }
}

TEST_F(BoosterTest, BuyingInTheShopShowsTheNewStock) {
  Booster* window = openFromHome();
  ASSERT_NE(window, nullptr);
  driver_->tap(button(window, 5));
  driver_->tick();
  auto* shop = dynamic_cast<Modal*>(home_->getChildByName("item_shop"));
  ASSERT_NE(shop, nullptr);
  driver_->advance(0.5);
  engine::Node* buy = nullptr;
  // The last button among the children is the one kept, so this relies on the purchase button
  // being the last in the shop's layer.
  for (engine::Node* n : shop->getChildLayer()->getChildren())
    if (dynamic_cast<engine::ui::Button*>(n)) buy = n;
  ASSERT_NE(buy, nullptr);
  driver_->tap(buy);
  driver_->advance(1.0);
  // One purchase brings three pieces, so the stock goes from 0 to 3, and the coins fall once by
  // the price listed under the item's own index.
  EXPECT_EQ(store_->getItemNum(5), 3);
  EXPECT_EQ(store_->getCoin(), 5000 - Header::kItemPrices[5]);
  // The earlier `window` was removed when the shop opened, so the badge has to be read from the
  // window built after the purchase.
  auto* again = dynamic_cast<Booster*>(home_->getChildByTag(Booster::kHomeTag));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(badge(again, 5), std::make_pair(std::string("badge_0.png"), std::string("3")));
}

TEST_F(BoosterTest, GoalsStandCentredOrAHundredAndEightyApart) {
  int seen[3] = {0, 0, 0};  // stages with 0, 1, 2 goals looked at
  // The search ends as soon as one stage with a single goal and one with two have been checked,
  // and at stage 40 at the latest.
  for (int stage = 1; stage <= 40 && (seen[1] == 0 || seen[2] == 0); ++stage) {
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    driver_->runWithScene(scene.get());
    Booster* window = Booster::create(stage);
    scene->addChild(window, Booster::kRetryTag, Booster::kRetryTag);
    window->createWindow(true);
    driver_->advance(0.5);
    std::vector<engine::Node*> icons, counts;
    for (engine::Node* n : window->getChildLayer()->getChildren()) {
      if (n->getTag() == Booster::kTagGoalIcon) icons.push_back(n);
      if (n->getTag() == Booster::kTagGoalCount) counts.push_back(n);
    }
    // The second slot is asked first: a colour of 0 or more there means two goals. Otherwise the
    // first slot decides between one and none, as a negative colour marks an empty slot. Colour 0
    // is a real goal, so a plain truth test would miscount.
    const int goals = FrameManager::getInstance()->getVConditionsColor(1) >= 0   ? 2
                      : FrameManager::getInstance()->getVConditionsColor(0) >= 0 ? 1
                                                                                 : 0;
    ++seen[goals];
    // The size checks end the test on a mismatch, which keeps the indexing below within the lists.
    ASSERT_EQ(icons.size(), static_cast<size_t>(goals)) << stage;
    ASSERT_EQ(counts.size(), icons.size());
    // Positions are measured from the "win" node, so they hold wherever the window places its
    // centre.
    const float cx = window->getChildLayer()->getChildByName("win")->getPosition().x;
    if (goals == 1) {
      // A single goal puts its icon 35 left of the centre and its count 25 right of it, which
      // leaves 60 between the two.
      EXPECT_FLOAT_EQ(icons[0]->getPosition().x, cx - 35);
      EXPECT_FLOAT_EQ(counts[0]->getPosition().x, cx + 25);
      EXPECT_EQ(dynamic_cast<engine::Label*>(counts[0])->getString(),
                std::to_string(FrameManager::getInstance()->getVConditionsNum(0)));
    } else if (goals == 2) {
      EXPECT_FLOAT_EQ(icons[1]->getPosition().x - icons[0]->getPosition().x, 180);
      // With the step of 180, the two icons stand at cx - 105 and cx + 75.
      EXPECT_FLOAT_EQ(icons[0]->getPosition().x, cx - 105);
    }
  }
  // Without these two checks the test would pass even if no stage with one or two goals had turned
  // up and no position had been compared.
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
}

}  // namespace
}  // namespace playtest
