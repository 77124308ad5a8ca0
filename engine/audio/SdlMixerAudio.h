#pragma once
// The audio backend of a real device: SDL2_mixer, every file decoded into a
// chunk (mp3, ogg, wav), one mixer channel per playing copy.
//
// Ends are found by polling in `update`: a channel stays reserved for its
// copy until the poll has seen it stop, so a new copy never takes over a
// channel whose end has not been reported yet.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudio : public AudioBackend {
 public:
  SdlMixerAudio() = default;
  ~SdlMixerAudio() override;

  // Opens the device. False (and a log line) when there is none.
  bool open();

  bool load(const std::string& path) override;
  void unload(const std::string& path) override;
  void unloadAll() override;
  bool start(int id, const std::string& path, bool loop, float volume) override;
  void stop(int id) override;
  void pause(int id) override;
  void resume(int id) override;
  void update(float dt, std::vector<int>& finished) override;
  void close() override;

 private:
  Mix_Chunk* chunkFor(const std::string& path);
  int freeChannel();

  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<int, int> channelOf_;       // copy id -> channel
  std::map<int, int> copyOn_;          // channel -> copy id
  std::map<int, std::string> pathOf_;  // copy id -> path
  int channels_ = 0;
};

}  // namespace engine
