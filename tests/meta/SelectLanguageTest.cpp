// The language window on the settings window: the current language marked,
// and a choice that rebuilds the home scene with the new language's texts.

#include <gtest/gtest.h>

#include <string>

#include "MetaFixture.h"
#include "core/DataManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/MenuItem.h"
#include "home/Main.h"
#include "home/SelectLanguage.h"
#include "home/Setting.h"

namespace metatest {
namespace {

using engine::Node;

// The tests reach the language window the way a player does, through the button on the settings
// window, and find its entries by node name, which is the language's own name and therefore the
// same in each locale.
class SelectLanguageTest : public MetaTest {
 protected:
  // Returns null, with a failure recorded, when the window did not open, so callers assert on the
  // result before using it. The settle before the tap lets the settings window finish popping in.
  // The optional out parameter receives the settings window beneath.
  SelectLanguage* openLanguages(Setting** settings = nullptr) {
    Setting* window = Setting::open(home_);
    settle();
    auto* bt = window->getChildLayer()->getChildByTag(Setting::kButtonTag + Setting::Language);
    driver_->tap(bt);
    settle();
    if (settings) *settings = window;
    auto* languages = window->getChildByTag<SelectLanguage*>(Setting::kWindowTag);
    EXPECT_NE(languages, nullptr);
    return languages;
  }
  engine::MenuItemSprite* entry(SelectLanguage* window, const char* name) const {
    return findAs<engine::MenuItemSprite>(name, window);
  }
  // The text of `key` in the table of `locale`, read from the file.
  static std::string tableText(const std::string& locale, const std::string& key) {
    // The file is read directly, not through TranslateManager, so a manager that kept the old
    // table cannot agree with itself.
    engine::ValueMap table =
        engine::FileUtils::getInstance().getValueMapFromFile("plists/strings_" + locale + ".plist");
    auto it = table.find(key);
    // A missing key gives a text that no label shows, so the comparison fails and names the key.
    return it == table.end() ? "<missing " + key + ">" : it->second.asString();
  }
};

TEST_F(SelectLanguageTest, TheCurrentLanguageIsMarkedAndCannotBeChosenAgain) {
  struct Case {
    int language;
    const char* current;
  };
  for (const Case& c : {Case{0, "English"}, Case{1, "繁體中文"}, Case{9, "日本語"}, Case{8, "한국어"}}) {
    SCOPED_TRACE(c.current);
    startWith({{"_languageType", std::to_string(c.language)}});
    SelectLanguage* window = openLanguages();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(uitest::labelTexts(window->getChildLayer())[0], "Language");
    // The entries are expected from top to bottom in the order of kEntries: 888 for the first, 788
    // for the second and so on.
    float y = 768 + 120;
    for (const auto& e : SelectLanguage::kEntries) {
      SCOPED_TRACE(e.name);
      engine::MenuItemSprite* item = entry(window, e.name);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->getPosition(), engine::Vec2(354.5f, y));
      y -= 100;
      const bool current = std::string(e.name) == c.current;
      EXPECT_EQ(item->isEnabled(), !current);
      EXPECT_TRUE(
          shows(item->getNormalImage(), current ? "main_language_bg_1.png" : "main_language_bg_0.png"));
      EXPECT_EQ(uitest::labelTexts(item), std::vector<std::string>{e.name}) << "never translated";
    }
    // A choice replaces the running scene, so finding home_ still running proves that the tap on
    // the disabled entry was ignored.
    driver_->tap(entry(window, c.current));
    settle();
    EXPECT_EQ(driver_->runningScene(), home_) << "the marked entry does not react";
    // The language window is a child of the settings window and goes with it, which leaves home_
    // empty for the next language.
    home_->removeChildByTag(Setting::kTag);
    driver_->tick();
  }
}

TEST_F(SelectLanguageTest, ChoosingALanguageRebuildsTheHomeInIt) {
  struct Case {
    const char* name;
    int language;
    const char* locale;
  };
  for (const Case& c : {Case{"한국어", 8, "ko"}, Case{"日本語", 9, "ja"}, Case{"繁體中文", 1, "zh-tw"},
                        Case{"English", 0, "en"}}) {
    SCOPED_TRACE(c.locale);
    // The starting language has to differ from the chosen one, because the current entry is
    // disabled: English starts from 9, the others from 0.
    startWith({{"_languageType", c.language == 0 ? "9" : "0"}});
    home_ = FakeHome::create();
    driver_->director()->replaceScene(home_);
    driver_->tick(2);
    SelectLanguage* window = openLanguages();
    ASSERT_NE(window, nullptr);
    driver_->tap(entry(window, c.name));
    driver_->tick(2);
    EXPECT_EQ(store_->getLanguageType(), c.language);
    // The file keeps the starting value: after choosing 한국어 the store says 8 while the file still
    // says 0.
    EXPECT_NE(fileMap()["_languageType"], std::to_string(c.language)) << "memory only, until a save";
    auto* newHome = dynamic_cast<Main*>(driver_->runningScene());
    ASSERT_NE(newHome, nullptr);
    EXPECT_EQ(newHome->getChildByTag(Setting::kTag), nullptr)
        << "the settings window went with the old scene";
    EXPECT_EQ(TranslateManager::getInstance()->getLocale(), c.locale);

    // Every text of a window opened now comes from the new table.
    Setting* settings = Setting::open(newHome);
    for (int b = 0; b < 6; ++b) {
      Node* bt = settings->getChildLayer()->getChildByTag(Setting::kButtonTag + b);
      // Button 3, the piggy bank, is absent below clear level 29, so a gap in the tags is not an
      // error here.
      if (!bt) continue;
      EXPECT_EQ(uitest::labelTexts(bt).back(), tableText(c.locale, "setting_" + std::to_string(b)));
    }
    EXPECT_EQ(uitest::labelTexts(settings->getChildLayer())[0], tableText(c.locale, "setting"));
  }
}

TEST_F(SelectLanguageTest, ClosingWithoutAChoiceChangesNothing) {
  startWith({{"_languageType", "9"}});
  Setting* settings = nullptr;
  SelectLanguage* window = openLanguages(&settings);
  ASSERT_NE(window, nullptr);
  window->close(true);
  settle();
  EXPECT_EQ(store_->getLanguageType(), 9);
  EXPECT_EQ(driver_->runningScene(), home_);
  // Comparing pointers shows that the same settings window is still there, not one that was
  // rebuilt.
  EXPECT_EQ(home_->getChildByTag(Setting::kTag), settings);
  EXPECT_TRUE(settings->getCloseOkFlg());
  EXPECT_EQ(settings->getChildByTag(Setting::kWindowTag), nullptr);
}

}  // namespace
}  // namespace metatest
