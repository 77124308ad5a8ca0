#pragma once
// The one door from other threads into the engine's thread.
//
// HTTP replies, JNI calls and any other work that arrives on a foreign thread
// is posted here and run by the director at the start of the next tick, in
// arrival order. Posting is thread-safe; draining happens only on the engine
// thread. A function posted while the queue drains runs at the next drain,
// so one drain never loops for ever.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class EngineQueue {
 public:
  static EngineQueue& shared();

  // Any thread.
  void post(std::function<void()> fn);

  // Engine thread only. Runs what was posted before the call; returns how many ran.
  size_t drain();

  // Number of functions waiting (any thread; for tests and diagnostics).
  size_t pending() const;

  // Drops everything waiting (engine shutdown, test isolation).
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

// Shorthand for EngineQueue::shared().post(fn).
inline void runOnEngineThread(std::function<void()> fn) { EngineQueue::shared().post(std::move(fn)); }

}  // namespace engine
