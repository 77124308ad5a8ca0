// The HTTP client's rules that need no server: refused URLs and the app
// server's address. The loopback tests are in tests/http.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/base/EngineQueue.h"
#include "engine/net/HttpClient.h"

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the enum's own
// namespace, outside the unnamed one. Failures then show the result's name.
void PrintTo(HttpResult r, std::ostream* os) { *os << httpResultName(r); }
namespace {

struct Refusal {
  const char* url;
  HttpResult result;
};

TEST(HttpRulesTest, RefusedUrlsAreAnsweredOnceOnTheEngineThreadWithoutTraffic) {
  const Refusal table[] = {
      {"file:///etc/passwd", HttpResult::SCHEME_REFUSED},
      {"ftp://127.0.0.1/x", HttpResult::SCHEME_REFUSED},
      {"gopher://127.0.0.1/", HttpResult::SCHEME_REFUSED},
      {"dict://127.0.0.1:11211/", HttpResult::SCHEME_REFUSED},
      {"not a url", HttpResult::INVALID_URL},
      {"", HttpResult::INVALID_URL},
      {"http://example.com/kambri/info.php?0", HttpResult::INSECURE_REFUSED},
      {"http://127.0.0.1.example.com/", HttpResult::INSECURE_REFUSED},
      {"http://10.0.0.1/", HttpResult::INSECURE_REFUSED},
  };
  // The queue is shared by the process; answers left from earlier work would otherwise run in the
  // drains below.
  EngineQueue::shared().clear();
  HttpClient::getInstance().setAllowInsecureHttp(false);
  for (const auto& row : table) {
    int calls = 0;
    HttpResponse got;
    HttpRequest req;
    req.url = row.url;
    req.tag = "t";
    req.callback = [&](const HttpResponse& r) {
      ++calls;
      got = r;
    };
    HttpClient::getInstance().send(std::move(req));
    EXPECT_EQ(calls, 0) << row.url << ": the answer waits for the engine thread";
    EngineQueue::shared().drain();
    // A second drain would deliver a duplicate answer, so the count of 1 covers that case too.
    EngineQueue::shared().drain();
    EXPECT_EQ(calls, 1) << row.url;
    EXPECT_FALSE(got.succeeded) << row.url;
    EXPECT_EQ(got.result, row.result) << row.url << ": " << httpResultName(got.result);
    EXPECT_EQ(got.tag, "t");
    EXPECT_EQ(got.status, 0);
  }
  EXPECT_EQ(HttpClient::getInstance().pendingCount(), 0u);
  // The settings live in the single client instance; destroying it keeps them from reaching later
  // tests.
  HttpClient::destroyInstance();
}

TEST(HttpRulesTest, SettingsAreClientWide) {
  auto& client = HttpClient::getInstance();
  client.setTimeoutForConnect(5);
  client.setTimeoutForRequest(20);
  client.setMaxResponseSize(1234);
  EXPECT_EQ(HttpClient::getInstance().getTimeoutForConnect(), 5);
  EXPECT_EQ(HttpClient::getInstance().getTimeoutForRequest(), 20);
  EXPECT_EQ(HttpClient::getInstance().getMaxResponseSize(), 1234u);
  HttpClient::destroyInstance();
  // Asks a newly made instance, since the previous line destroyed the one that held 1234.
  EXPECT_NE(HttpClient::getInstance().getMaxResponseSize(), 1234u)
      << "a fresh client starts from the defaults";
  HttpClient::destroyInstance();
}

TEST(HttpRulesTest, AppServerUrlComesFromOverrideThenEnvironmentThenBuild) {
  ::unsetenv("KAMBRI_SERVER_URL");
  // An empty override counts as none. With the variable unset as well, the address below is the
  // built-in one, kept for comparison at the end.
  setAppServerUrl("");
  std::string built = appServerUrl();
  EXPECT_FALSE(built.empty());
  EXPECT_NE(built.back(), '/');

  ::setenv("KAMBRI_SERVER_URL", "https://env.example.com/", 1);
  EXPECT_EQ(appServerUrl(), "https://env.example.com");
  setAppServerUrl("http://127.0.0.1:9999//");
  // All trailing slashes are dropped, here two, so a path can be appended with its own slash. The
  // override also wins over the variable that is still set.
  EXPECT_EQ(appServerUrl(), "http://127.0.0.1:9999");
  setAppServerUrl("");
  EXPECT_EQ(appServerUrl(), "https://env.example.com");
  ::unsetenv("KAMBRI_SERVER_URL");
  EXPECT_EQ(appServerUrl(), built);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(HttpFakeTransportTest, AnswersOnTheEngineThreadAfterTheUrlRules) {
  EngineQueue::shared().clear();
  auto& client = HttpClient::getInstance();
  std::vector<std::string> seen;
  // Stands in for the network and notes each request that reaches it. It fills in only result,
  // status and body; the tag checked below has to come from the client, which takes it from the
  // request.
  client.setTransportForTests([&](const HttpRequest& req) {
    seen.push_back(req.url + " " + (req.headers.empty() ? "" : req.headers[0]));
    HttpResponse r;
    r.result = HttpResult::OK;
    r.status = 200;
    r.body = bytesFromString("{\"st\": 5}");
    return r;
  });
  std::vector<HttpResponse> got;
  auto send = [&](const std::string& url) {
    HttpRequest req;
    req.url = url;
    req.headers = {"Content-Type: application/json; charset=utf-8"};
    req.tag = url;
    req.callback = [&](const HttpResponse& r) { got.push_back(r); };
    client.send(std::move(req));
  };
  send("https://apps.example.com/ntpjson/?1");
  send("file:///etc/passwd");
  EXPECT_TRUE(seen.empty()) << "nothing is answered before the engine thread drains";
  EngineQueue::shared().drain();
  ASSERT_EQ(got.size(), 2u);
  // Two requests were sent but only one is seen here: the file URL was refused before the
  // transport, though its answer still arrives in sending order.
  EXPECT_EQ(seen, std::vector<std::string>{
                      "https://apps.example.com/ntpjson/?1 Content-Type: application/json; charset=utf-8"});
  EXPECT_TRUE(got[0].succeeded);
  EXPECT_EQ(got[0].tag, "https://apps.example.com/ntpjson/?1");
  EXPECT_EQ(stringFromBytes(got[0].body), "{\"st\": 5}");
  EXPECT_EQ(got[1].result, HttpResult::SCHEME_REFUSED) << "the rules still apply";
  // The transport refers to the local vector, so the client holding it must not outlive this test.
  HttpClient::destroyInstance();
}

}  // namespace
}  // namespace engine
