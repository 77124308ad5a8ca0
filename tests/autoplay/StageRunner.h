#pragma once
// StageRunner: whole stages auto-played in this process, each on a fresh
// headless director, board model and save store, from one seed.
//
//   autoplay::StageRunner runner;                  // Resources of KAMBRI_BINARY_DIR
//   autoplay::Result r = runner.play(13, 7);        // stage 13, seed 7
//
// The process gets a scratch writable folder (removed at the end), the
// build's generated Resources, English texts, a fixed wall clock and the
// silent audio backend. Each stage starts as a player would meet it on the
// stage map: tutorial finished, every stage before it cleared, five lives,
// 10,000 coins and none of the stage's help pages seen. One runner per
// process at a time; engine thread only.

#include <cstdint>
#include <string>

#include "AutoPlayer.h"

namespace autoplay {

class StageRunner {
 public:
  explicit StageRunner(const std::string& binaryDir = "");
  ~StageRunner();
  StageRunner(const StageRunner&) = delete;
  StageRunner& operator=(const StageRunner&) = delete;

  // Empty when the environment is ready; otherwise what is missing.
  const std::string& error() const { return error_; }

  Result play(int stage, uint64_t seed, const Options& options = {});

  // The stage's rival number, from the stage data.
  static int rivalOf(int stage);

 private:
  std::string scratch_;
  std::string error_;
};

}  // namespace autoplay
