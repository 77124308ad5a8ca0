/*
 * Runs the game one tick at a time and owns what a tick needs: scheduler, action manager, event
 * dispatcher, view and running scene. The instance is made on first use and publishes its services
 * through EngineServices, which nodes use to reach them. Each tick drains queued work, runs frame
 * callbacks, audio and the scheduler, then swaps scenes, draws and empties the autorelease pool.
 * Scene replacement and shutdown are requests that wait for a fixed point in a tick.
 */
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EngineQueue.h"
#include "engine/base/Log.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Transition.h"

namespace engine {
namespace {
Director* g_director = nullptr;

// A node used before anyone asked for the director makes it, as the director
// would make itself.
void makeDirector() { Director::getInstance(); }
// Runs during static initialisation; the comma expression yields true, so the registration call
// can sit in an initialiser.
[[maybe_unused]] const bool g_makerSet = (EngineServices::setMaker(&makeDirector), true);
}  // namespace

Director* Director::getInstance() {
  if (!g_director) g_director = new Director();
  return g_director;
}

Director* Director::peekInstance() { return g_director; }

void Director::destroyInstance() {
  Director* d = g_director;
  if (!d) return;
  d->purgeScenes();
  // Objects created for the last frame go while the services still exist,
  // so their destructors can unregister.
  AutoreleasePool::defaultPool().clear();
  d->frameCallbacks_.clear();
  if (d->view_) {
    d->view_->release();
    d->view_ = nullptr;
  }
  d->scheduler_->unscheduleAll();
  d->actionManager_->removeAllActions();
  d->eventDispatcher_->removeAllEventListeners();
  AutoreleasePool::defaultPool().clear();
  g_director = nullptr;
  // services_ is a member of the director, so it must be uninstalled before the delete or the
  // installed pointer would dangle.
  EngineServices::install(nullptr);
  delete d;
}

Director::Director() {
  scheduler_ = new Scheduler();
  actionManager_ = new ActionManager();
  eventDispatcher_ = new EventDispatcher();
  ActionManager* actions = actionManager_;
  // Actions advance inside Scheduler::update, through this hook. The lambda holds a plain pointer,
  // so the scheduler must not step once the action manager is gone.
  scheduler_->setActionStep([actions](double dt) { actions->update(dt); });
  services_.scheduler = scheduler_;
  services_.actions = actionManager_;
  services_.listeners = eventDispatcher_;
  services_.eventDispatcher = eventDispatcher_;
  services_.winSize = [] { return Director::getInstance()->getWinSize(); };
  services_.runningScene = [] { return Director::getInstance()->getRunningScene(); };
  EngineServices::install(&services_);
}

Director::~Director() {
  eventDispatcher_->release();
  actionManager_->release();
  scheduler_->release();
}

// --- view ----------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
  if (view == view_) return;
  if (view) view->retain();
  if (view_) view_->release();
  view_ = view;
}

Size Director::getWinSize() const {
  if (!view_) return Size::ZERO;
  return view_->hasDesignResolution() ? view_->getDesignResolutionSize() : view_->getFrameSize();
}

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size::ZERO; }
Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2::ZERO; }
Renderer* Director::getRenderer() const { return view_ ? view_->getRenderer() : nullptr; }

// --- timing --------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
  if (seconds > 0) animationInterval_ = seconds;
}

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
  // The first tick after a stop counts as zero time: if the caller passes 30 s after a long pause,
  // dt becomes 0 and nothing jumps ahead. Calling this while already animating changes nothing.
  if (!animating_) nextDeltaZero_ = true;
  animating_ = true;
}

int Director::addFrameCallback(std::function<void(float)> callback) {
  int id = nextFrameCallbackId_++;
  frameCallbacks_.push_back({id, std::move(callback)});
  return id;
}

void Director::removeFrameCallback(int id) {
  auto it = std::find_if(frameCallbacks_.begin(), frameCallbacks_.end(),
                         [id](const FrameCallback& c) { return c.id == id; });
  // The entry is emptied, not erased, because a callback may remove itself or another while
  // mainLoop walks the vector by index; erasing would shift entries and skip one.
  if (it != frameCallbacks_.end()) it->fn = nullptr;  // compacted after the loop
}

void Director::mainLoop(double dt) {
  if (ended_) return;
  // Checked before animating_, so a requested end is carried out even while the animation is
  // stopped. Once ended_ is set, later ticks do nothing.
  if (endRequested_) {
    purgeScenes();
    AutoreleasePool::defaultPool().clear();
    ended_ = true;
    return;
  }
  if (!animating_) return;
  if (nextDeltaZero_) {
    dt = 0;
    nextDeltaZero_ = false;
  }
  if (dt < 0) dt = 0;
  deltaTime_ = dt;
  totalTime_ += dt;

  EngineQueue::shared().drain();

  // The size is read again on each pass, so a callback added by another one runs in this same
  // tick. fn is a copy, because adding may reallocate the vector and removing clears the stored
  // function while it is still executing.
  for (size_t i = 0; i < frameCallbacks_.size(); ++i) {
    auto fn = frameCallbacks_[i].fn;
    if (fn) fn(static_cast<float>(dt));
  }
  std::erase_if(frameCallbacks_, [](const FrameCallback& c) { return !c.fn; });
  // Sounds play in real time: the unscaled dt, and nothing while stopped.
  AudioEngine::update(static_cast<float>(dt));

  scheduler_->update(dt);
  applySceneChange();
  drawScene();
  // Autoreleased objects made during the tick live until here, after drawing; code that needs one
  // longer must retain it.
  AutoreleasePool::defaultPool().clear();
  ++totalFrames_;
}

void Director::drawScene() {
  Renderer* renderer = getRenderer();
  if (!renderer) return;
  FrameInfo info;
  if (view_) {
    info.frameSize = view_->getFrameSize();
    info.designSize = getWinSize();
    info.visibleRect = Rect(getVisibleOrigin(), getVisibleSize());
    info.scaleX = view_->getScaleX();
    info.scaleY = view_->getScaleY();
  }
  // Counts ticks completed before this one, so the first tick draws as frame 0.
  info.frameNumber = totalFrames_;
  renderer->beginFrame(info);
  if (runningScene_) runningScene_->visit(renderer, AffineTransform::IDENTITY, 0);
  renderer->endFrame();
  if (view_) view_->swapBuffers();
}

// --- scenes --------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    log("Director::runWithScene: scene is null");
    return;
  }
  if (runningScene_) {
    log("Director::runWithScene: a scene is already running; replacing it at the next tick");
    replaceScene(scene);
    return;
  }
  scene->retain();
  runningScene_ = scene;
  // The first scene enters at once, inside this call, whereas replaceScene waits for the next
  // applySceneChange.
  scene->onEnter();
  if (!scene->isTransition()) scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
  // Creators return nothing when their init fails; callers pass that on.
  if (!scene) return;
  // Retaining before releasing keeps a scene alive when it is passed twice in a row. If two
  // different scenes are requested before the change is applied, the last one wins and the first
  // never enters.
  scene->retain();
  if (nextScene_) nextScene_->release();
  nextScene_ = scene;
}

void Director::applySceneChange() {
  // A transition that has played its time hands over to its incoming scene.
  if (runningScene_ && runningScene_->isTransition()) {
    auto* transition = static_cast<TransitionScene*>(runningScene_);
    if (!transition->isFinished()) return;  // pending replaces wait for the end
    RefPtr<TransitionScene> keep(transition);
    Scene* in = transition->getInScene();
    // The director takes its own reference to the incoming scene before the transition is torn
    // down, since releasing the transition may drop the one it holds. Control then falls through,
    // so a replacement that waited for the transition is applied in the same call.
    in->retain();
    transition->finishForDirector();  // old scene exits here
    runningScene_ = in;
    transition->onExit();
    transition->cleanup();
    transition->release();
    in->onEnterTransitionDidFinish();
  }
  if (!nextScene_) return;
  Scene* next = nextScene_;
  // Cleared before any scene callback runs, so a replaceScene made from onExit or onEnter is kept
  // for the next tick instead of being overwritten here.
  nextScene_ = nullptr;
  // Replacing the running scene with itself only drops the extra reference; the scene is not
  // restarted.
  if (next == runningScene_) {
    next->release();
    return;
  }
  Scene* old = runningScene_;
  if (old && !next->isTransition()) {
    // Exit before the new scene enters: the order is relied on.
    old->onExitTransitionDidStart();
    old->onExit();
    old->cleanup();
    runningScene_ = nullptr;
    old->release();
  }
  // With a transition the old scene stays alive inside it and leaves when
  // the fade ends.
  if (old && next->isTransition()) static_cast<TransitionScene*>(next)->setOutScene(old);
  runningScene_ = next;  // the reference taken by replaceScene moves here
  next->onEnter();
  if (!next->isTransition()) next->onEnterTransitionDidFinish();
  if (old && next->isTransition()) old->release();
}

void Director::purgeScenes() {
  // A pending scene has not been entered by the director, so it is released without exit
  // callbacks.
  if (nextScene_) {
    nextScene_->release();
    nextScene_ = nullptr;
  }
  if (runningScene_) {
    Scene* old = runningScene_;
    if (old->isRunning()) old->onExit();
    old->cleanup();
    runningScene_ = nullptr;
    old->release();
  }
}

// Only sets a flag; the scenes are torn down at the start of the next mainLoop, so code calling
// this from a scene is not destroyed while it runs.
void Director::end() { endRequested_ = true; }

}  // namespace engine
