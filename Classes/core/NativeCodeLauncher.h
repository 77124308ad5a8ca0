#pragma once
// The game's one door to the app's Java activity (`AppActivity`).
//
// Outgoing calls are static Java methods of the activity, made synchronously
// on the engine thread. When the activity cannot be reached (no Java VM, no
// class, no method) each call quietly does nothing and answers its default:
// false for questions, "" for strings. Nothing is retried.
//
// Answers come back through the activity's native methods (the JNI entry
// points), which queue the operations at the bottom of this class onto the
// engine thread, in arrival order. The callback slots, the installed-app
// cache and everything those operations touch live on the engine thread
// only, so nothing here takes a lock.

#include <functional>
#include <string>

class NativeCodeLauncher {
 public:
  NativeCodeLauncher() = delete;

  // --- Local notifications -------------------------------------------------
  // Schedules notification `id` with `text`, `delay` seconds from now. The
  // last argument is not passed on.
  static void setLocalNotification(const std::string& text, int delay, int id, int);
  static void cancelLocalNotification(int id);

  // --- Sharing and analytics ----------------------------------------------
  // Keeps `callback` as the share callback (never run) and opens the share
  // dialog with the text and the picture at `imagePath`.
  static void openShareDialog(const std::string& text, const std::string& imagePath, const std::string&,
                              std::function<void()> callback);
  static void sendScreen(const std::string& name);
  static void sendEvent(const std::string& name, int value);

  // --- Full-screen advertisements -----------------------------------------
  static void initInterstitial();
  // Replaces the interstitial callback with `callback` (a waiting one is
  // dropped unrun), then asks for the advertisement.
  static void showInterstitial(std::function<void()> callback);
  static bool isPreparedInterstitial();

  // --- Rewarded videos -----------------------------------------------------
  static void requestRewardedVideo();
  static bool isPreparedMovie();
  // Replaces the movie callback with `callback`, then asks for the video.
  // The callback carries the reward: it runs only when the video is watched.
  static void playMovie(std::function<void()> callback);

  // --- App and device ------------------------------------------------------
  static std::string getVersionNo();       // version code
  static std::string getStoreVersionNo();  // version name
  // Whether the app with this package name is installed. Each package is
  // asked once; the answer is kept until clearInstalled().
  static bool isInstalled(const std::string& packageName);
  static void clearInstalled();
  static bool isNetworkConnected();
  static std::string getExternalPath();
  static void applicationFinish();

  // --- Dialogs and busy indicator -----------------------------------------
  static void showAlertView(const std::string& text);
  static void showToast(const std::string& text);
  static void showProgress();
  static void dissmissProgress();

  // --- Ranking and social --------------------------------------------------
  static void openRanking();
  static void postHighScore(int score);
  static bool isFacebookLoggedIn();
  static std::string getFbId();
  static std::string getFbName();

  // --- Game service and cloud save ----------------------------------------
  static bool isPlayGameLoggedIn();
  static void playGameLogIn();
  static void playGameLogOut();
  static void cloudSave(const std::string& payload);
  static void cloudSaveTime();
  static void cloudLoad();
  static void loadCloudSaveTime();
  static void loadCloudSaveGameData();

  // --- Through the engine's URL opener ------------------------------------
  // Opens the store page of `packageId`.
  static void showReview(const std::string& packageId);
  static void openUrl(const std::string& url);

  // --- Nothing to do on this platform -------------------------------------
  static void clearIsNetworkConnected() {}
  static void loginGameCenter() {}
  static void receiveRank() {}
  static void restart() {}
  static void setApplicationIconBadgeNumber(int) {}
  static void outputLogFile(const std::string&) {}
  static void showRegisterNotification() {}

  // --- Answers from the activity (engine thread, queued by the entry points)
  // Runs the interstitial callback when `shown`; empties the slot either way.
  static void didCompleteInterstitial(bool shown);
  // Runs the movie callback once, if one waits.
  static void didCompleteShowMovie();
  static void receivedVideo();         // "video_reload"
  static void receivedInterstitial();  // "interstitial_reload"
  static void onConnectedPlayGame();   // "on_connected_play_game"
  // status 0 success, 1 failure.
  static void callbackCloudLoad(int status, int time, const std::string& data);
  static void callbackCloudSaveTime(int status, int time);
  static void callbackCloudSave(int status, int time);
};
