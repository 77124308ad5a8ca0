/*
 * Fills the engine's identity record from the class constants, with one name serving as both title
 * and user agent.
 */
#include "core/GameIdentity.h"

engine::AppIdentity GameIdentity::get() {
  engine::AppIdentity identity;
  identity.name = kName;
  identity.environmentPrefix = "KAMBRI";
  identity.dataFolder = "kambri";
  identity.userAgent = kName;
  identity.designSize = engine::Size(kDesignWidth, kDesignHeight);
  identity.serverUrl = KAMBRI_DEFAULT_SERVER_URL;
  return identity;
}
