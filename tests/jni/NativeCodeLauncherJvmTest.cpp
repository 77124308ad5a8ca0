// NativeCodeLauncher against the desktop activity in a real Java VM.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "JvmFixture.h"
#include "core/DataManager.h"
#include "core/NativeCodeLauncher.h"
#include "engine/base/EngineQueue.h"
#include "engine/platform/jni/JniHelper.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Calls a static void method of the Java test class, which in turn calls the native entry points
// from a Java thread. The signature is a JNI descriptor, such as (Z)V for one boolean and no
// result, and the arguments must agree with it in number and type. The assertion is fatal only
// inside this helper: after a failure the calling test goes on.
template <class... Args>
void callFromJavaThread(const char* method, const char* signature, const Args&... args) {
  ASSERT_TRUE(engine::JniHelper::callStaticVoid(KAMBRI_TEST_CALLS_CLASS, method, signature, args...));
}

// Reads in binary mode so that the bytes compare exactly. A file that cannot be opened gives an
// empty string, not an error.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// --- Calls into the activity ------------------------------------------------------

struct OutgoingCall {
  const char* operation;
  std::function<void()> call;
  std::string reaches;  // the stand-in's journal line: method and arguments, tab-separated
};

TEST_F(JvmTest, EveryOperationReachesTheActivityMethodWithItsArguments) {
  // Long enough that no pretend service answers while the table runs.
  standInSet("delay.ms", "600000");
  // The journal shows what crosses to Java, which is less than what the caller passes:
  // setLocalNotification takes four arguments and three arrive, and openShareDialog keeps its
  // third text and its callback on the native side. Several Java names differ from the C++ ones,
  // for example getVersionNo reaches getVersionCode and getStoreVersionNo reaches getVersionName.
  const std::vector<OutgoingCall> calls = {
      {"setLocalNotification", [] { NativeCodeLauncher::setLocalNotification("ライフ満タン 🐰", 3000, 1, 1); },
       "showLocalNotification\tライフ満タン 🐰\t3000\t1"},
      {"cancelLocalNotification", [] { NativeCodeLauncher::cancelLocalNotification(3); },
       "cancelLocalNotification\t3"},
      {"openShareDialog",
       [] { NativeCodeLauncher::openShareDialog("Stage 12 cleared!", "/no/such/shot.png", "unused", [] {}); },
       "openShareDialog\tStage 12 cleared!\t/no/such/shot.png"},
      {"sendScreen", [] { NativeCodeLauncher::sendScreen("HomeScene"); }, "sendScreen\tHomeScene"},
      {"sendEvent", [] { NativeCodeLauncher::sendEvent("stage_clear", 12); }, "sendEvent\tstage_clear\t12"},
      {"initInterstitial", [] { NativeCodeLauncher::initInterstitial(); }, "initAdmobInterstitial"},
      {"showInterstitial", [] { NativeCodeLauncher::showInterstitial([] {}); }, "showAdmobInterstitial"},
      {"isPreparedInterstitial", [] { NativeCodeLauncher::isPreparedInterstitial(); },
       "isPreparedInterstitial"},
      {"getVersionNo", [] { NativeCodeLauncher::getVersionNo(); }, "getVersionCode"},
      {"getStoreVersionNo", [] { NativeCodeLauncher::getStoreVersionNo(); }, "getVersionName"},
      {"isInstalled", [] { NativeCodeLauncher::isInstalled("jp.zarn.other"); }, "isInstalled\tjp.zarn.other"},
      {"isNetworkConnected", [] { NativeCodeLauncher::isNetworkConnected(); }, "isNetworkConnected"},
      {"showAlertView", [] { NativeCodeLauncher::showAlertView("No network"); }, "showAlertView\tNo network"},
      {"showToast", [] { NativeCodeLauncher::showToast("Saved"); }, "showToast\tSaved"},
      {"openRanking", [] { NativeCodeLauncher::openRanking(); }, "openRanking"},
      {"postHighScore", [] { NativeCodeLauncher::postHighScore(4200); }, "postHighScore\t4200"},
      {"isPreparedMovie", [] { NativeCodeLauncher::isPreparedMovie(); }, "isPreparedMovie"},
      {"playMovie", [] { NativeCodeLauncher::playMovie([] {}); }, "playMovie"},
      {"cloudSave", [] { NativeCodeLauncher::cloudSave("U1FMaXRlIGZvcm1hdCAz"); },
       "staticCloudSave\tU1FMaXRlIGZvcm1hdCAz"},
      {"cloudSaveTime", [] { NativeCodeLauncher::cloudSaveTime(); }, "staticCloudSaveTime"},
      {"cloudLoad", [] { NativeCodeLauncher::cloudLoad(); }, "staticCloudLoad"},
      {"isFacebookLoggedIn", [] { NativeCodeLauncher::isFacebookLoggedIn(); }, "isFacebookLoggedIn"},
      {"getFbId", [] { NativeCodeLauncher::getFbId(); }, "getFbId"},
      {"getFbName", [] { NativeCodeLauncher::getFbName(); }, "getFbNm"},
      {"showProgress", [] { NativeCodeLauncher::showProgress(); }, "showProgress"},
      {"dissmissProgress", [] { NativeCodeLauncher::dissmissProgress(); }, "dismissProgress"},
      {"applicationFinish", [] { NativeCodeLauncher::applicationFinish(); }, "applicationFinish"},
      {"requestRewardedVideo", [] { NativeCodeLauncher::requestRewardedVideo(); }, "loadRewardedVideoAd"},
      {"isPlayGameLoggedIn", [] { NativeCodeLauncher::isPlayGameLoggedIn(); }, "isPlayGameLoggedIn"},
      {"playGameLogOut", [] { NativeCodeLauncher::playGameLogOut(); }, "staticSignOut"},
      {"playGameLogIn", [] { NativeCodeLauncher::playGameLogIn(); }, "startSignInIntent"},
      {"loadCloudSaveTime", [] { NativeCodeLauncher::loadCloudSaveTime(); }, "staticLoadSaveTime"},
      {"loadCloudSaveGameData", [] { NativeCodeLauncher::loadCloudSaveGameData(); },
       "staticLoadSaveGameData"},
      {"getExternalPath", [] { NativeCodeLauncher::getExternalPath(); }, "getExternalPath"},
  };
  for (const OutgoingCall& c : calls) {
    SCOPED_TRACE(c.operation);
    c.call();
    // Reading the journal also empties it; otherwise the second row would find two lines. The
    // exact match also shows that one operation makes one call.
    EXPECT_THAT(journal(), ElementsAre(c.reaches));
  }
}

TEST_F(JvmTest, AnswersComeBackFromTheActivity) {
  // The packages are given as one comma-separated list.
  standInSet("installed", "jp.zarn.other,com.example.app");
  standInSet("signedin", "true");
  EXPECT_EQ(NativeCodeLauncher::getVersionNo(), KAMBRI_VERSION_CODE);
  EXPECT_EQ(NativeCodeLauncher::getStoreVersionNo(), KAMBRI_VERSION_NAME);
  EXPECT_TRUE(NativeCodeLauncher::isNetworkConnected());
  EXPECT_TRUE(NativeCodeLauncher::isInstalled("com.example.app"));
  EXPECT_FALSE(NativeCodeLauncher::isInstalled("com.example.absent"));
  EXPECT_EQ(NativeCodeLauncher::getExternalPath(), (home_ / "external").string());
  // Asking for the path also has to leave the directory in place, so a caller can write there
  // straight away.
  EXPECT_TRUE(std::filesystem::is_directory(home_ / "external"));
  // The signed-in setting above does not count for Facebook, which stays logged out with an empty
  // id and name.
  EXPECT_FALSE(NativeCodeLauncher::isFacebookLoggedIn());
  EXPECT_EQ(NativeCodeLauncher::getFbId(), "");
  EXPECT_EQ(NativeCodeLauncher::getFbName(), "");
  // Nothing loaded yet.
  EXPECT_FALSE(NativeCodeLauncher::isPreparedMovie());
  EXPECT_FALSE(NativeCodeLauncher::isPreparedInterstitial());

  // The network state is asked afresh on each call, unlike isInstalled, so the changed setting
  // shows in the very next answer.
  standInSet("network", "false");
  EXPECT_FALSE(NativeCodeLauncher::isNetworkConnected());
}

TEST_F(JvmTest, ShareDialogKeepsThePictureAndTheText) {
  const std::filesystem::path shot = home_ / "screenshot.png";
  // The length is 8 signature bytes plus 9 for the rest, 17 in all. The bytes include a non-ASCII
  // one and both line-end characters, which a copy made as text could alter. The temporary stream
  // closes at the end of the statement, so the file is complete before it is shared.
  std::ofstream(shot, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n-picture-", 17);
  NativeCodeLauncher::openShareDialog("うさぎと一緒に遊ぼう", shot.string(), "unused", [] {});

  std::vector<std::filesystem::path> saved;
  for (const auto& entry : std::filesystem::directory_iterator(home_ / "share"))
    saved.push_back(entry.path());
  // Directory iteration has no set order; sorting puts the .png before the .txt when both share a
  // stem.
  std::sort(saved.begin(), saved.end());
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].extension(), ".png");
  EXPECT_EQ(readFile(saved[0]), readFile(shot));
  EXPECT_EQ(saved[1].extension(), ".txt");
  EXPECT_EQ(readFile(saved[1]), "うさぎと一緒に遊ぼう");
}

// --- Entry points -----------------------------------------------------------------

TEST_F(JvmTest, EntryPointsCalledFromAJavaThreadRunOnTheEngineThreadInArrivalOrder) {
  // Keeps the desktop services from answering during the test, so the queue holds just the calls
  // made by callEach.
  standInSet("delay.ms", "600000");
  // Fills both callback slots, so that the completions in the batch have something to run and each
  // leaves a line showing its place in the order.
  NativeCodeLauncher::playMovie([] { engine::log("movie reward"); });
  NativeCodeLauncher::showInterstitial([] { engine::log("after interstitial"); });
  journal();

  LogCapture log;
  // The last argument is 12 base64 characters, two of them padding: 12 / 4 * 3 - 2 = 7 bytes, the
  // size named in the last expected line below.
  callFromJavaThread("callEach", "(Ljava/lang/String;)V", "cGF5bG9hZA==");

  // The Java thread has finished; its calls wait for the engine thread.
  EXPECT_EQ(engine::EngineQueue::shared().pending(), 8u);
  // The test's own thread acts as the engine thread, because it is the one that drains the queue.
  const std::thread::id engineThread = std::this_thread::get_id();
  // take() also removes the lines, so the second take below sees just what the drain logged.
  for (const LogCapture::Line& line : log.take()) {
    EXPECT_EQ(line.tag, "main") << line.text;  // only the entry code's own lines so far
    EXPECT_NE(line.thread, engineThread);
  }

  EXPECT_EQ(drain(), 8u);
  std::vector<std::string> ran;
  for (const LogCapture::Line& line : log.take()) {
    EXPECT_EQ(line.thread, engineThread) << line.text;
    if (line.tag.empty()) ran.push_back(line.text);
  }
  // Eight calls give eleven lines: the first five log one each, and the cloud time, cloud save and
  // cloud load calls log two each. A movie or interstitial callback runs in its place in the
  // queue, not ahead of the events around it.
  EXPECT_THAT(
      ran,
      ElementsAre("event video_reload", "movie reward", "event interstitial_reload", "after interstitial",
                  "event on_connected_play_game", "playgame cloudsave xxxxxxxxxxxxxxxx 1111",
                  "event load_cloud_save_time", "playgame dataset NativeCodeLauncher::callbackCloudSave 0",
                  "event cloudSaveSuccees", "playgame dataset NativeCodeLauncher::callbackCloudLoad",
                  "DataManager: cloud data of 7 bytes is not a readable save database; the save is kept"));
  // The cloud time line carries 1111, yet 2222 is what remains: a later call in the batch replaces
  // it, so the final value depends on arrival order too.
  EXPECT_EQ(DataManager::getInstance()->getCloudSaveTime(), 2222);
}

// There is no drain here. The tagged lines are written on the Java thread as the entry point is
// called, before the queued work has run.
TEST_F(JvmTest, EntryCodeLogsTheAdvertisementCompletionsUnderTheMainTag) {
  LogCapture log;
  callFromJavaThread("didCompleteInterstitial", "(Z)V", true);
  callFromJavaThread("didCompleteShowMovie", "()V");
  std::vector<std::string> tagged;
  for (const LogCapture::Line& line : log.take())
    if (line.tag == "main") tagged.push_back(line.text);
  EXPECT_THAT(tagged, ElementsAre("didCompleteInterstitial", "didCompleteShowMovie"));
}

TEST_F(JvmTest, CloudDataIsCopiedWholeBeforeTheJavaStringIsReleased) {
  // Longer than any small-string buffer, and with text outside the BMP.
  std::string data(100000, 'A');
  // The emoji takes 4 bytes in UTF-8 and the other character 3, so the size is 100007. JNI's
  // modified UTF-8 would use 6 bytes for the emoji, and the size in the expected message would
  // then differ. These characters also make the text invalid as base64, which is what gets the
  // size logged.
  data += "😀終";
  callFromJavaThread("callbackCloudLoad", "(IILjava/lang/String;)V", 0, 7, data);
  LogCapture log;
  // The Java call has already returned by now, so the queued work must own its copy of the text; a
  // pointer into the Java string would no longer be valid.
  drain();
  EXPECT_THAT(log.debugLines(),
              ::testing::Contains("DataManager: cloud data (" + std::to_string(data.size()) +
                                  " bytes of text) is empty or not base64; the save is kept"));
}

// --- Completion callbacks ---------------------------------------------------------

TEST_F(JvmTest, InterstitialCompletionWithFalseEmptiesTheSlot) {
  // With this delay the desktop services do not complete the advertisement themselves, so the
  // completions sent below are the ones that count.
  standInSet("delay.ms", "600000");
  int runs = 0;
  NativeCodeLauncher::showInterstitial([&] { ++runs; });
  // False means the callback is dropped without running. The later true then finds nothing to run,
  // so the count stays 0 both times.
  callFromJavaThread("didCompleteInterstitial", "(Z)V", false);
  drain();
  EXPECT_EQ(runs, 0);
  callFromJavaThread("didCompleteInterstitial", "(Z)V", true);
  drain();
  EXPECT_EQ(runs, 0) << "the slot was emptied by the first completion";
}

TEST_F(JvmTest, InterstitialCompletionWithTrueRunsTheCallbackOnce) {
  standInSet("delay.ms", "600000");
  int runs = 0;
  NativeCodeLauncher::showInterstitial([&] { ++runs; });
  callFromJavaThread("didCompleteInterstitial", "(Z)V", true);
  callFromJavaThread("didCompleteInterstitial", "(Z)V", true);
  // Both completions are waiting when the drain starts. The first takes the callback out of the
  // slot, and the second must not run it again.
  drain();
  EXPECT_EQ(runs, 1);
}

// There is one movie slot, and a new playMovie replaces what it holds. The first completion runs
// the second callback and empties the slot; the other completion does nothing, giving 0 and 1.
TEST_F(JvmTest, TwoPlayMovieCallsRunOnlyTheSecondCallbackOnce) {
  standInSet("delay.ms", "600000");
  int first = 0, second = 0;
  NativeCodeLauncher::playMovie([&] { ++first; });
  NativeCodeLauncher::playMovie([&] { ++second; });
  callFromJavaThread("didCompleteShowMovie", "()V");
  callFromJavaThread("didCompleteShowMovie", "()V");
  drain();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(JvmTest, MovieCompletionWithoutACallbackDoesNothing) {
  LogCapture log;
  callFromJavaThread("didCompleteShowMovie", "()V");
  // The entry point queues its call without regard to whether a callback is stored; the empty slot
  // is noticed when the call runs.
  EXPECT_EQ(drain(), 1u);
  // The entry code's own line under the main tag is not among the debug lines, so the list is
  // empty although that line is written.
  EXPECT_THAT(log.debugLines(), IsEmpty());
}

// Three rounds ask six questions, but the journal holds two: the first answer per package is kept,
// a false one as much as a true one.
TEST_F(JvmTest, IsInstalledAsksTheActivityOncePerPackage) {
  standInSet("installed", "com.example.present");
  for (int round = 0; round < 3; ++round) {
    EXPECT_TRUE(NativeCodeLauncher::isInstalled("com.example.present"));
    EXPECT_FALSE(NativeCodeLauncher::isInstalled("com.example.absent"));
  }
  EXPECT_THAT(journal(), ElementsAre("isInstalled\tcom.example.present", "isInstalled\tcom.example.absent"));

  // The cache does not notice a change until it is cleared.
  standInSet("installed", "com.example.absent");
  EXPECT_TRUE(NativeCodeLauncher::isInstalled("com.example.present"));
  // Drops the kept answers for both packages, so the next two questions go to the activity again
  // and see the new list.
  NativeCodeLauncher::clearInstalled();
  EXPECT_FALSE(NativeCodeLauncher::isInstalled("com.example.present"));
  EXPECT_TRUE(NativeCodeLauncher::isInstalled("com.example.absent"));
  // The question asked before clearInstalled is missing here, as it was answered from the cache.
  EXPECT_THAT(journal(), ElementsAre("isInstalled\tcom.example.present", "isInstalled\tcom.example.absent"));
}

// --- The desktop services answer from their own thread ----------------------------

TEST_F(JvmTest, RewardedVideoLoadsThenPaysItsRewardOnce) {
  NativeCodeLauncher::requestRewardedVideo();
  // Waits until the service thread has queued its answer. Nothing is run by the wait itself: the
  // event is logged by the drain, which is why a capture started after the wait still sees it.
  ASSERT_TRUE(waitForQueued(1));
  LogCapture log;
  drain();
  EXPECT_THAT(log.debugLines(), ElementsAre("event video_reload"));
  EXPECT_TRUE(NativeCodeLauncher::isPreparedMovie());

  int rewards = 0;
  NativeCodeLauncher::playMovie([&] { ++rewards; });
  // The loaded video is used up when playback starts, before its reward has been queued or run.
  EXPECT_FALSE(NativeCodeLauncher::isPreparedMovie()) << "a video plays once";
  ASSERT_TRUE(waitForQueued(1));
  drain();
  EXPECT_EQ(rewards, 1);
}

TEST_F(JvmTest, AnAbandonedRewardedVideoPaysNothing) {
  standInSet("movie", "abandoned");
  NativeCodeLauncher::requestRewardedVideo();
  ASSERT_TRUE(waitForQueued(1));
  drain();
  int rewards = 0;
  NativeCodeLauncher::playMovie([&] { ++rewards; });
  // The services work in order: the next load answers after the playback ended.
  NativeCodeLauncher::requestRewardedVideo();
  // One queued call is expected, not two: the abandoned playback queues nothing, and the single
  // entry belongs to the load requested after it.
  ASSERT_TRUE(waitForQueued(1));
  LogCapture log;
  drain();
  EXPECT_THAT(log.debugLines(), ElementsAre("event video_reload"));
  EXPECT_EQ(rewards, 0);
}

TEST_F(JvmTest, InterstitialShowsWhenReadyAndReloadsAfterwards) {
  int closed = 0;
  NativeCodeLauncher::showInterstitial([&] { ++closed; });
  // Showing with nothing loaded still brings one queued answer, which must not run the callback.
  ASSERT_TRUE(waitForQueued(1));
  drain();
  EXPECT_EQ(closed, 0) << "nothing was ready to show";

  NativeCodeLauncher::initInterstitial();
  ASSERT_TRUE(waitForQueued(1));
  drain();
  ASSERT_TRUE(NativeCodeLauncher::isPreparedInterstitial());
  NativeCodeLauncher::showInterstitial([&] { ++closed; });
  // Draining after the first of the two would miss the reload event expected below.
  ASSERT_TRUE(waitForQueued(2));  // the completion, then the next advertisement loaded
  LogCapture log;
  drain();
  EXPECT_EQ(closed, 1);
  EXPECT_THAT(log.debugLines(), ElementsAre("event interstitial_reload"));
}

// Takes one save through the whole cycle: upload, load of the time, load of the data. Each step
// waits for the service's answer and drains it before looking at the result, since DataManager
// changes when the queued call runs.
TEST_F(JvmTest, CloudSaveKeepsThePayloadWithItsTimeAndLoadsItBack) {
  standInSet("signedin", "true");
  const std::string payload = DataManager::getInstance()->base64Encode();
  ASSERT_FALSE(payload.empty());
  NativeCodeLauncher::cloudSave(payload);
  ASSERT_TRUE(waitForQueued(1));
  LogCapture log;
  drain();
  EXPECT_THAT(log.debugLines(), ElementsAre("playgame dataset NativeCodeLauncher::callbackCloudSave 0",
                                            "event cloudSaveSuccees"));
  EXPECT_EQ(readFile(home_ / "cloud" / "save.b64"), payload);
  const int savedAt = DataManager::getInstance()->getCloudSaveTime();
  // The service's time is stored as decimal text and must match what the save callback gave
  // DataManager.
  EXPECT_EQ(std::to_string(savedAt), readFile(home_ / "cloud" / "save.time"));

  // Cleared so that the check after the load proves the time came back from the cloud and was not
  // just left over from the save. The same is done again before the data is loaded.
  DataManager::getInstance()->setCloudSaveTime(0);
  NativeCodeLauncher::loadCloudSaveTime();
  ASSERT_TRUE(waitForQueued(1));
  drain();
  // debugLines() empties the capture as it reads, so each check lists the lines of its own step
  // alone.
  EXPECT_THAT(log.debugLines(), ElementsAre("playgame cloudsave xxxxxxxxxxxxxxxx " + std::to_string(savedAt),
                                            "event load_cloud_save_time"));
  EXPECT_EQ(DataManager::getInstance()->getCloudSaveTime(), savedAt);

  DataManager::getInstance()->setCloudSaveTime(0);
  NativeCodeLauncher::loadCloudSaveGameData();
  ASSERT_TRUE(waitForQueued(1));
  drain();
  EXPECT_THAT(log.debugLines(), ElementsAre("playgame dataset NativeCodeLauncher::callbackCloudLoad",
                                            "event cloudLoadSuccees"));
  // Loading the data restores the time as well, without a separate loadCloudSaveTime.
  EXPECT_EQ(DataManager::getInstance()->getCloudSaveTime(), savedAt);
}

TEST_F(JvmTest, CloudServiceFailsWhenNotSignedIn) {
  NativeCodeLauncher::cloudSave("QUJD");
  NativeCodeLauncher::loadCloudSaveGameData();
  ASSERT_TRUE(waitForQueued(2));
  LogCapture log;
  drain();
  // The failed save logs its status, 1 instead of 0, and then the event; the failed load logs the
  // event alone. Two calls therefore give three lines.
  EXPECT_THAT(log.debugLines(), ElementsAre("playgame dataset NativeCodeLauncher::callbackCloudSave 1",
                                            "event syncFailed", "event syncFailed"));
}

TEST_F(JvmTest, SignInAnnouncesTheConnection) {
  EXPECT_FALSE(NativeCodeLauncher::isPlayGameLoggedIn());
  NativeCodeLauncher::playGameLogIn();
  ASSERT_TRUE(waitForQueued(1));
  LogCapture log;
  drain();
  EXPECT_THAT(log.debugLines(), ElementsAre("event on_connected_play_game"));
  // Signing in takes effect through the service's answer, so it is checked after the wait. Signing
  // out below shows at once, with no wait or drain.
  EXPECT_TRUE(NativeCodeLauncher::isPlayGameLoggedIn());
  NativeCodeLauncher::playGameLogOut();
  EXPECT_FALSE(NativeCodeLauncher::isPlayGameLoggedIn());
}
