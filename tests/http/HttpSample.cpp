// How a scene asks the app server something: the request goes out at once,
// the reply runs on the engine thread at the start of a later tick.
#include <gtest/gtest.h>
#include <picojson.h>

#include "HttpTestSupport.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

namespace kambri {
namespace {

TEST(HttpSample, ServerTimeCheckFromAScene) {
  auto server = testing::startAppServer([] { return int64_t{1700000000}; });
  engine::setAppServerUrl(server->baseUrl());  // what --server-url does

  engine::HeadlessDriver driver;
  driver.runWithScene(engine::Scene::create());

  double serverTime = -1;
  engine::HttpRequest req;
  req.url = engine::appServerUrl() + "/ntpjson/?" + std::to_string(1700000042);
  req.headers = {"Content-Type: application/json; charset=utf-8"};
  req.callback = [&](const engine::HttpResponse& r) {
    if (!r.succeeded) return;
    picojson::value v;
    if (!picojson::parse(v, std::string(r.body.begin(), r.body.end())).empty()) return;
    if (v.get("st").is<double>()) serverTime = v.get("st").get<double>();
  };
  engine::HttpClient::getInstance().setTimeoutForConnect(5);
  engine::HttpClient::getInstance().send(std::move(req));

  // The network runs in real time: tick until the reply has been handled.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (serverTime < 0 && std::chrono::steady_clock::now() < deadline) {
    driver.tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(serverTime, 1700000000.0);
  EXPECT_EQ(server->lastQuery("/ntpjson/"), "1700000042");

  engine::HttpClient::destroyInstance();
  engine::setAppServerUrl("");
}

}  // namespace
}  // namespace kambri
