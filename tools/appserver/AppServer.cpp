#include "AppServer.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

namespace kambri {
namespace {

constexpr const char* kHost = "127.0.0.1";

// ok tells only whether the file opened: a missing file gives an empty string with ok false, an
// empty file an empty string with ok true. Binary mode keeps picture bytes unchanged.
std::string readFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the pattern is not
  // replaced again. The pattern must not be empty, because an empty one matches at every position.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

std::string jsonEscape(const std::string& s) {
  std::string out;
  // Read as unsigned, so that bytes from 0x80 up are copied as they are and not taken for negative
  // control characters.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The raw query: the part of the target after '?', as the game sends a bare
// number without a parameter name.
std::string rawQuery(const httplib::Request& req) {
  size_t q = req.target.find('?');
  return q == std::string::npos ? std::string() : req.target.substr(q + 1);
}

}  // namespace

// The options and the server are in place before the body runs, which installRoutes needs. Nothing
// listens until start().
AppServer::AppServer(AppServerOptions options)
    : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
  installRoutes();
}

// A std::thread that is still joinable when destroyed ends the program, so the thread is joined
// here.
AppServer::~AppServer() { stop(); }

int64_t AppServer::now() const {
  if (options_.clock) return options_.clock();
  return static_cast<int64_t>(std::time(nullptr));
}

// Holds a usable address only after a successful start(), since port_ is -1 until then.
std::string AppServer::baseUrl() const {
  return "http://" + std::string(kHost) + ":" + std::to_string(port_);
}

void AppServer::count(const std::string& route, const std::string& query) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++counts_[route];
  lastQueries_[route] = query;
}

int AppServer::requestCount(const std::string& route) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = counts_.find(route);
  return it == counts_.end() ? 0 : it->second;
}

// An unseen route and a request without a query both give an empty string; requestCount tells them
// apart.
std::string AppServer::lastQuery(const std::string& route) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = lastQueries_.find(route);
  return it == lastQueries_.end() ? std::string() : it->second;
}

void AppServer::installRoutes() {
  httplib::Server& s = *server_;

  if (options_.verbose)
    s.set_logger([](const httplib::Request& req, const httplib::Response& res) {
      std::cerr << "appserver: " << req.method << " " << req.target << " -> " << res.status << std::endl;
    });

  // Server time check. The query is the device's time; the reply carries ours.
  s.Get("/ntpjson/", [this](const httplib::Request& req, httplib::Response& res) {
    count("/ntpjson/", rawQuery(req));
    std::string body = "{\"st\": " + std::to_string(now()) + "}";
    if (!applyScript("/ntpjson/", body, "application/json", res)) res.set_content(body, "application/json");
  });

  // House-advertisement feed; the query is the installation's start count.
  s.Get("/kambri/info.php", [this](const httplib::Request& req, httplib::Response& res) {
    count("/kambri/info.php", rawQuery(req));
    bool ok = false;
    // The feed is read again for each request, so an edited file shows on the next one without a
    // restart.
    std::string feed =
        readFile(options_.feedFile.empty() ? options_.fixturesDir + "/feed.json" : options_.feedFile, ok);
    replaceAll(feed, "{{base}}", baseUrl());
    // The script comes before the check for a missing file, so a test can script a feed without
    // any fixture on disk.
    if (applyScript("/kambri/info.php", feed, "application/json", res)) return;
    if (!ok) {
      res.status = 500;
      res.set_content("{\"error\": \"no feed fixture\"}", "application/json");
      return;
    }
    res.set_content(feed, "application/json");
  });

  // Feed pictures. The name pattern keeps requests inside the images folder.
  s.Get(R"(/kambri/images/([A-Za-z0-9_\-][A-Za-z0-9_.\-]*))",
        [this](const httplib::Request& req, httplib::Response& res) {
          std::string name = req.matches[1];
          count("/kambri/images/" + name, rawQuery(req));
          // The pattern keeps slashes and a leading dot out but allows later dots, so a name such
          // as a..b gets this far and is refused here.
          if (name.find("..") != std::string::npos) {
            res.status = 404;
            return;
          }
          bool ok = false;
          std::string data = readFile(options_.fixturesDir + "/images/" + name, ok);
          bool jpeg = name.ends_with(".jpg") || name.ends_with(".jpeg");
          std::string type = jpeg                     ? "image/jpeg"
                             : name.ends_with(".png") ? "image/png"
                                                      : "application/octet-stream";
          // A script for the exact picture wins; the one for all pictures is tried only when the
          // first finds nothing.
          if (applyScript("/kambri/images/" + name, data, type, res) ||
              applyScript("/kambri/images/*", data, type, res))
            return;
          if (!ok) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
          }
          res.set_content(data, type);
        });

  if (!options_.testRoutes) return;

  s.Get("/test/headers", [this](const httplib::Request& req, httplib::Response& res) {
    count("/test/headers", rawQuery(req));
    std::string body = "{";
    bool first = true;
    for (const auto& [name, value] : req.headers) {
      if (!first) body += ", ";
      first = false;
      body += "\"" + jsonEscape(name) + "\": \"" + jsonEscape(value) + "\"";
    }
    body += "}";
    res.set_content(body, "application/json");
  });

  s.Get(R"(/test/slow/(\d{1,5}))", [this](const httplib::Request& req, httplib::Response& res) {
    count("/test/slow", rawQuery(req));
    // The pattern lets 99999 through, so the wait is capped at 10 s.
    pause(std::min(std::stoi(req.matches[1]), 10000));
    res.set_content("slow reply", "text/plain");
  });

  s.Get(R"(/test/bytes/(\d{1,9}))", [this](const httplib::Request& req, httplib::Response& res) {
    count("/test/bytes", rawQuery(req));
    size_t n = std::min<size_t>(std::stoul(req.matches[1]), 64u << 20);
    res.set_content(std::string(n, 'x'), "application/octet-stream");
  });

  // A body sent in chunks, so that its size is not known in advance.
  s.Get(R"(/test/chunked/(\d{1,9}))", [this](const httplib::Request& req, httplib::Response& res) {
    count("/test/chunked", rawQuery(req));
    size_t n = std::min<size_t>(std::stoul(req.matches[1]), 64u << 20);
    res.set_chunked_content_provider("application/octet-stream", [n](size_t offset, httplib::DataSink& sink) {
      // Called again with the number of bytes already sent. For n = 5000 it sends 4096, then 904,
      // and at offset 5000 ends the stream.
      if (offset >= n) {
        sink.done();
        return true;
      }
      std::string piece(std::min<size_t>(4096, n - offset), 'y');
      return sink.write(piece.data(), piece.size());
    });
  });

  // Answers "met" once <n> requests are inside at the same time ("alone"
  // after 5 s): proves that a client has them in flight together.
  s.Get(R"(/test/rendezvous/(\d{1,2}))", [this](const httplib::Request& req, httplib::Response& res) {
    count("/test/rendezvous", rawQuery(req));
    int n = std::stoi(req.matches[1]);
    std::unique_lock<std::mutex> lock(mutex_);
    ++rendezvousInside_;
    rendezvousWake_.notify_all();
    // Waiting releases the mutex, so other requests can enter and be counted. A stop also ends the
    // wait, hence the count is compared once more before the answer is "met".
    bool met = rendezvousWake_.wait_for(lock, std::chrono::seconds(5), [&] {
      return rendezvousInside_ >= n || stopping_;
    }) && rendezvousInside_ >= n;
    lock.unlock();
    res.set_content(met ? "met" : "alone", "text/plain");
  });

  s.Get(R"(/test/status/(\d{3}))", [this](const httplib::Request& req, httplib::Response& res) {
    count("/test/status", rawQuery(req));
    res.status = std::stoi(req.matches[1]);
    res.set_content("status " + std::to_string(res.status), "text/plain");
  });
}

void AppServer::script(const std::string& route, ScriptedReply reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_[route] = std::move(reply);
}

void AppServer::clearScripts() {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_.clear();
}

// Returns a copy, so the lock is free again before applyScript sits out the scripted delay.
std::optional<ScriptedReply> AppServer::scriptFor(const std::string& route) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = scripts_.find(route);
  if (it == scripts_.end()) return std::nullopt;
  return it->second;
}

void AppServer::pause(int ms) const {
  // In small steps, so that stopping the server does not wait for it.
  for (int waited = 0; waited < ms && !stopping_; waited += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool AppServer::applyScript(const std::string& route, const std::string& usualBody, const std::string& type,
                            httplib::Response& res) {
  auto scripted = scriptFor(route);
  if (!scripted) return false;
  pause(scripted->delayMs);
  // A script without a body keeps the usual one, while a script whose body is an empty string
  // sends an empty reply.
  std::string body = scripted->body ? *scripted->body : usualBody;
  replaceAll(body, "{{base}}", baseUrl());
  res.status = scripted->status;
  if (scripted->dropConnection) {
    // Announce the whole length, send half, then fail the stream.
    size_t half = body.size() / 2;
    // The announced length is one more than the body, so it is above zero and never reached even
    // for an empty body. A body of 10 bytes announces 11, sends 5 and fails. The lambda owns a
    // copy, because it runs after this method has returned.
    res.set_content_provider(body.size() + 1, type,
                             [body, half](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset < half) return sink.write(body.data() + offset, half - offset);
                               return false;
                             });
    return true;
  }
  res.set_content(body, type);
  return true;
}

int AppServer::start() {
  // Binding happens before the thread exists, so the port is known, or the failure reported, when
  // start() returns.
  port_ = options_.port == 0 ? server_->bind_to_any_port(kHost)
                             : (server_->bind_to_port(kHost, options_.port) ? options_.port : -1);
  if (port_ <= 0) {
    port_ = -1;
    return -1;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop() that came before the loop started would be lost; wait for it.
  for (int i = 0; i < 2000 && !server_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port_;
}

void AppServer::stop() {
  {
    // The flag is set under the mutex, so a rendezvous request cannot check it, miss the wake-up
    // and then sleep on. Scripted delays read it without the lock, which is why it is atomic.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  rendezvousWake_.notify_all();
  if (server_) server_->stop();
  // After the first call the thread is no longer joinable, so a second stop() passes straight
  // through.
  if (thread_.joinable()) thread_.join();
}

}  // namespace kambri
