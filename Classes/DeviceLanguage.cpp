/*
 * Answers with the pinned language if one is set, and otherwise from the first non-empty locale
 * variable, read again on each call and cut to its language code.
 */
#include "DeviceLanguage.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
std::optional<LanguageType>& pinned() {
  static std::optional<LanguageType> p;
  return p;
}
}  // namespace

LanguageType DeviceLanguage::current() {
  if (pinned()) return *pinned();
  const char* value = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) {
      value = v;
      break;
    }
  }
  if (!value) return LanguageType::ENGLISH;
  // Keeps what stands before the territory, codeset or modifier, so "zh_TW.UTF-8" and "zh-Hant"
  // both give "zh".
  std::string code(value, std::strcspn(value, "_.@-"));
  if (code == "ja") return LanguageType::JAPANESE;
  if (code == "ko") return LanguageType::KOREAN;
  if (code == "zh") return LanguageType::CHINESE;
  if (code == "en" || code == "C" || code == "POSIX") return LanguageType::ENGLISH;
  return LanguageType::OTHER;
}

void DeviceLanguage::setForTests(std::optional<LanguageType> language) { pinned() = language; }
