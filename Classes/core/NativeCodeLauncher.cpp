/*
 * Passes the game's requests to static methods of the Android activity and brings the activity's
 * answers back. Requests go out through three small helpers or the engine's URL opener, and an
 * unreachable activity yields a default instead of an error. Answers come in through the methods
 * at the end, which run a stored callback, dispatch a custom event or update the save store.
 * Callbacks wait in one slot per kind, so a new request replaces the callback of an unanswered one
 * of its kind.
 */
#include "core/NativeCodeLauncher.h"

#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "ActivityClass.h"
#include "core/DataManager.h"
#include "core/LocalNotifications.h"
#include "core/TranslateManager.h"
#include "engine/base/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#if KAMBRI_HAVE_JNI
#include "engine/platform/jni/JniHelper.h"
#endif

namespace {

// --- Calls into the activity -------------------------------------------------
// nullopt when the activity cannot be reached; the callers turn that into
// their default.

template <class... Args>
std::optional<bool> callVoid(const char* method, const char* signature, const Args&... args) {
#if KAMBRI_HAVE_JNI
  // `signature` is a JNI descriptor and must match the Java method and `args` in type and order:
  // "(Ljava/lang/String;I)V" takes a string and an int and returns nothing.
  return engine::JniHelper::callStaticVoid(KAMBRI_ACTIVITY_CLASS, method, signature, args...);
#else
  // Without JNI every request becomes a no-op, so the callers need no platform checks of their
  // own.
  return std::nullopt;
#endif
}

// Keeps true, false and not reachable apart: `isInstalled` needs that to decide what to remember,
// while the other queries fold the last into false.
template <class... Args>
std::optional<bool> callBool(const char* method, const char* signature, const Args&... args) {
#if KAMBRI_HAVE_JNI
  return engine::JniHelper::callStaticBool(KAMBRI_ACTIVITY_CLASS, method, signature, args...);
#else
  return std::nullopt;
#endif
}

// Fits only Java methods without parameters, as the descriptor is fixed. An unreachable activity
// and an empty Java string both come back as "", so callers cannot tell them apart.
std::string callString(const char* method) {
#if KAMBRI_HAVE_JNI
  return engine::JniHelper::callStaticString(KAMBRI_ACTIVITY_CLASS, method, "()Ljava/lang/String;")
      .value_or("");
#else
  return {};
#endif
}

// --- Engine-thread state -------------------------------------------------------

std::function<void()>& interstitialCallback() {
  static std::function<void()> callback;
  return callback;
}

std::function<void()>& movieCallback() {
  static std::function<void()> callback;
  return callback;
}

std::function<void()>& shareCallback() {
  static std::function<void()> callback;
  return callback;
}

constexpr int kInstalled = 2;
constexpr int kNotInstalled = 1;

// Holds definite answers only, until `clearInstalled`: a package once found absent reads as absent
// until then, even if it is installed meanwhile.
std::map<std::string, int>& installedCache() {
  static std::map<std::string, int> cache;
  return cache;
}

// Custom events without user data, delivered before this returns.
void dispatchEvent(const char* name) {
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
}

// Fetches the store anew on each call, since a cloud load may have replaced it. The value stays in
// memory until the store's next `save`.
void setCloudSaveTime(int time) { DataManager::getInstance()->setCloudSaveTime(time); }

class PhoneNotifications final : public LocalNotifications {
 public:
  std::string text(int id) const override {
    // Id 2 gives "android_push_2". The 13-character prefix, at most 11 characters of int and the
    // terminator take 25 bytes, so 32 are enough.
    char key[32];
    std::snprintf(key, sizeof key, "android_push_%d", id);
    return TranslateManager::getInstance()->getString(key);
  }
  void schedule(const std::string& text, int delay, int id) const override {
    NativeCodeLauncher::setLocalNotification(text, delay, id, 1);
  }
  void cancel(int id) const override { NativeCodeLauncher::cancelLocalNotification(id); }
  void clearBadge() const override { NativeCodeLauncher::setApplicationIconBadgeNumber(0); }
};

}  // namespace

// Built on the first call and kept until the program ends, so the reference may be held.
const LocalNotifications& LocalNotifications::phone() {
  static const PhoneNotifications phone;
  return phone;
}

// --- Local notifications ---------------------------------------------------------

void NativeCodeLauncher::setLocalNotification(const std::string& text, int delay, int id, int) {
  // The last parameter is unnamed and does not reach Java; what is sent is text, delay in seconds
  // and id, in that order.
  callVoid("showLocalNotification", "(Ljava/lang/String;II)V", text, delay, id);
}

void NativeCodeLauncher::cancelLocalNotification(int id) { callVoid("cancelLocalNotification", "(I)V", id); }

// --- Sharing and analytics -------------------------------------------------------

void NativeCodeLauncher::openShareDialog(const std::string& text, const std::string& imagePath,
                                         const std::string&, std::function<void()> callback) {
  shareCallback() = std::move(callback);
  callVoid("openShareDialog", "(Ljava/lang/String;Ljava/lang/String;)V", text, imagePath);
}

void NativeCodeLauncher::sendScreen(const std::string& name) {
  callVoid("sendScreen", "(Ljava/lang/String;)V", name);
}

void NativeCodeLauncher::sendEvent(const std::string& name, int value) {
  callVoid("sendEvent", "(Ljava/lang/String;I)V", name, value);
}

// --- Full-screen advertisements --------------------------------------------------

void NativeCodeLauncher::initInterstitial() { callVoid("initAdmobInterstitial", "()V"); }

void NativeCodeLauncher::showInterstitial(std::function<void()> callback) {
  // Stored before the call, so that the answer finds it however soon it comes.
  interstitialCallback() = std::move(callback);
  callVoid("showAdmobInterstitial", "()V");
}

bool NativeCodeLauncher::isPreparedInterstitial() {
  return callBool("isPreparedInterstitial", "()Z").value_or(false);
}

// --- Rewarded videos ---------------------------------------------------------------

void NativeCodeLauncher::requestRewardedVideo() { callVoid("loadRewardedVideoAd", "()V"); }

bool NativeCodeLauncher::isPreparedMovie() { return callBool("isPreparedMovie", "()Z").value_or(false); }

void NativeCodeLauncher::playMovie(std::function<void()> callback) {
  movieCallback() = std::move(callback);
  callVoid("playMovie", "()V");
}

// --- App and device ----------------------------------------------------------------

std::string NativeCodeLauncher::getVersionNo() { return callString("getVersionCode"); }

// The Java names differ from the ones here: this asks for `getVersionName`, while `getVersionNo`
// asks for `getVersionCode`.
std::string NativeCodeLauncher::getStoreVersionNo() { return callString("getVersionName"); }

bool NativeCodeLauncher::isInstalled(const std::string& packageName) {
  auto& cache = installedCache();
  // A remembered "no" also returns here without asking Java, which is why the stored value is
  // tested and not just the entry's presence.
  if (auto it = cache.find(packageName); it != cache.end()) return it->second == kInstalled;
  std::optional<bool> installed = callBool("isInstalled", "(Ljava/lang/String;)Z", packageName);
  // Not reachable: answer no, but ask again next time.
  if (!installed) return false;
  cache[packageName] = *installed ? kInstalled : kNotInstalled;
  return *installed;
}

void NativeCodeLauncher::clearInstalled() { installedCache().clear(); }

// Also false when the activity cannot be reached, which makes DeviceTimeChecker answer Unknown
// without sending a request.
bool NativeCodeLauncher::isNetworkConnected() {
  return callBool("isNetworkConnected", "()Z").value_or(false);
}

std::string NativeCodeLauncher::getExternalPath() { return callString("getExternalPath"); }

void NativeCodeLauncher::applicationFinish() { callVoid("applicationFinish", "()V"); }

// --- Dialogs and busy indicator ----------------------------------------------------

void NativeCodeLauncher::showAlertView(const std::string& text) {
  callVoid("showAlertView", "(Ljava/lang/String;)V", text);
}

void NativeCodeLauncher::showToast(const std::string& text) {
  callVoid("showToast", "(Ljava/lang/String;)V", text);
}

void NativeCodeLauncher::showProgress() { callVoid("showProgress", "()V"); }

void NativeCodeLauncher::dissmissProgress() { callVoid("dismissProgress", "()V"); }

// --- Ranking and social ------------------------------------------------------------

void NativeCodeLauncher::openRanking() {
  engine::log("openranking ==== ");
  callVoid("openRanking", "()V");
}

void NativeCodeLauncher::postHighScore(int score) { callVoid("postHighScore", "(I)V", score); }

bool NativeCodeLauncher::isFacebookLoggedIn() {
  return callBool("isFacebookLoggedIn", "()Z").value_or(false);
}

std::string NativeCodeLauncher::getFbId() { return callString("getFbId"); }

std::string NativeCodeLauncher::getFbName() { return callString("getFbNm"); }

// --- Game service and cloud save ---------------------------------------------------

bool NativeCodeLauncher::isPlayGameLoggedIn() {
  return callBool("isPlayGameLoggedIn", "()Z").value_or(false);
}

void NativeCodeLauncher::playGameLogIn() { callVoid("startSignInIntent", "()V"); }

void NativeCodeLauncher::playGameLogOut() { callVoid("staticSignOut", "()V"); }

void NativeCodeLauncher::cloudSave(const std::string& payload) {
  callVoid("staticCloudSave", "(Ljava/lang/String;)V", payload);
}

void NativeCodeLauncher::cloudSaveTime() { callVoid("staticCloudSaveTime", "()V"); }

void NativeCodeLauncher::cloudLoad() { callVoid("staticCloudLoad", "()V"); }

void NativeCodeLauncher::loadCloudSaveTime() { callVoid("staticLoadSaveTime", "()V"); }

void NativeCodeLauncher::loadCloudSaveGameData() { callVoid("staticLoadSaveGameData", "()V"); }

// --- Through the engine's URL opener -----------------------------------------------

void NativeCodeLauncher::showReview(const std::string& packageId) {
  engine::UrlOpener::openUrl("market://details?id=" + packageId);
}

void NativeCodeLauncher::openUrl(const std::string& url) { engine::UrlOpener::openUrl(url); }

// --- Answers from the activity -----------------------------------------------------

void NativeCodeLauncher::didCompleteInterstitial(bool shown) {
  // Take the callback out first: it may start the next advertisement.
  std::function<void()> callback = std::exchange(interstitialCallback(), nullptr);
  // With `shown` false the callback is dropped for good, because the slot has already been emptied
  // above.
  if (callback && shown) callback();
}

void NativeCodeLauncher::didCompleteShowMovie() {
  // Emptying the slot first lets the callback start another video without losing the new callback;
  // a repeated answer finds nothing to run.
  std::function<void()> callback = std::exchange(movieCallback(), nullptr);
  if (callback) callback();
}

void NativeCodeLauncher::receivedVideo() { dispatchEvent("video_reload"); }

void NativeCodeLauncher::receivedInterstitial() { dispatchEvent("interstitial_reload"); }

void NativeCodeLauncher::onConnectedPlayGame() { dispatchEvent("on_connected_play_game"); }

// Status 1 leaves before the store is touched; any other status hands the payload to the store to
// judge. On success the store has dispatched "cloudLoadSuccees" before the time is set here, so
// its listeners run ahead of that update.
void NativeCodeLauncher::callbackCloudLoad(int status, int time, const std::string& data) {
  if (status == 1) {
    dispatchEvent("syncFailed");
    return;
  }
  engine::log("playgame dataset NativeCodeLauncher::callbackCloudLoad");
  // A payload the store refused leaves the local save as it was, and the
  // cloud's time with it: the two no longer match.
  if (!DataManager::getInstance()->cloudLoad(data)) return;
  // The load may have rebuilt the store: set the time on the current one.
  setCloudSaveTime(time);
}

void NativeCodeLauncher::callbackCloudSaveTime(int status, int time) {
  engine::log("playgame cloudsave xxxxxxxxxxxxxxxx %d", time);
  // Set before the event, which is delivered at once, so its listeners already read the new time.
  setCloudSaveTime(time);
  dispatchEvent("load_cloud_save_time");
}

void NativeCodeLauncher::callbackCloudSave(int status, int time) {
  engine::log("playgame dataset NativeCodeLauncher::callbackCloudSave %d", status);
  setCloudSaveTime(time);
  // A status other than 0 or 1 dispatches nothing. "syncFailed" also comes from
  // `callbackCloudLoad`, so the name alone does not tell listeners whether a save or a load
  // failed.
  if (status == 0)
    dispatchEvent("cloudSaveSuccees");
  else if (status == 1)
    dispatchEvent("syncFailed");
}
