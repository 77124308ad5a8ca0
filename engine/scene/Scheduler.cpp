#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {
// Sums of ticks (90 x 1/60 s) land a hair below the delay they should reach.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetEntry* Scheduler::entryFor(const void* target) const {
  auto it = entries_.find(target);
  return it == entries_.end() ? nullptr : it->second.get();
}

Scheduler::TargetEntry& Scheduler::ensureEntry(void* target, bool paused) {
  auto& slot = entries_[target];
  if (!slot) {
    slot = std::make_unique<TargetEntry>();
    slot->target = target;
    slot->paused = paused;
  } else if (slot->liveTimers == 0 && !(slot->hasUpdate && !slot->updateRemoved)) {
    // Nothing live: the state may be left over from an object that was at
    // this address before.
    slot->paused = paused;
  }
  return *slot;
}

// --- keyed timers ------------------------------------------------------------

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
  if (!callback || !target) return;
  TargetEntry& entry = ensureEntry(target, paused);
  for (auto& t : entry.timers)
    if (!t->removed && t->key == key) return;  // pending: keep it, drop the request
  if (!entry.inTimerOrder) {
    entry.inTimerOrder = true;
    timerOrder_.push_back(&entry);
  }
  auto timer = std::make_unique<Timer>();
  timer->key = key;
  timer->callback = std::move(callback);
  timer->interval = std::max(0.0f, interval);
  timer->delay = std::max(0.0f, delay);
  timer->repeat = repeat;
  timer->fresh = updating_ > 0;
  if (timer->fresh) freshTimers_.push_back(timer.get());
  entry.timers.push_back(std::move(timer));
  ++entry.liveTimers;
}

void Scheduler::markDirty(TargetEntry& entry) {
  if (entry.dirty) return;
  entry.dirty = true;
  dirty_.push_back(&entry);
}

void Scheduler::unschedule(const std::string& key, void* target) {
  TargetEntry* entry = entryFor(target);
  if (!entry) return;
  for (auto& t : entry->timers) {
    if (!t->removed && t->key == key) {
      t->removed = true;
      --entry->liveTimers;
      markDirty(*entry);
      break;
    }
  }
  compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  TargetEntry* entry = entryFor(target);
  if (!entry) return false;
  for (auto& t : entry->timers)
    if (!t->removed && t->key == key) return true;
  return false;
}

// --- per-frame updates -------------------------------------------------------

void Scheduler::scheduleUpdate(Callback callback, void* target, int priority, bool paused) {
  if (!callback || !target) return;
  TargetEntry& entry = ensureEntry(target, paused);
  if (entry.hasUpdate && !entry.updateRemoved) return;
  entry.hasUpdate = true;
  entry.updateRemoved = false;
  entry.updateFresh = updating_ > 0;
  if (entry.updateFresh) freshUpdates_.push_back(&entry);
  if (entry.priority != priority) resortUpdates_ = true;
  entry.priority = priority;
  entry.update = std::move(callback);
  if (entry.inUpdateOrder) return;  // still listed from before: keeps its place
  entry.inUpdateOrder = true;
  if (updating_ > 0 || ordersDirty_) {
    // Inserting before the update cursor would shift it; append and sort later.
    updateOrder_.push_back(&entry);
    resortUpdates_ = true;
    return;
  }
  // Stable: after every entry of lower or equal priority.
  auto pos = std::upper_bound(updateOrder_.begin(), updateOrder_.end(), priority,
                              [](int p, const TargetEntry* e) { return p < e->priority; });
  updateOrder_.insert(pos, &entry);
}

void Scheduler::unscheduleUpdate(void* target) {
  TargetEntry* entry = entryFor(target);
  if (!entry || !entry->hasUpdate || entry->updateRemoved) return;
  entry->updateRemoved = true;
  markDirty(*entry);
  compact();
}

bool Scheduler::hasUpdate(const void* target) const {
  TargetEntry* entry = entryFor(target);
  return entry && entry->hasUpdate && !entry->updateRemoved;
}

void Scheduler::unscheduleAllForTarget(void* target) {
  TargetEntry* entry = entryFor(target);
  if (!entry) return;
  for (auto& t : entry->timers) {
    if (!t->removed) {
      t->removed = true;
      --entry->liveTimers;
    }
  }
  if (entry->hasUpdate) entry->updateRemoved = true;
  markDirty(*entry);
  compact();
}

void Scheduler::unscheduleAll() {
  for (auto& [target, entry] : entries_) {
    for (auto& t : entry->timers) t->removed = true;
    entry->liveTimers = 0;
    if (entry->hasUpdate) entry->updateRemoved = true;
    markDirty(*entry);
  }
  compact();
  purgeEmpty();
}

void Scheduler::pauseTarget(void* target) {
  if (TargetEntry* entry = entryFor(target)) entry->paused = true;
}

void Scheduler::resumeTarget(void* target) {
  if (TargetEntry* entry = entryFor(target)) entry->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
  TargetEntry* entry = entryFor(target);
  return entry && entry->paused;
}

// --- the tick ----------------------------------------------------------------

void Scheduler::runTimer(TargetEntry& entry, Timer& timer, double dt) {
  timer.elapsed += dt;
  // First call after the delay (or the interval), then one per interval.
  while (!timer.removed && !entry.paused) {
    double due = timer.calls == 0 && timer.delay > 0 ? timer.delay : timer.interval;
    if (timer.elapsed + kTimeEpsilon < due) return;
    double passed = (due > 0) ? due : timer.elapsed;
    timer.elapsed = std::max(0.0, timer.elapsed - passed);
    bool last = timer.repeat != REPEAT_FOREVER && timer.calls >= timer.repeat;
    ++timer.calls;
    if (last) {
      // Free the key before the call so the callback can schedule it again.
      timer.removed = true;
      --entry.liveTimers;
      markDirty(entry);
    }
    // The callback may unschedule this timer (or all of the target's); the
    // Timer object stays alive until compaction, after the loop.
    Callback callback = last ? std::move(timer.callback) : timer.callback;
    callback(static_cast<float>(passed));
    if (last || due <= 0) return;  // interval 0: once per tick
  }
}

void Scheduler::update(double dt) {
  if (empty_ > 0)
    purgeEmpty();
  else if (ordersDirty_ || resortUpdates_)
    cleanOrders();
  dt *= timeScale_;
  elapsed_ += dt;
  ++updating_;
  if (actionStep_) actionStep_(dt);

  // Per-frame updates, by priority. The list may grow during the loop; new
  // entries are marked fresh and skipped.
  for (size_t i = 0; i < updateOrder_.size(); ++i) {
    TargetEntry* e = updateOrder_[i];
    if (!e->hasUpdate || e->updateRemoved || e->updateFresh || e->paused) continue;
    Callback fn = e->update;  // the callback may unschedule itself
    fn(static_cast<float>(dt));
  }

  // Keyed timers.
  for (size_t i = 0; i < timerOrder_.size(); ++i) {
    TargetEntry* e = timerOrder_[i];
    if (e->paused || e->liveTimers == 0) continue;
    size_t count = e->timers.size();
    for (size_t j = 0; j < count && j < e->timers.size(); ++j) {
      Timer* t = e->timers[j].get();
      if (t->removed || t->fresh) continue;
      runTimer(*e, *t, dt);
      if (e->paused) break;
    }
  }

  --updating_;
  for (Timer* t : freshTimers_) t->fresh = false;
  for (TargetEntry* e : freshUpdates_) e->updateFresh = false;
  freshTimers_.clear();
  freshUpdates_.clear();
  compact();
}

void Scheduler::compact() {
  if (updating_ > 0) return;
  std::vector<TargetEntry*> dirty;
  dirty.swap(dirty_);
  for (TargetEntry* e : dirty) {
    e->dirty = false;
    auto& timers = e->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->removed; }),
                 timers.end());
    if (timers.empty() && e->inTimerOrder) ordersDirty_ = true;
    if (e->updateRemoved) {
      e->hasUpdate = false;
      e->updateRemoved = false;
      e->update = nullptr;
      ordersDirty_ = true;
    }
    if (e->timers.empty() && !e->hasUpdate) ++empty_;
  }
  // Clean-ups of many targets (a scene torn down) pay once, not per target.
  if (empty_ > 64 && empty_ * 2 > entries_.size()) purgeEmpty();
}

void Scheduler::cleanOrders() {
  if (updating_ > 0) return;
  if (ordersDirty_) {
    ordersDirty_ = false;
    timerOrder_.erase(std::remove_if(timerOrder_.begin(), timerOrder_.end(),
                                     [](TargetEntry* e) {
                                       if (!e->timers.empty()) return false;
                                       e->inTimerOrder = false;
                                       return true;
                                     }),
                      timerOrder_.end());
    updateOrder_.erase(std::remove_if(updateOrder_.begin(), updateOrder_.end(),
                                      [](TargetEntry* e) {
                                        if (e->hasUpdate) return false;
                                        e->inUpdateOrder = false;
                                        return true;
                                      }),
                       updateOrder_.end());
  }
  if (resortUpdates_) {
    resortUpdates_ = false;
    std::stable_sort(updateOrder_.begin(), updateOrder_.end(),
                     [](const TargetEntry* a, const TargetEntry* b) { return a->priority < b->priority; });
  }
}

void Scheduler::purgeEmpty() {
  if (updating_ > 0 || purging_) return;
  purging_ = true;
  compact();
  cleanOrders();
  empty_ = 0;
  // Entries with nothing left are dropped; whoever schedules again passes
  // the pause state anew.
  std::erase_if(entries_, [](const auto& kv) {
    const TargetEntry* e = kv.second.get();
    return e->timers.empty() && !e->hasUpdate && !e->dirty && !e->inTimerOrder && !e->inUpdateOrder;
  });
  purging_ = false;
}

}  // namespace engine
