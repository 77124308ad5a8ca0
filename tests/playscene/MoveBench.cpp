// Cost of one whole move on the play scene, headless on the virtual clock
// (null renderer): the player's and the rival's swaps at once on boards of
// two colours, where refills keep making cascades, until both boards are
// at rest. Reports the virtual ticks and the combos of the move.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "LevelSource.h"
#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/testing/HeadlessDriver.h"
#include "play/BlockBase.h"
#include "play/Puzzle.h"

namespace {

// Two colours in a checkerboard, which holds no match; 72, 73 and 75 hold 5s, so
// swapping 74 and 75 makes a run.
std::string board() {
  std::string rows;
  for (int cell = 0; cell < 81; ++cell) {
    const bool five = cell == 72 || cell == 73 || cell == 75;
    rows += five ? "5" : std::to_string((cell % 9 + cell / 9) % 2);
    rows += cell % 9 == 8 ? "\n" : " ";
  }
  return rows;
}

bool atRest(Puzzle* puzzle, bool rival) {
  for (int g = 0; g < 81; ++g)
    if (puzzle->isBusy(g, rival)) return false;
  BlocksManager* model = BlocksManager::getInstance();
  return !puzzle->isScheduled(rival ? "downBlocks_1" : "downBlocks_0") &&
         model->getEmptyGrid(model->getBlocks(rival)).empty() &&
         model->getMatches(model->getBlocks(rival)).empty();
}

void BM_CascadeMoveOnBothBoards(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::string scratch = (fs::temp_directory_path() / "kambri-bench-XXXXXX").string();
  if (!mkdtemp(scratch.data())) {
    state.SkipWithError("no scratch folder");
    return;
  }
  engine::FileUtils::getInstance().setWritablePath(scratch + "/");
  engine::FileUtils::getInstance().addSearchPath(std::string(KAMBRI_BINARY_DIR) + "/Resources");
  engine::Device::setLanguageOverride(engine::LanguageType::ENGLISH);
  DataManager::destroyInstance();
  TranslateManager::getInstance()->load();
  BlocksManager::destroyInstance();
  FrameManager::destroyInstance();
  {
    engine::HeadlessDriver driver;
    auto audio = std::make_shared<engine::HeadlessAudio>(0.05f);
    engine::AudioEngine::setBackend(audio);
    for (const char* sheet : {"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main2.plist"})
      engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    Puzzle* puzzle = Puzzle::create(0, false);
    driver.runWithScene(puzzle);
    driver.advance(6.0);
    // The characters walk on random draws of their own; without them every
    // move below draws the same numbers.
    puzzle->removeChildByTag(Puzzle::kTagRabit);
    puzzle->removeChildByTag(Puzzle::kTagEnemy);
    BlocksManager* model = BlocksManager::getInstance();
    FrameManager* level = FrameManager::getInstance();
    level->setVConditionsColor(0, 5);
    level->setVConditionsNum(0, 1000);
    const std::vector<BlockStruct> cells = *levelc::parseBoard(board());

    long ticks = 0, moves = 0, combos = 0, comboRival = 0;
    // This seed's refills keep both boards cascading: six fall series on
    // the player's board, seven on the rival's.
    constexpr uint32_t kSeed = 943;
    for (auto _ : state) {
      state.PauseTiming();
      for (int g = 0; g < 81; ++g) {
        puzzle->removeChildByTag(kTagBlock + g);
        puzzle->removeChildByTag(kTagEBlock + g);
      }
      model->setBlocks(cells);
      model->cpBlockToEblock();
      model->setMaxTile(2);
      model->setClearState(0);
      model->setLoseState(0);
      puzzle->setCurrentTurn(20);
      // The rival waits: the moves timed are the benchmark's own.
      puzzle->setRivalWaitTime(1e6f);
      puzzle->deployBlocks();
      puzzle->deployEBlocks();
      engine::Random::seed(kSeed);
      state.ResumeTiming();

      const double start = driver.now();
      for (kTag side : {kTagBlock, kTagEBlock})
        if (auto* piece = dynamic_cast<BlockBase*>(puzzle->getChildByTag(side + 75))) piece->preMove(74, 75);
      driver.tick();
      driver.runUntil([&] { return atRest(puzzle, false) && atRest(puzzle, true); }, 600.0);
      ticks += static_cast<long>((driver.now() - start) * 60 + 0.5);
      combos += puzzle->getCmb(false);
      comboRival += puzzle->getCmb(true);
      ++moves;
    }
    state.counters["ticks_per_move"] = static_cast<double>(ticks) / static_cast<double>(moves);
    state.counters["combo_player"] = static_cast<double>(combos) / static_cast<double>(moves);
    state.counters["combo_rival"] = static_cast<double>(comboRival) / static_cast<double>(moves);
    engine::AudioEngine::setBackend(nullptr);
  }
  BlocksManager::destroyInstance();
  FrameManager::destroyInstance();
  DataManager::destroyInstance();
  engine::SpriteFrameCache::getInstance().removeSpriteFrames();
  std::error_code ec;
  fs::remove_all(scratch, ec);
}
BENCHMARK(BM_CascadeMoveOnBothBoards)->Unit(benchmark::kMillisecond);

}  // namespace
