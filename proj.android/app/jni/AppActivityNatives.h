#pragma once
// The native methods of the Java activity `AppActivity`.
//
// The activity calls them on its own threads. Each copies its arguments and
// queues the matching NativeCodeLauncher operation onto the engine thread, so
// calls are carried out there in the order they arrived.
//
// On the phone the VM finds them by their exported JNI names when the
// library is loaded. A host that links the game statically and starts the VM
// itself (the desktop launcher, tests) binds them with registerAppActivityNatives.

#include <jni.h>

// Binds the eight native methods to `activityClass`. Returns false (with the
// exception cleared) when the class does not declare them.
bool registerAppActivityNatives(JNIEnv* env, jclass activityClass);
