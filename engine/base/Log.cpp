/*
 * Formats a printf-style line into a string, then passes it to the installed sink, or to standard
 * error when there is none. One mutex covers both using and replacing the sink.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

// Reading a va_list uses it up, so a copy serves the measuring pass. For "ab%d" with 7, n is 3 and
// the buffer 4, with room for the terminator.
std::string formatV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return {};
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), format, args);
  return std::string(buf.data(), static_cast<size_t>(n));
}

// Log lines may come from worker threads (HTTP, JNI); the sink is called
// under a lock so lines never interleave.
void emit(const std::string& tag, const std::string& line) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  if (currentSink()) {
    // The mutex is still held here and is not recursive, so a sink must not log or call setLogSink
    // itself.
    currentSink()(tag, line);
    return;
  }
  if (tag.empty())
    std::fprintf(stderr, "%s\n", line.c_str());
  else
    std::fprintf(stderr, "[%s] %s\n", tag.c_str(), line.c_str());
}

}  // namespace

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = formatV(format, args);
  va_end(args);
  emit({}, line);
}

void logTag(const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = formatV(format, args);
  va_end(args);
  emit(tag ? tag : "", line);
}

LogSink setLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  LogSink old = std::move(currentSink());
  currentSink() = std::move(sink);
  return old;
}

}  // namespace engine
