#pragma once
// Music and sound effects: one engine for both.
//
//   int id = engine::AudioEngine::play2d("se/click.mp3", false, 1.0f);
//   engine::AudioEngine::setFinishCallback(id, [](int id, const std::string& path) { ... });
//   engine::AudioEngine::stop(id);   // no finish callback for a stopped copy
//
// Each play starts one copy and returns its id (>= 0), or -1 when nothing
// started (empty path, file missing or undecodable, no audio device).
// The finish callback of a copy runs once, on the engine thread, when the
// copy ends by itself; a copy that is stopped, uncached or ended never
// reports. Looping copies never end by themselves.
//
// Time: copies play in real time, outside the director's time scale. The
// engine notices ends in `update`, which the director calls every tick with
// the unscaled frame time; a tick that does not come (the game in the
// background) delays the callbacks. `pauseAll` freezes every copy, their
// progress towards the end included.
//
// Backends: SDL2_mixer on a real device; a headless one (HeadlessAudio.h)
// with set clip lengths on the virtual clock for tests. Engine thread only.
// Paths are looked up through FileUtils and are UTF-8 byte strings.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioEngine {
 public:
  enum class State { ERROR = -1, PLAYING = 1, PAUSED = 2 };
  using FinishCallback = std::function<void(int id, const std::string& path)>;

  static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);

  static void stop(int id);
  static void stopAll();
  static void pause(int id);
  static void pauseAll();
  static void resume(int id);
  static void resumeAll();

  // Decodes a file ahead of its first play (synchronously). False when it
  // cannot be loaded.
  static bool preload(const std::string& path);
  // Drops a decoded file; copies of it still playing are stopped first.
  static void uncache(const std::string& path);
  static void uncacheAll();

  // Replaces the callback of a playing copy; ignored for an id that is not
  // playing.
  static void setFinishCallback(int id, FinishCallback callback);

  // PLAYING or PAUSED for a live copy, ERROR for any other id.
  static State getState(int id);
  static std::string getPath(int id);
  // Copies playing or paused now.
  static int getPlayingAudioCount();

  // Advances the headless clock by `dt` seconds and reports copies that
  // ended. The director calls it every tick with the unscaled dt; call it
  // yourself only when no director ticks.
  static void update(float dt);

  // Stops everything (no callbacks), frees all decoded files and closes the
  // device. A later play opens it again.
  static void end();

  // Installs a backend (tests: a HeadlessAudio). Ends the current one first.
  // nullptr goes back to choosing on first use: SDL2_mixer, or headless when
  // no device opens (or <PREFIX>_AUDIO=headless, see AppIdentity).
  static void setBackend(std::shared_ptr<AudioBackend> backend);
  static std::shared_ptr<AudioBackend> getBackend();
};

}  // namespace engine
