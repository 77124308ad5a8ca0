// The daily login bonus claimed against the local app server's clock, with
// the desktop activity's busy indicator: granted on OK with its stamp,
// refused on a wrong clock, and an answer that comes after the window was
// closed (or closed and opened again) grants nothing.

#include <gtest/gtest.h>

#include <string>

#include "MetaJvmFixture.h"
#include "core/DataManager.h"
#include "core/Utils.h"
#include "home/LoginBonus.h"
#include "ui/Error.h"

namespace metatest {
namespace {

using engine::Node;

// These tests tap the claim button and follow the request to the local server and back. The answer
// arrives in its own time, so they wait for its effects with tickUntil() and use advance() for the
// animations that follow. The window changes the store, while home_ counts the badge refreshes and
// asked() tells whether the busy indicator was shown or dismissed. A grant needs three things when
// the answer comes: a matching clock, the same window still open, and a bonus not yet taken.
class LoginBonusJvmTest : public MetaJvmTest {
 protected:
  LoginBonus* openBonus() {
    LoginBonus* window = LoginBonus::open(home_);
    // A non-fatal check, since the fatal kind cannot be used in a function that returns a value.
    // The half second after it lets the window finish opening.
    EXPECT_NE(window, nullptr);
    driver_->advance(0.5);
    return window;
  }
  static Node* card(LoginBonus* w) { return w->getChildLayer()->getChildByName(LoginBonus::kCardName); }
  static engine::ui::Button* receive(LoginBonus* w) {
    return w->getChildLayer()->getChildByName<engine::ui::Button*>(LoginBonus::kReceiveName);
  }
  // The stamps on the card, with their places.
  static std::vector<engine::Node*> stamps(LoginBonus* w) {
    // Kept in child order, so back() gives the stamp added last.
    std::vector<engine::Node*> out;
    for (Node* child : card(w)->getChildren())
      if (showsFrame(child, "login_stamp.png")) out.push_back(child);
    return out;
  }
  int starts(const std::string& file) const {
    int n = 0;
    for (const auto& call : audio_->callsOf("start"))
      if (call.path == file) ++n;
    return n;
  }
};

TEST_F(LoginBonusJvmTest, AClaimWithTheClockConfirmedStampsTheDayAndCloses) {
  struct Case {
    int day;
    const char* item;  // the item granted, or "" for the mails
    int count;
  };
  // The day is the number of bonuses already taken. Case 2 therefore claims the third one: two of
  // item 5, after which the card shows three stamps.
  for (const Case& c : {Case{0, "", 3}, Case{2, "_itemNum_5", 2}, Case{4, "_itemNum_7", 1}}) {
    SCOPED_TRACE(c.day);
    // The badge counts below are expected to be 1 per case, so calls from the previous round must
    // go.
    home_->calls.clear();
    // With the last claim dated yesterday, today's is open and the cycle goes on from the given
    // day.
    DataManager* store = startWith({{"_loginBonusDay", std::to_string(c.day)},
                                    {"_loginBonusDate", std::to_string(Utils::yesterdayUtc())}});
    LoginBonus* window = openBonus();
    audio_->clearCalls();
    driver_->tap(receive(window));
    // The tap disables the button at once, before any answer, so a second tap cannot send another
    // request.
    EXPECT_FALSE(receive(window)->isEnabled());
    EXPECT_TRUE(asked("showProgress"));
    // Day 0 waits for one stamp, day 2 for three and day 4 for five.
    ASSERT_TRUE(tickUntil([&] { return stamps(window).size() == static_cast<size_t>(c.day + 1); }));
    EXPECT_TRUE(asked("dismissProgress"));
    Node* stamp = stamps(window).back();
    EXPECT_EQ(stamp->getPosition(), LoginBonus::stampPosition(c.day));
    // The limit lies a little under 2 because the shrinking may have begun by the time the stamp
    // is seen.
    EXPECT_GT(stamp->getScale(), 1.8f) << "lands from twice its size";
    // The store already holds the grant while the stamp is still landing, so it does not depend on
    // the animation ending.
    EXPECT_EQ(store->getLoginBonusDay(), c.day + 1);
    EXPECT_FALSE(store->canReceiveLoginBonus());
    if (*c.item)
      EXPECT_EQ(store->getItemNum(c.item[9] - '0'), c.count);
    else
      EXPECT_EQ(store->getMailNum(), 3);

    driver_->advance(0.35);
    EXPECT_FLOAT_EQ(stamp->getScale(), 1.0f);
    EXPECT_EQ(starts("se/daily_stamp.mp3"), 1);
    EXPECT_TRUE(window->getCloseOkFlg());
    // After 0.35 s the window was still open. Another 1.0 s makes 1.35 s, just past the moment
    // when it closes itself.
    driver_->advance(1.0);
    EXPECT_FALSE(window->getCloseOkFlg()) << "closed 1.3 s after the answer";
    EXPECT_EQ(home_->count("showMailBoxBtn"), 1);
    EXPECT_EQ(home_->count("showLoginBonusBtn"), 1);
    driver_->advance(0.5);
    EXPECT_EQ(home_->getChildByTag(LoginBonus::kTag), nullptr);
  }
}

TEST_F(LoginBonusJvmTest, AWrongDeviceClockGrantsNothing) {
  DataManager* store = startWith({});
  // Shifts the server's clock away from the device's, so the request succeeds but the comparison
  // fails.
  serverOffset_ = 600;
  LoginBonus* window = openBonus();
  driver_->tap(receive(window));
  ASSERT_TRUE(tickUntil([&] { return home_->getChildByTag(Error::kTag) != nullptr; }));
  auto* warning = home_->getChildByTag<Error*>(Error::kTag);
  EXPECT_EQ(uitest::labelTexts(warning->getChildLayer()),
            (std::vector<std::string>{"ERROR", tr("device_time_warning")}));
  EXPECT_TRUE(store->canReceiveLoginBonus());
  EXPECT_EQ(store->getMailNum(), 0);
  EXPECT_TRUE(stamps(window).empty());
  EXPECT_FALSE(receive(window)->isEnabled()) << "a new try needs the window opened again";
}

TEST_F(LoginBonusJvmTest, AnAnswerForAWindowClosedMeanwhileGrantsNothing) {
  struct Case {
    const char* what;
    bool reopen;
  };
  for (const Case& c : {Case{"closed", false}, Case{"closed and opened again", true}}) {
    SCOPED_TRACE(c.what);
    DataManager* store = startWith({});
    kambri::ScriptedReply slow;
    // The answer is held back so that the window can be closed, and even opened again, while the
    // request is still under way.
    slow.delayMs = 600;
    server_->script("/ntpjson/", slow);
    // Earlier requests are counted too, so the check below compares with this number instead of
    // with 1.
    const int before = server_->requestCount("/ntpjson/");
    LoginBonus* window = openBonus();
    driver_->tap(receive(window));
    window->close(true);
    driver_->advance(0.5);
    ASSERT_EQ(home_->getChildByTag(LoginBonus::kTag), nullptr);
    // The new window opens while the old request is pending. The late answer belongs to the old
    // one and must not stamp this one.
    LoginBonus* again = c.reopen ? openBonus() : nullptr;
    // Emptied so that a dismissal from an earlier case cannot end the wait.
    seen_.clear();
    ASSERT_TRUE(tickUntil([&] { return asked("dismissProgress"); })) << "the answer came";
    // Nothing is expected to happen, so a little more time is given for a wrong late effect to
    // show itself.
    tickFor(0.3);
    EXPECT_EQ(server_->requestCount("/ntpjson/"), before + 1);
    EXPECT_TRUE(store->canReceiveLoginBonus()) << "nothing granted";
    EXPECT_EQ(store->getMailNum(), 0);
    EXPECT_EQ(home_->getChildByTag(Error::kTag), nullptr) << "nothing shown";
    if (again) {
      EXPECT_TRUE(stamps(again).empty());
      EXPECT_TRUE(receive(again)->isEnabled()) << "the new window offers the claim";
      again->removeFromParent();
    }
    server_->clearScripts();
    driver_->tick();
  }
}

TEST_F(LoginBonusJvmTest, ABonusTakenWhileTheCheckRanIsNotGrantedTwice) {
  DataManager* store = startWith({});
  kambri::ScriptedReply slow;
  slow.delayMs = 400;
  server_->script("/ntpjson/", slow);
  LoginBonus* window = openBonus();
  driver_->tap(receive(window));
  // Takes the bonus directly in the store while the request is out. The window checked before
  // sending, so it has to check again when the answer comes.
  store->receiveLoginBonus();
  ASSERT_EQ(store->getMailNum(), 3);
  seen_.clear();
  ASSERT_TRUE(tickUntil([&] { return asked("dismissProgress"); }));
  tickFor(0.3);
  EXPECT_EQ(store->getMailNum(), 3) << "three mails, not six";
  EXPECT_EQ(store->getLoginBonusDay(), 1);
  // The window does not draw a stamp either, as its own claim granted nothing.
  EXPECT_TRUE(stamps(window).empty());
}

}  // namespace
}  // namespace metatest
