/*
 * Plays one seeded stage from a wiped save to its end and gathers what goes wrong as text lines in
 * a report. The singletons are torn down before the save file is deleted and a new store is made,
 * so nothing carries over from the stage before. The driver lives in an inner block and is gone
 * before the save comparison, which destroys and recreates the store.
 */
#include "SoakRun.h"

#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "PlayInvariants.h"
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

namespace soak {

namespace {

constexpr const char* kSheets[] = {"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main2.plist",
                                   "spsheets/main3.plist"};

double threadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Puts the moment in front of each fault, as in "move 12: player: goal 0 fell from 5 to 4".
void add(std::vector<std::string>& to, const std::vector<std::string>& faults, const std::string& when) {
  for (const std::string& f : faults) to.push_back(when + ": " + f);
}

}  // namespace

SoakRun::SoakRun(const std::string& binaryDir) : runner_(binaryDir) {}

// 37 shares no factor with 200, so 200 seeds in a row visit each stage once. Seed 1 gives stage
// 38, seed 2 stage 75, seed 6 stage 23 (222 % 200 + 1).
int SoakRun::stageFor(uint64_t seed) { return 1 + static_cast<int>((seed * 37) % 200); }

bool SoakRun::continuesFor(uint64_t seed) { return seed % 3 == 0; }

StageReport SoakRun::play(int stage, uint64_t seed, bool takeContinues) {
  StageReport report;
  report.stage = stage;
  report.seed = seed;
  if (!error().empty()) {
    report.faults.push_back(error());
    return report;
  }
  const double cpuStart = threadCpu();

  // A fresh save, as the stage map leaves it before this stage.
  BlocksManager::destroyInstance();
  FrameManager::destroyInstance();
  AudioManager::destroyInstance();
  DataManager::destroyInstance();
  std::error_code ec;
  // With the error code passed, a save file that does not exist yet raises no exception.
  std::filesystem::remove(engine::FileUtils::getInstance().getWritablePath() + "data.sqlite", ec);
  DataManager* store = DataManager::getInstance();
  while (!store->getTutorialEndFlg()) store->incTutorialState();
  store->setClearLevel(stage - 1);
  // Adding the difference ends at 10000 coins whatever a new store starts with.
  store->addCoin(10000 - store->getCoin());
  engine::Random::seed(seed);

  autoplay::Options options;
  options.takeContinues = takeContinues;
  {
    engine::HeadlessDriver driver;
    engine::AudioEngine::setBackend(std::make_shared<engine::HeadlessAudio>(0.05f));
    for (const char* sheet : kSheets) engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    Puzzle* puzzle = Puzzle::create(stage, false);
    if (!puzzle) {
      report.faults.push_back("no play scene");
    } else {
      driver.runWithScene(puzzle);
      autoplay::AutoPlayer player(driver, puzzle, options);
      // Made before the first step, so the goal counts at the start are the floor for the first
      // comparison.
      PlayInvariants checks(puzzle);
      autoplay::Outcome outcome = autoplay::Outcome::Playing;
      while (outcome == autoplay::Outcome::Playing) {
        // Read before the step: a different count afterwards means a continue was taken during it,
        // and the rival's goals may have dropped.
        const int continues = player.result().continues;
        const double start = driver.now();
        const double cpu = threadCpu();
        outcome = player.step();
        const int move = player.result().moves;
        const std::string when = "move " + std::to_string(move);
        add(report.faults, checks.goals(player.result().continues != continues), when);
        if (outcome != autoplay::Outcome::Playing) break;
        // A step from 12.0 to 15.5 virtual seconds with 0.5 of thinking counts as 3.0. The step
        // that ends the stage has left the loop by now and is not timed.
        report.slowestMove = std::max(report.slowestMove, driver.now() - start - options.thinkSeconds);
        report.slowestMoveCpu = std::max(report.slowestMoveCpu, threadCpu() - cpu);
        add(report.faults, checks.pieces(false), when);
        // The rival may still be moving when the step returns; its pieces are then skipped for
        // this move, not reported.
        if (PlayInvariants::atRest(puzzle, true)) {
          ++report.rivalChecks;
          add(report.faults, checks.pieces(true), when);
        }
      }
      report.result = player.result();
      if (autoplay::isFailure(report.result.outcome)) report.faults.push_back(report.result.message);
    }
    engine::AudioEngine::setBackend(nullptr);
  }
  if (report.result.outcome == autoplay::Outcome::Won) {
    // The clear saved everything as it left; the home scene it went to
    // marks its piggy-bank introduction as shown (saved at the next save).
    add(report.faults, PlayInvariants::saveStore({"_startPigFlg"}), "stage end");
  } else {
    // A lost stage saves nothing itself; the game saves when it goes to the
    // background.
    DataManager::getInstance()->save({});
    add(report.faults, PlayInvariants::saveStore(), "stage end");
  }
  BlocksManager::destroyInstance();
  FrameManager::destroyInstance();
  // Emptied before the last clock reading, so the stage's CPU time includes this cleanup.
  engine::AutoreleasePool::defaultPool().clear();
  report.cpu = threadCpu() - cpuStart;
  return report;
}

}  // namespace soak
