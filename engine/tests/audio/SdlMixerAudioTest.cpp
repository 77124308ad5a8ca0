// The SDL2_mixer backend on SDL's silent "dummy" device, which consumes
// audio in real time like a sound card.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/platform/FileUtils.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// A mono 16-bit WAV of silence lasting `ms`.
void writeWav(const std::string& path, int ms) {
  // 60 ms at this rate are 1323 samples, or 2646 data bytes at two bytes per sample.
  const uint32_t rate = 22050;
  const uint32_t samples = rate * static_cast<uint32_t>(ms) / 1000;
  const uint32_t dataBytes = samples * 2;
  std::ofstream f(path, std::ios::binary);
  // Writes the integers as they lie in memory, which suits WAV's little-endian fields on a
  // little-endian machine.
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size leaves out its own 8 byte header: 4 bytes for "WAVE", 24 for the format chunk
  // and 8 for the data chunk's header make 36.
  u32(36 + dataBytes);
  f.write("WAVEfmt ", 8);
  // The format chunk holds 16 bytes: PCM, one channel, the sample rate, the bytes per second, 2
  // bytes per frame and 16 bits per sample. These must agree with the data size worked out above.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(dataBytes);
  std::string zeros(dataBytes, '\0');
  f.write(zeros.data(), zeros.size());
}

// Plays real files from a temporary folder, which is made the search path so that tests can use
// bare file names. The driver variable is set before open(), because SDL reads it when audio
// starts. If open() fails the test is skipped, but TearDown still runs and restores the search
// paths.
class SdlMixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    writeWav(dir / "short.wav", 60);
    writeWav(dir / "long.wav", 3000);
    FileUtils::getInstance().setSearchPaths({dir.path()});
    backend = std::make_shared<SdlMixerAudio>();
    if (!backend->open()) GTEST_SKIP() << "SDL cannot open even its dummy audio device";
    AudioEngine::setBackend(backend);
  }
  void TearDown() override {
    AudioEngine::setBackend(nullptr);
    FileUtils::getInstance().resetSearchPaths();
  }
  // Clip ends come from the device in real time, so the loop sleeps between updates instead of
  // only passing a time step. The ten-second limit turns a clip that never ends into a failure,
  // not a hang.
  bool pumpUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      AudioEngine::update(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  testing::TempDir dir;
  std::shared_ptr<SdlMixerAudio> backend;
};

TEST_F(SdlMixerAudioTest, AFileThatEndsReportsOnceAndAStoppedOneNever) {
  int ended = 0;
  int stoppedCalls = 0;
  int shortId = AudioEngine::play2d("short.wav");
  int longId = AudioEngine::play2d("long.wav");
  ASSERT_GE(shortId, 0);
  ASSERT_GE(longId, 0);
  AudioEngine::setFinishCallback(shortId, [&](int id, const std::string& path) {
    ++ended;
    EXPECT_EQ(id, shortId);
    EXPECT_EQ(path, "short.wav");
  });
  AudioEngine::setFinishCallback(longId, [&](int, const std::string&) { ++stoppedCalls; });
  AudioEngine::stop(longId);
  ASSERT_TRUE(pumpUntil([&] { return ended > 0; }));
  // Further updates after the end would reveal a second report of the same copy.
  for (int i = 0; i < 10; ++i) AudioEngine::update(0.016f);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(stoppedCalls, 0);
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

TEST_F(SdlMixerAudioTest, MissingOrUndecodableFilesDoNotPlay) {
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // the file is played.
  std::ofstream(dir / "broken.mp3") << "not audio at all";
  EXPECT_EQ(AudioEngine::play2d("nothing.wav"), -1);
  EXPECT_EQ(AudioEngine::play2d("broken.mp3"), -1);
  EXPECT_FALSE(AudioEngine::preload("broken.mp3"));
  EXPECT_TRUE(AudioEngine::preload("short.wav"));
}

TEST_F(SdlMixerAudioTest, ManyCopiesAtOnceGetChannels) {
  std::vector<int> ids;
  // The 3 s clip is long enough that no copy should run out during the test. Forty copies are more
  // than SDL_mixer's default of 8 channels, so the backend has to provide more.
  for (int i = 0; i < 40; ++i) ids.push_back(AudioEngine::play2d("long.wav"));
  for (int id : ids) EXPECT_GE(id, 0);
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 40);
  AudioEngine::pauseAll();
  AudioEngine::update(0.1f);
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 40) << "paused copies are not ended";
  AudioEngine::stopAll();
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

}  // namespace
}  // namespace engine
