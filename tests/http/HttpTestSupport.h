#pragma once
// Shared by the loopback HTTP tests: a local app server on a free port and
// a way to wait for replies on the engine thread (the test's own thread).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "AppServer.h"
#include "engine/base/EngineQueue.h"
#include "engine/net/HttpClient.h"

namespace kambri::testing {

inline std::unique_ptr<AppServer> startAppServer(std::function<int64_t()> clock = {}) {
  AppServerOptions options;
  options.port = 0;
  options.fixturesDir = KAMBRI_APPSERVER_FIXTURES;
  options.testRoutes = true;
  options.clock = std::move(clock);
  auto server = std::make_unique<AppServer>(options);
  EXPECT_GT(server->start(), 0) << "no free loopback port";
  return server;
}

// Drains the engine queue until `done` holds; false after `limit`.
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine::EngineQueue::shared().drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// One GET, waited for. `calls` counts callback runs.
struct Fetch {
  engine::HttpResponse response;
  int calls = 0;
  std::thread::id thread;
};

inline std::shared_ptr<Fetch> fetch(const std::string& url, std::vector<std::string> headers = {}) {
  auto f = std::make_shared<Fetch>();
  engine::HttpRequest req;
  req.url = url;
  req.headers = std::move(headers);
  req.callback = [f](const engine::HttpResponse& r) {
    ++f->calls;
    f->response = r;
    f->thread = std::this_thread::get_id();
  };
  engine::HttpClient::getInstance().send(std::move(req));
  return f;
}

inline engine::HttpResponse get(const std::string& url, std::vector<std::string> headers = {}) {
  auto f = fetch(url, std::move(headers));
  EXPECT_TRUE(pumpUntil([&] { return f->calls > 0; })) << url << " never answered";
  return f->response;
}

}  // namespace kambri::testing
