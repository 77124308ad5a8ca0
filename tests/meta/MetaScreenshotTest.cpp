// Each home window and the cloud save screen drawn offscreen over the home
// background and kept as build/<flavour>/meta/<window>.png for a look; the
// settings and language windows in Japanese, the login bonus in Korean. The
// checks are coarse: the window's cream face, its brown text ink and the
// colours of its main pictures, over the dimmed background.

#include <gtest/gtest.h>

#include <string>

#include "MetaFixture.h"
#include "ScreenshotFixture.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/platform/Bitmap.h"
#include "engine/scene/Director.h"
#include "home/CloudSave.h"
#include "home/Collection.h"
#include "home/LoginBonus.h"
#include "home/MailBox.h"
#include "home/SelectLanguage.h"
#include "home/Setting.h"
#include "home/Shop.h"
#include "ui/Header.h"

namespace {

using engine::Director;
using shottest::Rgb;

constexpr Rgb kFace{255, 250, 240};  // a window's cream face
constexpr Rgb kText{94, 75, 63};     // dark text
constexpr Rgb kWhite{255, 255, 255};

// Each test fills a fresh store, runs a scene, opens one window on it and hands the picture to the
// checks. The rectangles use the scene's own coordinates, with y counted upwards from the bottom:
// the privacy link placed at y 518 is looked for between 470 and 535.
class MetaScreenshotTest : public shottest::ScreenshotTest {
 protected:
  MetaScreenshotTest() : ScreenshotTest("meta") {}

  void SetUp() override {
    // A fatal assertion leaves just the function it stands in, so each step is wrapped here.
    // Without the wrapper a failed step would let the next one run on a half-built fixture.
    ASSERT_NO_FATAL_FAILURE(ScreenshotTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(openView("meta"));
    loadEverySheet();
  }

  // The home background with a status header, running.
  metatest::FakeHome* home(const savetest::Rows& rows) {
    // The store comes first because loading the tables picks the locale from the stored language:
    // with "_languageType" at 9 the Japanese texts are loaded. In the other order the window would
    // be drawn in the previous language.
    playingStore(rows);
    TranslateManager::getInstance()->load();
    metatest::FakeHome* scene = metatest::FakeHome::create();
    // A missing background picture is skipped and the scene still runs, so the check that suffers
    // is the one on colours, not the set-up.
    if (auto* bg = engine::Sprite::create("images/bg_0000.png")) {
      bg->setPosition(354.5f, 768);
      scene->addChild(bg);
    }
    auto* header = new Header();
    EXPECT_TRUE(header->init());
    header->autorelease();
    scene->addChild(header, Header::kTag, Header::kTag);
    header->showLife();
    header->showCoin(true);
    header->showStar(false);
    Director::getInstance()->runWithScene(scene);
    return scene;
  }
};

TEST_F(MetaScreenshotTest, CollectionCostumeTab) {
  metatest::FakeHome* scene = home({{"_star", "12"}, {"_openRabit_1", "1"}, {"_openRabit_2", "1"}});
  Collection* window = Collection::open(scene, 0);
  // The tab is built by a direct call instead of a tap, so the picture does not depend on where
  // the tab buttons sit.
  window->createWindow(3);
  engine::Bitmap shot = shoot("collection_costumes", 1.5);
  // The pixel rectangles assume one pixel per scene unit, 709 being twice the centre x of 354.5.
  // At another scale they would cover the wrong places, so the test stops here.
  ASSERT_EQ(shot.width, 709);
  // The box is 310 by 32, about 9900 pixels, so 200 of them are roughly two percent: enough to
  // prove that text is there, not which text.
  EXPECT_GT(count(shot, 200, 598, 510, 630, kText), 200) << "the costume's name";
  EXPECT_GT(count(shot, 0, 260, 709, 380, {255, 255, 255}, 60), 1000) << "the striped band with the list";
}

TEST_F(MetaScreenshotTest, CollectionRivalTab) {
  metatest::FakeHome* scene = home({{"_clearLevel", "40"}});
  Collection* window = Collection::open(scene, 0);
  window->createSubWindow(2);
  engine::Bitmap shot = shoot("collection_rivals", 1.5);
  EXPECT_GT(count(shot, 150, 598, 560, 640, kText), 200) << "the rival's name";
}

TEST_F(MetaScreenshotTest, MailBox) {
  metatest::FakeHome* scene = home({{"_mailNum", "3"}, {"_lifeNum", "2"}, {"_lastLifeTime", "1700000000"}});
  MailBox::open(scene);
  engine::Bitmap shot = shoot("mailbox");
  EXPECT_TRUE(looks(shot, 354, 900, kFace)) << "the window's face";
  EXPECT_GT(count(shot, 80, 690, 280, 770, kText), 200) << "the first row's text";
}

TEST_F(MetaScreenshotTest, LoginBonusInKorean) {
  // The stored bonus date lies long before the day of the run, so the two cannot coincide and the
  // picture does not depend on the calendar.
  metatest::FakeHome* scene =
      home({{"_languageType", "8"}, {"_loginBonusDay", "2"}, {"_loginBonusDate", "20000101"}});
  LoginBonus::open(scene);
  engine::Bitmap shot = shoot("login_bonus_ko");
  EXPECT_TRUE(looks(shot, 100, 700, kFace)) << "the window's face";
  EXPECT_GT(count(shot, 200, 690, 510, 725, kText), 200) << "the Korean heading";
}

TEST_F(MetaScreenshotTest, SettingsInJapanese) {
  // Japanese is needed for the second link, since the legal notice is offered in that language,
  // and level 40 is past the 29 at which the piggy-bank button joins the others.
  metatest::FakeHome* scene = home({{"_languageType", "9"}, {"_clearLevel", "40"}});
  Setting::open(scene);
  engine::Bitmap shot = shoot("settings_ja");
  EXPECT_TRUE(looks(shot, 100, 1000, kFace)) << "the window's face";
  EXPECT_GT(count(shot, 150, 470, 560, 535, kText), 200) << "the two links";
}

TEST_F(MetaScreenshotTest, LanguageWindowInJapanese) {
  metatest::FakeHome* scene = home({{"_languageType", "9"}});
  Setting* settings = Setting::open(scene);
  auto* window = SelectLanguage::create();
  settings->addChild(window, Setting::kWindowTag, Setting::kWindowTag);
  window->showWindow();
  engine::Bitmap shot = shoot("language_ja");
  // The rows start at y 888 and step down by 100, so the fourth is at 588, inside this band.
  EXPECT_GT(count(shot, 200, 570, 510, 610, kText), 100) << "한국어 at the bottom";
}

TEST_F(MetaScreenshotTest, PiggyBank) {
  // 9000 is above the 7000 needed to open the bank and below the full 12000, so the gauge stands
  // at 75 percent.
  metatest::FakeHome* scene = home({{"_pigCoin", "9000"}});
  Shop::open(scene);
  engine::Bitmap shot = shoot("piggy_bank");
  EXPECT_TRUE(looks(shot, 120, 420, kFace)) << "the window's face";
}

TEST_F(MetaScreenshotTest, CloudSaveScreen) {
  // The cloud screen is a scene of its own, so home() is not used and the store and the tables are
  // prepared here in the same order.
  playingStore({});
  TranslateManager::getInstance()->load();
  DataManager::getInstance()->setCloudSaveTime(1'690'000'000);
  Director::getInstance()->runWithScene(CloudSave::scene());
  engine::Bitmap shot = shoot("cloud_save", 10.5);
  EXPECT_TRUE(looks(shot, 20, 20, {26, 26, 26}, 4)) << "the dark screen";
  EXPECT_GT(count(shot, 150, 1150, 560, 1190, kWhite, 40), 200) << "the title";
}

}  // namespace
