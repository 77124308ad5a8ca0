/*
 * Sets the process up for headless play and runs one stage per call to play(). The constructor
 * points the engine's global paths, language and wall clock at a scratch setup, which the
 * destructor resets. If the setup fails, `error_` is set and play() only hands that text back as a
 * Stuck result. Otherwise play() rebuilds the save through DataManager, seeds the random source,
 * and only then creates the Puzzle scene that AutoPlayer plays, so the scene meets both from its
 * start.
 */
#include "StageRunner.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/HomeRoute.h"
#include "core/TranslateManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/HeadlessDriver.h"
#include "home/Main.h"
#include "play/Puzzle.h"

namespace autoplay {

namespace fs = std::filesystem;

namespace {

constexpr int64_t kWallClock = 1'700'000'000;
constexpr const char* kSheets[] = {"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main2.plist",
                                   "spsheets/main3.plist"};

void dropSingletons() {
  BlocksManager::destroyInstance();
  FrameManager::destroyInstance();
  AudioManager::destroyInstance();
  DataManager::destroyInstance();
}

}  // namespace

StageRunner::StageRunner(const std::string& binaryDir) {
  std::string build = binaryDir;
  if (build.empty())
    if (const char* env = std::getenv("KAMBRI_BINARY_DIR")) build = env;
  if (build.empty() || !fs::exists(build + "/Resources/data")) {
    error_ = "no generated Resources under '" + build + "' (set KAMBRI_BINARY_DIR to the build folder)";
    return;
  }
  // mkdtemp() writes the folder's real name over the X's, so the string must be modifiable.
  std::string pattern = (fs::temp_directory_path() / "kambri-autoplay-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error_ = "no scratch folder";
    return;
  }
  // Set only once the folder exists: a non-empty `scratch_` tells the destructor that there is a
  // setup to undo.
  scratch_ = pattern + "/";
  engine::FileUtils& files = engine::FileUtils::getInstance();
  files.setWritablePath(scratch_);
  files.setSearchPaths({build + "/Resources"});
  engine::Device::setLanguageOverride(engine::LanguageType::ENGLISH);
  engine::Clock::setWallClock([] { return kWallClock; });
  dropSingletons();
  TranslateManager::getInstance()->load();
  // The home scene registers its way back only where its code is linked in;
  // a cleared or lost stage leaves for it.
  HomeRoute::set([](bool lifeWindow) -> engine::Scene* { return Main::create(lifeWindow); });
}

StageRunner::~StageRunner() {
  if (scratch_.empty()) return;
  dropSingletons();
  engine::AudioEngine::setBackend(nullptr);
  engine::Random::useSystemSource();
  engine::SpriteFrameCache::getInstance().removeSpriteFrames();
  engine::TextureCache::getInstance().removeAllTextures();
  engine::AutoreleasePool::defaultPool().clear();
  engine::Clock::setWallClock(nullptr);
  engine::Device::setLanguageOverride(std::nullopt);
  engine::FileUtils::getInstance().resetSearchPaths();
  engine::FileUtils::getInstance().setWritablePath("");
  std::error_code ec;
  // The overload with an error code reports a failure there instead of throwing out of a
  // destructor.
  fs::remove_all(scratch_, ec);
}

int StageRunner::rivalOf(int stage) { return DataManager::getInstance()->getEnemyNumber(stage); }

Result StageRunner::play(int stage, uint64_t seed, const Options& options) {
  Result result;
  if (!error_.empty()) {
    result.outcome = Outcome::Stuck;
    result.message = error_;
    return result;
  }
  // A fresh save, as the stage map leaves it before this stage.
  dropSingletons();
  std::error_code ec;
  // On the first run there may be no file yet, which is no error here.
  fs::remove(scratch_ + "data.sqlite", ec);
  DataManager* store = DataManager::getInstance();
  while (!store->getTutorialEndFlg()) store->incTutorialState();
  // Stage 13 starts with level 12 as the last one cleared.
  store->setClearLevel(stage - 1);
  // Adds the difference, so the balance ends at 10,000 whatever the store starts with: 500 coins
  // would get 9,500 more.
  store->addCoin(10000 - store->getCoin());
  engine::Random::seed(seed);
  {
    // The block ends the player first and then the driver, so both are gone before the board model
    // they work on is destroyed below.
    engine::HeadlessDriver driver;
    auto audio = std::make_shared<engine::HeadlessAudio>(0.05f);
    engine::AudioEngine::setBackend(audio);
    for (const char* sheet : kSheets) engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    Puzzle* puzzle = Puzzle::create(stage, false);
    if (!puzzle) {
      result.outcome = Outcome::Stuck;
      result.message = "stage " + std::to_string(stage) + ": no play scene";
    } else {
      driver.runWithScene(puzzle);
      AutoPlayer player(driver, puzzle, options);
      result = player.play();
    }
    engine::AudioEngine::setBackend(nullptr);
  }
  BlocksManager::destroyInstance();
  FrameManager::destroyInstance();
  engine::AutoreleasePool::defaultPool().clear();
  return result;
}

}  // namespace autoplay
