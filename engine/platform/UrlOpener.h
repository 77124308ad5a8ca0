#pragma once
// Opening links in the system's browser or store.
//
// Only http:, https: and market: links are opened; anything else (file:,
// javascript:, intent:, a bare path) is refused with a log line. On the
// desktop a market link goes to the store's web page. Every request is
// logged. The desktop backend starts the system opener (xdg-open) with the
// URL as one argument of an argument vector: no shell ever sees it.
// Tests install the recording backend and read what would have opened.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class UrlOpenerBackend {
 public:
  virtual ~UrlOpenerBackend() = default;
  // `url` has passed the checks. True when the opener was started.
  virtual bool open(const std::string& url) = 0;
};

// Runs `program url` through posix_spawnp; never waits for it (a reaper
// thread collects the exit status).
class SpawnUrlOpener : public UrlOpenerBackend {
 public:
  explicit SpawnUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  bool open(const std::string& url) override;

 private:
  std::string program_;
};

// Headless: records the URLs and opens nothing.
class RecordingUrlOpener : public UrlOpenerBackend {
 public:
  bool open(const std::string& url) override;
  std::vector<std::string> urls() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> urls_;
};

class UrlOpener {
 public:
  // Checks and opens `url`; false when refused or when the opener failed.
  static bool openUrl(const std::string& url);

  // What the desktop hands to the backend for `url`: the URL itself, a
  // market link turned into the store's web page, or "" when refused.
  static std::string desktopUrlFor(const std::string& url);

  // Replaces the backend (nullptr restores the desktop one). Returns the
  // old one.
  static std::shared_ptr<UrlOpenerBackend> setBackend(std::shared_ptr<UrlOpenerBackend> backend);
};

}  // namespace engine
