/*
 * Reads the wall, processor and monotonic clocks and turns Unix times into calendars. Each clock
 * first looks for a replacement function in one shared record and falls back to the system's clock
 * when there is none. That record's mutex also covers local time conversion and time zone changes,
 * which both depend on the process-wide TZ setting.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace engine {
namespace {

struct Sources {
  std::mutex mutex;
  std::function<int64_t()> wall;
  std::function<double()> processor;
  std::function<int64_t()> monotonic;
  bool savedTz = false;
  std::optional<std::string> originalTz;
};

Sources& sources() {
  static Sources s;
  return s;
}

}  // namespace

int64_t Clock::now() {
  std::function<int64_t()> fn;
  {
    // The function is copied under the lock and called after its release, so a replacement may
    // itself use Clock without deadlocking.
    std::lock_guard<std::mutex> lock(sources().mutex);
    fn = sources().wall;
  }
  if (fn) return fn();
  return static_cast<int64_t>(std::time(nullptr));
}

double Clock::processorSeconds() {
  std::function<double()> fn;
  {
    std::lock_guard<std::mutex> lock(sources().mutex);
    fn = sources().processor;
  }
  if (fn) return fn();
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

int64_t Clock::monotonicMicroseconds() {
  std::function<int64_t()> fn;
  {
    std::lock_guard<std::mutex> lock(sources().mutex);
    fn = sources().monotonic;
  }
  if (fn) return fn();
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::tm Clock::localTime(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm out{};
  std::lock_guard<std::mutex> lock(sources().mutex);  // against setTimeZone
  localtime_r(&t, &out);
  return out;
}

// Takes no lock, since UTC does not depend on the time zone.
std::tm Clock::utcTime(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm out{};
  gmtime_r(&t, &out);
  return out;
}

std::string Clock::format(const char* pattern, const std::tm& calendar) {
  char buf[256];
  // strftime returns 0 when the text does not fit, which makes the string empty.
  size_t n = std::strftime(buf, sizeof buf, pattern, &calendar);
  return std::string(buf, n);
}

void Clock::setWallClock(std::function<int64_t()> source) {
  std::lock_guard<std::mutex> lock(sources().mutex);
  sources().wall = std::move(source);
}

void Clock::setProcessorClock(std::function<double()> source) {
  std::lock_guard<std::mutex> lock(sources().mutex);
  sources().processor = std::move(source);
}

void Clock::setMonotonicClock(std::function<int64_t()> source) {
  std::lock_guard<std::mutex> lock(sources().mutex);
  sources().monotonic = std::move(source);
}

void Clock::setTimeZone(const std::string& tz) {
  std::lock_guard<std::mutex> lock(sources().mutex);
  Sources& s = sources();
  // Saved once, before the first change, so later calls cannot mistake a replaced zone for the
  // original. If TZ was unset, originalTz stays empty and restoring unsets it again.
  if (!s.savedTz) {
    if (const char* old = std::getenv("TZ")) s.originalTz = old;
    s.savedTz = true;
  }
  if (!tz.empty())
    ::setenv("TZ", tz.c_str(), 1);
  else if (s.originalTz)
    ::setenv("TZ", s.originalTz->c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

}  // namespace engine
