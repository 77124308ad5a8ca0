/*
 * Works out the user's language from the locale environment variables, either as an enumeration
 * value or as a lower-case code. The environment is read afresh on each lookup, and the locale
 * name found there is cut down to its language part and matched against a table. A fixed override,
 * kept behind one mutex, takes precedence when the enumeration value is asked for.
 */
#include "engine/platform/Device.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// Guards g_override. It is held only while the override is read or replaced, not during the
// environment lookup.
std::mutex g_mutex;
std::optional<LanguageType> g_override;

std::string lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char from non-ASCII text can have.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The locale name the user's messages follow.
std::string environmentLocale() {
  if (const char* language = std::getenv("LANGUAGE"); language && *language) {
    std::string first = language;
    // LANGUAGE may hold a priority list; only its first entry counts, so "de:fr" gives "de".
    first = first.substr(0, first.find(':'));
    // LANGUAGE is ignored by the C library when the locale is "C"; so here.
    const char* all = std::getenv("LC_ALL");
    const char* lang = std::getenv("LANG");
    std::string base = all && *all ? all : (lang ? lang : "");
    if (!first.empty() && base != "C" && base != "POSIX") return first;
  }
  // An empty variable counts as unset, so an empty LC_ALL falls through to LC_MESSAGES.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return v;
  }
  return "C";
}

}  // namespace

LanguageType Device::languageFromLocale(const std::string& locale) {
  // "ll_RR.codeset@modifier" or "ll-Script-RR".
  std::string s = lower(locale.substr(0, locale.find_first_of(".@")));
  std::replace(s.begin(), s.end(), '-', '_');
  // By now "zh-Hant-TW" has become "zh_hant_tw": lang is "zh" and rest is "hant_tw".
  std::string lang = s.substr(0, s.find('_'));
  std::string rest = s.find('_') == std::string::npos ? "" : s.substr(s.find('_') + 1);

  if (lang.empty() || lang == "c" || lang == "posix" || lang == "en") return LanguageType::ENGLISH;
  if (lang == "zh") {
    // Either the script or the region can mark traditional Chinese. A bare "zh" or "zh_CN" matches
    // neither and gives the simplified value.
    bool traditional = rest.find("hant") != std::string::npos || rest == "tw" || rest == "hk" ||
                       rest == "mo" || rest.ends_with("_tw") || rest.ends_with("_hk") ||
                       rest.ends_with("_mo");
    return traditional ? LanguageType::CHINESE : LanguageType::CHINESE_SIMPLIFIED;
  }
  static const std::pair<const char*, LanguageType> table[] = {
      {"fr", LanguageType::FRENCH},     {"it", LanguageType::ITALIAN},    {"de", LanguageType::GERMAN},
      {"es", LanguageType::SPANISH},    {"nl", LanguageType::DUTCH},      {"ru", LanguageType::RUSSIAN},
      {"ko", LanguageType::KOREAN},     {"ja", LanguageType::JAPANESE},   {"hu", LanguageType::HUNGARIAN},
      {"pt", LanguageType::PORTUGUESE}, {"ar", LanguageType::ARABIC},     {"nb", LanguageType::NORWEGIAN},
      {"no", LanguageType::NORWEGIAN},  {"nn", LanguageType::NORWEGIAN},  {"pl", LanguageType::POLISH},
      {"tr", LanguageType::TURKISH},    {"uk", LanguageType::UKRAINIAN},  {"ro", LanguageType::ROMANIAN},
      {"bg", LanguageType::BULGARIAN},  {"be", LanguageType::BELARUSIAN},
  };
  for (const auto& [code, type] : table)
    if (lang == code) return type;
  return LanguageType::OTHER;
}

LanguageType Device::getCurrentLanguage() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_override) return *g_override;
  }
  return languageFromLocale(environmentLocale());
}

std::string Device::getCurrentLanguageCode() {
  std::string s = lower(environmentLocale());
  // "zh_TW.UTF-8" loses its codeset here and leaves as "zh-tw".
  s = s.substr(0, s.find_first_of(".@"));
  std::replace(s.begin(), s.end(), '_', '-');
  if (s == "c" || s == "posix" || s.empty()) return "en";
  return s;
}

void Device::setLanguageOverride(std::optional<LanguageType> language) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_override = language;
}

}  // namespace engine
