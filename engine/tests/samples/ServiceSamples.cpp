// How the platform services are meant to be used, as small runnable stories.

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "support/TempDir.h"

namespace {

using namespace engine;

// A sound effect with a copy limit of one: a second request while the first
// copy plays is dropped; once it has finished by itself, the next one plays.
// The director's ticks move the silent backend's clock.
TEST(ServiceSamples, SoundEffectWithACopyLimit) {
  HeadlessDriver driver;
  driver.runWithScene(Scene::create());
  auto audio = std::make_shared<HeadlessAudio>();
  audio->setClipLength("se/click.mp3", 0.25f);
  AudioEngine::setBackend(audio);

  int playing = 0;
  auto playClick = [&]() -> int {
    if (playing >= 1) return -1;
    int id = AudioEngine::play2d("se/click.mp3", false, 1.0f);
    if (id >= 0) {
      ++playing;
      AudioEngine::setFinishCallback(id, [&](int, const std::string&) { --playing; });
    }
    return id;
  };

  EXPECT_GE(playClick(), 0);
  EXPECT_EQ(playClick(), -1);  // still playing
  driver.advance(0.25);
  EXPECT_GE(playClick(), 0);  // the first copy ended by itself
  EXPECT_EQ(audio->callsOf("start").size(), 2u);
  AudioEngine::setBackend(nullptr);
}

// Settings that survive a restart, kept in the writable folder.
TEST(ServiceSamples, SwitchesInTheUserDefaults) {
  engine::testing::TempDir data;
  FileUtils::getInstance().setWritablePath(data.path());  // what --data-dir does
  UserDefault::destroyInstance();

  auto& settings = UserDefault::getInstance();
  if (settings.getIntegerForKey("keybgm", 1) == 1) settings.setIntegerForKey("keybgm", 0);
  settings.flush();

  UserDefault::destroyInstance();  // as after a restart
  EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("keybgm", 1), 0);
  UserDefault::destroyInstance();
  FileUtils::getInstance().setWritablePath("");
}

// A repeatable shuffle: seed the one random source, draw a generator, shuffle.
TEST(ServiceSamples, RepeatableShuffle) {
  auto shuffled = [] {
    std::vector<int> ads{0, 1, 2, 3, 4};
    std::mt19937 gen = Random::newMersenneTwister();
    std::shuffle(ads.begin(), ads.end(), gen);
    return ads;
  };
  Random::seed(2024);
  auto first = shuffled();
  Random::seed(2024);
  EXPECT_EQ(shuffled(), first);
  Random::useSystemSource();
}

// Opening a store link; a headless run records it instead of starting a browser.
TEST(ServiceSamples, OpeningAStoreLink) {
  auto opened = std::make_shared<RecordingUrlOpener>();
  UrlOpener::setBackend(opened);
  EXPECT_TRUE(UrlOpener::openUrl("market://details?id=jp.zarn.kambri"));
  EXPECT_FALSE(UrlOpener::openUrl("file:///etc/passwd"));
  ASSERT_EQ(opened->urls().size(), 1u);
  EXPECT_EQ(opened->urls()[0], "https://play.google.com/store/apps/details?id=jp.zarn.kambri");
  UrlOpener::setBackend(nullptr);
}

}  // namespace
