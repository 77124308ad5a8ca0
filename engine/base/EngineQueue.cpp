/*
 * Collects functions in a mutex-guarded vector; post appends to it, and drain takes the whole
 * batch out and runs it in order.
 */
#include "engine/base/EngineQueue.h"

namespace engine {

EngineQueue& EngineQueue::shared() {
  static EngineQueue queue;
  return queue;
}

void EngineQueue::post(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(fn));
}

size_t EngineQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The functions run after the lock is released, so they can call post without deadlocking.
    batch.swap(queue_);
  }
  for (auto& fn : batch) fn();
  return batch.size();
}

size_t EngineQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

void EngineQueue::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.clear();
}

}  // namespace engine
