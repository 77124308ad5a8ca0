/*
 * Turns numbers, times and texts into display strings and merges two sprite frames into one
 * picture. The number formatters share groupDigits, which expects bare digits, so a sign or
 * decimals are taken off first and put back afterwards. The calendar functions take the time from
 * engine::Clock or their argument, break it down in local time or UTC, and then pack it into a
 * stamp or format it. strReplace edits its argument in place, and the format overloads run it on a
 * copy of the pattern.
 */
#include "core/Utils.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"

namespace {

// Five short suffixes, then 26 doubled and 26 tripled letters make 57 entries: index 5 is "AA", 30
// is "ZZ", 31 is "AAA" and 56 is "ZZZ".
std::vector<std::string> makeSuffixes() {
  std::vector<std::string> out = {"", "K", "M", "B", "T"};
  for (int times : {2, 3})
    for (char c = 'A'; c <= 'Z'; ++c) out.push_back(std::string(times, c));
  return out;
}

// Inserts "," every three digits from the right of a run of decimal digits.
std::string groupDigits(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes before digit i when the digits left, itself included, are a multiple of three:
    // "1234567" gets one before i = 1 and i = 4. The i > 0 test keeps "123" from starting with a
    // comma.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::tm localTm(int t) { return engine::Clock::localTime(t); }
std::tm utcTm(long long t) { return engine::Clock::utcTime(t); }

// tm_year counts from 1900 and tm_mon from 0, so 124, 2, 5 becomes 20240305. Stamps sort in
// calendar order, but the difference of two stamps is not a number of days.
int dayStamp(const std::tm& tm) { return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday; }

std::string strftimeLocal(int t, const char* pattern) { return engine::Clock::format(pattern, localTm(t)); }

const char* datePattern(const std::string& locale, bool withTime) {
  if (locale == "en") return withTime ? "%m-%d-%Y %H:%M:%S" : "%m-%d-%Y";
  if (locale == "es") return withTime ? "%d-%m-%Y %H:%M:%S" : "%d-%m-%Y";
  return withTime ? "%Y/%m/%d %H:%M:%S" : "%Y/%m/%d";
}

}  // namespace

const std::vector<std::string> Utils::en = makeSuffixes();

std::string Utils::formatNumber(int value) {
  // Widened before the sign is turned, because the negative of the lowest int does not fit in an
  // int.
  long long v = value;
  if (v < 0) return "-" + groupDigits(std::to_string(-v));
  return groupDigits(std::to_string(v));
}

std::string Utils::formatNumber(unsigned long long value) { return groupDigits(std::to_string(value)); }

std::string Utils::formatNumber(double value) {
  // The largest double prints 309 digits before the point, so the buffer holds any value in full.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.1f", value);
  std::string text(buf);
  std::string sign;
  // The sign would upset the grouping, so it waits outside: -1234.56 is grouped as "1234" and
  // leaves as "-1,234.6".
  if (!text.empty() && text[0] == '-') {
    sign = "-";
    text.erase(0, 1);
  }
  std::size_t dot = text.find('.');
  if (dot == std::string::npos) return sign + text;  // inf, nan
  return sign + groupDigits(text.substr(0, dot)) + text.substr(dot);
}

int Utils::getMinutes(int t) { return localTm(t).tm_min; }
int Utils::hour() { return localTm(static_cast<int>(engine::Clock::now())).tm_hour; }
int Utils::today() { return dayStamp(localTm(static_cast<int>(engine::Clock::now()))); }
int Utils::todayUtc() { return dayStamp(utcTm(static_cast<int>(engine::Clock::now()))); }
int Utils::yesterdayUtc() {
  // Each UTC day is 86400 s long in Unix time, so this step lands on the previous date; local days
  // can be shorter or longer when the clocks change.
  return dayStamp(utcTm(static_cast<long long>(static_cast<int>(engine::Clock::now())) - 86400));
}

int Utils::timeTomorrowUtc() {
  long long now = static_cast<int>(engine::Clock::now());
  // The second modulo brings the remainder of a negative time back into 0..86399. At 90000 it is
  // 3600, leaving 82800 s; exactly at midnight it is 0 and the result is the full 86400.
  long long sinceMidnight = ((now % 86400) + 86400) % 86400;
  return static_cast<int>(86400 - sinceMidnight);
}

std::string Utils::intToDateTime(int t, const std::string& locale) {
  return strftimeLocal(t, datePattern(locale, true));
}
std::string Utils::intToDate(int t, const std::string& locale) {
  return strftimeLocal(t, datePattern(locale, false));
}
std::string Utils::intToTime(int t) { return strftimeLocal(t, "%H:%M"); }

std::string Utils::intToMS(int s) {
  char buf[32];
  // Whole hours are lost here: 3725 s gives "02:05", which is why intToHMS2 changes over to
  // intToHMS at 3600.
  std::snprintf(buf, sizeof buf, "%02d:%02d", (s / 60) % 60, s % 60);
  return buf;
}

std::string Utils::intToHMS(int s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
  return buf;
}

std::string Utils::intToHMS2(int s) { return s >= 3600 ? intToHMS(s) : intToMS(s); }

void Utils::strReplace(std::string& text, const std::string& from, const std::string& to) {
  // An empty text is found at every position, so the loop below would never end.
  if (from.empty()) return;
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    // Stepping over the inserted text lets `to` contain `from`: replacing "a" by "aa" ends after
    // one pass.
    pos += to.size();
  }
}

std::string Utils::format(const std::string& pattern, int value) {
  std::string out = pattern;
  strReplace(out, "%d", std::to_string(value));
  return out;
}

std::string Utils::format(const std::string& pattern, const std::string& text) {
  std::string out = pattern;
  strReplace(out, "%s", text);
  return out;
}

std::string Utils::numbered(const char* pattern, int n) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, n);
  return text;
}

engine::Vec2 Utils::visibleCentre() {
  engine::Director* d = engine::Director::getInstance();
  return d->getVisibleOrigin() + engine::Vec2(d->getVisibleSize().width / 2, d->getVisibleSize().height / 2);
}

float Utils::visibleTop() {
  engine::Director* d = engine::Director::getInstance();
  return d->getVisibleOrigin().y + d->getVisibleSize().height;
}

std::vector<std::string> Utils::split(const std::string& text, char delimiter) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The loop stops once start reaches the end, so "a,b," gives two pieces and an empty text gives
  // none, while "a,,b" keeps its empty middle piece.
  while (start < text.size()) {
    std::size_t at = text.find(delimiter, start);
    if (at == std::string::npos) {
      pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return pieces;
}

int Utils::compareVersionName(const std::string& a, const std::string& b, char delimiter) {
  std::vector<std::string> pa = split(a, delimiter);
  std::vector<std::string> pb = split(b, delimiter);
  std::size_t n = pa.size() > pb.size() ? pa.size() : pb.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Pieces compare as numbers, so "1.10" is above "1.9", and the shorter text is padded with
    // zeros, so "1.2" equals "1.2.0".
    long va = i < pa.size() ? std::strtol(pa[i].c_str(), nullptr, 10) : 0;
    long vb = i < pb.size() ? std::strtol(pb[i].c_str(), nullptr, 10) : 0;
    if (va > vb) return 1;
    if (va < vb) return -1;
  }
  return 0;
}

engine::SpriteFrame* Utils::getCombineSpriteFrame(const std::string& frameA, const std::string& frameB) {
  engine::Sprite* a = engine::Sprite::createWithSpriteFrameName(frameA);
  engine::Sprite* b = engine::Sprite::createWithSpriteFrameName(frameB);
  if (!a || !b) {
    engine::log("Utils: cannot combine frames %s and %s", frameA.c_str(), frameB.c_str());
    return nullptr;
  }
  // Drawn upside down into the target, which stores its bottom row first,
  // so that a sprite of the texture reads upright.
  for (engine::Sprite* s : {a, b}) {
    s->setFlippedY(true);
    s->setPosition(s->getContentSize().width / 2, s->getContentSize().height / 2);
  }
  // The size comes from A alone, cut to whole units, so whatever part of B reaches beyond it is
  // missing from the result.
  const float width = static_cast<float>(static_cast<int>(a->getContentSize().width));
  const float height = static_cast<float>(static_cast<int>(a->getContentSize().height));
  engine::RenderTexture* target = engine::RenderTexture::create(width, height);
  if (!target) return nullptr;
  target->begin();
  // Drawing order decides what is on top: B goes second and covers A where it is opaque.
  target->visitNode(a);
  target->visitNode(b);
  target->end();
  target->getTexture()->setAntiAliasTexParameters();
  return engine::SpriteFrame::createWithTexture(target->getTexture(), engine::Rect(0, 0, width, height));
}
