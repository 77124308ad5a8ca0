#pragma once
// GoalRules: the arithmetic of a stage's two goals, shared by the play
// scene's counters, its duel gauges and the refills.
//
// A goal is a piece kind and a required number; a negative kind means the
// level does not use that goal. Counts are the pieces of a goal's kind that
// one side has cleared; they are never capped.

#include <array>

class GoalRules {
 public:
  struct Goal {
    int kind = -1;
    int num = 0;
    bool inUse() const { return kind >= 0; }
  };
  using Goals = std::array<Goal, 2>;
  using Counts = std::array<int, 2>;

  // Counts one removed piece of `kind` into `counts`. Returns true when the
  // piece still counted towards a goal that needed it (it then flies to
  // the goal's icon); a piece past the required number counts but does not
  // fly.
  static bool count(const Goals& goals, Counts& counts, int kind);

  // Pieces still needed for goal i; 0 for a goal not in use.
  static int remaining(const Goals& goals, const Counts& counts, int i);

  // Every goal in use is met (a level without goals is met at once).
  static bool met(const Goals& goals, const Counts& counts);

  // A side's progress in percent, 0-100: the goals' counts, each up to its
  // required number, over the sum of the required numbers. A level whose
  // goals require nothing in all is complete.
  static float progress(const Goals& goals, const Counts& counts);
};
