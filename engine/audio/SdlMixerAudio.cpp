/*
 * Plays each copy on its own mixer channel, decoding a file on first use and keeping the chunk in
 * chunks_ until it is unloaded. Nothing loads or starts until open has succeeded. start reserves a
 * channel in channelOf_ and copyOn_, which mirror each other and must change together. The
 * reservation ends in stop, in unloadAll, or when update finds the channel silent and reports the
 * id.
 */
#include "engine/audio/SdlMixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

SdlMixerAudio::~SdlMixerAudio() { close(); }

bool SdlMixerAudio::open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logTag("audio", "no audio: %s", SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logTag("audio", "cannot open the audio device: %s", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  channels_ = Mix_AllocateChannels(32);
  open_ = true;
  return true;
}

// Failures are not remembered, so a file that could not be found or decoded is tried again at the
// next call. The chunk stays owned by chunks_.
Mix_Chunk* SdlMixerAudio::chunkFor(const std::string& path) {
  auto it = chunks_.find(path);
  if (it != chunks_.end()) return it->second;
  std::string full = FileUtils::getInstance().fullPathForFilename(path);
  if (full.empty()) {
    logTag("audio", "sound not found: %s", path.c_str());
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
  if (!chunk) {
    logTag("audio", "cannot decode %s: %s", full.c_str(), Mix_GetError());
    return nullptr;
  }
  chunks_[path] = chunk;
  return chunk;
}

bool SdlMixerAudio::load(const std::string& path) { return open_ && chunkFor(path) != nullptr; }

void SdlMixerAudio::unload(const std::string& path) {
  auto it = chunks_.find(path);
  if (it == chunks_.end()) return;
  // The engine has stopped this file's copies; halt any channel still on it.
  for (int ch = 0; ch < channels_; ++ch)
    if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
  // The halted channels keep their entries in copyOn_, so the next update reports those copies as
  // finished.
  Mix_FreeChunk(it->second);
  chunks_.erase(it);
}

void SdlMixerAudio::unloadAll() {
  // -1 halts every channel, before the chunks they play are freed. The maps are then emptied
  // without reporting, so these copies never reach `finished`.
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  chunks_.clear();
  channelOf_.clear();
  copyOn_.clear();
  pathOf_.clear();
}

// When no channel is both silent and unreserved, the pool doubles, for example from 32 to 64, and
// the search runs again; -1 means that found none either.
int SdlMixerAudio::freeChannel() {
  for (int ch = 0; ch < channels_; ++ch)
    if (!copyOn_.count(ch) && !Mix_Playing(ch)) return ch;
  channels_ = Mix_AllocateChannels(channels_ * 2);
  for (int ch = 0; ch < channels_; ++ch)
    if (!copyOn_.count(ch) && !Mix_Playing(ch)) return ch;
  return -1;
}

bool SdlMixerAudio::start(int id, const std::string& path, bool loop, float volume) {
  if (!open_) return false;
  Mix_Chunk* chunk = chunkFor(path);
  if (!chunk) return false;
  int ch = freeChannel();
  if (ch < 0) return false;
  // A channel keeps the volume of its previous copy, so it is set at each start. 0.5 becomes half
  // of MIX_MAX_VOLUME; 1.7 is clamped to full.
  Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    logTag("audio", "cannot play %s: %s", path.c_str(), Mix_GetError());
    return false;
  }
  channelOf_[id] = ch;
  copyOn_[ch] = id;
  pathOf_[id] = path;
  return true;
}

void SdlMixerAudio::stop(int id) {
  auto it = channelOf_.find(id);
  if (it == channelOf_.end()) return;
  int ch = it->second;
  channelOf_.erase(it);
  copyOn_.erase(ch);
  pathOf_.erase(id);
  Mix_HaltChannel(ch);
}

void SdlMixerAudio::pause(int id) {
  auto it = channelOf_.find(id);
  if (it != channelOf_.end()) Mix_Pause(it->second);
}

void SdlMixerAudio::resume(int id) {
  auto it = channelOf_.find(id);
  if (it != channelOf_.end()) Mix_Resume(it->second);
}

void SdlMixerAudio::update(float, std::vector<int>& finished) {
  // A paused channel counts as playing, so pausing freezes the end too.
  for (auto it = copyOn_.begin(); it != copyOn_.end();) {
    if (Mix_Playing(it->first)) {
      ++it;
      continue;
    }
    int id = it->second;
    finished.push_back(id);
    channelOf_.erase(id);
    pathOf_.erase(id);
    it = copyOn_.erase(it);
  }
}

void SdlMixerAudio::close() {
  if (!open_) return;
  // Channels and chunks go first, while the mixer is still open.
  unloadAll();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

}  // namespace engine
