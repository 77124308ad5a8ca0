// Local notifications scheduled by the save store reach the activity.

#include <gmock/gmock.h>

#include "StoreJvmFixture.h"

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Cancels come in the order of their ids, and the comparisons below are exact about order.
const std::vector<std::string> kCancelAll = {"cancelLocalNotification\t1", "cancelLocalNotification\t2",
                                             "cancelLocalNotification\t3", "cancelLocalNotification\t4"};
// The fields are text, delay in seconds and id. The delays are one, two and three days (86400 s
// each); id 1 is left for the full-lives message.
const std::vector<std::string> kReminders = {
    "showLocalNotification\tThe rabbit misses you.\t86400\t2",
    "showLocalNotification\tTwo days without a duel?\t172800\t3",
    "showLocalNotification\tCome back and play!\t259200\t4",
};

std::string livesFull(int delay) {
  return "showLocalNotification\tYour lives are full again!\t" + std::to_string(delay) + "\t1";
}

struct NotificationCase {
  const char* situation;
  savetest::Rows rows;  // besides a finished tutorial; times relative to now
  int livesFullDelay;   // 0: no notification 1
};

}  // namespace

TEST_F(StoreJvmTest, NotificationsFollowTheLivesAndTheUnlimitedPeriod) {
  // All times in the table are offsets from the fixture's now_, so the delays can be compared to
  // the second.
  const int now = static_cast<int>(now_);
  auto at = [now](int offset) { return std::to_string(now + offset); };
  // A life takes 1800 s to come back and five is full, so the delay is the missing lives times
  // 1800 less the time since the last change. Three lives after 600 s give 2 * 1800 - 600 = 3000;
  // four after 1799 s give 1. A running unlimited period leaves out the message.
  const std::vector<NotificationCase> cases = {
      {"five lives", {{"_lifeNum", "5"}, {"_lastLifeTime", at(-100)}}, 0},
      {"three lives recovered to five by now", {{"_lifeNum", "3"}, {"_lastLifeTime", at(-3600)}}, 0},
      {"three lives, the last change 600 s ago", {{"_lifeNum", "3"}, {"_lastLifeTime", at(-600)}}, 3000},
      {"no lives, just lost", {{"_lifeNum", "0"}, {"_lastLifeTime", at(0)}}, 9000},
      {"one second from five", {{"_lifeNum", "4"}, {"_lastLifeTime", at(-1799)}}, 1},
      {"no lives during an unlimited period",
       {{"_lifeNum", "0"}, {"_lastLifeTime", at(0)}, {"_infiniteLifeTime", at(1800)}},
       0},
      // An unlimited period ending more than an hour ahead is void.
      {"three lives and a void unlimited period",
       {{"_lifeNum", "3"}, {"_lastLifeTime", at(-600)}, {"_infiniteLifeTime", at(7200)}},
       3000},
  };
  for (const NotificationCase& c : cases) {
    SCOPED_TRACE(c.situation);
    DataManager* store = playingStore(c.rows);
    // Empties the journal, so calls made while the store was set up do not count.
    jvmtest::journal();
    store->setNotification();
    // The old notifications must be cancelled before new ones with the same ids are scheduled.
    std::vector<std::string> expected = kCancelAll;
    if (c.livesFullDelay) expected.push_back(livesFull(c.livesFullDelay));
    expected.insert(expected.end(), kReminders.begin(), kReminders.end());
    EXPECT_THAT(jvmtest::journal(), ElementsAreArray(expected));
  }
}

TEST_F(StoreJvmTest, NothingIsCancelledOrScheduledDuringTheTutorial) {
  // Both states count as an unfinished tutorial. With no lives left, a full-lives message would
  // otherwise be due.
  for (const char* state : {"0", "6"}) {
    SCOPED_TRACE(state);
    DataManager* store = storeWith({{"_tutorialState", state}, {"_lifeNum", "0"}});
    jvmtest::journal();
    store->setNotification();
    EXPECT_THAT(jvmtest::journal(), IsEmpty());
  }
}

TEST_F(StoreJvmTest, ResetNotificationCancelsTheFour) {
  DataManager* store = storeWith({});  // also during the tutorial
  jvmtest::journal();
  // Unlike setNotification, this does not depend on the tutorial state, and it schedules nothing
  // afterwards.
  store->resetNotification();
  EXPECT_THAT(jvmtest::journal(), ElementsAreArray(kCancelAll));
}
