#pragma once
// The director: owns the running scene, the view, and the one clock.
//
// One tick (mainLoop(dt)) does, in this order:
//   1. runs everything posted to the engine-thread queue (EngineQueue.h);
//   2. calls the frame callbacks, then the audio engine (unscaled dt);
//   3. advances the scheduler by dt (time scale applied there): actions,
//      per-frame updates, timers;
//   4. applies a pending scene change (see below);
//   5. draws the running scene through the view's renderer;
//   6. clears the autorelease pool.
// While the animation is stopped (the app is in the background) a tick does
// nothing; the first tick after startAnimation() has dt = 0, so frozen
// timers do not jump. The desktop loop passes real time; tests pass exact
// virtual time (HeadlessDriver).
//
// Scene changes:
//   runWithScene(s)   with no running scene: s enters at once.
//   replaceScene(s)   never inside the caller: applied at the next step 4
//                     (the same tick when asked for by a timer, action or
//                     update of step 3; the next tick when asked for from
//                     input, a scene switch or an enter hook). A second
//                     request before the switch supersedes the first;
//                     nullptr is ignored. At the switch the old
//                     scene exits (onExit over its subtree, then clean-up:
//                     actions, timers, bound listeners stop), THEN the new
//                     scene becomes the running scene and enters.
//   replaceScene(TransitionFade::create(t, s))
//                     at the switch the transition becomes the running scene
//                     and s enters at once, while the transition is still
//                     the running scene; the old scene keeps drawing (frozen)
//                     during the fade and exits when the fade ends, at which
//                     point s is the running scene. A replace requested
//                     during a fade waits until the fade has ended.
//
// Engine thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/scene/EngineServices.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

class Director {
 public:
  static Director* getInstance();
  // The director if one exists (never creates one).
  static Director* peekInstance();
  // Purges the scene and every service (tests start from nothing).
  static void destroyInstance();

  // --- view and sizes ---------------------------------------------------------
  void setOpenGLView(GLView* view);
  GLView* getOpenGLView() const { return view_; }
  // The design size (the frame size before a design resolution is set).
  Size getWinSize() const;
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  Renderer* getRenderer() const;

  // --- timing -----------------------------------------------------------------
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return animationInterval_; }
  void stopAnimation();
  void startAnimation();
  bool isAnimating() const { return animating_; }
  // Last tick's dt (unscaled), ticks run, and virtual seconds run.
  float getDeltaTime() const { return static_cast<float>(deltaTime_); }
  uint64_t getTotalFrames() const { return totalFrames_; }
  double getTotalTime() const { return totalTime_; }

  // One tick of dt seconds.
  void mainLoop(double dt);

  // Per-tick callbacks for services (audio); called at step 2 with the
  // unscaled dt. Returns an id for removeFrameCallback.
  int addFrameCallback(std::function<void(float dt)> callback);
  void removeFrameCallback(int id);

  // --- scenes -----------------------------------------------------------------
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  // The transition while one plays.
  Scene* getRunningScene() const { return runningScene_; }
  // The scene waiting to be switched to at the next tick.
  Scene* getNextScene() const { return nextScene_; }

  // Asks the loop to finish: the next tick exits the running scene and
  // hasEnded() turns true; the launcher then leaves its loop.
  void end();
  bool hasEnded() const { return ended_; }
  bool isEndRequested() const { return endRequested_; }

  Scheduler* getScheduler() const { return scheduler_; }
  ActionManager* getActionManager() const { return actionManager_; }
  EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

  // Exits and releases the running and pending scenes (no tick needed).
  void purgeScenes();

 private:
  Director();
  ~Director();
  void applySceneChange();
  void drawScene();

  GLView* view_ = nullptr;  // retained
  Scheduler* scheduler_ = nullptr;
  ActionManager* actionManager_ = nullptr;
  EventDispatcher* eventDispatcher_ = nullptr;
  EngineServices services_;        // what the scene graph reaches of the above
  Scene* runningScene_ = nullptr;  // retained
  Scene* nextScene_ = nullptr;     // retained
  double animationInterval_ = 1.0 / 60;
  bool animating_ = true;
  bool nextDeltaZero_ = false;
  bool endRequested_ = false;
  bool ended_ = false;
  double deltaTime_ = 0;
  double totalTime_ = 0;
  uint64_t totalFrames_ = 0;
  struct FrameCallback {
    int id;
    std::function<void(float)> fn;
  };
  std::vector<FrameCallback> frameCallbacks_;
  int nextFrameCallbackId_ = 1;
};

}  // namespace engine
