// The HTTP client's rules that need no server: refused URLs and the app
// server's address. The loopback tests are in tests/http.
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/base/EngineQueue.h"

namespace engine {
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
    EngineQueue::shared().drain();
    EXPECT_EQ(calls, 1) << row.url;
    EXPECT_FALSE(got.succeeded) << row.url;
    EXPECT_EQ(got.result, row.result) << row.url << ": " << httpResultName(got.result);
    EXPECT_EQ(got.tag, "t");
    EXPECT_EQ(got.status, 0);
  }
  EXPECT_EQ(HttpClient::getInstance().pendingCount(), 0u);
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
  EXPECT_NE(HttpClient::getInstance().getMaxResponseSize(), 1234u) << "a fresh client starts from the defaults";
  HttpClient::destroyInstance();
}

TEST(HttpRulesTest, AppServerUrlComesFromOverrideThenEnvironmentThenBuild) {
  ::unsetenv("KAMBRI_SERVER_URL");
  setAppServerUrl("");
  std::string built = appServerUrl();
  EXPECT_FALSE(built.empty());
  EXPECT_NE(built.back(), '/');

  ::setenv("KAMBRI_SERVER_URL", "https://env.example.com/", 1);
  EXPECT_EQ(appServerUrl(), "https://env.example.com");
  setAppServerUrl("http://127.0.0.1:9999//");
  EXPECT_EQ(appServerUrl(), "http://127.0.0.1:9999");
  setAppServerUrl("");
  EXPECT_EQ(appServerUrl(), "https://env.example.com");
  ::unsetenv("KAMBRI_SERVER_URL");
  EXPECT_EQ(appServerUrl(), built);
}

}  // namespace
}  // namespace engine
