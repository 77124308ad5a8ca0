/*
 * Checks the clock and random services, whose sources can be swapped for fixed or seeded ones.
 * Those sources are shared by the whole process, so a test that changes one puts it back: null for
 * a clock, an empty string for the time zone, the system source for random numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"

namespace engine {
namespace {

TEST(ClockTest, SourcesCanBeReplacedAndRestored) {
  // Taken before the swap, so that the restored clock can be told from the fixed one.
  int64_t realBefore = Clock::now();
  Clock::setWallClock([] { return int64_t{1700000000}; });
  Clock::setProcessorClock([] { return 2.5; });
  Clock::setMonotonicClock([] { return int64_t{42}; });
  EXPECT_EQ(Clock::now(), 1700000000);
  EXPECT_DOUBLE_EQ(Clock::processorSeconds(), 2.5);
  EXPECT_EQ(Clock::monotonicMicroseconds(), 42);
  Clock::setWallClock(nullptr);
  Clock::setProcessorClock(nullptr);
  Clock::setMonotonicClock(nullptr);
  EXPECT_GE(Clock::now(), realBefore);
  int64_t a = Clock::monotonicMicroseconds();
  EXPECT_GE(Clock::monotonicMicroseconds(), a);
  EXPECT_GE(Clock::processorSeconds(), 0.0);
}

TEST(ClockTest, CalendarsFollowTheTimeZone) {
  const int64_t t = 1704067200 + 3600 * 20 + 60 * 5 + 9;  // 2024-01-01 20:05:09 UTC
  // POSIX zone strings count hours west of Greenwich, so JST-9 is nine hours ahead of UTC: 20:05
  // becomes 05:05 on the next day. EST5 is five behind and gives 15:05 on the same day.
  struct Row {
    const char* tz;
    const char* pattern;
    const char* expected;
  } rows[] = {
      {"UTC", "%Y/%m/%d", "2024/01/01"},   {"UTC", "%H:%M:%S", "20:05:09"},
      {"JST-9", "%Y/%m/%d", "2024/01/02"}, {"JST-9", "%H:%M", "05:05"},
      {"JST-9", "%m-%d-%Y", "01-02-2024"}, {"EST5", "%d-%m-%Y", "01-01-2024"},
      {"EST5", "%H:%M:%S", "15:05:09"},
  };
  for (const auto& row : rows) {
    Clock::setTimeZone(row.tz);
    EXPECT_EQ(Clock::format(row.pattern, Clock::localTime(t)), row.expected) << row.tz << " " << row.pattern;
    // UTC calendars ignore the zone.
    EXPECT_EQ(Clock::format("%Y%m%d", Clock::utcTime(t)), "20240101") << row.tz;
  }
  Clock::setTimeZone("");
}

TEST(RandomTest, ASeedMakesEveryKindOfDrawRepeatable) {
  // Mixes the kinds of draw in a fixed order, including generators made from the source, so equal
  // lists mean that one seed governs them all.
  auto draw = [] {
    std::vector<uint64_t> out;
    for (int i = 0; i < 5; ++i) out.push_back(arc4random());
    out.push_back(arc4random_uniform(7));
    out.push_back(static_cast<uint64_t>(Random::rand()));
    std::mt19937 mt = Random::newMersenneTwister();
    out.push_back(mt());
    std::vector<int> v(10);
    std::iota(v.begin(), v.end(), 0);
    std::shuffle(v.begin(), v.end(), Random::newMersenneTwister());
    out.insert(out.end(), v.begin(), v.end());
    return out;
  };
  Random::seed(1234);
  auto first = draw();
  Random::seed(1234);
  auto second = draw();
  Random::seed(99);
  auto other = draw();
  Random::useSystemSource();
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  EXPECT_FALSE(Random::isSeeded());
}

TEST(RandomTest, UniformDrawsStayInRangeAndCoverIt) {
  for (bool seeded : {false, true}) {
    if (seeded) Random::seed(7);
    std::vector<int> counts(6, 0);
    for (int i = 0; i < 6000; ++i) {
      uint32_t r = Random::uniform(6);
      ASSERT_LT(r, 6u);
      ++counts[r];
    }
    // Each face within a generous band around 1000 (about 8 standard deviations).
    for (int c : counts) {
      // The deviation is sqrt(6000 * 1/6 * 5/6), about 28.9, and the band's 230 is about eight
      // times that.
      EXPECT_GT(c, 770) << seeded;
      EXPECT_LT(c, 1230) << seeded;
    }
    double u = Random::unit();
    EXPECT_GE(u, 0.0);
    EXPECT_LT(u, 1.0);
    // A bound of 0 leaves no valid value to draw; it answers 0 instead of failing.
    EXPECT_EQ(Random::uniform(0), 0u);
    EXPECT_EQ(Random::uniform(1), 0u);
    Random::useSystemSource();
  }
}

TEST(RandomTest, SystemSeedsDiffer) {
  std::set<uint32_t> seeds;
  for (int i = 0; i < 8; ++i) seeds.insert(Random::seedValue());
  // Asks only for two different values among eight, so a chance repeat does no harm.
  EXPECT_GT(seeds.size(), 1u);
}

}  // namespace
}  // namespace engine
