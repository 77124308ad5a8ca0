#pragma once
// Command-line settings of the platform services, shared by every launcher:
//
//   --data-dir DIR          writable folder (instead of the per-user one)
//   --asset-path DIR        one more asset search path (repeatable, appended)
//   --server-url URL        the app server's base URL
//   --allow-insecure-http   let plain http reach hosts beyond this machine
//   --language CODE         device language as a locale name ("ja", "zh_TW")
//
// Both "--flag value" and "--flag=value" are accepted.

#include <string>
#include <vector>

namespace engine {

struct PlatformOptionsResult {
  std::vector<std::string> remaining;  // arguments that are not ours, in order
  std::vector<std::string> errors;     // e.g. "--data-dir needs a value"
};

// Applies the settings above and returns what is left for the caller.
PlatformOptionsResult applyPlatformOptions(const std::vector<std::string>& args);

// One line per option, for a launcher's --help.
std::string platformOptionsHelp();

}  // namespace engine
