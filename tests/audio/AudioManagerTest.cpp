// Music and sound effects under the player's switches and the copy limits,
// on the headless audio backend.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

// Gives each test its own writable directory, a headless backend that records its calls, and both
// switches on. Tests act through audio() and then read what reached the backend from audio_.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kambri-audio-XXXXXX").string();
    // mkdtemp fills in the X characters within pattern itself, so pattern holds the real name
    // afterwards.
    dir_ = mkdtemp(pattern.data()) ? pattern + "/" : "";
    engine::FileUtils::getInstance().setWritablePath(dir_);
    audio_ = std::make_shared<engine::HeadlessAudio>(1.0f);
    engine::AudioEngine::setBackend(audio_);
    AudioManager::destroyInstance();
    setSwitch("keybgm", 1);
    setSwitch("keyse", 1);
  }
  void TearDown() override {
    engine::AudioEngine::setBackend(nullptr);
    engine::FileUtils::getInstance().setWritablePath("");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  static void setSwitch(const char* key, int value) {
    engine::UserDefault::getInstance().setIntegerForKey(key, value);
  }
  // Writes each backend start as its path, with " loop" added for looping ones, so one list
  // comparison checks files, order and loop flags.
  std::vector<std::string> started() const {
    std::vector<std::string> out;
    for (const auto& c : audio_->callsOf("start")) out.push_back(c.path + (c.loop ? " loop" : ""));
    return out;
  }
  // A fresh manager for each test (SetUp): the singleton keeps its state for the process.
  AudioManager* audio() { return AudioManager::getInstance(); }

  std::string dir_;
  std::shared_ptr<engine::HeadlessAudio> audio_;
};

using Starts = std::vector<std::string>;

TEST_F(AudioManagerTest, TheMusicThatPlaysIsNotStartedAgain) {
  audio()->playBGM("bgm/main.mp3", true);
  audio()->playBGM("bgm/main.mp3", true);
  EXPECT_EQ(started(), (Starts{"bgm/main.mp3 loop"}));
  EXPECT_EQ(audio()->getCurrentPlayFileName(), "bgm/main.mp3");
}

TEST_F(AudioManagerTest, AnotherMusicStopsTheCurrentOne) {
  audio()->playBGM("bgm/a.mp3", true);
  int first = audio_->callsOf("start").back().id;
  audio()->playBGM("bgm/b.mp3", true);
  ASSERT_EQ(audio_->callsOf("stop").size(), 1u);
  EXPECT_EQ(audio_->callsOf("stop")[0].id, first);
  // Only the current file is skipped: a.mp3 starts anew once b.mp3 has taken its place, this time
  // without looping.
  audio()->playBGM("bgm/a.mp3", false);
  EXPECT_EQ(started(), (Starts{"bgm/a.mp3 loop", "bgm/b.mp3 loop", "bgm/a.mp3"}));
  EXPECT_EQ(audio_->callsOf("stop").size(), 2u);
}

// playBGM() records the file name even with the switch off, and only restartBGM() starts it later.
// The restart loops although the file was requested with loop false.
TEST_F(AudioManagerTest, MusicSwitchedOffIsRememberedForTheRestart) {
  setSwitch("keybgm", 0);
  audio()->playBGM("bgm/a.mp3", false);
  audio()->restartBGM();
  EXPECT_TRUE(started().empty());
  EXPECT_EQ(audio()->getCurrentPlayFileName(), "bgm/a.mp3");
  setSwitch("keybgm", 1);
  audio()->playBGM("bgm/a.mp3", false);  // still the current file: stays silent
  EXPECT_TRUE(started().empty());
  audio()->restartBGM();
  EXPECT_EQ(started(), (Starts{"bgm/a.mp3 loop"}));
  int id = audio_->callsOf("start").back().id;
  audio()->pause();
  audio()->resume();
  audio()->stopBackgroundMusic();
  EXPECT_EQ(audio_->callsOf("pause").back().id, id);
  EXPECT_EQ(audio_->callsOf("resume").back().id, id);
  EXPECT_EQ(audio_->callsOf("stop").back().id, id);
}

TEST_F(AudioManagerTest, SwitchesAreOnOnlyWhenExactlyOne) {
  for (int value : {0, 2, -1}) {
    SCOPED_TRACE(value);
    setSwitch("keyse", value);
    EXPECT_EQ(audio()->playSE("se/tap.mp3"), -1);
    audio()->preloadEffect("se/tap.mp3");
    EXPECT_FALSE(audio_->isLoaded("se/tap.mp3"));
    setSwitch("keybgm", value);
    // A different name per value keeps the rule against restarting the current file from hiding a
    // start that the switch should have stopped.
    audio()->playBGM("bgm/" + std::to_string(value) + ".mp3");
  }
  EXPECT_TRUE(started().empty());
  setSwitch("keyse", 1);
  audio()->preloadEffect("se/tap.mp3");
  EXPECT_TRUE(audio_->isLoaded("se/tap.mp3"));
  audio()->unloadEffect("se/tap.mp3");
  EXPECT_FALSE(audio_->isLoaded("se/tap.mp3"));
}

struct LimitCase {
  int maxCopies;
  int requests;
  int started;
};

// In the case {3, 4, 3} the first three requests return ids of 0 or more and the fourth returns
// -1, so played and the playing count both reach 3. Each limit has its own file because copies are
// counted per file.
TEST_F(AudioManagerTest, OverlappingCopiesStopAtTheLimitAndFreeTheirPlaceWhenDone) {
  const LimitCase cases[] = {{1, 2, 1}, {3, 4, 3}, {5, 7, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxCopies);
    const std::string file = "se/limit_" + std::to_string(c.maxCopies) + ".mp3";
    int played = 0;
    for (int i = 0; i < c.requests; ++i) played += audio()->playSE(file, c.maxCopies, false) >= 0;
    EXPECT_EQ(played, c.started);
    EXPECT_EQ(audio()->getPlayingCount(file), c.started);
  }
  // Once the copies end by themselves, the files play again.
  engine::AudioEngine::update(1.0f);
  EXPECT_EQ(audio()->getPlayingCount("se/limit_1.mp3"), 0);
  EXPECT_GE(audio()->playSE("se/limit_1.mp3", 1, false), 0);
}

// The clip lasts 0.5 s: at 0.25 s a second request gets -1, and at 0.5 s the copy ends. The single
// start seen then shows that the refused request was not kept for later.
TEST_F(AudioManagerTest, ASecondRequestWhileTheFirstPlaysIsDroppedNotQueued) {
  audio_->setClipLength("se/coin.mp3", 0.5f);
  EXPECT_GE(audio()->playSE("se/coin.mp3"), 0);
  engine::AudioEngine::update(0.25f);
  EXPECT_EQ(audio()->playSE("se/coin.mp3"), -1);
  engine::AudioEngine::update(0.25f);
  EXPECT_EQ(audio_->callsOf("start").size(), 1u);
  EXPECT_GE(audio()->playSE("se/coin.mp3"), 0);
}

// A looping copy is left out of the count, so even with a limit of 1 a one-shot of the same file
// still starts.
TEST_F(AudioManagerTest, LoopingEffectsHoldNoPlace) {
  int loopId = audio()->playSE("se/rival.mp3", 1, true);
  EXPECT_GE(loopId, 0);
  EXPECT_EQ(audio()->getPlayingCount("se/rival.mp3"), 0);
  EXPECT_GE(audio()->playSE("se/rival.mp3", 1, false), 0);
  // Stopping a copy does not hand its place back.
  int id = audio()->playSE("se/once.mp3");
  audio()->stopSE(id);
  audio()->stopSE(loopId);
  EXPECT_EQ(audio()->getPlayingCount("se/once.mp3"), 1);
  EXPECT_EQ(audio_->callsOf("stop").size(), 2u);
}

// A start that fails must leave the count at 0, or the file could stay blocked with no copy whose
// end would free it.
TEST_F(AudioManagerTest, AFileThatFailsToStartHoldsNoPlace) {
  audio_->setMissing("se/missing.mp3");
  EXPECT_EQ(audio()->playSE("se/missing.mp3"), -1);
  EXPECT_EQ(audio()->getPlayingCount("se/missing.mp3"), 0);
}

}  // namespace
