#pragma once
// Facts about the device the game runs on.

#include <optional>
#include <string>

namespace engine {

// The platform's language enumeration. The numbers are fixed: the save file
// stores them. Only ENGLISH, CHINESE (traditional), KOREAN and JAPANESE have
// translations; every other language has a number of its own.
enum class LanguageType {
  ENGLISH = 0,
  CHINESE = 1,  // traditional script (Taiwan, Hong Kong, Macau)
  FRENCH = 2,
  ITALIAN = 3,
  GERMAN = 4,
  SPANISH = 5,
  DUTCH = 6,
  RUSSIAN = 7,
  KOREAN = 8,
  JAPANESE = 9,
  HUNGARIAN = 10,
  PORTUGUESE = 11,
  ARABIC = 12,
  NORWEGIAN = 13,
  POLISH = 14,
  TURKISH = 15,
  UKRAINIAN = 16,
  ROMANIAN = 17,
  BULGARIAN = 18,
  BELARUSIAN = 19,
  CHINESE_SIMPLIFIED = 20,
  OTHER = 99,  // any language not listed
};

class Device {
 public:
  // The device's language. On the desktop it is read from the locale
  // environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, first one set); the
  // "C" and "POSIX" locales and an empty environment count as English.
  static LanguageType getCurrentLanguage();
  // Language and region code from the same source, e.g. "ja" or "zh-tw".
  static std::string getCurrentLanguageCode();

  // Maps one locale name ("ja_JP.UTF-8", "zh_TW", "zh-Hant", "pt_BR") to the
  // enumeration. Exposed for tests.
  static LanguageType languageFromLocale(const std::string& locale);

  // Test control: a fixed answer; std::nullopt goes back to the environment.
  static void setLanguageOverride(std::optional<LanguageType> language);
};

}  // namespace engine
