/*
 * Checks how locales become languages and how URLs reach an opener. The locale tests pass strings
 * directly or through environment variables, with an override on top. The URL tests install a
 * backend behind UrlOpener, which filters the URL, and may rewrite it, before handing it over; one
 * backend records, the other starts a real program. Environment, override and backend belong to
 * the process, so the tests that change them restore them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/platform/Device.h"
#include "engine/platform/UrlOpener.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using engine::testing::TempDir;

TEST(DeviceTest, LocalesMapToTheLanguageEnumeration) {
  // Encoding, modifier and either separator make no difference to the language. Chinese depends on
  // more than its first part: TW, HK and Hant give CHINESE, while CN, Hans and a bare zh give
  // CHINESE_SIMPLIFIED. A language without an entry, such as sw, becomes OTHER.
  const std::pair<const char*, LanguageType> table[] = {
      {"C", LanguageType::ENGLISH},
      {"POSIX", LanguageType::ENGLISH},
      {"", LanguageType::ENGLISH},
      {"en_US.UTF-8", LanguageType::ENGLISH},
      {"en_GB", LanguageType::ENGLISH},
      {"ja_JP.UTF-8", LanguageType::JAPANESE},
      {"ja", LanguageType::JAPANESE},
      {"ko_KR.UTF-8", LanguageType::KOREAN},
      {"zh_TW.UTF-8", LanguageType::CHINESE},
      {"zh_HK", LanguageType::CHINESE},
      {"zh-Hant-TW", LanguageType::CHINESE},
      {"zh_CN.UTF-8", LanguageType::CHINESE_SIMPLIFIED},
      {"zh-Hans", LanguageType::CHINESE_SIMPLIFIED},
      {"zh", LanguageType::CHINESE_SIMPLIFIED},
      {"fr_FR.UTF-8", LanguageType::FRENCH},
      {"de_DE@euro", LanguageType::GERMAN},
      {"pt_BR", LanguageType::PORTUGUESE},
      {"nb_NO", LanguageType::NORWEGIAN},
      {"sw_KE", LanguageType::OTHER},
  };
  for (const auto& [locale, expected] : table)
    EXPECT_EQ(static_cast<int>(Device::languageFromLocale(locale)), static_cast<int>(expected)) << locale;
}

TEST(DeviceTest, OnlyTheTranslatedLanguagesUseTheirNumbers) {
  // The save file's default depends on 0, 1, 8 and 9 meaning exactly these.
  EXPECT_EQ(static_cast<int>(LanguageType::ENGLISH), 0);
  EXPECT_EQ(static_cast<int>(LanguageType::CHINESE), 1);
  EXPECT_EQ(static_cast<int>(LanguageType::KOREAN), 8);
  EXPECT_EQ(static_cast<int>(LanguageType::JAPANESE), 9);
  for (const char* other : {"zh_CN", "fr", "ru", "sw", "it", "es"}) {
    int n = static_cast<int>(Device::languageFromLocale(other));
    EXPECT_TRUE(n != 0 && n != 1 && n != 8 && n != 9) << other;
  }
}

TEST(DeviceTest, ReadsTheEnvironmentUnlessOverridden) {
  const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  // The optional tells an unset variable from one set to an empty string, so that each can be
  // restored as it was.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* n : names) {
    const char* v = std::getenv(n);
    saved.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
    ::unsetenv(n);
  }
  ::setenv("LANG", "ko_KR.UTF-8", 1);
  EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::KOREAN);
  ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
  EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::JAPANESE);
  // The code is the locale without its encoding, in lower case and with a hyphen.
  EXPECT_EQ(Device::getCurrentLanguageCode(), "ja-jp");
  ::setenv("LANGUAGE", "zh_TW:en", 1);
  // LANG, LC_ALL and LANGUAGE were set in rising order of precedence, so each step has to beat the
  // one before. LANGUAGE may hold a list, of which the first entry, zh_TW, decides.
  EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::CHINESE);
  Device::setLanguageOverride(LanguageType::FRENCH);
  EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::FRENCH);
  Device::setLanguageOverride(std::nullopt);
  ::setenv("LC_ALL", "C", 1);  // the C library ignores LANGUAGE under "C"
  EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::ENGLISH);

  for (const auto& [n, v] : saved) {
    if (v)
      ::setenv(n.c_str(), v->c_str(), 1);
    else
      ::unsetenv(n.c_str());
  }
}

class UrlOpenerTest : public ::testing::Test {
 protected:
  // The fixture keeps its own shared pointer, so a test can read what the backend received.
  void SetUp() override { UrlOpener::setBackend(recorder); }
  void TearDown() override { UrlOpener::setBackend(nullptr); }
  std::shared_ptr<RecordingUrlOpener> recorder = std::make_shared<RecordingUrlOpener>();
};

TEST_F(UrlOpenerTest, OpensOnlyWebAndStoreLinks) {
  // The scheme is matched without regard to case, yet the URL is passed on unchanged. Only the
  // store's details link is accepted and rewritten as a web address; its search link is not. A web
  // URL also needs a host, and a line break inside it is refused.
  struct Row {
    const char* url;
    const char* opened;  // nullptr: refused
  } rows[] = {
      {"https://example.com/app?id=1", "https://example.com/app?id=1"},
      {"http://example.com/", "http://example.com/"},
      {"HTTPS://EXAMPLE.COM", "HTTPS://EXAMPLE.COM"},
      {"market://details?id=jp.zarn.kambri", "https://play.google.com/store/apps/details?id=jp.zarn.kambri"},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"intent://scan/#Intent;end", nullptr},
      {"/usr/bin/xterm", nullptr},
      {"--help", nullptr},
      {"", nullptr},
      {"https:", nullptr},
      {"https://", nullptr},
      {"market://search?q=x", nullptr},
      {"https://example.com/\nsecond-line", nullptr},
  };
  for (const auto& row : rows) {
    // One recorder serves all rows; without this, a refused row would still show the previous
    // row's URL.
    recorder->clear();
    bool ok = UrlOpener::openUrl(row.url);
    if (row.opened) {
      EXPECT_TRUE(ok) << row.url;
      EXPECT_EQ(recorder->urls(), std::vector<std::string>{row.opened}) << row.url;
    } else {
      EXPECT_FALSE(ok) << row.url;
      EXPECT_TRUE(recorder->urls().empty()) << row.url;
    }
  }
}

TEST(SpawnUrlOpenerTest, ShellMetacharactersReachTheOpenerAsOneArgument) {
  TempDir dir;
  const std::string script = dir / "opener.sh";
  const std::string out = dir / "args";
  {
    std::ofstream s(script);
    // The script writes the argument count and then the first argument to a side file, and renames
    // it at the end. The rename makes the result appear at once and complete, so the wait below
    // cannot pick up half of it.
    s << "#!/bin/sh\n"
         "printf '%s\\n' \"$#\" > '"
      << out
      << ".part'\n"
         "printf '%s' \"$1\" >> '"
      << out
      << ".part'\n"
         "mv '"
      << out << ".part' '" << out << "'\n";
  }
  ::chmod(script.c_str(), 0755);

  // Holds a command substitution, backticks, a pipe, a redirect, quotes and spaces. If a shell
  // read this text, the argument would be split or altered, or one of the two pwned files would
  // appear.
  const std::string url = "https://example.com/a?b=1&c=$(touch " + dir.path() +
                          "pwned);rm -rf x `id` | cat > " + dir.path() + "pwned2 'q\" *";
  UrlOpener::setBackend(std::make_shared<SpawnUrlOpener>(script));
  ASSERT_TRUE(UrlOpener::openUrl(url));
  UrlOpener::setBackend(nullptr);

  // Wait for the child; generous, it normally takes milliseconds.
  for (int i = 0; i < 500 && !std::ifstream(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  ASSERT_TRUE(in) << "the opener never ran";
  std::string count, arg;
  std::getline(in, count);
  // Reads the rest unchanged, spaces included. The script prints the argument without a final
  // newline, so the text can be compared directly with the URL.
  arg.assign(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(std::ifstream(dir / "pwned"));
  EXPECT_FALSE(std::ifstream(dir / "pwned2"));
}

TEST(SpawnUrlOpenerTest, AMissingOpenerIsAFailure) {
  SpawnUrlOpener opener("/nonexistent/kambri-opener");
  // Calls the backend directly, so the false comes from failing to start the program and not from
  // the URL filter.
  EXPECT_FALSE(opener.open("https://example.com/"));
}

}  // namespace
}  // namespace engine
