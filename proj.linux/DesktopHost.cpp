// The library's side of the desktop launcher (DesktopHost.h): the view
// factory, the Java activity, the init hook and the app's life cycle, on the
// engine inside this library.

#include "DesktopHost.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AppMain.h"
#include "DesktopJava.h"
#include "core/DataManager.h"
#include "core/GameIdentity.h"
#include "core/InitLoading.h"
#include "devtools/DevScenes.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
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

constexpr int kDesignWidth = static_cast<int>(GameIdentity::kDesignWidth);
constexpr int kDesignHeight = static_cast<int>(GameIdentity::kDesignHeight);

bool gOffscreen = true;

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

std::string devSceneNames() {
  std::string list;
  for (const std::string& name : DevScenes::names()) list += (list.empty() ? "" : "|") + name;
  return list;
}

bool isOffscreen(engine::GLView* view) {
  auto* gl = dynamic_cast<engine::gl::GLViewImpl*>(view);
  return !gl || gl->isOffscreen();
}

}  // namespace

int kambri_desktop_launch(int argc, char** argv, int headless) {
  // Before the options: they reach the files and the HTTP client.
  GameIdentity::install();
  auto platform = engine::applyPlatformOptions(std::vector<std::string>(argv + 1, argv + argc));
  for (const auto& error : platform.errors) engine::logTag("launcher", "%s", error.c_str());
  if (!platform.errors.empty()) return 2;
  std::string devScene;
  for (size_t i = 0; i < platform.remaining.size(); ++i) {
    const std::string& arg = platform.remaining[i];
    // DesktopJava.cpp reads these.
    if (arg == "--no-java" || arg.rfind("--java-option=", 0) == 0) continue;
    if (arg == "--dev-scene" || arg.rfind("--dev-scene=", 0) == 0) {
      if (arg == "--dev-scene") {
        devScene = i + 1 < platform.remaining.size() ? platform.remaining[++i] : "";
      } else {
        devScene = arg.substr(std::strlen("--dev-scene="));
      }
      if (!DevScenes::isKnown(devScene)) {
        engine::logTag("launcher", "--dev-scene needs one of %s, got \"%s\"", devSceneNames().c_str(),
                       devScene.c_str());
        return 2;
      }
      continue;
    }
    engine::logTag("launcher", "unknown option \"%s\"", arg.c_str());
    return 2;
  }
  // The developer scene comes after the loading, in place of home or the
  // opening; without the option the game starts as on the phone.
  if (!devScene.empty()) {
    InitLoading::setStartScene([devScene] { return DevScenes::create(devScene); });
    engine::logTag("launcher", "starting at the developer scene \"%s\"", devScene.c_str());
  }
  if (!headless && !haveDisplay()) {
    engine::logTag("launcher", "no display; running headless");
    headless = 1;
  }
  if (headless) {
    engine::AudioEngine::setBackend(std::make_shared<engine::HeadlessAudio>());
    engine::UrlOpener::setBackend(std::make_shared<engine::RecordingUrlOpener>());
  }
  startDesktopJava(argc, argv);
  installViewFactory(headless != 0);

  // Loading the library from the activity ran the hook already.
  if (!engine::Application::getInstance()) applicationInit();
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
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  gOffscreen = isOffscreen(view);
  if (auto* gl = dynamic_cast<engine::gl::GLViewImpl*>(view); gl && gOffscreen) {
    // Nobody watches an offscreen target: draw only the frames captured.
    gl->getGLRenderer()->setDrawOnlyCapturedFrames(true);
  }
  return 0;
}

const char* kambri_desktop_options_help(void) {
  // The help names the game's variables, which the identity knows.
  GameIdentity::install();
  static const std::string text =
      engine::platformOptionsHelp() + desktopJavaOptionsHelp() +
      "  --dev-scene NAME        start at a developer scene after the loading, with the\n"
      "                          mouse as the finger: " +
      devSceneNames() +
      "\n"
      "                          (level editor, cheats, story tester, template scene,\n"
      "                          stage map)\n";
  return text.c_str();
}

int kambri_desktop_offscreen(void) { return gOffscreen ? 1 : 0; }

double kambri_desktop_frame_interval(void) { return engine::Director::getInstance()->getAnimationInterval(); }

int kambri_desktop_frame(double dt) {
  engine::Director* director = engine::Director::getInstance();
  if (director->hasEnded()) return 0;
  if (engine::GLView* view = director->getOpenGLView()) {
    view->pollEvents();
    if (view->windowShouldClose()) return 0;
  }
  director->mainLoop(dt);
  return 1;
}

int kambri_desktop_background(void) {
  if (!engine::Director::getInstance()->isAnimating()) return 0;
  engine::Application::getInstance()->applicationDidEnterBackground();
  return 1;
}

int kambri_desktop_foreground(void) {
  if (engine::Director::getInstance()->isAnimating()) return 0;
  engine::Application::getInstance()->applicationWillEnterForeground();
  return 1;
}

void kambri_desktop_screenshot(const char* path, int now) {
  engine::Director* director = engine::Director::getInstance();
  engine::Renderer* renderer = director->getRenderer();
  if (!renderer || !path || (now && director->hasEnded())) return;
  renderer->captureScreen(path, [](bool ok, const std::string& written) {
    if (ok) {
      engine::logTag("launcher", "screenshot written to %s", written.c_str());
    } else {
      engine::logTag("launcher", "no screenshot: could not capture or write %s", written.c_str());
    }
  });
  if (now) director->mainLoop(0);
}

void kambri_desktop_stop(long ticks) {
  engine::Director* director = engine::Director::getInstance();
  engine::EngineQueue::shared().drain();  // e.g. the capture's report
  // Leaving is going to the background for good (unless the window was
  // minimised, which did so already).
  if (director->isAnimating()) engine::Application::getInstance()->applicationDidEnterBackground();
  engine::Scene* lastScene = director->getRunningScene();
  engine::logTag("launcher", "stopped after %ld ticks on scene \"%s\"", ticks,
                 lastScene ? lastScene->getName().c_str() : "");
  engine::Director::destroyInstance();
  // Stop the services: replies still in flight are dropped, unsaved
  // settings are written.
  engine::HttpClient::destroyInstance();
  engine::EngineQueue::shared().clear();
  releaseApplication();  // ends the audio engine
  DataManager::destroyInstance();
  engine::UserDefault::destroyInstance();
}
