// Cost of one call into the desktop activity: class lookup through the kept
// loader, method lookup, the call, and releasing its references. Screens may
// ask "is a video ready?" once a frame.

#include <benchmark/benchmark.h>

#include "ActivityClass.h"
#include "AppActivityNatives.h"
#include "core/NativeCodeLauncher.h"
#include "engine/platform/jni/JavaVm.h"
#include "engine/platform/jni/JniHelper.h"

namespace {

bool startVm() {
  static bool started = [] {
    engine::JavaVmOptions options;
    options.classPath = {KAMBRI_ACTIVITY_JAR_PATH};
    options.knownLibjvm = KAMBRI_JVM_LIBRARY;
    options.options = {"-Xrs", "-Dkambri.delay.ms=600000"};
    JavaVM* vm = engine::JavaVm::start(options);
    return vm && engine::JniHelper::init(vm, KAMBRI_ACTIVITY_CLASS);
  }();
  return started;
}

void BM_QuestionToTheActivity(benchmark::State& state) {
  if (!startVm()) {
    state.SkipWithError("no Java VM");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(NativeCodeLauncher::isPreparedMovie());
}
BENCHMARK(BM_QuestionToTheActivity);

void BM_StringAnswerFromTheActivity(benchmark::State& state) {
  if (!startVm()) {
    state.SkipWithError("no Java VM");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(NativeCodeLauncher::getStoreVersionNo());
}
BENCHMARK(BM_StringAnswerFromTheActivity);

void BM_CommandWithTextToTheActivity(benchmark::State& state) {
  if (!startVm()) {
    state.SkipWithError("no Java VM");
    return;
  }
  const std::string text(state.range(0), 'x');
  // The stand-in logs each screen: this measures the log line too.
  for (auto _ : state) NativeCodeLauncher::sendScreen(text);
}
BENCHMARK(BM_CommandWithTextToTheActivity)->Arg(16)->Arg(256);

}  // namespace
