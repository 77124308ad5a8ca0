#pragma once
// Collects log lines while it lives, for tests:
//
//   engine::LogCapture log;
//   doSomething();
//   EXPECT_TRUE(log.contains("http false=============="));
//
// The previous sink is restored on destruction. Thread-safe.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

class LogCapture {
 public:
  struct Line {
    std::string tag;
    std::string text;
  };

  LogCapture() {
    previous_ = setLogSink([this](const std::string& tag, const std::string& text) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back({tag, text});
    });
  }
  ~LogCapture() { setLogSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  size_t size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_.size();
  }
  // True when some line's text contains `needle` (and carries `tag`, if given).
  bool contains(const std::string& needle, const char* tag = nullptr) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
      return l.text.find(needle) != std::string::npos && (!tag || l.tag == tag);
    });
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  LogSink previous_;
};

}  // namespace engine
