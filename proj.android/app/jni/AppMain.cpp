#include "AppMain.h"

#include <memory>

#include "core/AppDelegate.h"
#include "engine/base/Log.h"

namespace {
std::unique_ptr<engine::Application> gApplication;
}

engine::Application* createApplication() { return new AppDelegate(); }

void applicationInit() {
  engine::logTag("main", "application init");
  // The old object unregisters itself before the new one registers.
  gApplication.reset();
  gApplication.reset(createApplication());
}

void releaseApplication() { gApplication.reset(); }
