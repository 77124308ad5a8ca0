// The engine's HTTP client against the local app server on loopback.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <picojson.h>
#include <sys/socket.h>
#include <unistd.h>

#include "HttpTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "support/TempDir.h"

namespace kambri {
namespace {

using engine::HttpClient;
using engine::HttpResult;
using namespace kambri::testing;

// Runs the engine's HTTP client against a new in-process server for each test. A finished reply is
// put in the shared EngineQueue, and its callback runs only when the test thread drains that
// queue. fetch hands back a shared record of calls, thread and response that is filled in at that
// point, while get returns the finished response. Time-outs, size caps and the plain http setting
// are changed on the client singleton, which TearDown destroys.
const std::string kJsonHeader = "Content-Type: application/json; charset=utf-8";

// Bad JSON is recorded as a test failure, but the caller still gets an empty object, as it does
// for valid JSON that is not an object, so its lookups find nothing instead of throwing.
picojson::object parseObject(const engine::Bytes& body) {
  picojson::value v;
  std::string err = picojson::parse(v, std::string(body.begin(), body.end()));
  EXPECT_TRUE(err.empty()) << err;
  return v.is<picojson::object>() ? v.get<picojson::object>() : picojson::object{};
}

// A loopback port with nothing listening on it.
int closedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  // The address was zero-initialised, so bind was asked for port 0 and the system picked a free
  // one; getsockname reads it back and needs the buffer size in len first. The socket never
  // listens, so a connection to that port is refused.
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops callbacks left in the process-wide queue, so that they cannot run inside this test.
    engine::EngineQueue::shared().clear();
    // The fixed clock differs from the 1700000000 sent in the time check's query, so an echoed
    // query cannot pass for the server's time.
    server = startAppServer([] { return int64_t{1700000123}; });
    base = server->baseUrl();
  }
  void TearDown() override {
    // The order matters: destroying the client queues cancelled answers for requests still in
    // flight, the drain then delivers them, and only after that does the server stop.
    HttpClient::destroyInstance();
    engine::EngineQueue::shared().drain();
    server->stop();
  }
  std::unique_ptr<AppServer> server;
  std::string base;
};

TEST_F(HttpClientTest, SendsHeadersAndDeliversTheReplyOnTheEngineThread) {
  auto f = fetch(base + "/test/headers", {kJsonHeader, "X-Kambri-Test: 1"});
  // The finished reply waits in the engine queue: the worker never runs it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Only watches the queue and does not drain it, so the zero calls checked next show that the
  // worker left the callback alone; the 20 s deadline ends the wait if no reply comes.
  while (engine::EngineQueue::shared().pending() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(f->calls, 0);
  engine::EngineQueue::shared().drain();
  EXPECT_EQ(f->calls, 1);
  EXPECT_EQ(f->thread, std::this_thread::get_id());
  ASSERT_TRUE(f->response.succeeded) << f->response.error;
  EXPECT_EQ(f->response.status, 200);
  auto headers = parseObject(f->response.body);
  EXPECT_EQ(headers["Content-Type"].to_str(), "application/json; charset=utf-8");
  EXPECT_EQ(headers["X-Kambri-Test"].to_str(), "1");
}

TEST_F(HttpClientTest, HeaderLinesWithLineBreaksAreDropped) {
  // Sent as it stands, the first entry would become two header lines. The whole entry is dropped,
  // X-A included, while the entry after it still goes out.
  auto r = get(base + "/test/headers", {"X-A: 1\r\nX-Injected: yes", "X-B: 2"});
  ASSERT_TRUE(r.succeeded);
  auto headers = parseObject(r.body);
  EXPECT_EQ(headers.count("X-Injected"), 0u);
  EXPECT_EQ(headers.count("X-A"), 0u);
  EXPECT_EQ(headers["X-B"].to_str(), "2");
}

TEST_F(HttpClientTest, TimeCheckRepliesWithTheServerTime) {
  auto r = get(base + "/ntpjson/?1700000000", {kJsonHeader});
  ASSERT_TRUE(r.succeeded) << r.error;
  auto reply = parseObject(r.body);
  ASSERT_TRUE(reply["st"].is<double>());
  EXPECT_EQ(reply["st"].get<double>(), 1700000123.0);
  EXPECT_EQ(server->lastQuery("/ntpjson/"), "1700000000");
}

TEST_F(HttpClientTest, FeedNamesPicturesThatTheServerServesByteForByte) {
  auto r = get(base + "/kambri/info.php?0", {kJsonHeader});
  ASSERT_TRUE(r.succeeded) << r.error;
  EXPECT_EQ(server->lastQuery("/kambri/info.php"), "0");
  auto feed = parseObject(r.body);
  ASSERT_TRUE(feed["zarnad"].is<picojson::array>());
  const auto& ads = feed["zarnad"].get<picojson::array>();
  // An empty list would let the loop below pass without checking a single picture.
  ASSERT_FALSE(ads.empty());
  ASSERT_TRUE(feed["popupimage"].is<picojson::object>());

  engine::testing::TempDir cache;
  for (const auto& ad : ads) {
    std::string url = ad.get("imageurl1").to_str();
    ASSERT_EQ(url.rfind(base + "/kambri/images/", 0), 0u) << url;
    auto img = get(url, {kJsonHeader});
    ASSERT_TRUE(img.succeeded) << url;
    // Keeps what follows the last slash: a URL ending in "/images/ad_sheepfarm.png" gives
    // "ad_sheepfarm.png", which is also the fixture's file name.
    std::string name = url.substr(url.rfind('/') + 1);
    // Binary bodies arrive whole, NUL bytes included.
    EXPECT_EQ(img.body, engine::FileUtils::getInstance().getDataFromFile(
                            std::string(KAMBRI_APPSERVER_FIXTURES) + "/images/" + name));
    EXPECT_TRUE(engine::saveEncodedImage(img.body, cache / name));
  }
  auto missing = get(base + "/kambri/images/nothing.png");
  EXPECT_FALSE(missing.succeeded);
  EXPECT_EQ(missing.result, HttpResult::HTTP_ERROR);
  EXPECT_EQ(missing.status, 404);
}

TEST_F(HttpClientTest, FailuresAreReportedAsFailures) {
  HttpClient::getInstance().setTimeoutForConnect(5);
  struct Row {
    std::string url;
    long requestTimeoutMs;
    HttpResult result;
    // Zero stands for no HTTP status at all, as when the connection is refused or the time runs
    // out. The 302 row shows that a redirect is reported as an error.
    long status;
  } rows[] = {
      {"http://127.0.0.1:" + std::to_string(closedPort()) + "/ntpjson/?1", 20000, HttpResult::CANNOT_CONNECT,
       0},
      {base + "/test/slow/3000", 400, HttpResult::TIMEOUT, 0},
      {base + "/test/status/500", 20000, HttpResult::HTTP_ERROR, 500},
      {base + "/test/status/302", 20000, HttpResult::HTTP_ERROR, 302},
  };
  for (const auto& row : rows) {
    // Set again for each row because the setting stays on the client: the 400 ms meant for the
    // 3000 ms reply would otherwise also apply to the rows after it.
    HttpClient::getInstance().setTimeoutForRequestMs(row.requestTimeoutMs);
    auto r = get(row.url);
    EXPECT_FALSE(r.succeeded) << row.url;
    EXPECT_EQ(r.result, row.result) << row.url << ": " << engine::httpResultName(r.result) << " " << r.error;
    EXPECT_EQ(r.status, row.status) << row.url;
  }
}

TEST_F(HttpClientTest, OversizeRepliesAreRefusedWithOrWithoutALength) {
  // The cap is inclusive: 1000 bytes pass and 1001 fail. Chunked replies announce no length, so
  // for them the excess shows only while the body is arriving.
  HttpClient::getInstance().setMaxResponseSize(1000);
  struct Row {
    std::string path;
    bool ok;
  } rows[] = {
      {"/test/bytes/1000", true},   {"/test/bytes/1001", false},   {"/test/bytes/50000", false},
      {"/test/chunked/1000", true}, {"/test/chunked/1001", false}, {"/test/chunked/50000", false},
  };
  for (const auto& row : rows) {
    auto r = get(base + row.path);
    EXPECT_EQ(r.succeeded, row.ok) << row.path << ": " << engine::httpResultName(r.result);
    if (row.ok) {
      EXPECT_EQ(r.body.size(), 1000u) << row.path;
    } else {
      EXPECT_EQ(r.result, HttpResult::BODY_TOO_LARGE) << row.path;
      // A refused reply hands over nothing, not even the bytes that fitted under the cap.
      EXPECT_TRUE(r.body.empty()) << row.path;
    }
  }
}

TEST_F(HttpClientTest, ARequestMayTightenTheSizeCapButNotLiftIt) {
  HttpClient::getInstance().setMaxResponseSize(5000);
  struct Row {
    std::string path;
    // The smaller of this and the client's cap applies, and 0 sets no cap for the request: 4000
    // bytes with 0 pass under the client's 5000, while 5001 bytes fail even with 100000 here.
    size_t cap;
    bool ok;
  } rows[] = {
      {"/test/bytes/1000", 1000, true},    {"/test/bytes/1001", 1000, false},
      {"/test/chunked/1001", 1000, false}, {"/test/bytes/4000", 0, true},
      {"/test/bytes/5001", 100000, false},  // the client's cap still holds
  };
  for (const auto& row : rows) {
    auto f = std::make_shared<Fetch>();
    engine::HttpRequest req;
    req.url = base + row.path;
    req.maxResponseBytes = row.cap;
    // The lambda holds its own reference to the record, so the record outlives the loop pass if a
    // failed assertion leaves the test before the callback has run.
    req.callback = [f](const engine::HttpResponse& r) {
      ++f->calls;
      f->response = r;
    };
    HttpClient::getInstance().send(std::move(req));
    ASSERT_TRUE(pumpUntil([&] { return f->calls > 0; })) << row.path;
    EXPECT_EQ(f->response.succeeded, row.ok)
        << row.path << ": " << engine::httpResultName(f->response.result);
    if (!row.ok) EXPECT_EQ(f->response.result, HttpResult::BODY_TOO_LARGE) << row.path;
  }
  EXPECT_EQ(HttpClient::getInstance().getMaxResponseSize(), 5000u) << "the client's own cap is unchanged";
}

TEST_F(HttpClientTest, RequestsInFlightTogetherAreEachAnsweredOnce) {
  // The server answers "met" only while both requests are inside at once.
  auto a = fetch(base + "/test/rendezvous/2");
  // A client that sent one request at a time would leave the first waiting inside the server for
  // this one.
  auto b = fetch(base + "/test/rendezvous/2");
  auto c = fetch(base + "/ntpjson/?5");
  ASSERT_TRUE(pumpUntil([&] { return a->calls && b->calls && c->calls; }));
  // Nothing more arrives later.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Runs whatever was queued during the pause, so a second answer to any request would raise its
  // count above 1.
  engine::EngineQueue::shared().drain();
  EXPECT_EQ(a->calls, 1);
  EXPECT_EQ(b->calls, 1);
  EXPECT_EQ(c->calls, 1);
  EXPECT_EQ(engine::stringFromBytes(a->response.body), "met");
  EXPECT_EQ(engine::stringFromBytes(b->response.body), "met");
  EXPECT_TRUE(c->response.succeeded);
  EXPECT_EQ(HttpClient::getInstance().pendingCount(), 0u);
}

TEST_F(HttpClientTest, ShuttingDownAnswersRequestsInFlightAsCancelled) {
  auto slow = fetch(base + "/test/slow/5000");
  // Waits until the server has seen the request, so that the shutdown meets one that is really in
  // flight. The count is kept under "/test/slow", without the delay.
  ASSERT_TRUE(pumpUntil([&] { return server->requestCount("/test/slow") > 0; }));
  HttpClient::destroyInstance();  // returns without waiting for the 5 s reply
  // The cancelled answer also goes through the queue, so it still has to be pumped after the
  // client is gone.
  ASSERT_TRUE(pumpUntil([&] { return slow->calls > 0; }));
  EXPECT_EQ(slow->calls, 1);
  EXPECT_FALSE(slow->response.succeeded);
  EXPECT_EQ(slow->response.result, HttpResult::CANCELLED);
}

TEST_F(HttpClientTest, PlainHttpBeyondLoopbackNeedsTheSetting) {
  std::string port = std::to_string(server->port());
  auto local = get("http://localhost:" + port + "/ntpjson/?1");
  EXPECT_TRUE(local.succeeded) << local.error;

  // 0.0.0.0 is not a loopback name: refused unless plain http is allowed.
  EXPECT_FALSE(HttpClient::getInstance().getAllowInsecureHttp());
  EXPECT_EQ(get("http://0.0.0.0:" + port + "/ntpjson/?1").result, HttpResult::INSECURE_REFUSED);
  HttpClient::getInstance().setAllowInsecureHttp(true);
  HttpClient::getInstance().setTimeoutForConnect(2);
  EXPECT_NE(get("http://0.0.0.0:" + port + "/ntpjson/?1").result, HttpResult::INSECURE_REFUSED);
}

}  // namespace
}  // namespace kambri
