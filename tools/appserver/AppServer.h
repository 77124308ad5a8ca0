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
//
// Tests can script the real routes: another status, another body, a delay,
// or a connection dropped in the middle of the body (see ScriptedReply).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Response;
}  // namespace httplib

namespace kambri {

struct AppServerOptions {
  int port = 0;  // 0: any free port
  std::string fixturesDir;
  // The feed served instead of <fixturesDir>/feed.json, when not empty.
  std::string feedFile;
  bool testRoutes = false;
  // The server's clock (Unix seconds); the real one when empty.
  std::function<int64_t()> clock;
  // Log each request on standard error.
  bool verbose = false;
};

// How a scripted route answers instead of its usual reply.
struct ScriptedReply {
  int status = 200;
  std::optional<std::string> body;  // the usual body when empty ({{base}} is filled in)
  int delayMs = 0;                  // wait before answering
  bool dropConnection = false;      // send half a body, then close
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

  // Scripts a route: "/ntpjson/", "/kambri/info.php", "/kambri/images/<name>"
  // or "/kambri/images/*" (every picture). Thread-safe; applies to requests
  // that arrive afterwards.
  void script(const std::string& route, ScriptedReply reply);
  void clearScripts();

 private:
  void installRoutes();
  void count(const std::string& route, const std::string& query);
  std::optional<ScriptedReply> scriptFor(const std::string& route) const;
  // Applies a script to `res`; true when the script replaced the reply.
  bool applyScript(const std::string& route, const std::string& usualBody, const std::string& type,
                   httplib::Response& res);
  void pause(int ms) const;
  int64_t now() const;

  AppServerOptions options_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = -1;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, int> counts_;
  std::map<std::string, std::string> lastQueries_;
  std::map<std::string, ScriptedReply> scripts_;
  int rendezvousInside_ = 0;
  std::condition_variable rendezvousWake_;
};

}  // namespace kambri
