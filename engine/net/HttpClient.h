#pragma once
// Asynchronous HTTP GET for the game: the app server's feed, its images and
// the server time check.
//
//   engine::HttpRequest req;
//   req.url = engine::appServerUrl() + "/ntpjson/?" + std::to_string(now);
//   req.headers = {"Content-Type: application/json; charset=utf-8"};
//   req.callback = [](const engine::HttpResponse& r) { if (r.succeeded) ... };
//   engine::HttpClient::getInstance().setTimeoutForConnect(5);
//   engine::HttpClient::getInstance().send(std::move(req));
//
// Requests run on worker threads, several at once; each callback runs
// exactly once, on the engine thread (through engine::runOnEngineThread), in
// whatever order the replies complete. Nothing is retried.
//
// Safety rules, always on:
// - only http: and https: URLs; redirects are not followed;
// - https peers are verified (certificate chain and host name);
// - plain http is sent only to a loopback host (localhost, 127.0.0.0/8,
//   ::1) unless plain http was allowed (setAllowInsecureHttp, the
//   launcher's --allow-insecure-http, env <PREFIX>_ALLOW_INSECURE_HTTP=1);
// - a reply larger than the size cap is dropped as BODY_TOO_LARGE;
// - every request has a whole-request time-out, so a silent server cannot
//   hold a worker for ever.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Bytes.h"

namespace engine {

// Every way a request can end.
enum class HttpResult {
  OK,                // a reply with status 2xx
  HTTP_ERROR,        // a reply with another status (body kept)
  INVALID_URL,       // not a URL
  SCHEME_REFUSED,    // not http: or https:
  INSECURE_REFUSED,  // plain http to a host that is not loopback
  CANNOT_RESOLVE,
  CANNOT_CONNECT,  // refused, unreachable, or the connect time-out passed
  TIMEOUT,         // the whole-request time-out passed
  BODY_TOO_LARGE,
  TLS_ERROR,        // handshake failed or the peer could not be verified
  CONNECTION_LOST,  // the peer closed or sent something unreadable
  CANCELLED,        // the client shut down first
};

const char* httpResultName(HttpResult result);

struct HttpResponse {
  bool succeeded = false;  // result == OK
  HttpResult result = HttpResult::CANCELLED;
  long status = 0;  // HTTP status, 0 when no reply came
  Bytes body;
  std::string error;  // human-readable, for logs
  std::string url;
  std::string tag;
};

struct HttpRequest {
  std::string url;
  std::vector<std::string> headers;  // whole lines, "Name: value"
  std::string tag;                   // handed back in the response
  std::function<void(const HttpResponse&)> callback;
  // A tighter size cap for this request alone (0: the client's); a larger
  // value does not lift the client's cap.
  size_t maxResponseBytes = 0;
};

class HttpClient {
 public:
  static HttpClient& getInstance();
  // Cancels what is waiting, waits for the requests in flight and stops the
  // workers. Their callbacks are still posted (as CANCELLED when they had
  // not started). The next getInstance makes a fresh client.
  static void destroyInstance();

  // Client-wide settings; they apply to requests sent after the call.
  void setTimeoutForConnect(int seconds);
  int getTimeoutForConnect() const;
  // Whole-request time-out (connect, send, and reading the whole reply).
  void setTimeoutForRequest(int seconds);
  int getTimeoutForRequest() const;
  void setMaxResponseSize(size_t bytes);
  size_t getMaxResponseSize() const;
  void setAllowInsecureHttp(bool allow);
  bool getAllowInsecureHttp() const;
  // Certificate authorities for https; "" uses the system's store.
  void setCaBundle(const std::string& path);

  // Queues a GET. The callback (if any) runs once on the engine thread.
  // A URL refused by the rules above is answered the same way, without any
  // network traffic.
  void send(HttpRequest request);

  // Requests queued or running (for tests and diagnostics).
  size_t pendingCount() const;

  // A fake transport for tests of code above the client: while one is set,
  // every request that passes the URL rules is answered by `transport`
  // (called on the engine thread, at the drain that delivers the reply)
  // instead of the network. nullptr restores the network.
  using Transport = std::function<HttpResponse(const HttpRequest&)>;
  void setTransportForTests(Transport transport);

  // Millisecond forms for tests that cannot wait whole seconds.
  void setTimeoutForConnectMs(long ms);
  void setTimeoutForRequestMs(long ms);

 private:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  struct Settings {
    long connectMs;
    long requestMs;
    size_t maxBytes;
    bool allowInsecure;
    std::string caBundle;
  };
  struct Job {
    HttpRequest request;
    Settings settings;
  };

  void workerLoop();
  void startWorkersLocked();
  static HttpResponse perform(const HttpRequest& request, const Settings& settings);
  static void deliver(HttpRequest& request, HttpResponse response);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<std::thread> workers_;
  size_t running_ = 0;
  bool stopping_ = false;
  Settings settings_;
  Transport fake_;
};

// The app server's base URL without a trailing '/': the launcher's
// --server-url, else env <PREFIX>_SERVER_URL, else the app's own (both in
// AppIdentity).
std::string appServerUrl();
// "" restores the environment / build default.
void setAppServerUrl(const std::string& url);

}  // namespace engine
