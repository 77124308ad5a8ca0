/*
 * Connects the application's life cycle to the engine, the audio and the saved player state.
 * Launching prepares the view and sounds before the splash scene runs. Going to the background
 * stops the frames, saves and silences the audio, and coming back undoes the stop and the pause.
 */
#include "core/AppDelegate.h"

#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/Splash.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"

AppDelegate::AppDelegate() : engine::Application(GameIdentity::get()) {}

AppDelegate::~AppDelegate() { engine::AudioEngine::end(); }

void AppDelegate::initGLContextAttrs() {
  engine::GLContextAttrs attrs;
  attrs.redBits = 8;
  attrs.greenBits = 8;
  attrs.blueBits = 8;
  attrs.alphaBits = 8;
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  attrs.multisamplingCount = 0;
  engine::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
  engine::Director* director = engine::Director::getInstance();
  // An existing view is kept; the calls below need one to be set.
  if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create(GameIdentity::kName));
  director->setAnimationInterval(1.0 / 60);
  // NO_BORDER fills the screen without distortion, so part of the design area can fall outside it
  // on one axis.
  director->getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                     engine::ResolutionPolicy::NO_BORDER);

  for (const char* path : kLaunchSounds) AudioManager::getInstance()->preloadEffect(path);

  director->runWithScene(Splash::scene());
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  engine::Director::getInstance()->stopAnimation();

  DataManager* store = DataManager::getInstance();
  // A stage is running (or was left unfinished): the life is charged as of
  // the last moment the player was seen in it.
  if (store->getGameEndTime() > 0) store->setGameEndTime(static_cast<int>(engine::Clock::now()));
  // The save comes after the stamp is moved, so that it works from the new time.
  store->save({});
  store->setNotification();

  engine::AudioEngine::pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
  engine::Director::getInstance()->startAnimation();
  engine::AudioEngine::resumeAll();
}
