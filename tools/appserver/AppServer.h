#pragma once
// The local stand-in for the maker's app server.
//
//   GET /ntpjson/?<device unix time>     -> {"st": <server unix time>}
//   GET /kambri/info.php?<start count>   -> the house-advertisement feed
//   GET /kambri/images/<name>            -> a feed picture
//
// The feed and pictures come from a fixtures folder (see fixtures/README.md).
// It listens on 127.0.0.1 only. With test routes on, it also answers
// /test/headers (the request's headers as JSON), /test/slow/<ms>,
// /test/bytes/<n>, /test/chunked/<n>, /test/rendezvous/<n> and
// /test/status/<code>, for the HTTP client's tests.

#include <atomic>
#include <condition_variable>
#include <vector>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace kambri {

struct AppServerOptions {
  int port = 0;  // 0: any free port
  std::string fixturesDir;
  bool testRoutes = false;
  // The server's clock (Unix seconds); the real one when empty.
  std::function<int64_t()> clock;
  // Log each request on standard error.
  bool verbose = false;
};

class AppServer {
 public:
  explicit AppServer(AppServerOptions options);
  ~AppServer();

  // Binds 127.0.0.1 and serves on a thread of its own. The port, or -1 when
  // the port could not be bound.
  int start();
  // Stops serving and joins the thread; safe to call twice.
  void stop();

  int port() const { return port_; }
  std::string baseUrl() const;

  // How many requests each route has seen ("/ntpjson/", "/kambri/info.php",
  // "/kambri/images/<name>", "/test/..."), and the last query of a route.
  int requestCount(const std::string& route) const;
  std::string lastQuery(const std::string& route) const;

 private:
  void installRoutes();
  void count(const std::string& route, const std::string& query);
  int64_t now() const;

  AppServerOptions options_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = -1;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, int> counts_;
  std::map<std::string, std::string> lastQueries_;
  int rendezvousInside_ = 0;
  std::condition_variable rendezvousWake_;
};

}  // namespace kambri
