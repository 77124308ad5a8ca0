/*
 * Asks the installed source, or the system clock while none is set, and narrows the 64-bit seconds
 * to int.
 */
#include "WallClock.h"

#include <ctime>

namespace {
std::function<std::int64_t()>& source() {
  static std::function<std::int64_t()> s;
  return s;
}
}  // namespace

int WallClock::now() {
  std::int64_t t = source() ? source()() : static_cast<std::int64_t>(std::time(nullptr));
  return static_cast<int>(t);
}

void WallClock::setSourceForTests(std::function<std::int64_t()> s) { source() = std::move(s); }
