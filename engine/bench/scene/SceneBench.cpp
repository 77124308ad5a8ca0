// Cost of a tick for a busy scene: 2,000 nodes, each running a looping
// action sequence, half of them with a keyed repeating timer and a tenth
// with a per-frame update, for 10 s of virtual time (600 ticks of 1/60 s).
// Reported per tick; the build never fails on a time.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

using namespace engine;

struct Walker : Node {
  static Walker* create() { return createRef<Walker>(); }
  void update(float dt) override {
    // The walkers' depth rule: z follows the height on screen.
    setLocalZOrder(static_cast<int>(6334 - getPositionY()));
  }
};

Scene* buildScene(int nodes, long* timerCalls) {
  Scene* scene = Scene::create();
  Layer* board = Layer::create();
  scene->addChild(board);
  for (int i = 0; i < nodes; ++i) {
    Node* n = (i % 10 == 0) ? Walker::create() : Node::create();
    n->setContentSize(Size(74, 74));
    n->setPosition(static_cast<float>(i % 40) * 17, static_cast<float>(i / 40) * 29);
    n->setTag(811 + i);
    board->addChild(n, i % 7);
    auto* pulse = Sequence::create(ScaleTo::create(0.05f, 1.1f), ScaleTo::create(0.1f, 1.0f),
                                   DelayTime::create(0.2f + 0.01f * (i % 13)),
                                   MoveBy::create(0.3f, Vec2(0, 5)), MoveBy::create(0.3f, Vec2(0, -5)),
                                   FadeTo::create(0.2f, 200), FadeIn::create(0.2f), CallFunc::create([] {}));
    n->runAction(Speed::create(RepeatForever::create(pulse), 1.0f))->setTag(10);
    if (i % 2 == 0)
      n->schedule([timerCalls](float) { ++*timerCalls; }, 1.0f / 30, "smoke_" + std::to_string(i));
    if (i % 10 == 0) n->scheduleUpdate();
  }
  return scene;
}

void BM_TickBusyScene(benchmark::State& state) {
  const int nodes = static_cast<int>(state.range(0));
  constexpr int kTicks = 600;
  long timerCalls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessDriver driver;
    driver.runWithScene(buildScene(nodes, &timerCalls));
    state.ResumeTiming();
    driver.tick(kTicks);
    state.PauseTiming();
    benchmark::DoNotOptimize(timerCalls);
    // The driver's teardown is not part of the cost of a tick.
    {
      auto* d = Director::getInstance();
      d->purgeScenes();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kTicks);
  state.counters["per_tick"] = benchmark::Counter(static_cast<double>(state.iterations() * kTicks),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_TickBusyScene)->Arg(2000)->Unit(benchmark::kMillisecond);

// Leaving a busy scene: every node exits and is cleaned up (actions,
// timers, listeners), then the scene is freed.
void BM_ReplaceBusyScene(benchmark::State& state) {
  const int nodes = static_cast<int>(state.range(0));
  long timerCalls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessDriver driver;
    driver.runWithScene(buildScene(nodes, &timerCalls));
    driver.tick();
    Director::getInstance()->replaceScene(Scene::create());
    state.ResumeTiming();
    driver.tick();
  }
}

BENCHMARK(BM_ReplaceBusyScene)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
