// The loading scene: its texts 0.3 s apart, the drawn length of 0.6, 0.9 or
// 1.2 s, and the cross-fade into the play scene of its stage.

#include <set>
#include <vector>

#include "PlaySceneFixture.h"
#include "engine/render/Label.h"
#include "engine/scene/Transition.h"
#include "play/Loading.h"

namespace playtest {
namespace {

class LoadingTest : public PlaySceneTest {};

// Plays one loading scene to its switch and reports what it showed.
struct LoadingRun {
  int limit = 0;
  std::vector<std::string> texts;  // each new text, in order
  double fadeAt = -1;              // seconds after entry
  int labels = 0;                  // nodes named "loading_label" at the end
  Puzzle* next = nullptr;
};

LoadingRun play(engine::HeadlessDriver& driver, int stage) {
  LoadingRun run;
  Loading* loading = Loading::create(stage);
  driver.runWithScene(loading);
  // A scene already running is replaced at the next tick, a fade first ends.
  EXPECT_TRUE(driver.runUntil([&] { return loading->isRunning(); }, 2.0));
  const double entered = driver.now();
  run.limit = loading->getTickLimit();
  while (driver.now() - entered < 3.0) {
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(driver.runningScene())) {
      run.fadeAt = driver.now() - entered;
      run.next = dynamic_cast<Puzzle*>(fade->getInScene());
      run.labels = static_cast<int>(driver.findAllByName(Loading::kLabelName, fade->getOutScene()).size());
      break;
    }
    if (auto* label = dynamic_cast<engine::Label*>(driver.findByName(Loading::kLabelName)))
      if (run.texts.empty() || run.texts.back() != label->getString())
        run.texts.push_back(label->getString());
    driver.tick();
  }
  return run;
}

TEST_F(LoadingTest, ShowsItsTextsThenCrossFadesToTheStage) {
  const std::vector<std::string> all = {"Loading", "Loading.", "Loading..", "Loading..."};
  std::set<int> seen;
  for (uint64_t seed = 1; seen.size() < 3 && seed < 60; ++seed) {
    engine::Random::seed(seed);
    LoadingRun run = play(*driver_, 7);
    if (!seen.insert(run.limit).second) continue;
    SCOPED_TRACE("drawn limit " + std::to_string(run.limit));
    ASSERT_GE(run.limit, 1);
    ASSERT_LE(run.limit, 3);
    // limit + 1 texts, 0.3 s apart; the switch 0.3 s after the last.
    EXPECT_EQ(run.texts, std::vector<std::string>(all.begin(), all.begin() + run.limit + 1));
    EXPECT_NEAR(run.fadeAt, 0.3 * (run.limit + 1), 1.5 / 60);
    EXPECT_EQ(run.labels, 1) << "one label, reused by name";
    ASSERT_NE(run.next, nullptr);
    EXPECT_EQ(run.next->getStageNumber(), 7);
    EXPECT_FALSE(run.next->isDebugLevel());
    // The fade lasts 1 s; then the play scene runs.
    driver_->advance(1.05);
    EXPECT_EQ(driver_->runningScene(), run.next);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

}  // namespace
}  // namespace playtest
