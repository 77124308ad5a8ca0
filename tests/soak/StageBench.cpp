// Cost of a whole stage auto-played headless (null renderer) on the virtual
// clock: from entering the play scene through the start sequence, every
// move and the rival's, to the clear sequence leaving the scene. The save
// store, sprite sheets and director are made untimed before each stage.
//
// Counters: the moves played, the virtual seconds and ticks the stage took
// (the animations' own length bounds them), and the CPU per tick.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "AutoPlayer.h"
#include "StageRunner.h"
#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/testing/HeadlessDriver.h"
#include "play/Puzzle.h"

namespace {

void BM_WholeStageAutoPlayed(benchmark::State& state) {
  const int stage = static_cast<int>(state.range(0));
  const uint64_t seed = static_cast<uint64_t>(state.range(1));
  autoplay::StageRunner runner;  // the environment: scratch save, Resources, wall clock
  if (!runner.error().empty()) {
    state.SkipWithError(runner.error().c_str());
    return;
  }
  double moves = 0, seconds = 0, ticks = 0, won = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    AudioManager::destroyInstance();
    DataManager::destroyInstance();
    std::error_code ec;
    std::filesystem::remove(engine::FileUtils::getInstance().getWritablePath() + "data.sqlite", ec);
    DataManager* store = DataManager::getInstance();
    while (!store->getTutorialEndFlg()) store->incTutorialState();
    store->setClearLevel(stage - 1);
    store->addCoin(10000 - store->getCoin());
    engine::Random::seed(seed);
    std::optional<engine::HeadlessDriver> driver;
    driver.emplace();
    engine::AudioEngine::setBackend(std::make_shared<engine::HeadlessAudio>(0.05f));
    for (const char* sheet :
         {"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main2.plist", "spsheets/main3.plist"})
      engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    const uint64_t ticksBefore = driver->ticks();
    state.ResumeTiming();

    Puzzle* puzzle = Puzzle::create(stage, false);
    driver->runWithScene(puzzle);
    autoplay::AutoPlayer player(*driver, puzzle);
    const autoplay::Result r = player.play();

    state.PauseTiming();
    moves += r.moves;
    seconds += driver->now();
    ticks += static_cast<double>(driver->ticks() - ticksBefore);
    won += r.outcome == autoplay::Outcome::Won ? 1 : 0;
    driver.reset();
    engine::AudioEngine::setBackend(nullptr);
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::AutoreleasePool::defaultPool().clear();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["moves"] = moves / n;
  state.counters["virtual_s"] = seconds / n;
  state.counters["ticks"] = ticks / n;
  state.counters["won"] = won / n;
  state.counters["cpu_per_tick"] =
      benchmark::Counter(ticks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  BlocksManager::destroyInstance();
  FrameManager::destroyInstance();
}
// Stage and seed: a stage that the player wins in 25 moves (as the soak's
// seed 300074 plays it).
BENCHMARK(BM_WholeStageAutoPlayed)->Args({139, 300074})->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
