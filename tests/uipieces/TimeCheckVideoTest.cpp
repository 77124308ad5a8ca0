// The server time check against the local app server, and the life
// window's video offer, with the desktop activity answering from a Java VM.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HttpTestSupport.h"
#include "JvmFixture.h"
#include "core/DataManager.h"
#include "core/DeviceTimeChecker.h"
#include "core/NativeCodeLauncher.h"
#include "engine/base/EngineQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Clock.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "ui/Header.h"
#include "ui/Lock.h"
#include "ui/Modal.h"

namespace {

using Result = DeviceTimeCheckerResult;
// Both clocks start from this one value: the device clock stays fixed on it and the server's is
// moved by a known offset, so the difference under test is exact.
constexpr int64_t kDeviceNow = 1'700'000'000;

// Ticks the director (which drains the engine queue) until `done` holds, in real time.
bool tickUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
  // The limit is measured on the steady clock, because the engine's wall clock may be fixed by a
  // test and would never reach it.
  auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    // Each pass moves engine time on by 1/60 s but takes only about a millisecond of real time, so
    // timers and animations run faster than real time here.
    engine::Director::getInstance()->mainLoop(1.0 / 60);
    // The pause gives the server and other threads a chance to work between ticks.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Runs DeviceTimeChecker over real HTTP against a local server whose clock the test can set.
class TimeCheckTest : public JvmTest {
 protected:
  void SetUp() override {
    JvmTest::SetUp();
    // A fatal failure inside the base SetUp only returns from that function, so it has to be
    // checked before going on.
    if (HasFatalFailure()) return;
    engine::Clock::setWallClock([] { return kDeviceNow; });
    // The lambda reads serverNow_ whenever the server asks for the time, so a test can move the
    // server's clock without restarting it.
    server_ = kambri::testing::startAppServer([this] { return serverNow_.load(); });
    engine::setAppServerUrl(server_->baseUrl());
  }
  void TearDown() override {
    engine::HttpClient::getInstance().setTransportForTests(nullptr);
    engine::HttpClient::destroyInstance();
    engine::EngineQueue::shared().clear();
    engine::setAppServerUrl("");
    // The server is null when SetUp stopped early. It is stopped here, while serverNow_, which its
    // clock lambda reads, still exists.
    if (server_) server_->stop();
    server_.reset();
    engine::Clock::setWallClock(nullptr);
    JvmTest::TearDown();
  }

  // Runs one check to its end; the callback must run exactly once.
  Result check() {
    // The callback shares ownership of the list. If the wait runs out and the answer comes after
    // this method has returned, it still writes to a live vector.
    auto results = std::make_shared<std::vector<Result>>();
    DeviceTimeChecker::getInstance()->check([results](Result r) { results->push_back(r); });
    EXPECT_TRUE(tickUntil([&] { return !results->empty(); })) << "no answer";
    // A few more ticks give a wrong second call the chance to show up before the count is checked.
    for (int i = 0; i < 5; ++i) engine::Director::getInstance()->mainLoop(1.0 / 60);
    EXPECT_EQ(results->size(), 1u) << "one call per check";
    // Without an answer front() would be invalid, so Unknown is returned. A test that expects
    // Unknown still fails then, through the check on the wait above.
    return results->empty() ? Result::Unknown : results->front();
  }

  std::unique_ptr<kambri::AppServer> server_;
  // Atomic, because the test writes it while the server may read it from another thread.
  std::atomic<int64_t> serverNow_{kDeviceNow};
};

TEST_F(TimeCheckTest, TheServerClockDecides) {
  struct Case {
    int64_t offset;
    Result result;
  };
  // The limit is the same both ways and excludes 300 itself: a difference of 299 s is OK, 300 s is
  // NG.
  const Case cases[] = {{0, Result::OK},   {299, Result::OK},  {-299, Result::OK},
                        {300, Result::NG}, {-300, Result::NG}, {86400, Result::NG}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    serverNow_ = kDeviceNow + c.offset;
    EXPECT_EQ(check(), c.result);
  }
  // Six cases, one request each: no answer is reused and no request is repeated.
  EXPECT_EQ(server_->requestCount("/ntpjson/"), 6);
  EXPECT_EQ(server_->lastQuery("/ntpjson/"), std::to_string(kDeviceNow))
      << "the bare device time, nothing after it";
}

TEST_F(TimeCheckTest, RepliesWithoutAUsableTime) {
  struct Case {
    const char* name;
    kambri::ScriptedReply reply;
    Result result;
  };
  const std::string now = std::to_string(kDeviceNow);
  // A reply that parses as JSON but has no number in st is NG. One that cannot be parsed, has an
  // error status or breaks off is Unknown, since it says nothing about the clock. The server error
  // row carries a correct time to show that the status counts first.
  const Case cases[] = {
      {"st as a string", {200, "{\"st\": \"" + now + "\"}"}, Result::NG},
      {"no st", {200, "{\"time\": " + now + "}"}, Result::NG},
      {"empty object", {200, "{}"}, Result::NG},
      {"top level not an object", {200, "[" + now + "]"}, Result::NG},
      {"st null", {200, "{\"st\": null}"}, Result::NG},
      {"not JSON", {200, "<html>busy</html>"}, Result::Unknown},
      {"empty body", {200, ""}, Result::Unknown},
      // picojson throws on numbers beyond a double; the answer must still come.
      {"st beyond a double", {200, "{\"st\": 1e309}"}, Result::Unknown},
      {"another member beyond a double", {200, "{\"st\": " + now + ", \"x\": [-1e400]}"}, Result::Unknown},
      {"server error", {500, "{\"st\": " + now + "}"}, Result::Unknown},
      {"dropped mid-body", {200, std::nullopt, 0, true}, Result::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reply is put in place before check() sends its request.
    server_->script("/ntpjson/", c.reply);
    EXPECT_EQ(check(), c.result);
  }
}

TEST_F(TimeCheckTest, ASilentServerCannotHoldUpTheCheck) {
  // It accepts the connection and then says nothing for a minute.
  server_->script("/ntpjson/", {200, std::nullopt, 60'000});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(check(), Result::Unknown);
  // Five seconds of slack cover connecting and ticking. check() itself waits at most 20 s for the
  // answer, so the request timeout has to stay below that.
  EXPECT_LT(std::chrono::steady_clock::now() - start,
            std::chrono::seconds(DeviceTimeChecker::kRequestTimeoutSeconds + 5));
  EXPECT_EQ(engine::HttpClient::getInstance().getTimeoutForRequest(),
            DeviceTimeChecker::kRequestTimeoutSeconds);
}

TEST_F(TimeCheckTest, ARefusedConnectionIsUnknown) {
  // The address is read while the server runs and set again after the stop, so the request goes to
  // a port where nobody listens.
  const std::string url = server_->baseUrl();
  server_->stop();
  engine::setAppServerUrl(url);
  EXPECT_EQ(check(), Result::Unknown);
}

TEST_F(TimeCheckTest, APlainHttpServerOffThisMachineIsNeverAsked) {
  // The reply decides rights: without TLS only the loopback stand-in is trusted.
  engine::HttpClient::getInstance().setAllowInsecureHttp(false);
  // Names under .invalid are reserved and never resolve. A network failure would also give
  // Unknown, which is why the log is examined to see who refused.
  engine::setAppServerUrl("http://time.example.invalid");
  // The capture has to exist before the check runs, or the line would be missed.
  LogCapture log;
  EXPECT_EQ(check(), Result::Unknown);
  const std::vector<std::string> lines = log.debugLines();
  const std::string refused =
      std::string("time check failed: ") + engine::httpResultName(engine::HttpResult::INSECURE_REFUSED);
  EXPECT_NE(std::find(lines.begin(), lines.end(), refused), lines.end())
      << "refused by the client, not by the network";
  EXPECT_EQ(server_->requestCount("/ntpjson/"), 0);
}

TEST_F(TimeCheckTest, WithoutNetworkTheAnswerComesAtOnceAndNothingIsSent) {
  standInSet("network", "false");
  std::vector<Result> results;
  DeviceTimeChecker::getInstance()->check([&](Result r) { results.push_back(r); });
  // No tick has run yet, so the callback must have been called from within check() itself.
  ASSERT_EQ(results.size(), 1u) << "answered inside check";
  EXPECT_EQ(results[0], Result::Unknown);
  // Half a second of engine time, in which a late second answer or a queued request would show.
  for (int i = 0; i < 30; ++i) engine::Director::getInstance()->mainLoop(1.0 / 60);
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(server_->requestCount("/ntpjson/"), 0);
  EXPECT_EQ(engine::HttpClient::getInstance().pendingCount(), 0u);
}

TEST_F(TimeCheckTest, TheRequestCarriesItsHeaderAndConnectTimeOut) {
  std::vector<engine::HttpRequest> seen;
  // This transport takes the place of the network: it records each request and answers by itself.
  // The time it returns is 10 s ahead, well within the limit, so the check ends in OK.
  engine::HttpClient::getInstance().setTransportForTests([&](const engine::HttpRequest& request) {
    seen.push_back(request);
    engine::HttpResponse reply;
    reply.succeeded = true;
    reply.result = engine::HttpResult::OK;
    reply.status = 200;
    reply.body = engine::bytesFromString("{\"st\": " + std::to_string(kDeviceNow + 10) + "}");
    return reply;
  });
  // Starts from a different value, so that the 5 read at the end can only have been set by the
  // check.
  engine::HttpClient::getInstance().setTimeoutForConnect(30);
  EXPECT_EQ(check(), Result::OK);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].url, server_->baseUrl() + "/ntpjson/?" + std::to_string(kDeviceNow));
  EXPECT_EQ(seen[0].headers, std::vector<std::string>{"Content-Type: application/json; charset=utf-8"});
  EXPECT_EQ(engine::HttpClient::getInstance().getTimeoutForConnect(), 5);
}

TEST_F(TimeCheckTest, ChecksRunSideBySide) {
  std::vector<Result> results;
  // The three checks start without a tick in between, so none has been answered when the next
  // begins. Each must still get its own answer.
  for (int i = 0; i < 3; ++i)
    DeviceTimeChecker::getInstance()->check([&](Result r) { results.push_back(r); });
  ASSERT_TRUE(tickUntil([&] { return results.size() >= 3; }));
  EXPECT_EQ(results, std::vector<Result>(3, Result::OK));
}

// --- The life window's video offer ------------------------------------------------------

class VideoOfferTest : public JvmTest {
 protected:
  void SetUp() override {
    JvmTest::SetUp();
    if (HasFatalFailure()) return;
    // The window's buttons are drawn from this sheet, so its frames must be loaded before a window
    // opens.
    ASSERT_GT(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("spsheets/main2.plist"), 0u);
    scene_ = engine::Scene::create();
    driver_->runWithScene(scene_);
    driver_->tick();
    store_ = DataManager::getInstance();
    const int now = static_cast<int>(engine::Clock::now());
    // The later tests count from these two lives: a rewarded video makes it three.
    for (int i = 0; i < 3; ++i) store_->decLife(now);  // two lives left
    header_ = new Header();
    ASSERT_TRUE(header_->init());
    header_->autorelease();
    // The scene takes hold of the header here, before the autorelease above can free it.
    scene_->addChild(header_, Header::kTag, Header::kTag);
  }
  void TearDown() override {
    // The frames refer to the textures, so they are dropped first.
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    JvmTest::TearDown();
  }
  void loadVideo() {
    NativeCodeLauncher::requestRewardedVideo();
    // Loading takes several ticks, so the method waits until the video is ready. An ASSERT here
    // leaves only this helper, not the calling test.
    ASSERT_TRUE(tickUntil([] { return NativeCodeLauncher::isPreparedMovie(); }))
        << "the stand-in loads a video";
  }
  // The life window hangs on the scene, not on the header that opens it. The result is null when
  // no window is open.
  Modal* window() const { return scene_->getChildByTag<Modal*>(Header::kWindowTag); }
  std::vector<engine::ui::Button*> buttons() const {
    std::vector<engine::ui::Button*> out;
    // Only direct children of type Button count, which leaves out the title and the close menu. A
    // window must be open, as window() is used unchecked.
    for (engine::Node* child : window()->getChildLayer()->getChildren())
      if (auto* b = dynamic_cast<engine::ui::Button*>(child)) out.push_back(b);
    return out;
  }

  engine::Scene* scene_ = nullptr;
  DataManager* store_ = nullptr;
  Header* header_ = nullptr;
};

TEST_F(VideoOfferTest, TheOfferNeedsAReadyVideoAndTheRulesToAllowIt) {
  struct Case {
    const char* name;
    bool load;
    std::function<void(DataManager*)> prepare;
    size_t buttons;
  };
  const Case cases[] = {
      // First: once loaded, the stand-in's video stays ready until played.
      {"no video ready", false, [](DataManager*) {}, 1},
      {"ready and allowed", true, [](DataManager*) {}, 2},
      {"a life video watched just now", true, [](DataManager* d) { d->startLifeMovieTimer(); }, 1},
      {"an unlimited-life period", true, [](DataManager* d) { d->startInfiniteLifeTime(10); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new DataManager drops the timers started by the case before. The old pointer is dead after
    // this, so store_ is fetched again and the three lives are taken anew.
    DataManager::destroyInstance();
    store_ = DataManager::getInstance();
    const int now = static_cast<int>(engine::Clock::now());
    for (int i = 0; i < 3; ++i) store_->decLife(now);
    if (c.load) loadVideo();
    // The rules are set before the window opens, because its buttons are chosen at that moment.
    c.prepare(store_);
    header_->showLifeWindow();
    ASSERT_EQ(buttons().size(), c.buttons);
    engine::ui::Button* full = window()->getChildLayer()->getChildByName<engine::ui::Button*>("lbutton");
    // A button on its own is centred. When the video offer stands beside it, it is placed by its
    // left edge instead.
    EXPECT_EQ(full->getAnchorPoint(), c.buttons == 2 ? engine::Vec2(0, 0.5f) : engine::Vec2(0.5f, 0.5f));
    window()->removeFromParent();
  }
}

TEST_F(VideoOfferTest, AWatchedVideoGivesALifeAndCloses) {
  loadVideo();
  header_->showLifeWindow();
  driver_->advance(0.5);
  engine::ui::Button* video = nullptr;
  for (engine::ui::Button* b : buttons())
    if (b->getName() != "lbutton") video = b;
  ASSERT_NE(video, nullptr);
  driver_->tap(driver_->centreOf(video));
  // The lock is added to the header, not to the scene.
  EXPECT_NE(header_->getChildByTag(Lock::kTag), nullptr) << "touches wait while the video starts";
  ASSERT_TRUE(tickUntil([&] { return store_->getLifeNum() == 3; })) << "the reward arrives";
  EXPECT_FALSE(store_->isShowLifeMovie()) << "the life video timer started";
  // The wait ends on the tick that brings the life, so the closing window is still in the scene
  // and its flag can be read.
  EXPECT_FALSE(window()->getCloseOkFlg());
}

TEST_F(VideoOfferTest, AVideoWatchedAfterTheWindowWentStillGivesTheLife) {
  loadVideo();
  header_->showLifeWindow();
  driver_->advance(0.5);
  engine::ui::Button* video = nullptr;
  for (engine::ui::Button* b : buttons())
    if (b->getName() != "lbutton") video = b;
  ASSERT_NE(video, nullptr);
  driver_->tap(driver_->centreOf(video));
  header_->removeFromParent();  // the screen went away meanwhile
  // The window is the scene's child and outlives the header, so it needs its own removal.
  window()->removeFromParent();
  // With header and window both gone, the reward must reach the DataManager without going through
  // either of them.
  ASSERT_TRUE(tickUntil([&] { return DataManager::getInstance()->getLifeNum() == 3; }));
}

}  // namespace
