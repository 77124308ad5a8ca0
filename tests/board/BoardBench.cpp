// Costs of the board rules that run inside a player's move: the hint search
// over a full board and a full reshuffle of a board without moves.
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
