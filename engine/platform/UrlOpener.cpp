/*
 * Checks a link, rewrites it for the desktop and passes it to a replaceable backend. openUrl gets
 * its target from desktopUrlFor, where an empty result means refusal, and then calls the backend
 * in use. The global mutex covers just the backend pointer, not the open call itself.
 */
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/base/Log.h"

extern char** environ;

namespace engine {
namespace {

std::mutex g_mutex;
std::shared_ptr<UrlOpenerBackend> g_backend;

// Builds the spawning backend on first use or after setBackend(nullptr). The caller gets its own
// shared_ptr, so a backend replaced during open stays alive until that call returns.
std::shared_ptr<UrlOpenerBackend> currentBackend() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_backend) g_backend = std::make_shared<SpawnUrlOpener>();
  return g_backend;
}

std::string schemeOf(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return scheme;
}

bool hasControlCharacters(const std::string& url) {
  // Taking unsigned char keeps UTF-8 bytes of 0x80 and up from turning negative and counting as
  // below 0x20.
  return std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace

std::string UrlOpener::desktopUrlFor(const std::string& url) {
  if (url.empty() || hasControlCharacters(url)) return {};
  std::string scheme = schemeOf(url);
  if (scheme == "http" || scheme == "https") {
    // Something must follow "scheme://" for the browser to have a host.
    size_t start = scheme.size() + 1;
    if (url.compare(start, 2, "//") != 0 || url.size() <= start + 2) return {};
    return url;
  }
  if (scheme == "market") {
    // market://details?id=<package> -> the store's page of that package.
    const std::string prefix = "market://details?";
    if (url.compare(0, prefix.size(), prefix) != 0) return {};
    return "https://play.google.com/store/apps/details?" + url.substr(prefix.size());
  }
  return {};
}

bool UrlOpener::openUrl(const std::string& url) {
  std::string target = desktopUrlFor(url);
  if (target.empty()) {
    logTag("url", "refused to open \"%s\": only http, https and market links are opened", url.c_str());
    return false;
  }
  logTag("url", "open %s", target.c_str());
  return currentBackend()->open(target);
}

std::shared_ptr<UrlOpenerBackend> UrlOpener::setBackend(std::shared_ptr<UrlOpenerBackend> backend) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto old = std::move(g_backend);
  g_backend = std::move(backend);
  return old;
}

bool SpawnUrlOpener::open(const std::string& url) {
  // argv wants writable, null-terminated char arrays, so both strings are copied.
  std::vector<char> program(program_.begin(), program_.end());
  program.push_back('\0');
  std::vector<char> arg(url.begin(), url.end());
  arg.push_back('\0');
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, program.data(), nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number itself rather than setting errno.
  if (rc != 0) {
    logTag("url", "cannot start %s: %s", program_.c_str(), std::strerror(rc));
    return false;
  }
  // Reap the child in the background so that it leaves no zombie.
  std::thread([pid] {
    // The lambda copies pid because the thread outlives this call; a wait broken by a signal is
    // tried again.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool RecordingUrlOpener::open(const std::string& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  urls_.push_back(url);
  return true;
}

std::vector<std::string> RecordingUrlOpener::urls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return urls_;
}

void RecordingUrlOpener::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  urls_.clear();
}

}  // namespace engine
