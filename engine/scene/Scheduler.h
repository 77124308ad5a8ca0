#pragma once
// The scheduler: the one clock's distribution point.
//
// Every tick the director calls update(dt) once. The scheduler multiplies dt
// by the time scale, then runs, in this order:
//   1. the action manager (every node's actions),
//   2. per-frame updates by priority (negative, 0, positive),
//   3. keyed timers (repeating or one-shot), target by target in the order
//      the targets first scheduled something, timers in scheduling order.
// Updates receive the scaled dt; timers receive their interval (the delay on
// a delayed first call, the scaled dt for every-tick timers). Anything
// scheduled during update() starts counting at the next tick.
//
// Keyed timers, per (target, key):
//   - At most one pending timer. Scheduling a key that is still pending keeps
//     the pending timer with its remaining delay and drops the new request.
//     Callers who want a restart unschedule the key first.
//   - A timer that makes its last call is no longer pending when its callback
//     starts, so the callback may schedule the same key again.
//   - `repeat` n means n + 1 calls; REPEAT_FOREVER never stops. `delay` is the
//     wait before the first call (the interval when delay is 0); then one call
//     per `interval` (every tick when the interval is 0). Large ticks catch up
//     by calling several times, each with the interval as dt.
//   - Unscheduling (also from inside the callback itself) takes effect at once.
// Paused targets keep their timers and updates but do not advance them.
//
// Targets are plain identities (usually a Node*); the scheduler never
// retains them. Nodes unschedule themselves on clean-up and destruction.
//
// Engine thread only. The director owns the scheduler.

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Scheduler : public Ref {
 public:
  using Callback = std::function<void(float dt)>;
  static constexpr unsigned REPEAT_FOREVER = UINT_MAX;
  // A priority for engine services that must update before any node.
  static constexpr int PRIORITY_SYSTEM = -1000;

  Scheduler();
  ~Scheduler() override;

  // Advances the clock by dt seconds (before the time scale).
  void update(double dt);

  // The action manager's step: runs first in every update with the scaled dt
  // at full precision (the director wires it).
  void setActionStep(std::function<void(double)> step) { actionStep_ = std::move(step); }

  // --- keyed timers --------------------------------------------------------
  void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                const std::string& key);
  void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
  }
  void scheduleOnce(Callback callback, void* target, float delay, bool paused, const std::string& key) {
    schedule(std::move(callback), target, 0.0f, 0, delay, paused, key);
  }
  void unschedule(const std::string& key, void* target);
  bool isScheduled(const std::string& key, const void* target) const;

  // --- per-frame updates ---------------------------------------------------
  // One update per target; scheduling a target that already has one is ignored.
  void scheduleUpdate(Callback callback, void* target, int priority, bool paused);
  void unscheduleUpdate(void* target);
  bool hasUpdate(const void* target) const;

  // Removes the target's timers and update.
  void unscheduleAllForTarget(void* target);
  // Removes everything (director shutdown).
  void unscheduleAll();

  void pauseTarget(void* target);
  void resumeTarget(void* target);
  bool isTargetPaused(const void* target) const;

  // Global speed factor on actions, timers and update dt (1 = real time).
  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

  // Total scaled time advanced so far.
  double getElapsedTime() const { return elapsed_; }

 private:
  struct Timer {
    std::string key;
    Callback callback;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned repeat = 0;
    unsigned long long calls = 0;
    bool removed = false;
    bool fresh = true;  // scheduled during this update: skipped until the next tick
  };
  struct TargetEntry {
    void* target = nullptr;
    bool paused = false;
    std::vector<std::unique_ptr<Timer>> timers;
    size_t liveTimers = 0;
    bool inTimerOrder = false;
    bool inUpdateOrder = false;
    bool dirty = false;  // has removed timers or a removed update
    // Per-frame update.
    bool hasUpdate = false;
    bool updateRemoved = false;
    bool updateFresh = false;
    int priority = 0;
    Callback update;
  };

  TargetEntry* entryFor(const void* target) const;
  TargetEntry& ensureEntry(void* target, bool paused);
  void runTimer(TargetEntry& entry, Timer& timer, double dt);
  void markDirty(TargetEntry& entry);
  // Drops what was removed from dirty entries (and empty entries when many).
  void compact();
  // Forgets empty entries: O(targets), so run only now and then.
  void purgeEmpty();
  // Drops finished entries from the two run orders.
  void cleanOrders();

  std::unordered_map<const void*, std::unique_ptr<TargetEntry>> entries_;
  std::vector<TargetEntry*> timerOrder_;   // targets with timers, in first-scheduled order
  std::vector<TargetEntry*> updateOrder_;  // targets with an update, by priority then arrival
  std::vector<Timer*> freshTimers_;        // scheduled during this update
  std::vector<TargetEntry*> freshUpdates_;
  std::function<void(double)> actionStep_;
  float timeScale_ = 1.0f;
  double elapsed_ = 0;
  std::vector<TargetEntry*> dirty_;
  size_t empty_ = 0;
  bool ordersDirty_ = false;
  bool purging_ = false;
  int updating_ = 0;
  bool resortUpdates_ = false;
};

}  // namespace engine
