// Cost of the play scene's busiest frame: a colour bomb pair swapped on the
// player's board (every cell hit at once, the ring, a whole refill and the
// cascades after it) while the rival swaps a colour bomb onto a line piece
// (a projectile with its smoke trail to every piece of one colour, each
// setting off a line blast where it lands). A trial replay of the move,
// tick by tick, finds the tick that costs the most; each iteration then
// replays the move up to that tick and times that tick alone.
//
//   BM_BusiestFrame_NullRenderer  the director's tick: scheduler, actions
//                                 and the scene walk, null renderer
//   BM_BusiestFrame_GLRecord      the same on the GL renderer recording its
//                                 batches (transforms, batching; no GL calls)
//   BM_BusiestFrame_GLFrame       a whole frame on the GL renderer: update,
//                                 record, draw and present offscreen (on a
//                                 software rasteriser this includes the
//                                 rasterisation, hence process CPU time)
//
// Counters: the tick timed (from the swap), the nodes the walk visited,
// the actions running, and draw_us, the walk alone drawn again on the
// same tree (so update_us = the tick less draw_us).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LevelSource.h"
#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "board/PieceKinds.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLViewImpl.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/NullRenderer.h"
#include "engine/testing/HeadlessDriver.h"
#include "play/BlockBase.h"
#include "play/Puzzle.h"

namespace {

namespace fs = std::filesystem;
using engine::Director;

constexpr double kTick = 1.0 / 60;
constexpr uint32_t kSeed = 20261229;

double threadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Five colours in a pattern without a match; a colour bomb pair at 40 and 41
// on the player's board, a colour bomb at 40 and a column line at 41 on the
// rival's.
std::string board() {
  std::string rows;
  for (int cell = 0; cell < 81; ++cell) {
    rows += cell == 40 || cell == 41 ? "50" : std::to_string((cell % 9 + 2 * (cell / 9)) % 5);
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

// The play scene of the built-in stage on either renderer, the characters
// taken away (they walk on random draws of their own, which would make each
// replay differ).
class Rig {
 public:
  enum class Kind { Null, GL };

  explicit Rig(Kind kind) {
    scratch_ = (fs::temp_directory_path() / "kambri-bench-XXXXXX").string();
    if (!mkdtemp(scratch_.data())) return;
    engine::FileUtils::getInstance().setWritablePath(scratch_ + "/");
    engine::FileUtils::getInstance().addSearchPath(std::string(KAMBRI_BINARY_DIR) + "/Resources");
    engine::Device::setLanguageOverride(engine::LanguageType::ENGLISH);
    DataManager::destroyInstance();
    TranslateManager::getInstance()->load();
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    engine::AudioEngine::setBackend(std::make_shared<engine::HeadlessAudio>(0.05f));
    if (kind == Kind::Null) {
      driver_.emplace();
    } else {
      Director::destroyInstance();
      view_ = engine::gl::GLViewImpl::createOffscreen("busy-frame", 709, 1536);
      if (!view_) return;
      Director::getInstance()->setOpenGLView(view_);
      view_->setDesignResolutionSize(709, 1536, engine::ResolutionPolicy::NO_BORDER);
    }
    for (const char* sheet :
         {"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main2.plist", "spsheets/main3.plist"})
      engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    puzzle_ = Puzzle::create(0, false);
    Director::getInstance()->runWithScene(puzzle_);
    tick(static_cast<int>(6.0 / kTick));
    puzzle_->removeChildByTag(Puzzle::kTagRabit);
    puzzle_->removeChildByTag(Puzzle::kTagEnemy);
    FrameManager* level = FrameManager::getInstance();
    level->setVConditionsColor(0, 5);
    level->setVConditionsNum(0, 1000);
    cells_ = *levelc::parseBoard(board());
    ready_ = true;
  }

  ~Rig() {
    if (driver_) {
      driver_.reset();
    } else {
      Director::destroyInstance();
    }
    engine::AudioEngine::setBackend(nullptr);
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    DataManager::destroyInstance();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::AutoreleasePool::defaultPool().clear();
    std::error_code ec;
    if (!scratch_.empty()) fs::remove_all(scratch_, ec);
  }

  bool ready() const { return ready_; }

  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      if (driver_)
        driver_->tick();
      else
        Director::getInstance()->mainLoop(kTick);
    }
  }

  // Both boards laid out afresh and both swaps made; the next tick is the
  // move's first.
  void startMove() {
    for (int g = 0; g < 81; ++g) {
      puzzle_->removeChildByTag(kTagBlock + g);
      puzzle_->removeChildByTag(kTagEBlock + g);
    }
    BlocksManager* model = BlocksManager::getInstance();
    model->setBlocks(cells_);
    model->cpBlockToEblock();
    model->changeColor(41, PieceKind::kColumnLine, true);
    model->setMaxTile(5);
    model->setClearState(0);
    model->setLoseState(0);
    puzzle_->setCurrentTurn(20);
    puzzle_->setRivalWaitTime(1e6f);
    puzzle_->deployBlocks();
    puzzle_->deployEBlocks();
    engine::Random::seed(kSeed);
    for (kTag side : {kTagBlock, kTagEBlock})
      if (auto* piece = dynamic_cast<BlockBase*>(puzzle_->getChildByTag(side + 41))) piece->preMove(40, 41);
  }

  // Ticks until both boards rest and the effects have faded; the ticks taken.
  int finishMove() {
    int ticks = 0;
    while (!(atRest(puzzle_, false) && atRest(puzzle_, true)) && ticks < 60 * 120) {
      tick();
      ++ticks;
    }
    tick(static_cast<int>(3.0 / kTick));
    return ticks;
  }

  // The thread CPU time of each tick of one whole move.
  std::vector<double> tickCosts() {
    startMove();
    std::vector<double> costs;
    while (!(atRest(puzzle_, false) && atRest(puzzle_, true)) && costs.size() < 60 * 120) {
      const double start = threadCpu();
      tick();
      costs.push_back(threadCpu() - start);
    }
    tick(static_cast<int>(3.0 / kTick));
    return costs;
  }

  // The tick (counted from 1 after the swaps) with the highest cost, the
  // cheapest of three replays for each tick.
  int busiestTick(int* moveTicks) {
    std::vector<double> best;
    for (int replay = 0; replay < 3; ++replay) {
      const std::vector<double> costs = tickCosts();
      if (best.empty()) best.assign(costs.size(), 1e9);
      for (size_t i = 0; i < std::min(best.size(), costs.size()); ++i) best[i] = std::min(best[i], costs[i]);
    }
    *moveTicks = static_cast<int>(best.size());
    return static_cast<int>(std::max_element(best.begin(), best.end()) - best.begin()) + 1;
  }

  engine::Renderer* renderer() const { return Director::getInstance()->getRenderer(); }
  engine::gl::GLRenderer* glRenderer() const { return dynamic_cast<engine::gl::GLRenderer*>(renderer()); }
  Puzzle* puzzle() const { return puzzle_; }

 private:
  std::string scratch_;
  std::optional<engine::HeadlessDriver> driver_;
  engine::gl::GLViewImpl* view_ = nullptr;
  Puzzle* puzzle_ = nullptr;
  std::vector<BlockStruct> cells_;
  bool ready_ = false;
};

// The busiest tick and the ticks of the whole move, found once on the null
// renderer: the GL benchmarks time the same tick.
std::pair<int, int> busiestFrame() {
  static std::pair<int, int> found{0, 0};
  if (found.first == 0) {
    Rig rig(Rig::Kind::Null);
    if (rig.ready()) found.first = rig.busiestTick(&found.second);
  }
  return found;
}

// The tick timed, apart so that a profiler can pick it out
// (valgrind --tool=callgrind --toggle-collect='*timedTick*').
[[gnu::noinline]] void timedTick(Rig& rig) { rig.tick(); }

// Mode of the GL renderer for the frame timed; the replay before it records
// without drawing in every mode.
enum class Timed { Null, GLRecord, GLFrame };

void runBusiestFrame(benchmark::State& state, Timed timed) {
  const auto [busiest, moveTicks] = busiestFrame();
  if (busiest <= 0) {
    state.SkipWithError("no busiest tick");
    return;
  }
  Rig rig(timed == Timed::Null ? Rig::Kind::Null : Rig::Kind::GL);
  if (!rig.ready()) {
    state.SkipWithError(timed == Timed::Null ? "no scene" : "no offscreen GL");
    return;
  }
  engine::gl::GLRenderer* gl = rig.glRenderer();
  if (gl) gl->setDrawOnlyCapturedFrames(true);

  double drawSeconds = 0;
  double nodes = 0;
  double actions = 0;
  long iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rig.startMove();
    rig.tick(busiest - 1);
    if (gl) gl->setDrawOnlyCapturedFrames(timed != Timed::GLFrame);
    state.ResumeTiming();
    timedTick(rig);
    state.PauseTiming();
    if (auto* null = dynamic_cast<engine::NullRenderer*>(rig.renderer())) nodes += null->visitedNodes();
    actions += static_cast<double>(Director::getInstance()->getActionManager()->getNumberOfRunningActions());
    {
      // The walk again on the tree the tick left, as the director draws it.
      engine::Renderer* renderer = rig.renderer();
      const engine::FrameInfo frame = renderer->frame();
      const double drawStart = threadCpu();
      renderer->beginFrame(frame);
      Director::getInstance()->getRunningScene()->visit(renderer, engine::AffineTransform::IDENTITY, 0);
      renderer->endFrame();
      if (timed == Timed::GLFrame) Director::getInstance()->getOpenGLView()->swapBuffers();
      drawSeconds += threadCpu() - drawStart;
    }
    if (gl) gl->setDrawOnlyCapturedFrames(true);
    rig.finishMove();
    ++iterations;
    state.ResumeTiming();
  }
  const double n = static_cast<double>(std::max(iterations, 1L));
  state.counters["tick"] = busiest;
  state.counters["move_ticks"] = moveTicks;
  if (timed == Timed::Null) state.counters["nodes"] = nodes / n;
  state.counters["actions"] = actions / n;
  state.counters["draw_us"] = drawSeconds / n * 1e6;
}

void BM_BusiestFrame_NullRenderer(benchmark::State& state) { runBusiestFrame(state, Timed::Null); }
void BM_BusiestFrame_GLRecord(benchmark::State& state) { runBusiestFrame(state, Timed::GLRecord); }
void BM_BusiestFrame_GLFrame(benchmark::State& state) { runBusiestFrame(state, Timed::GLFrame); }

// Each iteration replays a whole move untimed: a fixed count keeps the run short.
BENCHMARK(BM_BusiestFrame_NullRenderer)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(BM_BusiestFrame_GLRecord)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_BusiestFrame_GLFrame)->Unit(benchmark::kMicrosecond)->Iterations(40)->MeasureProcessCPUTime();

}  // namespace
