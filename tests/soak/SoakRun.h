#pragma once
// SoakRun: stages auto-played one move at a time with the play invariants
// checked after every move, in the environment of autoplay::StageRunner
// (scratch save folder, the build's Resources, a fixed wall clock).
//
//   soak::SoakRun run;
//   soak::StageReport r = run.play(37, 9, true);   // stage 37, seed 9, continues bought
//   r.faults.empty() ...
//
// After each move: the player's board (at rest by then) and the rival's
// board, when at rest too, in step with the model; the goal counts not
// fallen. Each move's virtual time is bounded by the player's settle limit
// (a move over it ends the stage as stalled, a fault). At the stage's end,
// a won stage's save as the clear wrote it, or a lost stage's after the
// save the game makes when it goes to the background, read back by a fresh
// store equal to the store in memory.

#include <cstdint>
#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "StageRunner.h"

namespace soak {

struct StageReport {
  int stage = 0;
  uint64_t seed = 0;
  autoplay::Result result;
  int rivalChecks = 0;        // moves after which the rival's board was at rest and checked
  double slowestMove = 0;     // virtual seconds of the longest move (thinking excluded)
  double slowestMoveCpu = 0;  // CPU seconds of the costliest move
  double cpu = 0;             // CPU seconds of the whole stage
  std::vector<std::string> faults;
};

class SoakRun {
 public:
  explicit SoakRun(const std::string& binaryDir = "");
  const std::string& error() const { return runner_.error(); }

  StageReport play(int stage, uint64_t seed, bool takeContinues);

  // The stage and the continue choice a soak gives a seed: the 200 stages in
  // a stride, continues bought for one seed in three.
  static int stageFor(uint64_t seed);
  static bool continuesFor(uint64_t seed);

 private:
  autoplay::StageRunner runner_;
};

}  // namespace soak
