#include "engine/scene/EngineServices.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {
namespace {
EngineServices* g_services = nullptr;
void (*g_maker)() = nullptr;
}  // namespace

EngineServices& EngineServices::get() {
  if (!g_services && g_maker) g_maker();
  if (!g_services) {
    // Only a program without a director gets here; nothing could run its nodes.
    log("EngineServices: used in a program without a director");
    std::abort();
  }
  return *g_services;
}

EngineServices* EngineServices::peek() { return g_services; }

void EngineServices::install(EngineServices* services) { g_services = services; }

void EngineServices::setMaker(void (*maker)()) { g_maker = maker; }

}  // namespace engine
