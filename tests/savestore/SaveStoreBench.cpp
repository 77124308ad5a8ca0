// The player's store as the game uses it: the first start, which creates the
// encrypted file and fills it with the 148 defaults; one full save (148
// pairs), as when the game goes to the background; one full load, as at
// every later start.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/DataManager.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

struct ScratchStore {
  ScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kambri-save-bench-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? pattern + "/" : "";
    engine::FileUtils::getInstance().setWritablePath(path);
    previousSink = engine::setLogSink([](const std::string&, const std::string&) {});
    DataManager::destroyInstance();
    DataManager* store = DataManager::getInstance();
    for (int i = 0; i < 7; ++i) store->incTutorialState();
    store->save({});
  }
  ~ScratchStore() {
    DataManager::destroyInstance();
    engine::setLogSink(previousSink);
    engine::FileUtils::getInstance().setWritablePath("");
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
  engine::LogSink previousSink;
};

// Each round starts from an empty folder, as a new install does.
void BM_FirstStartCreatesTheSave(benchmark::State& state) {
  ScratchStore scratch;
  const std::string file = scratch.path + "data.sqlite";
  for (auto _ : state) {
    state.PauseTiming();
    DataManager::destroyInstance();
    std::filesystem::remove(file);
    state.ResumeTiming();
    benchmark::DoNotOptimize(DataManager::getInstance());
  }
}
BENCHMARK(BM_FirstStartCreatesTheSave)->Unit(benchmark::kMillisecond);

void BM_SaveAll148Pairs(benchmark::State& state) {
  ScratchStore scratch;
  DataManager* store = DataManager::getInstance();
  for (auto _ : state) {
    store->addCoin(1);
    store->save({});
  }
}
BENCHMARK(BM_SaveAll148Pairs)->Unit(benchmark::kMicrosecond);

void BM_LoadAll148Pairs(benchmark::State& state) {
  ScratchStore scratch;
  DataManager* store = DataManager::getInstance();
  for (auto _ : state) {
    store->load();
    benchmark::DoNotOptimize(store->getCoin());
  }
}
BENCHMARK(BM_LoadAll148Pairs)->Unit(benchmark::kMicrosecond);

}  // namespace
