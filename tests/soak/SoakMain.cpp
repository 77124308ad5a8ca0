// soak_run: plays stages with the play invariants checked after every move
// until a number of moves is reached, one stage per seed from a first seed.
//
//   soak_run [--first-seed N] [--moves M] [--binary-dir DIR]
//
// Prints one line per stage, tab-separated:
//   stage <stage> <seed> <outcome> <moves> <continues> <slowest move s> <slowest move cpu s> <stage cpu s>
//       <rival checks> <faults>
// and one line per fault:
//   fault <stage> <seed> <text>
// Exits 1 when any fault was found. scripts/soak.sh runs several and sums up.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SoakRun.h"

int main(int argc, char** argv) {
  uint64_t seed = 1;
  long moves = 300;
  std::string binaryDir;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--first-seed") == 0)
      seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (std::strcmp(argv[i], "--moves") == 0)
      moves = std::strtol(argv[i + 1], nullptr, 10);
    else if (std::strcmp(argv[i], "--binary-dir") == 0)
      binaryDir = argv[i + 1];
    else {
      std::fprintf(stderr, "usage: %s [--first-seed N] [--moves M] [--binary-dir DIR]\n", argv[0]);
      return 2;
    }
  }
  soak::SoakRun run(binaryDir);
  if (!run.error().empty()) {
    std::fprintf(stderr, "soak_run: %s\n", run.error().c_str());
    return 2;
  }
  long played = 0;
  bool faulty = false;
  for (; played < moves; ++seed) {
    const soak::StageReport r =
        run.play(soak::SoakRun::stageFor(seed), seed, soak::SoakRun::continuesFor(seed));
    played += r.result.moves;
    std::printf("stage\t%d\t%llu\t%s\t%d\t%d\t%.3f\t%.4f\t%.3f\t%d\t%zu\n", r.stage,
                static_cast<unsigned long long>(r.seed), autoplay::outcomeName(r.result.outcome),
                r.result.moves, r.result.continues, r.slowestMove, r.slowestMoveCpu, r.cpu, r.rivalChecks,
                r.faults.size());
    for (const std::string& f : r.faults)
      std::printf("fault\t%d\t%llu\t%s\n", r.stage, static_cast<unsigned long long>(r.seed), f.c_str());
    std::fflush(stdout);
    faulty = faulty || !r.faults.empty();
  }
  return faulty ? 1 : 0;
}
