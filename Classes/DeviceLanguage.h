#pragma once
// The device's language as the platform's language enumeration. Only the
// four languages the game speaks have fixed numbers (they are stored in the
// save file); every other language reports a number that is none of them.

#include <optional>

enum class LanguageType : int {
  ENGLISH = 0,
  CHINESE = 1,  // traditional
  KOREAN = 8,
  JAPANESE = 9,
  OTHER = 99,
};

class DeviceLanguage {
 public:
  // Desktop: read from LC_ALL, LC_MESSAGES or LANG ("ja_JP.UTF-8" is Japanese).
  static LanguageType current();

  // Pins the answer for tests (nullopt restores the environment's).
  static void setForTests(std::optional<LanguageType> language);
};
