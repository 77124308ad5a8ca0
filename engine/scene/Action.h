#pragma once
// Actions: things a node does over time (move, fade, wait, call back...).
//
// An action is run on one node: `node->runAction(action)` hands it to the
// director's action manager, which retains it and advances it every tick
// (under the scheduler's time scale) until it finishes or is stopped. To run
// the same description on several nodes, run a clone() on each.
//
// Timing is exact: advance(dt) consumes time and hands back what it did not
// need, so a Sequence passes the rest of a tick on to its next step, several
// steps can end within one tick (in order), and zero-time steps (instants,
// 0 s intervals) run in the tick in which the step before them ends.
// An action started during a tick starts counting at the next tick.
//
// Stopping: removing an action (stopActionByTag, stopAllActions, the node's
// clean-up on removal) cancels it at once, also from inside one of its own
// steps: a CallFunc that stops its own sequence, or removes its node, is the
// last step of that sequence to run.
//
// Class tree:
//   Action                      infinite or wrapper actions (RepeatForever, Speed)
//   └ FiniteTimeAction          has a duration; may be a step of a Sequence
//     ├ ActionInstant           duration 0 (CallFunc, Show, Place, RemoveSelf...)
//     └ ActionInterval          progress 0..1 over the duration (MoveTo, Sequence...)

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;

  // Called when the action starts on a target (again at each restart inside a Repeat).
  virtual void startWithTarget(Node* target);
  // Called once when the action ends: finished or stopped.
  virtual void stop();
  // Advances by dt seconds. Returns the part of dt left over once the action
  // has finished during this call, or a negative value while it still runs.
  virtual double advance(double dt) = 0;
  virtual bool isDone() const { return done_; }
  // A fresh copy, not started.
  virtual Action* clone() const = 0;

  Node* getTarget() const { return target_; }
  Node* getOriginalTarget() const { return originalTarget_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  // True once this action, or the running action that contains it, was
  // stopped. Composites check it between steps.
  bool isCancelled() const;

 protected:
  Action() = default;
  // Makes `child` part of this action's run (cancellation is shared).
  void adopt(Action* child) const { child->root_ = root_ ? root_ : this; }

  Node* target_ = nullptr;
  Node* originalTarget_ = nullptr;
  bool done_ = false;

 private:
  friend class ActionManager;
  const Action* root_ = nullptr;  // outermost running action; nullptr: this one
  bool cancelled_ = false;
  bool managed_ = false;  // run by the action manager right now
  int tag_ = INVALID_TAG;
};

class FiniteTimeAction : public Action {
 public:
  double getDuration() const { return duration_; }
  void setDuration(double d) { duration_ = d < 0 ? 0 : d; }
  FiniteTimeAction* clone() const override = 0;

 protected:
  double duration_ = 0;
};

// Zero-time action: does its work in update() when reached.
class ActionInstant : public FiniteTimeAction {
 public:
  double advance(double dt) override;
  // Performs the action (t is always 1).
  virtual void update(float t) {}
  ActionInstant* clone() const override = 0;
};

// Runs over a duration: update(t) receives the progress 0..1; t = 1 exactly
// at the end. A zero duration completes in the tick it starts.
class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  double advance(double dt) override;
  virtual void update(float t) {}
  double getElapsed() const { return elapsed_; }
  ActionInterval* clone() const override = 0;

 protected:
  bool initWithDuration(double d) {
    setDuration(d);
    return true;
  }
  double elapsed_ = 0;
};

}  // namespace engine
