// The director's tick drives the audio engine: real time, outside the time
// scale, frozen while the animation is stopped.
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/testing/HeadlessDriver.h"

namespace engine {
namespace {

// Installs the backend before a test creates its driver and removes it after the driver is gone.
// One backend can therefore outlive several directors within a test.
class AudioDirectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio = std::make_shared<HeadlessAudio>();
    audio->setClipLength("se/click.mp3", 0.5f);
    AudioEngine::setBackend(audio);
  }
  void TearDown() override { AudioEngine::setBackend(nullptr); }

  int play() {
    int id = AudioEngine::play2d("se/click.mp3");
    // Counts the clips that report their end, across all the drivers of one test.
    AudioEngine::setFinishCallback(id, [this](int, const std::string&) { ++finished; });
    return id;
  }

  std::shared_ptr<HeadlessAudio> audio;
  int finished = 0;
};

TEST_F(AudioDirectorTest, TicksEndClipsInRealTimeWhateverTheTimeScale) {
  HeadlessDriver driver;
  driver.runWithScene(Scene::create());
  driver.director()->getScheduler()->setTimeScale(4.0f);
  play();
  // 29 ticks are 0.483 s of real time. If the time scale reached the audio, the clip would be over
  // after 8 ticks, since 8 × 4 / 60 is already 0.533 s.
  driver.tick(29);
  EXPECT_EQ(finished, 0) << "a 0.5 s clip is not over after 29 ticks, even at time scale 4";
  driver.tick(1);
  EXPECT_EQ(finished, 1);
}

TEST_F(AudioDirectorTest, StoppedAnimationFreezesTheClipsEnd) {
  HeadlessDriver driver;
  driver.runWithScene(Scene::create());
  play();
  driver.tick(15);
  driver.director()->stopAnimation();
  // The clip has played 0.25 s. These 600 ticks stand for ten seconds and must add nothing to it.
  driver.tick(600);
  EXPECT_EQ(finished, 0);
  driver.director()->startAnimation();
  driver.tick(16);  // the first tick after the restart has dt 0
  EXPECT_EQ(finished, 1);
}

TEST_F(AudioDirectorTest, ANewDirectorTicksTheEngineAgain) {
  {
    // The inner scope destroys the first driver and its director before the second one is built.
    HeadlessDriver first;
    first.runWithScene(Scene::create());
    play();
    first.tick(30);
    EXPECT_EQ(finished, 1);
  }
  HeadlessDriver second;
  second.runWithScene(Scene::create());
  play();
  // Were the audio updated twice per tick, the clip would end after 15 ticks and the count would
  // already be 2 here.
  second.tick(29);
  EXPECT_EQ(finished, 1) << "one update per tick, never two";
  second.tick(1);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

}  // namespace
}  // namespace engine
