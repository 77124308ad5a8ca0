// The windows on the real home scene: its buttons open them, their changes
// reach its rabbit and badges, and its back key closes the window on top
// first (the share window above the collection it was taken from).

#include <gtest/gtest.h>

#include <string>

#include "HomeFixture.h"
#include "characters/Rabit.h"
#include "core/DataManager.h"
#include "engine/ui/Button.h"
#include "home/Collection.h"
#include "home/LoginBonus.h"
#include "home/MailBox.h"
#include "home/Setting.h"
#include "ui/Modal.h"

namespace {

using engine::Node;

// Each test seeds a save with playing(), enters the real home scene and lets the driver's clock
// run before acting, then works the scene by direct calls, taps or the back key. Windows are
// looked up as children of the home by tag or name, so a null result means not open. A closing
// window stays in the tree for a while. The tests therefore read getCloseOkFlg() right after a key
// press, where false means that the close has begun, and advance time before they expect the next
// state.
class HomeHookTest : public hometest::HomeTest {};

TEST_F(HomeHookTest, TheBackKeyClosesTheShareWindowBeforeTheCollectionUnderIt) {
  playing({{"_clearLevel", "5"}});
  engine::RefPtr<Main> home(enterHome());
  driver_->advance(1.0);
  home->showCollection();
  driver_->advance(0.5);
  auto* collection = home->getChildByName<Collection*>(Collection::kName);
  // A fatal check, because the pointer is used further down and a null would crash the run instead
  // of failing this test.
  ASSERT_NE(collection, nullptr);
  // The share button's capture, shown over the collection.
  home->screenShotShareWindow(
      engine::FileUtils::getInstance().fullPathForFilename("images/LaunchScreenBackground.png"));
  driver_->advance(0.5);
  auto* share = home->getChildByTag<Modal*>(Main::kShareTag);
  ASSERT_NE(share, nullptr);

  // One press may close one window. The collection's flag, still true, shows that the key was not
  // passed on to the window underneath.
  driver_->pressBack();
  EXPECT_FALSE(share->getCloseOkFlg()) << "the share window, on top, first";
  EXPECT_TRUE(collection->getCloseOkFlg());
  // The share window gets half a second to finish closing, so that the second press meets the
  // collection as the top window.
  driver_->advance(0.5);
  driver_->pressBack();
  EXPECT_FALSE(collection->getCloseOkFlg()) << "then the collection";
  driver_->advance(0.5);
  // Both presses were used up by windows, so neither of them made the driver leave the home.
  EXPECT_EQ(driver_->runningScene(), home.get());
}

// The settings window is opened first and the mailbox second, yet the settings must close first.
// Choosing the newest window would fail here, and so would a search by name, since the name fits
// both. The drawing order has to decide.
TEST_F(HomeHookTest, OfTwoWindowsWithTheDefaultNameTheBackKeyClosesTheOneOnTop) {
  playing({});
  engine::RefPtr<Main> home(enterHome());
  driver_->advance(1.0);
  home->showSetting();
  driver_->advance(0.5);
  // Found by tag, because the shared name could not tell this window from the mailbox.
  auto* settings = home->getChildByTag<Setting*>(Setting::kTag);
  ASSERT_NE(settings, nullptr);
  MailBox::open(home.get());
  driver_->advance(0.5);
  auto* mailbox = home->getChildByTag<MailBox*>(MailBox::kTag);
  ASSERT_NE(mailbox, nullptr);
  // Both carry the default name; the settings window (8368) lies on top.
  driver_->pressBack();
  EXPECT_FALSE(settings->getCloseOkFlg());
  EXPECT_TRUE(mailbox->getCloseOkFlg());
}

TEST_F(HomeHookTest, TheHomeButtonsOpenTheRealWindows) {
  playing({{"_clearLevel", "30"}, {"_reviewFlg", "1"}, {"_startPigFlg", "1"}});
  engine::RefPtr<Main> home(enterHome());
  driver_->advance(1.5);
  struct Case {
    const char* what;
    int button;
    int windowTag;
  };
  for (const Case& c : {Case{"settings", Main::kSettingTag, Setting::kTag},
                        Case{"login bonus", Main::kLoginBonusTag, LoginBonus::kTag},
                        Case{"mailbox", Main::kMailBoxTag, MailBox::kTag}}) {
    SCOPED_TRACE(c.what);
    Node* button = home->getChildByTag(c.button);
    // A missing button ends the whole test, not just this round. The trace above names the case
    // that failed.
    ASSERT_NE(button, nullptr);
    driver_->tap(button);
    driver_->advance(0.5);
    Node* window = home->getChildByTag(c.windowTag);
    ASSERT_NE(window, nullptr);
    // A tag can be carried by any node, so the cast checks that the button opened a window of the
    // expected class.
    if (c.windowTag == Setting::kTag) EXPECT_NE(dynamic_cast<Setting*>(window), nullptr);
    if (c.button == Main::kLoginBonusTag) EXPECT_NE(dynamic_cast<LoginBonus*>(window), nullptr);
    if (c.button == Main::kMailBoxTag) EXPECT_NE(dynamic_cast<MailBox*>(window), nullptr);
    // Taken out directly instead of through its close, so that it cannot cover the next case's
    // button.
    window->removeFromParent();
    driver_->advance(1.1);
  }
}

TEST_F(HomeHookTest, WearingACostumeRedressesTheWalkingRabbit) {
  playing({{"_clearLevel", "5"}, {"_openRabit_1", "1"}});
  engine::RefPtr<Main> home(enterHome());
  driver_->advance(1.0);
  auto* rabbit = home->getChildByName<Rabit*>(Main::kRabbitName);
  ASSERT_NE(rabbit, nullptr);
  // The starting number is checked so that the 1 expected at the end proves a change.
  EXPECT_EQ(rabbit->getCharaNumber(), 0);
  home->showCollection();
  driver_->advance(0.5);
  auto* collection = home->getChildByName<Collection*>(Collection::kName);
  ASSERT_NE(collection, nullptr);
  // The entry is searched for inside the list, which keeps a node of the same name elsewhere from
  // being tapped.
  auto* list = collection->getChildLayer()->getChildByTag(Collection::kListTag);
  driver_->tap(driver_->findByName("entry_1", list));
  driver_->advance(0.5);
  driver_->tap(collection->getChildLayer()->getChildByName(Collection::kWearName));
  driver_->advance(0.5);
  EXPECT_EQ(store_->getCurrentRabit(), 1);
  // Fetched again because the home may replace the rabbit's node when the costume changes, and the
  // earlier pointer could then be stale.
  rabbit = home->getChildByName<Rabit*>(Main::kRabbitName);
  ASSERT_NE(rabbit, nullptr);
  EXPECT_EQ(rabbit->getCharaNumber(), 1) << "the home's rabbit wears it";
  // Wearing a costume also closes the collection, which has left the tree within the half second.
  EXPECT_EQ(home->getChildByName(Collection::kName), nullptr);
}

TEST_F(HomeHookTest, ThePiggyBankSwitchTakesTheHomesPiggyBankButtonAwayAndBack) {
  playing({{"_clearLevel", "40"}, {"_reviewFlg", "1"}, {"_startPigFlg", "1"}});
  engine::RefPtr<Main> home(enterHome());
  driver_->advance(1.5);
  // Without this check, the null expected after switching off would prove nothing.
  ASSERT_NE(home->getChildByTag(Main::kPigTag), nullptr);
  home->showSetting();
  driver_->advance(0.5);
  auto* settings = home->getChildByTag<Setting*>(Setting::kTag);
  ASSERT_NE(settings, nullptr);
  // A switch's tag is the base tag plus its number in the settings' list.
  Node* pig = settings->getChildLayer()->getChildByTag(Setting::kButtonTag + Setting::PiggyBank);
  ASSERT_NE(pig, nullptr);
  driver_->tap(pig);
  driver_->advance(0.5);
  // Switching off asks for confirmation first. The question is a child of the settings window, not
  // of the home.
  auto* confirm = settings->getChildByTag<Modal*>(Setting::kWindowTag);
  ASSERT_NE(confirm, nullptr);
  driver_->tap(confirm->getChildLayer()->getChildByName("rbutton"));
  driver_->advance(0.5);
  EXPECT_EQ(home->getChildByTag(Main::kPigTag), nullptr) << "switched off: the button goes";
  // Switching on takes a single tap with no question, and the home's button returns while the
  // settings are still open.
  driver_->tap(settings->getChildLayer()->getChildByTag(Setting::kButtonTag + Setting::PiggyBank));
  driver_->advance(0.5);
  EXPECT_NE(home->getChildByTag(Main::kPigTag), nullptr) << "switched on: it is back";
}

}  // namespace
