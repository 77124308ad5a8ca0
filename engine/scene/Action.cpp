/*
 * Holds the shared start, stop and cancel state of actions and the two basic ways to consume a
 * tick: all at once for instants, by elapsed time for intervals.
 */
#include "engine/scene/Action.h"

#include <algorithm>

namespace engine {
namespace {
// Tick sums (60 x 1/60 s) fall a hair short of the duration they should reach.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

void Action::startWithTarget(Node* target) {
  originalTarget_ = target_ = target;
  done_ = false;
}

void Action::stop() { target_ = nullptr; }

bool Action::isCancelled() const {
  const Action* root = root_ ? root_ : this;
  return root->cancelled_ || cancelled_;
}

double ActionInstant::advance(double dt) {
  if (done_) return dt;
  update(1.0f);
  done_ = true;
  return dt;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
}

// With a duration of 0.5, 0.4 elapsed and dt 0.25, this calls update(1) and returns 0.15. The
// epsilon can end it slightly early, hence the clamp to 0.
double ActionInterval::advance(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  if (elapsed_ + kTimeEpsilon >= duration_) {
    update(1.0f);
    done_ = true;
    return std::max(0.0, elapsed_ - duration_);
  }
  update(static_cast<float>(elapsed_ / duration_));
  return -1;
}

}  // namespace engine
