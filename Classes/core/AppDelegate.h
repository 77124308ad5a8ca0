#pragma once
// AppDelegate: the game's application object.
//
// The platform glue creates exactly one (through the entry code's holder)
// and calls its four callbacks: the GL context attributes before the view
// exists, the launch handler once it can exist, and the background and
// foreground handlers as the app is hidden and shown again. It holds no
// state of its own; destroying it shuts the audio engine down.

#include <array>

#include "core/GameIdentity.h"
#include "engine/scene/Application.h"

class AppDelegate : public engine::Application {
 public:
  AppDelegate();
  ~AppDelegate() override;

  // RGBA 8/8/8/8, depth 24, stencil 8, no multisampling.
  void initGLContextAttrs() override;
  // Creates the view when there is none (the game's name), 1/60 s frames,
  // the game's design size with no border, preloads the launch sounds and
  // runs the splash. Always true.
  bool applicationDidFinishLaunching() override;
  // Stops the animation, moves a set game-end stamp to now, saves the whole
  // player state, schedules the notifications and pauses all audio (the
  // save and the notifications do nothing before the tutorial ends).
  void applicationDidEnterBackground() override;
  // Starts the animation and resumes all audio.
  void applicationWillEnterForeground() override;

  static constexpr float kDesignWidth = GameIdentity::kDesignWidth;
  static constexpr float kDesignHeight = GameIdentity::kDesignHeight;
  static constexpr std::array<const char*, 4> kLaunchSounds = {
      "se/camera.mp3",
      "se/click.mp3",
      "se/coin.mp3",
      "se/error.mp3",
  };
};
