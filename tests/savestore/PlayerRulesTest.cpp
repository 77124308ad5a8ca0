// The rules behind the stored values: lives, balances, items, flags, the
// login bonus, advertisement timers and the progress lookups.

#include <ctime>

#include "SaveStoreFixture.h"

using namespace savetest;

namespace {

// Checks the rules by setting the clock now_, building a store from chosen rows, calling a rule
// and reading the result. Two views of the lives matter here: getSaveData() shows the stored count
// and time, while getLifeNum() derives the lives of the moment from them and the clock. A stored
// count is thus a starting point that grows by one for each 1800 seconds passed, up to five lives.
// Many tests move now_ and ask the same store again, so the order of their steps carries meaning,
// and a table with one store builds each row on the one before.
struct LifeCase {
  const char* name;
  // With L = 1, T = 0 and the clock at 4000, two whole steps have passed, which gives 1 + 2 = 3
  // lives.
  int L, T;         // stored lives and last life time
  int now, t;       // the clock and the time of the loss
  int livesBefore;  // getLifeNum before decLife
  // The raw stored values after the loss. The time moves on by whole steps, so a step that is
  // partly run is not lost: from T = 0 at 4000 it becomes 3600, not 4000.
  int storedAfter, lastAfter;
  int livesAfter;  // getLifeNum right after, at now
};

// decLife(t) first settles the recovery up to t, then takes one life. In the fourth case 1000 to
// 4000 holds one whole step, so 1 + 1 - 1 = 1 is stored with time 2800; from there to 7000 are two
// more steps, which gives 3.
TEST_F(SaveStoreTest, SpendingALifeCountsTheLivesAsOfTheLoss) {
  const LifeCase cases[] = {
      {"new player", 0, 0, 1'700'000'000, 1'700'000'000, 5, 4, 1'700'000'000, 4},
      {"three of five, step half run", 1, 0, 4000, 4000, 3, 2, 3600, 2},
      {"five of five restarts the step", 3, 1000, 5000, 5000, 5, 4, 5000, 4},
      // A stage left at 4000 and charged at 7000: two lives by then, one
      // spent; the recovery since 4000 still counts.
      {"stamp before now", 1, 1000, 7000, 4000, 4, 1, 2800, 3},
      {"stamp before now, full at the loss", 3, 0, 20000, 9000, 5, 4, 9000, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    now_ = c.now;
    DataManager* store =
        storeWith({{"_lifeNum", std::to_string(c.L)}, {"_lastLifeTime", std::to_string(c.T)}});
    EXPECT_EQ(store->getLifeNum(), c.livesBefore);
    store->decLife(c.t);
    // Read from the pairs, as getLifeNum() would already add what has come back between the loss
    // and now.
    auto pairs = store->getSaveData();
    EXPECT_EQ(valueIn(pairs, "_lifeNum"), std::to_string(c.storedAfter));
    EXPECT_EQ(valueIn(pairs, "_lastLifeTime"), std::to_string(c.lastAfter));
    EXPECT_EQ(store->getLifeNum(), c.livesAfter);
  }
}

TEST_F(SaveStoreTest, LivesComeBackOneEvery1800Seconds) {
  // L = 1, T = 0, loss at 4000: 2 lives, the third at 5400.
  now_ = 4000;
  DataManager* store = storeWith({{"_lifeNum", "1"}, {"_lastLifeTime", "0"}});
  store->decLife(4000);
  // The loss at 4000 stores two lives with time 3600, so the next one comes at 5400, 1400 seconds
  // after the loss, and the fifth at 9000. Seconds just before a step still show the old count.
  const std::pair<int, int> timeline[] = {{4000, 2}, {5399, 2}, {5400, 3}, {7199, 3},
                                          {7200, 4}, {9000, 5}, {99999, 5}};
  for (const auto& [t, lives] : timeline) {
    now_ = t;
    EXPECT_EQ(store->getLifeNum(), lives) << "at " << t;
  }
  // L = 3, T = 1000, loss at 5000 from five lives: the fifth returns at 6800.
  now_ = 5000;
  store = storeWith({{"_lifeNum", "3"}, {"_lastLifeTime", "1000"}});
  // From five lives no step was running, so the time starts anew at the loss: 5000 + 1800 = 6800.
  store->decLife(5000);
  now_ = 6799;
  EXPECT_EQ(store->getLifeNum(), 4);
  now_ = 6800;
  EXPECT_EQ(store->getLifeNum(), 5);
}

struct RecoveryCase {
  int L, T, now;
  // Seconds until the next life and until the fifth. For L = 2, T = 0 at 100, the next is 1800 -
  // 100 = 1700 away and the fifth 3 * 1800 - 100 = 5300.
  int next, full;
};

TEST_F(SaveStoreTest, RecoveryTimeIsNeverZeroBelowFiveLives) {
  const RecoveryCase cases[] = {
      {2, 0, 100, 1700, 5300},
      {2, 0, 3600, 1800, 1800},  // exact step boundary: four lives, the fifth a whole step away
      {0, 1000, 1000, 1800, 9000},
      {4, 0, 1799, 1, 1},
      {4, 0, 1800, 0, 0},  // five lives
      {5, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    now_ = c.now;
    DataManager* store =
        storeWith({{"_lifeNum", std::to_string(c.L)}, {"_lastLifeTime", std::to_string(c.T)}});
    EXPECT_EQ(store->recoveryTime(false), c.next) << c.L << " " << c.T << " " << c.now;
    EXPECT_EQ(store->recoveryTime(true), c.full) << c.L << " " << c.T << " " << c.now;
  }
}

TEST_F(SaveStoreTest, UnlimitedLivesFreezeTheCountAndVoidFarEnds) {
  DataManager* store = storeWith({{"_lifeNum", "1"}, {"_lastLifeTime", std::to_string(now_)}});
  // The argument is in minutes: 30 gives the 1800 seconds read back below.
  store->startInfiniteLifeTime(30);
  EXPECT_TRUE(store->isInfiniteLifeTime());
  EXPECT_EQ(store->getLifeNum(), 5);
  EXPECT_EQ(store->recoveryTime(false), 0);
  EXPECT_FALSE(store->isShowLifeMovie());
  // Neither call may touch the stored count while lives are unlimited.
  store->decLife(static_cast<int>(now_));
  store->zeroLife();
  // Must come before getInfiniteLifeTime(), which writes five lives into the store. getLifeNum()
  // above answered 5 without changing the stored 1.
  EXPECT_EQ(valueIn(store->getSaveData(), "_lifeNum"), "1");
  EXPECT_EQ(store->getInfiniteLifeTime(), 1800);
  EXPECT_EQ(valueIn(store->getSaveData(), "_lifeNum"), "5");  // refilled as a side effect

  const std::int64_t start = now_;
  // The end itself no longer counts: 1799 seconds in is still unlimited, 1800 is not.
  now_ = start + 1799;
  EXPECT_TRUE(store->isInfiniteLifeTime());
  now_ = start + 1800;
  EXPECT_FALSE(store->isInfiniteLifeTime());
  EXPECT_EQ(store->getInfiniteLifeTime(), 0);

  // An end more than an hour ahead is void: the normal count applies.
  now_ = start;
  // The limit is 3600 seconds ahead: 3601 is dropped and its stored value turns to 0, while
  // exactly 3600 is accepted.
  store = storeWith({{"_lifeNum", "2"},
                     {"_lastLifeTime", std::to_string(now_)},
                     {"_infiniteLifeTime", std::to_string(now_ + 3601)}});
  EXPECT_EQ(store->getLifeNum(), 2);
  EXPECT_EQ(valueIn(store->getSaveData(), "_infiniteLifeTime"), "0");
  store = storeWith({{"_lifeNum", "2"},
                     {"_lastLifeTime", std::to_string(now_)},
                     {"_infiniteLifeTime", std::to_string(now_ + 3600)}});
  EXPECT_EQ(store->getLifeNum(), 5);
}

// Feeds the limits of a 32-bit int into sums and differences of times, lives and coins. Several
// results are dropped, as those calls are here to run the arithmetic; what is checked are the
// upper bounds of five lives and 12000 pig coins.
TEST_F(SaveStoreTest, ExtremeValuesFromADamagedFileDoNotOverflow) {
  const Rows damaged[] = {
      {{"_lifeNum", "2147483647"},
       {"_lastLifeTime", "-2147483648"},
       {"_movieTimer", "2147483647"},
       {"_lifeMovieTimer", "2147483647"},
       {"_infiniteLifeTime", "2147483647"},
       {"_pigCoin", "2147483647"}},
      {{"_lifeNum", "-2147483648"}, {"_lastLifeTime", "2147483647"}, {"_infiniteLifeTime", "-2147483648"}},
  };
  for (const auto& rows : damaged) {
    DataManager* store = storeWith(rows);
    EXPECT_LE(store->getLifeNum(), 5);
    store->recoveryTime(false);
    store->recoveryTime(true);
    store->decLife(static_cast<int>(now_));
    EXPECT_LE(store->getLifeNum(), 5);
    store->isShowMovie();
    store->isShowLifeMovie();
    store->addPigCoin(1000);
    EXPECT_LE(store->getPigCoin(), 12000);
    // This many minutes turned into seconds does not fit into 32 bits.
    store->startInfiniteLifeTime(2147483647);
  }
}

// The background pass and the unlimited-life countdown read the same
// stored times; a damaged file must not overflow them either.
TEST_F(SaveStoreTest, NotificationsAndTheUnlimitedCountdownSurviveExtremeValues) {
  const Rows damaged[] = {
      {{"_tutorialState", "7"},
       {"_lifeNum", "-2147483648"},
       {"_lastLifeTime", "2147483647"},
       {"_infiniteLifeTime", "-2147483648"}},
      {{"_tutorialState", "7"}, {"_lifeNum", "-2147483648"}, {"_lastLifeTime", "-2147483648"}},
  };
  for (const auto& rows : damaged) {
    DataManager* store = storeWith(rows);
    store->setNotification();
    // The countdown is the stored end minus now and is not held at zero. The second row stores no
    // end, so it starts from the default 0 and still comes out negative.
    EXPECT_LT(store->getInfiniteLifeTime(), 0);
  }
}

TEST_F(SaveStoreTest, ZeroIncAndFullRecoveryOfLives) {
  DataManager* store = storeWith({{"_lifeNum", "3"}, {"_lastLifeTime", std::to_string(now_)}});
  store->zeroLife();
  EXPECT_EQ(store->getLifeNum(), 0);
  EXPECT_EQ(store->recoveryTime(false), 1800);
  // The stored count runs past five to 7; the cap is applied when the lives are read.
  for (int i = 0; i < 7; ++i) store->incLife();
  EXPECT_EQ(valueIn(store->getSaveData(), "_lifeNum"), "7");  // no cap on the stored count
  EXPECT_EQ(store->getLifeNum(), 5);
  store->zeroLife();
  store->fullRecoveryLife();
  EXPECT_EQ(store->getLifeNum(), 5);
  EXPECT_EQ(valueIn(store->getSaveData(), "_lastLifeTime"), std::to_string(now_));
}

TEST_F(SaveStoreTest, BalancesAndItems) {
  DataManager* store =
      storeWith({{"_pigCoin", "11800"}, {"_coin", "100"}, {"_movieTimer", std::to_string(now_)}});
  // 11800 + 500 would be 12300; the balance stops at 12000.
  store->addPigCoin(500);
  EXPECT_EQ(store->getPigCoin(), 12000);
  store->resetPigCoin();
  EXPECT_EQ(store->getPigCoin(), 0);

  EXPECT_FALSE(store->isShowMovie());
  // Spending coins makes the movie available at once, though the timer was set to now and the
  // clock has not moved.
  store->subCoin(30);
  EXPECT_EQ(store->getCoin(), 70);
  EXPECT_TRUE(store->isShowMovie());
  store->subCoin(100);
  EXPECT_EQ(store->getCoin(), -30);  // callers check first
  store->addStar(3);
  store->subStar(1);
  EXPECT_EQ(store->getStar(), 2);

  EXPECT_EQ(store->getItemNum(4), -1);
  // -1 is the value of an item not received so far, and the first addition replaces it: -1 and 2
  // give 2, not 1. Spending down to 0 does not bring back the -1.
  store->addItemNum(4, 2);
  EXPECT_EQ(store->getItemNum(4), 2);
  store->subItemNum(4, 2);
  EXPECT_EQ(store->getItemNum(4), 0);
  store->addItemNum(4, 1);
  EXPECT_EQ(store->getItemNum(4), 1);
  // Indexes outside the lists are refused, not followed.
  store->addItemNum(8, 1);
  store->addItemNum(-1, 1);
  // The getter answers -1 for an index outside 0 to 7 too, so -1 alone does not tell an item not
  // yet received from a wrong index. Help flags end at 33 and costumes at 20.
  EXPECT_EQ(store->getItemNum(8), -1);
  EXPECT_FALSE(store->getHelpFlg(34));
  EXPECT_FALSE(store->isOpenRabit(21));
}

TEST_F(SaveStoreTest, AdvertisementTimers) {
  DataManager* store = DataManager::getInstance();
  store->startMovieTimer();
  store->startLifeMovieTimer();
  const std::int64_t start = now_;
  // Seconds since the start, then the movie and the life movie. The wait has to be exceeded, not
  // just reached: 300 and 600 are still too early, 301 and 601 are enough.
  const std::tuple<int, bool, bool> timeline[] = {
      {300, false, false}, {301, false, true}, {600, false, true}, {601, true, true}};
  for (const auto& [after, movie, lifeMovie] : timeline) {
    now_ = start + after;
    EXPECT_EQ(store->isShowMovie(), movie) << after;
    EXPECT_EQ(store->isShowLifeMovie(), lifeMovie) << after;
  }

  // Full-screen advertisements count stages only past the second level.
  for (int level : {0, 1}) {
    store->setClearLevel(level);
    store->incInterstitalNum();
    store->incInterstitalNum();
    EXPECT_FALSE(store->isShowInterstitial());
  }
  // The four calls at levels 0 and 1 left no trace: at level 2 one call is still too few, and the
  // second makes the advertisement due.
  store->setClearLevel(2);
  store->incInterstitalNum();
  EXPECT_FALSE(store->isShowInterstitial());
  store->incInterstitalNum();
  EXPECT_TRUE(store->isShowInterstitial());
  store->resetInterstitial();
  EXPECT_FALSE(store->isShowInterstitial());
}

// Midday UTC of a calendar day.
std::int64_t utcNoon(int year, int month, int day) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so January 2026 is 126 and 0. timegm reads
  // the fields as UTC, whereas mktime would shift the result by the machine's time zone.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  return timegm(&tm);
}

struct BonusDay {
  int day;       // of January 2026
  bool can;      // canReceiveLoginBonus before receiving
  int shown;     // getLoginBonusDay
  int mail;      // after receiving
  // Totals, not gains: a row includes what the earlier days gave.
  int items[8];  // after receiving
};

// One store lives through the whole table, so the rows depend on their order. The first day adds
// three mails, the next three add two of items 4, 5 and 6 in turn, and the fifth adds one each of
// 0, 1, 3 and 7. On the seventh day item 4 goes from 2 to 4.
TEST_F(SaveStoreTest, TheLoginBonusCyclesOverFiveUtcDays) {
  const BonusDay days[] = {
      {1, true, 0, 3, {-1, -1, -1, -1, -1, -1, -1, -1}},
      {2, true, 1, 3, {-1, -1, -1, -1, 2, -1, -1, -1}},
      {3, true, 2, 3, {-1, -1, -1, -1, 2, 2, -1, -1}},
      {4, true, 3, 3, {-1, -1, -1, -1, 2, 2, 2, -1}},
      {5, true, 4, 3, {1, 1, -1, 1, 2, 2, 2, 1}},
      {6, true, 0, 6, {1, 1, -1, 1, 2, 2, 2, 1}},  // a new cycle
      {7, true, 1, 6, {1, 1, -1, 1, 4, 2, 2, 1}},
  };
  DataManager* store = DataManager::getInstance();
  for (const auto& d : days) {
    SCOPED_TRACE(d.day);
    now_ = utcNoon(2026, 1, d.day);
    EXPECT_EQ(store->canReceiveLoginBonus(), d.can);
    // Has to be read before receiving, which moves the day on.
    EXPECT_EQ(store->getLoginBonusDay(), d.shown);
    store->receiveLoginBonus();
    EXPECT_FALSE(store->canReceiveLoginBonus());
    EXPECT_EQ(store->getMailNum(), d.mail);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(store->getItemNum(i), d.items[i]) << "item " << i;
    EXPECT_EQ(valueIn(store->getSaveData(), "_loginBonusDate"),
              "202601" + std::string(d.day < 10 ? "0" : "") + std::to_string(d.day));
  }
}

TEST_F(SaveStoreTest, ALoginBonusPlayerBackAfterAGapGetsTheDayTheyWereOn) {
  DataManager* store = storeWith({{"_loginBonusDay", "4"}, {"_loginBonusDate", "20260101"}});
  // Two days after the last bonus the day index is still 4: a missed day neither resets nor
  // advances it.
  now_ = utcNoon(2026, 1, 3);
  EXPECT_EQ(store->getLoginBonusDay(), 4);
  store->receiveLoginBonus();
  EXPECT_EQ(store->getItemNum(7), 1);
  // Just before and after midnight UTC.
  now_ = utcNoon(2026, 1, 3) + 12 * 3600 - 1;
  EXPECT_FALSE(store->canReceiveLoginBonus());
  now_ += 1;
  EXPECT_TRUE(store->canReceiveLoginBonus());
  EXPECT_EQ(store->getLoginBonusDay(), 0);
  store->receiveLoginBonus();
  EXPECT_EQ(store->getMailNum(), 3);
  EXPECT_EQ(valueIn(store->getSaveData(), "_loginBonusDay"), "1");
}

TEST_F(SaveStoreTest, BackgroundNumberFollowsTheClearLevel) {
  // One step per 30 levels, with both sides of each border listed; from 90 on the number stays at
  // 3.
  const std::pair<int, int> cases[] = {{0, 0},  {29, 0}, {30, 1}, {59, 1},  {60, 2},
                                       {89, 2}, {90, 3}, {99, 3}, {100, 3}, {750, 3}};
  DataManager* store = DataManager::getInstance();
  for (const auto& [level, bg] : cases) {
    store->setClearLevel(level);
    EXPECT_EQ(store->getBgNum(), bg) << level;
  }
}

TEST_F(SaveStoreTest, RivalKindsMetByClearLevel) {
  // Each pair of neighbours sits on the two sides of a border, such as 9 and 10 or 71 and 72. The
  // lookup is static and needs no store.
  const std::pair<int, int> cases[] = {{0, 2},  {9, 2},   {10, 3},  {14, 3},  {15, 4},   {34, 4},
                                       {35, 5}, {39, 5},  {40, 6},  {71, 6},  {72, 7},   {75, 7},
                                       {76, 8}, {131, 8}, {132, 9}, {141, 9}, {142, 10}, {1000, 10}};
  for (const auto& [level, kinds] : cases) EXPECT_EQ(DataManager::getEnemyNum(level), kinds) << level;
}

TEST_F(SaveStoreTest, CostumesUnlockOneBeyondTheHighestOwned) {
  DataManager* store = DataManager::getInstance();
  EXPECT_FALSE(store->isLockRabit(0));
  EXPECT_FALSE(store->isLockRabit(1));
  EXPECT_TRUE(store->isLockRabit(2));
  // The limit follows the highest costume owned: with 5 owned, 6 is open and 7 locked. It is
  // worked out from the present flags, so giving 5 back leaves 0 as the highest and locks 3 again.
  store->setOpenRabit(5, true);
  EXPECT_FALSE(store->isLockRabit(6));
  EXPECT_TRUE(store->isLockRabit(7));
  EXPECT_FALSE(store->isLockRabit(3));  // below the highest owned, even if not owned
  store->setOpenRabit(5, false);
  EXPECT_TRUE(store->isLockRabit(3));
}

TEST_F(SaveStoreTest, StoriesKeepTheirFirstDate) {
  DataManager* store = DataManager::getInstance();
  // The %s is part of the stored name; stories are looked up by the pattern, not by a name with
  // the language filled in.
  const std::string name = "_story_12_%s.plist";
  EXPECT_FALSE(store->isShowStoryFile(name));
  const std::int64_t first = now_;
  store->setShowStoryFile(name);
  now_ += 5000;
  // A second showing, 5000 seconds later, must leave the date as it was.
  store->setShowStoryFile(name);
  EXPECT_TRUE(store->isShowStoryFile(name));
  EXPECT_EQ(store->getShowStoryFileDate(name), first);

  store->setShowStoryFile("_story_12_en.plist");  // not a pattern of the list
  EXPECT_FALSE(store->isShowStoryFile("_story_12_en.plist"));
  EXPECT_EQ(store->getShowStoryFileDate("_story_12_en.plist"), 0);

  store->setHelpFlg(33, true);
  EXPECT_TRUE(store->getHelpFlg(33));
  store->setHelpFlg(33, false);
  EXPECT_FALSE(store->getHelpFlg(33));
}

}  // namespace
