/*
 * Hands the Java activity's callbacks over to the game. Each entry point reduces its JNI arguments
 * to plain C++ values and captures them by value, so no JNIEnv or Java reference crosses to the
 * engine thread. The VM runs JNI_OnLoad while loading the library, before it can call the other
 * functions.
 */
#include "AppActivityNatives.h"

#include <string>

#include "AppMain.h"
#include "core/NativeCodeLauncher.h"
#include "engine/base/EngineQueue.h"
#include "engine/base/Log.h"
#include "engine/platform/jni/JniHelper.h"

extern "C" {

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(didCompleteInterstitial)(JNIEnv*, jclass, jboolean shown) {
  engine::logTag("main", "didCompleteInterstitial");
  // jboolean is an unsigned byte, so any nonzero value, not just JNI_TRUE, counts as shown.
  bool wasShown = shown != JNI_FALSE;
  engine::runOnEngineThread([wasShown] { NativeCodeLauncher::didCompleteInterstitial(wasShown); });
}

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(didCompleteShowMovie)(JNIEnv*, jclass) {
  engine::logTag("main", "didCompleteShowMovie");
  engine::runOnEngineThread([] { NativeCodeLauncher::didCompleteShowMovie(); });
}

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(receivedVideo)(JNIEnv*, jclass) {
  engine::runOnEngineThread([] { NativeCodeLauncher::receivedVideo(); });
}

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(receivedInterstitial)(JNIEnv*, jclass) {
  engine::runOnEngineThread([] { NativeCodeLauncher::receivedInterstitial(); });
}

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(onConnectedPlayGame)(JNIEnv*, jclass) {
  engine::runOnEngineThread([] { NativeCodeLauncher::onConnectedPlayGame(); });
}

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(callbackCloudLoad)(JNIEnv* env, jclass, jint status, jint time,
                                                              jstring data) {
  // Copied here: the Java string is released when this call returns.
  std::string text = engine::JniHelper::toString(env, data);
  // The closure owns the text until the engine thread has run it; moving the string in avoids a
  // second copy.
  engine::runOnEngineThread(
      [status, time, text = std::move(text)] { NativeCodeLauncher::callbackCloudLoad(status, time, text); });
}

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(callbackCloudSaveTime)(JNIEnv*, jclass, jint status, jint time) {
  engine::runOnEngineThread([status, time] { NativeCodeLauncher::callbackCloudSaveTime(status, time); });
}

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(callbackCloudSave)(JNIEnv*, jclass, jint status, jint time) {
  engine::runOnEngineThread([status, time] { NativeCodeLauncher::callbackCloudSave(status, time); });
}

}  // extern "C"

// Runs on the thread that loads the library, before the engine starts.
jint JNI_OnLoad(JavaVM* vm, void*) {
  // Comes before applicationInit() so that the application object is built with the VM already
  // known. On the desktop, startDesktopJava() also checks for that VM and then starts none.
  engine::JniHelper::init(vm, KAMBRI_ACTIVITY_CLASS);
  applicationInit();
  // The VM rejects the library if it does not support the version returned here.
  return JNI_VERSION_1_6;
}
