#include "board/GoalRules.h"

#include <algorithm>

bool GoalRules::count(const Goals& goals, Counts& counts, int kind) {
  bool needed = false;
  for (int i = 0; i < 2; ++i) {
    if (!goals[i].inUse() || goals[i].kind != kind) continue;
    if (counts[i] < goals[i].num) needed = true;
    counts[i] += 1;
  }
  return needed;
}

int GoalRules::remaining(const Goals& goals, const Counts& counts, int i) {
  if (i < 0 || i > 1 || !goals[i].inUse()) return 0;
  return goals[i].num - counts[i];
}

bool GoalRules::met(const Goals& goals, const Counts& counts) {
  // The counters stop at the first goal not in use, and so does the test.
  for (int i = 0; i < 2; ++i) {
    if (!goals[i].inUse()) break;
    if (remaining(goals, counts, i) >= 1) return false;
  }
  return true;
}

float GoalRules::progress(const Goals& goals, const Counts& counts) {
  long long required = 0;
  long long done = 0;
  for (int i = 0; i < 2; ++i) {
    if (!goals[i].inUse()) continue;
    const int need = std::max(goals[i].num, 0);
    required += need;
    done += std::clamp(counts[i], 0, need);
  }
  // Nothing to clear is nothing left to clear.
  if (required <= 0) return 100.0f;
  return static_cast<float>(done * 100.0 / static_cast<double>(required));
}
