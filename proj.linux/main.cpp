// Desktop launcher.
//
//   kambri [--headless] [--frames N] [platform options]
//
// --headless  no window: the null renderer, ticks as fast as they run;
//             silent audio, links recorded instead of opened
// --frames N  stop after N ticks (default: run until the director ends)
// --no-java   without the Java VM hosting the desktop activity (DesktopJava.h)
// Platform options (--data-dir, --asset-path, --server-url,
// --allow-insecure-http, --language): see engine/platform/PlatformOptions.h.
//
// Until the game's application object is linked in, the launcher runs an
// empty scene so the loop, the clock and shutdown can be exercised.

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "DesktopJava.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EngineQueue.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/PlatformOptions.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"

namespace {

struct Options {
  bool headless = false;
  long frames = -1;
};

bool parse(int argc, char** argv, Options& out) {
  auto platform = engine::applyPlatformOptions(std::vector<std::string>(argv + 1, argv + argc));
  for (const auto& error : platform.errors) engine::logTag("launcher", "%s", error.c_str());
  if (!platform.errors.empty()) return false;
  const auto& args = platform.remaining;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--frames" && i + 1 < args.size()) {
      char* end = nullptr;
      const char* value = args[++i].c_str();
      out.frames = std::strtol(value, &end, 10);
      if (!end || *end != '\0' || out.frames < 0) {
        engine::logTag("launcher", "--frames needs a whole number of ticks, got \"%s\"", value);
        return false;
      }
    } else if (arg == "--no-java" || arg.rfind("--java-option=", 0) == 0) {
      // DesktopJava.cpp reads these.
    } else {
      // Options the launcher does not know yet (for example --screenshot)
      // are left to the parts that will handle them.
      engine::logTag("launcher", "ignoring option \"%s\"", arg.c_str());
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) return 2;
  if (options.headless) {
    engine::AudioEngine::setBackend(std::make_shared<engine::HeadlessAudio>());
    engine::UrlOpener::setBackend(std::make_shared<engine::RecordingUrlOpener>());
  }
  startDesktopJava(argc, argv);

  engine::Director* director = engine::Director::getInstance();
  engine::Application* app = engine::Application::getInstance();
  if (app) app->initGLContextAttrs();
  if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("Kambri"));

  if (app) {
    if (!app->applicationDidFinishLaunching()) {
      engine::logTag("launcher", "the application did not finish launching");
      engine::Director::destroyInstance();
      return 1;
    }
  } else {
    director->runWithScene(engine::Scene::create());
  }

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  long frame = 0;
  while (!director->hasEnded() && (options.frames < 0 || frame < options.frames)) {
    engine::GLView* view = director->getOpenGLView();
    if (view) {
      view->pollEvents();
      if (view->windowShouldClose()) director->end();
    }
    double interval = director->getAnimationInterval();
    double dt = interval;
    if (!options.headless) {
      // Real time on screen; headless runs tick exactly one interval each.
      auto now = Clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    director->mainLoop(dt);
    ++frame;
    if (!options.headless) {
      auto next = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
      std::this_thread::sleep_until(next);
    }
  }
  engine::logTag("launcher", "stopped after %ld ticks", frame);
  engine::Director::destroyInstance();
  // Stop the services: replies still in flight are dropped, unsaved
  // settings are written.
  engine::HttpClient::destroyInstance();
  engine::EngineQueue::shared().clear();
  engine::AudioEngine::end();
  engine::UserDefault::destroyInstance();
  return 0;
}
