#pragma once
// The wall clock, the processor clock and a monotonic clock, each
// replaceable in tests, plus calendar helpers with a replaceable time zone.
//
// These are real-world clocks: lives and day stamps follow the wall clock,
// which keeps running while the game is in the background. Scene timing
// never reads them; it follows the director's tick.
//
//   int64_t now = engine::Clock::now();                 // Unix seconds
//   std::string day = engine::Clock::format("%Y/%m/%d", engine::Clock::localTime(now));
//
// Thread-safe.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace engine {

class Clock {
 public:
  // Unix time in seconds, read afresh at each call.
  static int64_t now();
  // Processor time used by the process, in seconds (the C library's clock()).
  static double processorSeconds();
  // Microseconds from an arbitrary start; never goes back.
  static int64_t monotonicMicroseconds();

  // Calendars of a Unix time: in the current time zone, and in UTC.
  static std::tm localTime(int64_t unixSeconds);
  static std::tm utcTime(int64_t unixSeconds);
  // strftime with `pattern`; "" when the result would not fit 256 bytes.
  static std::string format(const char* pattern, const std::tm& calendar);

  // --- Test controls (pass nullptr / "" to restore the real one) -----------
  static void setWallClock(std::function<int64_t()> source);
  static void setProcessorClock(std::function<double()> source);
  static void setMonotonicClock(std::function<int64_t()> source);
  // A TZ string such as "UTC", "Asia/Tokyo" or "JST-9"; "" restores the
  // zone the process started with.
  static void setTimeZone(const std::string& tz);
};

}  // namespace engine
