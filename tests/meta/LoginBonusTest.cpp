// The daily login bonus window over a stand-in home scene: stamps, present
// and button by UTC day, and a claim refused when the clock cannot be
// checked. (The checked claims run against the desktop activity, in
// LoginBonusJvmTest.)

#include <gtest/gtest.h>

#include <string>

#include "MetaFixture.h"
#include "core/DataManager.h"
#include "core/Utils.h"
#include "home/LoginBonus.h"
#include "ui/Error.h"

namespace metatest {
namespace {

using engine::Node;

class LoginBonusTest : public MetaTest {
 protected:
  LoginBonus* openBonus() {
    LoginBonus* window = LoginBonus::open(home_);
    EXPECT_NE(window, nullptr);
    settle();
    return window;
  }
  static Node* card(LoginBonus* w) { return w->getChildLayer()->getChildByName(LoginBonus::kCardName); }
  static engine::ui::Button* receive(LoginBonus* w) {
    return w->getChildLayer()->getChildByName<engine::ui::Button*>(LoginBonus::kReceiveName);
  }
  std::string quantity(LoginBonus* w) const {
    // A missing label gives a readable text in the failed comparison instead of a null access.
    auto* label = findAs<engine::Label>(LoginBonus::kQuantityName, w);
    return label ? label->getString() : "<none>";
  }
  // Tries the five present pictures in turn and returns the first that is shown. The result -1
  // matches no expected value, so a missing picture fails the test.
  int presentShown(LoginBonus* w) const {
    Node* present = find(LoginBonus::kPresentName, w);
    for (int p = 0; p < 5; ++p)
      if (shows(present, "login_present_" + std::to_string(p) + ".png")) return p;
    return -1;
  }
};

// While a bonus can be claimed, the window shows the next present, whose index is the day count.
// Once today's is taken it shows the one just received, one lower: two taken today gives present
// 1. A gap of days does not reset the cycle, so four taken a week ago still leads to present 4. A
// full card is kept for the day of the fifth claim and starts again at 0 on the next.
TEST_F(LoginBonusTest, TheCardTheWindowAndTheButtonFollowTheDayOfTheCycle) {
  const int today = Utils::todayUtc();
  const int yesterday = Utils::yesterdayUtc();
  struct Case {
    const char* what;
    int day;
    int date;
    int stamps;
    int present;
    bool claimable;
  };
  for (const Case& c : {Case{"a fresh save", 0, 0, 0, 0, true},
                        Case{"two taken, the last yesterday", 2, yesterday, 2, 2, true},
                        Case{"two taken, the last today", 2, today, 2, 1, false},
                        Case{"four taken, a week ago", 4, yesterday - 7, 4, 4, true},
                        Case{"the fifth taken today", 5, today, 5, 4, false},
                        Case{"the fifth taken yesterday", 5, yesterday, 0, 0, true}}) {
    SCOPED_TRACE(c.what);
    startWith({{"_loginBonusDay", std::to_string(c.day)}, {"_loginBonusDate", std::to_string(c.date)}});
    LoginBonus* window = openBonus();
    EXPECT_EQ(window->getName(), "LoginBonus");
    EXPECT_EQ(window->getLocalZOrder(), LoginBonus::kTag);
    ASSERT_NE(card(window), nullptr);
    EXPECT_EQ(spritesShowing(card(window), "login_stamp.png"), c.stamps);
    // The number of stamps alone would not show a misplaced one, so each expected place is looked
    // for, whatever the order of the children.
    for (int i = 0; i < c.stamps; ++i) {
      bool placed = false;
      for (Node* stamp : card(window)->getChildren())
        placed |= stamp->getPosition() == LoginBonus::stampPosition(i);
      EXPECT_TRUE(placed) << "stamp " << i;
    }
    EXPECT_EQ(presentShown(window), c.present);
    EXPECT_EQ(quantity(window), LoginBonus::quantityText(c.present));
    ASSERT_NE(receive(window), nullptr);
    EXPECT_EQ(receive(window)->isEnabled(), c.claimable);
    EXPECT_EQ(uitest::labelTexts(receive(window)),
              std::vector<std::string>{tr(c.claimable ? "receive" : "received")});
    // Removed at once so that the next case opens its window on an empty home.
    window->removeFromParent();
    driver_->tick();
  }
}

TEST_F(LoginBonusTest, QuantitiesAndStampPlaces) {
  // The sixth entry lies past the five presents, numbered 0 to 4, and shows that such an index
  // still gives "x 1".
  const char* expected[] = {"x 3", "x 2", "x 2", "x 2", "x 1", "x 1"};
  for (int p = 0; p < 6; ++p) EXPECT_EQ(LoginBonus::quantityText(p), expected[p]) << p;
  // Places run 100 points apart from x = 55, so index 4 lies at 55 + 400 = 455.
  EXPECT_EQ(LoginBonus::stampPosition(0), engine::Vec2(55, 40));
  EXPECT_EQ(LoginBonus::stampPosition(2), engine::Vec2(255, 40));
  EXPECT_EQ(LoginBonus::stampPosition(4), engine::Vec2(455, 40));
}

TEST_F(LoginBonusTest, WithoutANetworkTheClaimIsRefusedWithTheNetworkWarning) {
  startWith({});
  LoginBonus* window = openBonus();
  driver_->tap(receive(window));
  // One tick is enough, since the refusal does not wait for a server.
  driver_->tick();
  auto* warning = home_->getChildByTag<Error*>(Error::kTag);
  ASSERT_NE(warning, nullptr) << "over the home scene";
  EXPECT_EQ(uitest::labelTexts(warning->getChildLayer()),
            (std::vector<std::string>{"ERROR", tr("network_warning")}));
  EXPECT_TRUE(store_->canReceiveLoginBonus()) << "nothing granted";
  EXPECT_EQ(store_->getMailNum(), 0);
  EXPECT_EQ(store_->getLoginBonusDay(), 0);
  EXPECT_TRUE(window->getCloseOkFlg()) << "the window stays";
  // The button stays off after a refusal. Trying again takes a newly opened window, as the end of
  // this test shows.
  EXPECT_FALSE(receive(window)->isEnabled());

  // Closing and opening again allows a new try.
  warning->close(true);
  window->close(true);
  settle();
  // Closing refreshes both badges once, even though nothing was granted.
  EXPECT_EQ(home_->count("showMailBoxBtn"), 1);
  EXPECT_EQ(home_->count("showLoginBonusBtn"), 1);
  LoginBonus* again = openBonus();
  EXPECT_TRUE(receive(again)->isEnabled());
}

TEST_F(LoginBonusTest, ATakenBonusCannotBeClaimedAgain) {
  startWith({{"_loginBonusDay", "1"}, {"_loginBonusDate", std::to_string(Utils::todayUtc())}});
  LoginBonus* window = openBonus();
  // The window has disabled the button for a taken bonus. It is forced on so that the tap reaches
  // the claim code, which must consult the store itself and not rely on the button's state.
  receive(window)->setEnabled(true);
  driver_->tap(receive(window));
  driver_->tick();
  // A started check would have failed without a network and left the warning on the home.
  EXPECT_EQ(home_->getChildByTag(Error::kTag), nullptr) << "no check was even started";
  EXPECT_EQ(store_->getLoginBonusDay(), 1);
}

}  // namespace
}  // namespace metatest
