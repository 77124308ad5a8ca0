// The home scene's house-ad button, review prompt, small windows and share
// window, headless on the virtual clock, with the feed from the local app
// server and links caught by the recording URL opener.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "HttpTestSupport.h"
#include "engine/base/EngineQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Bitmap.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "home/Review.h"
#include "home/ZarnAdImageCache.h"
#include "home/ZarnAdManager.h"
#include "ui/Modal.h"

namespace {

namespace fs = std::filesystem;
using kambri::ScriptedReply;

// Compares texture and rectangle, not frame pointers, so a sprite that holds another frame object
// for the same picture area still matches. A null sprite, a sprite without a frame and a name
// missing from the cache all give false, so an EXPECT_FALSE on this alone would not prove that a
// different picture is shown.
bool showsFrame(engine::Sprite* sprite, const std::string& name) {
  engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
  if (!sprite || !frame || !sprite->getSpriteFrame()) return false;
  engine::SpriteFrame* shown = sprite->getSpriteFrame();
  return shown->getTexture() == frame->getTexture() && shown->getRect().equals(frame->getRect());
}

// Walks depth first, the node before its children, and does not look at visibility, so texts of
// hidden labels are collected too.
void collectTexts(engine::Node* node, std::vector<std::string>& out) {
  if (auto* label = dynamic_cast<engine::Label*>(node)) out.push_back(label->getString());
  for (engine::Node* child : node->getChildren()) collectTexts(child, out);
}
std::vector<std::string> textsUnder(engine::Node* node) {
  std::vector<std::string> out;
  if (node) collectTexts(node, out);
  return out;
}
// Matches a label's whole string; a text that is only part of a longer label is not found.
bool hasText(engine::Node* node, const std::string& text) {
  const std::vector<std::string> texts = textsUnder(node);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Adds to the home fixture a local server for the feed and pictures and an opener that records
// links instead of launching them. The server address, the opener backend and the engine queue are
// process-wide, so whatever SetUp changes TearDown must put back, or the next test inherits it.
class HomeAdsTest : public hometest::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    engine::EngineQueue::shared().clear();
    server_ = kambri::testing::startAppServer();
    engine::setAppServerUrl(server_->baseUrl());
    urls_ = std::make_shared<engine::RecordingUrlOpener>();
    // The replaced backend is kept so that TearDown can reinstall it.
    previousOpener_ = engine::UrlOpener::setBackend(urls_);
  }
  void TearDown() override {
    engine::UrlOpener::setBackend(previousOpener_);
    // The client goes before the queue is cleared, so results it has already queued are dropped
    // too, and before the server stops, so no request is left waiting on it.
    engine::HttpClient::destroyInstance();
    engine::EngineQueue::shared().clear();
    engine::setAppServerUrl("");
    server_->stop();
    HomeTest::TearDown();
  }

  // The feed fetched and its pictures cached, as at a start of the app.
  void fetchFeed(const std::string& body = "") {
    // An empty body scripts nothing, and the server's own fixture feed answers.
    if (!body.empty()) server_->script("/kambri/info.php", ScriptedReply{200, body});
    ZarnAdManager::getInstance()->requestInfo();
    engine::HttpClient& client = engine::HttpClient::getInstance();
    // Finished requests are not enough: their results may still wait in the engine queue, and
    // handling the feed there can start the picture downloads. A timeout fails the test, but
    // ASSERT leaves only this helper, so the caller carries on.
    ASSERT_TRUE(kambri::testing::pumpUntil(
        [&] { return client.pendingCount() == 0 && engine::EngineQueue::shared().pending() == 0; }));
  }

  engine::ui::Button* houseAd(Main* home) const {
    return home->getChildByTag<engine::ui::Button*>(Main::kZarnAdTag);
  }
  // The review prompt, the piggy-bank introduction and the notification window share this tag, so
  // a test that needs a certain one must check the type or the texts.
  Modal* window(Main* home) const { return home->getChildByTag<Modal*>(Main::kWindowTag); }

  std::unique_ptr<kambri::AppServer> server_;
  std::shared_ptr<engine::RecordingUrlOpener> urls_;
  std::shared_ptr<engine::UrlOpenerBackend> previousOpener_;
};

// --- the house-ad button -------------------------------------------------------------

TEST_F(HomeAdsTest, TheButtonShowsACachedPictureAndOpensItsStorePage) {
  fetchFeed();
  engine::RefPtr<Main> home(enterHome());
  engine::ui::Button* button = houseAd(home.get());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getLocalZOrder(), Main::kZarnAdTag);
  // 709 is twice the 354.5 used below as the centre, so the button sits at x 619, 90 in from the
  // right edge.
  EXPECT_EQ(button->getPosition(), engine::Vec2(709 - 90, 100));
  // The chosen ad is the first of the list as the entry reshuffled it.
  const ZarnAd chosen = ZarnAdManager::getInstance()->getNotInstallZarnAds().front();
  EXPECT_EQ(button->getContentSize(), engine::Size(160, 160)) << "the fixture pictures' size";

  driver_->tap(button);
  ASSERT_EQ(urls_->urls().size(), 1u);
  // The recorder holds the converted desktop link, so the expected value takes the ad's market
  // link through the same conversion.
  EXPECT_EQ(urls_->urls()[0], engine::UrlOpener::desktopUrlFor(chosen.androidurl));
  EXPECT_EQ(starts("se/click.mp3"), 1);
  // The first tap disables the button for a second: at 0.5 s the second tap is swallowed, at 0.5 +
  // 0.6 = 1.1 s the button is live again and the third tap opens the second link.
  EXPECT_FALSE(button->isEnabled());
  driver_->advance(0.5);
  driver_->tap(button);
  EXPECT_EQ(urls_->urls().size(), 1u) << "a second tap within 1 s does nothing";
  driver_->advance(0.6);
  EXPECT_TRUE(button->isEnabled());
  driver_->tap(button);
  EXPECT_EQ(urls_->urls().size(), 2u);
}

TEST_F(HomeAdsTest, NoButtonWithoutACachedPictureOrBeforeTheTutorialEnds) {
  struct Case {
    const char* name;
    savetest::Rows rows;
    std::string feed;     // "" the fixture feed
    bool picturesServed;  // else every picture answers 404
  };
  // Each row breaks one condition and leaves the rest as they are, so a button that appears points
  // to the check that let it through.
  const Case cases[] = {
      {"tutorial not finished", {{"_tutorialState", "5"}}, "", true},
      {"no picture cached", {}, "", false},
      {"an empty feed", {}, "{}", true},
      {"an ad without a picture",
       {},
       R"({"zarnad": [{"urlschemes": "jp.zarn.noimage",
                                        "androidurl": "market://details?id=jp.zarn.noimage"}]})",
       true},
      {"a picture URL that gets no file",
       {},
       R"({"zarnad": [{"urlschemes": "a", "imageurl1": "{{base}}/kambri/images/data.sqlite"}]})",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cached pictures outlive a case on disk; without this a picture from the previous row could
    // bring up a button in the next.
    fs::remove_all(ZarnAdImageCache::folder());
    server_->clearScripts();
    // The pattern covers only the pictures, so the feed itself still arrives and its ads are known
    // but have no file.
    if (!c.picturesServed) server_->script("/kambri/images/*", ScriptedReply{404, "no"});
    fetchFeed(c.feed);
    playing(c.rows);
    // Entering reshuffles the ads, so one visit could miss a wrongly accepted ad that was not
    // first; five visits give it more chances.
    for (int visit = 0; visit < 5; ++visit) {
      engine::RefPtr<Main> home(enterHome());
      EXPECT_EQ(houseAd(home.get()), nullptr);
    }
  }
}

TEST_F(HomeAdsTest, OnlyAStoreLinkIsOpened) {
  for (const std::string link :
       {"javascript:alert(1)", "file:///etc/passwd", "http://example.com/x", "$(rm -rf ~)"}) {
    SCOPED_TRACE(link);
    urls_->clear();
    // The link is pasted into the JSON unescaped, so a link added to the list must not contain a
    // quote or a backslash.
    fetchFeed(R"({"zarnad": [{"urlschemes": "jp.zarn.x", "androidurl": ")" + link +
              R"(", "imageurl1": "{{base}}/kambri/images/ad_carrotrun.png"}]})");
    engine::RefPtr<Main> home(enterHome());
    // The button must be there even for a refused link: the address plays no part in choosing the
    // ad and is judged at the tap.
    ASSERT_NE(houseAd(home.get()), nullptr);
    driver_->advance(0.5);
    // Drops the sounds recorded so far, including those of earlier links, so the count below is of
    // this tap alone.
    audio_->clearCalls();
    driver_->tap(houseAd(home.get()));
    EXPECT_TRUE(urls_->urls().empty());
    EXPECT_EQ(starts("se/click.mp3"), 1) << "the tap itself still clicks";
  }
}

// --- the review prompt ---------------------------------------------------------------

TEST_F(HomeAdsTest, TheReviewPromptComesOnceAtClearLevelTwentyThree) {
  playing({{"_clearLevel", "22"}, {"_reviewFlg", "0"}});
  {
    engine::RefPtr<Main> home(enterHome());
    at(3);
    // Casts to Review rather than testing for null, as some other window may be up at this level
    // without failing the test.
    EXPECT_EQ(dynamic_cast<Review*>(window(home.get())), nullptr);
  }
  playing({{"_clearLevel", "23"}, {"_reviewFlg", "0"}});
  {
    engine::RefPtr<Main> home(enterHome());
    // 1.9 and 2.1 bracket the prompt's delay of 2 s after the entry.
    at(1.9);
    EXPECT_EQ(window(home.get()), nullptr);
    at(2.1);
    auto* review = dynamic_cast<Review*>(window(home.get()));
    ASSERT_NE(review, nullptr);
    // The flag is stored when the prompt appears, not when a rating is given, so closing it
    // unrated also uses up the one showing.
    EXPECT_EQ(store_->getReviewFlg(), 1);
    EXPECT_EQ(review->getRating(), 0);
    driver_->tap(engine::Vec2(30, 250));  // outside: closes unrated
    EXPECT_FALSE(review->getCloseOkFlg());
  }
  // No new save is set up here: the flag left by the visit above is what keeps the prompt away.
  engine::RefPtr<Main> again(enterHome());
  at(3);
  EXPECT_EQ(window(again.get()), nullptr) << "never again";
}

TEST_F(HomeAdsTest, TheStarsDecideBetweenAThankYouAndTheStorePage) {
  // The index counts from 0 and the rating from 1: index 2 is three stars and gets the thank-you,
  // index 3 is four stars and leads to the store page.
  for (int tapped = 0; tapped < 5; ++tapped) {
    SCOPED_TRACE(tapped + 1);
    urls_->clear();
    playing({{"_clearLevel", "30"}, {"_reviewFlg", "0"}, {"_startPigFlg", "1"}});
    engine::RefPtr<Main> home(enterHome());
    at(2.5);
    auto* review = dynamic_cast<Review*>(window(home.get()));
    ASSERT_NE(review, nullptr);
    engine::Layer* layer = review->getChildLayer();
    auto* text = layer->getChildByName<engine::Label*>("text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), TranslateManager::getInstance()->getString("review_txt_0"));
    for (int i = 0; i < 5; ++i) {
      auto* menu = layer->getChildByName<engine::Menu*>("btn_" + std::to_string(i));
      ASSERT_NE(menu, nullptr);
      // The stars stand 100 apart around the centre: x runs from 154.5 for i = 0 to 554.5 for i =
      // 4, at y 518.
      EXPECT_EQ(menu->getChildren().front()->getPosition(), engine::Vec2(354.5f - 200 + 100 * i, 768 - 250));
    }
    driver_->tap(layer->getChildByName("btn_" + std::to_string(tapped))->getChildren().front());
    EXPECT_EQ(review->getRating(), tapped + 1);
    // Stars up to and including the tapped one light up: a tap on index 2 lights 0, 1 and 2 and
    // leaves 3 and 4 dark.
    for (int i = 0; i < 5; ++i) {
      auto* star = layer->getChildByName<engine::Sprite*>("star_" + std::to_string(i));
      EXPECT_TRUE(showsFrame(star, i <= tapped ? "main_review_star_1.png" : "main_review_star_0.png")) << i;
      EXPECT_EQ(layer->getChildByName("btn_" + std::to_string(i)), nullptr) << "the rating is final";
    }
    // A later tap where a star was changes nothing.
    driver_->tap(engine::Vec2(354.5f + 200, 768 - 250));
    EXPECT_EQ(review->getRating(), tapped + 1);
    if (tapped < 3) {
      EXPECT_EQ(text->getString(), TranslateManager::getInstance()->getString("review_txt_1"));
      driver_->advance(3);
      EXPECT_TRUE(urls_->urls().empty());
      EXPECT_TRUE(review->getCloseOkFlg()) << "open until the player closes it";
    } else {
      // 0.9 s and then 1.1 s bracket the one-second wait before the store page opens; the window
      // closes along with it.
      driver_->advance(0.9);
      EXPECT_TRUE(urls_->urls().empty());
      driver_->advance(0.2);
      ASSERT_EQ(urls_->urls().size(), 1u);
      EXPECT_EQ(urls_->urls()[0], engine::UrlOpener::desktopUrlFor("market://details?id=jp.zarn.kambri"));
      EXPECT_FALSE(review->getCloseOkFlg());
      driver_->advance(2);
      EXPECT_EQ(urls_->urls().size(), 1u) << "once";
    }
  }
}

TEST_F(HomeAdsTest, AStorePageDueAfterTheWindowWentIsNotOpened) {
  playing({{"_clearLevel", "30"}, {"_reviewFlg", "0"}, {"_startPigFlg", "1"}});
  engine::RefPtr<Main> home(enterHome());
  at(2.5);
  auto* review = dynamic_cast<Review*>(window(home.get()));
  ASSERT_NE(review, nullptr);
  driver_->tap(review->getChildLayer()->getChildByName("btn_4")->getChildren().front());
  driver_->advance(0.5);
  // Half a second after the tap the store page is still due. Removing the window must cancel it,
  // and the raw pointer must not be used after this.
  review->removeFromParent();
  driver_->advance(2);
  EXPECT_TRUE(urls_->urls().empty());
}

// --- piggy-bank introduction and notification window ---------------------------------

TEST_F(HomeAdsTest, ThePiggyBankIntroductionTurnsItsRays) {
  engine::RefPtr<Main> home(enterHome());
  home->startPigWindow();
  Modal* intro = window(home.get());
  ASSERT_NE(intro, nullptr);
  engine::Layer* layer = intro->getChildLayer();
  EXPECT_TRUE(hasText(layer, TranslateManager::getInstance()->getString("pig_chance")));
  EXPECT_TRUE(hasText(layer, TranslateManager::getInstance()->getString("pig_chance_txt")));
  engine::Sprite* rays = nullptr;
  // The rays are found by their picture. A child that is no sprite casts to null, for which
  // showsFrame is false, so the static_cast is reached only for sprites.
  for (engine::Node* child : layer->getChildren())
    if (showsFrame(dynamic_cast<engine::Sprite*>(child), "piggy_bg.png"))
      rays = static_cast<engine::Sprite*>(child);
  ASSERT_NE(rays, nullptr);
  EXPECT_EQ(rays->getPosition(), engine::Vec2(354.5f, 768 + 50));
  const float before = rays->getRotation();
  driver_->advance(1.5);
  // 1.5 s at 60 degrees a second is 90. Adding 360 before the remainder covers an angle that
  // wrapped: from 300 to 30 the difference is -270, which becomes 90.
  EXPECT_NEAR(std::fmod(rays->getRotation() - before + 360, 360), 90, 2) << "60 degrees a second";
  EXPECT_EQ(layer->getChildByName("rbutton"), nullptr) << "it only informs";
  driver_->tap(engine::Vec2(30, 250));
  EXPECT_FALSE(intro->getCloseOkFlg());
}

TEST_F(HomeAdsTest, TheNotificationWindowOnlyBeforeTheThirdStage) {
  struct Case {
    int cleared;
    bool shown;
  };
  // 2 and 3 are the two sides of the limit; 0 and 40 are the far ends.
  for (const Case& c : {Case{0, true}, Case{2, true}, Case{3, false}, Case{40, false}}) {
    SCOPED_TRACE(c.cleared);
    playing({{"_clearLevel", std::to_string(c.cleared)}, {"_iosNotification", "0"}});
    engine::RefPtr<Main> home(enterHome());
    home->showNotificationConfirmWindow();
    Modal* notice = window(home.get());
    EXPECT_EQ(notice != nullptr, c.shown);
    // When the window is withheld the flag must stay 0, so a refused showing is not counted as
    // one.
    EXPECT_EQ(store_->getIosNotification(), c.shown ? 1 : 0) << "set as soon as it shows";
    if (!notice) continue;
    EXPECT_TRUE(hasText(notice->getChildLayer(), TranslateManager::getInstance()->getString("push_confirm")));
    engine::Node* ok = notice->getChildLayer()->getChildByName("rbutton");
    ASSERT_NE(ok, nullptr);
    EXPECT_NEAR(ok->getPositionX(), 354.5f, 0.01f) << "centred";
    driver_->advance(0.5);
    driver_->tap(ok);
    EXPECT_FALSE(notice->getCloseOkFlg());
  }
}

// --- the share window ------------------------------------------------------------------

class ShareWindowTest : public HomeAdsTest {
 protected:
  // A picture file of `w` x `h` pixels in the writable folder.
  std::string picture(int w, int h, const std::string& name = "shot.png") {
    engine::Bitmap bitmap(w, h);
    // Every fourth byte is the alpha and is set to 255, the others to 90, which gives an opaque,
    // even grey.
    for (size_t i = 0; i < bitmap.pixels.size(); ++i) bitmap.pixels[i] = (i % 4 == 3) ? 255 : 90;
    const std::string path = engine::FileUtils::getInstance().getWritablePath() + name;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(bitmap.save(path));
    return path;
  }
  // Takes the first sprite among the layer's direct children, so it relies on the picture being
  // added before any other sprite.
  engine::Sprite* shownPicture(Modal* share) {
    for (engine::Node* child : share->getChildLayer()->getChildren())
      if (auto* s = dynamic_cast<engine::Sprite*>(child)) return s;
    return nullptr;
  }
};

TEST_F(ShareWindowTest, APictureIsShownAtATallFractionOfTheScreen) {
  engine::RefPtr<Main> home(enterHome());
  home->screenShotShareWindow(picture(1536, 2048));
  auto* share = home->getChildByTag<Modal*>(Main::kShareTag);
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->getLocalZOrder(), Main::kShareTag);
  engine::Sprite* shown = shownPicture(share);
  ASSERT_NE(shown, nullptr);
  // 2048 x 0.3 = 614.4, which is two fifths of 1536, twice the centre height of 768. The width
  // follows the same scale, 1536 x 0.3 = 460.8, and the window adds 80 each way: 540.8 x 694.4.
  EXPECT_NEAR(shown->getScale(), 0.3f, 1e-5);
  EXPECT_EQ(shown->getPosition(), engine::Vec2(354.5f, 768));
  engine::Node* win = share->getChildLayer()->getChildByName("win");
  ASSERT_NE(win, nullptr);
  EXPECT_NEAR(win->getContentSize().width, 1536 * 0.3f + 80, 0.01f);
  EXPECT_NEAR(win->getContentSize().height, 614.4f + 80, 0.01f);
  // Read before any time has passed, so it says nothing about the opacity later on.
  EXPECT_EQ(win->getOpacity(), 0);
  EXPECT_EQ(starts("se/camera.mp3"), 1);

  // Another capture while it is open: the sound, but no second window.
  driver_->advance(0.5);
  home->screenShotShareWindow(picture(10, 10, "other.png"));
  EXPECT_EQ(starts("se/camera.mp3"), 2);
  EXPECT_EQ(driver_->findAllByTag(Main::kShareTag).size(), 1u);
  // The same sprite is still there, so the second capture did not replace the first one's picture
  // either.
  EXPECT_EQ(shownPicture(share), shown);
}

TEST_F(ShareWindowTest, TheNextCaptureUnderTheSameNameIsShownAfresh) {
  engine::RefPtr<Main> home(enterHome());
  const std::string path = picture(100, 200);
  home->screenShotShareWindow(path);
  auto* first = home->getChildByTag<Modal*>(Main::kShareTag);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(shownPicture(first)->getContentSize(), engine::Size(100, 200));
  first->close(true);
  driver_->advance(0.5);
  // The first window has to be gone, since an open one keeps a second from appearing.
  ASSERT_EQ(home->getChildByTag(Main::kShareTag), nullptr);
  // Overwrites the file behind `path`. A picture cached under that path would still measure 100 x
  // 200, which the size check at the end would catch.
  picture(300, 400);  // the same file name
  home->screenShotShareWindow(path);
  auto* second = home->getChildByTag<Modal*>(Main::kShareTag);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(shownPicture(second)->getContentSize(), engine::Size(300, 400));
}

TEST_F(ShareWindowTest, ACaptureThatCannotBeReadShowsNothing) {
  engine::RefPtr<Main> home(enterHome());
  const std::string dir = engine::FileUtils::getInstance().getWritablePath();
  // Both streams are temporaries, closed at the end of their statement, so the files are complete
  // on disk before they are read.
  std::ofstream(dir + "garbage.png") << "not a picture";
  std::ofstream(dir + "empty.png");
  for (const std::string& path :
       {dir + "garbage.png", dir + "empty.png", dir + "missing.png", std::string()}) {
    SCOPED_TRACE(path);
    home->screenShotShareWindow(path);
    EXPECT_EQ(home->getChildByTag(Main::kShareTag), nullptr);
    // The count is not reset between paths, so it stays 0 only if none of them has played the
    // sound: the picture must load before the camera is heard.
    EXPECT_EQ(starts("se/camera.mp3"), 0);
  }
}

TEST_F(ShareWindowTest, AFailedCaptureShowsNothing) {
  // Headless, the null renderer cannot capture: it reports failure.
  engine::RefPtr<Main> home(enterHome());
  home->screenShot();
  // Leaves time for a result that arrives after the call before checking that nothing came of it.
  driver_->advance(0.5);
  EXPECT_EQ(home->getChildByTag(Main::kShareTag), nullptr);
  EXPECT_EQ(starts("se/camera.mp3"), 0);
}

}  // namespace
