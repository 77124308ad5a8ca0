/*
 * Fetches http and https URLs on a small pool of worker threads and hands replies back through
 * runOnEngineThread. send checks the URL and refuses unsuitable ones at once; an accepted request
 * is queued with its own copy of the settings. A worker takes it, perform runs it through libcurl
 * and maps the outcome to an HttpResult, and deliver passes the response to the callback. mutex_
 * guards settings, queue and running count, while g_stopping reaches into running transfers at
 * shutdown. The app server address at the end is independent of the client.
 */
#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/base/AppIdentity.h"
#include "engine/base/EngineQueue.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr size_t kWorkers = 6;
constexpr long kDefaultConnectMs = 30'000;
constexpr long kDefaultRequestMs = 60'000;
constexpr size_t kDefaultMaxBytes = 16u * 1024u * 1024u;

std::mutex g_instanceMutex;
HttpClient* g_instance = nullptr;
// Raised while the client shuts down: running transfers abort at once.
std::atomic<bool> g_stopping{false};

// Global setup has to come before the first transfer and happens once per process, even if the
// client is destroyed and created again.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The application's variable <prefix>_<name> (see AppIdentity).
bool envFlag(const char* name) {
  const char* v = appIdentity().getenv(name);
  // The match is exact and case-sensitive: "TRUE" or "on" count as false, as does an unset
  // variable.
  return v && (std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0 || std::strcmp(v, "yes") == 0);
}

std::string lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative char values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool isLoopbackHost(std::string host) {
  host = lower(host);
  if (!host.empty() && host.back() == '.') host.pop_back();
  if (host == "localhost" || host.ends_with(".localhost")) return true;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    in6_addr a6;
    std::string inner = host.substr(1, host.size() - 2);
    return inet_pton(AF_INET6, inner.c_str(), &a6) == 1 && IN6_IS_ADDR_LOOPBACK(&a6);
  }
  in_addr a4;
  if (inet_pton(AF_INET, host.c_str(), &a4) == 1) return (ntohl(a4.s_addr) >> 24) == 127;
  return false;
}

// Scheme and host of `url` as libcurl reads it; false when it is no URL.
// The host is empty for URLs without one (file:///...).
bool splitUrl(const std::string& url, std::string& scheme, std::string& host) {
  CURLU* u = curl_url();
  if (!u) return false;
  // The flag lets schemes unknown to libcurl parse, so that send can report SCHEME_REFUSED for
  // them rather than INVALID_URL.
  bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
  char* part = nullptr;
  if (ok && curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
    scheme = lower(part);
    curl_free(part);
  } else {
    ok = false;
  }
  part = nullptr;
  host.clear();
  if (ok && curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
    host = part;
    curl_free(part);
  }
  curl_url_cleanup(u);
  return ok;
}

// Carries the reply buffer and its limit into writeBody; tooLarge tells perform why a write error
// happened.
struct Sink {
  Bytes* body;
  size_t max;
  bool tooLarge = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
  Sink* sink = static_cast<Sink*>(user);
  size_t n = size * count;
  // Checked before appending, so the body never grows past max. With max 100 and 90 bytes held, a
  // chunk of 10 fits and one of 11 stops the transfer.
  if (sink->body->size() + n > sink->max) {
    sink->tooLarge = true;
    return 0;  // makes libcurl stop with a write error
  }
  sink->body->insert(sink->body->end(), data, data + n);
  return n;
}

// A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which perform
// reports as CANCELLED.
int progress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return g_stopping.load() ? 1 : 0; }

// Builds the reply for a request that never reaches the network; the fields not set here keep
// their defaults.
HttpResponse refused(const HttpRequest& request, HttpResult result, std::string why) {
  HttpResponse r;
  r.result = result;
  r.error = std::move(why);
  r.url = request.url;
  r.tag = request.tag;
  return r;
}

}  // namespace

const char* httpResultName(HttpResult result) {
  switch (result) {
    case HttpResult::OK:
      return "ok";
    case HttpResult::HTTP_ERROR:
      return "http error";
    case HttpResult::INVALID_URL:
      return "invalid url";
    case HttpResult::SCHEME_REFUSED:
      return "scheme refused";
    case HttpResult::INSECURE_REFUSED:
      return "plain http refused";
    case HttpResult::CANNOT_RESOLVE:
      return "cannot resolve";
    case HttpResult::CANNOT_CONNECT:
      return "cannot connect";
    case HttpResult::TIMEOUT:
      return "timeout";
    case HttpResult::BODY_TOO_LARGE:
      return "body too large";
    case HttpResult::TLS_ERROR:
      return "tls error";
    case HttpResult::CONNECTION_LOST:
      return "connection lost";
    case HttpResult::CANCELLED:
      return "cancelled";
  }
  // Reached only for a value outside the listed enumerators. Without a default label, compilers
  // can warn when a new result lacks a name.
  return "unknown";
}

// --- Instance -------------------------------------------------------------

HttpClient& HttpClient::getInstance() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  if (!g_instance) g_instance = new HttpClient();
  return *g_instance;
}

// Detaches the pointer under the lock but deletes outside it, because the destructor waits for the
// workers. References from getInstance are dead afterwards; a later getInstance creates a new
// client.
void HttpClient::destroyInstance() {
  HttpClient* client;
  {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    client = g_instance;
    g_instance = nullptr;
  }
  delete client;
}

HttpClient::HttpClient()
    : settings_{kDefaultConnectMs, kDefaultRequestMs, kDefaultMaxBytes, envFlag("ALLOW_INSECURE_HTTP"), ""} {
  initCurlOnce();
}

// The order matters: stopping_ is set under mutex_ so that no worker misses the wake-up, then
// g_stopping aborts running transfers. Requests still queued are answered as CANCELLED. The joins
// come before the members go away, since workers use them until they return, and g_stopping is
// lowered last so that a later client can transfer.
HttpClient::~HttpClient() {
  std::deque<Job> waiting;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    waiting.swap(queue_);
  }
  g_stopping = true;
  wake_.notify_all();
  for (auto& job : waiting)
    deliver(job.request, refused(job.request, HttpResult::CANCELLED, "client shut down"));
  for (auto& t : workers_) t.join();
  g_stopping = false;
}

// --- Settings -------------------------------------------------------------

void HttpClient::setTimeoutForConnect(int seconds) { setTimeoutForConnectMs(seconds * 1000L); }
void HttpClient::setTimeoutForRequest(int seconds) { setTimeoutForRequestMs(seconds * 1000L); }

void HttpClient::setTimeoutForConnectMs(long ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  // At least 1 ms, because libcurl takes 0 as "use the default" here and as "no limit" for the
  // request timeout.
  settings_.connectMs = std::max(1L, ms);
}

void HttpClient::setTimeoutForRequestMs(long ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_.requestMs = std::max(1L, ms);
}

int HttpClient::getTimeoutForConnect() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Whole seconds, rounded down: 1500 ms reads back as 1.
  return static_cast<int>(settings_.connectMs / 1000);
}

int HttpClient::getTimeoutForRequest() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(settings_.requestMs / 1000);
}

void HttpClient::setMaxResponseSize(size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_.maxBytes = bytes;
}

size_t HttpClient::getMaxResponseSize() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return settings_.maxBytes;
}

void HttpClient::setAllowInsecureHttp(bool allow) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_.allowInsecure = allow;
}

bool HttpClient::getAllowInsecureHttp() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return settings_.allowInsecure;
}

void HttpClient::setCaBundle(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_.caBundle = path;
}

void HttpClient::setTransportForTests(Transport transport) {
  std::lock_guard<std::mutex> lock(mutex_);
  fake_ = std::move(transport);
}

size_t HttpClient::pendingCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Counts waiting and running transfers; requests answered by the test transport or refused by
  // send are not included.
  return queue_.size() + running_;
}

// --- Sending --------------------------------------------------------------

void HttpClient::send(HttpRequest request) {
  // A copy taken under the lock: later setter calls do not change a request already sent.
  Settings settings;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    settings = settings_;
  }
  // A request can lower the client's limit but not raise it; 0 means no limit of its own.
  if (request.maxResponseBytes > 0) settings.maxBytes = std::min(settings.maxBytes, request.maxResponseBytes);
  std::string scheme, host;
  if (!splitUrl(request.url, scheme, host)) {
    logTag("http", "refused \"%s\": not a URL", request.url.c_str());
    deliver(request, refused(request, HttpResult::INVALID_URL, "not a URL"));
    return;
  }
  if (scheme != "http" && scheme != "https") {
    logTag("http", "refused \"%s\": only http and https are fetched", request.url.c_str());
    deliver(request, refused(request, HttpResult::SCHEME_REFUSED, "scheme " + scheme + " refused"));
    return;
  }
  if (host.empty()) {
    logTag("http", "refused \"%s\": no host", request.url.c_str());
    deliver(request, refused(request, HttpResult::INVALID_URL, "no host"));
    return;
  }
  if (scheme == "http" && !settings.allowInsecure && !isLoopbackHost(host)) {
    logTag("http", "refused \"%s\": plain http is only sent to this machine", request.url.c_str());
    deliver(request, refused(request, HttpResult::INSECURE_REFUSED, "plain http to " + host + " refused"));
    return;
  }
  // The lock was released during the URL checks, so stopping_ is read only now, under the same
  // lock that guards the push. deliver does not take mutex_ itself.
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_) {
    deliver(request, refused(request, HttpResult::CANCELLED, "client shut down"));
    return;
  }
  // Placed after the URL checks, so tests meet the same refusals as real requests. url, tag and
  // succeeded are filled in here; the fake supplies the result and the content.
  if (fake_) {
    runOnEngineThread([fake = fake_, req = std::move(request)] {
      HttpResponse r = fake(req);
      r.url = req.url;
      r.tag = req.tag;
      r.succeeded = r.result == HttpResult::OK;
      if (req.callback) req.callback(r);
    });
    return;
  }
  queue_.push_back(Job{std::move(request), std::move(settings)});
  startWorkersLocked();
  wake_.notify_one();
}

// The caller must hold mutex_. The first queued request starts the full pool. send returns before
// this call once stopping_ is set, so the destructor can join workers_ without the lock.
void HttpClient::startWorkersLocked() {
  while (workers_.size() < kWorkers) workers_.emplace_back([this] { workerLoop(); });
}

void HttpClient::workerLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The condition is checked under the lock before sleeping, so a job queued earlier or a
      // spurious wake-up does no harm.
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      // Raised under the same lock as the pop, so pendingCount does not miss a job between queue
      // and transfer.
      ++running_;
    }
    // Runs without the lock; otherwise the workers would transfer one at a time and send would
    // block.
    HttpResponse response = perform(job.request, job.settings);
    if (!response.succeeded)
      logTag("http", "GET %s failed: %s (%s)", job.request.url.c_str(), httpResultName(response.result),
             response.error.c_str());
    deliver(job.request, std::move(response));
    std::lock_guard<std::mutex> lock(mutex_);
    // Lowered after deliver, so when pendingCount reaches 0 the replies have already been handed
    // over.
    --running_;
  }
}

// Moves the callback out of the request, so call it once per request. Without a callback the
// response is dropped.
void HttpClient::deliver(HttpRequest& request, HttpResponse response) {
  if (!request.callback) return;
  runOnEngineThread([cb = std::move(request.callback), r = std::move(response)] { cb(r); });
}

HttpResponse HttpClient::perform(const HttpRequest& request, const Settings& settings) {
  HttpResponse r;
  r.url = request.url;
  r.tag = request.tag;

  CURL* h = curl_easy_init();
  if (!h) {
    r.result = HttpResult::CONNECTION_LOST;
    r.error = "cannot start a transfer";
    return r;
  }
  curl_slist* headers = nullptr;
  for (const auto& line : request.headers) {
    // A line break would begin a further header line in the request, so such an entry is skipped
    // and the others are still sent.
    if (line.find_first_of("\r\n") != std::string::npos) {
      logTag("http", "header line with a line break dropped");
      continue;
    }
    headers = curl_slist_append(headers, line.c_str());
  }
  // The sink points into r and must outlive the transfer, as must errbuf and the header list.
  Sink sink{&r.body, settings.maxBytes};
  char errbuf[CURL_ERROR_SIZE] = {0};

  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // send has checked only the first URL, so redirects are not followed: a 302 ends as HTTP_ERROR
  // with "status 302".
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for timeouts, which does not work with several threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, settings.connectMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, settings.requestMs);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  // Stops early when the server declares a length over the limit; writeBody covers replies that
  // declare none.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBytes));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.caBundle.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, settings.caBundle.c_str());
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(h, CURLOPT_USERAGENT, appIdentity().userAgent.c_str());
  // Progress reporting is off by default, and without it the callback that watches g_stopping
  // would not run.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progress);

  CURLcode code = curl_easy_perform(h);
  // Both values must be read before the handle is cleaned up.
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.status);
  curl_off_t connectTime = 0;
  curl_easy_getinfo(h, CURLINFO_CONNECT_TIME_T, &connectTime);
  curl_easy_cleanup(h);
  curl_slist_free_all(headers);

  // On success this holds libcurl's text for CURLE_OK, so test succeeded, not whether error is
  // empty.
  r.error = errbuf[0] ? errbuf : curl_easy_strerror(code);
  switch (code) {
    case CURLE_OK:
      r.result = (r.status >= 200 && r.status < 300) ? HttpResult::OK : HttpResult::HTTP_ERROR;
      if (r.result == HttpResult::HTTP_ERROR) r.error = "status " + std::to_string(r.status);
      break;
    case CURLE_URL_MALFORMAT:
      r.result = HttpResult::INVALID_URL;
      break;
    case CURLE_UNSUPPORTED_PROTOCOL:
      r.result = HttpResult::SCHEME_REFUSED;
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      r.result = HttpResult::CANNOT_RESOLVE;
      break;
    case CURLE_COULDNT_CONNECT:
      r.result = HttpResult::CANNOT_CONNECT;
      break;
    case CURLE_OPERATION_TIMEDOUT:
      // A connect time of 0 means no connection was made before time ran out; otherwise the server
      // was reached but the reply took too long.
      r.result = connectTime == 0 ? HttpResult::CANNOT_CONNECT : HttpResult::TIMEOUT;
      break;
    case CURLE_FILESIZE_EXCEEDED:
      r.result = HttpResult::BODY_TOO_LARGE;
      break;
    case CURLE_WRITE_ERROR:
      r.result = sink.tooLarge ? HttpResult::BODY_TOO_LARGE : HttpResult::CONNECTION_LOST;
      break;
    case CURLE_ABORTED_BY_CALLBACK:
      r.result = HttpResult::CANCELLED;
      break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      r.result = HttpResult::TLS_ERROR;
      break;
    default:
      r.result = HttpResult::CONNECTION_LOST;
      break;
  }
  if (r.result == HttpResult::BODY_TOO_LARGE) {
    // A cut-off body is not handed out here. Other failures keep what arrived, such as the page
    // sent with a 404.
    r.body.clear();
    r.error = "reply larger than " + std::to_string(settings.maxBytes) + " bytes";
  }
  r.succeeded = r.result == HttpResult::OK;
  return r;
}

// --- App server address ----------------------------------------------------

namespace {
std::mutex g_serverMutex;
std::string g_serverOverride;

// Removes all trailing slashes, so that a path starting with "/" can be appended without doubling
// it.
std::string trimSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}
}  // namespace

// The override wins, then a non-empty environment variable, then the built-in address.
std::string appServerUrl() {
  {
    std::lock_guard<std::mutex> lock(g_serverMutex);
    if (!g_serverOverride.empty()) return g_serverOverride;
  }
  if (const char* env = appIdentity().getenv("SERVER_URL"); env && *env) return trimSlash(env);
  return trimSlash(appIdentity().serverUrl);
}

void setAppServerUrl(const std::string& url) {
  std::lock_guard<std::mutex> lock(g_serverMutex);
  // An empty url, or one of slashes alone, clears the override and brings back the other two
  // sources.
  g_serverOverride = trimSlash(url);
}

}  // namespace engine
