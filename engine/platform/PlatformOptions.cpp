/*
 * Applies the platform's command-line settings straight to the services they concern and hands the
 * rest back to the launcher. Arguments are handled left to right, so a repeated setting such as
 * the data folder ends with its last value, while asset paths add up.
 */
#include "engine/platform/PlatformOptions.h"

#include "engine/base/AppIdentity.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

namespace engine {

PlatformOptionsResult applyPlatformOptions(const std::vector<std::string>& args) {
  PlatformOptionsResult result;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasValue = false;
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    auto takeValue = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 < args.size()) {
        // Advancing i consumes the next argument, so the main loop does not see the value as an
        // option of its own.
        value = args[++i];
        return true;
      }
      result.errors.push_back(arg + " needs a value");
      return false;
    };

    if (arg == "--data-dir") {
      if (takeValue()) FileUtils::getInstance().setWritablePath(value);
    } else if (arg == "--asset-path") {
      if (takeValue()) FileUtils::getInstance().addSearchPath(value);
    } else if (arg == "--server-url") {
      if (takeValue()) setAppServerUrl(value);
    } else if (arg == "--allow-insecure-http" && !hasValue) {
      // This switch takes no value; written with "=something" it goes to the remaining arguments.
      HttpClient::getInstance().setAllowInsecureHttp(true);
    } else if (arg == "--language") {
      if (takeValue()) Device::setLanguageOverride(Device::languageFromLocale(value));
    } else {
      // The untouched argument is passed on, not the half cut off at '='.
      result.remaining.push_back(args[i]);
    }
  }
  return result;
}

std::string platformOptionsHelp() {
  return "  --data-dir DIR          folder for saves and caches (default: per-user data folder)\n"
         "  --asset-path DIR        extra folder to look for assets in (repeatable)\n"
         "  --server-url URL        app server base URL (default: $" +
         appIdentity().variable("SERVER_URL") +
         " or the build's)\n"
         "  --allow-insecure-http   allow plain http to hosts other than this machine\n"
         "  --language CODE         pretend the device language is CODE (e.g. ja, ko, zh_TW, en)\n";
}

}  // namespace engine
