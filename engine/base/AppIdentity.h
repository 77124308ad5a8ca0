#pragma once
// Who the application is, as far as the engine needs to know: the name of
// its window, the prefix of its environment variables (PREFIX_DATA_DIR,
// PREFIX_ASSET_PATHS, PREFIX_SERVER_URL, PREFIX_ALLOW_INSECURE_HTTP,
// PREFIX_AUDIO), the name of its per-user data folder, its HTTP user agent,
// its design size and the app server it talks to unless told otherwise.
//
// The application sets it once at start-up, before the first file, HTTP or
// audio call: the file utilities and the HTTP client read it when they are
// created. Until then the engine runs as a nameless app that reads no
// environment variables.

#include <string>

#include "engine/math/Geometry.h"

namespace engine {

struct AppIdentity {
  std::string name = "app";
  std::string environmentPrefix;  // "" reads no variables
  std::string dataFolder = "app";
  std::string userAgent = "app";
  Size designSize{640, 960};
  std::string serverUrl;  // "" when the app has no server of its own

  // The variable `<prefix>_<name>`, or null when unset or without a prefix.
  const char* getenv(const std::string& name) const;
  // How the variable is written, for help texts.
  std::string variable(const std::string& name) const;
};

void setAppIdentity(AppIdentity identity);
const AppIdentity& appIdentity();

}  // namespace engine
