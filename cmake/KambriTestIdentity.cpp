// Linked into every test executable that runs the engine: the game's identity
// (core/GameIdentity), which the engine's own tests cannot link. The files,
// the HTTP client and the audio engine read the KAMBRI_ variables through it,
// and views take its design size.
#include "engine/base/AppIdentity.h"

namespace {
struct TestIdentity {
  TestIdentity() {
    engine::AppIdentity identity;
    identity.name = "Kambri";
    identity.environmentPrefix = "KAMBRI";
    identity.dataFolder = "kambri";
    identity.userAgent = "Kambri";
    identity.designSize = engine::Size(709, 1536);
    identity.serverUrl = "http://127.0.0.1:8080";
    engine::setAppIdentity(identity);
  }
} const kTestIdentity;
}  // namespace
