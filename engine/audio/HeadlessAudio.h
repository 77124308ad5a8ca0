#pragma once
// The audio backend of headless runs and tests: nothing is heard; each file
// has a clip length on the virtual clock, and every call is recorded.
//
//   auto audio = std::make_shared<engine::HeadlessAudio>();
//   audio->setClipLength("se/click.mp3", 0.5f);
//   engine::AudioEngine::setBackend(audio);
//   int id = engine::AudioEngine::play2d("se/click.mp3");
//   engine::AudioEngine::update(0.5f);   // the copy ends; its callback runs
//
// A paused copy does not advance. Files marked missing fail to load and to
// play, like an absent or undecodable file on a device.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class HeadlessAudio : public AudioBackend {
 public:
  struct Call {
    std::string op;  // "load", "unload", "start", "stop", "pause", "resume", "finish", "close"
    std::string path;
    int id = -1;
    bool loop = false;
    float volume = 0.0f;
  };

  explicit HeadlessAudio(float defaultClipLength = 1.0f) : defaultLength_(defaultClipLength) {}

  void setClipLength(const std::string& path, float seconds) { lengths_[path] = seconds; }
  void setMissing(const std::string& path) { missing_.insert(path); }

  const std::vector<Call>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  // The recorded calls of one kind, e.g. every "start".
  std::vector<Call> callsOf(const std::string& op) const;
  bool isLoaded(const std::string& path) const { return loaded_.count(path) != 0; }
  // Seconds copy `id` has played, or -1 when it is not playing.
  float elapsed(int id) const;

  // AudioBackend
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
  struct Copy {
    std::string path;
    bool loop;
    bool paused = false;
    double elapsed = 0;
    double length;
  };
  float lengthOf(const std::string& path) const;
  void record(std::string op, std::string path, int id = -1, bool loop = false, float volume = 0.0f) {
    calls_.push_back(Call{std::move(op), std::move(path), id, loop, volume});
  }

  float defaultLength_;
  std::map<std::string, float> lengths_;
  std::set<std::string> missing_;
  std::set<std::string> loaded_;
  std::map<int, Copy> copies_;
  std::vector<Call> calls_;
};

}  // namespace engine
