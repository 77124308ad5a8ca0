/*
 * Keeps the record of live copies and leaves the sound itself to a backend chosen on first use.
 * play2d starts a copy on the backend and files it under an id; stop, pause and resume look that
 * id up and ignore unknown ones; update collects the ids the backend reports as ended and runs
 * their callbacks. All of them share one static Engine without a lock, so calls must come from one
 * thread. A copy leaves the map before the backend is told to stop it, which is why a stopped copy
 * never reports.
 */
#include "engine/audio/AudioEngine.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/audio/HeadlessAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// The path is kept so that uncache can find the copies of a file and the finish callback can be
// given it.
struct Copy {
  std::string path;
  bool paused = false;
  AudioEngine::FinishCallback onFinish;
};

struct Engine {
  std::shared_ptr<AudioBackend> backend;
  // True only while a backend installed through setBackend is in place; end keeps such a backend
  // and drops any other.
  bool chosenByUser = false;
  std::map<int, Copy> copies;
  int nextId = 0;
};

Engine& engineState() {
  static Engine e;
  return e;
}

AudioBackend& backend() {
  Engine& e = engineState();
  if (!e.backend) {
    const char* mode = appIdentity().getenv("AUDIO");
    if (!(mode && std::strcmp(mode, "headless") == 0)) {
      auto sdl = std::make_shared<SdlMixerAudio>();
      // A failed open leaves e.backend null and the headless one below takes over. It then stays
      // until end or setBackend, so later plays do not try the device again before that.
      if (sdl->open()) e.backend = sdl;
    }
    if (!e.backend) {
      logTag("audio", "no audio device; sounds are silent");
      e.backend = std::make_shared<HeadlessAudio>();
    }
  }
  return *e.backend;
}

}  // namespace

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
  if (path.empty()) return -1;
  Engine& e = engineState();
  int id = e.nextId;
  // A failed start returns before nextId moves on, so nothing is recorded and the next play tries
  // the same id.
  if (!backend().start(id, path, loop, volume)) {
    logTag("audio", "cannot play %s", path.c_str());
    return -1;
  }
  // Ids wrap long before overflow would matter; -1 stays reserved.
  e.nextId = e.nextId == 0x7fffffff ? 0 : e.nextId + 1;
  e.copies[id] = Copy{path, false, {}};
  return id;
}

void AudioEngine::stop(int id) {
  Engine& e = engineState();
  auto it = e.copies.find(id);
  if (it == e.copies.end()) return;
  e.copies.erase(it);
  backend().stop(id);
}

void AudioEngine::stopAll() {
  Engine& e = engineState();
  auto copies = std::move(e.copies);
  // The standard does not promise that a moved-from map is empty.
  e.copies.clear();
  for (const auto& [id, copy] : copies) backend().stop(id);
}

void AudioEngine::pause(int id) {
  Engine& e = engineState();
  auto it = e.copies.find(id);
  if (it == e.copies.end() || it->second.paused) return;
  it->second.paused = true;
  backend().pause(id);
}

void AudioEngine::pauseAll() {
  for (auto& [id, copy] : engineState().copies) {
    if (copy.paused) continue;
    copy.paused = true;
    backend().pause(id);
  }
}

void AudioEngine::resume(int id) {
  Engine& e = engineState();
  auto it = e.copies.find(id);
  if (it == e.copies.end() || !it->second.paused) return;
  it->second.paused = false;
  backend().resume(id);
}

void AudioEngine::resumeAll() {
  for (auto& [id, copy] : engineState().copies) {
    if (!copy.paused) continue;
    copy.paused = false;
    backend().resume(id);
  }
}

bool AudioEngine::preload(const std::string& path) {
  if (path.empty()) return false;
  if (backend().load(path)) return true;
  logTag("audio", "cannot load %s", path.c_str());
  return false;
}

void AudioEngine::uncache(const std::string& path) {
  Engine& e = engineState();
  for (auto it = e.copies.begin(); it != e.copies.end();) {
    if (it->second.path == path) {
      // Read before the erase, which invalidates the iterator.
      int id = it->first;
      it = e.copies.erase(it);
      backend().stop(id);
    } else {
      ++it;
    }
  }
  backend().unload(path);
}

void AudioEngine::uncacheAll() {
  stopAll();
  backend().unloadAll();
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
  auto& copies = engineState().copies;
  auto it = copies.find(id);
  if (it != copies.end()) it->second.onFinish = std::move(callback);
}

AudioEngine::State AudioEngine::getState(int id) {
  auto& copies = engineState().copies;
  auto it = copies.find(id);
  if (it == copies.end()) return State::ERROR;
  return it->second.paused ? State::PAUSED : State::PLAYING;
}

std::string AudioEngine::getPath(int id) {
  auto& copies = engineState().copies;
  auto it = copies.find(id);
  return it == copies.end() ? std::string() : it->second.path;
}

int AudioEngine::getPlayingAudioCount() { return static_cast<int>(engineState().copies.size()); }

void AudioEngine::update(float dt) {
  Engine& e = engineState();
  if (!e.backend) return;  // nothing ever played
  std::vector<int> finished;
  e.backend->update(dt < 0 ? 0 : dt, finished);
  // Forget every finished copy before any callback runs: a callback may
  // play, stop or query anything.
  std::vector<std::pair<Copy, int>> done;
  for (int id : finished) {
    auto it = e.copies.find(id);
    if (it == e.copies.end()) continue;  // stopped meanwhile
    done.emplace_back(std::move(it->second), id);
    e.copies.erase(it);
  }
  // The callbacks run from this local list. If copies 3 and 4 end in the same update and the
  // callback of 3 stops 4, that stop finds nothing and 4 still reports.
  for (auto& [copy, id] : done)
    if (copy.onFinish) copy.onFinish(id, copy.path);
}

void AudioEngine::end() {
  Engine& e = engineState();
  // Without a backend there are no copies either, and going on to stop or unload would have
  // nothing to act on.
  if (!e.backend) return;
  stopAll();
  e.backend->unloadAll();
  e.backend->close();
  // A backend that a test installed stays; a chosen one is chosen again.
  if (!e.chosenByUser) e.backend.reset();
}

void AudioEngine::setBackend(std::shared_ptr<AudioBackend> newBackend) {
  Engine& e = engineState();
  if (e.backend) {
    stopAll();
    e.backend->unloadAll();
    e.backend->close();
  }
  e.backend = std::move(newBackend);
  e.chosenByUser = e.backend != nullptr;
}

std::shared_ptr<AudioBackend> AudioEngine::getBackend() {
  // Called for its side effect: it chooses a backend if there is none yet, so the result is not
  // null.
  backend();
  return engineState().backend;
}

}  // namespace engine
