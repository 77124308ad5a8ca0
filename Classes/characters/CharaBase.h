#pragma once
// Base of the animated characters (rabbit, sheep, rivals): a skeleton node
// with a state, the wandering of the home scene and the drawing order by
// height while wandering.
//
// Every timed behaviour (a walk, a pause, a tap reaction) is one action with
// tag kBehaviourTag; starting one stops the running one, so a character never
// runs two behaviours at once.

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/Action.h"
#include "engine/spine/SkeletonNode.h"

class CharaBase : public engine::SkeletonNode {
 public:
  enum State { Idle = 0, Walk = 1, Battle = 2, Lose = 4 };

  static constexpr int kBehaviourTag = 1;
  // Walkers draw at kDepthBase - y, so lower characters cover higher ones.
  static constexpr int kDepthBase = 6334;

  // Plays an animation that fits the current state.
  virtual void startAnimation() = 0;

  // Stores the state only; the animation stays as it is.
  void setState(State state) { _state = state; }
  State getState() const { return _state; }

  void startBattleAnimation();
  // Plays "lose_0" once; does nothing when already lost.
  void lose();

  // One step of the wander cycle: a walk, or a pause of 1-10 s, then again.
  void move2(bool force);
  // Walks to a random point in 5-9 s, then calls `then` (may be empty).
  void randomWalk(std::function<void()> then);
  // Walks from point to point without pausing.
  void loopRandomWalk();
  // A random point of the walking band of the visible area.
  engine::Vec2 getRandomPoint() const;

  void flipAction(bool mirrored);
  // Bobbing up and down 5 points, whole periods of 2 * half within duration.
  static engine::FiniteTimeAction* scaleAction(float duration, float half);

  bool isWalking() const { return _walking; }
  int getCharaNumber() const { return _charaNumber; }
  int getCollectionCursor() const { return _collectionCursor; }

  void update(float dt) override;

 protected:
  CharaBase() = default;
  // Stops the running behaviour and runs `action` as the new one.
  void runBehaviour(engine::Action* action);
  // A mix time of `seconds` from each of `names` to each other one.
  void mixEveryPair(const std::vector<std::string>& names, float seconds);
  // Places the character beyond the left or right screen edge, at a random
  // height of the walking band.
  void placeOffScreen();
  // Loops the name at the collection cursor, pops the node from 1.2 back to
  // 1.0 in 0.2 s and moves the cursor on, round after the last name.
  void showNextOf(const std::vector<std::string>& names);

  State _state = Idle;
  bool _walking = false;
  int _charaNumber = -1;
  int _collectionCursor = 1;
};
