#pragma once
// Formatting helpers: number grouping for counters, date and time texts,
// whole-day stamps for once-a-day rules, small text utilities, the visible
// area's anchors windows are placed by, and one picture helper that merges
// two sprite frames.
// Static functions only, no state of their own; "now" is the engine's wall clock.
//
// Times are Unix seconds (32-bit); local time is the device's time zone.
// Day stamps are YYYYMMDD integers. Durations are non-negative seconds.

#include <string>
#include <vector>

#include "engine/math/Vec2.h"

namespace engine {
class SpriteFrame;
}

class Utils {
 public:
  Utils() = delete;

  // Suffixes for 1000^i: "", "K", "M", "B", "T", "AA".."ZZ", "AAA".."ZZZ".
  static const std::vector<std::string> en;

  // --- Numbers: "," between groups of three digits ------------------------
  static std::string formatNumber(int value);
  static std::string formatNumber(unsigned long long value);
  // Rounded to one decimal as "%.1f" does: 1234.56 -> "1,234.6".
  static std::string formatNumber(double value);

  // --- Clock and calendar --------------------------------------------------
  static int getMinutes(int t);  // minute of the hour of t, local time
  static int hour();             // hour of now, local time
  static int today();            // day stamp of now, local time
  static int todayUtc();         // day stamp of now, UTC
  static int yesterdayUtc();     // day stamp of now - 86400 s, UTC
  static int timeTomorrowUtc();  // seconds until the next 00:00:00 UTC (1..86400)

  // --- Date and time texts of t (local time) -------------------------------
  // "en": month-day-year; "es": day-month-year; any other locale: year/month/day.
  static std::string intToDateTime(int t, const std::string& locale);
  static std::string intToDate(int t, const std::string& locale);
  static std::string intToTime(int t);  // "%H:%M"

  // --- Durations ------------------------------------------------------------
  static std::string intToMS(int seconds);    // "mm:ss", minutes modulo 60
  static std::string intToHMS(int seconds);   // "h:mm:ss"
  static std::string intToHMS2(int seconds);  // "h:mm:ss" from an hour up, else "mm:ss"

  // --- Text -----------------------------------------------------------------
  // Replaces every `from` in place; inserted text is not searched again.
  // An empty `from` changes nothing.
  static void strReplace(std::string& text, const std::string& from, const std::string& to);
  static std::string format(const std::string& pattern, int value);                // every "%d"
  static std::string format(const std::string& pattern, const std::string& text);  // every "%s"
  // `pattern` with one printf int conversion ("%d", "%04d") filled by n;
  // cut to 63 characters.
  static std::string numbered(const char* pattern, int n);
  // Pieces between delimiters; empty pieces kept except a trailing one.
  static std::vector<std::string> split(const std::string& text, char delimiter);
  // 1, 0 or -1 comparing piece by piece as atoi reads them; missing pieces are 0.
  static int compareVersionName(const std::string& a, const std::string& b, char delimiter);

  // --- Visible area (engine thread) -----------------------------------------
  static engine::Vec2 visibleCentre();  // visible origin + half the visible size
  static float visibleTop();            // y of the visible area's top edge

  // --- Pictures (engine thread: draws into a render texture) ----------------
  // A new frame of A's size showing frame B over frame A, top-left corners
  // together. nullptr (and a log line) when either name is not in the
  // sprite-frame cache.
  static engine::SpriteFrame* getCombineSpriteFrame(const std::string& frameA, const std::string& frameB);
};
