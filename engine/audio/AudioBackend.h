#pragma once
// The device side of the audio engine (AudioEngine.h): SDL2_mixer, or the
// headless backend of tests.

#include <string>
#include <vector>

namespace engine {

// What a backend does for the engine. The engine keeps ids, callbacks and
// states; a backend only plays copies and reports which ended by themselves.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual bool load(const std::string& path) = 0;
  virtual void unload(const std::string& path) = 0;
  virtual void unloadAll() = 0;

  // Starts copy `id`. False when it could not start.
  virtual bool start(int id, const std::string& path, bool loop, float volume) = 0;
  virtual void stop(int id) = 0;
  virtual void pause(int id) = 0;
  virtual void resume(int id) = 0;

  // Advances by `dt` seconds (real-time backends may ignore it) and appends
  // the ids of copies that ended by themselves since the last call.
  virtual void update(float dt, std::vector<int>& finished) = 0;

  // Releases the device.
  virtual void close() = 0;
};

}  // namespace engine
