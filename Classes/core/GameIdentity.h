#pragma once
// The game as the engine knows it: its name, the prefix of its environment
// variables (KAMBRI_DATA_DIR, KAMBRI_ASSET_PATHS, KAMBRI_SERVER_URL,
// KAMBRI_ALLOW_INSECURE_HTTP, KAMBRI_AUDIO), its data folder, its HTTP user
// agent, its design size and its app server (the build's
// KAMBRI_DEFAULT_SERVER_URL). The application object and the desktop
// launcher hand it to the engine before anything else runs.

#include "engine/base/AppIdentity.h"

class GameIdentity {
 public:
  GameIdentity() = delete;

  static constexpr const char* kName = "Kambri";
  // The phone's shape in design points; every screen is laid out on it.
  static constexpr float kDesignWidth = 709;
  static constexpr float kDesignHeight = 1536;

  static engine::AppIdentity get();
  static void install() { engine::setAppIdentity(get()); }
};
