// Cost of one frame of a character: advance the animation state, pose the
// skeleton, work out world transforms and quads. The home scene runs a few
// of these at once.

#include <benchmark/benchmark.h>

#include "engine/spine/AnimationState.h"
#include "engine/spine/Skeleton.h"
#include "engine/tests/spine/SkeletonFixture.h"

namespace {

void BM_SkeletonFrame(benchmark::State& state) {
  auto data = engine::spine::testing::loadFixture();
  engine::spine::Skeleton skeleton(data);
  engine::spine::AnimationState animation(data);
  animation.setMix("wave", "turn", 0.1f);
  animation.setMix("turn", "wave", 0.1f);
  animation.setAnimation(0, "wave", true);
  int frame = 0;
  for (auto _ : state) {
    // Switch now and then so that fades are part of the cost.
    if (++frame % 30 == 0) animation.setAnimation(0, frame % 60 ? "turn" : "wave", true);
    animation.update(1.0f / 60);
    animation.apply(skeleton.pose());
    skeleton.updateWorldTransform();
    benchmark::DoNotOptimize(skeleton.quads());
  }
}
BENCHMARK(BM_SkeletonFrame);

}  // namespace
