#include "AppActivityNatives.h"

#include <string>

#include "ActivityClass.h"
#include "AppMain.h"
#include "core/NativeCodeLauncher.h"
#include "engine/base/EngineQueue.h"
#include "engine/base/Log.h"
#include "engine/platform/jni/JniHelper.h"

extern "C" {

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(didCompleteInterstitial)(JNIEnv*, jobject, jboolean shown) {
  engine::logTag("main", "didCompleteInterstitial");
  bool wasShown = shown != JNI_FALSE;
  engine::runOnEngineThread([wasShown] { NativeCodeLauncher::didCompleteInterstitial(wasShown); });
}

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(didCompleteShowMovie)(JNIEnv*, jobject) {
  engine::logTag("main", "didCompleteShowMovie");
  engine::runOnEngineThread([] { NativeCodeLauncher::didCompleteShowMovie(); });
}

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(receivedVideo)(JNIEnv*, jobject) {
  engine::runOnEngineThread([] { NativeCodeLauncher::receivedVideo(); });
}

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(receivedInterstitial)(JNIEnv*, jobject) {
  engine::runOnEngineThread([] { NativeCodeLauncher::receivedInterstitial(); });
}

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(onConnectedPlayGame)(JNIEnv*, jobject) {
  engine::runOnEngineThread([] { NativeCodeLauncher::onConnectedPlayGame(); });
}

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(callbackCloudLoad)(JNIEnv* env, jobject, jint status, jint time,
                                                              jstring data) {
  // Copied here: the Java string is released when this call returns.
  std::string text = engine::JniHelper::toString(env, data);
  engine::runOnEngineThread(
      [status, time, text = std::move(text)] { NativeCodeLauncher::callbackCloudLoad(status, time, text); });
}

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(callbackCloudSaveTime)(JNIEnv*, jobject, jint status, jint time) {
  engine::runOnEngineThread([status, time] { NativeCodeLauncher::callbackCloudSaveTime(status, time); });
}

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(callbackCloudSave)(JNIEnv*, jobject, jint status, jint time) {
  engine::runOnEngineThread([status, time] { NativeCodeLauncher::callbackCloudSave(status, time); });
}

}  // extern "C"

namespace {

JNINativeMethod native(const char* name, const char* signature, void* fn) {
  return {const_cast<char*>(name), const_cast<char*>(signature), fn};
}

}  // namespace

bool registerAppActivityNatives(JNIEnv* env, jclass activityClass) {
  if (!env || !activityClass) return false;
  const JNINativeMethod methods[] = {
      native("didCompleteInterstitial", "(Z)V",
             reinterpret_cast<void*>(&KAMBRI_ACTIVITY_JNI(didCompleteInterstitial))),
      native("didCompleteShowMovie", "()V",
             reinterpret_cast<void*>(&KAMBRI_ACTIVITY_JNI(didCompleteShowMovie))),
      native("receivedVideo", "()V", reinterpret_cast<void*>(&KAMBRI_ACTIVITY_JNI(receivedVideo))),
      native("receivedInterstitial", "()V",
             reinterpret_cast<void*>(&KAMBRI_ACTIVITY_JNI(receivedInterstitial))),
      native("onConnectedPlayGame", "()V",
             reinterpret_cast<void*>(&KAMBRI_ACTIVITY_JNI(onConnectedPlayGame))),
      native("callbackCloudLoad", "(IILjava/lang/String;)V",
             reinterpret_cast<void*>(&KAMBRI_ACTIVITY_JNI(callbackCloudLoad))),
      native("callbackCloudSaveTime", "(II)V",
             reinterpret_cast<void*>(&KAMBRI_ACTIVITY_JNI(callbackCloudSaveTime))),
      native("callbackCloudSave", "(II)V", reinterpret_cast<void*>(&KAMBRI_ACTIVITY_JNI(callbackCloudSave))),
  };
  if (env->RegisterNatives(activityClass, methods, sizeof(methods) / sizeof(methods[0])) != JNI_OK) {
    env->ExceptionClear();
    return false;
  }
  return true;
}

// The phone loads this library from the activity: keep the VM and the app's
// class loader for the calls made later from the engine thread, and create
// the application object before the engine starts.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  engine::JniHelper::init(vm, KAMBRI_ACTIVITY_CLASS);
  applicationInit();
  return JNI_VERSION_1_6;
}
