// Number, date, duration and text helpers.

#include <gtest/gtest.h>

#include <climits>
#include <ctime>

#include "core/Utils.h"
#include "engine/platform/Clock.h"

namespace {

// Checks the number, date, duration and text helpers, mostly with tables of input and expected
// text. Tests that depend on the time or the zone use this fixture, which makes the engine clock
// return now_; the others are plain tests without shared state. A test sets the zone and now_
// before it calls a helper, and TearDown undoes both settings because they are global.
class UtilsClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda reads now_ at each call, so a test moves the time by assigning to it. It holds a
    // pointer to this fixture and must be removed before the fixture is destroyed.
    engine::Clock::setWallClock([this] { return now_; });
  }
  void TearDown() override {
    engine::Clock::setWallClock(nullptr);
    engine::Clock::setTimeZone("");
  }
  // tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2. timegm
  // reads the fields as UTC whatever zone is set.
  static std::int64_t utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return timegm(&tm);
  }
  std::int64_t now_ = 0;
};

TEST(UtilsNumbers, IntegersAreGroupedInThrees) {
  const std::pair<int, const char*> ints[] = {{0, "0"},
                                              {999, "999"},
                                              {1000, "1,000"},
                                              {1001, "1,001"},
                                              {1234567, "1,234,567"},
                                              {2000000, "2,000,000"},
                                              {1000000, "1,000,000"},
                                              {INT_MAX, "2,147,483,647"}};
  for (const auto& [v, text] : ints) EXPECT_EQ(Utils::formatNumber(v), text) << v;
  EXPECT_EQ(Utils::formatNumber(0ULL), "0");
  EXPECT_EQ(Utils::formatNumber(1000000ULL), "1,000,000");
  // The largest 64-bit unsigned value: a detour through a signed type or a double would change its
  // digits.
  EXPECT_EQ(Utils::formatNumber(18446744073709551615ULL), "18,446,744,073,709,551,615");
}

TEST(UtilsNumbers, RealsKeepOneRoundedDecimal) {
  // Rounding comes before grouping: 999.96 becomes 1000.0 and only then gets its comma. 1234567.25
  // is exact in binary and lies halfway, and the tie goes to the even digit 2.
  const std::pair<double, const char*> reals[] = {
      {1234.56, "1,234.6"}, {5, "5.0"},    {2.97, "3.0"},        {999.96, "1,000.0"},
      {0.04, "0.0"},        {0.96, "1.0"}, {1999.96, "2,000.0"}, {1234567.25, "1,234,567.2"}};
  for (const auto& [v, text] : reals) EXPECT_EQ(Utils::formatNumber(v), text) << v;
}

TEST(UtilsNumbers, SuffixListHas57Entries) {
  // One empty entry, four up to "T", 26 from "AA" to "ZZ" and 26 from "AAA" to "ZZZ" make 57. The
  // assertion stops the test before the indexes below could run past the end.
  ASSERT_EQ(Utils::en.size(), 57u);
  EXPECT_EQ(Utils::en[0], "");
  EXPECT_EQ(Utils::en[4], "T");
  EXPECT_EQ(Utils::en[5], "AA");
  EXPECT_EQ(Utils::en[30], "ZZ");
  EXPECT_EQ(Utils::en[31], "AAA");
  EXPECT_EQ(Utils::en[56], "ZZZ");
}

TEST(UtilsDurations, MinutesSecondsAndHours) {
  // Below 3600 seconds the hour is left out; above, it appears unpadded: 7325 = 2 x 3600 + 2 x 60
  // + 5.
  const std::pair<int, const char*> hms2[] = {{0, "00:00"},    {59, "00:59"},     {1799, "29:59"},
                                              {3599, "59:59"}, {3600, "1:00:00"}, {7325, "2:02:05"}};
  for (const auto& [s, text] : hms2) EXPECT_EQ(Utils::intToHMS2(s), text) << s;
  EXPECT_EQ(Utils::intToHMS(7200), "2:00:00");
  // Hours do not wrap at a day: 90000 / 3600 = 25.
  EXPECT_EQ(Utils::intToHMS(90000), "25:00:00");
  EXPECT_EQ(Utils::intToMS(3661), "01:01");  // minutes wrap at the hour
}

TEST_F(UtilsClockTest, DurationsDoNotDependOnTheTimeZone) {
  // In these zone strings a minus sign means ahead of UTC. The half and quarter hours matter:
  // formatted as a local time, 1799 seconds would read 59:59 under IST-5:30.
  for (const char* tz : {"UTC0", "IST-5:30", "NPT-5:45", "NST3:30", "JST-9"}) {
    engine::Clock::setTimeZone(tz);
    EXPECT_EQ(Utils::intToMS(1799), "29:59") << tz;
    EXPECT_EQ(Utils::intToHMS2(59), "00:59") << tz;
    EXPECT_EQ(Utils::intToHMS2(5400), "1:30:00") << tz;
  }
}

TEST_F(UtilsClockTest, DateTextsFollowTheLocaleExactly) {
  engine::Clock::setTimeZone("UTC0");
  const int t = static_cast<int>(utc(2024, 3, 7, 9, 5, 2));
  // "en" puts the month first, "es" the day, and the other locales the year. "EN" lands among
  // those others because the match is case-sensitive.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"en", "03-07-2024 09:05:02", "03-07-2024"}, {"es", "07-03-2024 09:05:02", "07-03-2024"},
      {"ja", "2024/03/07 09:05:02", "2024/03/07"}, {"zh-tw", "2024/03/07 09:05:02", "2024/03/07"},
      {"EN", "2024/03/07 09:05:02", "2024/03/07"},
  };
  for (const auto& [locale, dateTime, date] : cases) {
    EXPECT_EQ(Utils::intToDateTime(t, locale), dateTime) << locale;
    EXPECT_EQ(Utils::intToDate(t, locale), date) << locale;
  }
  EXPECT_EQ(Utils::intToTime(t), "09:05");
  engine::Clock::setTimeZone("JST-9");
  EXPECT_EQ(Utils::intToTime(t), "18:05");
  EXPECT_EQ(Utils::getMinutes(t), 5);
  engine::Clock::setTimeZone("IST-5:30");
  // 09:05 UTC plus 5:30 is 14:35; the whole-hour shift of JST-9 above left the minutes at 5.
  EXPECT_EQ(Utils::getMinutes(t), 35);
}

TEST_F(UtilsClockTest, DayStampsInLocalTimeAndUtc) {
  // 20:30 UTC on 31 December is already 1 January in Tokyo.
  engine::Clock::setTimeZone("JST-9");
  // Nine hours on, it is 05:30 on 1 January, hence hour 5. A stamp is year x 10000 + month x 100 +
  // day.
  now_ = utc(2025, 12, 31, 20, 30);
  EXPECT_EQ(Utils::todayUtc(), 20251231);
  EXPECT_EQ(Utils::today(), 20260101);
  EXPECT_EQ(Utils::hour(), 5);

  engine::Clock::setTimeZone("UTC0");
  // The day before 1 March tells a common year (28) from a leap year (29 in 2024); 1 January steps
  // back across the year.
  now_ = utc(2026, 3, 1, 0, 0, 5);
  EXPECT_EQ(Utils::yesterdayUtc(), 20260228);
  now_ = utc(2024, 3, 1, 10);
  EXPECT_EQ(Utils::yesterdayUtc(), 20240229);
  now_ = utc(2026, 1, 1, 23, 59, 59);
  EXPECT_EQ(Utils::yesterdayUtc(), 20251231);
}

TEST_F(UtilsClockTest, SecondsUntilTheNextUtcMidnight) {
  // The result runs from 1 to 86400: exactly at midnight a whole day is left, not zero.
  const std::pair<std::int64_t, int> cases[] = {
      {utc(2026, 5, 5), 86400},
      {utc(2026, 5, 5, 0, 0, 1), 86399},
      {utc(2026, 5, 5, 23, 59, 59), 1},
      {utc(2026, 5, 5, 12), 43200},
  };
  engine::Clock::setTimeZone("JST-9");  // the zone plays no part
  for (const auto& [t, left] : cases) {
    now_ = t;
    EXPECT_EQ(Utils::timeTomorrowUtc(), left);
  }
}

TEST(UtilsText, ReplaceNeverRescansInsertedText) {
  // Replacing "ab" by "abab" would never end if inserted text were searched again. The pattern
  // "\\n" is a backslash and the letter n, turned into a real line break.
  const std::tuple<std::string, std::string, std::string, std::string> cases[] = {
      {"ab", "ab", "abab", "abab"}, {"a\\nb\\nc", "\\n", "\n", "a\nb\nc"},
      {"aaa", "a", "", ""},         {"xyz", "q", "r", "xyz"},
      {"x", "", "r", "x"},  // an empty pattern changes nothing
  };
  // Bound by value, since strReplace changes its first argument in place and the table is const.
  for (auto [text, from, to, expected] : cases) {
    Utils::strReplace(text, from, to);
    EXPECT_EQ(text, expected);
  }
  // The single argument fills each "%d".
  EXPECT_EQ(Utils::format("Level %d of %d", -3), "Level -3 of -3");
  EXPECT_EQ(Utils::format("s%04d.dat", 12), "s%04d.dat");  // only the plain "%d"
  EXPECT_EQ(Utils::format("_story_00_%s.plist", "ja"), "_story_00_ja.plist");
  EXPECT_EQ(Utils::format("[%s]", std::string("%s")), "[%s]");
}

TEST(UtilsText, SplitKeepsInnerAndLeadingEmptyPieces) {
  using V = std::vector<std::string>;
  // An empty piece after the last separator is dropped, so "a,b," gives two pieces and "," gives
  // one empty piece; an empty text gives none.
  const std::pair<std::string, V> cases[] = {
      {"a,,b", {"a", "", "b"}}, {"a,b,", {"a", "b"}}, {",a", {"", "a"}}, {"", {}}, {",", {""}},
      {"12,34", {"12", "34"}},
  };
  for (const auto& [text, pieces] : cases) EXPECT_EQ(Utils::split(text, ','), pieces) << '"' << text << '"';
}

TEST(UtilsText, VersionNamesCompareNumerically) {
  // Pieces compare as numbers, so 10 beats 9. A missing piece or one without digits counts as 0,
  // which makes "1.2" equal "1.2.0" and puts "1.-1" below "1".
  const std::tuple<const char*, const char*, int> cases[] = {
      {"1.10", "1.9", 1}, {"1.2", "1.2.0", 0}, {"2", "10", -1}, {"", "", 0},
      {"1.0.1", "1", 1},  {"1.a", "1.0", 0},   {" 3", "3", 0},  {"1.-1", "1", -1},
  };
  for (const auto& [a, b, result] : cases)
    EXPECT_EQ(Utils::compareVersionName(a, b, '.'), result) << a << " vs " << b;
}

}  // namespace
