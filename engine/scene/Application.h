#pragma once
// The application object: the game derives from it and the platform glue
// (the desktop launcher, the phone's activity) calls its four callbacks.
//
//   initGLContextAttrs()             before the view exists; set the surface
//                                    format with GLView::setGLContextAttrs
//   applicationDidFinishLaunching()  once the view can exist; create or take
//                                    the view, set the design resolution and
//                                    frame interval, run the first scene;
//                                    return false to abort start-up
//   applicationDidEnterBackground()  the app is hidden (stop the animation)
//   applicationWillEnterForeground() the app comes back (start it again)
//
// One application object exists at a time; its constructor registers it as
// the instance, its destructor unregisters it. The object is owned by the
// code that created it (the game's init hook).

#include "engine/base/AppIdentity.h"

namespace engine {

class Application {
 public:
  Application();
  // Also hands the application's identity to the engine (see AppIdentity).
  explicit Application(AppIdentity identity);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The current application object, or nullptr.
  static Application* getInstance();

  virtual void initGLContextAttrs() {}
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
