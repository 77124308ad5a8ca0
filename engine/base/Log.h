#pragma once
// Logging. Everything goes to standard error on the desktop; tests can
// install a sink to capture the lines instead.
//
//   engine::log("loaded %d frames", n);          // the engine's debug log
//   engine::logTag("main", "init hook called");  // the platform log, tagged
//
// Lines never end in a newline: the sink adds it.

#include <functional>
#include <string>

namespace engine {

// printf-style debug line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// printf-style line under a tag (the phone's log has tags; the desktop prints "[tag] ").
void logTag(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A sink receives (tag, line); the tag is empty for the debug log.
using LogSink = std::function<void(const std::string& tag, const std::string& line)>;

// Replaces the sink (an empty function restores standard error). Returns the old one.
LogSink setLogSink(LogSink sink);

}  // namespace engine
