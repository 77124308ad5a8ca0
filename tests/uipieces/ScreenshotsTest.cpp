// Each shared window drawn offscreen over a plain test screen and kept as
// build/<flavour>/uipieces/<window>.png for a look. The checks sample the
// window's own pixels: its frame and face, its buttons, the colours of its
// pictures and the ink of its texts, over the dim backdrop. The test screen
// shows none of these colours, so a part that is not drawn fails its check.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScreenshotFixture.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "engine/platform/Bitmap.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "ui/Error.h"
#include "ui/Header.h"
#include "ui/Help.h"
#include "ui/Modal.h"

namespace {

using engine::Director;
using shottest::Rgb;

// Colours of the window art as drawn (design points map to pixels one to one).
constexpr Rgb kFace{255, 250, 240};        // a window's cream face
constexpr Rgb kFrame{200, 154, 90};        // its tan border
constexpr Rgb kClose{224, 103, 88};        // the red close button
constexpr Rgb kGreenButton{121, 188, 88};  // the green button
constexpr Rgb kText{94, 75, 63};           // dark text
constexpr Rgb kHeart{242, 117, 139};       // the header's heart
constexpr Rgb kCoin{230, 160, 30};         // the coin
constexpr Rgb kStar{255, 231, 137};        // the header's star
// The header row, 150 below the top of the screen.
constexpr int kHeaderY = 1536 - 150;

class ScreenshotTest : public shottest::ScreenshotTest {
 protected:
  ScreenshotTest() : shottest::ScreenshotTest("uipieces") {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(shottest::ScreenshotTest::SetUp());
    // The counters' sparkles are particles: a fixed seed keeps them off the
    // pixels the checks read, run after run.
    seedRandom(20261229);
    playingStore({{"_coin", "12500"},
                  {"_star", "37"},
                  {"_lifeNum", "2"},
                  {"_lastLifeTime", std::to_string(now_ - 421)},
                  {"_helpFlg_0", "1"},
                  {"_helpFlg_1", "1"},
                  {"_helpFlg_4", "1"},
                  {"_helpFlg_7", "1"}});
    TranslateManager::getInstance()->load();
    ASSERT_NO_FATAL_FAILURE(openView("uipieces"));
    size_t frames = 0;
    for (const char* sheet : {"spsheets/main0", "spsheets/main1", "spsheets/main2", "spsheets/main3"})
      frames +=
          engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(sheet) + ".plist");
    ASSERT_GT(frames, 100u);
    scene_ = engine::Scene::create();
    // A busy screen beneath, so the dim backdrop shows.
    scene_->addChild(engine::LayerColor::create(engine::Color4B(120, 200, 150, 255)));
    for (int i = 0; i < 6; ++i) {
      auto* stripe = engine::LayerColor::create(engine::Color4B(250, 230, 120, 255), 709, 80);
      stripe->setPosition(0, 100 + i * 240.0f);
      scene_->addChild(stripe);
    }
    Director::getInstance()->runWithScene(scene_);
  }

  // The stripe colour dimmed by a black backdrop at 200: about a fifth of it.
  static bool dimmed(const Rgb& c) { return c[0] < 80 && c[1] < 80 && c[2] < 80; }

  Header* header() {
    auto* h = new Header();
    EXPECT_TRUE(h->init());
    h->autorelease();
    scene_->addChild(h, Header::kTag, Header::kTag);
    return h;
  }

  engine::Scene* scene_ = nullptr;
};

TEST_F(ScreenshotTest, ModalWithTitleAndButtons) {
  Modal* m = Modal::create();
  scene_->addChild(m, 8356, 8356);
  m->createWindow(engine::Size(580, 400), true);
  m->setTitle(TranslateManager::getInstance()->getString("do_quit"));
  m->setRButton(TranslateManager::getInstance()->getString("continue"), [] {});
  m->setLButton(TranslateManager::getInstance()->getString("quit"), [] {});
  engine::Bitmap shot = shoot("modal");
  ASSERT_EQ(shot.width, 709);
  EXPECT_TRUE(dimmed(px(shot, 30, 100 + 40))) << "the backdrop dims the stripe";
  // The 580 x 400 frame in the middle: x 64.5..644.5, y 568..968.
  EXPECT_TRUE(looks(shot, 354, 775, kFace)) << "the face";
  EXPECT_TRUE(looks(shot, 72, 775, kFrame)) << "the left border";
  EXPECT_TRUE(looks(shot, 594, 905, kClose)) << "the close button at the top right";
  EXPECT_GT(count(shot, 250, 885, 460, 915, kText), 300) << "the title";
  EXPECT_TRUE(looks(shot, 120, 590, {231, 155, 78})) << "the orange left button";
  EXPECT_TRUE(looks(shot, 520, 585, kGreenButton)) << "the green right button";
}

TEST_F(ScreenshotTest, WarningWindow) {
  Error* w = Error::create();
  scene_->addChild(w, Error::kTag, Error::kTag);
  w->showWindow(Error::NetworkWarning);
  engine::Bitmap shot = shoot("error");
  EXPECT_TRUE(dimmed(px(shot, 30, 100 + 40)));
  EXPECT_TRUE(looks(shot, 60, 767, {94, 75, 63})) << "the brown panel across the screen";
  EXPECT_GT(count(shot, 150, 740, 560, 790, {240, 235, 225}), 500) << "the light message on it";
  EXPECT_GT(count(shot, 15, 841, 112, 873, {255, 210, 0}), 200) << "the yellow title above it";
  EXPECT_TRUE(looks(shot, 684, 855, kClose)) << "the close button at its top right";
}

TEST_F(ScreenshotTest, StatusHeaderAndLifeWindow) {
  Header* h = header();
  h->showLife();
  h->showCoin(true);
  h->showStar(false);
  h->showLifeWindow();
  engine::Bitmap shot = shoot("life_window");
  EXPECT_TRUE(dimmed(px(shot, 30, 100 + 40)));
  EXPECT_TRUE(looks(shot, 45, kHeaderY, kHeart)) << "the header stays above the backdrop";
  EXPECT_TRUE(looks(shot, 600, 735, kFace)) << "the window's face";
  EXPECT_TRUE(looks(shot, 594, 855, kClose)) << "its close button";
  EXPECT_TRUE(looks(shot, 260, 975, {255, 240, 244})) << "the pink picture plate";
  EXPECT_GT(count(shot, 200, 815, 510, 1005, {240, 98, 124}), 1500) << "the hearts on it";
  EXPECT_TRUE(looks(shot, 200, 735, {154, 116, 88})) << "the brown time panel";
  EXPECT_TRUE(looks(shot, 260, 395, kGreenButton)) << "the refill button";
}

TEST_F(ScreenshotTest, StatusHeaderAlone) {
  Header* h = header();
  h->showLife();
  h->showCoin(true);
  h->showStar(true);
  engine::Bitmap shot = shoot("header", 0.5);
  // Each counter: its icon at the left end, its plate, and its number drawn on the plate.
  EXPECT_TRUE(looks(shot, 45, kHeaderY, kHeart)) << "the heart of the lives";
  EXPECT_TRUE(looks(shot, 308, kHeaderY, kCoin)) << "the coin";
  EXPECT_TRUE(looks(shot, 552, kHeaderY, kStar)) << "the star";
  EXPECT_GT(count(shot, 340, kHeaderY - 16, 470, kHeaderY + 14, kFace), 1200) << "the coin plate";
  EXPECT_GT(count(shot, 105, kHeaderY - 21, 205, kHeaderY + 9, kText), 300)
      << "the countdown to the next life";
  EXPECT_GT(count(shot, 360, kHeaderY - 21, 465, kHeaderY + 9, kText), 300) << "the coins";
  // The star's number still shines through the flash that ends on it.
  EXPECT_GT(count(shot, 640, kHeaderY - 21, 690, kHeaderY + 9, {144, 129, 105}), 100) << "the stars";
}

TEST_F(ScreenshotTest, ItemShop) {
  Header* h = header();
  h->showCoin(true);
  h->showItemShop(6);
  engine::Bitmap shot = shoot("item_shop");
  EXPECT_TRUE(dimmed(px(shot, 30, 100 + 40)));
  EXPECT_TRUE(looks(shot, 308, kHeaderY, kCoin)) << "the coin counter stays above the backdrop";
  // The 580 x 620 window 100 below the middle: x 64.5..644.5, y 358..978.
  EXPECT_TRUE(looks(shot, 354, 867, kFace)) << "the face";
  EXPECT_TRUE(looks(shot, 72, 635, kFrame)) << "the left border";
  EXPECT_TRUE(looks(shot, 594, 915, kClose)) << "the close button";
  // The rainbow ball's segments in its box.
  const Rgb segments[] = {{248, 61, 4}, {114, 202, 238}, {109, 190, 29}, {217, 180, 227}};
  for (const Rgb& c : segments)
    EXPECT_GT(count(shot, 253, 670, 347, 765, c), 200)
        << "the item's picture, " << c[0] << "," << c[1] << "," << c[2];
  EXPECT_TRUE(looks(shot, 260, 385, kGreenButton)) << "the buy button";
}

TEST_F(ScreenshotTest, HelpPage) {
  Help* page = Help::create();
  scene_->addChild(page, Help::kTag, Help::kTag);
  page->createWindow(7);
  engine::Bitmap shot = shoot("help_page");
  EXPECT_TRUE(dimmed(px(shot, 30, 100 + 40)));
  EXPECT_TRUE(looks(shot, 354, 485, kFace)) << "the face";
  // The page's picture: a row of pieces of every colour.
  const struct {
    int x;
    Rgb colour;
  } pieces[] = {{213, {242, 157, 23}},
                {270, {248, 69, 14}},
                {326, {114, 192, 37}},
                {382, {112, 196, 230}},
                {438, {174, 94, 195}}};
  for (const auto& piece : pieces)
    EXPECT_TRUE(looks(shot, piece.x, 995, piece.colour)) << "a piece of the picture";
  EXPECT_TRUE(looks(shot, 300, 355, kGreenButton)) << "the OK button";
}

TEST_F(ScreenshotTest, HelpList) {
  Help* list = Help::create();
  scene_->addChild(list, Help::kTag, Help::kTag);
  list->showList();
  engine::Bitmap shot = shoot("help_list");
  EXPECT_TRUE(dimmed(px(shot, 30, 100 + 40)));
  EXPECT_TRUE(looks(shot, 354, 1015, kFace)) << "the face";
  EXPECT_TRUE(looks(shot, 88, 767, kFrame)) << "the left border";
  EXPECT_TRUE(looks(shot, 578, 1095, kClose)) << "the close button";
  EXPECT_GT(count(shot, 265, 940, 445, 970, kText), 250) << "the first page's title";
}

}  // namespace
