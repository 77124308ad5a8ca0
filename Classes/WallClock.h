#pragma once
// The wall clock the rules read: Unix seconds, read afresh at each use.
// Lives, login-bonus days and advertisement timers follow it while the
// director's tick is frozen in the background. Tests set their own source.

#include <cstdint>
#include <functional>

class WallClock {
 public:
  // Seconds since 1970-01-01 00:00:00 UTC as the game's 32-bit value.
  static int now();

  // Replaces the source (nullptr restores the system clock).
  static void setSourceForTests(std::function<std::int64_t()> source);
};
