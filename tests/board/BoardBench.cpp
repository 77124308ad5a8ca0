// Costs of the board rules that run inside a player's move: the hint search
// over a full board and over a stage-like board (holes, obstacles, overlays,
// stop bars and every special), and a full reshuffle of a board without moves.
#include <benchmark/benchmark.h>

#include <string>

#include "LevelSource.h"
#include "board/BlocksManager.h"
#include "board/BoardRandom.h"
#include "board/FrameManager.h"

namespace {

const char* kFullBoard =
    "0 1 2 3 4 0 1 2 3\n"
    "2 3 4 0 1 2 3 4 0\n"
    "4 0 1 2 3 4 0 1 2\n"
    "1 2 3 4 0 1 2 3 4\n"
    "3 4 0 1 30 3 4 0 1\n"
    "0 1 2 3 4 0 1 2 3\n"
    "2 3 4 10 1 2 3 4 0\n"
    "4 0 1 2 3 4 0 50 2\n"
    "1 2 3 4 0 1 2 3 4\n";

const char* kNoMoveBoard =
    "0 1 3 4 0 1 3 4 0\n"
    "3 4 0 1 3 4 0 1 3\n"
    "0 1 3 4 0 1 3 4 0\n"
    "3 4 0 1 3 4 0 1 3\n"
    "0 1 3 4 0 1 3 4 0\n"
    "3 4 0 1 3 4 0 1 3\n"
    "0 1 3 4 0 1 3 4 0\n"
    "3 4 0 1 3 4 0 1 3\n"
    "0 1 3 4 0 1 3 4 0\n";

void BM_GetHintsFullBoard(benchmark::State& state) {
  engine::Random::seed(7);
  BlocksManager* model = BlocksManager::getInstance();
  model->setBlocks(*levelc::parseBoard(kFullBoard));
  const std::vector<BlockStruct> cells = model->getBlocks();
  for (auto _ : state) benchmark::DoNotOptimize(model->getHints(cells, false));
  BlocksManager::destroyInstance();
}
BENCHMARK(BM_GetHintsFullBoard);

// Holes in two corners, obstacles, chained, frozen and jelly pieces, the five
// special kinds and three stop bars, without a match.
const char* kStageLevel =
    "colors 5\n"
    "board\n"
    "#  1  2   3   4   0   1   2  #\n"
    "2  3  4   0   1   2   3   4  0\n"
    "4  0  101 2   3   4   112 1  2\n"
    "1  2  3   4c  0   1   2   3  4\n"
    "3  4  0   1   30  3   20  0  1\n"
    "0  1j 2   3   4   0   1   2  3\n"
    "2  3  4   10  1   2   3   4f2 0\n"
    "4  0  1   2   3   11  0   50 2\n"
    "1  2  3   4   0   1   2   3  4\n"
    "bar 40 right down\n"
    "bar 21 left\n";

void BM_GetHintsStageBoard(benchmark::State& state) {
  engine::Random::seed(7);
  BlocksManager* model = BlocksManager::getInstance();
  const auto level = levelc::parseLevel(kStageLevel);
  if (!level) {
    state.SkipWithError("the stage board does not parse");
    return;
  }
  levelc::installLevel(*level);
  model->setBlocks(level->cells);
  const std::vector<BlockStruct> cells = model->getBlocks();
  for (auto _ : state) benchmark::DoNotOptimize(model->getHints(cells, false));
  BlocksManager::destroyInstance();
  FrameManager::destroyInstance();
}
BENCHMARK(BM_GetHintsStageBoard);

void BM_ShuffleAllBlock(benchmark::State& state) {
  engine::Random::seed(7);
  BlocksManager* model = BlocksManager::getInstance();
  model->setMaxTile(5);
  const std::vector<BlockStruct> dead = *levelc::parseBoard(kNoMoveBoard);
  for (auto _ : state) {
    model->setBlocks(dead);
    benchmark::DoNotOptimize(model->shuffleAllBlock());
  }
  BlocksManager::destroyInstance();
}
BENCHMARK(BM_ShuffleAllBlock);

}  // namespace
