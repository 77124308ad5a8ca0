// The settings window over a stand-in home scene: its buttons, the three
// switches persisted and acting, the piggy-bank confirmation, the links,
// rating, and the way to the cloud save screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MetaFixture.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/WebView.h"
#include "home/CloudSave.h"
#include "home/SelectLanguage.h"
#include "home/Setting.h"

namespace metatest {
namespace {

using engine::Node;
using engine::UserDefault;

// Taps go through the headless driver, and their effects are read from four places: the marks on
// the buttons, the defaults file, the calls recorded by the silent audio, and the links kept by a
// recording opener that is new for each test.
class SettingTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    opener_ = std::make_shared<engine::RecordingUrlOpener>();
    engine::UrlOpener::setBackend(opener_);
  }
  void TearDown() override {
    // The opener is a global setting, so the recorder is taken out again before the shared fixture
    // goes down and does not stay installed for later tests.
    engine::UrlOpener::setBackend(nullptr);
    MetaTest::TearDown();
  }

  Setting* openSettings() {
    Setting* window = Setting::open(home_);
    // An ASSERT cannot be used in a function that returns a value, so a null window is recorded as
    // a failure and still handed back.
    EXPECT_NE(window, nullptr);
    settle();
    return window;
  }
  // Gives null when the window has no button for this index, which the tests use to tell whether
  // the piggy bank is offered.
  static engine::ui::Button* button(Setting* window, int b) {
    return window->getChildLayer()->getChildByTag<engine::ui::Button*>(Setting::kButtonTag + b);
  }
  // A missing button also reads as "no mark", so a false result alone does not prove that the
  // switch exists.
  static bool offMark(Setting* window, int b) {
    engine::ui::Button* bt = button(window, b);
    return bt && bt->getChildByName(Setting::kOffMarkName);
  }
  void tapButton(Setting* window, int b) {
    engine::ui::Button* bt = button(window, b);
    // This ends tapButton, not the test that called it; the caller goes on with its next check.
    ASSERT_NE(bt, nullptr) << b;
    driver_->tap(bt);
    settle(0.1);
  }
  // The app started again: the defaults read back from their file.
  static int storedSwitch(const char* key) {
    // Dropping the instance throws away whatever was not flushed, so a 0 read afterwards must have
    // come from the file. A 1 is weaker evidence, being also the default for an absent key; it
    // tells something after a 0 was stored. References to the old instance are invalid from here
    // on.
    UserDefault::destroyInstance();
    return UserDefault::getInstance().getIntegerForKey(key, 1);
  }
  Modal* childWindow(Setting* window) const { return window->getChildByTag<Modal*>(Setting::kWindowTag); }

  std::shared_ptr<engine::RecordingUrlOpener> opener_;
};

TEST_F(SettingTest, ThePiggyBankButtonComesWithClearLevelTwentyNine) {
  // The two levels on either side of the limit: 28 gives five buttons, 29 gives six.
  for (int level : {28, 29}) {
    SCOPED_TRACE(level);
    startWith({{"_clearLevel", std::to_string(level)}});
    Setting* window = openSettings();
    EXPECT_EQ(window->getLocalZOrder(), Setting::kTag);
    int count = 0;
    for (int b = 0; b < 6; ++b) {
      engine::ui::Button* bt = button(window, b);
      if (!bt) continue;
      ++count;
      // Three columns and two rows, 180 apart: button 0 is at (174.5, 838), button 5 at (534.5,
      // 658). The place depends on the index alone, so without button 3 its spot stays empty and
      // the others do not move up.
      EXPECT_EQ(bt->getPosition(), engine::Vec2(354.5f - 180 + 180 * (b % 3), 768 + 70 - 180 * (b / 3))) << b;
      EXPECT_TRUE(buttonShows(bt, "setting_" + std::to_string(b) + ".png"));
      EXPECT_EQ(uitest::labelTexts(bt).back(), tr("setting_" + std::to_string(b)));
      EXPECT_FALSE(offMark(window, b)) << "every switch starts on";
    }
    EXPECT_EQ(count, level >= 29 ? 6 : 5);
    EXPECT_EQ(button(window, 3) != nullptr, level >= 29);
    EXPECT_EQ(uitest::labelTexts(window->getChildLayer())[0], tr("setting"));
    window->removeFromParent();
    driver_->tick();
  }
}

TEST_F(SettingTest, MusicStopsAtOnceStaysOffAfterARestartAndStartsAgain) {
  startWith({});
  // Music has to be playing before the switch is tapped, or there would be nothing to stop.
  AudioManager::getInstance()->playBGM("bgm/main.mp3", true);
  Setting* window = openSettings();
  // Forgets the calls made while the music and the window started, so the counts below belong to
  // the tap.
  audio_->clearCalls();
  tapButton(window, Setting::Music);
  EXPECT_EQ(audio_->callsOf("stop").size(), 1u) << "the music stops at once";
  EXPECT_TRUE(offMark(window, Setting::Music));
  EXPECT_EQ(storedSwitch("keybgm"), 0) << "flushed: still off after a restart";

  // Music asked for while off is only remembered.
  audio_->clearCalls();
  AudioManager::getInstance()->playBGM("bgm/puzzle.mp3", true);
  EXPECT_TRUE(audio_->callsOf("start").empty());

  tapButton(window, Setting::Music);
  EXPECT_FALSE(offMark(window, Setting::Music));
  EXPECT_EQ(storedSwitch("keybgm"), 1);
  // The size is asserted because the next lines index into the list. The music comes first, and it
  // is the puzzle track asked for while the switch was off, not the main one that was stopped.
  ASSERT_EQ(audio_->callsOf("start").size(), 2u) << "the current music, and the click";
  EXPECT_EQ(audio_->callsOf("start")[0].path, "bgm/puzzle.mp3");
  EXPECT_TRUE(audio_->callsOf("start")[0].loop);
}

TEST_F(SettingTest, SoundEffectsSwitchedOffAreSilentAndSwitchedOnClick) {
  startWith({});
  Setting* window = openSettings();
  audio_->clearCalls();
  tapButton(window, Setting::Sound);
  EXPECT_TRUE(offMark(window, Setting::Sound));
  // The click depends on the state after the tap, not before it: going from on to off gives none,
  // going from off to on gives one.
  EXPECT_EQ(starts("se/click.mp3"), 0) << "switching off is silent";
  EXPECT_EQ(storedSwitch("keyse"), 0);

  tapButton(window, Setting::Sound);
  EXPECT_FALSE(offMark(window, Setting::Sound));
  // The calls were not cleared between the two taps, so this total of one also confirms that the
  // first tap was silent.
  EXPECT_EQ(starts("se/click.mp3"), 1) << "switching on clicks";
  EXPECT_EQ(storedSwitch("keyse"), 1);

  // A stored value other than 0 or 1 reads as on for the tap and turns off.
  UserDefault::getInstance().setIntegerForKey("keyse", 7);
  tapButton(window, Setting::Sound);
  EXPECT_EQ(storedSwitch("keyse"), 0);
}

TEST_F(SettingTest, ThePiggyBankIsSwitchedOffOnlyAfterConfirmation) {
  // Level 40 is past the limit of 29; without it there would be no button to tap.
  startWith({{"_clearLevel", "40"}});
  Setting* window = openSettings();
  tapButton(window, Setting::PiggyBank);
  Modal* confirm = childWindow(window);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(uitest::labelTexts(confirm->getChildLayer()).front(), tr("setting_pig_text"));
  // The key has not been written yet, so the 1 is the default; a switch turned off too early would
  // show up as 0.
  EXPECT_EQ(storedSwitch("keypig"), 1) << "nothing changes before the answer";

  // "no": nothing changes.
  Node* no = nullptr;
  // The "no" button is recognised as the one not named "rbutton". With several such buttons the
  // last would be taken.
  for (Node* child : confirm->getChildLayer()->getChildren())
    if (auto* b = dynamic_cast<engine::ui::Button*>(child); b && b->getName() != "rbutton") no = b;
  ASSERT_NE(no, nullptr);
  driver_->tap(no);
  settle();
  EXPECT_EQ(childWindow(window), nullptr);
  EXPECT_EQ(storedSwitch("keypig"), 1);
  EXPECT_EQ(home_->count("showPigBtn"), 0);

  // "yes": off, the mark shown, the home's piggy-bank button rebuilt.
  tapButton(window, Setting::PiggyBank);
  confirm = childWindow(window);
  ASSERT_NE(confirm, nullptr);
  driver_->tap(confirm->getChildLayer()->getChildByName("rbutton"));
  settle();
  EXPECT_EQ(storedSwitch("keypig"), 0);
  EXPECT_TRUE(offMark(window, Setting::PiggyBank));
  // The count runs on through the whole test: 0 after "no", 1 after "yes", 2 once the bank is
  // switched on again. A cancelled question must not rebuild the home's button.
  EXPECT_EQ(home_->count("showPigBtn"), 1);
  EXPECT_EQ(childWindow(window), nullptr);

  // Off: on again at once, without a question.
  tapButton(window, Setting::PiggyBank);
  EXPECT_EQ(childWindow(window), nullptr);
  EXPECT_EQ(storedSwitch("keypig"), 1);
  EXPECT_FALSE(offMark(window, Setting::PiggyBank));
  EXPECT_EQ(home_->count("showPigBtn"), 2);
}

TEST_F(SettingTest, TheLegalNoticeIsForJapanesePlayersAndThePrivacyPolicyForEveryone) {
  struct Case {
    int language;
    bool legal;
  };
  // Of these four languages 9 alone brings the legal link, while the privacy link is required in
  // each.
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{8, false}, Case{9, true}}) {
    SCOPED_TRACE(c.language);
    startWith({{"_languageType", std::to_string(c.language)}});
    Setting* window = openSettings();
    auto* legal = window->getChildLayer()->getChildByTag<engine::ui::Button*>(Setting::kLegalTag);
    EXPECT_EQ(legal != nullptr, c.legal);
    auto* privacy = window->getChildLayer()->getChildByName<engine::ui::Button*>(Setting::kPrivacyName);
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->getTitleText(), "Privacy Policy");
    EXPECT_EQ(privacy->getPosition(), engine::Vec2(354.5f, 768 - 250));

    driver_->tap(privacy);
    settle();
    // This page hangs on the scene, so childWindow(), which searches the settings window, would
    // not find it. The legal notice below is the opposite case.
    auto* page = home_->getChildByTag<Modal*>(Setting::kPrivacyTag);
    ASSERT_NE(page, nullptr) << "the privacy page sits on the home scene";
    auto* view = page->getChildByName<engine::ui::WebView*>("webview");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContentSize(), engine::Size(500, 600));
    // Closing takes a moment; settling lets the page go before the next link is tapped.
    page->close(true);
    settle();

    if (legal) {
      EXPECT_EQ(legal->getTitleText(), "特定商取引法に関して");
      driver_->tap(legal);
      settle();
      Modal* terms = childWindow(window);
      ASSERT_NE(terms, nullptr) << "the legal notice sits on the settings window";
      EXPECT_NE(terms->getChildByName("webview"), nullptr);
      terms->close(true);
      settle();
    }
    // The next round opens another settings window on the same home scene, so this one has to
    // leave first.
    window->removeFromParent();
    driver_->tick();
  }
}

TEST_F(SettingTest, RatingStopsTheReviewPromptAndOpensTheStorePage) {
  startWith({});
  Setting* window = openSettings();
  tapButton(window, Setting::Rate);
  EXPECT_EQ(store_->getReviewFlg(), 1);
  // The recorder starts empty in each test, so one entry means that the tap opened exactly one
  // link. Its address is checked for the app's identifier alone, which leaves the rest of the link
  // free to change.
  ASSERT_EQ(opener_->urls().size(), 1u);
  EXPECT_NE(opener_->urls()[0].find("jp.zarn.kambri"), std::string::npos);
}

TEST_F(SettingTest, TheLanguageButtonOpensTheLanguageWindowOnTheSettings) {
  startWith({});
  Setting* window = openSettings();
  tapButton(window, Setting::Language);
  // The piggy-bank question and the legal notice use the same tag, so the type is checked and not
  // just the presence of a window.
  EXPECT_NE(dynamic_cast<SelectLanguage*>(childWindow(window)), nullptr);
}

TEST_F(SettingTest, TheCloudButtonReplacesTheHomeSceneByTheCloudSaveScreen) {
  startWith({});
  Setting* window = openSettings();
  tapButton(window, Setting::Cloud);
  // The scene change is carried out by the ticks; afterwards home_ is no longer the running scene.
  driver_->tick(2);
  EXPECT_NE(dynamic_cast<CloudSave*>(driver_->runningScene()), nullptr);
}

TEST_F(SettingTest, TheVersionSitsInTheCornerOfTheScreen) {
  startWith({});
  Setting* window = openSettings();
  auto* version = window->getChildLayer()->getChildByTag<engine::Label*>(Setting::kVersionTag);
  ASSERT_NE(version, nullptr);
  // No Java activity here: both numbers are empty.
  EXPECT_EQ(version->getString(), "Ver.--p");
  // Anchored at its lower right corner, the label ends at x 699 and grows to the left, so a longer
  // version text stays on the screen.
  EXPECT_EQ(version->getAnchorPoint(), engine::Vec2(1, 0));
  EXPECT_EQ(version->getPosition(), engine::Vec2(709 - 10, 10));
}

}  // namespace
}  // namespace metatest
