#pragma once
// The native methods of the Java activity `AppActivity`, and the library's
// load hook.
//
// The activity loads the game's library by name and the VM finds these by
// their exported JNI names; they and JNI_OnLoad are what the library shows
// the phone. The activity calls them on its own threads. Each copies its
// arguments and queues the matching NativeCodeLauncher operation onto the
// engine thread, so calls are carried out there in the order they arrived.

#include <jni.h>

#include "ActivityClass.h"

extern "C" {

JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(didCompleteInterstitial)(JNIEnv*, jclass, jboolean shown);
JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(didCompleteShowMovie)(JNIEnv*, jclass);
JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(receivedVideo)(JNIEnv*, jclass);
JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(receivedInterstitial)(JNIEnv*, jclass);
JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(onConnectedPlayGame)(JNIEnv*, jclass);
JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(callbackCloudLoad)(JNIEnv*, jclass, jint status, jint time,
                                                              jstring data);
JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(callbackCloudSaveTime)(JNIEnv*, jclass, jint status, jint time);
JNIEXPORT void JNICALL KAMBRI_ACTIVITY_JNI(callbackCloudSave)(JNIEnv*, jclass, jint status, jint time);

// Keeps the VM and the app's class loader for the calls made later from the
// engine thread, then runs the application-init hook.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*);

}  // extern "C"
