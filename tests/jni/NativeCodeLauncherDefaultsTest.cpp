// NativeCodeLauncher with no Java VM in the process: every call into the
// activity fails its lookup and takes its default, silently.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/NativeCodeLauncher.h"
#include "engine/base/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/jni/JniHelper.h"

namespace {

// Pairs a label for the failure message with a deferred call, so the question is asked inside the
// checking loop, where the row's name is at hand.
struct Question {
  const char* operation;
  std::function<bool()> ask;
};

struct Text {
  const char* operation;
  std::function<std::string()> ask;
};

// Needs a process in which no Java VM has been registered: the assertion in SetUp fails the test
// before its body runs if one exists. The log sink is swapped for the length of each test, so a
// test can also check that nothing was logged.
class NoJavaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine::JniHelper::getJavaVM(), nullptr);
    // The sink captures this and appends to lines_, so it must be replaced in TearDown, before the
    // fixture object and its vector are destroyed.
    previous_ =
        engine::setLogSink([this](const std::string&, const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override { engine::setLogSink(previous_); }

  std::vector<std::string> lines_;
  engine::LogSink previous_;
};

}  // namespace

TEST_F(NoJavaTest, QuestionsAnswerFalse) {
  const std::vector<Question> questions = {
      {"isPreparedInterstitial", [] { return NativeCodeLauncher::isPreparedInterstitial(); }},
      {"isPreparedMovie", [] { return NativeCodeLauncher::isPreparedMovie(); }},
      {"isInstalled", [] { return NativeCodeLauncher::isInstalled("jp.zarn.kambri"); }},
      {"isNetworkConnected", [] { return NativeCodeLauncher::isNetworkConnected(); }},
      {"isFacebookLoggedIn", [] { return NativeCodeLauncher::isFacebookLoggedIn(); }},
      {"isPlayGameLoggedIn", [] { return NativeCodeLauncher::isPlayGameLoggedIn(); }},
  };
  for (const Question& q : questions) EXPECT_FALSE(q.ask()) << q.operation;
  // The lines gather over the whole loop, so a message from one of the six questions is enough to
  // fail here.
  EXPECT_THAT(lines_, ::testing::IsEmpty()) << "failed lookups are silent";
}

TEST_F(NoJavaTest, TextsAnswerEmpty) {
  const std::vector<Text> texts = {
      {"getVersionNo", [] { return NativeCodeLauncher::getVersionNo(); }},
      {"getStoreVersionNo", [] { return NativeCodeLauncher::getStoreVersionNo(); }},
      {"getFbId", [] { return NativeCodeLauncher::getFbId(); }},
      {"getFbName", [] { return NativeCodeLauncher::getFbName(); }},
      {"getExternalPath", [] { return NativeCodeLauncher::getExternalPath(); }},
  };
  // A text query without a VM gives an empty string, so a caller cannot tell a failed lookup from
  // an activity that answered with empty text.
  for (const Text& t : texts) EXPECT_EQ(t.ask(), "") << t.operation;
  EXPECT_THAT(lines_, ::testing::IsEmpty());
}

TEST_F(NoJavaTest, CommandsDoNothing) {
  NativeCodeLauncher::setLocalNotification("text", 60, 1, 1);
  NativeCodeLauncher::cancelLocalNotification(1);
  NativeCodeLauncher::openShareDialog("text", "/tmp/shot.png", "", [] {});
  NativeCodeLauncher::sendScreen("HomeScene");
  NativeCodeLauncher::sendEvent("event", 1);
  NativeCodeLauncher::initInterstitial();
  NativeCodeLauncher::showAlertView("alert");
  NativeCodeLauncher::showToast("toast");
  NativeCodeLauncher::postHighScore(1);
  NativeCodeLauncher::requestRewardedVideo();
  NativeCodeLauncher::cloudSave("QUJD");
  NativeCodeLauncher::cloudSaveTime();
  NativeCodeLauncher::cloudLoad();
  NativeCodeLauncher::showProgress();
  NativeCodeLauncher::dissmissProgress();
  NativeCodeLauncher::applicationFinish();
  NativeCodeLauncher::playGameLogIn();
  NativeCodeLauncher::playGameLogOut();
  NativeCodeLauncher::loadCloudSaveTime();
  NativeCodeLauncher::loadCloudSaveGameData();
  // Checked before openRanking, which writes a line of its own even when the activity cannot be
  // reached. The exact match after it shows that the failed lookup adds nothing to that line.
  EXPECT_THAT(lines_, ::testing::IsEmpty());
  NativeCodeLauncher::openRanking();
  EXPECT_THAT(lines_, ::testing::ElementsAre("openranking ==== "));
}

// Both callbacks are stored although the activity is never reached. The completions are called
// directly here, without a Java thread or a drain, so the counters change at once. The second
// movie completion finds an empty slot and leaves the count at 1.
TEST_F(NoJavaTest, CallbacksStoredBeforeAFailedLookupStayUntilCompletion) {
  int interstitial = 0, movie = 0;
  // The lambdas refer to locals of this test. The completions below empty both slots before those
  // locals go out of scope.
  NativeCodeLauncher::showInterstitial([&] { ++interstitial; });
  NativeCodeLauncher::playMovie([&] { ++movie; });
  NativeCodeLauncher::didCompleteInterstitial(true);
  NativeCodeLauncher::didCompleteShowMovie();
  NativeCodeLauncher::didCompleteShowMovie();
  EXPECT_EQ(interstitial, 1);
  EXPECT_EQ(movie, 1);
}

TEST_F(NoJavaTest, UnreachableInstalledCheckIsNotCached) {
  // Nothing cached: each call tries the activity again (and fails again).
  EXPECT_FALSE(NativeCodeLauncher::isInstalled("com.example.app"));
  EXPECT_FALSE(NativeCodeLauncher::isInstalled("com.example.app"));
}

// Uses no fixture because these two operations go to UrlOpener instead of the activity; the
// recorder takes the addresses in place of the real backend.
TEST(NativeCodeLauncherUrlTest, ReviewAndLinksGoThroughTheEngineWithoutJava) {
  auto recorder = std::make_shared<engine::RecordingUrlOpener>();
  auto previous = engine::UrlOpener::setBackend(recorder);
  NativeCodeLauncher::showReview("jp.zarn.kambri");
  NativeCodeLauncher::openUrl("https://example.com/kambri");
  // Restored before the assertions, since a failing ASSERT returns from the test at once and would
  // leave the recorder installed for later tests.
  engine::UrlOpener::setBackend(previous);
  // Must be fatal: the two lines below index into the list.
  ASSERT_EQ(recorder->urls().size(), 2u);
  // The package name is first made into a market address and then converted for the desktop. The
  // expected value goes through the same conversion, so this checks the market address and that
  // the conversion is applied, not the form of the result.
  EXPECT_EQ(recorder->urls()[0], engine::UrlOpener::desktopUrlFor("market://details?id=jp.zarn.kambri"));
  EXPECT_EQ(recorder->urls()[1], "https://example.com/kambri");
}
