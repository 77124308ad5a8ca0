/*
 * Simulates playback by arithmetic: start puts an entry in copies_, update adds dt to it, and the
 * entry goes when it reaches its length, is stopped or the backend closes. A clip's length is
 * copied into the entry at start, so changing it later affects only new copies.
 */
#include "engine/audio/HeadlessAudio.h"

namespace engine {

std::vector<HeadlessAudio::Call> HeadlessAudio::callsOf(const std::string& op) const {
  std::vector<Call> out;
  for (const auto& c : calls_)
    if (c.op == op) out.push_back(c);
  return out;
}

float HeadlessAudio::elapsed(int id) const {
  auto it = copies_.find(id);
  return it == copies_.end() ? -1.0f : static_cast<float>(it->second.elapsed);
}

float HeadlessAudio::lengthOf(const std::string& path) const {
  auto it = lengths_.find(path);
  return it == lengths_.end() ? defaultLength_ : it->second;
}

bool HeadlessAudio::load(const std::string& path) {
  record("load", path);
  if (missing_.count(path)) return false;
  loaded_.insert(path);
  return true;
}

void HeadlessAudio::unload(const std::string& path) {
  record("unload", path);
  loaded_.erase(path);
}

void HeadlessAudio::unloadAll() { loaded_.clear(); }

bool HeadlessAudio::start(int id, const std::string& path, bool loop, float volume) {
  record("start", path, id, loop, volume);
  // The attempt is recorded before this test, so a failed start still shows in calls_ but adds no
  // copy.
  if (missing_.count(path)) return false;
  loaded_.insert(path);  // playing decodes the file, as a device does
  copies_[id] = Copy{path, loop, false, 0.0, lengthOf(path)};
  return true;
}

void HeadlessAudio::stop(int id) {
  auto it = copies_.find(id);
  // A stop for an unknown or finished id is still recorded, with an empty path; pause and resume
  // record nothing in that case.
  record("stop", it == copies_.end() ? "" : it->second.path, id);
  if (it != copies_.end()) copies_.erase(it);
}

void HeadlessAudio::pause(int id) {
  auto it = copies_.find(id);
  if (it == copies_.end()) return;
  record("pause", it->second.path, id);
  it->second.paused = true;
}

void HeadlessAudio::resume(int id) {
  auto it = copies_.find(id);
  if (it == copies_.end()) return;
  record("resume", it->second.path, id);
  it->second.paused = false;
}

void HeadlessAudio::update(float dt, std::vector<int>& finished) {
  for (auto it = copies_.begin(); it != copies_.end();) {
    Copy& c = it->second;
    if (!c.paused) c.elapsed += dt;
    // A small tolerance: 30 ticks of 1/60 s end a 0.5 s clip on the 30th.
    if (!c.loop && !c.paused && c.elapsed + 1e-6 >= c.length) {
      // Record and report before erasing, because c and it->first refer into the entry that erase
      // destroys.
      record("finish", c.path, it->first);
      finished.push_back(it->first);
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

void HeadlessAudio::close() {
  record("close", "");
  copies_.clear();
}

}  // namespace engine
