// Localisation: which string file is read, lookups and the locale code.

#include "SaveStoreFixture.h"
#include "core/TranslateManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Label.h"

using namespace savetest;

namespace {

// Each test writes small string tables into the scratch asset folder and reads them back through
// the TranslateManager singleton, so the expected texts come from SetUp. The stored language
// decides which table load() reads, so a test that cares about the language makes its store first
// and calls translate() afterwards.
class TranslateTest : public SaveStoreTest {
 protected:
  void writeStrings(const std::string& locale, const std::string& entries) {
    // The entries go into the plist as they are, without escaping, so a caller has to pass
    // well-formed key and value elements. The locale becomes part of the file name: "zh-tw" gives
    // plists/strings_zh-tw.plist.
    writeAsset("plists/strings_" + locale + ".plist",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries +
                   "</dict></plist>\n");
  }
  void SetUp() override {
    SaveStoreTest::SetUp();
    // The table holds a backslash followed by n under two_lines, a true line break under
    // real_newline and an integer element under number. Of the player titles only 0 and 13 have a
    // text, so a lookup of another title shows its key and with it the chosen index.
    writeStrings("en",
                 "<key>hello</key><string>Hello</string>"
                 "<key>two_lines</key><string>one\\ntwo</string>"
                 "<key>real_newline</key><string>one\ntwo</string>"
                 "<key>number</key><integer>42</integer>"
                 "<key>player_title_0</key><string>Rookie</string>"
                 "<key>player_title_13</key><string>Legend</string>");
    writeStrings("ja", "<key>hello</key><string>こんにちは</string>");
    writeStrings("ko", "<key>hello</key><string>안녕하세요</string>");
    writeStrings("zh-tw", "<key>hello</key><string>你好</string>");
  }
  // Loads on each call, so the table matches the language stored at that moment and not one left
  // by an earlier load.
  TranslateManager* translate() {
    TranslateManager* t = TranslateManager::getInstance();
    t->load();
    return t;
  }
};

TEST_F(TranslateTest, TheStoredLanguagePicksTheStringFile) {
  // The values 0, 1, 8 and 9 lead to tables of their own. The others, 2, 20 and the negative -1,
  // must fall back to English.
  const std::tuple<int, const char*, const char*> cases[] = {
      {0, "en", "Hello"}, {1, "zh-tw", "你好"}, {8, "ko", "안녕하세요"}, {9, "ja", "こんにちは"},
      {2, "en", "Hello"}, {20, "en", "Hello"},  {-1, "en", "Hello"},
  };
  for (const auto& [language, locale, hello] : cases) {
    storeWith({{"_languageType", std::to_string(language)}});
    TranslateManager* t = translate();
    EXPECT_EQ(t->getLocale(), locale) << language;
    EXPECT_EQ(t->getString("hello"), hello) << language;
  }
}

TEST_F(TranslateTest, TheLocaleFollowsTheStoreAtOnceButTheTableOnlyAtLoad) {
  DataManager* store = storeWith({{"_languageType", "0"}});
  TranslateManager* t = translate();
  store->setLanguageType(engine::LanguageType::JAPANESE);
  EXPECT_EQ(t->getLocale(), "ja");
  // getLocale() reads the store at each call while getString() answers from the table of the last
  // load. Between the two loads the manager therefore reports "ja" and still says "Hello".
  EXPECT_EQ(t->getString("hello"), "Hello");
  t->load();
  EXPECT_EQ(t->getString("hello"), "こんにちは");
}

TEST_F(TranslateTest, LookupsTurnBackslashNIntoNewlinesAndShowMissingKeys) {
  TranslateManager* t = translate();
  // The value in the file has two characters here, a backslash and an n, and the lookup returns a
  // single newline. The next key shows that a newline already in the file passes unchanged.
  EXPECT_EQ(t->getString("two_lines"), "one\ntwo");
  EXPECT_EQ(t->getString("real_newline"), "one\ntwo");
  EXPECT_EQ(t->getString("number"), "42");
  EXPECT_EQ(t->getString("no_such_key"), "no_such_key");
  // A missing key comes back exactly as given, with its space and its %d, so a format mark in a
  // key is not filled in by the lookup.
  EXPECT_EQ(t->getString("Continue_Title %d"), "Continue_Title %d");
  EXPECT_EQ(t->getFontName(), "");

  // Without a string file every lookup shows its key.
  fs::remove(assets_.path() + "plists/strings_en.plist");
  // "hello" was in the table of the first load. A load that finds no file must drop the old
  // entries, or this lookup would still give "Hello".
  t->load();
  EXPECT_EQ(t->getString("hello"), "hello");
}

TEST_F(TranslateTest, LabelsUseTheSystemFontOrTheGivenFontFileAndTheGivenColour) {
  // The number font comes with the game's resources.
  auto& files = engine::FileUtils::getInstance();
  files.resetSearchPaths();
  auto paths = files.getSearchPaths();
  // The scratch folder goes in front of the default paths, so strings_en.plist is still the test's
  // own while the font is found further down the list.
  paths.insert(paths.begin(), assets_.path());
  files.setSearchPaths(paths);
  engine::AutoreleasePool pool;
  TranslateManager* t = translate();
  const engine::Color3B dark(94, 75, 63);
  const engine::Color3B light(255, 250, 240);

  engine::Label* text = t->getTLabel("hello", 30, dark, t->getFontName());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), "Hello");
  // getFontName() is empty, and an empty font name selects the system font, which the label
  // reports as an empty font file.
  EXPECT_EQ(text->getFontFile(), "");
  EXPECT_EQ(text->getColor(), dark);
  EXPECT_EQ(text->getFontSize(), 30);
  EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
  EXPECT_EQ(text->getVerticalAlignment(), engine::TextVAlignment::TOP);
  EXPECT_EQ(text->getDimensions().width, 0);

  const std::string numberFont = "fonts/logotypejp_mp_b_1.1.ttf";
  engine::Label* digits = t->getLabel("12,345", 24, light, numberFont);
  ASSERT_NE(digits, nullptr);
  EXPECT_EQ(digits->getString(), "12,345");  // shown as passed, never looked up
  // Only the end of the path is compared, because the label may report the font with the folder
  // where the search found it.
  EXPECT_TRUE(digits->getFontFile().ends_with(numberFont)) << digits->getFontFile();
  EXPECT_EQ(digits->getColor(), light);
  EXPECT_EQ(t->getTLabel("no_such_key", 20, dark, "")->getString(), "no_such_key");
}

TEST_F(TranslateTest, TitleThresholdsAndSkillFormula) {
  TranslateManager* t = translate();
  const std::pair<int, const char*> titles[] = {
      {0, "Rookie"}, {25, "Rookie"}, {26, "player_title_1"}, {5000, "player_title_12"}, {5001, "Legend"}};
  for (const auto& [level, title] : titles) EXPECT_EQ(t->getLvTitle(level), title) << level;
  EXPECT_EQ(t->getTrophieTitles().size(), 12u);
  // These titles are not in the test's table, so the key comes back and shows which index was
  // asked for; 11 is the last of the 12.
  EXPECT_EQ(t->getTrophieTitles()[11], "trophie_title_11");
  EXPECT_EQ(t->getDailyMissionTitles().size(), 6u);
  EXPECT_EQ(t->getDailyMissionDetails()[5], "daily_mission_detail_5");
  EXPECT_EQ(t->getMissionDetail(3), "mission_3");
  EXPECT_EQ(t->getPosition(0), engine::Vec2(0, 0));
  EXPECT_EQ(t->getPosition(-1), engine::Vec2(0, 0));
  EXPECT_EQ(t->getActiveSkillName(0), "");
  EXPECT_EQ(t->getActiveSkillUnit(-1), "");

  // Each row is type, level and expected percent. Type 0 gives 100 at level 0 and 300 at level 3,
  // while type 2 gives 15 at level 1. Types 6 and -1 lie outside the known ones and give 0,
  // whatever the rows pass as level.
  const std::tuple<int, int, int> skills[] = {{0, 0, 100}, {0, 3, 300}, {1, 0, 100}, {3, 2, 120}, {2, 1, 15},
                                              {5, 4, 21},  {4, 2, 70},  {6, 3, 0},   {-1, 5, 0}};
  for (const auto& [type, level, percent] : skills)
    EXPECT_EQ(TranslateManager::getActiveSkillUpPercent(type, level), percent) << type << "/" << level;
}

TEST_F(TranslateTest, AFontFileThatCannotBeOpenedFallsBackToTheSystemFont) {
  engine::AutoreleasePool pool;
  engine::Label* label =
      translate()->getLabel("12,345", 30, engine::Color3B(94, 75, 63), "fonts/no_such_font.ttf");
  // A font that cannot be opened still yields a usable label: text, size and colour are kept and
  // only the font file is empty.
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "12,345");
  EXPECT_EQ(label->getFontFile(), "");
  EXPECT_EQ(label->getFontSize(), 30);
  EXPECT_EQ(label->getColor(), engine::Color3B(94, 75, 63));
}

}  // namespace
