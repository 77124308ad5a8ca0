/*
 * Keeps one global pointer to the most recently constructed application object; a destructor
 * clears it only while it still points at that object, so destroying a replaced one leaves its
 * successor registered.
 */
#include "engine/scene/Application.h"

#include "engine/base/Log.h"

namespace engine {
namespace {
Application* g_application = nullptr;
}  // namespace

Application::Application() {
  if (g_application) log("Application: a second application object replaces the first as the instance");
  g_application = this;
}

Application::Application(AppIdentity identity) : Application() { setAppIdentity(std::move(identity)); }

Application::~Application() {
  if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

}  // namespace engine
