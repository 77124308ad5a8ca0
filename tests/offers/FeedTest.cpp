// The house-advertisement feed and its picture cache against the local app
// server: what a reply of any shape leaves in the manager, where pictures
// go on disk and which of them count as cached.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "HttpTestSupport.h"
#include "SaveStoreFixture.h"
#include "engine/base/EngineQueue.h"
#include "engine/base/LogCapture.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Bitmap.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "home/ZarnAdImageCache.h"
#include "home/ZarnAdManager.h"

namespace {

namespace fs = std::filesystem;
using kambri::ScriptedReply;

// Reads the file unchanged, in binary. A file that cannot be opened gives an empty string and no
// error, so a mistyped fixture name shows up as an empty body.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string fixture(const std::string& name) {
  return readText(std::string(KAMBRI_APPSERVER_FIXTURES) + "/" + name);
}

// Keeps the order of the ads, so a comparison also checks the order in which the manager holds
// them.
std::vector<std::string> schemes(const std::vector<ZarnAd>& ads) {
  std::vector<std::string> out;
  for (const ZarnAd& ad : ads) out.push_back(ad.urlschemes);
  return out;
}

// Every file below `dir`, relative to it.
std::set<std::string> filesUnder(const std::string& dir) {
  // Directories are left out and just regular files are listed. The folder must exist, since the
  // iterator throws otherwise.
  std::set<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) out.insert(fs::relative(entry.path(), dir).string());
  return out;
}

// Runs the real manager against a local server. A test scripts a reply, calls runFeed() and then
// looks at the manager's lists, the files on disk and the server's request counts.
class FeedTest : public savetest::SaveStoreTest {
 protected:
  void SetUp() override {
    savetest::SaveStoreTest::SetUp();
    // The queue is shared by the whole process, so tasks left by an earlier test would otherwise
    // run during this one's first pump.
    engine::EngineQueue::shared().clear();
    server_ = kambri::testing::startAppServer();
    engine::setAppServerUrl(server_->baseUrl());
    store_ = playingStore();
    manager_ = ZarnAdManager::getInstance();
  }
  // The client goes first so that it sends nothing more, then the queue is emptied of replies it
  // has already handed over, and the server stops after both.
  void TearDown() override {
    engine::HttpClient::destroyInstance();
    engine::EngineQueue::shared().clear();
    engine::setAppServerUrl("");
    server_->stop();
    savetest::SaveStoreTest::TearDown();
  }

  // Sends the feed request and waits until it and every picture request it
  // led to have been answered.
  void runFeed() {
    manager_->requestInfo();
    settle();
  }
  // The script stays in force for later calls of runFeed() in the same test, until clearScripts().
  // A body may contain {{base}}, which the server replaces with its own address, known only at run
  // time.
  void runFeed(const std::string& body) {
    server_->script("/kambri/info.php", ScriptedReply{200, body});
    runFeed();
  }
  void settle(std::chrono::seconds limit = std::chrono::seconds(30)) {
    engine::HttpClient& client = engine::HttpClient::getInstance();
    // A request that has ended may still have its reply in the queue, and handling the feed's
    // reply sends the picture requests, so neither count alone shows that the work is over. A
    // timeout leaves just this helper, not the test.
    ASSERT_TRUE(kambri::testing::pumpUntil(
        [&] { return client.pendingCount() == 0 && engine::EngineQueue::shared().pending() == 0; }, limit));
  }

  std::string base() const { return server_->baseUrl(); }
  std::string image(const std::string& name) const { return base() + "/kambri/images/" + name; }
  // Counts what reached the server, so a picture taken from the disk cache adds nothing.
  int imageRequests(const std::string& name) const { return server_->requestCount("/kambri/images/" + name); }

  std::unique_ptr<kambri::AppServer> server_;
  DataManager* store_ = nullptr;
  ZarnAdManager* manager_ = nullptr;
};

// --- the request -----------------------------------------------------------------------

TEST_F(FeedTest, TheRequestCarriesTheStartCountAndRaisesIt) {
  // The query holds the count from before the raise: the first start sends "0" and stores 1, the
  // second sends "1".
  runFeed();
  EXPECT_EQ(server_->lastQuery("/kambri/info.php"), "0");
  EXPECT_EQ(store_->getStartNum(), 1);
  runFeed();
  EXPECT_EQ(server_->lastQuery("/kambri/info.php"), "1");
  EXPECT_EQ(engine::HttpClient::getInstance().getTimeoutForConnect(), ZarnAdManager::kConnectTimeoutSeconds);
  EXPECT_EQ(engine::HttpClient::getInstance().getTimeoutForRequest(), ZarnAdManager::kRequestTimeoutSeconds);
}

// --- replies ---------------------------------------------------------------------------

TEST_F(FeedTest, TheFixtureFeedListsItsAdsTextsAndPopup) {
  runFeed();
  // The ads stand in the feed's own order here, because nothing has called checkZarnAd() yet,
  // which reorders them.
  EXPECT_EQ(schemes(manager_->getAllZarnAd()),
            (std::vector<std::string>{"jp.zarn.sheepfarm", "jp.zarn.carrotrun", "jp.zarn.moonpuzzle"}));
  EXPECT_EQ(manager_->getTweets().size(), 2u);
  const ZarnAd first = manager_->getAllZarnAd().front();
  EXPECT_EQ(first.androidurl, "market://details?id=jp.zarn.sheepfarm");
  EXPECT_EQ(first.iosurl, "https://apps.apple.com/app/id0000000001");
  EXPECT_EQ(first.imageUrls, std::vector<std::string>{image("ad_sheepfarm.png")});
  ASSERT_EQ(first.imagePaths.size(), 1u);
  const ZarnPopup popup = manager_->getZarnPopupImage();
  EXPECT_TRUE(popup.hasPopup);
  EXPECT_EQ(popup.version, 3);
  EXPECT_EQ(popup.imageurl, image("popup_01.png"));
  EXPECT_EQ(popup.imagePath, ZarnAdImageCache::localPathFor(popup.imageurl));
  EXPECT_FALSE(manager_->checkZarnPopupImage());
}

TEST_F(FeedTest, RepliesThatAreNotAFeedLeaveTheListsEmpty) {
  struct Case {
    const char* name;
    ScriptedReply reply;
    // Whether the log must hold the failure line. Replies that fail as a transfer (status 503, a
    // dropped connection, too many bytes) write it; a 200 whose body is no usable feed does not.
    bool failureLine;
  };
  // Valid JSON 16 bytes over the limit: 13 characters before the run of x and 3 after it. Nothing
  // but its size can have it refused.
  std::string tooLarge = "{\"tweets\": [\"" + std::string(ZarnAdManager::kMaxFeedBytes, 'x') + "\"]}";
  // A reply gives a status, a body, a delay and a flag that drops the connection. The 503 case
  // carries a good feed, which shows that the status alone is enough to refuse it.
  const Case cases[] = {
      {"empty body", {200, ""}, false},
      {"empty object", {200, "{}"}, false},
      {"an HTML error page", {200, fixture("feeds/not-json.txt")}, false},
      {"top level not an object", {200, fixture("feeds/top-level-array.json")}, false},
      {"cut off", {200, "{\"zarnad\": [{\"urlschemes\": \"a\"}"}, false},
      {"lists of the wrong type", {200, R"({"tweets": "x", "zarnad": {"urlschemes": "a"}})"}, false},
      {"a number beyond a double", {200, R"({"zarnad": [{"urlschemes": "a"}], "n": 1e999})"}, false},
      {"nested deeper than a reader's stack",
       {200, std::string(100000, '[') + std::string(100000, ']')},
       false},
      {"server error", {503, fixture("feed.json")}, true},
      {"dropped in the middle", {200, std::nullopt, 0, true}, true},
      {"larger than a feed may be", {200, tooLarge}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runFeed();  // a good feed first: a bad one must empty the lists again
    ASSERT_FALSE(manager_->getAllZarnAd().empty());
    // Created after the good feed has run, so the lines it holds belong to the bad reply.
    engine::LogCapture log;
    server_->script("/kambri/info.php", c.reply);
    runFeed();
    EXPECT_TRUE(manager_->getAllZarnAd().empty());
    EXPECT_TRUE(manager_->getTweets().empty());
    EXPECT_FALSE(manager_->checkZarnAd());
    EXPECT_EQ(log.contains("http false=============="), c.failureLine);
    // Without this the next round's good feed would get the bad reply again and fail the check
    // that the lists were filled.
    server_->clearScripts();
  }
}

TEST_F(FeedTest, WronglyTypedMembersCountAsMissing) {
  runFeed(fixture("feeds/odd-types.json"));
  EXPECT_EQ(manager_->getTweets(), (std::vector<std::string>{"first", "second"}));
  const std::vector<ZarnAd> ads = manager_->getAllZarnAd();
  ASSERT_EQ(schemes(ads), (std::vector<std::string>{"jp.zarn.noimage", "jp.zarn.sheepfarm",
                                                    "jp.zarn.sheepfarm.lite", "jp.zarn.missingpicture"}));
  // An ad without a usable picture stays in the list with both picture lists empty; it is not
  // dropped.
  EXPECT_TRUE(ads[0].imageUrls.empty());
  EXPECT_TRUE(ads[0].imagePaths.empty());
  EXPECT_EQ(ads[1].iosurl, "") << "false is no string";
  EXPECT_EQ(ads[1].imageUrls, std::vector<std::string>{image("ad_sheepfarm.png")}) << "imageurl2 is not read";
  const ZarnPopup popup = manager_->getZarnPopupImage();
  EXPECT_EQ(popup.version, 3) << "3.9 truncated";
  EXPECT_EQ(popup.urlschemes, "jp.zarn.carrotrun");
}

TEST_F(FeedTest, ThePopupVersionIsClampedToThirtyTwoBits) {
  struct Case {
    const char* version;
    int expected;
  };
  // Fractions are cut towards zero, so -3.9 gives -3. The values one past either end of the range,
  // 2147483648 and -2147483649, stop at INT_MAX and INT_MIN. The order of the cases matters,
  // because the last one relies on the value left by the one before it.
  const Case cases[] = {
      {"3.9", 3},         {"-3.9", -3},        {"2147483647", INT_MAX},  {"2147483648", INT_MAX},
      {"1e300", INT_MAX}, {"-1e300", INT_MIN}, {"-2147483649", INT_MIN}, {"0", 0},
      {"\"12\"", 0},  // a string leaves the value before it: 0 from the case above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // The version is put into the JSON as it stands, so the quotes in the last case make it a JSON
    // string.
    runFeed(std::string("{\"popupimage\": {\"version\": ") + c.version + "}}");
    EXPECT_EQ(manager_->getZarnPopupImage().version, c.expected);
    EXPECT_TRUE(manager_->getZarnPopupImage().hasPopup);
  }
}

TEST_F(FeedTest, NumbersWhereTextsBelongAreTakenAsMissing) {
  runFeed(fixture("feeds/huge-numbers.json"));
  EXPECT_EQ(manager_->getZarnPopupImage().version, INT_MAX);
  const std::vector<ZarnAd> ads = manager_->getAllZarnAd();
  // The entry survives although none of its texts could be read: it counts as one ad with empty
  // members.
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].urlschemes, "");
  EXPECT_EQ(ads[0].androidurl, "");
  EXPECT_TRUE(ads[0].imageUrls.empty());
  EXPECT_TRUE(manager_->checkZarnAd()) << "an ad without a picture waits for nothing";
}

TEST_F(FeedTest, AFeedOfManyAdsKeepsTheFirstOnes) {
  std::string feed = "{\"tweets\": [";
  // The comma goes before each element but the first, since i is 0 there. The 80 texts and 100 ads
  // built here exceed both limits.
  for (size_t i = 0; i < 80; ++i) feed += std::string(i ? "," : "") + "\"t" + std::to_string(i) + "\"";
  feed += "], \"zarnad\": [";
  for (size_t i = 0; i < 100; ++i)
    feed += std::string(i ? "," : "") + "{\"urlschemes\": \"jp.zarn.app" + std::to_string(i) +
            "\", \"imageurl1\": \"{{base}}/kambri/images/ad_" + std::to_string(i) + ".png\"}";
  feed += "]}";
  runFeed(feed);
  const std::vector<ZarnAd> ads = manager_->getAllZarnAd();
  ASSERT_EQ(ads.size(), ZarnAdManager::kMaxAds);
  EXPECT_EQ(ads.back().urlschemes, "jp.zarn.app" + std::to_string(ZarnAdManager::kMaxAds - 1));
  EXPECT_EQ(manager_->getTweets().size(), ZarnAdManager::kMaxTweets);
  // The ads are numbered from 0, so the last one kept is kMaxAds - 1 and the number kMaxAds is the
  // first one cut. Its picture must not be asked for either.
  EXPECT_EQ(imageRequests("ad_" + std::to_string(ZarnAdManager::kMaxAds) + ".png"), 0) << "no request beyond";
}

TEST_F(FeedTest, ASilentServerEndsTheRequestAsAFailure) {
  server_->script("/kambri/info.php", ScriptedReply{200, fixture("feed.json"), 60'000});
  engine::LogCapture log;
  const auto start = std::chrono::steady_clock::now();
  manager_->requestInfo();
  // The pump may run 10 s past the request timeout while the check below allows 5. A request that
  // ends somewhat late is therefore reported by that check, with its time, and not as a pump that
  // ran out.
  settle(std::chrono::seconds(ZarnAdManager::kRequestTimeoutSeconds + 10));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_LT(waited, std::chrono::seconds(ZarnAdManager::kRequestTimeoutSeconds + 5));
  EXPECT_TRUE(log.contains("http false=============="));
  EXPECT_TRUE(manager_->getAllZarnAd().empty());
}

// --- hostile names and URLs --------------------------------------------------------------

TEST_F(FeedTest, NoFeedEntryNamesAFileOfItsOwnChoosing) {
  const std::string writable = engine::FileUtils::getInstance().getWritablePath();
  // Saved first so that the file exists and its bytes can be compared after the feed has been
  // handled.
  store_->save(store_->getSaveData());
  const std::vector<uint8_t> savedFile = fileBytes();
  runFeed(fixture("feeds/hostile.json"));

  // The form of a derived name: "ad_", 32 lower-case hexadecimal digits and one of two extensions.
  // No text from the feed's URL appears in it.
  const std::regex derived(R"(ad_[0-9a-f]{32}\.(png|jpg))");
  const std::vector<ZarnAd> ads = manager_->getAllZarnAd();
  ASSERT_EQ(ads.size(), 15u);
  std::set<std::string> paths;
  for (const ZarnAd& ad : ads) {
    SCOPED_TRACE(ad.imageUrls.front());
    ASSERT_EQ(ad.imagePaths.size(), 1u);
    const std::string& path = ad.imagePaths.front();
    // An empty path marks a URL that was refused. It keeps its place in imagePaths, so the list
    // still matches imageUrls entry by entry.
    if (path.empty()) continue;
    EXPECT_EQ(path.rfind(ZarnAdImageCache::folder(), 0), 0u);
    EXPECT_TRUE(std::regex_match(path.substr(ZarnAdImageCache::folder().size()), derived)) << path;
    paths.insert(path);
  }
  // 15 ads less the 9 refused ones listed below leave 6. The set drops duplicates, so two URLs
  // sharing a file would make it smaller.
  EXPECT_EQ(paths.size(), 6u) << "every fetchable URL its own file";
  EXPECT_EQ(fileBytes(), savedFile) << "the save file is untouched";
  for (const std::string& file : filesUnder(writable))
    EXPECT_TRUE(file == "data.sqlite" || file.rfind(ZarnAdImageCache::kFolderName, 0) == 0) << file;
  // Which URLs were refused before any request.
  for (size_t i : {0u, 4u, 5u, 7u, 8u, 9u, 10u, 11u, 14u})
    EXPECT_TRUE(ads[i].imagePaths.front().empty()) << ads[i].imageUrls.front();
  // The served picture behind a query is cached under its own derived name.
  EXPECT_TRUE(ZarnAdImageCache::keepIfReadable(ads[2].imagePaths.front()));
  EXPECT_TRUE(ads[12].imagePaths.front().ends_with(".png"));
  EXPECT_TRUE(ads[13].imagePaths.front().ends_with(".jpg"));
}

TEST_F(FeedTest, DerivedNamesFollowTheWholeUrlAndCheckTheExtension) {
  struct Case {
    std::string url;
    std::string extension;  // "" when the URL gets no file
  };
  // The extension is read from the path without its query and regardless of case: "b.JPEG?x=1"
  // gives ".jpg", while "c?name=x.png" gets no file because its extension is in the query. The
  // last extension decides, so "c.png.exe" is refused.
  const Case cases[] = {
      {"https://ads.example.com/a.png", ".png"}, {"HTTPS://ads.example.com/a.PNG", ".png"},
      {"http://127.0.0.1:8/b.jpg", ".jpg"},      {"http://127.0.0.1:8/b.JPEG?x=1", ".jpg"},
      {"http://127.0.0.1:8/c.png.exe", ""},      {"http://127.0.0.1:8/c.gif", ""},
      {"http://127.0.0.1:8/c?name=x.png", ""},   {"https://", ""},
      {"data:image/png;base64,AAAA.png", ""},    {"/local/path.png", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const std::string name = ZarnAdManager::getFileName(c.url);
    if (c.extension.empty()) {
      EXPECT_EQ(name, "");
      EXPECT_EQ(ZarnAdImageCache::localPathFor(c.url), "");
    } else {
      EXPECT_TRUE(name.starts_with("ad_") && name.ends_with(c.extension)) << name;
      // Without a slash the name cannot lead out of the cache folder it is appended to.
      EXPECT_EQ(name.find('/'), std::string::npos);
    }
  }
  EXPECT_NE(ZarnAdManager::getFileName("https://a.example/x/p.png"),
            ZarnAdManager::getFileName("https://a.example/y/p.png"))
      << "the same last part on two paths is two files";
  // The name has to be the same on each call, because the next start finds a cached picture by
  // deriving its name again.
  EXPECT_EQ(ZarnAdManager::getFileName("https://a.example/x/p.png"),
            ZarnAdManager::getFileName("https://a.example/x/p.png"));
}

TEST_F(FeedTest, ClickNamesAndStoreLinksAreBounded) {
  struct Name {
    std::string schemes;
    std::string event;
  };
  // Letters, digits, dots, underscores and hyphens stay; spaces, line breaks, quotes, slashes,
  // percent signs and the three bytes of the non-ASCII letter are dropped. The limit applies to
  // the part after the prefix, so 500 letters are cut to kMaxEventPart.
  const Name names[] = {
      {"jp.zarn.sheepfarm", "playerzarnadclick_jp.zarn.sheepfarm"},
      {"", "playerzarnadclick_"},
      {"a b\n\"c\"/d%e", "playerzarnadclick_abcde"},
      {std::string(500, 'z'), "playerzarnadclick_" + std::string(ZarnAdManager::kMaxEventPart, 'z')},
      {"\xe3\x81\x82-x_y", "playerzarnadclick_-x_y"},
  };
  for (const Name& n : names) {
    ZarnAd ad;
    ad.urlschemes = n.schemes;
    EXPECT_EQ(ZarnAdManager::clickEventName(ad), n.event);
  }
  struct Link {
    std::string url;
    bool store;
  };
  // A link needs the market or https scheme, in either case of letters, and something after it.
  // Plain http, blanks or line breaks inside the link, and excessive length have it refused.
  const Link links[] = {
      {"market://details?id=jp.zarn.sheepfarm", true},
      {"https://play.google.com/store/apps/details?id=jp.zarn.sheepfarm", true},
      {"HTTPS://example.com/x", true},
      {"http://example.com/x", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://x#Intent;end", false},
      {"market://x; rm -rf ~", false},
      {"https://example.com/\nx", false},
      {"https://", false},
      {"", false},
      {"https://example.com/" + std::string(5000, 'a'), false},
  };
  for (const Link& l : links) EXPECT_EQ(ZarnAdManager::isStoreLink(l.url), l.store) << l.url;
}

// --- the picture cache -------------------------------------------------------------------

TEST_F(FeedTest, PicturesAreCachedOnceAndDecode) {
  runFeed();
  for (const ZarnAd& ad : manager_->getAllZarnAd()) {
    SCOPED_TRACE(ad.urlschemes);
    ASSERT_EQ(ad.imagePaths.size(), 1u);
    const engine::Bitmap picture = engine::Bitmap::load(ad.imagePaths.front());
    EXPECT_FALSE(picture.empty());
  }
  EXPECT_FALSE(engine::Bitmap::load(manager_->getZarnPopupImage().imagePath).empty());
  EXPECT_EQ(imageRequests("ad_sheepfarm.png"), 1);
  EXPECT_EQ(imageRequests("popup_01.png"), 1);
  // The next start finds them on disk.
  runFeed();
  EXPECT_EQ(imageRequests("ad_sheepfarm.png"), 1);
  EXPECT_EQ(imageRequests("popup_01.png"), 1);
  // This call picks a new order at random. It is true whichever ad comes first, since each one's
  // picture is on disk.
  EXPECT_TRUE(manager_->checkZarnAd());
}

TEST_F(FeedTest, ABadPictureReplyLeavesNoFile) {
  std::string png = fixture("images/ad_sheepfarm.png");
  std::string huge = png;  // the header of a picture 5000 pixels wide
  // A PNG starts with 8 signature bytes, then the first chunk's length and type, 4 bytes each. The
  // width therefore fills bytes 16 to 19, highest byte first: 0x00001388 is 5000.
  huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = static_cast<char>(0x88);
  struct Case {
    const char* name;
    ScriptedReply reply;
  };
  // Some of these bodies begin as a good PNG, so looking at the first bytes would not be enough:
  // half a file has an intact header, and the oversized one is a whole picture followed by zeros.
  const Case cases[] = {
      {"not found", {404, "not found"}},
      {"an HTML page", {200, "<html>busy</html>"}},
      {"half a PNG", {200, png.substr(0, png.size() / 2)}},
      {"a PNG that says it is huge", {200, huge}},
      {"beyond the size cap", {200, png + std::string(ZarnAdImageCache::kMaxImageBytes, '\0')}},
      {"dropped in the middle", {200, std::nullopt, 0, true}},
      {"empty", {200, ""}},
  };
  const std::string path = ZarnAdImageCache::localPathFor(image("ad_sheepfarm.png"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pattern covers all the feed's pictures, so checkZarnAd() must be false whichever ad the
    // new order puts first.
    server_->script("/kambri/images/*", c.reply);
    runFeed();
    EXPECT_FALSE(fs::exists(path));
    // A save that is given up must also remove its temporary file, not just leave the final name
    // unused.
    for (const std::string& file : filesUnder(engine::FileUtils::getInstance().getWritablePath()))
      EXPECT_EQ(file.find(".tmp-"), std::string::npos) << file;
    EXPECT_FALSE(manager_->checkZarnAd()) << "no ad counts as ready without its picture";
  }
  // Once the server is well again, the next start caches them.
  server_->clearScripts();
  runFeed();
  EXPECT_TRUE(ZarnAdImageCache::keepIfReadable(path));
}

TEST_F(FeedTest, ACachedFileThatNoLongerDecodesIsFetchedAgain) {
  const std::string url = image("ad_carrotrun.png");
  const std::string path = ZarnAdImageCache::localPathFor(url);
  // No feed has run yet in this test, so the folder may not exist, and an ofstream does not create
  // one.
  fs::create_directories(ZarnAdImageCache::folder());
  const std::string png = fixture("images/ad_carrotrun.png");
  // The file stands under the final name, so its existence alone would make it look cached. The
  // unnamed stream closes at the end of the statement, which puts the bytes on disk before the
  // feed runs.
  std::ofstream(path, std::ios::binary) << png.substr(0, png.size() / 3);  // a torn file
  std::ofstream(ZarnAdImageCache::folder() + ".tmp-999-0.png") << "left by a killed save";
  runFeed();
  // One request shows that the torn file was taken as missing; a good file would have led to none.
  EXPECT_EQ(imageRequests("ad_carrotrun.png"), 1);
  EXPECT_FALSE(engine::Bitmap::load(path).empty());
  EXPECT_FALSE(fs::exists(ZarnAdImageCache::folder() + ".tmp-999-0.png"));
}

TEST_F(FeedTest, JpegPicturesAreKeptAsJpeg) {
  // A JPEG of the fixture's picture, served under a .jpg name.
  engine::Bitmap picture =
      engine::Bitmap::load(std::string(KAMBRI_APPSERVER_FIXTURES) + "/images/ad_sheepfarm.png");
  ASSERT_FALSE(picture.empty());
  const std::string jpegFile = engine::FileUtils::getInstance().getWritablePath() + "source.jpg";
  ASSERT_TRUE(picture.save(jpegFile));
  const engine::Bytes jpeg = engine::FileUtils::getInstance().getDataFromFile(jpegFile);
  int w = 0, h = 0;
  // The size comes from the encoded bytes, and the picture it was made from gives the values to
  // compare with.
  ASSERT_TRUE(ZarnAdImageCache::pictureSize(jpeg, w, h));
  EXPECT_EQ(w, picture.width);
  EXPECT_EQ(h, picture.height);
  fs::remove(jpegFile);
  // Built from a pair of iterators, the body keeps the zero bytes that JPEG data contains.
  server_->script("/kambri/images/photo.jpg", ScriptedReply{200, std::string(jpeg.begin(), jpeg.end())});
  runFeed(
      R"({"zarnad": [{"urlschemes": "jp.zarn.photo", "imageurl1": "{{base}}/kambri/images/photo.jpg"}]})");
  const std::string path = manager_->getAllZarnAd().front().imagePaths.front();
  EXPECT_TRUE(path.ends_with(".jpg"));
  const engine::Bytes kept = engine::FileUtils::getInstance().getDataFromFile(path);
  ASSERT_GE(kept.size(), 2u);
  // 0xff 0xd8 is the marker that opens a JPEG, so the file holds JPEG data and was not rewritten
  // as a PNG under a .jpg name.
  EXPECT_EQ(kept[0], 0xff);
  EXPECT_EQ(kept[1], 0xd8);
  EXPECT_FALSE(engine::Bitmap::load(path).empty());
}

TEST_F(FeedTest, PictureHeadersAreReadWithinTheirBytes) {
  using Bytes = engine::Bytes;
  const Bytes png = engine::bytesFromString(fixture("images/ad_sheepfarm.png"));
  Bytes wide = png;  // IHDR says 3000 x 160
  // The low two bytes of the width: 0x0bb8 is 3000. The high two are already 0 in a picture 160
  // pixels wide.
  wide[18] = 0x0b, wide[19] = 0xb8;
  struct Case {
    const char* name;
    Bytes bytes;
    // readable says that a width and height could be found in the bytes, within that they are
    // acceptable as well. A picture 3000 pixels wide or 0 pixels high is readable but not within.
    bool readable;
    bool within;
  };
  // A JPEG frame header follows its marker with a 2-byte length, 1 byte of precision, then height
  // and width: 0x0020 and 0x0040 make 64 x 32. The PNG cut at 20 bytes still has its width, in
  // bytes 16 to 19, but has lost the height after it.
  const Case cases[] = {
      {"the fixture PNG", png, true, true},
      {"a PNG 3000 pixels wide", wide, true, false},
      {"a PNG cut inside its header", Bytes(png.begin(), png.begin() + 20), false, false},
      {"a PNG whose first chunk is not IHDR",
       [&] {
         // Byte 12 is the first letter of the first chunk's type, so the chunk no longer reads as
         // IHDR although the size behind it is intact.
         Bytes b = png;
         b[12] = 'X';
         return b;
       }(),
       false, false},
      {"JPEG: start marker only", {0xff, 0xd8}, false, false},
      {"JPEG: a segment of length 0", {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x00, 0x00, 0x00}, false, false},
      {"JPEG: a segment longer than the bytes",
       {0xff, 0xd8, 0xff, 0xe0, 0xff, 0xff, 0x00, 0x00},
       false,
       false},
      {"JPEG: frame header cut short", {0xff, 0xd8, 0xff, 0xc0, 0x00, 0x11, 0x08, 0x00}, false, false},
      {"JPEG: fill bytes, then a frame 64 x 32",
       {0xff, 0xd8, 0xff, 0xff, 0xff, 0xc0, 0x00, 0x11, 0x08, 0x00, 0x20, 0x00, 0x40, 0x03},
       true,
       true},
      {"JPEG: a frame 0 pixels high",
       {0xff, 0xd8, 0xff, 0xc2, 0x00, 0x11, 0x08, 0x00, 0x00, 0x00, 0x40},
       true,
       false},
      {"JPEG: garbage between markers", {0xff, 0xd8, 0x12, 0x34, 0xff, 0xc0}, false, false},
      {"nothing", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int w = -1, h = -1;
    EXPECT_EQ(ZarnAdImageCache::pictureSize(c.bytes, w, h), c.readable);
    EXPECT_EQ(ZarnAdImageCache::withinLimits(c.bytes), c.within);
  }
}

// --- readiness ---------------------------------------------------------------------------

TEST_F(FeedTest, ReadinessLooksAtTheFirstAdOfANewOrder) {
  EXPECT_FALSE(manager_->checkZarnAd()) << "before any reply";
  // One ad of each kind: a has a picture the server holds, b one it does not, and c has none.
  runFeed(R"({"zarnad": [{"urlschemes": "a", "imageurl1": "{{base}}/kambri/images/ad_sheepfarm.png"},
                         {"urlschemes": "b", "imageurl1": "{{base}}/kambri/images/ad_missing.png"},
                         {"urlschemes": "c"}]})");
  std::map<std::string, int> firsts;
  std::map<std::string, int> ready;
  // With three ads, each should come first about 100 times in 300 rounds. Asking for more than 50
  // leaves room for chance and still catches an order that favours one of them.
  for (int i = 0; i < 300; ++i) {
    // The check comes before the list is read, because it sets the new order and its answer is
    // about the ad that is then in front. Read the other way round, the answer would be counted
    // for the wrong ad.
    const bool isReady = manager_->checkZarnAd();
    const std::vector<ZarnAd> ads = manager_->getAllZarnAd();
    ASSERT_EQ(ads.size(), 3u);
    std::vector<std::string> sorted = schemes(ads);
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<std::string>{"a", "b", "c"})) << "a reordering, nothing lost";
    ++firsts[ads.front().urlschemes];
    if (isReady) ++ready[ads.front().urlschemes];
  }
  for (const char* s : {"a", "b", "c"}) EXPECT_GT(firsts[s], 50) << s << " comes first now and then";
  EXPECT_EQ(ready["a"], firsts["a"]) << "its picture is cached";
  // b was never counted as ready, so the lookup itself adds the entry with the value 0.
  EXPECT_EQ(ready["b"], 0) << "its picture is missing";
  EXPECT_EQ(ready["c"], firsts["c"]) << "no picture to wait for";
  EXPECT_EQ(manager_->getNotInstallZarnAds().size(), 3u)
      << "without the activity nothing counts as installed";
}

}  // namespace
