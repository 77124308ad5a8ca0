/*
 * Tests AudioEngine on a HeadlessAudio backend whose clips have set lengths, so that their ends
 * depend on the time passed to update and not on a sound device. The fixture installs a new
 * backend for each test and takes it off afterwards. playCounted starts a clip and records its
 * finish callback in finishes, and ticks moves time on in sixtieths of a second, so a test can
 * name the exact tick at which a clip ends.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"

namespace engine {
namespace {

// At this step the 0.5 s click lasts 30 ticks, which is why the tests check after 29 and again
// after 30.
constexpr float kTick = 1.0f / 60.0f;

// One finish callback as it was received, kept so that order, id and path can be checked later.
struct Finish {
  int id;
  std::string path;
};

class HeadlessAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio = std::make_shared<HeadlessAudio>(1.0f);
    audio->setClipLength("se/click.mp3", 0.5f);
    audio->setClipLength("bgm/main.mp3", 30.0f);
    audio->setMissing("se/missing.mp3");
    AudioEngine::setBackend(audio);
  }
  void TearDown() override { AudioEngine::setBackend(nullptr); }

  // A failed play returns its negative id without registering a callback.
  int playCounted(const std::string& path, bool loop = false) {
    int id = AudioEngine::play2d(path, loop, 1.0f);
    if (id >= 0)
      AudioEngine::setFinishCallback(id, [this](int i, const std::string& p) { finishes.push_back({i, p}); });
    return id;
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) AudioEngine::update(kTick);
  }

  std::shared_ptr<HeadlessAudio> audio;
  std::vector<Finish> finishes;
};

TEST_F(HeadlessAudioTest, FinishCallbackRunsOnceWhenTheClipEnds) {
  int id = playCounted("se/click.mp3");
  ASSERT_GE(id, 0);
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::State::PLAYING);
  ticks(29);
  EXPECT_TRUE(finishes.empty()) << "0.483 s of a 0.5 s clip";
  ticks(1);
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0].id, id);
  EXPECT_EQ(finishes[0].path, "se/click.mp3");
  // A copy that has ended is forgotten: its id now gives the same ERROR state as an id that was
  // never issued.
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::State::ERROR);
  ticks(120);
  EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(HeadlessAudioTest, StoppedCopiesNeverReport) {
  // Each row ends a running copy in a different way; only stop needs the id. AudioEngine::end
  // comes last, so no later row has to play after it.
  struct Row {
    const char* name;
    std::function<void(int)> end;
  } rows[] = {
      {"stop", [](int id) { AudioEngine::stop(id); }},
      {"stopAll", [](int) { AudioEngine::stopAll(); }},
      {"uncache", [](int) { AudioEngine::uncache("se/click.mp3"); }},
      {"uncacheAll", [](int) { AudioEngine::uncacheAll(); }},
      {"end", [](int) { AudioEngine::end(); }},
  };
  for (const auto& row : rows) {
    finishes.clear();
    int id = playCounted("se/click.mp3");
    // 10 ticks are 0.167 s, so the copy is cut off well before its end. The 120 ticks that follow
    // go far past the point where it would have reported.
    ticks(10);
    row.end(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::State::ERROR) << row.name;
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0) << row.name;
    ticks(120);
    EXPECT_TRUE(finishes.empty()) << row.name;
  }
}

TEST_F(HeadlessAudioTest, PausingFreezesProgressTowardsTheEnd) {
  int a = playCounted("se/click.mp3");
  int b = playCounted("se/click.mp3");
  ticks(15);  // 0.25 s
  AudioEngine::pauseAll();
  EXPECT_EQ(AudioEngine::getState(a), AudioEngine::State::PAUSED);
  ticks(600);  // ten seconds in the background
  EXPECT_TRUE(finishes.empty());
  AudioEngine::resumeAll();
  // Only b is held back, at 0.25 s. The next 15 ticks bring a to 0.5 s, so a alone reports.
  AudioEngine::pause(b);
  ticks(15);
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0].id, a);
  AudioEngine::resume(b);
  // b kept its 15 ticks of progress: 14 more make 29, and the single tick after that ends it.
  ticks(14);
  EXPECT_EQ(finishes.size(), 1u);
  ticks(1);
  ASSERT_EQ(finishes.size(), 2u);
  EXPECT_EQ(finishes[1].id, b);
}

TEST_F(HeadlessAudioTest, CopiesAreCountedAndLoopsNeverEnd) {
  int music = playCounted("bgm/main.mp3", true);
  int e1 = playCounted("se/click.mp3");
  int e2 = playCounted("se/click.mp3");
  int e3 = playCounted("se/other.mp3");  // default length 1 s
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 4);
  std::set<int> ids{music, e1, e2, e3};
  EXPECT_EQ(ids.size(), 4u) << "every copy has its own id";
  for (int id : ids) EXPECT_GE(id, 0);
  // After 0.5 s the two clicks are over, leaving the music and the one-second clip. The next 30
  // ticks end that clip too.
  ticks(30);
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 2);
  ticks(30);
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);
  // 7200 ticks are four times the 30 s length of the music, so a loop that ended after one pass
  // would show up here.
  ticks(60 * 120);  // two minutes: the looping music plays on
  EXPECT_EQ(AudioEngine::getState(music), AudioEngine::State::PLAYING);
  EXPECT_EQ(finishes.size(), 3u);

  // The backend's record keeps the order of the starts, so index 0 is the music and index 1 the
  // first click.
  auto starts = audio->callsOf("start");
  ASSERT_EQ(starts.size(), 4u);
  EXPECT_EQ(starts[0].path, "bgm/main.mp3");
  EXPECT_TRUE(starts[0].loop);
  EXPECT_FALSE(starts[1].loop);
  EXPECT_FLOAT_EQ(starts[1].volume, 1.0f);
}

TEST_F(HeadlessAudioTest, FailuresGiveMinusOneAndNoCopy) {
  EXPECT_EQ(AudioEngine::play2d("se/missing.mp3"), -1);
  EXPECT_EQ(AudioEngine::play2d(""), -1);
  EXPECT_FALSE(AudioEngine::preload("se/missing.mp3"));
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
  EXPECT_EQ(AudioEngine::getState(-1), AudioEngine::State::ERROR);
  // Calls on unknown ids are harmless.
  AudioEngine::stop(12345);
  AudioEngine::pause(12345);
  AudioEngine::resume(-1);
  // An unknown id must not keep the callback for later; the ticks below would give it the chance
  // to run and fail the test.
  AudioEngine::setFinishCallback(777, [](int, const std::string&) { FAIL(); });
  ticks(120);
}

TEST_F(HeadlessAudioTest, PreloadAndUncacheReachTheBackend) {
  EXPECT_TRUE(AudioEngine::preload("se/click.mp3"));
  EXPECT_TRUE(audio->isLoaded("se/click.mp3"));
  AudioEngine::uncache("se/click.mp3");
  EXPECT_FALSE(audio->isLoaded("se/click.mp3"));
  EXPECT_EQ(audio->callsOf("load").size(), 1u);
  EXPECT_EQ(audio->callsOf("unload").size(), 1u);
}

TEST_F(HeadlessAudioTest, ACallbackMayPlayAgainAndTheReportedPathIsThePlayedOne) {
  // The three escaped bytes are one UTF-8 character, and the '.' after them ends the last hex
  // escape. The path must come back byte for byte, because the callback plays it again.
  const std::string wide = "se/special_50_\xEF\xBD\x97.mp3";  // U+FF57
  audio->setClipLength(wide, 0.1f);
  int restarts = 0;
  // The function captures itself by reference, so it has to outlive the ticks that call it. The
  // first two callbacks start a new copy and the third does not, which makes three plays in all.
  std::function<void(int, const std::string&)> again = [&](int, const std::string& path) {
    EXPECT_EQ(path, wide);
    if (++restarts < 3) {
      int next = AudioEngine::play2d(path);
      AudioEngine::setFinishCallback(next, again);
    }
  };
  int id = AudioEngine::play2d(wide);
  AudioEngine::setFinishCallback(id, again);
  // Three clips of 0.1 s need about 18 ticks. If the path were altered on the way, the default
  // length of 1 s would apply and three plays would not fit into 60 ticks.
  ticks(60);
  EXPECT_EQ(restarts, 3);
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

TEST_F(HeadlessAudioTest, ACallbackStoppingAnotherFinishedCopyIsSafe) {
  int a = AudioEngine::play2d("se/click.mp3");
  int b = AudioEngine::play2d("se/click.mp3");
  int calls = 0;
  // Whichever copy reports first stops the other, which has ended in the same tick but may not
  // have reported yet. That stop must not swallow the second report, or calls would stay at 1.
  auto stopOther = [&](int id, const std::string&) {
    ++calls;
    AudioEngine::stop(id == a ? b : a);
  };
  AudioEngine::setFinishCallback(a, stopOther);
  AudioEngine::setFinishCallback(b, stopOther);
  ticks(30);
  // Both ended by themselves in the same tick; each reports once.
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace engine
