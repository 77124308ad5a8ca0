/*
 * Plays one background track and counted sound effects, each behind its own stored switch. The
 * current track's name is kept apart from its audio id, so the music can be started again after a
 * stop. Finish callbacks give back the places that playSE takes in _playingCounts.
 */
#include "core/AudioManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/UserDefault.h"

namespace {
AudioManager* gInstance = nullptr;
}  // namespace

AudioManager* AudioManager::getInstance() {
  if (!gInstance) gInstance = new AudioManager();
  return gInstance;
}

void AudioManager::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

bool AudioManager::isSwitchOn(const char* key) {
  // A switch that was never stored counts as on.
  return engine::UserDefault::getInstance().getIntegerForKey(key, 1) == 1;
}

void AudioManager::playBGM(const std::string& file, bool loop) {
  // Asking for the current track again leaves it running instead of starting it over.
  if (file == _currentBgm) return;
  _currentBgm = file;
  if (!isSwitchOn("keybgm")) return;  // remembered for restartBGM
  engine::AudioEngine::stop(_bgmId);
  _bgmId = engine::AudioEngine::play2d(file, loop, _volume);
}

void AudioManager::restartBGM() {
  if (!isSwitchOn("keybgm")) return;
  _bgmId = engine::AudioEngine::play2d(_currentBgm, true, _volume);
}

void AudioManager::stopBGM() { engine::AudioEngine::stop(_bgmId); }

int AudioManager::playSE(const std::string& file, int maxCopies, bool loop) {
  if (!isSwitchOn("keyse")) return -1;
  // The lookup adds a zero entry for a new file, and the reference lets the lines below change it
  // in place.
  int& count = _playingCounts[file];
  int id = -1;
  // With maxCopies 3, counts 0 to 2 start a copy and a count of 3 returns -1. The first copy
  // starts even if maxCopies is 0.
  if (count == 0 || count < maxCopies) {
    id = engine::AudioEngine::play2d(file, loop, _volume);
    // A copy that never started holds no place: otherwise one failed start
    // would silence the file for good.
    if (id >= 0) ++count;
  }
  // A loop does not hold a place, as it has no natural end to give it back.
  if (loop) count = 0;
  if (id >= 0) {
    engine::AudioEngine::setFinishCallback(id, [this](int, const std::string& path) {
      auto it = _playingCounts.find(path);
      // The check keeps the count from going below zero after a loop has reset it.
      if (it != _playingCounts.end() && it->second > 0) --it->second;
    });
  }
  return id;
}

void AudioManager::stopSE(int id) { engine::AudioEngine::stop(id); }

void AudioManager::preloadEffect(const std::string& file) {
  if (isSwitchOn("keyse")) engine::AudioEngine::preload(file);
}

void AudioManager::unloadEffect(const std::string& file) {
  if (isSwitchOn("keyse")) engine::AudioEngine::uncache(file);
}

std::string AudioManager::getCurrentPlayFileName() const { return _currentBgm; }

void AudioManager::pause(bool) { engine::AudioEngine::pause(_bgmId); }
void AudioManager::resume() { engine::AudioEngine::resume(_bgmId); }
void AudioManager::stopBackgroundMusic() { engine::AudioEngine::stop(_bgmId); }

int AudioManager::getPlayingCount(const std::string& file) const {
  auto it = _playingCounts.find(file);
  return it == _playingCounts.end() ? 0 : it->second;
}
