// Desktop launcher.
//
//   kambri [--headless] [--frames N] [--screenshot FILE] [platform options]
//
// --headless         no window: an offscreen GL target of the design size
//                    (the null renderer when offscreen GL is unavailable);
//                    ticks run as fast as they can, one frame interval each;
//                    silent audio, links recorded instead of opened. Also
//                    chosen when there is no display. KAMBRI_HEADLESS=1 does
//                    the same.
// --frames N         stop after N ticks (default: until the window closes or
//                    the game ends)
// --screenshot FILE  write the last frame to FILE (PNG) and say where
// --no-java          without the Java VM hosting the desktop activity (DesktopJava.h)
// Platform options (--data-dir, --asset-path, --server-url,
// --allow-insecure-http, --language): see engine/platform/PlatformOptions.h.
//
// The window keeps the design aspect (709 x 1536), sized to fit the screen,
// and is resizable; the no-border policy decides what is cut off. Mouse and
// touch screen give one-finger touches, Escape is the back key, minimising
// and restoring send the game to the background and back.
//
// The launcher plays the phone's part: it calls the game's application-init
// hook, asks the application object for the context attributes, calls its
// launch handler (which makes the view through the factory installed here)
// and runs the loop. Closing the window, the last of --frames, SIGINT or
// SIGTERM end the game the way a phone does: the app goes to the background
// first (which saves the player's state), then the process exits. SIGUSR1
// and SIGUSR2 send a game without a window to the background and back, as
// minimising and restoring the window do.

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "AppMain.h"
#include "DesktopJava.h"
#include "core/DataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EngineQueue.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/PlatformOptions.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLViewImpl.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kDesignWidth = 709;
constexpr int kDesignHeight = 1536;

struct Options {
  bool headless = false;
  long frames = -1;
  std::string screenshot;
};

bool parse(int argc, char** argv, Options& out) {
  if (const char* env = std::getenv("KAMBRI_HEADLESS"); env && std::strcmp(env, "1") == 0)
    out.headless = true;
  auto platform = engine::applyPlatformOptions(std::vector<std::string>(argv + 1, argv + argc));
  for (const auto& error : platform.errors) engine::logTag("launcher", "%s", error.c_str());
  if (!platform.errors.empty()) return false;
  const auto& args = platform.remaining;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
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
    } else if (arg == "--screenshot" && i + 1 < args.size()) {
      out.screenshot = args[++i];
    } else if (arg == "--no-java" || arg.rfind("--java-option=", 0) == 0) {
      // DesktopJava.cpp reads these.
    } else {
      engine::logTag("launcher", "unknown option \"%s\"", arg.c_str());
      return false;
    }
  }
  return true;
}

bool haveDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// The largest design-aspect window that fits in 90% of the screen.
void windowSizeForScreen(int& width, int& height) {
  width = kDesignWidth / 2;
  height = kDesignHeight / 2;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    double scale = std::min(usable.w * 0.9 / kDesignWidth, usable.h * 0.9 / kDesignHeight);
    width = std::max(1, static_cast<int>(kDesignWidth * scale));
    height = std::max(1, static_cast<int>(kDesignHeight * scale));
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Views the game asks for with GLView::create: a window when possible,
// otherwise an offscreen target of the design size.
void installViewFactory(bool headless) {
  engine::GLView::setFactory([headless](const std::string& title) -> engine::GLView* {
    if (!headless) {
      int w = 0, h = 0;
      windowSizeForScreen(w, h);
      if (auto* view = engine::gl::GLViewImpl::createWindow(title, w, h, true)) return view;
      engine::logTag("launcher", "no window could be opened; running headless");
    }
    auto* view = engine::gl::GLViewImpl::createOffscreen(title, kDesignWidth, kDesignHeight);
    if (!view) engine::logTag("launcher", "no offscreen GL either; nothing will be drawn");
    return view;  // nullptr: GLView::create falls back to a null-renderer view
  });
}

volatile std::sig_atomic_t gStopSignal = 0;
volatile std::sig_atomic_t gBackgroundAsked = 0;
volatile std::sig_atomic_t gForegroundAsked = 0;

void onStopSignal(int signal) { gStopSignal = signal; }
void onBackgroundSignal(int) { gBackgroundAsked = 1; }
void onForegroundSignal(int) { gForegroundAsked = 1; }

bool isOffscreen(engine::GLView* view) {
  auto* gl = dynamic_cast<engine::gl::GLViewImpl*>(view);
  return !gl || gl->isOffscreen();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) return 2;
  if (!options.headless && !haveDisplay()) {
    engine::logTag("launcher", "no display; running headless");
    options.headless = true;
  }
  if (options.headless) {
    engine::AudioEngine::setBackend(std::make_shared<engine::HeadlessAudio>());
    engine::UrlOpener::setBackend(std::make_shared<engine::RecordingUrlOpener>());
  }
  startDesktopJava(argc, argv);

  installViewFactory(options.headless);
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
  // Minimise and restore for a game without a window.
  std::signal(SIGUSR1, onBackgroundSignal);
  std::signal(SIGUSR2, onForegroundSignal);

  applicationInit();
  engine::Director* director = engine::Director::getInstance();
  engine::Application* app = engine::Application::getInstance();
  if (!app) {
    engine::logTag("launcher", "the game made no application object");
    return 1;
  }
  app->initGLContextAttrs();
  if (!app->applicationDidFinishLaunching()) {
    engine::logTag("launcher", "the application did not finish launching");
    engine::Director::destroyInstance();
    releaseApplication();
    return 1;
  }
  bool offscreen = isOffscreen(director->getOpenGLView());
  if (auto* gl = dynamic_cast<engine::gl::GLViewImpl*>(director->getOpenGLView()); gl && offscreen) {
    // Nobody watches an offscreen target: draw only the frames captured.
    gl->getGLRenderer()->setDrawOnlyCapturedFrames(true);
  }

  bool captureAsked = false;
  auto askForScreenshot = [&] {
    engine::Renderer* renderer = director->getRenderer();
    if (options.screenshot.empty() || captureAsked || !renderer) return;
    captureAsked = true;
    renderer->captureScreen(options.screenshot, [](bool ok, const std::string& path) {
      if (ok) {
        engine::logTag("launcher", "screenshot written to %s", path.c_str());
      } else {
        engine::logTag("launcher", "no screenshot: could not capture or write %s", path.c_str());
      }
    });
  };

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  long frame = 0;
  while (!director->hasEnded() && (options.frames < 0 || frame < options.frames)) {
    engine::GLView* view = director->getOpenGLView();
    if (view) {
      view->pollEvents();
      if (view->windowShouldClose()) break;
    }
    if (gStopSignal) {
      engine::logTag("launcher", "signal %d: stopping", static_cast<int>(gStopSignal));
      break;
    }
    if (gBackgroundAsked) {
      gBackgroundAsked = 0;
      if (director->isAnimating()) {
        app->applicationDidEnterBackground();
        engine::logTag("launcher", "in the background (SIGUSR1)");
      }
    }
    if (gForegroundAsked) {
      gForegroundAsked = 0;
      if (!director->isAnimating()) {
        app->applicationWillEnterForeground();
        engine::logTag("launcher", "in the foreground again (SIGUSR2)");
      }
    }
    // The last tick's frame is the one captured.
    if (options.frames >= 0 && frame == options.frames - 1) askForScreenshot();
    double interval = director->getAnimationInterval();
    double dt = interval;
    if (!offscreen) {
      // Real time on screen; offscreen runs tick exactly one interval each.
      auto now = Clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    director->mainLoop(dt);
    ++frame;
    if (!offscreen) {
      auto next = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
      std::this_thread::sleep_until(next);
    }
  }
  if (!options.screenshot.empty() && !captureAsked && !director->hasEnded()) {
    askForScreenshot();
    director->mainLoop(0);  // one more frame, to be captured
  }
  engine::EngineQueue::shared().drain();  // the capture's report
  // Leaving is going to the background for good (unless the window was
  // minimised, which did so already).
  if (director->isAnimating()) app->applicationDidEnterBackground();
  engine::Scene* lastScene = director->getRunningScene();
  engine::logTag("launcher", "stopped after %ld ticks on scene \"%s\"", frame,
                 lastScene ? lastScene->getName().c_str() : "");
  engine::Director::destroyInstance();
  // Stop the services: replies still in flight are dropped, unsaved
  // settings are written.
  engine::HttpClient::destroyInstance();
  engine::EngineQueue::shared().clear();
  releaseApplication();  // ends the audio engine
  DataManager::destroyInstance();
  engine::UserDefault::destroyInstance();
  return 0;
}
